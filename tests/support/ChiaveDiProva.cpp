/*
 * Fills a key-sized buffer with whole 32-bit random words, so the key size must be a multiple of
 * four.
 */
#include "support/ChiaveDiProva.h"

#include "platform/SecretBox.h"

#include <QRandomGenerator>

QByteArray ChiaveDiProva()
{
    QByteArray k(SecretBox::kKeySize, Qt::Uninitialized);
    QRandomGenerator::securelySeeded().fillRange(reinterpret_cast<quint32*>(k.data()), SecretBox::kKeySize / 4);
    return k;
}
