/*
 * Turns packed colours and day numbers into what Qt controls show, and installs Qt's Italian
 * texts. MostraGiornoSettimana takes name and colour from one GiornoSettimana result and converts
 * the colour with ColoreRgb.
 */
#include "app/ui/UtilitaUi.h"

#include "app/Utilita.h"

#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

// Masks out one byte for each channel: 0x0000FF is pure red, and bits above the 24th are ignored.
QColor ColoreRgb(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void MostraGiornoSettimana(QLabel* etichetta, int data)
{
    if (!etichetta) return;
    const NomeGiorno g = GiornoSettimana(data);
    etichetta->setText(g.nome);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, ColoreRgb(g.colore));
    etichetta->setPalette(p);
}

bool CaricaTraduzioniQt()
{
    // One translator for the whole run, owned by the application.
    auto* traduttore = new QTranslator(QCoreApplication::instance());
    if (!traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay with the application until its end.
        delete traduttore;
        return false;
    }
    return QCoreApplication::installTranslator(traduttore);
}
