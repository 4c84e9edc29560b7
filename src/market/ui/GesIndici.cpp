/*
 * Shows one row per product with its currency and value, lets the user type values, reorder the
 * rows and export a period to a file. The work is done on m_righe: ricarica() reads the rows and a
 * starting date, caricaValori() fills in the values for that date, and mostraRighe() redraws the
 * grid from them. Typed values go back into m_righe with a mark and reach the database only
 * through conferma(). The date is held in m_data and gDataIndice, which change together, and in
 * dated mode it is read from boxes 1 to 3. m_caricando silences the boxes while code fills them,
 * and m_uscita lets one box check pass untested on the way out.
 */
#include "market/ui/GesIndici.h"

#include "app/ui/Griglie.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Tasti.h"
#include "app/ui/TrascinaRighe.h"
#include "clients/TabelleCodici.h"
#include "market/Cambi.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "market/ui/GesCambi.h"
#include "market/ui/GesProd.h"
#include "market/ui/IndXprod.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Columns up to this one identify the product and open its screen on a double click; the value
// comes next, then the two mark columns.
constexpr int kColMoneta = 2;
constexpr int kColValore = 3;
const QColor kRosso(255, 0, 0);

int oggi() { return DataOle(QDate::currentDate()); }

// The value cell's editor takes digits, "-" and the decimal separator, and starts selected.
// What the user confirms goes straight to the screen: the cell is not written first and read
// back from a change signal, so no redraw in progress and no order of events can drop it.
class EditorIndice : public QStyledItemDelegate {
public:
    using Digitato = std::function<void(int riga, int colonna, const QString& testo)>;
    EditorIndice(QObject* parent, Digitato digitato) : QStyledItemDelegate(parent), m_digitato(std::move(digitato)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        auto* e = new QLineEdit(parent);
        // chiudiEditor() finds the open editor by this name, and keyPreview() uses it to leave the
        // editor its own Enter.
        e->setObjectName(QStringLiteral("EditorIndice"));
        e->setFrame(false);
        e->setMaxLength(i.column() == kColMoneta ? 3 : 11);
        InstallaFiltro(e, i.column() == kColMoneta ? FiltraTastoMaiuscolo : FiltraTastoDecimale);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(i.data(Qt::EditRole).toString().trimmed());
        // With the whole text selected, the key that opened the editor replaces the old value
        // instead of being added to it.
        e->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const override
    {
        // The grid row is also the index into m_righe, because mostraRighe() draws the products
        // from row 0 in list order.
        m_digitato(i.row(), i.column(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    Digitato m_digitato;
};

// gCodFunzione has to be set before the constructor runs, since the constructor reads it to choose
// the dated mode. Any other value there gives the mode for securities.
const bool registrata = RegistraSchermata(QStringLiteral("GesIndici"), [] {
    gCodFunzione = 10;
    return new GesIndici;
});

// Pads with zeros on the left: 7 becomes "07", and a year asked with four digits stays four long,
// as dataDaiBox() requires.
QString dueCifre(int n, int cifre = 2) { return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0')); }

} // namespace

// Builds the widgets, then opens the products and fixes the mode and the first date. The rows are
// not read here but in attivata(). Boxes 4 to 10 are made here too, so costruisciExport() has to
// come after the loop that creates them.
GesIndici::GesIndici(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesIndici"));
    setWindowTitle(QStringLiteral("GESTIONE INDICI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Date panel.
    pctData = new QFrame(this);
    pctData->setObjectName(QStringLiteral("pctData"));
    auto* ld = new QHBoxLayout(pctData);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(new QLabel(QStringLiteral("Indici validi dal"), pctData));
    // Maximum length by box number, with entry 0 unused: 1 to 3 are the date shown, 4 to 6 and 7
    // to 9 the two export dates, 10 the product code. The width follows from it, so a two-digit
    // box gets 150 * 2 + 200 = 500 twips.
    const int lunghezze[11] = {0, 2, 2, 4, 2, 2, 4, 2, 2, 4, 4};
    for (int i = 1; i <= 10; ++i) {
        Txt[i] = new QLineEdit(i <= 3 ? static_cast<QWidget*>(pctData) : this);
        Schermata::nomina(Txt[i], QStringLiteral("Txt"), i);
        Txt[i]->setMaxLength(lunghezze[i]);
        Txt[i]->setFixedWidth(PixelDaTwips(150 * lunghezze[i] + 200));
        InstallaFiltro(Txt[i], i == 10 ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        Txt[i]->installEventFilter(this);
        // textEdited comes from typing and not from setText(), so filling a box from code does not
        // run this.
        connect(Txt[i], &QLineEdit::textEdited, this, [this, i] {
            if (!m_caricando) TabSeCampoPieno(Txt[i]);
        });
        registraControllo(Txt[i], [this, i] { return controllaBox(i); });
        if (i <= 3) ld->addWidget(Txt[i]);
    }
    for (int s = 0; s < 2; ++s) {
        auto* w = new SpinButton(Qt::Vertical, pctData);
        Schermata::nomina(w, QStringLiteral("SpinButton1"), s);
        connect(w, &SpinButton::SpinUp, this, [this, s] { spin(s, true); });
        connect(w, &SpinButton::SpinDown, this, [this, s] { spin(s, false); });
        ld->addWidget(w);
    }
    LabData = new QLabel(QStringLiteral("del"), pctData);
    LabData->setObjectName(QStringLiteral("LabData"));
    LabData->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    ld->addWidget(LabData);
    ld->addStretch(1);

    tdbgCambi = new QTableWidget(0, 6, this);
    tdbgCambi->setObjectName(QStringLiteral("tdbgCambi"));
    tdbgCambi->setHorizontalHeaderLabels({QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("MON"),
                                          QStringLiteral("VALORE"), QString(), QString()});
    tdbgCambi->verticalHeader()->hide();
    tdbgCambi->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larghezze[6] = {900, 3200, 600, 1700, 300, 300};
    int totale = 0;
    for (int c = 0; c < 6; ++c) {
        tdbgCambi->setColumnWidth(c, PixelDaTwips(larghezze[c]));
        totale += tdbgCambi->columnWidth(c);
    }
    AdattaColonneGriglia(tdbgCambi);
    // Every column in view, one line a row: the marks of the last two columns must be seen.
    tdbgCambi->setWordWrap(false);
    // The room for the vertical scroll bar is counted in because the grid has at least 100 rows;
    // without it the bar would cover part of the last column or bring up a horizontal one.
    tdbgCambi->setMinimumWidth(totale + tdbgCambi->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                               2 * tdbgCambi->frameWidth() + 2);
    tdbgCambi->setItemDelegate(
        new EditorIndice(tdbgCambi, [this](int r, int c, const QString& t) { valoreDigitato(r, c, t); }));
    // A double click is not among the edit triggers, as on the first three columns it opens the
    // product instead.
    tdbgCambi->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    tdbgCambi->installEventFilter(this);
    tdbgCambi->viewport()->installEventFilter(this);
    connect(tdbgCambi, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (c <= kColMoneta && !m_ordinamento) apriProdottoDellaRiga(r);
    });

    Label2 = new QLabel(tdbgCambi->viewport());
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::Box);
    Label2->setStyleSheet(QStringLiteral("background: rgb(255,255,192);"));
    // The label lies over the viewport. Letting the mouse through keeps the drag events going to
    // the viewport, where eventFilter() hands them to m_trascina.
    Label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label2->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One step every 40 ms, so at most 25 steps a second while the pointer is held outside.
    Timer1->setInterval(40);
    connect(Timer1, &QTimer::timeout, this, &GesIndici::scorri);
    // In ordering mode the left button picks a product's row up; outside the viewport the grid
    // scrolls on its own; a blank row below the products takes the last product's place, since
    // only the product rows are saved.
    m_trascina = std::make_unique<TrascinaRighe>(
        tdbgCambi, Label2,
        TrascinaRighe::Ganci{
            .puoIniziare = [this](int riga, const QMouseEvent& me) {
                return m_ordinamento && me.button() == Qt::LeftButton && riga < m_righe.size();
            },
            .testo = [this](int r) { return m_righe[r].codice + QStringLiteral("  ") + m_righe[r].descrizione; },
            .limitaBersaglio = [this](int a) { return qMin(a, int(m_righe.size()) - 1); },
            .sposta =
                [this](int da, int a) {
                    // The list is moved first because the redraw reads from it. Nothing is stored
                    // yet: the new order is saved by the second press of RIORDINA.
                    SpostaRigaIndici(m_righe, da, a);
                    mostraRighe();
                    tdbgCambi->setCurrentCell(a, 0);
                },
            .mosso =
                [this](bool dentro) {
                    // A running timer is left alone, since starting it again would restart its
                    // interval and a steady stream of mouse moves could hold the scrolling back.
                    if (dentro)
                        Timer1->stop();
                    else if (!Timer1->isActive())
                        Timer1->start();
                },
            .finito = [this] { Timer1->stop(); },
        });
    m_trascina->impostaCursoreDentro(Qt::SizeVerCursor);

    // Buttons.
    auto* colonna = new QVBoxLayout;
    const QString testi[5] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"),
                              QStringLiteral("&RIORDINA"), QStringLiteral("&MODIFICA TUTTI")};
    // Button 3 is added last so that the ORDINAMENTO label sits right under it. Button 0 goes in
    // after the stretch, at the bottom of the column.
    for (int i : {1, 2, 4, 3}) {
        Cmdc[i] = new QPushButton(testi[i], this);
        Schermata::nomina(Cmdc[i], QStringLiteral("Cmdc"), i);
        colonna->addWidget(Cmdc[i]);
    }
    LbOrdina = new QLabel(QStringLiteral("ORDINAMENTO"), this);
    LbOrdina->setObjectName(QStringLiteral("LbOrdina"));
    LbOrdina->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    LbOrdina->hide();
    colonna->addWidget(LbOrdina);
    CmdApp[0] = new QPushButton(QStringLiteral("&PRODOTTI"), this);
    CmdApp[1] = new QPushButton(QStringLiteral("&VALUTE"), this);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(CmdApp[i], QStringLiteral("CmdApp"), i);
        colonna->addWidget(CmdApp[i]);
    }
    CmdExp = new QPushButton(QStringLiteral("&ESPORTA"), this);
    CmdExp->setObjectName(QStringLiteral("CmdExp"));
    colonna->addWidget(CmdExp);
    cmdPerProd = new QPushButton(QStringLiteral("&PER PRO&DOTTO"), this);
    cmdPerProd->setObjectName(QStringLiteral("cmdPerProd"));
    colonna->addWidget(cmdPerProd);
    colonna->addStretch(1);
    Cmdc[0] = new QPushButton(testi[0], this);
    Schermata::nomina(Cmdc[0], QStringLiteral("Cmdc"), 0);
    colonna->addWidget(Cmdc[0]);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Without this a dialog's Enter could press one of these buttons, while here Enter is used
        // to move between boxes and rows.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    connect(Cmdc[0], &QPushButton::clicked, this, [this] {
        nascondiExport();
        m_uscita = true;
        reject();
    });
    connect(Cmdc[1], &QPushButton::clicked, this, &GesIndici::conferma);
    connect(Cmdc[2], &QPushButton::clicked, this, &GesIndici::ripristina);
    connect(Cmdc[3], &QPushButton::clicked, this, &GesIndici::riordina);
    connect(Cmdc[4], &QPushButton::clicked, this, &GesIndici::modificaTutti);
    connect(CmdApp[0], &QPushButton::clicked, this, &GesIndici::prodotti);
    connect(CmdApp[1], &QPushButton::clicked, this, &GesIndici::valute);
    connect(CmdExp, &QPushButton::clicked, this, &GesIndici::apriExport);
    connect(cmdPerProd, &QPushButton::clicked, this, &GesIndici::perProdotto);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(pctData);
    sinistra->addWidget(tdbgCambi, 1);
    auto* l = new QHBoxLayout(this);
    l->addLayout(sinistra, 1);
    l->addLayout(colonna);

    costruisciExport();
    AbilitaSpostamento(pctExport, lbStampe);

    // Load.
    ApriProdotti();
    // The constructor cannot close the dialog, so it only notes the failure: showEvent() then
    // closes the screen and attivata() loads nothing.
    if (!gApertoProdotti) {
        m_fallito = true;
        return;
    }
    Label2->hide();
    // Cleared at opening and raised by conferma() only when at least one value was written, so it
    // tells whether this screen changed anything.
    gDatiVariati = false;
    m_modo = gCodFunzione == 10 ? ModoIndici::Datati : ModoIndici::Titoli;
    if (m_modo == ModoIndici::Datati) {
        gDataIndice = oggi();
        setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(") GESTIONE INDICI IN VALUTA"));
    } else {
        // Here the values carry no calendar date: one fixed constant stands in its place, and the
        // date panel stays hidden for the whole life of the screen.
        gDataIndice = kDataPrezzoCorrente;
        pctData->hide();
        setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(") GESTIONE INDICI DEI TITOLI IN VALUTA"));
    }
    m_data = gDataIndice;
    // Heights are in twips. A gAltezzaMdi of 4100 gives 3960, which the floor below raises to
    // 4000; with no known height, 7000 is used.
    const int altezza = gAltezzaMdi > 0 ? gAltezzaMdi - 140 : 7000;
    resize(PixelDaTwips(8800), PixelDaTwips(qMax(altezza, 4000)));
}

