#pragma once
// The intervention catalogue (TabAzioni), the interventions assigned to clients (Azioni), the
// periodic-visit templates of a month (Appuntamenti dated on the first of a month of 1900) and
// the list being edited by the two list screens (WkAzioni). Deletions are logical: "S" in
// AzDelete or ApDelete; only the catalogue row itself is removed.

#include "platform/Database.h"

#include <QList>
#include <QString>

// The message of a visits database that lacks or cannot read the intervention tables.
inline const QString kDbInterventiNonAggiornato =
    QStringLiteral("Database non aggiornato per gli INTERVENTI\nContattare ZELTA");
inline const QString kCatalogoInterventiVuoto =
    QStringLiteral("Non è stata codificata nessun Intervento\nMenu: 'Archivi',  Funzione: '9) Interventi'");

// The day number of a month's templates: the first of the month in 1900 (2 for January ...
// 336 for December); 0 for a month outside 1 to 12.
int DataModelloMese(int mese);

// One intervention: code, description, colour as an RGB value (black when none is stored).
struct VoceIntervento {
    QString codice;
    QString descrizione;
    qint32 colore = 0;
};

// ---- The catalogue ----------------------------------------------------------------------------

// The row of exactly that code; ok true and an empty code when there is none.
VoceIntervento LeggiIntervento(const QString& codice, EsitoDb* esito = nullptr);
// The first code at or after the text, when it begins with the text (a typed "A" finds "AB1");
// "" otherwise.
QString InterventoDaPrefisso(const QString& testo, EsitoDb* esito = nullptr);
// The first code after (avanti) or before the text in code order; "" at either end.
QString InterventoVicino(const QString& testo, bool avanti, EsitoDb* esito = nullptr);
// The number of rows of the catalogue; -1 when it cannot be read.
int ContaInterventi();
// Adds the code or edits its row, in one transaction.
EsitoDb SalvaIntervento(const VoceIntervento& v);
// The Azioni rows of the code, marked rows included.
qint64 ContaAssegnazioniIntervento(const QString& codice, EsitoDb* esito = nullptr);
// The distinct clients with Appuntamenti rows of the code (appointments and templates, marked
// rows included).
qint64 ContaClientiAppuntamentiIntervento(const QString& codice, EsitoDb* esito = nullptr);
// Removes the catalogue row and marks deleted every assignment and appointment of the code, in
// one transaction: when any of the three fails (or the row is not there) nothing changes.
EsitoDb EliminaIntervento(const QString& codice);

// The picker's lines for a begins-with search (by code or by description), in the order of
// their text, at most `massimo` lines (all when negative); `oltre` is true when more rows
// matched than were given.
struct ElencoInterventi {
    EsitoDb esito;
    QStringList righe;
    bool oltre = false;
};
ElencoInterventi CercaInterventi(const QString& testo, bool perDescrizione, int lungCodice, int lungDescrizione,
                                 int massimo);

// The statement of the client's live interventions for a grid bound to it: TbaCodice,
// TbaDescrizione, TbaColore, in code order; one bound value, the client.
QString SqlInterventiCliente();

// The whole catalogue in description order.
QList<VoceIntervento> CatalogoInterventi(EsitoDb* esito = nullptr);
// The client's live interventions (Azioni with AzDelete one blank) that are in the catalogue,
// in code order: the interventions box of the valuation screens.
QList<VoceIntervento> InterventiInCorsoCliente(qint32 cliente, EsitoDb* esito = nullptr);

// ---- The list being edited (WkAzioni) ---------------------------------------------------------

// Empties WkAzioni and fills it with the client's live interventions that are in the
// catalogue.
EsitoDb PreparaInterventiCliente(qint32 cliente);
// Empties WkAzioni and fills it with the catalogue interventions of the client's live templates
// of the month.
EsitoDb PreparaMotiviMese(qint32 cliente, int mese);
// The list in description order.
QList<VoceIntervento> ElencoWkAzioni(EsitoDb* esito = nullptr);
// Adds the intervention to the list; a code already listed (or a blank one) is left out.
// True when a row was added.
bool AggiungiWkAzione(const VoceIntervento& v);
// Removes the code from the list.
EsitoDb TogliWkAzione(const QString& codice);

// Replaces the client's live Azioni rows by one row per listed code, in one transaction; the
// rows marked "S" stay.
EsitoDb SalvaInterventiCliente(qint32 cliente);
// Marks deleted the client's templates of the month, then adds or revives one template per
// listed code with the year mark 0, in one transaction.
EsitoDb SalvaMotiviMese(qint32 cliente, int mese);
