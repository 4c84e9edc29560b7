/*
 * Creates the numbered edit boxes of a movement entry screen, follows the focus through them and
 * keeps the quota figures in step with what is typed. Entering a box stores its text, the product
 * and the date in m_fuoco; leaving it runs ControllaCampo and, if a priced box changed,
 * calcolaQuote, whose result is written back to the boxes. The outcome of a check travels in
 * gNumErrore: 0 accepts, a number above 0 refuses. Text that is not typed is written with
 * m_riempendo on. Before saving, datiPresenti has to pass, since movimentoDaiBox copies the boxes
 * without checking them.
 */
#include "mandates/ui/BoxMovimento.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Tasti.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesCaus.h"
#include "mandates/SalvaMovimento.h"
#include "market/Valori.h"
#include "market/ui/GesCambi.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum Filtro { kMaiuscolo, kCifre, kDecimale };
struct DefBoxMovimento {
    const char* etichetta;
    int lunghezza;
    Filtro filtro;
};
// The position in the table is the box number used everywhere else, so rows cannot be moved or
// inserted without changing the screens. Row 0 is a placeholder, because the loops start at 1.
// Boxes 7, 8 and 9 are day, month and year of one date, which is why 8 and 9 have no label.
const DefBoxMovimento kBoxes[kBoxMovimento] = {
    {"", 0, kCifre},           {"Movimento", 7, kCifre},  {"Mandato", 9, kMaiuscolo}, {"Cliente", 35, kMaiuscolo},
    {"Prodotto", 9, kMaiuscolo}, {"Causale", 3, kMaiuscolo}, {"Modalità", 2, kMaiuscolo}, {"Data", 2, kCifre},
    {"", 2, kCifre},           {"", 4, kCifre},           {"Moneta", 3, kMaiuscolo},  {"Importo", 13, kDecimale},
    {"Spese", 11, kDecimale},  {"Commissioni", 11, kDecimale}, {"Indice: mon.", 3, kMaiuscolo}, {"cambio", 11, kDecimale},
};
constexpr int kGiorniDataVecchia = 180;
const QString kFormatoCambioIndice = QStringLiteral("#0.000000");

} // namespace

// The widgets belong to parent. An entry of etichette whose box has no label is left as the caller
// set it, so the array should come in filled with nulls.
void CreaBoxMovimento(QWidget* parent, QLineEdit* txt[kBoxMovimento], QLabel* etichette[kBoxMovimento],
                      QLineEdit** valQuote, QLineEdit** numQuote)
{
    for (int n = 1; n < kBoxMovimento; ++n) {
        QLineEdit* b = txt[n] = new QLineEdit(parent);
        Schermata::nomina(b, QStringLiteral("Txt"), n);
        b->setMaxLength(kBoxes[n].lunghezza);
        if (kBoxes[n].etichetta[0]) etichette[n] = new QLabel(QString::fromUtf8(kBoxes[n].etichetta), parent);
        InstallaFiltro(b, kBoxes[n].filtro == kCifre ? FiltraTastoCifre
                          : kBoxes[n].filtro == kDecimale ? FiltraTastoDecimale : FiltraTastoMaiuscolo);
    }
    for (int n : {11, 12, 13, 15}) txt[n]->setAlignment(Qt::AlignRight);
    *valQuote = new QLineEdit(parent);
    (*valQuote)->setObjectName(QStringLiteral("ValQuote"));
    (*valQuote)->setMaxLength(13);
    *numQuote = new QLineEdit(parent);
    (*numQuote)->setObjectName(QStringLiteral("NumQuote"));
    (*numQuote)->setMaxLength(12);
    for (QLineEdit* b : {*valQuote, *numQuote}) {
        b->setAlignment(Qt::AlignRight);
        InstallaFiltro(b, FiltraTastoDecimale);
    }
}

// The boxes whose change calls for a new quota calculation: product (4), date (7 to 9), currency
// and amounts (10 to 13), index currency and rate (14 and 15).
bool BoxPrezzato(int n)
{
    return n == 4 || (n >= 7 && n <= 15);
}

// The parts are joined without padding: 5, 3 and 2024 give 5/3/2024, and three empty boxes give
// //. The result is both parsed as a date and compared as plain text to see whether the date
// changed.
QString TestoDataBox(QLineEdit* const txt[kBoxMovimento])
{
    return txt[7]->text().trimmed() + QLatin1Char('/') + txt[8]->text().trimmed() + QLatin1Char('/')
           + txt[9]->text().trimmed();
}