// TrascinaRighe is a complete type here, which a unique_ptr needs in order to delete it.
GesIndici::~GesIndici() = default;

void GesIndici::costruisciExport()
{
    // The panel is in no layout and floats over the screen, so its size has to be set by
    // adjustSize() and its place by apriExport().
    pctExport = new QFrame(this);
    pctExport->setObjectName(QStringLiteral("pctExport"));
    pctExport->setFrameShape(QFrame::Box);
    pctExport->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(pctExport);
    lbStampe = new QLabel(QStringLiteral("ESPORTAZIONE INDICI"), pctExport);
    lbStampe->setObjectName(QStringLiteral("lbStampe"));
    lbStampe->setAlignment(Qt::AlignCenter);
    lbStampe->setStyleSheet(QStringLiteral("background: rgb(0,0,128); color: white; font-weight: bold;"));
    l->addWidget(lbStampe);
    // Period 0 takes boxes 4, 5 and 6, period 1 boxes 7, 8 and 9. The calendar buttons are
    // numbered from 1, the number calendario() expects.
    for (int periodo = 0; periodo < 2; ++periodo) {
        auto* riga = new QHBoxLayout;
        riga->addWidget(new QLabel(periodo == 0 ? QStringLiteral("Dal ") : QStringLiteral("al "), pctExport));
        for (int i = 0; i < 3; ++i) {
            // The boxes were created as children of the screen; as children of the panel they show
            // and hide with it, and keyPreview() relies on that to skip them.
            Txt[4 + 3 * periodo + i]->setParent(pctExport);
            riga->addWidget(Txt[4 + 3 * periodo + i]);
        }
        cmdData[periodo + 1] = new QPushButton(QStringLiteral(">"), pctExport);
        Schermata::nomina(cmdData[periodo + 1], QStringLiteral("cmdData"), periodo + 1);
        cmdData[periodo + 1]->setFixedWidth(24);
        connect(cmdData[periodo + 1], &QPushButton::clicked, this, [this, periodo] { calendario(periodo + 1); });
        riga->addWidget(cmdData[periodo + 1]);
        riga->addStretch(1);
        l->addLayout(riga);
    }
    auto* riga = new QHBoxLayout;
    Txt[10]->setParent(pctExport);
    ImpostaRicerca(Txt[10], [this] { sceltaProdotto(); });
    riga->addWidget(Txt[10]);
    MerDes = new QLineEdit(pctExport);
    MerDes->setObjectName(QStringLiteral("MerDes"));
    MerDes->setReadOnly(true);
    // The description is only shown: controllaBox() fills it when the code in box 10 is accepted,
    // so the focus passes it by.
    MerDes->setFocusPolicy(Qt::NoFocus);
    MerDes->setMaxLength(30);
    MerDes->setFixedWidth(PixelDaTwips(30 * 110));
    riga->addWidget(MerDes);
    l->addLayout(riga);
    // A flat button used as a label: it shows the path, a click changes it, and esporta() takes
    // the file name from its text.
    lbFilExp = new QPushButton(pctExport);
    lbFilExp->setObjectName(QStringLiteral("lbFilExp"));
    lbFilExp->setFlat(true);
    lbFilExp->setFocusPolicy(Qt::NoFocus);
    connect(lbFilExp, &QPushButton::clicked, this, &GesIndici::scegliFile);
    l->addWidget(lbFilExp);
    auto* bottoni = new QHBoxLayout;
    CmdExport[0] = new QPushButton(QStringLiteral("&ESPORTA"), pctExport);
    CmdExport[1] = new QPushButton(QStringLiteral("&USCITA"), pctExport);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(CmdExport[i], QStringLiteral("CmdExport"), i);
        bottoni->addWidget(CmdExport[i]);
    }
    connect(CmdExport[0], &QPushButton::clicked, this, &GesIndici::esporta);
    connect(CmdExport[1], &QPushButton::clicked, this, &GesIndici::chiudiExport);
    l->addLayout(bottoni);
    pctExport->adjustSize();
    pctExport->hide();
}

