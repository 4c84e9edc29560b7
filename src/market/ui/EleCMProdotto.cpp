/*
 * Lists the mandates whose average cost for one product falls near a given cost, and prints that
 * list. The user fills four boxes: product, current value, average cost and allowed deviation,
 * which a combo box reads as a fixed amount or a percentage. Leaving a box runs controllaBox,
 * which tidies the text and, for the product, proposes its present value. elabora then reads the
 * boxes again with stricter rules, hands them to CalcolaCostoMedio and fills the grid from
 * m_righe. stampa pairs grid rows with m_righe by index, so the two must be filled together.
 */
#include "market/ui/EleCMProdotto.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/TabelleCodici.h"
#include "mandates/MandatoCorrente.h"
#include "market/LibroPrezzi.h"
#include "market/ProdottoCorrente.h"
#include "market/Valori.h"
#include "market/ui/GesProd.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "situation/Situazione.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Column widths in twips, one for each of the ten grid columns; a column added to the grid needs a
// width here too.
const int kLarghezze[10] = {360, 1000, 3450, 1500, 1500, 850, 1510, 1510, 1510, 1510};
// Indexed by box number, like m_txt, so entry 0 is a filler.
const char* kEtichette[5] = {"", "Prodotto", "Indice attuale", "Costo medio", "Scostamento limite"};
} // namespace

EleCMProdotto::EleCMProdotto(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("EleCMProdotto"));
    setWindowTitle(QStringLiteral("ELENCO COSTO MEDIO PER PRODOTTO"));

    auto* l = new QGridLayout(this);
    for (int i = 1; i <= 4; ++i) {
        auto* et = new QLabel(QString::fromLatin1(kEtichette[i]), this);
        // The box starts with one blank rather than empty text; the checks trim it, so it counts
        // as empty.
        m_txt[i] = new QLineEdit(QStringLiteral(" "), this);
        Schermata::nomina(m_txt[i], QStringLiteral("txt"), i);
        m_txt[i]->setMaxLength(9);
        InstallaFiltro(m_txt[i], FiltraTastoMaiuscolo);
        m_txt[i]->installEventFilter(this);
        l->addWidget(et, i - 1, 0);
        l->addWidget(m_txt[i], i - 1, 1);
    }
    m_desMer = new QLabel(this);
    m_desMer->setObjectName(QStringLiteral("DesMer"));
    l->addWidget(m_desMer, 0, 2, 1, 3);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Valore fisso"), QStringLiteral("Valore percento")});
    m_combo1->setCurrentIndex(0);
    l->addWidget(m_combo1, 3, 2);

    m_elabora = new QPushButton(QStringLiteral("&?"), this);
    m_elabora->setObjectName(QStringLiteral("cmdElabora"));
    m_cmdRp[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    Schermata::nomina(m_cmdRp[0], QStringLiteral("CmdRp"), 0);
    m_cmdRp[1] = new QPushButton(QStringLiteral("&STAMPA"), this);
    Schermata::nomina(m_cmdRp[1], QStringLiteral("CmdRp"), 1);
    // Stays hidden until elabora has produced rows without an error.
    m_cmdRp[1]->hide();
    l->addWidget(m_elabora, 1, 3);
    l->addWidget(m_cmdRp[1], 2, 3);
    l->addWidget(m_cmdRp[0], 3, 3);

    m_griglia = new QTableWidget(0, 10, this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setHorizontalHeaderLabels(IntestazioniCostoMedio());
    for (int c = 0; c < 10; ++c) m_griglia->setColumnWidth(c, PixelDaTwips(kLarghezze[c]));
    AdattaColonneGriglia(m_griglia);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    QFont f = m_griglia->font();
    f.setFamily(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    m_griglia->setFont(f);
    l->addWidget(m_griglia, 4, 0, 1, 5);
    m_aspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_aspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_aspetta->hide();
    l->addWidget(m_aspetta, 5, 0, 1, 5);
    resize(PixelDaTwips(9600), PixelDaTwips(5000));

    // controllaBox is bound to each box by its number, which also picks the rules applied to it.
    for (int i = 1; i <= 4; ++i) registraControllo(m_txt[i], [this, i] { return controllaBox(i); });
    ImpostaRicerca(m_txt[1], [this] { apriRicerca(); });

    connect(m_elabora, &QPushButton::clicked, this, &EleCMProdotto::elabora);
    connect(m_cmdRp[1], &QPushButton::clicked, this, &EleCMProdotto::stampa);
    // The check of the box being left is skipped first, so a wrong product code does not hold the
    // user on the screen.
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        saltaControllo();
        reject();
    });

    // Opening the screen resets the shared client and mandate, so an opener that still needs them
    // has to keep its own copy.
    gNumErrore = 0;
    gCodCliente = 0;
    gCodMandato.clear();
    // A product handed over by the opener is fixed: box 1 is filled and disabled, and work starts
    // at the current value. The check runs without its message, because the window is still being
    // built.
    if (!gCodProdotto.trimmed().isEmpty()) {
        m_primoBox = 2;
        m_txt[1]->setText(gCodProdotto.trimmed());
        m_txt[1]->setEnabled(false);
        controllaBox(1, false);
        gNumErrore = 0;
        m_txt[2]->setFocus();
    }
}

