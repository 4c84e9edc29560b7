#pragma once
// Shared message state that screens and routines hand to one another, and the titles of the
// program's message boxes.

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// Text of the last message prepared for a box (also the failure text of database openings).
inline QString gMessaggio;
// The answer of the last message box (as MbRisposta values: 6 Yes, 7 No, ...) or of ErroreFile.
inline int gRisposta = 0;
// Hand-over number between screens: the error state of a load, a month, a read-only showing...
inline int gNumErrore = 0;
// Set by a screen that wrote data, so that its opener refreshes: 1 (true) data changed; the
// per-client setting gives 2 when the set of personalised clients changed.
inline int gDatiVariati = 0;
// Who opened a shared screen: 70 when the main window was activated, 82 for the Windows version.
inline int gCodFunzione = 0;

// The executable's name in upper case ("TARSENDO"), the head of every message title.
inline QString NomeEseguibileMaiuscolo()
{
    QString nome = QCoreApplication::applicationName();
    if (nome.isEmpty())
        nome = QStringLiteral("tarsendo");
    return nome.toUpper();
}

// Title of a message box: the executable's name in upper case followed by the topic,
// e.g. TitoloMessaggio(" -ERRORE") gives "TARSENDO -ERRORE".
inline QString TitoloMessaggio(const QString& argomento = QString())
{
    return NomeEseguibileMaiuscolo() + argomento;
}

// Title of the check message of box number n: "TARSENDO -ERRORE N. " + n.
inline QString TitoloErrore(int numero)
{
    return TitoloMessaggio(QStringLiteral(" -ERRORE N. ") + QString::number(numero));
}

// A colour as the old program kept it: red in the low byte, then green, then blue.
inline constexpr quint32 RGB(int rosso, int verde, int blu)
{
    return quint32(rosso & 0xFF) | (quint32(verde & 0xFF) << 8) | (quint32(blu & 0xFF) << 16);
}
