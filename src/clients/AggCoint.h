#pragma once
// The quick holder update: the mandates two clients hold, and the rewrite of their holder rows
// so that every mandate ends up held by the client on whose side it stands.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct MandatoIntestato {
    QString mandato, prodotto, descrizione;
};

// The mandates the client holds (Cointestatari with Mandati and TabProdotti), by mandate code.
QList<MandatoIntestato> MandatiIntestati(qint32 cliente, EsitoDb* esito = nullptr);

// A list row: the mandate padded to gLungMaxMandato, "-", the product in 4 characters, "-",
// the product's description.
QString RigaMandatoIntestato(const MandatoIntestato& m);
// The mandate code of a list row: its first gLungMaxMandato characters, trimmed.
QString MandatoDaRiga(const QString& riga);

// Rewrites the holders in one transaction, rolled back on the first failure: for the second
// side and then the first, every mandate of the side loses the other client's holder row and
// gets one of the side's client (CoIntestato 0, CoChiuso one blank) when it has none; then the
// side's client, when it exists, is open (empty CliCategoria) with at least one mandate and
// closed ("ZZZZZ") with none. A mandate on both sides keeps both holders; the same client on
// both sides keeps every mandate of the two lists. A code of 0 is no client.
EsitoDb ScriviIntestatari(qint32 primo, const QStringList& mandatiPrimo, qint32 secondo,
                          const QStringList& mandatiSecondo);