void GesIndici::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Placed only at the first showing, so a later one does not undo a move made by the user.
    if (m_posizionata) return;
    m_posizionata = true;
    PosizionaSottoMenu(this);
    // The close waits for the event loop, so that it does not happen in the middle of the show
    // event.
    if (m_fallito) QTimer::singleShot(0, this, [this] { reject(); });
}

void GesIndici::attivata()
{
    if (m_fallito) return;
    // A reload would drop values typed and not yet confirmed. VALUTE stays enabled while there are
    // some, so valute() raises this flag to skip one reload on the way back.
    if (m_saltaRicarica) {
        m_saltaRicarica = false;
        return;
    }
    ricarica();
}

void GesIndici::done(int r)
{
    // accept() and reject() both end in done(), so the products opened by the constructor are
    // closed whichever way the screen is left.
    ChiudiProdotti();
    Schermata::done(r);
}

// ---- Loading -------------------------------------------------------------------------------------

void GesIndici::ricarica()
{
    // The order matters: CreaRigheOrdine() runs before the rows are read, and the rows and date
    // must be there before the values are loaded. An error in the first step is shown but does not
    // stop the other two.
    m_caricando = true;
    const EsitoDb e = CreaRigheOrdine(m_modo, gValutaBase);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    riempiRighe();
    caricaValori(VarianteCarico::Semplice);
    m_caricando = false;
}

