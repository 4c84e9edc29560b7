#pragma once
// The register of who holds which mandate: the rows of its list (the mandates of one client, or
// the holder rows of the mandates whose code begins with a text), the list of jointly held
// mandates, and the registration of a client as holder, which creates the mandate when new.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The widths of a list row for a mandate code length L: the client name N = (64 - L) / 2 rounded
// half to even (L = 9 gives 28), the real holder R = 63 - N - L (26); a row is 87 characters.
struct ColonneRegistroMandati {
    int mandato = 9;
    int nome = 28;
    int reale = 26;
};
ColonneRegistroMandati LarghezzeRegistroMandati(int lunghezzaMandato);

// The title line of the list's columns.
QString TitoloRegistroMandati(const ColonneRegistroMandati& l);

// One list row: mandate, client code right-aligned in 6, name, real holder's name, product in 5,
// expiry "dd/mm/yy" (blank when 0).
QString RigaRegistroMandati(const ColonneRegistroMandati& l, const QString& mandato, qint32 cliente,
                            const QString& nome, const QString& reale, const QString& prodotto, int scadenza);
// The mandate (first L characters, trimmed) and the client (the 6 characters after them and a
// blank; 0 when not a number) of a row.
QString MandatoDaRigaRegistro(const ColonneRegistroMandati& l, const QString& riga);
qint32 ClienteDaRigaRegistro(const ColonneRegistroMandati& l, const QString& riga);

// The rows: with a blank mandate text, every mandate the client holds (mode "C"); otherwise the
// holder rows of the mandates beginning with the text, of that client only when it is above 0
// (mode "M"). In mandate and client order. "???" names a client that does not exist.
QStringList RigheRegistroMandati(const ColonneRegistroMandati& l, const QString& mandato, qint32 cliente,
                                 EsitoDb* esito = nullptr);

// A row of the jointly held mandates and its last holder's code.
struct RigaMandatoCointestato {
    QString testo;
    qint32 ultimo = 0;
};
// Every mandate with more than one holder: the code padded to L, then per holder in client-code
// order " " (first) or "; ", the code right-aligned in 6, a blank and 20 characters of the name.
QList<RigaMandatoCointestato> RigheMandatiCointestati(const ColonneRegistroMandati& l, EsitoDb* esito = nullptr);

// Whether the client holds the mandate.
bool EsisteIntestatario(const QString& mandato, qint32 cliente);
// Whether the mandate's lowest-coded holder is another client (the registration then asks).
bool AltroIntestatario(const QString& mandato, qint32 cliente);

struct EsitoCreaMandato {
    EsitoDb esito;
    bool nuovo = false; // the Mandati row was added
};
// Adds the mandate row with its empty values when the code is new.
EsitoCreaMandato CreaMandato(const QString& mandato);
// In one transaction: the holder row (real holder 0) when missing, then CreaMandato.
EsitoCreaMandato RegistraIntestatario(const QString& mandato, qint32 cliente);
