/*
 * Lists client visits in a grid that can be filtered, sorted, printed and clicked through to a
 * client's other screens. An extraction passes the filters and period to the database side, then
 * the resulting rows are read back in the chosen order into m_righe and the grid; a click on a
 * sortable heading repeats just the reading. The number of visit groups is counted once, at
 * opening, and shapes both the table and the columns. Checking a date box also refreshes m_da and
 * m_a, which the extraction uses instead of the texts. Screens opened from here answer through
 * globals such as gNumErrore and gDatiVariati.
 */
#include "agenda/ui/EleVisit.h"

#include "agenda/ui/GesVisit.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/NonDisponibile.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ui/GesCliCSalva.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// One name serves as registration key, object name and INI section, so changing it also loses the
// layout settings already saved under it.
const QString kSezione = QStringLiteral("EleVisit");

// The error number is the number of the date box that failed, 1 to 3 for the start and 4 to 6 for
// the end; 3 and 6, the year boxes, stand for the whole date. Other numbers give an empty text.
QString messaggioData(int n)
{
    switch (n) {
    case 1: return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 2: return QStringLiteral("MESE INIZIALE ERRATO");
    case 3: return QStringLiteral("DATA INIZIALE ERRATA");
    case 4: return QStringLiteral("GIORNO FINALE ERRATO");
    case 5: return QStringLiteral("MESE FINALE ERRATO");
    case 6: return QStringLiteral("DATA FINALE ERRATA");
    default: return {};
    }
}

// Runs during static initialisation. It must stay below kSezione, since objects in one source file
// are initialised in the order they are defined.
const bool registrata = RegistraSchermata(kSezione, [] { return new EleVisit; });

} // namespace