void GesIndici::riempiRighe()
{
    // The old value is put back instead of false: inside ricarica() the flag must stay up after
    // this returns, while from riordina() it goes down again.
    const bool prima = m_caricando;
    m_caricando = true;
    EsitoDb e;
    m_righe = CaricaRigheIndici(m_modo, gValutaBase, &e);
    // The starting date is looked for only if the rows could be read; after a failure m_data keeps
    // its previous value. Both calls report through the same result, so one message covers either.
    if (e) m_data = DataInizialeIndici(m_righe, m_modo, oggi(), &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    gDataIndice = m_data;
    // In dated mode caricaValori() reads the date back from the boxes, so they must be written
    // before it runs.
    scriviData(m_data, 1);
    m_caricando = prima;
}

void GesIndici::caricaValori(VarianteCarico variante)
{
    MostraClessidra();
    // A load means nothing is waiting to be stored, so the buttons go back to browsing and
    // ordering mode is left, whichever path led here.
    Cmdc[1]->setEnabled(false);
    Cmdc[2]->setEnabled(false);
    Cmdc[3]->setText(QStringLiteral("&RIORDINA"));
    Cmdc[3]->setEnabled(true);
    m_ordinamento = false;
    LbOrdina->hide();
    CmdApp[0]->setEnabled(true);
    CmdApp[1]->setEnabled(true);
    int d = m_modo == ModoIndici::Datati ? dataDaiBox(1) : kDataPrezzoCorrente;
    // Boxes that do not form a date, such as 31/02, give 0, and today is loaded instead.
    if (d == 0) d = oggi();
    gDataIndice = m_data = d;
    const EsitoCarico e = CaricaValoriIndici(m_righe, m_modo, d, variante, oggi());
    // The load may settle on a date other than the one asked for. It has to be taken over here
    // because conferma() stores the values under gDataIndice.
    gDataIndice = m_data = e.data;
    if (e.scriviData) scriviData(e.data, 1);
    if (e.dataLabel > 0) {
        LabData->setText(QStringLiteral("del ") + DaDataOle(e.dataLabel).toString(QStringLiteral("dd/MM/yyyy")));
        LabData->show();
    } else {
        LabData->hide();
    }
    mostraRighe();
    // The hourglass goes before the message, so the pointer is normal while the user answers it.
    TogliClessidra();
    if (!e.db) MsgBox(e.db.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

void GesIndici::mostraRighe()
{
    // The scroll position is kept across the redraw, so dropping a row or marking them all does
    // not send the view back to the top.
    const int prima = tdbgCambi->verticalScrollBar()->value();
    // At least 100 rows, the blank ones after the products.
    tdbgCambi->setRowCount(qMax(100, int(m_righe.size())));
    for (int r = 0; r < tdbgCambi->rowCount(); ++r) mostraRiga(r);
    tdbgCambi->verticalScrollBar()->setValue(prima);
}

void GesIndici::mostraRiga(int r)
{
    // Rows past the end of the list are drawn blank and cannot be edited: with 30 products these
    // are rows 30 to 99.
    const bool prodotto = r < m_righe.size();
    QStringList testi(6);
    if (prodotto) {
        const RigaIndici& x = m_righe[r];
        testi = {x.codice, x.descrizione, x.moneta, x.valore, x.modificato, x.riportato};
    }
    for (int c = 0; c < 6; ++c) {
        auto* it = new QTableWidgetItem(testi[c]);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only the value of a product can be edited, and not while ordering. The flag is set on
        // the item, so switching ordering on or off takes effect only after a redraw.
        if (prodotto && c == kColValore && !m_ordinamento) f |= Qt::ItemIsEditable;
        it->setFlags(f);
        if (c == kColValore) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (prodotto && m_righe[r].carried()) it->setForeground(kRosso);
        // The grid owns its items: setItem() deletes the one it replaces, so making new ones at
        // each redraw leaks nothing.
        tdbgCambi->setItem(r, c, it);
    }
}

void GesIndici::scriviData(int data, int primo)
{
    // Writes day, month and year to three boxes in a row starting at the given one: 1 for the date
    // shown, 4 or 7 for the export period.
    const bool prima = m_caricando;
    m_caricando = true;
    const QDate d = DaDataOle(data);
    Txt[primo]->setText(dueCifre(d.day()));
    Txt[primo + 1]->setText(dueCifre(d.month()));
    Txt[primo + 2]->setText(dueCifre(d.year(), 4));
    // The remembered texts follow the written ones; otherwise controllaBox() would take a date set
    // by code for one typed by the user and load again.
    for (int i = primo; i < primo + 3; ++i) m_entrata[i] = Txt[i]->text();
    m_caricando = prima;
}

int GesIndici::dataDaiBox(int primo) const
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int g = Txt[primo]->text().trimmed().toInt(&ok1);
    const int m = Txt[primo + 1]->text().trimmed().toInt(&ok2);
    const QString anno = Txt[primo + 2]->text().trimmed();
    const int a = anno.toInt(&ok3);
    // Returns 0 for whatever is not a full date: an empty box, a year written as 24 instead of
    // 2024, or a day the month does not have.
    if (!ok1 || !ok2 || !ok3 || anno.size() != 4) return 0;
    const QDate d(a, m, g);
    return d.isValid() ? DataOle(d) : 0;
}

// ---- Boxes -----------------------------------------------------------------------------------

void GesIndici::erroreBox(int numero, const QString& testo, int focus)
{
    // The error number is up only while the message is shown. The box that gets the focus may
    // differ from the one checked: a wrong date sends it back to the day.
    gNumErrore = numero;
    gMessaggio = testo;
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(numero)));
    gNumErrore = 0;
    rimandaFocus(Txt[focus]);
}