// Takes the raw texts, untrimmed. What no box holds, such as the sign of the causale, the
// product's category and the unrounded quotas, is added by SchermataMovimento::caselle.
CaselleQuote CaselleDaBox(QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote, const QLineEdit* numQuote)
{
    CaselleQuote c;
    c.prodotto = txt[4]->text();
    c.giorno = txt[7]->text();
    c.mese = txt[8]->text();
    c.anno = txt[9]->text();
    c.monetaImporto = txt[10]->text();
    c.importo = txt[11]->text();
    c.spese = txt[12]->text();
    c.commissioni = txt[13]->text();
    c.monetaIndice = txt[14]->text();
    c.cambioIndice = txt[15]->text();
    c.valoreQuota = valQuote->text();
    c.numeroQuote = numQuote->text();
    return c;
}

// Product, date and number of quotas are left out: the first two are input to the calculation, the
// last is written by MostraCalcoloQuote when the quotas were really computed.
void ScriviCaselleQuote(const CaselleQuote& d, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote)
{
    txt[10]->setText(d.monetaImporto);
    txt[11]->setText(d.importo);
    txt[12]->setText(d.spese);
    txt[13]->setText(d.commissioni);
    txt[14]->setText(d.monetaIndice);
    txt[15]->setText(d.cambioIndice);
    valQuote->setText(d.valoreQuota);
}

// Walks the boxes as a ring without slot 0: forward from 15 comes 1, back from 1 comes 15.
// Disabled and hidden boxes are passed over. The count of turns ends the search when no box can
// take the focus, which then stays where it is.
void SpostaFocusBox(QLineEdit* const txt[kBoxMovimento], const QWidget* schermata, int da, bool avanti)
{
    int n = da;
    for (int giri = 0; giri < kBoxMovimento; ++giri) {
        n = avanti ? (n >= kBoxMovimento - 1 ? 1 : n + 1) : (n <= 1 ? kBoxMovimento - 1 : n - 1);
        if (txt[n]->isEnabled() && txt[n]->isVisibleTo(schermata)) {
            txt[n]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

int NumeroBox(QLineEdit* const txt[kBoxMovimento], const QObject* o)
{
    for (int n = 1; n < kBoxMovimento; ++n)
        if (o == txt[n]) return n;
    return -1;
}

// Stores the state that the leaving checks compare against. Each box has its own slot, so its
// entry values survive after another box has been entered and gValorePrecedente overwritten.
void FuocoBoxMovimento::entra(QLineEdit* box, int n, QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote)
{
    box->setSelection(0, 110);
    gValorePrecedente = box->text().trimmed();
    // A new entry reopens the checks: with either of these still set, lasciaBox would return
    // before checking the box.
    gSaltaControllo = false;
    gNumErrore = 0;
    // For the two quota boxes n is -1, so product and date stay those read when a numbered box was
    // last entered.
    if (n > 0) {
        prodotto = txt[4]->text().trimmed();
        data = TestoDataBox(txt);
    }
    // Slot 0 belongs to the value box and slot kBoxMovimento to the number box, so the three
    // arrays need kBoxMovimento + 1 elements.
    const int i = n > 0 ? n : (box == valQuote ? 0 : kBoxMovimento);
    entrata[i] = gValorePrecedente;
    prodottoEntrata[i] = prodotto;
    dataEntrata[i] = data;
}

// Returns the box just entered, or null when the event is no real entry. *n is written only after
// the two tests on the event, and is -1 for the quota boxes.
QLineEdit* BoxEntrato(QObject* o, QEvent* e, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                      QLineEdit* numQuote, int* n)
{
    if (e->type() != QEvent::FocusIn) return nullptr;
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    // Coming back from another window or a popup menu returns the focus to a box already being
    // edited. Taken as an entry, it would store the half-typed text as the starting value, and the
    // change would no longer be noticed on leaving.
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return nullptr;
    *n = NumeroBox(txt, o);
    if (*n > 0) return txt[*n];
    if (o == valQuote || o == numQuote) return static_cast<QLineEdit*>(o);
    return nullptr;
}

// Decides what Return and the arrows do, and moves the focus itself except for Esci, where the
// caller has to go on in tab order.
TastoBox TastoBoxMovimento(QKeyEvent* e, QWidget* fuoco, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                           QLineEdit* numQuote, int corrente, const QWidget* schermata)
{
    int n = NumeroBox(txt, fuoco);
    // The quota boxes are outside the ring, so movement from them starts at the numbered box last
    // entered: with corrente at 15, Down looks from box 1 onwards.
    if (n < 0 && (fuoco == valQuote || fuoco == numQuote)) n = corrente;
    if (n < 0) return TastoBox::Ignorato;
    const int k = e->key();
    // Keypad keys carry their own modifier, which must not count; with Shift, Ctrl or Alt the key
    // is left to the normal handling.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return TastoBox::Ignorato;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // The ring would go from 15 back to 1 and miss the quota boxes, so from here Return
        // follows the tab order instead.
        if (n == 15 || fuoco == valQuote) return TastoBox::Esci;
        SpostaFocusBox(txt, schermata, n, true);
        return TastoBox::Preso;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        SpostaFocusBox(txt, schermata, n, k == Qt::Key_Down);
        return TastoBox::Preso;
    }
    return TastoBox::Ignorato;
}

// No value means that no question was needed; otherwise the value is the user's answer, also left
// in gRisposta.
std::optional<bool> ChiediDataVecchia(int data)
{
    // The distance counts in both directions: 180 days from today passes silently, 181 days asks,
    // for a past date as for a future one.
    if (std::abs(data - DataOle(Oggi())) <= kGiorniDataVecchia) return std::nullopt;
    const MbRisposta r = MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), MbPulsanti::YesNo, MbIcona::Domanda,
                                TitoloMessaggio(QStringLiteral(" -DATA VECCHIA")));
    gRisposta = int(r);
    return r == MbRisposta::Yes;
}