EleVisit::EleVisit(QWidget* parent) : Schermata(parent)
{
    setObjectName(kSezione);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* filtri = new QHBoxLayout;
    m_chkChiusi = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_chkChiusi->setObjectName(QStringLiteral("chkChiusi"));
    m_chkNonVisitati = new QCheckBox(QStringLiteral("Non visitati"), this);
    m_chkNonVisitati->setObjectName(QStringLiteral("chkNonVisitati"));
    m_chkMarry = new QCheckBox(QStringLiteral("Marriage"), this);
    m_chkMarry->setObjectName(QStringLiteral("chkMarry"));
    for (QCheckBox* c : {m_chkChiusi, m_chkNonVisitati, m_chkMarry}) filtri->addWidget(c);
    // The clicked signal comes from the user's action and not from setChecked, so setting a box in
    // code starts no extraction.
    connect(m_chkChiusi, &QCheckBox::clicked, this, [this] { EstraiVisite(); });
    // Clients without visits have no last-visit period, so the frame disappears with this filter.
    // The period is read again from the boxes before extracting, and the grid is hidden because
    // the two kinds of list have different columns.
    connect(m_chkNonVisitati, &QCheckBox::clicked, this, [this] {
        m_fraPeriodo->setVisible(!m_chkNonVisitati->isChecked());
        LeggiPeriodoVisite();
        m_grid1->hide();
        EstraiVisite();
    });

    m_fraPeriodo = new QGroupBox(QStringLiteral("Ultima visita"), this);
    m_fraPeriodo->setObjectName(QStringLiteral("fraPeriodo"));
    auto* lp = new QHBoxLayout(m_fraPeriodo);
    for (int b = 0; b < 2; ++b) {
        lp->addWidget(new QLabel(b == 0 ? QStringLiteral("Dal ") : QStringLiteral("al "), m_fraPeriodo));
        for (int k = 0; k < 3; ++k) {
            // Boxes are numbered 1 to 6, leaving element 0 of the array aside: the end year has b
            // = 1 and k = 2, so 1 + 3 + 2 = 6. The same number is the error code and the step used
            // by the arrow keys.
            const int n = 1 + 3 * b + k;
            m_txt[n] = new QLineEdit(m_fraPeriodo);
            Schermata::nomina(m_txt[n], QStringLiteral("Txt"), n);
            m_txt[n]->setMaxLength(k == 2 ? 4 : 2);
            m_txt[n]->setFixedWidth(PixelDaTwips(k == 2 ? 600 : 400));
            m_txt[n]->installEventFilter(this);
            InstallaFiltro(m_txt[n], FiltraTastoCifre);
            // Moves on by itself once a box is full, 2 digits for day and month and 4 for the
            // year. It needs the focus and m_riempimento off, otherwise dates written by the
            // program would push the focus around.
            connect(m_txt[n], &QLineEdit::textChanged, this, [this, n] {
                if (!m_riempimento && m_txt[n]->text().size() >= m_txt[n]->maxLength() && m_txt[n]->hasFocus())
                    TabSeCampoPieno(m_txt[n]);
            });
            registraControllo(m_txt[n], [this, n] { return controllaBox(n); });
            lp->addWidget(m_txt[n]);
        }
        m_cmdData[b] = new QPushButton(QStringLiteral(">"), m_fraPeriodo);
        Schermata::nomina(m_cmdData[b], QStringLiteral("cmdData"), b);
        m_cmdData[b]->setFixedWidth(PixelDaTwips(300));
        // In a dialog an autoDefault button can be pressed by Enter from another field; here Enter
        // has to step through the date boxes instead.
        m_cmdData[b]->setAutoDefault(false);
        connect(m_cmdData[b], &QPushButton::clicked, this, [this, b] { calendario(b); });
        lp->addWidget(m_cmdData[b]);
    }
    filtri->addWidget(m_fraPeriodo);
    filtri->addStretch();
    const char* comandi[4] = {"&USCITA", "&ESTRAI", "&STAMPA", "&LAYOUT"};
    // Goes backwards so that LAYOUT stands first and USCITA last, while each index keeps the
    // meaning the connections below rely on.
    for (int i : {3, 2, 1, 0}) {
        m_command1[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_command1[i], QStringLiteral("Command1"), i);
        m_command1[i]->setAutoDefault(false);
        // Without tracking, Qt sends mouse moves only while a button is held down, and the hint in
        // eventFilter would not appear on a simple hover.
        m_command1[i]->setMouseTracking(true);
        m_command1[i]->installEventFilter(this);
        filtri->addWidget(m_command1[i]);
    }
    connect(m_command1[0], &QPushButton::clicked, this, [this] { done(0); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] { EstraiVisite(); });
    connect(m_command1[2], &QPushButton::clicked, this, [this] { StampaElencoVisite(); });
    connect(m_command1[3], &QPushButton::clicked, this, [this] {
        m_pctLayOut->show();
        m_pctLayOut->raise();
    });

    m_grid1 = new FlexGrid(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->setMouseTracking(true);
    m_grid1->viewport()->setMouseTracking(true);
    // An item view receives its mouse events on the viewport, not on the view itself, so the
    // filter goes there; the heading has a viewport of its own and needs the same.
    m_grid1->viewport()->installEventFilter(this);
    m_grid1->horizontalHeader()->viewport()->setMouseTracking(true);
    m_grid1->horizontalHeader()->viewport()->installEventFilter(this);
    // Headings and cells end in one handler, where row 0 means the heading and data rows start
    // from 1.
    connect(m_grid1, &FlexGrid::titoloPremuto, this,
            [this](int colonna, Qt::MouseButton b) { grigliaPremuta(0, colonna, b); });
    connect(m_grid1, &FlexGrid::cellaPremuta, this,
            [this](int riga, int colonna, Qt::MouseButton b) { grigliaPremuta(riga, colonna, b); });

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* ls = new QHBoxLayout(m_picture1);
    ls->setContentsMargins(0, 0, 0, 0);
    m_lbMsg = new QLabel(m_picture1);
    m_lbMsg->setObjectName(QStringLiteral("LbMsg"));
    ls->addWidget(m_lbMsg);

    // The panel is left out of the layouts and floats over the grid at the top left corner; hence
    // its filled background and the raise() when it is shown.
    m_pctLayOut = new QGroupBox(QStringLiteral("LAYOUT DELLA GRIGLIA"), this);
    m_pctLayOut->setObjectName(QStringLiteral("pctLayOut"));
    m_pctLayOut->setAutoFillBackground(true);
    auto* ll = new QVBoxLayout(m_pctLayOut);
    const char* colonne[5] = {"Indirizzo", "CAP", "Località", "% ASS", "% TIR"};
    for (int i = 0; i < 5; ++i) {
        // This list is decoded as UTF-8 because of the accented letter in one label; the plain
        // ASCII lists can use fromLatin1.
        m_chkCol[i] = new QCheckBox(QString::fromUtf8(colonne[i]), m_pctLayOut);
        Schermata::nomina(m_chkCol[i], QStringLiteral("chkCol"), i);
        ll->addWidget(m_chkCol[i]);
    }
    // Radio buttons exclude each other among children of the same parent. This separate container
    // keeps the balance pair independent of the sort choices.
    auto* saldi = new QWidget(m_pctLayOut);
    auto* lsal = new QVBoxLayout(saldi);
    const char* opzSaldo[2] = {"SALDO ultima visita", "SALDO attuale"};
    for (int i = 0; i < 2; ++i) {
        m_optSaldo[i] = new QRadioButton(QString::fromLatin1(opzSaldo[i]), saldi);
        Schermata::nomina(m_optSaldo[i], QStringLiteral("optSaldo"), i);
        lsal->addWidget(m_optSaldo[i]);
    }
    ll->addWidget(saldi);
    auto* ordine = new QGroupBox(QStringLiteral("ORDINAMENTO"), m_pctLayOut);
    auto* lo = new QVBoxLayout(ordine);
    const char* opzSort[3] = {"Codice Cli.", "Nominativo", "Ultima visita"};
    for (int i = 0; i < 3; ++i) {
        m_optSort[i] = new QRadioButton(QString::fromLatin1(opzSort[i]), ordine);
        Schermata::nomina(m_optSort[i], QStringLiteral("optSort"), i);
        lo->addWidget(m_optSort[i]);
    }
    ll->addWidget(ordine);
    auto* lb = new QHBoxLayout;
    const char* cmdLay[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdLayOut[i] = new QPushButton(QString::fromLatin1(cmdLay[i]), m_pctLayOut);
        Schermata::nomina(m_cmdLayOut[i], QStringLiteral("CmdLayOut"), i);
        m_cmdLayOut[i]->setAutoDefault(false);
        lb->addWidget(m_cmdLayOut[i]);
    }
    ll->addLayout(lb);
    connect(m_cmdLayOut[0], &QPushButton::clicked, this, [this] { confermaLayout(); });
    connect(m_cmdLayOut[1], &QPushButton::clicked, this, [this] { m_pctLayOut->hide(); });

    auto* v = new QVBoxLayout(this);
    v->addLayout(filtri);
    v->addWidget(m_grid1, 1);
    v->addWidget(m_picture1);
    // The screen filters its own events too, so that a move over its empty background can clear
    // the hint.
    installEventFilter(this);
    setMouseTracking(true);

    // Step 1.
    setWindowState(Qt::WindowMaximized);
    m_lbMsg->clear();
    // Printing works on the rows already loaded, so the button stays hidden until a filling finds
    // some.
    m_command1[2]->hide();
    // Step 2.
    m_da = 0;
    m_a = DataOle(Oggi());
    const TestiData oggi = TestiDaData(m_a);
    // The flag keeps these texts from setting off the automatic step to the next box.
    m_riempimento = true;
    m_txt[4]->setText(oggi.giorno);
    m_txt[5]->setText(oggi.mese);
    m_txt[6]->setText(oggi.anno);
    m_riempimento = false;
    // Step 3.
    for (int i = 0; i < 5; ++i)
        m_chkCol[i]->setChecked(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("COL") + QString::number(i))) == 1);
    // Remembers which balance the rows were extracted with, so that confirming the layout can tell
    // whether a new extraction is needed.
    m_saldoEstrazione = ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("SALDO"))) == 1;
    m_optSaldo[m_saldoEstrazione ? 1 : 0]->setChecked(true);
    int ordineIni = int(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("SORT"))));
    // A value outside 0 to 2 in the INI file would index past the radio buttons, so it falls back
    // to the client code.
    if (ordineIni < 0 || ordineIni > 2) ordineIni = 0;
    m_optSort[ordineIni]->setChecked(true);
    // Options 0 and 1 match their column numbers, but the last visit sits in column 5, after the
    // address columns, and starts from the most recent. A stored 2 therefore gives column 5
    // descending, a stored 1 gives column 1 ascending.
    m_colonnaOrdine = ordineIni == 2 ? 5 : ordineIni;
    m_discendente = ordineIni == 2;
    // Step 4.
    m_pctLayOut->hide();
    m_pctLayOut->move(0, 0);
    // Step 5: a table that cannot be made leaves the list empty; the extraction says why.
    m_gruppi = ContaGruppiVisite();
    CreaTabellaUltVisite(m_gruppi);
    // Step 6.
    ImpostaIntestazioni();
    m_grid1->setRows(2);
}

