/*
 * Shows the movements of one mandate in a grid and leads from there to the entry screen, the
 * mandate register and the print. The constructor copies mandate, client and date from the
 * globals, builds the controls and then calls intestazione before RiempiLista, because the first
 * clears the product labels that the second fills through mostraProdotto. A new order or a change
 * reported by a child screen leads back to RiempiLista, which replaces m_esito as a whole. The
 * print takes totals and product from m_esito but the rows from the grid's text. Child screens
 * answer through gDatiVariati, which m_variato gathers until the exit.
 */
#include "mandates/ui/EleMovCl.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Gstampe.h"
#include "app/ui/NonDisponibile.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "market/ProdottoCorrente.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"
#include "situation/Situazione.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// One key serves the registration, the object name and the column layout; the constructor and esci
// must pass the same one, or the saved columns would not be found again.
const QString kChiave = QStringLiteral("EleMovCl");
const QString kAggMovCl = QStringLiteral("AggMovCl");
const QString kGesMand = QStringLiteral("GesMand");

struct ColonnaEleMovCl {
    const char* titolo;
    int larghezza; // twips
};
// The position in the table is the grid's column number, so a title moved here must move together
// with the kColElm constants and with the cells that CelleElencoMovimenti delivers. mostraProdotto
// also takes the plain title of the amount column from here.
const ColonnaEleMovCl kColonne[kColonneElencoMovimenti] = {
    {"PRG", 360},           {"CODICE", 800},         {"X", 150},
    {"  DATA ", 900},       {"CAUSALE", 3000},       {"SEGNO", 150},
    {"     IMPORTO", 1600}, {"    INDICE", 1400},    {" COSTO MEDIO", 1400},
    {"   QUOTE", 1400},     {"  VALORE ATT.", 1400}, {" PLUS/MINUS", 1200},
    {" DIFF.%", 800},       {"   SPESE", 1400},      {" COMMISSIONI", 1400},
};
// The heading row and the empty row below it come before the movements.
constexpr int kPrimaRigaMovimenti = 2;

QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

// The table name is settled before the object is made, because the constructor already reads the
// movements from gTabTransitorio.
const bool registrata = RegistraSchermata(kChiave, [] {
    if (TabellaTransitoria(gTabTransitorio).isEmpty()) gTabTransitorio = QStringLiteral("MovCliente");
    return new EleMovCl;
});

} // namespace