// Gives no value when the rate found is zero or negative, so the caller leaves the box as it is.
std::optional<CambioIndiceRicerca> CambioIndiceDaRicerca(const QString& monetaIndice, int data, const QString& precedente)
{
    const double cambio = CambioAllaData(monetaIndice.trimmed(), data);
    if (cambio <= 0) return std::nullopt;
    CambioIndiceRicerca r;
    r.testo = FormattaNumero(cambio, kFormatoCambioIndice);
    // Both rates are compared in the same six-decimal form, so that a previous 1.1 and a found
    // 1.100000 count as equal and start no recalculation. Text that is not a number is compared as
    // it stands.
    const QString prima =
        TestoNumerico(precedente) ? FormattaNumero(ConvertiNumero(precedente), kFormatoCambioIndice) : precedente;
    r.cambiato = r.testo != prima;
    return r;
}

// Optional parts of the result are applied only when present. Quotas and their box change
// together, so that the stored number and the text shown come from the same calculation.
void MostraCalcoloQuote(const EsitoCalcoloQuote& r, Schermata* schermata, bool& riempendo,
                        QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote, QLineEdit* numQuote,
                        QLabel* cambio, double& quote)
{
    // The caller may already be filling the boxes, so the earlier state is put back rather than
    // false. This happens before the message, which runs its own event loop.
    const bool prima = riempendo;
    riempendo = true;
    const CaselleQuote& d = r.caselle;
    ScriviCaselleQuote(d, txt, valQuote);
    if (r.cambioMostrato) cambio->setText(*r.cambioMostrato);
    if (r.numErrore) gNumErrore = *r.numErrore;
    if (r.quoteCalcolate) {
        quote = d.quote;
        numQuote->setText(d.numeroQuote);
    }
    riempendo = prima;
    if (!r.messaggio.isEmpty()) {
        MsgBox(r.messaggio, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        if (r.fuocoProdotto && txt[4]->isEnabled()) {
            schermata->rimandaFocus(txt[4]);
            txt[4]->setFocus(Qt::OtherFocusReason);
        }
    }
}

// ---- The base of the entry screens ----------------------------------------------------------

SchermataMovimento::SchermataMovimento(QWidget* parent, ModoCalcoloQuote modo, const QString& nomeCambio)
    : Schermata(parent), m_modoQuote(modo)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The constructor leaves this on. The methods below save and restore it without clearing it
    // outright, so automatic tabbing stays off until the screen's own code turns it off.
    m_riempendo = true;
    gDatiVariati = false;

    CreaBoxMovimento(this, m_txt, m_etichette, &m_valQuote, &m_numQuote);
    for (int n = 1; n < kBox; ++n) {
        QLineEdit* b = m_txt[n];
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempendo) TabSeCampoPieno(b);
        });
        b->installEventFilter(this);
        // boxLasciato is called when the box is left, not during construction, so the override of
        // the derived screen is the one that runs.
        registraControllo(b, [this, n] { return boxLasciato(n); });
    }
    for (QLineEdit* b : {m_valQuote, m_numQuote}) {
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempendo) TabSeCampoPieno(b);
        });
    }
    // Index 0 is the slot of the value box. The calculation is called without comparing texts
    // first, and the entry value goes along with it. Returning true lets the focus leave in every
    // case.
    registraControllo(m_valQuote, [this] {
        calcolaQuote(m_fuoco.prodottoEntrata[0], m_fuoco.dataEntrata[0], m_fuoco.entrata[0]);
        return true;
    });
    registraControllo(m_numQuote, [this] {
        quoteLasciato();
        return true;
    });
    m_lbValore = new QLabel(QStringLiteral("valore"), this);
    m_lbQuote = new QLabel(QStringLiteral("N. Quote"), this);
    m_ltipo = new QLabel(this);
    m_ltipo->setObjectName(QStringLiteral("Ltipo"));
    m_lbCcli = new QLabel(this);
    m_lbCcli->setObjectName(QStringLiteral("LbCcli"));
    m_lbCambio = new QLabel(this);
    m_lbCambio->setObjectName(nomeCambio);
}

