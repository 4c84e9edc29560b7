#pragma once
// The layouts of the planning list: which of its columns 0 to 16 are shown (a string of "1" and
// "0"), which kinds of rows are built (four digits for the four row options), kept under a code
// in TabEspApp; the layout code and sort column in use and the four row colours, kept in the
// program ini's section APPUNTAMENTI ("CLI" keys for client mode, "ALL" for all mode).

#include "agenda/ElencoAppuntamenti.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

inline const QString kSezioneAppuntamenti = QStringLiteral("APPUNTAMENTI");
inline const QString kOpzioniPredefiniteAppuntamenti = QStringLiteral("0111");
// Row backgrounds by kind: periodic visit, paired client, appointment, defined or closed.
inline constexpr std::array<quint32, 4> kColoriPredefinitiAppuntamenti{16777215, 14745599, 16777184, 9474303};

// "CLI" for a list opened for a client, "ALL" otherwise.
QString PrefissoAppuntamenti(bool perCliente);

struct ImpostazioniAppuntamenti {
    std::array<quint32, 4> colori = kColoriPredefinitiAppuntamenti;
    QString colonne;                                  // 17 characters from the Colonna keys
    QString quali = kOpzioniPredefiniteAppuntamenti;  // the four row options
    QString codice;                                   // the layout in use
    int ordine = 0;                                   // the sort column
};
// What the ini holds (defaults for blank keys); the layout row is not read here.
ImpostazioniAppuntamenti LeggiImpostazioniAppuntamenti(const QString& ini, const QString& prefisso);
// Colour i (0 to 3) of the rows.
void ScriviColoreAppuntamenti(const QString& ini, int i, quint32 colore);
// The layout in use and the sort column of the mode.
void ScriviLayoutInUsoAppuntamenti(const QString& ini, const QString& prefisso, const QString& codice, int ordine);

// Character i of the string ticks box i: "1" ticked, anything else (or nothing) not.
bool CarattereSpuntato(const QString& testo, int i);
std::array<bool, kColonneLayoutAppuntamenti> ColonneMostrateAppuntamenti(const QString& colonne);

// The window caption: "(" operator ") GESTIONE APPUNTAMENTI          Layout: " code, fifteen
// blanks and the day in the system's long date format.
QString TitoloElencoAppuntamenti(const QString& operatore, const QString& codice, const QDate& oggi);

// ---- TabEspApp ------------------------------------------------------------------------------

// Whether the table can be read.
bool LayoutAppuntamentiDisponibili(EsitoDb* esito = nullptr);
struct LayoutSalvatoAppuntamenti {
    bool trovato = false;
    QString colonne, quali;  // a Null field reads as one blank
};
LayoutSalvatoAppuntamenti LeggiLayoutAppuntamenti(const QString& codice, EsitoDb* esito = nullptr);
// Every code from the first not below one blank, in code order.
QStringList CodiciLayoutAppuntamenti(EsitoDb* esito = nullptr);
// Adds the code or rewrites its row.
EsitoDb SalvaLayoutAppuntamenti(const QString& codice, const QString& colonne, const QString& quali);
EsitoDb EliminaLayoutAppuntamenti(const QString& codice);
