#pragma once
// The appointment agenda without its window: the half-hour slots, the rows of the day grid and
// of the week grid, the writes of the appointment panel, of cut, copy and paste, of deletion,
// of a state change and of the in-grid note, and the two lists (periodic templates not yet
// made for the year shown, suspended and expired appointments).
//
// An appointment is found by client, moment and intervention (one blank when none). Moments
// are day numbers with the time as the fraction of the day; a key is matched within a fraction
// of a second, so a moment computed another way (hours / 24 + minutes / 1440) still finds its
// row. Every write is one transaction: an appointment is never left half moved.

#include "clients/RicercaClienti.h"
#include "platform/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// The client code of appointments that concern no particular client.
inline constexpr qint32 kClienteGenerico = 9999999;
// The state of an appointment cut and not yet pasted.
inline const QString kStatoTagliato = QStringLiteral("#");
// The reason of an appointment made from a periodic template.
inline const QString kCausaPeriodica = QStringLiteral("DA VISITE PERIODICHE");
// The first day of the suspended list (19/04/2001).
inline constexpr int kPrimoGiornoSospesi = 37000;

// Colours of the agenda (RGB as stored).
inline constexpr qint32 kColoreOraDispari = 16777215;
inline constexpr qint32 kColoreOraPari = 12648384;
inline constexpr qint32 kColoreRigaTagliata = 12640448;
inline constexpr qint32 kColoreTaglio = 12640511;
inline constexpr qint32 kColoreCopia = 12648384;
inline constexpr qint32 kColoreGenera = 12648447;

// ---- Times ---------------------------------------------------------------------------------

// The next half-hour slot of a "hh:mm" time: blank or "00:00" gives "08:00", 23:30 gives 24:00.
QString OraSuccessiva(const QString& ora);
// The 31 times of the hour list, "08:00" to "23:00".
QStringList OreAgenda();
// The time of a moment as "hh:mm" (to the nearest second, as the moment is shown).
QString OraMomento(double momento);
// The moment of a day at a "hh:mm" time.
double MomentoAgenda(int giorno, const QString& ora);
// The day of a moment.
int GiornoMomento(double momento);
// The half hour "&OGGI" chooses: the hour, then ":00" up to 14 minutes, ":30" from 15.
QString MezzoraDi(const QTime& ora);
// The time of day the agenda sees as now (tests fix it; an invalid time restores the clock).
QTime OraAttualeAgenda();
void ImpostaOraAgenda(const QTime& ora);
// The shown day of the three date boxes: the day they form, today when they form none.
int GiornoMostrato(const QString& giorno, const QString& mese, const QString& anno, const QDate& oggi);
// The Monday of the day's week.
int LunediSettimana(int giorno);
// The heading of week column k (1 Monday ... 7 Sunday): the day name, two blanks, "dd.mm".
QString IntestazioneSettimana(int lunedi, int k);

// The alarm in the unit the panel shows it: minutes below 60, hours below 24 hours, else days
// (unita 0, 1, 2); and back to minutes.
struct AllarmeAgenda {
    double valore = 0;
    int unita = 0;
};
AllarmeAgenda AllarmeDaMinuti(double minuti);
double MinutiAllarme(double valore, int unita);

// The entries of the state list: "code=description" of each row of tabStatiApp by code, without
// the cut mark "#".
QStringList VociStatiAgenda(EsitoDb* esito = nullptr);
// Whether the appointments can be read; the engine's error in esito otherwise.
bool AppuntamentiLeggibili(EsitoDb* esito);

// ---- The appointment -----------------------------------------------------------------------

// The appointment held by the agenda: the row pressed, opened, or taken from a template.
struct AppuntamentoAgenda {
    qint32 cliente = 0;
    double momento = 0;
    QString azione;  // empty: none (one blank in the table)
    QString note;
    QString stato;
    QString causa;
    qint32 colore = 0;
    double allarme = 0;  // minutes
    int anno = 0;        // year mark
};

// The intervention as the key holds it: one blank when none.
QString AzioneChiave(const QString& azione);
// The row of the key, as stored; ok false when it is not there (esito says whether the read
// failed).
struct AppuntamentoTrovato {
    bool trovato = false;
    AppuntamentoAgenda a;
    QString cancellato;  // ApDelete
};
AppuntamentoTrovato CercaAppuntamento(qint32 cliente, double momento, const QString& azione, EsitoDb* esito = nullptr);

