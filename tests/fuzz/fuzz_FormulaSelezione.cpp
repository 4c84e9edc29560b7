// The record selection formula: any text is taken or refused with a reason, never a fault; a
// formula taken can be applied to any values of its fields.
#include "Fuzz.h"
#include "platform/Report.h"

#include <QVariantList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString testo = QString::fromUtf8(ByteFuzz(dati, n));
    FormulaSelezione f;
    QString errore;
    if (!f.analizza(testo, &errore)) {
        Pretendi(!errore.isEmpty(), "a refused formula says why", testo);
        return 0;
    }
    const QStringList campi = f.campi();
    if (f.vuota()) Pretendi(f.accetta({}), "an empty formula takes every row");
    for (const QVariant& valore : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("ROSSI")), QVariant(0),
                                   QVariant(-1.5), QVariant(1e308)}) {
        QVariantList valori;
        for (qsizetype i = 0; i < campi.size(); ++i) valori << valore;
        (void)f.accetta(valori);
    }
    return 0;
}