bool GesIndici::controllaBox(int box)
{
    // The flag serves for one check only and is lowered at once, so the next box is tested as
    // usual.
    if (m_uscita) {
        m_uscita = false;
        return true;
    }
    const QString t = Txt[box]->text().trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (box <= 3) {
        // Day and month are tested by range alone. 31 with month 02 passes both tests and is
        // refused at box 3, where the three boxes are read together.
        if (box == 1 && (!ok || v < 1 || v > 31)) {
            erroreBox(1, QStringLiteral("GIORNO DATA INDICE ERRATO"), 1);
            return false;
        }
        if (box == 2 && (!ok || v < 1 || v > 12)) {
            erroreBox(2, QStringLiteral("MESE DATA INDICE ERRATO"), 2);
            return false;
        }
        if (box == 3) {
            const int d = dataDaiBox(1);
            // A date after today is refused too, in line with spin(), which does not step past
            // today.
            if (d == 0 || d > oggi()) {
                erroreBox(3, QStringLiteral("DATA INDICE ERRATA"), 1);
                return false;
            }
            // Exactly 180 days back goes through and 181 asks. A yes reloads even if the year was
            // not changed; a no sends the focus back to the day.
            if (oggi() - d > 180) {
                const MbRisposta r = MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), MbPulsanti::YesNo, MbIcona::Domanda,
                                            TitoloMessaggio(QStringLiteral(" -DATA VECCHIA")));
                if (r != MbRisposta::Yes) {
                    rimandaFocus(Txt[1]);
                    return false;
                }
                m_entrata[3] = Txt[3]->text().trimmed();
                caricaValori(VarianteCarico::Semplice);
                return true;
            }
        }
        // Only a text that differs from the one found on entering the box causes a load, so
        // passing through the date boxes does not drop values still to be confirmed.
        if (t != m_entrata[box].trimmed()) {
            m_entrata[box] = t;
            caricaValori(VarianteCarico::Semplice);
        }
        return true;
    }
    // Export panel: blanks are allowed, the three boxes of a date blank or forming one.
    if ((box == 4 || box == 7) && !t.isEmpty() && (!ok || v > 31)) {
        erroreBox(box, box == 4 ? QStringLiteral("GIORNO INIZIALE ERRATO") : QStringLiteral("GIORNO FINALE ERRATO"), box);
        return false;
    }
    if ((box == 5 || box == 8) && !t.isEmpty() && (!ok || v > 12)) {
        erroreBox(box, box == 5 ? QStringLiteral("MESE INIZIALE ERRATO") : QStringLiteral("MESE FINALE ERRATO"), box);
        return false;
    }
    if (box == 6 || box == 9) {
        // The first box of the same date: 4 when leaving 6, 7 when leaving 9. It is also the one
        // that gets the focus after an error.
        const int primo = box - 2;
        const bool vuoti = Txt[primo]->text().trimmed().isEmpty() && Txt[primo + 1]->text().trimmed().isEmpty() && t.isEmpty();
        if (!vuoti && dataDaiBox(primo) == 0) {
            erroreBox(box, box == 6 ? QStringLiteral("DATA INIZIALE ERRATA") : QStringLiteral("DATA FINALE ERRATA"), primo);
            return false;
        }
    }
    if (box == 10) {
        // Cleared before the lookup, so a code that is refused or emptied does not keep the
        // description of the previous product.
        MerDes->clear();
        if (t.isEmpty()) return true;
        bool numerico = false;
        t.toLongLong(&numerico);
        // A code made only of digits is padded to four, so 12 is looked up as 0012; other codes
        // are looked up as typed.
        const QString codice = numerico ? RiempiConZeri(t, 4) : t;
        const auto p = LeggiProdotto(codice);
        if (!p) {
            erroreBox(10, QStringLiteral("PRODOTTO INESISTENTE"), 10);
            return false;
        }
        const bool prima = m_caricando;
        m_caricando = true;
        Txt[10]->setText(p->Codice);
        m_caricando = prima;
        MerDes->setText(p->Descrizione);
    }
    return true;
}