EleMovCl::EleMovCl(QWidget* parent) : Schermata(parent) {
    setObjectName(kChiave);
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI PER MANDATO"));
    // Kept as members because the screens opened from here share these globals and may overwrite
    // them; apriMovimento and apriMandato write them back from these copies. m_titolare is
    // provisional until intestazione finds the holder.
    m_mandato = gCodMandato;
    m_cliente = gCodCliente;
    m_titolare = gCodCliente;
    // A gDataA of 0 means that no date was handed over, and the valuation is then made at today's
    // date.
    m_data = gDataA != 0 ? gDataA : DataOle(QDate::currentDate());

    auto* testa = new QGridLayout;
    m_lbCli = etichetta(this, QStringLiteral("LbCli"), QStringLiteral("Cliente"));
    m_lNome = etichetta(this, QStringLiteral("LNome"), QString());
    auto* lMan = etichetta(this, QStringLiteral("label1(0)"), QStringLiteral("Mandato"));
    m_lMandato = etichetta(this, QStringLiteral("LMandato"), QString());
    m_lMandato->setStyleSheet(QStringLiteral("background-color: #ffffc0;"));
    // A label has no double click signal, so the filter is what makes the mandate code open the
    // register.
    m_lMandato->installEventFilter(this);
    m_lbCoin = etichetta(this, QStringLiteral("LbCoin"), QString());
    m_cmbCoin = new QComboBox(this);
    m_cmbCoin->setObjectName(QStringLiteral("CmbCoin"));
    m_lMarriage = etichetta(this, QStringLiteral("LMarriage"), QString());
    testa->addWidget(m_lbCli, 0, 0);
    testa->addWidget(m_lNome, 0, 1);
    testa->addWidget(lMan, 0, 2);
    testa->addWidget(m_lMandato, 0, 3);
    testa->addWidget(m_lbCoin, 0, 4);
    testa->addWidget(m_cmbCoin, 0, 5);
    testa->addWidget(m_lMarriage, 0, 6);

    auto* prodotto = new QHBoxLayout;
    prodotto->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Prodotto")));
    prodotto->addWidget(m_lbMerce = etichetta(this, QStringLiteral("lbMerce"), QString()));
    prodotto->addWidget(m_lbMon = etichetta(this, QStringLiteral("lbMon"), QString()));
    prodotto->addWidget(m_lbCmb = etichetta(this, QStringLiteral("lbCmb"), QString()));
    prodotto->addWidget(etichetta(this, QStringLiteral("Label2(1)"), QStringLiteral("sul")));
    prodotto->addWidget(m_lbNL = etichetta(this, QStringLiteral("LbNL"), QString()));
    prodotto->addWidget(etichetta(this, QStringLiteral("Label2(0)"), QStringLiteral("al")));
    prodotto->addWidget(m_lbData = etichetta(this, QStringLiteral("LbData"), QString()));
    prodotto->addWidget(m_lbIndice = etichetta(this, QStringLiteral("lbIndice"), QString()));
    prodotto->addStretch(1);

    const char* const comandi[3] = {"&USCITA", "&STAMPA", "&NUOVO"};
    // Counting down puts &NUOVO on the left and &USCITA on the right, while the indexes stay 0 for
    // exit, 1 for print and 2 for new, as the connections below expect.
    for (int i = 2; i >= 0; --i) {
        m_cmdR[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdR[i], QStringLiteral("CmdR"), i);
        prodotto->addWidget(m_cmdR[i]);
    }
    // Only a press on the exit button leaves a box without its check.
    impostaSaltoSuPressione(false);
    impostaSaltoSuPressione(m_cmdR[0], true);
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { esci(); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { Stampa(); });
    // Code 0 stands for a movement still to be entered; rigaScelta passes the code of an existing
    // one.
    connect(m_cmdR[2], &QPushButton::clicked, this, [this] { apriMovimento(0, true); });

    m_contraenti = new QWidget(this);
    auto* contraenti = new QHBoxLayout(m_contraenti);
    contraenti->setContentsMargins(0, 0, 0, PixelDaTwips(20));
    contraenti->addWidget(etichetta(m_contraenti, QStringLiteral("label1(1)"), QStringLiteral("Contr.te")));
    contraenti->addWidget(m_lbContraente = etichetta(m_contraenti, QStringLiteral("lbContraente"), QString()),
                          1);
    contraenti->addWidget(etichetta(m_contraenti, QStringLiteral("label1(2)"), QStringLiteral("Assicur.")));
    contraenti->addWidget(m_lbAssicurato = etichetta(m_contraenti, QStringLiteral("lbAssicurato"), QString()),
                          1);

    m_griglia = new FlexGrid(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setCols(kColonneElencoMovimenti);
    m_griglia->setFixedRows(1);
    m_griglia->setFixedCols(1);
    // Two rows, heading and blank, are the empty list. The other methods test for Rows() at or
    // below this number to find out that there are no movements.
    m_griglia->setRows(kPrimaRigaMovimenti);
    for (int c = 0; c < kColonneElencoMovimenti; ++c) {
        m_griglia->setTextMatrix(0, c, QString::fromLatin1(kColonne[c].titolo));
        m_griglia->setColWidth(c, kColonne[c].larghezza);
    }
    // Comes after the loop that sets the default widths, which would otherwise overwrite the
    // restored ones.
    RipristinaColonneGriglia(m_griglia, kChiave);
    AdattaColonneGriglia(m_griglia);
    connect(m_griglia, &FlexGrid::rigaDoppioClic, this, [this](int r) { rigaScelta(r); });
    connect(m_griglia, &FlexGrid::titoloPremuto, this,
            [this](int c, Qt::MouseButton p) { titoloPremuto(c, p); });

    m_stato = new StatusBar(5, this);
    m_stato->setObjectName(QStringLiteral("StatusBar1"));

    auto* l = new QVBoxLayout(this);
    l->addLayout(testa);
    l->addLayout(prodotto);
    l->addWidget(m_contraenti);
    l->addWidget(m_griglia, 1);
    l->addWidget(m_stato);

    int larghezza = 9600, altezza = 3500;
    AllargaForm(this, larghezza, altezza);
    setMinimumSize(PixelDaTwips(larghezza), PixelDaTwips(altezza));
    setWindowState(Qt::WindowMaximized);

    intestazione();
    RiempiLista();
}

// Fills the heading from the pairing of mandate and client and stores the holder that
// apriMovimento hands on. All the parts that depend on the kind of pairing are hidden or emptied
// first, so that a second call, after the register has been open, leaves nothing of the former
// pairing on the screen.
void EleMovCl::intestazione() {
    const AbbinamentoElencoMovimenti a = LeggiAbbinamentoElencoMovimenti(m_mandato, m_cliente);
    m_lNome->setText(a.nomeCliente);
    m_lbCli->setText(QStringLiteral("Cliente"));
    const QString codice = m_mandato.left(gLungMaxMandato);
    m_lMandato->setText(codice);
    // The width follows the code at 130 twips a character: 8 characters give 1040 twips. An empty
    // code still gets 130, so the label can be seen and double clicked.
    m_lMandato->setFixedWidth(PixelDaTwips(130 * qMax<int>(1, int(codice.size()))));
    m_titolare = a.titolare;
    m_cmbCoin->clear();
    m_cmbCoin->hide();
    m_lMarriage->hide();
    m_lbCoin->clear();
    if (a.tipo == AbbinamentoElencoMovimenti::Marriage) {
        m_lbCoin->setText(QStringLiteral("Marriage"));
        m_lMarriage->setText(a.nomeMarriage);
        m_lMarriage->show();
    } else if (a.tipo == AbbinamentoElencoMovimenti::Cointestato) {
        m_cmbCoin->addItems(a.altri);
        m_cmbCoin->setCurrentIndex(0);
        m_cmbCoin->show();
        // With clienteAbbinato the two captions change places: the name on the left is headed
        // Marriage and the names in the combo Cliente.
        if (a.clienteAbbinato) {
            m_lbCoin->setText(QStringLiteral("Cliente"));
            m_lbCli->setText(QStringLiteral("Marriage"));
        } else {
            m_lbCoin->setText(QStringLiteral("Cointestato"));
        }
    }
    // The product part comes from the first movement read.
    for (QLabel* e : {m_lbMerce, m_lbMon, m_lbCmb, m_lbIndice, m_lbContraente, m_lbAssicurato})
        e->clear();
    m_lbData->setText(DaDataOle(m_data).toString(QStringLiteral("dd/MM/yy")));
}

// Runs after each reading. The amount heading is written in both cases, with the currency or with
// the plain title, so that the currency of an earlier reading does not stay in it.
void EleMovCl::mostraProdotto() {
    const ProdottoElencoMovimenti& p = m_esito.prodotto;
    m_griglia->setTextMatrix(0, kColElmImporto,
                             p.importiInValuta ? QStringLiteral("   IMPORTO ") + p.moneta
                                            : QString::fromLatin1(kColonne[kColElmImporto].titolo));
    // Without a product read, gCodProdotto and gPianoMandato keep the values they had.
    if (!p.letto) {
        m_contraenti->hide();
        return;
    }
    gCodProdotto = p.prodotto;
    gPianoMandato = p.piano;
    m_lbMerce->setText(p.prodotto);
    m_lbMon->setText(p.valutaEstera ? p.moneta : QString());
    m_lbCmb->setText(p.valutaEstera ? FormattaNumero(p.cambio, gFormatoNumeri) : QString());
    m_lbMon->setVisible(p.valutaEstera);
    m_lbCmb->setVisible(p.valutaEstera);
    // Stampa turns this text back into a number for each printed row, so its format must remain
    // one that ValoreNumerico understands.
    m_lbIndice->setText(FormattaNumero(ImportoInValutaBase(m_esito.valoreQuota), gFormatoNumeri));
    m_lbContraente->setText(p.contraente);
    m_lbAssicurato->setText(p.assicurato);
    // Without policyholder and insured the grid moves up over them.
    m_contraenti->setVisible(!p.contraente.isEmpty() || !p.assicurato.isEmpty());
}

// Reads the net or gross flag and the cost flag from the globals at each call, so a change made
// elsewhere counts from the next reading. Cutting the grid to two rows drops the old movements and
// keeps the heading and the blank row.
void EleMovCl::RiempiLista() {
    MostraClessidra();
    m_griglia->setRows(kPrimaRigaMovimenti);
    // Holds back the repaint while rows are added one by one; it must be switched on again below,
    // or the grid would no longer be drawn.
    m_griglia->setUpdatesEnabled(false);
    ParametriElencoMovimenti p;
    p.tabella = gTabTransitorio;
    p.mandato = m_mandato;
    p.dataValutazione = m_data;
    p.lordo = gLordo;
    p.costoMedioPositivi = gCostoMedioPositivi;
    p.ordine = m_ordine;
    int prg = 0;
    // Each movement is appended as it is read, with its cells parted by tabs in column order. The
    // third one gets PRG 3 and lands in grid row 4, since numbering starts at 1 and movements at
    // row 2. PRG is thus a place in the current order and no key of the movement.
    m_esito = LeggiElencoMovimenti(p, [this, &prg](const RigaElencoMovimenti& r) {
        m_griglia->AddItem(CelleElencoMovimenti(++prg, r).join(QLatin1Char('\t')));
    });
    m_griglia->setUpdatesEnabled(true);
    mostraProdotto();
    // The list counts from 0 and the status bar from 1, so the first total goes to panel 1.
    const QStringList pannelli = m_esito.totali.pannelli(m_esito.valoreQuota);
    for (int i = 0; i < pannelli.size(); ++i)
        m_stato->setPanelText(i + 1, pannelli[i]);
    m_lbNL->setText(gLordo ? QStringLiteral("Lordo") : QStringLiteral("Netto"));
    TogliClessidra();
    // Reported last, when the hourglass is gone and the grid is drawn again. Rows that arrived
    // before the failure stay visible.
    if (!m_esito.ok)
        MsgBox(m_esito.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// The order is changed in m_ordine and applied by a new reading, not by sorting the grid, so PRG
// is numbered afresh. An empty list keeps its order.
void EleMovCl::titoloPremuto(int colonna, Qt::MouseButton pulsante) {
    if (m_griglia->Rows() <= kPrimaRigaMovimenti) return;
    if (CambiaOrdineElencoMovimenti(&m_ordine, colonna, pulsante == Qt::LeftButton)) RiempiLista();
}

// The limits turn away the heading, the blank row and a row number of -1. The numero flag matters
// because toInt gives 0 for unreadable text, and 0 would open the entry of a new movement.
void EleMovCl::rigaScelta(int riga) {
    if (riga < kPrimaRigaMovimenti || riga >= m_griglia->Rows()) return;
    const QString codice = m_griglia->TextMatrix(riga, kColElmCodice).trimmed();
    bool numero = false;
    const qint32 c = codice.toInt(&numero);
    if (numero) apriMovimento(c, false);
}

void EleMovCl::apriMovimento(qint32 codice, bool nuovo)
{
    // The entry screen reads what it is handed when it is built.
    gCodMovimento = codice;
    // The entry screen works on the holder, which can differ from the client this screen was
    // opened for; m_cliente is put back once it has closed.
    gCodCliente = m_titolare;
    // Cleared first, so that a true value afterwards comes from this visit and not from an earlier
    // one.
    gDatiVariati = false;
    std::unique_ptr<QDialog> s = SchermataDisponibile(kAggMovCl);
    if (s) MostraModale(s.get());
    // The screen is destroyed before the global is put back, so nothing its destructor does can
    // undo that.
    s.reset();
    gCodCliente = m_cliente;
    if (!gDatiVariati) return;
    // Once true it stays true, because the next visit to a child screen clears gDatiVariati again.
    m_variato = true;
    RiempiLista();
    // Goes to the last row whatever the order in force.
    if (nuovo && m_griglia->Rows() > kPrimaRigaMovimenti)
        m_griglia->scrollToItem(m_griglia->item(m_griglia->Rows() - 1, 0), QAbstractItemView::PositionAtTop);
}

// Here the heading is read again too, since holders and pairing can change in the register.
// gCodMandato is set on both sides of the call: GesMand starts from it and overwrites it with the
// row chosen there.
void EleMovCl::apriMandato()
{
    gCodMandato = m_mandato;
    gDatiVariati = false;
    std::unique_ptr<QDialog> s = SchermataDisponibile(kGesMand);
    if (s) MostraModale(s.get());
    s.reset();
    gCodMandato = m_mandato;
    gCodCliente = m_cliente;
    if (!gDatiVariati) return;
    m_variato = true;
    intestazione();
    RiempiLista();
}

// The rows are taken from the grid, so the print has the order and the rounding seen on the
// screen. Nothing is printed for an empty list.
void EleMovCl::Stampa() {
    if (m_griglia->Rows() <= kPrimaRigaMovimenti) return;
    const TotaliElencoMovimenti& t = m_esito.totali;
    const RigaStampa testa{{QStringLiteral("TCampo1"), QString::number(m_cliente)},
                           {QStringLiteral("TCampo2"), m_lNome->text()},
                           {QStringLiteral("TCampo3"), m_mandato.left(gLungMaxMandato)},
                           {QStringLiteral("TCampo4"), m_esito.prodotto.prodotto},
                           {QStringLiteral("TCampo5"), m_esito.prodotto.desProdotto},
                           {QStringLiteral("TCampo6"), m_esito.prodotto.desModalita},
                           {QStringLiteral("TNumero1"), t.investitoEffettivo},
                           {QStringLiteral("TNumero2"), t.costoMedio},
                           {QStringLiteral("TNumero3"), t.quote},
                           {QStringLiteral("TNumero4"), t.spese},
                           {QStringLiteral("TNumero5"), t.commissioni}};
    QList<RigaStampa> corpo;
    for (int r = kPrimaRigaMovimenti; r < m_griglia->Rows(); ++r) {
        auto cella = [&](int c) { return m_griglia->TextMatrix(r, c); };
        // Amounts are padded with blanks for display, hence the trim before the text is converted.
        auto numero = [&](int c) { return ValoreNumerico(cella(c).trimmed()); };
        const QString tipo = cella(2).isEmpty() ? QStringLiteral(" ") : cella(2);
        // Values are assigned by field name and not by position: CNumero3 stands before CNumero2
        // here, and CNumero7 repeats the index of the heading in each row.
        corpo << RigaStampa{{QStringLiteral("CCampo1"), AllineaADestra(cella(kColElmCodice), 7)},
                            {QStringLiteral("CCampo2"), cella(kColElmData)},
                            {QStringLiteral("CCampo3"), cella(4)},
                            {QStringLiteral("CCampo4"), cella(kColElmSegno)},
                            {QStringLiteral("CCampo5"), tipo},
                            {QStringLiteral("CNumero1"), numero(kColElmImporto)},
                            {QStringLiteral("CNumero3"), numero(kColElmIndice)},
                            {QStringLiteral("CNumero2"), numero(kColElmCostoMedio)},
                            {QStringLiteral("CNumero4"), numero(kColElmQuote)},
                            {QStringLiteral("CNumero5"), numero(kColElmSpese)},
                            {QStringLiteral("CNumero6"), numero(kColElmCommissioni)},
                            {QStringLiteral("CNumero7"), ValoreNumerico(m_lbIndice->text().trimmed())},
                            {QStringLiteral("CNumero8"), numero(kColElmValore)},
                            {QStringLiteral("CNumero9"), numero(kColElmPlus)},
                            {QStringLiteral("CNumero10"), numero(kColElmPercento)}};
    }
    // The report reads what is written here, so a failure stops before gFileReport is changed.
    if (!RiempiTabelleStampa(testa, corpo)) return;
    gFileReport = NomeFileReport(QStringLiteral("Elemov"));
    Gstampe::Stampa();
}

// gDatiVariati holds only the answer of the last child screen. If one movement was changed and a
// second closed untouched, it is false while m_variato is true, and the opener must get the
// latter.
void EleMovCl::esci() {
    gDatiVariati = m_variato;
    SalvaColonneGriglia(m_griglia, kChiave);
    done(0);
}

// Enter does the work of a double click, but only with the focus on the grid; elsewhere the key
// goes its normal way.
bool EleMovCl::keyPreview(QKeyEvent* e) {
    const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (invio && focusWidget() == m_griglia) {
        rigaScelta(m_griglia->Row());
        return true;
    }
    return false;
}

bool EleMovCl::eventFilter(QObject* o, QEvent* e) {
    if (o == m_lMandato && e->type() == QEvent::MouseButtonDblClick) {
        apriMandato();
        return true;
    }
    return Schermata::eventFilter(o, e);
}
