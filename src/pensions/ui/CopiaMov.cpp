/*
 * Lists a client's movements between two dates, for one mandate or for the whole client, and
 * copies them to another client, to a new one or to another mandate of the same client. Leaving a
 * box runs its check and, if a source or date box changed, reloads the grid. That load stores its
 * filters in m_selezione, which Duplica hands to the copy, so what is copied follows the last load
 * and not the boxes. Client, error number and period travel in globals such as gCodCliente,
 * gNumErrore and gPeriodo, so the order of assignments and calls matters.
 */
#include "pensions/ui/CopiaMov.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/ProdottoCorrente.h"
#include "market/ui/EleCMProdotto.h"
#include "pensions/ui/BoxDuplicazione.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kept for its side effect: initialising it at program start registers the screen under its name,
// with a factory that creates it.
const bool registrata = RegistraSchermata(QStringLiteral("CopiaMov"), [] { return new CopiaMov; });

// Indexed by error code. Codes 1 to 11 match the box numbers, so a wrong month in box 7 shows
// entry 7, "MESE FINALE ERRATO"; entry 0 stays empty because 0 means no error.
const QString kMessaggi[13] = {QString(),
                               QStringLiteral("CODICE CLIENTE INESISTENTE"),
                               QStringLiteral("CLIENTE NON CODIFICATO"),
                               QStringLiteral("GIORNO INIZIALE ERRATO"),
                               QStringLiteral("MESE INIZIALE ERRATO"),
                               QStringLiteral("DATA INIZIALE ERRATA"),
                               QStringLiteral("GIORNO FINALE ERRATO"),
                               QStringLiteral("MESE FINALE ERRATO"),
                               QStringLiteral("DATA FINALE ERRATA"),
                               QStringLiteral("CODICE NUOVO CLIENTE INESISTENTE"),
                               QStringLiteral("NUOVO CLIENTE NON CODIFICATO"),
                               QStringLiteral("INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE"),
                               // The append list accepts typed text: a code outside it is refused.
                               QStringLiteral("MANDATO DI DESTINAZIONE INESISTENTE")};
// One past the last box number, because the append list is not a box: MostraErroreCopia moves no
// focus for it and Duplica does so itself.
constexpr int kErroreAccoda = 12;

int oggi() { return DataOle(Oggi()); }

} // namespace

// The widgets must exist before carica, which writes into the boxes and the grid and may load the
// movements at once.
CopiaMov::CopiaMov(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("CopiaMov"));
    setWindowTitle(QStringLiteral("DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO"));
    costruisci();
    carica();
}

// Covers a screen destroyed without passing through done; after done, m_chiuso turns this call
// into a no-op.
CopiaMov::~CopiaMov() { chiusura(); }