void GesIndici::spin(int indice, bool su)
{
    nascondiExport();
    // Button 0 moves by one day. Button 1 also moves one day, then lets the load jump on from
    // there in the same direction. Going up stops at today and beeps if the boxes hold no date;
    // going down without a date takes no step, and the load falls back to today.
    int d = dataDaiBox(1);
    if (su) {
        if (d == 0) {
            QApplication::beep();
            return;
        }
        if (d == oggi()) return;
        scriviData(d + 1, 1);
    } else if (d != 0) {
        scriviData(d - 1, 1);
    }
    if (indice == 0)
        caricaValori(VarianteCarico::Semplice);
    else
        caricaValori(su ? VarianteCarico::SaltoSu : VarianteCarico::SaltoGiu);
}

// ---- Editing ---------------------------------------------------------------------------------

void GesIndici::valoreDigitato(int riga, int colonna, const QString& testo)
{
    // The blank rows that fill the grid have no entry in m_righe.
    if (riga < 0 || riga >= m_righe.size()) return;
    RigaIndici& r = m_righe[riga];
    if (colonna == kColMoneta) {
        r.moneta = testo.trimmed().toUpper();
        mostraRiga(riga);
        return;
    }
    if (colonna != kColValore) return;
    double v = 0;
    // A text that is not a number counts as 0. The comparison is made on the formatted text, so
    // with a two-decimal format typing 1,5 over 1,50 is no change and sets no mark.
    if (!TestoNumerico(testo, &v)) v = 0;
    const QString nuovo = FormattaNumero(ArrotondaFormato(v, gFormatoNumeri), gFormatoNumeri);
    const bool cambiato = nuovo != r.valore;
    r.valore = nuovo;
    if (cambiato) {
        r.modificato = QStringLiteral("M");
        Cmdc[1]->setEnabled(true);
        Cmdc[2]->setEnabled(true);
        // Reordering and the products screen both end by reading the rows again, which would lose
        // the typed values, so they stay off until these are stored or dropped.
        Cmdc[3]->setEnabled(false);
        CmdApp[0]->setEnabled(false);
    }
    // The cell shows the value as it will be stored, and the row its mark.
    mostraRiga(riga);
}

void GesIndici::chiudiEditor()
{
    for (auto* ed : tdbgCambi->findChildren<QLineEdit*>(QStringLiteral("EditorIndice"))) {
        // An editor already closed can remain a child of the grid until the event loop deletes it;
        // committing it again would apply an old text.
        if (!ed->isVisible()) continue;
        QAbstractItemDelegate* d = tdbgCambi->itemDelegate();
        // The commit has to come first: it takes the typed text through the delegate into
        // valoreDigitato(), whereas closing alone would discard it.
        emit d->commitData(ed);
        emit d->closeEditor(ed);
    }
}

void GesIndici::statoNavigazione()
{
    Cmdc[1]->setEnabled(false);
    Cmdc[2]->setEnabled(false);
    Cmdc[3]->setEnabled(true);
    CmdApp[0]->setEnabled(true);
    CmdApp[1]->setEnabled(true);
}

void GesIndici::conferma()
{
    nascondiExport();
    // A value still in its editor is not yet in m_righe, so it must be committed before the save
    // or it would be left out.
    chiudiEditor();
    MostraClessidra();
    int scritte = 0;
    const EsitoDb e = SalvaIndici(m_righe, m_modo, gDataIndice, &scritte);
    TogliClessidra();
    if (!e) {
        // Nothing was stored: the rows keep their marks so the user can try again.
        gNumErrore = e.numero;
        MsgBox(QStringLiteral("Errore in aggiornamento indici:\n") + QString::number(e.numero) + QStringLiteral(": ") + e.errore +
                   QStringLiteral("\nnessun indice aggiornato!"),
               MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(gNumErrore));
        gNumErrore = 0;
        return;
    }
    if (scritte > 0) gDatiVariati = true;
    // Confirming ends the screen in this mode. In dated mode it stays open on the same date, back
    // to browsing.
    if (m_modo == ModoIndici::Titoli) {
        m_uscita = true;
        accept();
        return;
    }
    statoNavigazione();
    mostraRighe();
}

void GesIndici::ripristina()
{
    nascondiExport();
    LbOrdina->hide();
    // The reload drops typed values and an unsaved order alike, and caricaValori() leaves ordering
    // mode. The date is chosen anew as well, so it can differ from the one shown before.
    ricarica();
}