// The live appointments of the days da to a (02:24 of the first to 23:45 of the last) whose
// state is listed in tabStatiApp, by moment, with the state's colour.
QList<AppuntamentoAgenda> AppuntamentiPeriodo(int da, int a, EsitoDb* esito = nullptr);

// The columns of the day grid.
enum ColonnaGiorno { GgOra, GgAllarme, GgNome, GgAzione, GgNote, GgStato, GgCausa, GgCodice, GgColore, GgPrg, GgColonne };
// The rows of the day grid: the empty half-hour slots from 08:00 to 22:30 with the day's
// appointments among them, ten texts each.
QList<QStringList> RigheGiornoAgenda(int giorno, EsitoDb* esito = nullptr);

// The rows of the week grid from the Monday given: celle holds the 29 entries of each row (the
// time, then client, intervention, state and colour of each day), righe the nine texts shown
// (the time, the seven names, the row's number).
struct SettimanaAgenda {
    QList<QStringList> celle;
    QList<QStringList> righe;
};
SettimanaAgenda RigheSettimanaAgenda(int lunedi, EsitoDb* esito = nullptr);

// ---- Writes ---------------------------------------------------------------------------------

// What the panel's confirmation writes: the appointment at its key, with the note, state,
// reason and alarm; originale is the key the panel was opened on (nullptr for a new one),
// whose row goes when the key changed. One transaction.
EsitoDb ConfermaAppuntamento(const AppuntamentoAgenda* originale, const AppuntamentoAgenda& nuovo);
// Marks the held appointment "#"; righe 0 when its key is not there.
EsitoDb TagliaAppuntamento(const AppuntamentoAgenda& a);
// Pastes the held appointment at the moment: in cut mode its old row goes; with a year mark
// the template (the held key) gets the mark; then the appointment is written at the new
// moment. One transaction.
EsitoDb IncollaAppuntamento(int modo, const AppuntamentoAgenda& a, double momento);
// Marks the held appointment deleted; when it carried a year mark its month's template of the
// same client and intervention gets the mark 0. One transaction. righe 0 when not there;
// annoModello the mark the deleted row carried.
EsitoDb EliminaAppuntamento(const AppuntamentoAgenda& a, int* annoModello = nullptr);
// Sets the state of the held appointment; righe 0 when not there.
EsitoDb CambiaStatoAppuntamento(const AppuntamentoAgenda& a, const QString& stato);
// The note and reason edited in the day grid, cut to their fields; righe 0 when not there.
EsitoDb ModificaNoteAppuntamento(const AppuntamentoAgenda& a, const QString& note, const QString& causa);
// Closes ("C") every listed appointment still in the table, in one transaction.
EsitoDb ChiudiAppuntamenti(const QList<AppuntamentoAgenda>& elenco);

// ---- The two lists ---------------------------------------------------------------------------

// The sort shared by the lists: a column (0 date ... 5 reason, any other none) and a direction.
struct OrdineListeAgenda {
    int colonna = 0;
    bool discendente = false;
};
// The periodic templates of the month (1 to 12) not yet made for the year's last two digits:
// DATA, NOMINATIVO, INTERV, NOTE (the intervention), state, CODICE, colour.
IstruzioneRicerca IstruzionePeriodici(int mese, int anno, const OrdineListeAgenda& ordine);
// The appointments of a suspended or expired state from 19/04/2001 to the day limit: DATA,
// NOMINATIVO, INTERV, NOTE, state, MOTIVO, CODICE, COLORE.
IstruzioneRicerca IstruzioneSospesi(int limite, const OrdineListeAgenda& ordine);
// The rows of a list as appointments (date, client, intervention, note, state, reason).
QList<AppuntamentoAgenda> RigheListaAgenda(const IstruzioneRicerca& istruzione, bool sospesi, EsitoDb* esito = nullptr);
// The template of the month box held for "&Nuovo ": the row's client, intervention and
// description, state "A", the periodic reason, the template's day.
AppuntamentoAgenda ModelloDaRiga(qint32 cliente, int mese, const QString& azione, const QString& descrizione, int anno);