// Creates the description boxes and the calendar button, then installs the layout on the screen,
// so it is to be called once. The vertical layout is returned so that the derived screen can add
// its own rows below the grid.
QVBoxLayout* SchermataMovimento::disponiBox(QWidget* accanto, QWidget* oltre)
{
    const char* const descrizioni[3] = {"MerDes", "CauDes", "ModDes"};
    QLineEdit** des[3] = {&m_merDes, &m_cauDes, &m_modDes};
    for (int i = 0; i < 3; ++i) {
        *des[i] = new QLineEdit(this);
        (*des[i])->setObjectName(QString::fromLatin1(descrizioni[i]));
        (*des[i])->setReadOnly(true);
        (*des[i])->setFocusPolicy(Qt::NoFocus);
    }
    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    // In a dialog an auto-default button can be pressed by Return, which here has to move between
    // the boxes.
    m_cmdData->setAutoDefault(false);
    m_cmdData->setFixedWidth(PixelDaTwips(300));
    connect(m_cmdData, &QPushButton::clicked, this, [this] { apriCalendario(); });

    auto* g = new QGridLayout;
    int riga = 0;
    // Puts one box on a row. A lone companion widget takes columns 2 to 4; when there are two, the
    // first takes column 2 and the second columns 3 and 4.
    auto coppia = [&](int n, QWidget* a = nullptr, QWidget* o = nullptr) {
        if (m_etichette[n]) g->addWidget(m_etichette[n], riga, 0);
        g->addWidget(m_txt[n], riga, 1);
        if (a) g->addWidget(a, riga, 2, 1, o ? 1 : 3);
        if (o) g->addWidget(o, riga, 3, 1, 2);
        ++riga;
    };
    coppia(1, accanto, oltre);
    coppia(2);
    // The client box holds up to 35 characters and spans three columns, which coppia cannot do.
    g->addWidget(m_etichette[3], riga, 0);
    g->addWidget(m_txt[3], riga, 1, 1, 3);
    g->addWidget(m_lbCcli, riga, 4);
    ++riga;
    coppia(4, m_merDes);
    coppia(5, m_cauDes);
    coppia(6, m_modDes);
    {
        auto* data = new QHBoxLayout;
        for (int n : {7, 8, 9}) data->addWidget(m_txt[n]);
        data->addWidget(m_cmdData);
        data->addStretch();
        g->addWidget(m_etichette[7], riga, 0);
        g->addLayout(data, riga, 1, 1, 4);
        ++riga;
    }
    coppia(10, m_lbCambio);
    coppia(11);
    coppia(12);
    coppia(13);
    g->addWidget(m_etichette[14], riga, 0);
    g->addWidget(m_txt[14], riga, 1);
    g->addWidget(m_etichette[15], riga, 2);
    g->addWidget(m_txt[15], riga, 3);
    ++riga;
    g->addWidget(m_lbValore, riga, 0);
    g->addWidget(m_valQuote, riga, 1);
    g->addWidget(m_lbQuote, riga, 2);
    g->addWidget(m_numQuote, riga, 3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    return v;
}

void SchermataMovimento::preparaBox()
{
    gPeriodo = -99;
    // The length set at run time replaces the 9 of the table. The width allows 120 twips for each
    // character plus 120 of margin: 9 characters give 1200 twips.
    m_txt[2]->setMaxLength(gLungMaxMandato);
    m_txt[2]->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 120));
    m_monetaProdotto = gValutaBase;
}

// The focus is set from a zero timer, once control is back in the event loop, so that events
// already under way do not take it away again. Nothing happens if all boxes are disabled.
void SchermataMovimento::fuocoAlPrimoBox()
{
    for (int n = 1; n < kBox; ++n)
        if (m_txt[n]->isEnabled()) {
            QPointer<QLineEdit> b(m_txt[n]);
            QTimer::singleShot(0, this, [b] {
                if (b) b->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
}

// Safe to nest inside a longer filling, because the flag returns to the state it had.
void SchermataMovimento::scrivi(QLineEdit* b, const QString& testo)
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    b->setText(testo);
    m_riempendo = prima;
}

// Index currency and rate go with the quota boxes. The enabled state also matters elsewhere: the
// arrows pass over disabled boxes, and mostraImporti chooses its number format from it.
void SchermataMovimento::abilitaQuote(bool abilita)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_numQuote, m_valQuote, m_txt[14], m_txt[15], m_etichette[14],
                                                       m_lbQuote, m_etichette[15], m_lbValore})
        w->setEnabled(abilita);
}