EleVisit::~EleVisit() = default;

bool EleVisit::saldoAttuale() const { return m_optSaldo[1]->isChecked(); }

// Rebuilds title, columns and widths from the current check boxes, without touching the data rows.
// It runs at opening, at each filling and when the layout is confirmed, and relies on m_gruppi
// being set.
void EleVisit::ImpostaIntestazioni()
{
    QString titolo = QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI ");
    if (m_chkNonVisitati->isChecked()) titolo += QStringLiteral("  NON VISITATI");
    if (m_chkChiusi->isChecked()) titolo += QStringLiteral("  CHIUSI");
    setWindowTitle(titolo);
    const bool nonVisitati = m_chkNonVisitati->isChecked();
    // Five client columns, two for each group, then the visit count and the final balance: with 3
    // groups, 2 * 3 + 7 = 13 columns, numbered 0 to 12. The list of clients not visited has only
    // the five plus a balance.
    const int colonne = nonVisitati ? 6 : 2 * m_gruppi + 7;
    // Fixed columns are released while the column count changes and set back to 2 at the end, so
    // that code and name stay in place when scrolling.
    m_grid1->setFixedCols(0);
    m_grid1->setCols(colonne);
    if (m_grid1->Rows() < 1) m_grid1->setRows(1);
    m_grid1->setFixedRows(1);
    // A width of 1 means "not wanted": the column is hidden but keeps its number, so sorting,
    // clicks and cell texts need no remapping when the layout changes.
    const auto imposta = [this](int c, const QString& t, int l, Qt::Alignment a) {
        m_grid1->setTextMatrix(0, c, t);
        m_grid1->setColWidth(c, l);
        m_grid1->setColumnHidden(c, l <= 1);
        m_grid1->setColAlignment(c, a | Qt::AlignVCenter);
    };
    // Wide enough for its heading (700 twips cut it).
    imposta(0, QStringLiteral("CODICE"), 800, Qt::AlignRight);
    imposta(1, QStringLiteral("  NOMINATIVO"), 2800, Qt::AlignLeft);
    imposta(2, QStringLiteral("  INDIRIZZO"), m_chkCol[0]->isChecked() || nonVisitati ? 2800 : 1, Qt::AlignLeft);
    imposta(3, QStringLiteral(" CAP"), m_chkCol[1]->isChecked() || nonVisitati ? 650 : 1, Qt::AlignLeft);
    imposta(4, QStringLiteral("  LOCALITA'"), m_chkCol[2]->isChecked() || nonVisitati ? 2800 : 1, Qt::AlignLeft);
    if (nonVisitati) {
        imposta(5, QStringLiteral("SALDO ATTUALE"), 1520, Qt::AlignRight);
    } else {
        // Balance and percentages share one column, so heading and width grow together: with both
        // percentages it is 1520 + 860 + 860 = 3240 twips.
        QString testaSaldo = QStringLiteral("     SALDO    ");
        int larghezza = 1520;
        if (m_chkCol[3]->isChecked()) {
            testaSaldo += QStringLiteral("    %ASS");
            larghezza += 860;
        }
        if (m_chkCol[4]->isChecked()) {
            testaSaldo += QStringLiteral("    %TIR");
            larghezza += 860;
        }
        // Group n takes columns 5 + 2(n - 1) and the one after it: group 1 has 5 and 6, group 3
        // has 9 and 10. With 3 groups the two closing columns are then 11 and 12.
        for (int n = 1; n <= m_gruppi; ++n) {
            imposta(5 + 2 * (n - 1), n == 1 ? QStringLiteral(" ULTIMA") : QStringLiteral("   ") + QString::number(n) + QChar(0xB0),
                    950, Qt::AlignHCenter);
            imposta(6 + 2 * (n - 1), testaSaldo, larghezza, Qt::AlignLeft);
        }
        imposta(2 * m_gruppi + 5, QStringLiteral("N.VIS"), 570, Qt::AlignRight);
        imposta(2 * m_gruppi + 6, saldoAttuale() ? QStringLiteral("SALDO ATTUALE") : QStringLiteral("SALDO ULT.VIS."), 1520,
                Qt::AlignRight);
    }
    m_grid1->setFixedCols(2);
}