void GesIndici::modificaTutti()
{
    nascondiExport();
    chiudiEditor();
    bool alcuna = false;
    for (RigaIndici& r : m_righe)
        if (NumeroDaCampo(r.valore) != 0) {
            r.modificato = QStringLiteral("M");
            alcuna = true;
        }
    if (alcuna) {
        Cmdc[1]->setEnabled(true);
        Cmdc[2]->setEnabled(true);
    }
    mostraRighe();
}

void GesIndici::riordina()
{
    nascondiExport();
    chiudiEditor();
    // The same button starts the ordering and, pressed again, saves it. In between, RIPRISTINA is
    // enabled as the way out without saving.
    if (!m_ordinamento) {
        m_ordinamento = true;
        Cmdc[3]->setText(QStringLiteral("&SALVA ORDINE"));
        LbOrdina->show();
        Cmdc[2]->setEnabled(true);
        CmdApp[0]->setEnabled(false);
        CmdApp[1]->setEnabled(false);
        // Needed to take the edit flag off the value cells, which mostraRiga() sets according to
        // the mode.
        mostraRighe();
        return;
    }
    QStringList codici;
    // The position in this list is the order to save: dragging has already moved the rows in
    // m_righe.
    for (const RigaIndici& r : m_righe) codici << r.codice;
    MostraClessidra();
    const EsitoDb e = SalvaOrdineIndici(codici, m_modo);
    TogliClessidra();
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // Ordering ends even if the save failed. The rows are then read again, so the grid shows the
    // order that is really stored.
    m_ordinamento = false;
    Cmdc[3]->setText(QStringLiteral("&RIORDINA"));
    LbOrdina->hide();
    statoNavigazione();
    riempiRighe();
    caricaValori(VarianteCarico::Semplice);
}

// ---- Other screens -----------------------------------------------------------------------------

void GesIndici::nascondiExport()
{
    pctExport->hide();
    // The two panels replace each other. In the mode for securities the date panel must stay
    // hidden, so it is not brought back.
    if (m_modo == ModoIndici::Datati) pctData->show();
}

void GesIndici::prodotti()
{
    nascondiExport();
    saltaControllo();
    gCodScelto.clear();
    {
        GesProd p(this);
        // If the products screen could not load it is not shown. The braces destroy it before the
        // rows are read again, and that reload happens either way.
        p.Azione(1);
        if (p.caricato()) MostraModale(&p);
    }
    ricarica();
}

void GesIndici::valute()
{
    nascondiExport();
    saltaControllo();
    gModoCambi = 2;
    // GesCambi opens read only when this is above 0, so a number left from an earlier error must
    // not reach it.
    gNumErrore = 0;
    {
        GesCambi c(this);
        // Raised before the screen opens, because the activation that would reload the rows comes
        // as it closes.
        m_saltaRicarica = true;
        if (!c.caricamentoFallito()) MostraModale(&c);
    }
}

void GesIndici::perProdotto()
{
    saltaControllo();
    {
        IndXprod s(this);
        MostraModale(&s);
    }
    ricarica();
}

void GesIndici::apriProdottoDellaRiga(int riga)
{
    if (riga < 0 || riga >= m_righe.size()) return;
    saltaControllo();
    // The code is handed over through this global, so it has to be set before the screen is
    // created.
    gCodScelto = m_righe[riga].codice;
    gDesScelta.clear();
    {
        GesProd p(this);
        p.Azione(3);
        if (p.caricato()) MostraModale(&p);
    }
    ricarica();
}

// ---- Export panel -----------------------------------------------------------------------------

void GesIndici::apriExport()
{
    m_file = LeggiFileEsportazione();
    lbFilExp->setText(m_file.percorso());
    // The path just read may be longer or shorter than the last one, and no layout resizes the
    // panel.
    pctExport->adjustSize();
    pctExport->move(PixelDaTwips(120), pctData->geometry().top());
    pctExport->show();
    // The grid is a sibling and would otherwise be able to cover the panel.
    pctExport->raise();
    pctData->hide();
    Txt[4]->setFocus(Qt::OtherFocusReason);
}

void GesIndici::chiudiExport()
{
    m_uscita = false;
    pctExport->hide();
    if (m_modo == ModoIndici::Datati) pctData->show();
}