QString SchermataMovimento::testoData() const
{
    return TestoDataBox(m_txt);
}

// A date that cannot be read becomes today, which suits look-ups and the calendar. Saving does not
// use this method, so that a wrong date is not replaced silently.
int SchermataMovimento::dataMovimento() const
{
    const int d = DataDaTesto(testoData());
    return d != 0 ? d : DataOle(Oggi());
}

// Product, date and previous value are those of the latest entry. Code that runs for a particular
// box replaces them with that box's own slot, as calcolaQuote and case 14 do.
CaselleQuote SchermataMovimento::caselle() const
{
    CaselleQuote c = CaselleDaBox(m_txt, m_valQuote, m_numQuote);
    c.segnoCausale = m_segno;
    c.tipoCategoria = m_tipoCategoria;
    c.monetaProdotto = m_monetaProdotto;
    c.prodottoAlFuoco = m_fuoco.prodotto;
    c.dataAlFuoco = m_fuoco.data;
    c.valorePrecedente = gValorePrecedente;
    c.quote = m_quote;
    return c;
}

// The sign is the first character of the trimmed field, or a space when the field is blank. An
// unknown code returns false and leaves the earlier sign and description in place.
bool SchermataMovimento::mostraCausale(const QString& c)
{
    const std::optional<Causale> k = LeggiCausale(c);
    if (!k) return false;
    m_segno = k->segno.trimmed().isEmpty() ? QLatin1Char(' ') : k->segno.trimmed().at(0);
    m_cauDes->setText(k->descrizione.trimmed());
    return true;
}

// The table name has to be set before the search, and the results come back in globals: they are
// read before the table is closed. trovata may be null.
QString SchermataMovimento::cercaModalita(const QString& c, bool* trovata)
{
    gNomeTabella = QStringLiteral("TabModalita");
    CercaCodice(c, 1);
    if (trovata) *trovata = !gCodTrovato.isEmpty();
    const QString descrizione = gDesTrovata.trimmed();
    ChiudiTabellaCodici();
    return descrizione;
}

void SchermataMovimento::mostraImporti(const MovimentoSalvato& m)
{
    // Missing currencies have different defaults: the base currency for the amounts, the euro for
    // the index. A stored rate of 0 is shown as 1.
    const QString monetaImporto = m.monetaImporto.isEmpty() ? gValutaBase : m.monetaImporto;
    m_txt[10]->setText(monetaImporto);
    m_txt[11]->setText(FormattaImportoValuta(monetaImporto, m.importoMon));
    m_txt[12]->setText(FormattaImportoValuta(monetaImporto, m.spese));
    m_txt[13]->setText(FormattaImportoValuta(monetaImporto, m.commissioni));
    const QString monetaIndice = m.monetaIndice.isEmpty() ? gCodEuro : m.monetaIndice;
    m_txt[14]->setText(monetaIndice);
    m_txt[15]->setText(m.indiceCmb != 0 ? TestoDelValore(m.indiceCmb) : QStringLiteral("1"));
    m_quote = m.quote;
    // An enabled box gets a plain editable number, a disabled one the currency format. The boxes
    // must therefore be enabled or disabled before this method runs. m_quote keeps the value as
    // stored, whatever the box shows.
    m_numQuote->setText(m_numQuote->isEnabled() ? FormattaNumero(m.quote, QStringLiteral("#0.000"))
                                                : FormattaImportoValuta(monetaIndice, m.quote));
    // The value in the index currency comes first; the other one is used when it is 0.
    const double valore = m.indiceMon != 0 ? m.indiceMon : m.indice;
    m_valQuote->setText(m_valQuote->isEnabled() ? FormattaNumero(valore, gFormatoNumeri)
                                                : FormattaImportoValuta(monetaIndice, valore));
}

