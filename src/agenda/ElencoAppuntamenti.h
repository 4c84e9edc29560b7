#pragma once
// The planning list of appointments: the work table WprtAppunt built for a period and the
// months chosen (one row per periodic visit due, from each client's month mask CliVisite and
// the templates of Appuntamenti; one row per appointment; one row per client paired to a
// periodic visit), its selection and order, the export to a ";"-separated file and the print
// tables. Every value reaches SQL as a bound parameter.

#include "app/Periodo.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// ---- The columns of the list ----------------------------------------------------------------

// Grid columns, in order: 0 to 16 are shown or hidden by the layout, 17 to 19 never shown.
enum ColonnaAppuntamenti {
    kColApPrg, kColApOrigine, kColApAbbinamento, kColApCodice, kColApRagsoc, kColApIndirizzo, kColApCap,
    kColApLocalita, kColApProvincia, kColApTelefono, kColApTelefono1, kColApTelefono2, kColApUltimaVisita,
    kColApData, kColApCauCod, kColApCauDescr, kColApStato, kColApTipo, kColApColore, kColApChiuso,
    kColonneAppuntamenti
};
inline constexpr int kColonneLayoutAppuntamenti = 17;

struct DefColonnaAppuntamenti {
    const char* titolo;
    const char* campo;
    int larghezza;  // twips
};
// Heading, field and width of a grid column (0 to 19).
const DefColonnaAppuntamenti& ColonnaAppuntamenti(int colonna);

// The kinds of row (PaOrigine): a periodic visit, a client paired to one, an appointment.
inline const QString kRigaPeriodica = QStringLiteral(" ");
inline const QString kRigaAbbinata = QStringLiteral("A");
inline const QString kRigaAppuntamento = QStringLiteral("S");

// ---- The build ------------------------------------------------------------------------------

struct ParametriElencoAppuntamenti {
    TestiData da, a;              // the six date boxes
    std::array<bool, 13> mesi{};  // calendar months chosen on the month strip, 1 to 12
    qint32 cliente = 0;           // client mode: the list client; 0 all mode
    QString provincia, localita;  // all mode: the filter boxes
    bool periodiche = false;      // "Visite Periodiche"
    bool abbinati = true;         // "Anche gli abbinati  (A)"
    bool appuntamenti = true;     // "Appuntamenti        (S)"
    bool ancheDefiniti = true;    // "Anche quelli definiti"
};

struct EsitoElencoAppuntamenti {
    EsitoDb esito;      // the first failure of a read or of emptying the table
    int righe = 0;      // rows written
    int rifiutate = 0;  // rows the database refused (left out, the build went on)
};

// Builds WprtAppunt. *dal and *al are the bounds of the period: boxes that form no date keep the
// bound they hold (0 at first); a to-bound earlier than the from-bound swaps the two.
EsitoElencoAppuntamenti CostruisciElencoAppuntamenti(const ParametriElencoAppuntamenti& p, int* dal, int* al);

// The date of a periodic row of month m: the first of the month in the year of the from-date
// boxes when m is not below their month, otherwise in the year of the to-date boxes.
int DataRigaVisita(int mese, const TestiData& da, const TestiData& a);

// The text shown for the message of refused rows ("" when none was refused).
QString MessaggioRigheRifiutate(int rifiutate);

// ---- Selection and order --------------------------------------------------------------------

inline constexpr int kOrdiniAppuntamenti = 18;

struct OrdineElencoAppuntamenti {
    int colonna = 0;  // 0 to 17; any other value gives the build order
    bool discendente = false;
};

struct ClausoleElencoAppuntamenti {
    QString selezione;  // "" or "WHERE ..."
    QString ordine;     // "ORDER BY ..."
};

// The selection (without "Anche quelli definiti" the rows whose PaChiuso is not "C") and the
// order of the sort column, the direction on its first key; the build order breaks ties.
ClausoleElencoAppuntamenti ClausoleOrdineAppuntamenti(bool ancheDefiniti, const OrdineElencoAppuntamenti& o);
// The statement of the list's grid: the fields in grid column order.
QString SqlElencoAppuntamenti(const ClausoleElencoAppuntamenti& c);
// The sort column of a press on the heading of grid column c. The headings LOCALITA' (7) and
// PV (8) sort by place and province: the order table numbers the two the other way round.
int OrdineDaColonnaAppuntamenti(int colonna);

// ---- The texts of the values ----------------------------------------------------------------

// A date and time as the list shows it: "dd/mm/yyyy", followed by " hh:mm" when the time is not
// midnight; "" for 0 or Null.
QString TestoDataAppuntamento(const QVariant& valore);
// The text of a field of the list as the grid and the export show it: texts with their stored
// blanks, numbers as numbers, PaData and PaUltimaVisita as dates, Null as "".
QString TestoCampoAppuntamenti(int colonna, const QVariant& valore);

// ---- Export and print -----------------------------------------------------------------------

// "EXA" + the layout code + ".csv", each character of the code outside A-Z, a-z and 0-9 written
// as "_", so the file stays inside the folder whatever the code holds.
QString NomeFileEsportazioneAppuntamenti(const QString& codiceLayout);

struct EsitoEsportazioneAppuntamenti {
    bool ok = false;
    QString file;    // the path written
    QString errore;  // why it could not be written
    int righe = 0;
};
// Writes every row of WprtAppunt in the order given (the defined rows hidden by the list too)
// into the folder: a heading line of the shown columns among 1 to 16, then one line per row;
// every value followed by ";", every line by CR LF. A value holding ";", a double quote or a
// line break goes between double quotes with its quotes doubled.
EsitoEsportazioneAppuntamenti EsportaElencoAppuntamenti(const QString& cartella, const QString& codiceLayout,
                                                        const std::array<bool, kColonneLayoutAppuntamenti>& mostrate,
                                                        const QString& ordine);

// The print tables: PrtTesta gets one row (the two dates, box 8 and box 7, each trimmed and one
// blank when blank), PrtAppunt every row of WprtAppunt in the order given, in one transaction.
// On failure the stage (1 emptying PrtTesta, 2 opening it, 3 the writes) is in *fase.
EsitoDb RiempiStampaAppuntamenti(int dal, int al, const QString& box8, const QString& box7, const QString& ordine,
                                 int* fase);
// The message of a failed stage.
QString MessaggioFaseStampaAppuntamenti(int fase);