// The number n is both the error number and the index of the box that gets the focus back, so it
// must be from 1 to 4.
void EleCMProdotto::errore(int n, const QString& testo)
{
    gNumErrore = n;
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n));
    rimandaFocus(m_txt[n]);
}

// Tidies one box when it is left. False is returned for a product that is not found; an unreadable
// number passes here and is refused by elabora.
bool EleCMProdotto::controllaBox(int n, bool mostraErrore)
{
    ChiudiTabellaCodici();
    if (n == 1) {
        // The code is brought to the same four-character form as in elabora, so both look up the
        // same product.
        const QString codice = RiempiConZeri(m_txt[1]->text().trimmed(), 4);
        m_txt[1]->setText(codice);
        // A blank product may be left for the moment; elabora insists on one.
        if (codice.isEmpty()) return true;
        QString descrizione;
        if (!DescrizioneProdotto(codice, &descrizione)) {
            m_desMer->clear();
            if (mostraErrore) errore(1, QStringLiteral("PRODOTTO NON CODIFICATO"));
            return false;
        }
        m_desMer->setText(descrizione);
        // The price book has to be verified before a valuation starts, as Valori.h asks.
        VerificaLibroPrezzi();
        // 31/12/2100 is day 73415, below the sentinel rows 109573 and 109574. The answer is
        // therefore the current price if it is not zero, else the latest non-zero dated value up
        // to that day.
        m_valoreAttuale = ValoreIndiceAllaData(codice, DataOle(QDate(2100, 12, 31)));
        // Value and cost both start from the present value, replacing what was typed there; the
        // user then changes the cost.
        m_txt[2]->setText(TestoDelValore(m_valoreAttuale));
        m_txt[3]->setText(TestoDelValore(m_valoreAttuale));
        return true;
    }
    // Numbers typed with "." as the decimal point are shown in the regional notation.
    QString t = m_txt[n]->text().trimmed();
    // A blank value or cost becomes 0, which elabora will refuse; a blank deviation stays blank
    // and is accepted there.
    if (t.isEmpty() && n != 4) t = QStringLiteral("0");
    double v = 0;
    if (LeggiNumeroBox(t, &v)) {
        // Text that already has a comma is taken as regional notation and left as typed; only text
        // with a point and no comma is rewritten.
        if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char(','))) t = TestoDelValore(v);
        if (n == 2) m_valoreAttuale = v;
    }
    m_txt[n]->setText(t);
    return true;
}

// Lets the user pick the product in GesProd. The shared choice is cleared beforehand, so closing
// the picker without choosing leaves box 1 as it was.
void EleCMProdotto::apriRicerca()
{
    if (!m_txt[1]->isEnabled()) return;
    saltaControllo();
    gCodScelto.clear();
    gDesScelta.clear();
    GesProd picker;
    picker.Azione(0);
    MostraModale(&picker);
    if (!gCodScelto.trimmed().isEmpty()) m_txt[1]->setText(gCodScelto.trimmed());
}