// Returns true for a product of category S, which has no quotas: its quota boxes are disabled and
// show 1. An unknown product gets a blank category and the euro, and the boxes stay enabled or
// disabled as they were.
bool SchermataMovimento::leggiTipoProdotto(bool caricato)
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    bool senzaQuote = false;
    m_tipoCategoria = QLatin1Char(' ');
    m_monetaProdotto = gCodEuro;
    // The global qualifier is needed: the member function of the same name would hide the free
    // one.
    if (const std::optional<TipoProdottoMovimento> t = ::TipoProdotto(m_txt[4]->text())) {
        m_tipoCategoria = t->tipo;
        m_monetaProdotto = t->moneta.isEmpty() ? gCodEuro : t->moneta;
        senzaQuote = m_tipoCategoria == QLatin1Char('S');
        abilitaQuote(!senzaQuote);
        if (senzaQuote) {
            m_numQuote->setText(QStringLiteral("1"));
            m_valQuote->setText(QStringLiteral("1"));
        }
    }
    // With a stored movement just loaded, its currencies are kept and only blank ones are filled;
    // otherwise the product's currency replaces both.
    for (int n : {10, 14})
        if (!caricato || m_txt[n]->text().trimmed().isEmpty()) m_txt[n]->setText(m_monetaProdotto);
    m_riempendo = prima;
    return senzaQuote;
}

// ---- Checks ---------------------------------------------------------------------------------

void SchermataMovimento::ControllaCampo(int n)
{
    // The box counts as wrong until a case calls accetta, so a plain return is a refusal.
    gNumErrore = n;
    const QString t = m_txt[n]->text().trimmed();
    // The derived screen goes first. When it answers true the common checks are skipped and
    // gNumErrore stands as it left it.
    if (controllaBox(n, t)) return;
    auto accetta = [] { gNumErrore = 0; };
    switch (n) {
    case 4: {
        const QString codice = RiempiConZeri(t, 4);
        // CercaProdotto takes no argument, so the padded code goes into the box before the search.
        scrivi(m_txt[4], codice);
        if (codice.isEmpty()) {
            prodottoVuoto();
            accetta();
        } else if (CercaProdotto()) {
            TipoProdotto();
            accetta();
        }
        return;
    }
    case 7: {
        // The limits are the same for every month: 31 and 2 both pass on their own, and the date
        // as a whole is checked when the year is left.
        const double g = ValoreNumerico(t);
        if (g >= 1 && g <= 31) accetta();
        return;
    }
    case 8: {
        const double m = ValoreNumerico(t);
        if (m >= 1 && m <= 12) accetta();
        return;
    }
    case 9: {
        const int data = DataDaTesto(testoData());
        if (data == 0) return;
        // Accepted before the question, so that answering No is not an error: it brings the user
        // back to the day, while Yes goes on to the currency of the amount.
        accetta();
        if (const std::optional<bool> si = ChiediDataVecchia(data)) {
            QWidget* dove = *si ? m_txt[10] : m_txt[7];
            rimandaFocus(dove);
            QPointer<QWidget> p(dove);
            QTimer::singleShot(0, this, [p] {
                if (p && p->isEnabled()) p->setFocus(Qt::OtherFocusReason);
            });
        }
        return;
    }
    case 10: {
        // An empty currency becomes the base one before the rate is read, so the rate and its
        // label refer to what the box shows.
        if (t.isEmpty()) scrivi(m_txt[10], gValutaBase);
        const double cambio = CambioDataMovimento(caselle(), m_txt[10]->text());
        m_lbCambio->setText(testoCambio(cambio));
        // A missing rate refuses the box only if the screen says, through serveCambio, that this
        // currency needs one.
        if (cambio != 0 || !serveCambio(m_txt[10]->text().trimmed())) accetta();
        return;
    }
    case 11:
        if (!t.isEmpty()) accetta();
        return;
    case 14: {
        CaselleQuote c = caselle();
        // The comparison needs the text box 14 had on entry, not the value of whichever box was
        // entered last. Currency and rate are then both written back, even when the check fails.
        c.valorePrecedente = m_fuoco.entrata[14];
        gNumErrore = ControllaMonetaIndice(c, m_modoQuote);
        scrivi(m_txt[14], c.monetaIndice);
        scrivi(m_txt[15], c.cambioIndice);
        return;
    }
    default:
        accetta();
        return;
    }
}

