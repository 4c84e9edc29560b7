#pragma once
// The client pickers' searches: clients by name for the list ListaCli, and clients by VAT
// number or fiscal code for the list EleCli; the current client that a name search sets, and
// the placement of the name list.

#include "clients/RicercaClienti.h"
#include "platform/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// Where the caller wants the name list (twips), and whether a change of "Anche chiusi" searches.
inline int gListaCliLeft = 0;
inline int gListaCliTop = 0;
inline bool gListaCliAttiva = false;

// The code that is handed over without loading the client.
inline constexpr qint32 kCodiceSenzaCaricamento = 999999;

struct ClienteInLista {
    qint32 codice = 0;
    QString ragsoc, ragsocEstesa, indirizzo, localita, categoria;
    QVariant abbinamento;
};

// The name as searched: cut before " >" (the form in which NomeVideo shows a group).
QString NomeDaCercare(const QString& nome);

// The select of the clients whose name lies between the name and the name followed by "zzz"
// (equal to it when it fills the 35-character field), closed ones only with ancheChiusi. Sort
// column 1 name, 2 address, 3 place, 4 group, 5 closed mark, 0 name ascending; button 1
// ascending, any other descending.
IstruzioneRicerca IstruzioneClientiPerNome(const QString& nome, bool ancheChiusi, int colonna, int pulsante);
// A client of that select from its record.
ClienteInLista ClienteDaRecord(const QSqlRecord& r);
// The six cells of a client's row in the name list.
QStringList CelleListaCli(const ClienteInLista& c);
// Puts the client into the current client as far as the name list knows it.
void ImpostaClienteDaLista(const ClienteInLista& c);

// Height and place of the name list (twips): from the header row's height, the grid-line
// width in pixels, the grid's rows (header included), and the button's height.
struct GeometriaListaCli {
    int left = 0, top = 0, larghezza = 0, altezza = 0, altezzaInterna = 0;
};
GeometriaListaCli CalcolaGeometriaListaCli(int altezzaRiga, int spessoreLinea, int righe, int altezzaBottone);

// The rows of EleCli for a VAT number or fiscal code: the clients that match, the current one
// included; conta counts the others. Asks "OLTRE 200 CLIENTI: ESTRAGGO TUTTO?" when the 201st
// other client is reached. ok false when the query failed (nothing to list then).
struct ClientiPerCodice {
    bool ok = false;
    int conta = 0;
    QStringList righe;
    EsitoDb esito;  // the query's error when ok is false
};
ClientiPerCodice RigheClientiPerCodice(const QString& testo, qint32 escluso);
// The code held in a row of EleCli: the number before its first "-".
qint32 CodiceDaRigaEleCli(const QString& riga);