void EleVisit::EstraiVisite()
{
    MostraClessidra();
    ParametriElencoVisite p;
    p.gruppi = m_gruppi;
    p.chiusi = m_chkChiusi->isChecked();
    p.nonVisitati = m_chkNonVisitati->isChecked();
    p.marriage = m_chkMarry->isChecked();
    p.saldoAttuale = saldoAttuale();
    p.da = m_da;
    p.a = m_a;
    // The leading :: is required: without it the name would find this method, not the free
    // function that does the work.
    const EsitoElencoVisite e = ::EstraiVisite(p);
    TogliClessidra();
    // A balance that fails for one client is reported and the list goes on; only a failed overall
    // outcome stops here, leaving m_righe and the grid rows as they were.
    for (const auto& [cliente, errore] : e.saldiFalliti)
        MsgBox(QStringLiteral("ERRORE IN CALCOLO SALDO CLIENTE\nErrore: ") + QString::number(errore.numero) +
                   QStringLiteral("-") + errore.errore,
               MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    if (!e.esito) {
        MsgBox(e.esito.errore);
        return;
    }
    m_saldoEstrazione = p.saldoAttuale;
    RiempiGrigliaVisite();
}

void EleVisit::RiempiGrigliaVisite()
{
    MostraClessidra();
    m_grid1->hide();
    const bool nonVisitati = m_chkNonVisitati->isChecked();
    EsitoDb e;
    const QList<RigaElencoVisite> righe =
        LeggiUltVisite(m_gruppi, OrdineElencoVisite(m_colonnaOrdine, m_discendente, !saldoAttuale() && !nonVisitati), &e);
    if (!e) {
        TogliClessidra();
        m_grid1->show();
        MsgBox(e.errore);
        return;
    }
    // Replaced only after a successful read, so on an error the rows in memory still match those
    // in the grid.
    m_righe = righe;
    m_grid1->setFixedCols(0);
    m_grid1->setRows(1);
    // A blank row keeps one scrollable row under the fixed heading while the columns are rebuilt.
    // It is removed once real rows follow, and stays when the list is empty.
    m_grid1->AddItem(QStringLiteral(" "));
    ImpostaIntestazioni();
    for (const RigaElencoVisite& r : m_righe) {
        gCodCliente = r.codice;
        m_grid1->AddItem(CelleElencoVisite(r, nonVisitati).join(QLatin1Char('\t')));
    }
    if (!m_righe.isEmpty()) m_grid1->RemoveItem(1);
    m_command1[2]->setVisible(!m_righe.isEmpty());
    m_grid1->show();
    TogliClessidra();
}

void EleVisit::grigliaPremuta(int riga, int colonna, Qt::MouseButton pulsante)
{
    if (colonna < 0) return;
    const int colonne = m_grid1->Cols();
    if (riga == 0) {
        // Sortable are the client columns, the first one after them and the last two. With 13
        // columns that means 0 to 5, 11 and 12; the dates and balances of the inner groups ignore
        // the click.
        if (colonna < 6 || colonna >= colonne - 2) {
            m_colonnaOrdine = colonna;
            m_discendente = pulsante != Qt::LeftButton;
            RiempiGrigliaVisite();
        }
        return;
    }
    // With an empty list the size is 0, so a click on the blank row ends here.
    if (riga < 1 || riga > m_righe.size()) return;
    bool numero = false;
    const qint32 codice = m_grid1->TextMatrix(riga, 0).trimmed().toInt(&numero);
    if (!numero) return;
    gCodCliente = codice;
    if (colonna <= 1) {
        gDataDa = 0;
        gDataA = 0;
        std::unique_ptr<QDialog> s = SchermataDisponibile(QStringLiteral("SitCliente"));
        if (!s) return;
        // Creating the screen may itself leave an error number; in that case it is cleared and the
        // screen is discarded without being shown.
        if (gNumErrore != 0) {
            gNumErrore = 0;
            return;
        }
        MostraModale(s.get());
    } else if (colonna <= 4) {
        gDatiVariati = false;
        {
            // The inner block destroys the dialog before the flag is tested and the list extracted
            // again.
            std::unique_ptr<GesCliC> s(NuovaGesCliC(this));
            MostraModale(s.get());
        }
        if (gDatiVariati) EstraiVisite();
        gDatiVariati = false;
    } else {
        LeggiCliente(codice);
        gNumErrore = 0;
        ApriVisiteCliente(this);
        // Here a positive gNumErrore is not a failure: it tells that visits were written. That is
        // why it is zeroed before the call and again afterwards, before anything else can read it
        // as an error.
        const bool scritte = gNumErrore > 0;
        gNumErrore = 0;
        if (scritte) EstraiVisite();
    }
}

void EleVisit::suggerimento(int riga, int colonna)
{
    QString hint;
    if (!m_righe.isEmpty() && colonna >= 0) {
        const int limite = m_grid1->Cols() < 7 ? m_grid1->Cols() - 1 : 6;
        if (riga == 0) {
            if (colonna < limite) hint = QStringLiteral("Ordinamento colonna: Sx=Crescente, Dx=Decrescente");
        } else if (colonna <= 1) {
            hint = QStringLiteral("Click per situazione del cliente ");
        } else if (colonna <= 4) {
            hint = QStringLiteral("Click per dati anagrafici del cliente ");
        } else {
            hint = QStringLiteral("Click per modificare le visite del cliente ");
        }
    }
    m_lbMsg->setText(hint);
}

// ---- Period ------------------------------------------------------------------------------------

void EleVisit::LeggiPeriodoVisite()
{
    const auto data = [this](int primo) {
        return DataDaTesti({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(), m_txt[primo + 2]->text().trimmed()});
    };
    m_da = data(1);
    const int a = data(4);
    // A missing or invalid end date becomes today, while the start has no such replacement.
    m_a = a > 0 ? a : DataOle(Oggi());
}

int EleVisit::ControllaCampoData(int n)
{
    LeggiPeriodoVisite();
    gNumErrore = 0;
    const auto valore = [this](int b) { return ValoreNumerico(m_txt[b]->text().trimmed()); };
    const auto vuota = [this](int primo) {
        return (m_txt[primo]->text() + m_txt[primo + 1]->text() + m_txt[primo + 2]->text()).trimmed().isEmpty();
    };
    const auto valida = [this](int primo) {
        return DataDaTesti({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                            m_txt[primo + 2]->text().trimmed()}) > 0;
    };
    // Day and month get only a rough upper limit, so 31 with month 2 passes both. The year box,
    // last of the three, tests the date as a whole, and accepts it when all three boxes are empty.
    switch (n) {
    case 1:
    case 4:
        if (valore(n) >= 32) gNumErrore = n;
        break;
    case 2:
    case 5:
        if (valore(n) > 12) gNumErrore = n;
        break;
    case 3:
    case 6:
        if (!vuota(n - 2) && !valida(n - 2)) gNumErrore = n;
        break;
    default: break;
    }
    return gNumErrore;
}

bool EleVisit::controllaBox(int n)
{
    // An error still pending lets further checks pass, so the focus changes around its message do
    // not raise a second one.
    if (gNumErrore > 0) return true;
    if (ControllaCampoData(n) == 0) return true;
    const int fallita = gNumErrore;
    MsgBox(messaggioData(fallita), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(fallita));
    // A wrong whole date sends the user back to its day box, 3 to 1 and 6 to 4; other errors
    // return to the box itself.
    rimandaFocus(m_txt[fallita == 3 ? 1 : fallita == 6 ? 4 : fallita]);
    gNumErrore = 0;
    return false;
}

void EleVisit::calendario(int bottone)
{
    const int primo = bottone == 0 ? 1 : 4;
    // A single date: the calendar offers no period; the opener's option comes back afterwards.
    const int periodo = gPeriodo;
    gPeriodo = -99;
    const int d = DataDaTesti({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(), m_txt[primo + 2]->text().trimmed()});
    // This global carries the proposed date into the calendar and the chosen one out; a result of
    // zero or less leaves period and boxes unchanged.
    gDataCalendario = d > 0 ? d : DataOle(Oggi());
    saltaControllo();
    {
        Datario c(this);
        MostraModale(&c);
    }
    gPeriodo = periodo;
    if (gDataCalendario <= 0) return;
    (bottone == 0 ? m_da : m_a) = gDataCalendario;
    const TestiData t = TestiDaData(gDataCalendario);
    m_riempimento = true;
    m_txt[primo]->setText(t.giorno);
    m_txt[primo + 1]->setText(t.mese);
    m_txt[primo + 2]->setText(t.anno);
    m_riempimento = false;
}

// ---- Layout and print ----------------------------------------------------------------------------

void EleVisit::confermaLayout()
{
    m_pctLayOut->hide();
    for (int i = 0; i < 5; ++i)
        ScriviIni(gIniProgramma, kSezione, QStringLiteral("COL") + QString::number(i),
                  m_chkCol[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    int ordine = 0;
    for (int i = 0; i < 3; ++i)
        if (m_optSort[i]->isChecked()) ordine = i;
    // Only stored here: the order now in use stays with the column last chosen, and the
    // constructor reads this value back.
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("SORT"), QString::number(ordine));
    ImpostaIntestazioni();
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("SALDO"), saldoAttuale() ? QStringLiteral("1") : QStringLiteral("0"));
    // Columns can be shown or hidden on the rows already there, but a different balance has to be
    // calculated again.
    if (saldoAttuale() != m_saldoEstrazione) {
        m_saldoEstrazione = saldoAttuale();
        EstraiVisite();
    }
}

void EleVisit::StampaElencoVisite()
{
    if (m_righe.isEmpty()) return;
    const bool nonVisitati = m_chkNonVisitati->isChecked();
    if (!RiempiTabelleStampa(TestaStampaElencoVisite(m_da, m_a, nonVisitati, saldoAttuale()),
                             CorpoStampaElencoVisite(m_righe, nonVisitati)))
        return;
    gNumErrore = 0;
    gFileReport = NomeFileReport(nonVisitati ? QStringLiteral("UltVisiN") : QStringLiteral("UltVisit"));
    Gstampe::Stampa();
}

// ---- Keys and hints ------------------------------------------------------------------------------

bool EleVisit::keyPreviewPrima(QKeyEvent* e)
{
    // F2 is consumed only while the panel is open; otherwise it goes on to its usual handling.
    if (e->key() == Qt::Key_F2 && m_pctLayOut->isVisible()) {
        m_pctLayOut->hide();
        return true;
    }
    return false;
}

bool EleVisit::keyPreview(QKeyEvent* e)
{
    // With the period hidden there are no boxes to move through, so no key is taken.
    if (!m_fraPeriodo->isVisible()) return false;
    const int k = e->key();
    int n = 0;
    for (int i = 1; i <= 6; ++i)
        if (QApplication::focusWidget() == m_txt[i]) n = i;
    if (k == Qt::Key_Home) {
        m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (n == 0) return false;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (n == 6) focusNextChild();
        else m_txt[n + 1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        // The arrows go round in a circle: Down from 6 returns to 1, Up from 1 goes to 6.
        const int p = k == Qt::Key_Down ? (n == 6 ? 1 : n + 1) : (n == 1 ? 6 : n - 1);
        m_txt[p]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool EleVisit::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int n = 1; n <= 6; ++n)
            if (o == m_txt[n]) {
                // Clears any pending error on entering a box; otherwise controllaBox would let
                // that box pass unchecked.
                gNumErrore = 0;
                SelezionaTesto(m_txt[n]);
            }
    } else if (e->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (o == m_grid1->viewport()) {
            const QModelIndex i = m_grid1->indexAt(p);
            // The model counts data rows from 0, while the hint counts the heading as row 0, hence
            // the + 1. Outside the cells, -1 clears the hint.
            suggerimento(i.isValid() ? i.row() + 1 : -1, i.isValid() ? i.column() : -1);
        } else if (o == m_grid1->horizontalHeader()->viewport()) {
            suggerimento(0, m_grid1->horizontalHeader()->logicalIndexAt(p));
        } else if (o == m_command1[0]) {
            m_lbMsg->setText(QStringLiteral("Click sul bottone per uscire dall'elenco delle visite"));
        } else if (o == m_command1[1]) {
            m_lbMsg->setText(QStringLiteral("Click sul bottone per aggiornare l'elenco delle visite"));
        } else if (o == m_command1[2]) {
            m_lbMsg->setText(QStringLiteral("Click sul bottone per stampare l'elenco a video"));
        } else {
            // A move over a button or the grid reaches the screen too, passed on: it is theirs.
            const QWidget* sotto = o == this ? childAt(p) : nullptr;
            if (!sotto || !(qobject_cast<const QAbstractButton*>(sotto) || m_grid1->isAncestorOf(sotto))) m_lbMsg->clear();
        }
    }
    return Schermata::eventFilter(o, e);
}