QString SchermataMovimento::testoErrore(int n) const
{
    static const QHash<int, QString> testi{
        {4, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {5, QStringLiteral("CAUSALE NON CODIFICATA")},
        {7, QStringLiteral("GIORNO ERRATO")},
        {8, QStringLiteral("MESE ERRATO")},
        {9, QStringLiteral("DATA MOVIMENTO ERRATA")},
        {10, QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO")},
        {14, QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO")},
    };
    return testi.value(n);
}

void SchermataMovimento::messaggioErrore(int n)
{
    gMessaggio = testoErrore(n);
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
}

bool SchermataMovimento::lasciaBox(int n, bool rimanda)
{
    // An error already reported, or a look-up in progress, lets the box go unchecked; otherwise a
    // second message could follow the first. The next real entry clears both.
    if (gNumErrore > 0 || gSaltaControllo) return true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    ControllaCampo(n);
    m_riempendo = prima;
    if (gNumErrore > 0) {
        // Copied because the message runs an event loop, during which the global may change.
        const int errore = gNumErrore;
        messaggioErrore(errore);
        // Error 9 concerns the whole date, so correction starts again from the day and not from
        // the year.
        QWidget* dove = m_txt[errore == 9 ? 7 : n];
        if (rimanda) rimandaFocus(dove);
        else if (dove->isEnabled()) dove->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The text is compared after the check, which may have rewritten it. A box entered with 100
    // and left with 200 recalculates; one left as it was does not, so figures adjusted by hand are
    // not overwritten just by passing through.
    if (m_txt[n]->text().trimmed() != m_fuoco.entrata[n] && BoxPrezzato(n))
        calcolaQuote(m_fuoco.prodottoEntrata[n], m_fuoco.dataEntrata[n], m_fuoco.entrata[n]);
    // Formatting comes after the comparison and the calculation, so a mere change of format is not
    // taken for a change of amount.
    if (n >= 11 && n <= 13)
        scrivi(m_txt[n], FormattaImportoValuta(m_txt[10]->text().trimmed(), ValoreNumerico(m_txt[n]->text())));
    return true;
}

// Text that is not a number becomes 0 both in the box and in m_quote, which is what gets saved.
void SchermataMovimento::quoteLasciato()
{
    if (!TestoNumerico(m_numQuote->text())) scrivi(m_numQuote, QStringLiteral("0"));
    m_quote = ConvertiNumero(m_numQuote->text());
}

// The arguments describe the state before the change, while caselle supplies the present one; the
// calculation gets both.
void SchermataMovimento::calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco,
                                      const QString& precedente)
{
    CaselleQuote c = caselle();
    c.prodottoAlFuoco = prodottoAlFuoco;
    c.dataAlFuoco = dataAlFuoco;
    c.valorePrecedente = precedente;
    const EsitoCalcoloQuote r = ::CalcolaQuote(c, m_modoQuote);
    MostraCalcoloQuote(r, this, m_riempendo, m_txt, m_valQuote, m_numQuote, m_lbCambio, m_quote);
}

// ---- Focus and keys -------------------------------------------------------------------------

void SchermataMovimento::boxEntrato(QLineEdit* box, int n)
{
    // m_corrente keeps the last numbered box, from which the arrows start when the focus is in a
    // quota box.
    m_fuoco.entra(box, n, m_txt, m_valQuote);
    if (n > 0) m_corrente = n;
}

bool SchermataMovimento::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        int n = 0;
        if (QLineEdit* box = BoxEntrato(o, e, m_txt, m_valQuote, m_numQuote, &n)) boxEntrato(box, n);
    }
    return Schermata::eventFilter(o, e);
}

bool SchermataMovimento::keyPreview(QKeyEvent* e)
{
    switch (TastoBoxMovimento(e, QApplication::focusWidget(), m_txt, m_valQuote, m_numQuote, m_corrente, this)) {
    case TastoBox::Esci:
        focusNextChild();
        return true;
    case TastoBox::Preso:
        return true;
    case TastoBox::Ignorato:
        break;
    }
    return false;
}

// ---- Look-ups and the calendar --------------------------------------------------------------

void SchermataMovimento::apriRicerca(int n)
{
    if (!m_txt[n]->isEnabled()) return;
    // Opening a window takes the focus from the box. Without this the half-typed text would be
    // checked, and perhaps refused, before the user could choose a code.
    gSaltaControllo = true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    // Finita ends here, so the derived screen must itself put back gSaltaControllo and
    // m_riempendo, for which it receives the earlier state. Presa goes on to copy the chosen code;
    // Comune runs the look-ups below.
    switch (ricercaPropria(n, prima)) {
    case Ricerca::Finita: return;
    case Ricerca::Presa: break;
    case Ricerca::Comune:
        switch (n) {
        case 5: {
            gNomeTabella = QStringLiteral("TabCausali");
            gCodScelto.clear();
            GesCaus causali(this);
            if (!causali.caricamentoFallito()) MostraModale(&causali);
            break;
        }
        case 10:
        case 14: {
            gModoCambi = 3;
            gDataIndice = dataMovimento();
            // Any number above 0 makes lasciaBox return at once while the window of the rates is
            // open.
            gNumErrore = 1;
            gCodScelto.clear();
            GesCambi cambi(this);
            if (!cambi.caricamentoFallito()) MostraModale(&cambi);
            gNumErrore = 0;
            break;
        }
        case 15: {
            // The rate is written straight into the box. If gCodScelto still held the text read
            // above, the last step would put the old rate back.
            gCodScelto.clear();
            if (const auto c = CambioIndiceDaRicerca(m_txt[14]->text(), dataMovimento(), gValorePrecedente)) {
                m_txt[15]->setText(c->testo);
                if (c->cambiato) calcolaQuote(m_fuoco.prodotto, m_fuoco.data, gValorePrecedente);
                m_txt[15]->selectAll();
            }
            break;
        }
        default: break;
        }
        break;
    }
    // An empty choice leaves the box alone, so closing a picker without choosing loses nothing.
    if (!gCodScelto.trimmed().isEmpty()) m_txt[n]->setText(gCodScelto.trimmed());
    gSaltaControllo = false;
    m_riempendo = prima;
}

void SchermataMovimento::apriCalendario()
{
    saltaControllo();
    const QString prima = testoData();
    gPeriodo = -99;
    // The calendar opens on the date in the boxes, or on today if they hold no valid one. The same
    // variable brings back the choice, and zero or less means that nothing was chosen.
    gDataCalendario = dataMovimento();
    {
        Datario d(this);
        MostraModale(&d);
    }
    if (gDataCalendario <= 0) return;
    scriviDataCalendario(TestiDaData(gDataCalendario));
    // The date boxes were changed without being entered, so the earlier date is passed explicitly
    // for the calculation to see the difference.
    if (testoData() != prima) calcolaQuote(m_fuoco.prodotto, prima, gValorePrecedente);
}

void SchermataMovimento::scriviDataCalendario(const TestiData& t)
{
    scrivi(m_txt[7], t.giorno);
    scrivi(m_txt[8], t.mese);
    scrivi(m_txt[9], t.anno);
}

// ---- Saving ---------------------------------------------------------------------------------

bool SchermataMovimento::datiPresenti()
{
    // Shows the message, moves to the box and returns false, so that the checks below stop at the
    // first thing missing.
    auto manca = [this](int n, const QString& testo, const QString& argomento) {
        MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(argomento));
        if (m_txt[n]->isEnabled() && m_txt[n]->isVisible()) m_txt[n]->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const QString assenti = QStringLiteral(" -DATI ASSENTI");
    auto vuoto = [this](int n) { return m_txt[n]->text().trimmed().isEmpty(); };
    if (vuoto(2)) return manca(2, QStringLiteral("INDICARE IL MANDATO "), assenti);
    if (vuoto(3)) return manca(3, QStringLiteral("INDICARE IL CLIENTE"), assenti);
    if (vuoto(4)) return manca(4, QStringLiteral("INDICARE IL PRODOTTO"), assenti);
    if (vuoto(5)) return manca(5, QStringLiteral("INDICARE LA CAUSALE"), assenti);
    if (DataDaTesto(testoData()) == 0)
        return manca(7, QStringLiteral("DATA MOVIMENTO ERRATA"), QStringLiteral(" -DATI ERRATI"));
    return true;
}

// An unreadable date gives 0 here and is not replaced with today, so datiPresenti has to be called
// first.
MovimentoDaSalvare SchermataMovimento::movimentoDaiBox() const
{
    auto testo = [this](int n) { return m_txt[n]->text().trimmed(); };
    MovimentoDaSalvare m;
    m.mandato = testo(2);
    m.prodotto = testo(4);
    m.causale = testo(5);
    m.modalita = testo(6);
    m.data = DataDaTesto(testoData());
    // Taken from m_quote and not from the box, whose text may be rounded. Typed quotas get there
    // through quoteLasciato, when the box is left.
    m.quote = m_quote;
    m.monetaImporto = testo(10);
    m.importoMon = NumeroDaCampo(testo(11));
    m.spese = NumeroDaCampo(testo(12));
    m.commissioni = NumeroDaCampo(testo(13));
    m.monetaIndice = testo(14);
    m.indiceMon = TestoNumerico(m_valQuote->text()) ? ConvertiNumero(m_valQuote->text()) : 0;
    m.cambioIndice = ValoreNumerico(testo(15));
    m.tipoCategoria = m_tipoCategoria;
    // The client comes from the global code; box 3 is checked for being filled, but its text is
    // not saved.
    m.cliente = gCodCliente;
    return m;
}

void SchermataMovimento::erroreSalvataggio(const QString& errore)
{
    MsgBox(QStringLiteral("ERRORE NEL SALVATAGGIO DEL MOVIMENTO\n") + errore, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

bool SchermataMovimento::chiediCancellazione(const QString& domanda)
{
    return MsgBox(domanda, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
           == MbRisposta::Yes;
}

void SchermataMovimento::erroreCancellazione(const QString& errore)
{
    MsgBox(QStringLiteral("ERRORE NELLA CANCELLAZIONE DEL MOVIMENTO\n") + errore, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}
