#pragma once
// Working movement tables: the per-client copies of movements with their opening balances from
// which every valuation starts, and the codes of new movements.
//
// A valuation screen names its table in gTabTransitorio and the client in gCodCliente, then
//   1. GeneraTransitorio(1, joint, from, to, list type)  — stop on 1;
//   2. InserisciSaldiIniziali(joint, from, coupon date, list type) — stop on 1 (no valuation);
//      the coupon date is the period's end, 0 (none) on every personalisation screen;
//   3. values the table.
// A copy from date 0 needs no opening balances.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <vector>

// The working table of the screen in use; set by each valuation screen at load and activation.
inline QString gTabTransitorio;
// The group member chosen in the client situation's group list (0 = none). Only the client
// situation sets it, while it works on a member; every other caller relies on it being 0.
inline qint32 gCodClienteSquadra = 0;

// No list-type restriction (the optional list-type index not given).
inline constexpr int kNessunTipoElenco = -1;

// The working movement tables of the work database.
const QStringList& TabelleTransitorie();
// The working table so named (its own spelling), or "" when the name is none of them.
QString TabellaTransitoria(const QString& nome);
// The failure of a name that is no working table, as the engine reports a missing table.
EsitoDb ErroreTabellaTransitoria(const QString& nome);
// The working table named by gTabTransitorio, when it is one of them and exists in the work
// database; else "" with the engine's "object not found" in esito.
QString TabellaTransitoriaInUso(EsitoDb* esito = nullptr);

// The next code for Movimenti: the highest code plus 1 (gaps are not reused); 1 for an empty
// table or one that cannot be read (the failure comes back in esito: a write stops on it).
qint32 NuovoCodiceMovimento(EsitoDb* esito = nullptr);
// The next code for the working table: the highest code h of the table, raised by 9,000,000
// when below it, plus 1; so an empty table (or one that cannot be read, or a name that is no
// working table) gives 9,000,001 and one holding real movements up to 1,234 gives 9,001,235.
// A failed read comes back in esito.
qint32 NuovoCodiceTransitorio(const QString& tabella, EsitoDb* esito = nullptr);

// Copies into gTabTransitorio the movements of gCodCliente dated from da to a (both included):
// first those of the mandates it holds (with the joint flag off, through holder rows not
// paired to somebody else), then those of the mandates where a holder row is paired to it. With
// gCodClienteSquadra set, only mandates held by both the client and that member. A list-type
// index 0 to 8 keeps the products whose category is in the set gTipoEC(index), unless the set
// means every category. A movement met twice is copied once. svuotaPrima empties the table
// first; emptying and copying are one transaction: on any failure the table is left as it was,
// "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: " and the table's name are shown, and the result
// is 1. 0 when the copy succeeded.
int GeneraTransitorio(bool svuotaPrima, bool congiunto, int da, int a, int tipoElenco = kNessunTipoElenco);

// Adds to gTabTransitorio one opening row ("S", causal gCauSaldoIniPiu, dated inizio) per mandate
// of gCodCliente with movements before inizio: the signed units held the day before, plus the
// coupon accrued at inizio (coupons up to dataCedole, RateoCedola in the opening mode) turned
// into units, valued at the product's unit value of the day before. Holder rows: with the joint
// flag, the client's own and those paired to it; without, the client's own not paired to
// somebody else. A movement reached through two holder rows counts once. Every row of one call
// is one transaction: on a failure none stays, the error is shown and the result is 1. 0 when
// the rows were added (or there was nothing to add).
int InserisciSaldiIniziali(bool congiunto, int inizio, int dataCedole, int tipoElenco = kNessunTipoElenco);
// Steps 1 and 2 in one transaction: the table emptied and copied from da to a and, with
// conSaldi, the opening rows at da (coupons up to dataCedole; 0 for none, as the personalisation
// screens ask). On a failure of either the table is left as it was, the step's message is shown
// once the transaction has ended and the result is 1.
int GeneraTransitorioConSaldi(bool congiunto, int da, int a, bool conSaldi, int dataCedole, int tipoElenco);
// The same without a word (a batch that tells its failures once): the failure with the engine's
// reason.
EsitoDb CopiaTransitorioConSaldi(bool congiunto, int da, int a, bool conSaldi, int dataCedole, int tipoElenco);

// The units each mandate of a client's own holder rows (not paired to somebody else) held before
// a day, over every product, as the last read of opening balances without the joint flag and
// without a list type summed them: the signed units of each movement of a known causal, by the
// sign's one character, in the read's order (mandate, date, code). Kept until a movement,
// holder row, mandate or causal is written, a transaction is rolled back or another connection
// changes the file; a rate over the same client from that day on reads only its period.
struct UnitaPrecedentiMandato {
    QByteArray codice;  // as the engine returned it: the read orders and groups by it
    QString mandato, prodotto;
    double quote = 0;
};
// Those of cliente before giorno, in the order of the mandates' codes; none when not kept.
const std::vector<UnitaPrecedentiMandato>* UnitaPrecedentiInMemoria(qint32 cliente, int giorno);

// One member of a group copied into one working table: its client code and whether its
// opening rows at the period's start are added.
struct MembroTransitorioGruppo {
    qint32 cliente = 0;
    bool conSaldi = false;
};
// The group's working copy: the table emptied once, then each member's movements from da to a
// (as GeneraTransitorio copies them for that client, gCodClienteSquadra aside) and, when asked,
// its opening rows at da (a mandate members hold together gets one, from the first of them),
// all in one transaction: on any failure the table is left as it was,
// the step's message is shown after the transaction has ended and the result is 1. gCodCliente
// is left on the last member.
// copiaDa names a working table copied whole into the emptied table before the members.
int GeneraTransitorioGruppo(const QVector<MembroTransitorioGruppo>& membri, bool congiunto, int da, int a,
                            int tipoElenco = kNessunTipoElenco, const QString& copiaDa = QString());