void GesIndici::esporta()
{
    int dal = dataDaiBox(4), al = dataDaiBox(7);
    // Each missing date becomes today on its own, so with both left blank only today is exported.
    if (dal == 0) dal = oggi();
    if (al == 0) al = oggi();
    const QString file = lbFilExp->text().trimmed();
    MostraClessidra();
    const EsitoEsportazione e = EsportaIndici(dal, al, Txt[10]->text().trimmed(), file);
    TogliClessidra();
    // One message at most, the most serious first: a database error hides a file error, and no
    // rows is mentioned only when both went well. The panel closes in each case.
    if (!e.db)
        MsgBox(e.db.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    else if (!e.erroreFile.isEmpty())
        // The file is left as it was: say why it could not be written.
        MsgBox(QStringLiteral("Impossibile scrivere il file ") + file + QStringLiteral(":\n") + e.erroreFile, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    else if (e.righe == 0)
        MsgBox(QStringLiteral("Nessun Indice da esportare"));
    chiudiExport();
}

void GesIndici::scegliFile()
{
    saltaControllo();
    const QString scelto = QFileDialog::getSaveFileName(this, QStringLiteral("FILE CON GLI INDICI DA ESPORTARE"),
                                                        m_file.cartella + QLatin1Char('/') + m_file.nome + QStringLiteral(".csv"),
                                                        QStringLiteral("File di testo con separatore (*.csv)"));
    if (!scelto.isEmpty()) {
        const QFileInfo fi(scelto);
        m_file.cartella = fi.absolutePath();
        // The name is kept without its extension, whatever its case: "indici.CSV" gives "indici",
        // while "indici.old" stays whole. The dialog above adds .csv back to its proposal.
        m_file.nome = fi.fileName().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? fi.fileName().chopped(4)
                                                                                            : fi.fileName();
        lbFilExp->setText(m_file.percorso());
    }
    // This runs after a cancelled choice as well, and then writes back the unchanged name.
    ScriviFileEsportazione(m_file);
}

void GesIndici::calendario(int indice)
{
    saltaControllo();
    const int primo = indice == 1 ? 4 : 7;
    const int d = dataDaiBox(primo);
    // The global carries the date both ways: it opens the calendar on the date in the boxes, or on
    // today, and brings back the pick. A result of 0 or less leaves the boxes as they were.
    gDataCalendario = d ? d : oggi();
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    if (gDataCalendario > 0) scriviData(gDataCalendario, primo);
}

void GesIndici::sceltaProdotto()
{
    gDesScelta.clear();
    // Emptied first, so that a code found here after the screen closes can only be a pick made in
    // it.
    gCodScelto.clear();
    {
        GesProd p(this);
        p.Azione(0);
        if (p.caricato()) MostraModale(&p);
    }
    if (!gCodScelto.trimmed().isEmpty()) {
        Txt[10]->setText(gCodScelto.trimmed());
        CmdExport[0]->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Ordering by dragging ------------------------------------------------------------------------

void GesIndici::scorri()
{
    // Up when the last row under the pointer was the first visible one, down from the fourth.
    const int primaVisibile = tdbgCambi->rowAt(0);
    const int ultimaSotto = m_trascina->ultimaSotto();
    QScrollBar* sb = tdbgCambi->verticalScrollBar();
    // With row 10 at the top, a last row of 10 or less scrolls up and 13 or more scrolls down,
    // while 11 and 12 do nothing. The scroll bar itself stops at its ends.
    if (ultimaSotto >= 0 && ultimaSotto <= primaVisibile)
        sb->setValue(sb->value() - 1);
    else if (ultimaSotto >= primaVisibile + 3)
        sb->setValue(sb->value() + 1);
}

// ---- Events --------------------------------------------------------------------------------------

bool GesIndici::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (o == tdbgCambi->viewport()) {
        if (tipo == QEvent::MouseButtonPress) nascondiExport();
        // The filter is installed before m_trascina exists, so events can arrive while it is still
        // null. An event it consumes does not reach the grid, which then neither selects nor
        // edits.
        if (m_trascina && m_trascina->gestisci(e)) return true;
    } else if (o == tdbgCambi && tipo == QEvent::FocusIn) {
        nascondiExport();
    } else if (tipo == QEvent::FocusIn) {
        for (int i = 1; i <= 10; ++i)
            if (o == Txt[i]) {
                // The text found on entry serves twice: controllaBox() compares with it to see a
                // change, and Ctrl+R puts it back.
                m_entrata[i] = Txt[i]->text().trimmed();
                SelezionaTesto(Txt[i]);
            }
    } else if (tipo == QEvent::MouseButtonPress && (o == Cmdc[0] || o == CmdExport[1])) {
        // With the flag up, the next check accepts the box as it is, so a half-typed date does not
        // hold the user in the screen.
        m_uscita = true;
    }
    return Schermata::eventFilter(o, e);
}

bool GesIndici::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QWidget* f = QApplication::focusWidget();
    const bool inGriglia = f && (f == tdbgCambi || tdbgCambi->isAncestorOf(f));
    if (inGriglia) {
        // While a value is being typed, Enter belongs to the editor, which commits it. The next
        // Enter, on the grid itself, moves down.
        if (!invio || f->objectName() == QLatin1String("EditorIndice")) return false;
        // Stops at the last product instead of entering the blank rows. With no current cell the
        // row is -1 and the column is raised to 0, so Enter goes to the first cell.
        if (tdbgCambi->currentRow() + 1 < m_righe.size())
            tdbgCambi->setCurrentCell(tdbgCambi->currentRow() + 1, qMax(0, tdbgCambi->currentColumn()));
        return true;
    }
    int box = 0;
    for (int i = 1; i <= 10; ++i)
        if (f == Txt[i]) box = i;
    // Away from the grid and the boxes, Enter is reported as handled and does nothing; other keys
    // go on as usual.
    if (!box) return invio;
    if (k == Qt::Key_R && e->modifiers() == Qt::ControlModifier) {
        Txt[box]->setText(m_entrata[box]);
        Txt[box]->selectAll();
        return true;
    }
    if (invio || k == Qt::Key_Down || k == Qt::Key_Up) {
        // Box 10 is the last of the export panel: Enter and Down leave it for the next control
        // instead of wrapping round to the first box.
        if (box == 10 && k != Qt::Key_Up) {
            focusNextChild();
            return true;
        }
        // Round the visible boxes 1 to 10.
        int altro = box;
        // Ten steps at most, the tenth being the starting box, so the loop ends even if no other
        // is visible. With the export panel closed, Enter in box 3 skips 4 to 10 and lands on 1;
        // with it open, Up from 4 skips 3 to 1 and lands on 10.
        for (int n = 0; n < 10; ++n) {
            altro = k == Qt::Key_Up ? (altro == 1 ? 10 : altro - 1) : (altro == 10 ? 1 : altro + 1);
            if (Txt[altro]->isVisible()) break;
        }
        Txt[altro]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}