// Creates the widgets and wires their signals. Boxes are stored at their own number, 1 to 11, with
// slot 0 unused, since the same number selects the check, the error text and the remembered focus
// text.
void CopiaMov::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    m_txt[1] = NuovoBoxDuplicazione(this, 1, 6, 900);
    m_txt[2] = NuovoBoxDuplicazione(this, 2, 35, 4200);
    riga->addWidget(m_txt[1]);
    riga->addWidget(m_txt[2]);
    // Side 0 is the start date in boxes 3, 4 and 5, side 1 the end date in 6, 7 and 8, in the
    // order day, month, year; calendario gets the same side number.
    for (int lato = 0; lato < 2; ++lato) {
        riga->addWidget(new QLabel(lato == 0 ? QStringLiteral("Dal") : QStringLiteral("al"), this));
        const int primo = lato == 0 ? 3 : 6;
        for (int k = 0; k < 3; ++k) {
            m_txt[size_t(primo + k)] = NuovoBoxDuplicazione(this, primo + k, k == 2 ? 4 : 2, k == 2 ? 600 : 400);
            riga->addWidget(m_txt[size_t(primo + k)]);
        }
        m_cmdData[lato] = new QPushButton(QStringLiteral(">"), this);
        Schermata::nomina(m_cmdData[lato], QStringLiteral("cmdData"), lato);
        m_cmdData[lato]->setFixedWidth(PixelDaTwips(300));
        // Without focus on click, the button leaves the cursor in the current box, so opening the
        // calendar does not count as leaving that box.
        m_cmdData[lato]->setFocusPolicy(Qt::NoFocus);
        riga->addWidget(m_cmdData[lato]);
        connect(m_cmdData[lato], &QPushButton::clicked, this, [this, lato] { calendario(lato); });
    }
    riga->addWidget(new QLabel(QStringLiteral("Mandato"), this));
    m_cmbMandati = new QComboBox(this);
    m_cmbMandati->setObjectName(QStringLiteral("cmbMandati"));
    m_cmbMandati->setMinimumWidth(PixelDaTwips(2600));
    riga->addWidget(m_cmbMandati);
    riga->addStretch(1);
    m_cmdRp = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdRp->setObjectName(QStringLiteral("CmdRp"));
    riga->addWidget(m_cmdRp);
    radice->addLayout(riga);

    m_pctNewCli = new QWidget(this);
    m_pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    auto* nuovo = new QHBoxLayout(m_pctNewCli);
    nuovo->setContentsMargins(0, 0, 0, 0);
    nuovo->addWidget(new QLabel(QStringLiteral("Nuovo Mandato"), m_pctNewCli));
    m_txt[9] = NuovoBoxDuplicazione(m_pctNewCli, 9, 6, 900);
    m_txt[10] = NuovoBoxDuplicazione(m_pctNewCli, 10, 35, 4200);
    nuovo->addWidget(m_txt[9]);
    nuovo->addWidget(m_txt[10]);
    m_cmbNewMand = new QComboBox(m_pctNewCli);
    m_cmbNewMand->setObjectName(QStringLiteral("cmbNewMand"));
    // Editable, so text outside the list can be typed; Duplica looks it up before copying.
    m_cmbNewMand->setEditable(true);
    m_cmbNewMand->setMinimumWidth(PixelDaTwips(2000));
    nuovo->addWidget(m_cmbNewMand);
    m_lbCoda = new QLabel(QStringLiteral("o accoda"), m_pctNewCli);
    m_lbCoda->setObjectName(QStringLiteral("lbCoda"));
    nuovo->addWidget(m_lbCoda);
    m_txt[11] = NuovoBoxDuplicazione(m_pctNewCli, 11, 11, 1300);
    StileAggiuntaDuplicazione(m_txt[11]);
    nuovo->addWidget(m_txt[11]);
    m_cmdCopia = new QPushButton(QStringLiteral("&DUPLICA"), m_pctNewCli);
    m_cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    nuovo->addWidget(m_cmdCopia);
    nuovo->addStretch(1);
    radice->addWidget(m_pctNewCli);

    m_msgAspetta = NuovaAttesaDuplicazione(this);
    radice->addWidget(m_msgAspetta);
    m_grid1 = new FlexGrid(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    radice->addWidget(m_grid1, 1);
    // Takes the spare height only while the grid is hidden: the boxes stay at the top.
    radice->addStretch(0);
    m_statusBar = new StatusBar(1, this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    radice->addWidget(m_statusBar);

    // Shared wiring of the boxes: names and suffix (2, 10, 11) take upper-case text, the others
    // digits. The lambda captures n by value, so lasciaCampo gets the number of the box it was
    // registered for.
    for (int n = 1; n <= 11; ++n) {
        QLineEdit* b = m_txt[size_t(n)];
        b->installEventFilter(this);
        InstallaTabSeCampoPieno(b);
        InstallaFiltro(b, (n == 2 || n == 10 || n == 11) ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        registraControllo(b, [this, n] { return lasciaCampo(n); });
    }
    SfondoRicercaDuplicazione(m_txt[1]);
    SfondoRicercaDuplicazione(m_txt[9]);
    ImpostaRicerca(m_txt[1], [this] { ricercaCliente(); });

    connect(m_cmdRp, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdCopia, &QPushButton::clicked, this, [this] { Duplica(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so refilling
    // or resetting the list in code does not start a reload.
    connect(m_cmbMandati, qOverload<int>(&QComboBox::activated), this, [this](int) { CaricaMovimentiDaCopiare(); });
    m_cmbMandati->installEventFilter(this);
    m_grid1->installEventFilter(this);
    // Opens the product's list from the product column. Rows 0 and 1 are the heading and the blank
    // row, so movements start at 2. The cell holds code and description joined by a bar:
    // "AB1|Fondo" gives the code "AB1".
    connect(m_grid1, &FlexGrid::cellaDoppioClic, this, [this](int riga, int colonna, Qt::MouseButton) {
        if (riga < 2 || colonna != 3) return;
        const QString cella = m_grid1->TextMatrix(riga, 3);
        const qsizetype barra = cella.indexOf(QLatin1Char('|'));
        if (barra < 0) return;
        gCodProdotto = cella.left(barra);
        EleCMProdotto elenco(this);
        MostraModale(&elenco);
    });
}

// Opens the tables and sets the starting state. With a client already current, that client is
// locked in and its movements are loaded straight away; otherwise the boxes wait for one.
void CopiaMov::carica()
{
    // Saved before the first possible exit, because chiusura writes these values back even when a
    // table fails to open.
    m_periodoPrima = gPeriodo;
    m_annoPrima = gAnnoPeriodo;
    ApriMovimenti();
    // A chain: a table is tried only if the one before it opened, and m_aperto needs the three of
    // them.
    if (gApertoMovimenti) ApriCointestatari();
    if (gApertoCointestatari) ApriMandati();
    m_aperto = gApertoMovimenti && gApertoCointestatari && gApertoMandati;
    if (!m_aperto) {
        // Queued because this runs inside the constructor: the close happens once control is back
        // in the event loop, not on a half-built screen.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    AltezzaSottoMenu(this);
    PosizionaSottoMenu(this);
    m_grid1->hide();
    m_pctNewCli->hide();
    m_msgAspetta->hide();

    m_scritturaPropria = true;
    // A single blank counts as empty, since the checks trim the text before testing it.
    for (int n = 1; n <= 11; ++n) m_txt[size_t(n)]->setText(QStringLiteral(" "));
    m_campoCorrente = 1;
    gCodMandato.clear();
    const QString titoli[7] = {QStringLiteral("PRG"),         QStringLiteral(" MANDATO "),  QStringLiteral("GP"),
                               QStringLiteral("     PRODOTTO"), QStringLiteral("    IMPORTO"),
                               QStringLiteral("     QUOTE"),  QStringLiteral("   INDICE")};
    const int larghezze[7] = {360, 1000, 260, 3200, 1550, 1450, 1250};
    m_grid1->setCols(7);
    m_grid1->setRows(2);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(1);
    for (int c = 0; c < 7; ++c) {
        m_grid1->setTextMatrix(0, c, titoli[c]);
        m_grid1->setColWidth(c, larghezze[c]);
    }
    // The widths above are the smallest: a column grows to its heading and its movements.
    AdattaColonneGriglia(m_grid1);

    // Last day proposed for the period: today, unless the opener supplied an end date in gDataA.
    int fine = oggi();
    if (gCodCliente < 1) {
        gPeriodo = gPeriodoDefault;
        gAnnoPeriodo = gAnnoDefault;
    } else {
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
        // Disabling box 1 is also the sign that the client is fixed: ricercaCliente and the Home
        // key in keyPreview both test it.
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        ScriviDataDuplicazione(m_txt[3], m_txt[4], m_txt[5], gDataDa);
        ScriviDataDuplicazione(m_txt[6], m_txt[7], m_txt[8], gDataA);
        if (gDataA > 0) fine = gDataA;
        CaricaMandatiCliente();
    }
    // Replaces the pair saved at the top. Without a client it now holds the defaults just set, so
    // chiusura puts those back and not the period found on entry.
    m_periodoPrima = gPeriodo;
    m_annoPrima = gAnnoPeriodo;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, fine);
    m_txt[11]->setText(SuffissoData(oggi()));
    m_scritturaPropria = false;
    // Comes last because the load reads its client, dates and mandate from the widgets filled
    // above.
    if (gCodCliente >= 1) CaricaMovimentiDaCopiare();
}

// ---- Lists and grid -----------------------------------------------------------------------------

void CopiaMov::CaricaMandatiCliente()
{
    // Refills both mandate lists for the client in gCodCliente, which the caller must have set.
    // Entry 0 of the source list is blank and stands for no mandate filter.
    m_cmbMandati->clear();
    m_cmbNewMand->clear();
    m_cmbMandati->addItem(QStringLiteral(" "));
    EsitoDb e;
    const auto mandati = MandatiCopiaMovimenti(gCodCliente, &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(e.numero));
    for (const auto& [mandato, prodotto] : mandati) {
        // The code is padded to 15 characters so it can be cut out again: "A12" is followed by 12
        // blanks, a dash and the product, and left(15) trimmed returns "A12". The target list uses
        // the same padding, which Duplica repeats when it searches.
        m_cmbMandati->addItem(mandato.leftJustified(15, QLatin1Char(' ')) + QLatin1Char('-') + prodotto);
        m_cmbNewMand->addItem(mandato.leftJustified(15, QLatin1Char(' ')));
    }
    m_cmbMandati->setCurrentIndex(0);
    // Nothing is preselected: an empty target means that the copy goes to a client and not to a
    // mandate of the source.
    m_cmbNewMand->setCurrentIndex(-1);
    m_cmbNewMand->setEditText(QString());
}

// Rebuilds m_selezione and the grid from the boxes. Grid and copy panel are hidden first and shown
// again only when movements were found, so with no client or an empty result the "&DUPLICA" button
// stays out of reach.
void CopiaMov::CaricaMovimentiDaCopiare()
{
    m_grid1->hide();
    m_pctNewCli->hide();
    m_statusBar->setPanelText(1, QStringLiteral("Nessun movimento"));
    const qint32 cliente = InteroDaValore(m_txt[1]->text().trimmed());
    if (cliente == 0) return;
    const int scelta = m_cmbMandati->currentIndex();
    const QString mandato = scelta >= 1 ? m_cmbMandati->itemText(scelta).left(15).trimmed() : QString();
    gCodCliente = cliente;
    m_scritturaPropria = true;
    // With gPeriodo at 0 the start boxes are overwritten by the client's first date, whatever they
    // held.
    if (gPeriodo == 0) {
        const int prima = PrimaDataCliente(kNessunTipoElenco);
        m_txt[3]->setText(GiornoData(prima));
        m_txt[4]->setText(MeseData(prima));
        m_txt[5]->setText(AnnoData(prima));
    }
    // Without a usable start date the range begins at day number 2, and the boxes are blanked to
    // show that no start was given.
    int da = DataDaBoxDuplicazione(m_txt[3], m_txt[4], m_txt[5]);
    if (da <= 0) {
        da = 2;
        for (int n = 3; n <= 5; ++n) m_txt[size_t(n)]->clear();
    }
    // A missing end date becomes today and, unlike the start, is written into the boxes.
    int a = DataDaBoxDuplicazione(m_txt[6], m_txt[7], m_txt[8]);
    if (a <= 0) {
        a = oggi();
        ScriviDataDuplicazione(m_txt[6], m_txt[7], m_txt[8], a);
    }
    m_scritturaPropria = false;
    // Shrinking to two rows drops the old movements; row 1 survives that and has to be blanked by
    // hand.
    m_grid1->setRows(2);
    for (int c = 0; c < 7; ++c) m_grid1->setTextMatrix(1, c, QString());
    m_msgAspetta->setText(QStringLiteral("Estrazione dei dati in corso..."));
    m_msgAspetta->show();
    // Lets the waiting message be painted before the read blocks the interface.
    QApplication::processEvents();

    // Kept for Duplica, so the copy works on the same client, dates and mandate as the grid.
    m_selezione = SelezioneCopiaMovimenti{cliente, da, a, mandato};
    // The filter decides the kind of target: one mandate offers the list of mandates to append to,
    // no filter offers the client boxes 9 and 10 and the suffix.
    const bool uno = !mandato.isEmpty();
    for (int n = 9; n <= 11; ++n) m_txt[size_t(n)]->setVisible(!uno);
    m_lbCoda->setVisible(!uno);
    m_cmbNewMand->setVisible(uno);

    EsitoDb e;
    const QList<RigaCopiaMovimenti> righe = LeggiMovimentiDaCopiare(m_selezione, &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(e.numero));
    if (righe.isEmpty()) {
        m_msgAspetta->hide();
        return;
    }
    qint32 n = 0;
    for (const RigaCopiaMovimenti& r : righe) {
        // An index of exactly 1 marks a movement shown without units: both the units and the index
        // column get dashes.
        const bool senzaQuote = r.indice == 1;
        // Seven cells separated by tabs, in column order. The bar between product code and
        // description is what the double-click handler splits on, so both must change together.
        m_grid1->AddItem(QStringList{AllineaADestra(++n, 3), r.mandato, r.gruppo,
                                     r.prodotto + QLatin1Char('|') + r.descrizione, FormattaImporto(r.importo),
                                     senzaQuote ? QStringLiteral("      --")
                                                : AllineaADestra(FormattaNumero(r.quote, QStringLiteral("#,###,###,##0.000")), 13),
                                     senzaQuote ? QStringLiteral("      --")
                                                : AllineaADestra(FormattaNumero(r.indice, gFormatoNumeri), 11)}
                             .join(QLatin1Char('\t')));
    }
    m_grid1->show();
    m_statusBar->setPanelText(1, QStringLiteral("Movimenti:  ") + QString::number(n));
    m_msgAspetta->hide();
    m_pctNewCli->show();
    // Zero means the user is in the mandate list, where the focus should stay. Box 9 is hidden
    // when one mandate is chosen, hence the test; isVisibleTo also works while the screen itself
    // is not yet shown, as when carica loads.
    if (m_campoCorrente != 0) {
        QLineEdit* poi = m_txt[3]->isEnabled() ? m_txt[3] : m_txt[9];
        if (poi->isVisibleTo(this)) {
            saltaControllo();
            poi->setFocus();
        }
    }
}

// ---- Boxes --------------------------------------------------------------------------------------

void CopiaMov::entraCampo(int n)
{
    // Entering a box ends any skip or error left by the previous one, as lasciaCampo would
    // otherwise pass without checking. The trimmed text is remembered so that leaving can tell
    // whether it changed.
    gSaltaControllo = false;
    gNumErrore = 0;
    m_campoCorrente = n;
    SelezionaTesto(m_txt[size_t(n)]);
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text().trimmed();
}

// Checks box n as it is left and returns false, after showing the message, when the content is
// refused. Reloads happen only after an actual change, which spares a database read when the user
// just tabs through.
bool CopiaMov::lasciaCampo(int n)
{
    if (gSaltaControllo || gNumErrore > 0) return true;
    // The text the box had when it took the focus: the next box has taken it since.
    const QString prima = m_testoFocus[size_t(n)];
    const int errore = ControllaCampoCopia(n);
    if (errore > 0) {
        MostraErroreCopia(errore);
        return false;
    }
    // Compared after the check, which may itself rewrite the box, for example replacing part of a
    // name with the full one; that counts as a change too.
    const bool cambiato = m_txt[size_t(n)]->text().trimmed() != prima;
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text().trimmed();
    // The mandate list must be refreshed before the movements, since the load takes its filter
    // from the entry selected there.
    if ((n == 1 || n == 2) && cambiato) CaricaMandatiCliente();
    if (n <= 8 && cambiato) CaricaMovimentiDaCopiare();
    if (n == 9) aggiornaAggiunta();
    return true;
}

// An existing target client in box 9 needs no new name, so the suffix is cleared and disabled.
// With box 9 empty or zero, the suffix goes back to the one for today, replacing any typed text.
void CopiaMov::aggiornaAggiunta()
{
    m_scritturaPropria = true;
    if (InteroDaValore(m_txt[9]->text().trimmed()) != 0) {
        m_txt[11]->clear();
        m_txt[11]->setEnabled(false);
    } else {
        m_txt[11]->setText(SuffissoData(oggi()));
        m_txt[11]->setEnabled(true);
    }
    m_scritturaPropria = false;
}

void CopiaMov::MostraErroreCopia(int n)
{
    gMessaggio = kMessaggi[n];
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    // Must return to 0, otherwise lasciaCampo would let the next box go unchecked.
    gNumErrore = 0;
    // Date errors return to the day box, so the date is retyped from its start: 5 goes to box 3, 8
    // to box 6. Code 12 maps to 0 and moves no focus.
    const int box = (n == 4 || n == 5) ? 3 : (n == 7 || n == 8) ? 6 : n == kErroreAccoda ? 0 : n;
    if (box > 0) rimandaFocus(m_txt[size_t(box)]);
}

// Runs the check of box n and returns 0 or an error code, also left in gNumErrore. Some checks
// fill the paired box: a code brings its name, a name its code.
int CopiaMov::ControllaCampoCopia(int n)
{
    ChiudiTabellaCodici();
    // Non-zero while the check runs, so a focus change made inside it does not start a second
    // check through lasciaCampo.
    gNumErrore = n;
    QLineEdit* b = m_txt[size_t(n)];
    const QString testo = b->text().trimmed();
    // Shared by the name boxes 2 and 10. No match gives error n; a chosen client fills code and
    // name; any other outcome clears the code and sends the focus back to the name without an
    // error.
    auto nome = [&](QLineEdit* codiceBox) {
        const RicercaNomeDuplicazione r = CercaClienteDuplicazione(this, b);
        if (r == RicercaNomeDuplicazione::NessunCliente) return n;
        m_scritturaPropria = true;
        if (r == RicercaNomeDuplicazione::Preso) {
            codiceBox->setText(QString::number(gCodCliente));
            b->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
            if (n == 10) {
                saltaControllo();
                m_cmdCopia->setFocus();
            }
        } else {
            codiceBox->clear();
            rimandaFocus(b);
        }
        m_scritturaPropria = false;
        return 0;
    };
    int errore = 0;
    switch (n) {
    case 1: {
        if (testo.isEmpty()) break;
        // Zeroed first so that a value still at 0 after the read means the client was not found;
        // box 9 uses the same test.
        gCodCliente = 0;
        const qint32 c = InteroDaValore(testo);
        if (c > 0) LeggiCliente(c);
        if (c <= 0 || gCodCliente == 0) {
            errore = 1;
            break;
        }
        m_scritturaPropria = true;
        m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
        m_scritturaPropria = false;
        saltaControllo();
        break;
    }
    case 2:
        if (!testo.isEmpty()) errore = nome(m_txt[1]);
        break;
    case 3:
    case 6: errore = ControlloGiornoDuplicazione(b, n); break;
    case 4:
    case 7: errore = ControlloMeseDuplicazione(b, n); break;
    case 5: errore = ControlloDataDuplicazione(m_txt, 3, n); break;
    case 8: errore = ControlloDataDuplicazione(m_txt, 6, n); break;
    case 9: {
        const qint32 c = InteroDaValore(testo);
        // Empty or zero is accepted here: it means that a new client will be created.
        if (c <= 0) break;
        gCodCliente = 0;
        LeggiNomeCliente(c);
        if (gCodCliente == 0) {
            errore = 9;
            break;
        }
        m_scritturaPropria = true;
        m_txt[10]->setText(TagliaTesto(SenzaBlanchiFinali(gCliente.CliRagsoc), 35));
        m_scritturaPropria = false;
        saltaControllo();
        m_cmdCopia->setFocus();
        break;
    }
    case 10:
        if (!testo.isEmpty()) errore = nome(m_txt[9]);
        break;
    case 11:
        // The suffix is required only when box 9 names no target client, because it then forms the
        // new client's name.
        if (testo.isEmpty() && m_txt[9]->text().trimmed().isEmpty()) errore = 11;
        break;
    default: break;
    }
    gNumErrore = errore;
    return errore;
}

// Opens the client search with the code in box 1 as its starting point and takes the answer from
// gCodCliente. It reloads directly because these writes do not go through lasciaCampo.
void CopiaMov::ricercaCliente()
{
    if (!m_txt[1]->isEnabled()) return;
    // Set before the dialog takes the focus, so a half-typed code is not checked; entering a box
    // clears it again.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    MostraChkCliC(this);
    if (gCodCliente > 0) {
        m_scritturaPropria = true;
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(gCliente.NomeVideo);
        m_scritturaPropria = false;
        saltaControllo();
        m_txt[2]->setFocus();
        CaricaMandatiCliente();
        CaricaMovimentiDaCopiare();
    }
}

// Lets the user pick one end of the period. The calendar starts from the date in the boxes or, if
// there is none, from 1 January 1970 for the start and today for the end.
void CopiaMov::calendario(int lato)
{
    const int primo = lato == 0 ? 3 : 6;
    int prima = DataDaBoxDuplicazione(m_txt[size_t(primo)], m_txt[size_t(primo + 1)], m_txt[size_t(primo + 2)]);
    if (prima <= 0) prima = lato == 0 ? DataOle(1970, 1, 1) : oggi();
    gDataCalendario = prima;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    m_scritturaPropria = true;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], lato, 0);
    m_scritturaPropria = false;
    // Reloads only if the day or the period changed, so closing the calendar as it was leaves the
    // grid alone.
    if (gDataCalendario != prima || gPeriodoVariato) CaricaMovimentiDaCopiare();
}

// ---- The copy ------------------------------------------------------------------------------------

void CopiaMov::Duplica()
{
    // Picks one of three targets, tested in this order: a mandate typed or chosen in the append
    // list, the existing client of box 9, or a new client to be created after confirmation.
    const qint32 sorgente = InteroDaValore(m_txt[1]->text().trimmed());
    if (sorgente <= 0) return;
    const bool unMandato = !m_selezione.mandato.isEmpty();
    const QString accoda = unMandato ? m_cmbNewMand->currentText().trimmed() : QString();
    // The typed code is padded like the entries, or "A12" would not match its 15-character form.
    // The match is exact, so upper and lower case count.
    if (!accoda.isEmpty() && m_cmbNewMand->findText(accoda.leftJustified(15, QLatin1Char(' '))) < 0) {
        MostraErroreCopia(kErroreAccoda);
        m_cmbNewMand->setFocus();
        return;
    }
    qint32 destinazione = 0;
    const qint32 box9 = InteroDaValore(m_txt[9]->text().trimmed());
    QString nomeNuovo;
    bool nuovoCliente = false;
    if (accoda.isEmpty() && box9 != 0) {
        // The box may have been left through this button, unchecked: check 9 again.
        gCodCliente = 0;
        LeggiNomeCliente(box9);
        if (gCodCliente == 0) {
            MostraErroreCopia(9);
            m_txt[9]->setFocus();
            return;
        }
        destinazione = box9;
    } else if (accoda.isEmpty()) {
        if (m_txt[11]->text().trimmed().isEmpty()) {
            MostraErroreCopia(11);
            m_txt[11]->setFocus();
            return;
        }
        nomeNuovo = NomeClienteMovimenti(m_txt[2]->text(), m_txt[11]->text());
        if (MsgBox(QStringLiteral("Creo il nuovo Cliente ") + nomeNuovo, MbPulsanti::YesNo, MbIcona::Domanda,
                   QStringLiteral("NUOVO CLIENTE")) != MbRisposta::Yes)
            return;
        // The checks may have left gCodCliente on another client; it goes back to the source
        // before the creation, which is given only the new name.
        gCodCliente = sorgente;
        destinazione = CreaClientePotenziale(nomeNuovo);
        // Zero means no client was created, so nothing is copied and the screen stays ready for
        // another try.
        if (destinazione == 0) return;
        nuovoCliente = true;
    } else {
        destinazione = sorgente;
    }
    gCodCliente = destinazione;

    MostraClessidra();
    const EsitoDuplicazione esito = CopiaMovimentiSuCliente(m_selezione, destinazione, accoda);
    // The three messages below follow the three targets. They are built now because they read the
    // boxes and the mandate list, which are reset further down.
    m_grid1->hide();
    m_pctNewCli->hide();
    const QString n = QString::number(esito.movimentiCopiati);
    QString testo;
    if (nuovoCliente) {
        testo = QStringLiteral("Creato nuovo Cliente\n") + QString::number(destinazione) + QStringLiteral("  -  ") +
                nomeNuovo + QStringLiteral("\nDuplicati  ") + n + QStringLiteral("  movimenti ");
    } else if (accoda.isEmpty()) {
        testo = QStringLiteral("Duplicati  ") + n + QStringLiteral("  movimenti\ndal Cliente:  ") +
                m_txt[1]->text().trimmed() + QStringLiteral("  -  ") + m_txt[2]->text() +
                QStringLiteral("\n         su:  ") + m_txt[9]->text().trimmed() + QStringLiteral("  -  ") +
                m_txt[10]->text() + QLatin1Char('\n');
    } else {
        testo = QStringLiteral("Cliente:  ") + QString::number(destinazione) + QStringLiteral("  -  ") +
                m_txt[2]->text() + QStringLiteral("\nDuplicati  ") + n + QStringLiteral("  movimenti\ndal Mandato  '") +
                m_cmbMandati->currentText().left(15).trimmed() + QStringLiteral("'  al  '") + accoda +
                QLatin1Char('\'');
    }
    if (!testo.endsWith(QLatin1Char('\n'))) testo += QLatin1Char('\n');
    testo += RiepilogoDuplicazione(esito);
    // A database error is added to the count and summary, so the user sees both how many movements
    // were copied and what went wrong.
    if (!esito.errore) testo += QStringLiteral("\n") + esito.errore.errore;
    // With box 1 blank the reload finds no client and returns early, leaving grid and panel
    // hidden. The outcome goes into the waiting label only after that, so that the reload cannot
    // disturb it.
    m_scritturaPropria = true;
    m_txt[1]->setText(QStringLiteral(" "));
    m_txt[2]->setText(QStringLiteral(" "));
    m_scritturaPropria = false;
    m_cmbMandati->setCurrentIndex(0);
    CaricaMovimentiDaCopiare();
    m_msgAspetta->setText(testo);
    m_msgAspetta->show();
    TogliClessidra();
}

// ---- Keys and closing ---------------------------------------------------------------------------

bool CopiaMov::keyPreview(QKeyEvent* e)
{
    // Home in the grid leads back to the client box; the key is consumed even if that box is
    // locked.
    if (QApplication::focusWidget() == m_grid1 && e->key() == Qt::Key_Home) {
        if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
        return true;
    }
    // With the mandate list in use no box is current, and the keys are left to the list.
    if (m_campoCorrente == 0) return false;
    switch (TastoBoxDuplicazione(e, this, m_txt, m_campoCorrente, [this] { ricercaCliente(); })) {
    case TastoDuplicazione::NonUsato: return false;
    case TastoDuplicazione::OltreUltimo: focusNextChild(); return true;
    case TastoDuplicazione::Usato: return true;
    }
    return false;
}

// Only takes note of where the focus goes; the event still reaches the base class, whose answer is
// returned.
bool CopiaMov::eventFilter(QObject* o, QEvent* e)
{
    for (int n = 1; n <= 11; ++n) {
        if (o != m_txt[size_t(n)]) continue;
        if (e->type() == QEvent::FocusIn) entraCampo(n);
        break;
    }
    // Zero stops keyPreview from treating keys as box keys, and keeps the focus in the list after
    // a reload.
    if (o == m_cmbMandati && e->type() == QEvent::FocusIn) m_campoCorrente = 0;
    return Schermata::eventFilter(o, e);
}

// Closes the tables and restores the saved period. It is reached from both done and the
// destructor, and the flag lets it act once: a second run could overwrite a period set in the
// meantime.
void CopiaMov::chiusura()
{
    if (m_chiuso) return;
    m_chiuso = true;
    ChiudiMovimenti();
    ChiudiCointestatari();
    ChiudiMandati();
    gPeriodo = m_periodoPrima;
    gAnnoPeriodo = m_annoPrima;
}

void CopiaMov::done(int r)
{
    // Goes before the base call, so the period is already restored when the base class ends the
    // screen.
    chiusura();
    Schermata::done(r);
}