void EleCMProdotto::elabora()
{
    // Printing is withdrawn at once, so a run stopped by a wrong box or an engine error leaves no
    // list to print.
    m_cmdRp[1]->hide();
    // Every box is read in the regional notation; the product must exist and the values
    // be positive, or the user is told which box is wrong.
    const QString codice = RiempiConZeri(m_txt[1]->text().trimmed(), 4);
    QString descrizione;
    if (codice.isEmpty() || !DescrizioneProdotto(codice, &descrizione)) {
        errore(1, QStringLiteral("PRODOTTO NON CODIFICATO"));
        m_txt[1]->setFocus();
        return;
    }
    // Indexed by box number; entries 0 and 1 stay unused, and entry 4 stays 0 when the deviation
    // is blank.
    double valori[5] = {};
    for (int n = 2; n <= 4; ++n) {
        const QString t = m_txt[n]->text().trimmed();
        const bool vuoto = t.isEmpty();
        if (n == 4 && vuoto) continue;
        // Value and cost must be readable and above zero, while the deviation needs only to be
        // readable. A cost of 0 is refused, a deviation of 0 is not.
        if (!LeggiNumeroBox(t, &valori[n]) || (n < 4 && valori[n] <= 0)) {
            errore(n, n == 4 ? QStringLiteral("SCOSTAMENTO NON VALIDO")
                             : QStringLiteral("INDICARE UN VALORE POSITIVO"));
            m_txt[n]->setFocus();
            m_txt[n]->selectAll();
            return;
        }
    }
    gNumErrore = 0;
    MostraClessidra();
    m_griglia->setRowCount(0);
    m_griglia->hide();
    m_aspetta->show();
    // Lets the waiting message be painted before the calculation occupies the thread.
    QApplication::processEvents();

    ParametriCostoMedio p;
    p.prodotto = codice;
    p.valoreAttuale = valori[2];
    p.costo = valori[3];
    p.scostamento = valori[4];
    // Follows the order in which the constructor adds the combo entries: index 0 is a fixed
    // amount, index 1 a percentage.
    p.percento = m_combo1->currentIndex() == 1;
    p.lordo = gLordo;
    p.soloPositivi = gCostoMedioPositivi;
    m_valoreAttuale = valori[2];
    EsitoDb esito;
    // The rows are kept as well as shown, because stampa needs the unformatted amounts.
    m_righe = CalcolaCostoMedio(p, &esito);
    m_griglia->setRowCount(int(m_righe.size()));
    for (int r = 0; r < m_righe.size(); ++r) {
        const QStringList celle = CelleCostoMedio(m_righe[r]);
        for (int c = 0; c < celle.size(); ++c) m_griglia->setItem(r, c, new QTableWidgetItem(celle[c]));
    }
    m_aspetta->hide();
    m_griglia->show();
    TogliClessidra();
    // Whatever rows came back are already on the grid, but the print button remains hidden after
    // an error.
    if (!esito.ok) {
        MsgBox(esito.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_cmdRp[1]->setVisible(!m_righe.isEmpty());
}

// Sends the list to the report tables. Text columns are taken from the cells as displayed, while
// difference, gross and net are taken from m_righe as numbers.
void EleCMProdotto::stampa()
{
    RigaStampa testa{{QStringLiteral("TCampo1"), m_txt[1]->text()}, {QStringLiteral("TCampo2"), m_desMer->text()},
                     {QStringLiteral("TCampo3"), m_txt[2]->text()}, {QStringLiteral("TCampo4"), m_txt[3]->text()},
                     {QStringLiteral("TCampo5"), QStringLiteral(" ")}, {QStringLiteral("TCampo6"), m_txt[4]->text()},
                     {QStringLiteral("TCampo7"), QString::number(m_combo1->currentIndex())}};
    QList<RigaStampa> corpo;
    for (int r = 0; r < m_griglia->rowCount() && r < m_righe.size(); ++r) {
        // A cell that was never given an item prints as empty text.
        auto cella = [&](int c) { return m_griglia->item(r, c) ? m_griglia->item(r, c)->text() : QString(); };
        // The amounts as the cells show them (base currency, two decimals); a blank cell is 0.
        auto numero = [](double v) { return Arrotonda(ImportoInValutaBase(v), 2); };
        const RigaCostoMedio& d = m_righe[r];
        corpo << RigaStampa{{QStringLiteral("CCampo1"), cella(0)},         {QStringLiteral("CCampo2"), cella(1)},
                            {QStringLiteral("CCampo3"), cella(2)},         {QStringLiteral("CCampo4"), cella(3)},
                            {QStringLiteral("CNumero1"), numero(d.differenza)}, {QStringLiteral("CCampo5"), cella(5)},
                            {QStringLiteral("CCampo6"), cella(6)},         {QStringLiteral("CNumero2"), numero(d.lordo)},
                            {QStringLiteral("CNumero3"), numero(d.netto)}};
    }
    // The report is started only once its tables are filled, and the report name must be set
    // before Gstampe::Stampa is called.
    if (!RiempiTabelleStampa(testa, corpo)) return;
    gFileReport = NomeFileReport(QStringLiteral("CmxProd"));
    Gstampe::Stampa();
}

// Entering a box clears the last error number and selects the text, so typing replaces it. The
// event still goes on to the base class.
bool EleCMProdotto::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && !controlloSaltato()) {
        for (int i = 1; i <= 4; ++i) {
            if (o != m_txt[i]) continue;
            gNumErrore = 0;
            if (i == 4 && m_txt[4]->text().trimmed().isEmpty()) m_txt[4]->setText(QStringLiteral("0"));
            SelezionaTesto(m_txt[i]);
        }
    }
    return Schermata::eventFilter(o, e);
}

namespace {
// Runs at program start, so the screen can be opened by its name.
const bool registrata = RegistraSchermata(QStringLiteral("EleCMProdotto"), [] { return new EleCMProdotto; });
}
