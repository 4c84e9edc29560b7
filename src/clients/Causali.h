#pragma once
// Causals of movements (TabCausali): their types and actions, the search list of the causal
// screen, save and delete, and the two lists of the shared ini that name the causals of total
// liquidation (Causali0, action 12) and of periodic withdrawal (Causali1, action 13).

#include "platform/Database.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <vector>

inline constexpr int kAzioneLiquidazioneTotale = 12;
inline constexpr int kAzionePrelievoPeriodico = 13;

struct Causale {
    QString codice;
    QString descrizione;
    QString segno;
    QString liquidazione;
    QString tipo;
    int azione = 0;
};

struct VoceAzione {
    QString testo;
    int azione;
};

// The six types in their order: "T=TRASFERIMENTO" ... "X=PLUS/MINUS".
QStringList TipiCausale();
// The actions of a type letter (V, P, X); none for the others.
QVector<VoceAzione> AzioniCausale(QChar tipo);
// The place of an action in its type's list (action modulo 10, minus 1); -1 for none.
int PostoAzione(int azione);

// "|"-terminated lists of codes (membership: InListaCodici of app/Utilita.h).
QString AggiungiAListaCausali(const QString& lista, const QString& codice);
QString TogliDaListaCausali(const QString& lista, const QString& codice);
// Makes the list hold the code exactly when dentro; true when the list changed.
bool AllineaListaCausali(QString& lista, const QString& codice, bool dentro);

// The lists in the shared ini ([PARAMETRI] Causali0 / Causali1), read whole.
QString LeggiListaCausali(int numero);
void ScriviListaCausali(int numero, const QString& lista);
// After a causal was saved with the action: the code is listed in Causali0 exactly when the
// action is 12 and in Causali1 exactly when it is 13; only a list that changes is written.
void AggiornaListeCausali(const QString& codice, int azione);
// After a causal was deleted: the code leaves both lists.
void TogliDalleListeCausali(const QString& codice);

// The fields of the list's columns, by column 0 to 5.
QString CampoColonnaCausali(int colonna);
// The causals whose code begins with the text, or whose description lies from the text up to
// the text followed by "zzz", ordered by the column's field.
QVector<Causale> ElencoCausali(const QString& testo, bool perDescrizione, int colonna, bool discendente,
                               EsitoDb* esito = nullptr);
std::optional<Causale> LeggiCausale(const QString& codice, EsitoDb* esito = nullptr);
// Edits the row of the code, or adds it.
EsitoDb SalvaCausale(const Causale& c);
EsitoDb EliminaCausale(const QString& codice);

// Sign and type of each causal, read once for a computation that passes over many movements and
// found by its code as the engine compares it (NOCASE: ASCII letters without regard to case): a
// look-up in memory instead of a join on every row. A movement whose causal is not there takes
// no part, as the join with the causals would leave it out.
class CausaliInMemoria {
public:
    struct Voce {
        QByteArray codice;
        char segno = 0, tipo = 0;  // one character each, 0 for an empty or longer text
        QByteArray testoSegno;     // the sign as stored
    };
    EsitoDb leggi();
    // The causal of the code, or none.
    const Voce* trova(QByteArrayView codice);

private:
    std::vector<Voce> m_voci;
    // Each code folded to lower case in one number (0 for a code of more than 8 bytes or with
    // a zero byte, compared as text): a movement's causal is found with a few integer tests.
    std::vector<quint64> m_chiavi;
    int m_ultima = -1;
};

