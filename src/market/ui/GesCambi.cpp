/*
 * Shows the currencies with their rate per euro at a date and lets the user edit the rates,
 * reorder the rows or pick a currency. gModoCambi, gDataIndice and gNumErrore must be set before
 * construction, since the constructor takes mode, date and read-only state from them. caricaValute
 * loads the currencies into m_righe, riempiCambi adds the rates for the date in the boxes, and
 * mostraRighe copies the rows to the grid. Edits travel back through cellaCambiata into m_righe,
 * which conferma stores under m_data. Several flags keep programmatic changes and forced focus
 * moves from being taken for user input.
 */
#include "market/ui/GesCambi.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "app/ui/TrascinaRighe.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/AggNazioni.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Indexed by the error number of controllaData: 1 for the day, 2 for the month, 3 for the date as
// a whole.
const QString kErrori[4] = {QString(), QStringLiteral("GIORNO DATA INDICE ERRATO"), QStringLiteral("MESE DATA INDICE ERRATO"),
                            QStringLiteral("DATA INDICE ERRATA")};

// The rate cell's editor takes digits, "-" and the decimal separator, and starts selected.
class EditorCambio : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // conferma and keyPreview recognise the open editor by this object name, so the three places
    // must agree.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("EditorRapporto"));
        e->setFrame(false);
        InstallaFiltro(e, FiltraTastoDecimale);
        return e;
    }
    // Writing back is left to the base delegate; the changed item then reaches
    // GesCambi::cellaCambiata.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(i.data(Qt::EditRole).toString());
        e->selectAll();
    }
};

// The three boxes as a date; 0 when they do not form one.
int dataDaiBox(QLineEdit* const txt[4])
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int g = txt[1]->text().trimmed().toInt(&ok1);
    const int m = txt[2]->text().trimmed().toInt(&ok2);
    const int a = txt[3]->text().trimmed().toInt(&ok3);
    // The year needs four characters, because "24" would otherwise be accepted as the year 24.
    if (!ok1 || !ok2 || !ok3 || txt[3]->text().trimmed().size() != 4) return 0;
    const QDate d(a, m, g);
    // Days that do not exist, such as 31/02, also give 0.
    return d.isValid() ? DataOle(d) : 0;
}

// The globals are set before the screen is created because its constructor reads them. Opened by
// name, the screen is in mode 2, at today's date and editable.
const bool registrata = RegistraSchermata(QStringLiteral("GesCambi"), [] {
    gModoCambi = 2;
    gDataIndice = DataOle(QDate::currentDate());
    gNumErrore = 0;
    return new GesCambi;
});
} // namespace

// Builds the controls first and loads the data last, since loading writes into the boxes and the
// grid. If the table cannot be found it returns early with m_fallito set, and the window closes
// itself once shown.
GesCambi::GesCambi(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesCambi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* label1 = new QLabel(QStringLiteral("Valute del"), this);
    Schermata::nomina(label1, QStringLiteral("Label1"), 4);
    auto* riga = new QHBoxLayout;
    riga->addWidget(label1);
    const int lunghezze[4] = {0, 2, 2, 4};
    for (int i = 1; i <= 3; ++i) {
        m_txt[i] = new QLineEdit(this);
        Schermata::nomina(m_txt[i], QStringLiteral("txt"), i);
        m_txt[i]->setMaxLength(lunghezze[i]);
        m_txt[i]->setFixedWidth(PixelDaTwips(150 * lunghezze[i] + 200));
        InstallaFiltro(m_txt[i], FiltraTastoCifre);
        m_txt[i]->installEventFilter(this);
        // A full box passes the focus on, which in turn runs its check; text written by the
        // program must not do this.
        connect(m_txt[i], &QLineEdit::textEdited, this, [this, i] {
            if (!m_caricando) TabSeCampoPieno(m_txt[i]);
        });
        riga->addWidget(m_txt[i]);
        registraControllo(m_txt[i], [this, i] { return controllaData(i); });
    }
    m_spin = new QWidget(this);
    m_spin->setObjectName(QStringLiteral("SpinButton1"));
    auto* ls = new QVBoxLayout(m_spin);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(0);
    m_spinSu = new QToolButton(m_spin);
    m_spinSu->setObjectName(QStringLiteral("SpinButton1Su"));
    m_spinSu->setArrowType(Qt::UpArrow);
    m_spinGiu = new QToolButton(m_spin);
    m_spinGiu->setObjectName(QStringLiteral("SpinButton1Giu"));
    m_spinGiu->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_spinSu, m_spinGiu}) {
        // Without focus the arrows leave the user's date box active, so clicking them does not set
        // off its check.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 11);
        ls->addWidget(b);
    }
    connect(m_spinSu, &QToolButton::clicked, this, [this] { spin(true); });
    connect(m_spinGiu, &QToolButton::clicked, this, [this] { spin(false); });
    riga->addWidget(m_spin);
    riga->addStretch(1);

    m_griglia = new QTableWidget(0, 4, this);
    // The fourth column carries the row's state and is hidden just below.
    m_griglia->setObjectName(QStringLiteral("tdbgCambi"));
    m_griglia->setHorizontalHeaderLabels({QStringLiteral("COD."), QStringLiteral("DESCRIZIONE"), QStringLiteral("RAPPORTO"), QString()});
    m_griglia->setColumnHidden(3, true);
    m_griglia->verticalHeader()->hide();
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setColumnWidth(0, PixelDaTwips(700));
    m_griglia->setColumnWidth(1, PixelDaTwips(3000));
    m_griglia->setColumnWidth(2, PixelDaTwips(2000));
    AdattaColonneGriglia(m_griglia);
    m_griglia->setFixedWidth(PixelDaTwips(700 + 3000 + 2000 + 400));
    m_griglia->setItemDelegateForColumn(2, new EditorCambio(m_griglia));
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    m_griglia->installEventFilter(this);
    // Mouse events of a table arrive at its viewport, so row dragging depends on this second
    // filter.
    m_griglia->viewport()->installEventFilter(this);
    connect(m_griglia, &QTableWidget::cellChanged, this, &GesCambi::cellaCambiata);
    // Picking by double click belongs to mode 3, the currency search.
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_modo == 3) scegli();
    });

    m_label2 = new QLabel(m_griglia->viewport());
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFrameShape(QFrame::Box);
    // The floating label must not catch the mouse, or the viewport would miss the moves that drive
    // the drag.
    m_label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ctrl held with the left button picks a row up; each drop stores the new order at once.
    m_trascina = std::make_unique<TrascinaRighe>(
        m_griglia, m_label2,
        TrascinaRighe::Ganci{
            .puoIniziare = [](int, const QMouseEvent& me) {
                return (me.modifiers() & Qt::ControlModifier) && me.button() == Qt::LeftButton;
            },
            .testo = [this](int r) { return m_righe[r].codice + QStringLiteral("  ") + m_righe[r].descrizione; },
            .sposta = [this](int da, int a) { spostaRiga(da, a); },
        });

    const QString captions[3] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&MONETE")};
    auto* bottoni = new QHBoxLayout;
    // The order on screen is CONFERMA, MONETE, USCITA, while the indices keep 0 for the exit.
    for (int i : {1, 2, 0}) {
        m_cmdRp[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmdRp[i], QStringLiteral("CmdRp"), i);
        // Keeps Enter from pressing a button in this dialog; keyPreview gives that key its own
        // meaning.
        m_cmdRp[i]->setAutoDefault(false);
        m_cmdRp[i]->installEventFilter(this);
        bottoni->addWidget(m_cmdRp[i]);
    }
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        m_uscita = true;
        reject();
    });
    connect(m_cmdRp[1], &QPushButton::clicked, this, &GesCambi::conferma);
    connect(m_cmdRp[2], &QPushButton::clicked, this, &GesCambi::monete);

    auto* l = new QVBoxLayout(this);
    l->addLayout(riga);
    l->addWidget(m_griglia, 0, Qt::AlignLeft | Qt::AlignTop);
    l->addLayout(bottoni);
    l->addStretch(1);

    // Load.
    for (;;) {
        // Asks again for as long as the user chooses Retry. Any other answer gives up, leaving the
        // rows and the date unloaded.
        if (gDbOperativo.EsisteTabella(QStringLiteral("TabCambi"))) break;
        gRisposta = int(MsgBox(QStringLiteral("Impossibile trovare la tabella TabCambi."), MbPulsanti::RetryCancel,
                               MbIcona::Esclamazione, QStringLiteral("ERRORE IN APERTURA ARCHIVIO Cambi")));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) {
            m_fallito = true;
            return;
        }
    }
    m_caricando = true;
    m_modo = gModoCambi;
    // An error number above 0 left by the opener means read-only: no confirm button and no
    // editable rates. It is reset afterwards because controllaData skips its checks while the
    // number is above 0.
    if (gNumErrore > 0) {
        m_solaLettura = true;
        m_cmdRp[1]->hide();
    }
    gNumErrore = 0;
    for (int i = 1; i <= 3; ++i) m_txt[i]->clear();
    m_label2->hide();
    // Mode 1 works at the one date given by DataCambiEuro; the other modes use the opener's date.
    const int data = m_modo == 1 ? DataCambiEuro() : gDataIndice;
    if (m_modo == 1)
        setWindowTitle(QStringLiteral("Valute area EURO: Gestione rapporti rispetto un EURO"));
    else if (m_modo == 2)
        setWindowTitle(QStringLiteral("Valute extraEURO: Gestione rapporti rispetto un EURO"));
    else
        setWindowTitle(QStringLiteral("Ricerca valute generiche"));
    scriviData(data);
    // The date can be typed in mode 2 only; in mode 3 the down arrow can still unlock the boxes.
    for (int i = 1; i <= 3; ++i) m_txt[i]->setEnabled(m_modo == 2);
    m_spin->setVisible(m_modo != 1);
    // The window as tall as the screen below the place it is given.
    m_altezzaMassima = PixelDaTwips(qMax(3000, gAltezzaSchermo - 660 - 1500));
    // The currencies must be loaded first, because riempiCambi fills in the rates of the rows
    // already in m_righe.
    caricaValute();
    riempiCambi();
    m_caricando = false;
}

// Defined here, where TrascinaRighe is a complete type, as its unique_ptr needs in order to delete
// it.
GesCambi::~GesCambi() = default;

void GesCambi::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Placement and first focus happen once; showing the window again leaves both alone.
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (m_fallito) {
            // Closing is put off to the event loop, so that the window is not rejected in the
            // middle of being shown.
            QTimer::singleShot(0, this, [this] { reject(); });
            return;
        }
        // In modes 1 and 3 the date boxes start disabled, so the grid takes the focus.
        if (m_modo == 1 || m_modo == 3)
            m_griglia->setFocus(Qt::OtherFocusReason);
        else
            m_txt[1]->setFocus(Qt::OtherFocusReason);
    }
}

void GesCambi::attivata()
{
    if (m_fallito) {
        reject();
        return;
    }
    if (m_modo == 1 || m_modo == 3) m_griglia->setFocus(Qt::OtherFocusReason);
}

// Writes a date with leading zeros, so 5 March 2024 becomes 05, 03, 2024 and the year has the four
// characters dataDaiBox asks for. The previous m_caricando is restored, not cleared, since the
// constructor calls this while still loading.
void GesCambi::scriviData(int data)
{
    const bool prima = m_caricando;
    m_caricando = true;
    const QDate d = DaDataOle(data);
    m_txt[1]->setText(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    m_txt[2]->setText(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    m_txt[3]->setText(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')));
    m_caricando = prima;
}

// Replaces m_righe with the currencies of the mode. Callers follow it with riempiCambi, which adds
// the rates and redraws the grid.
void GesCambi::caricaValute()
{
    EsitoDb e;
    m_righe = CaricaValute(m_modo, &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

void GesCambi::riempiCambi()
{
    MostraClessidra();
    // m_data changes nowhere else, so it is the date whose rates are on screen. Boxes that form no
    // date fall back to today, and are rewritten to show it.
    m_data = dataDaiBox(m_txt);
    if (m_data == 0) {
        m_data = DataOle(QDate::currentDate());
        scriviData(m_data);
    }
    const EsitoDb e = RiempiCambi(m_righe, m_data);
    // The rows are drawn even after an error, which is reported once the wait cursor is gone.
    mostraRighe();
    TogliClessidra();
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

void GesCambi::mostraRighe()
{
    // Filling the grid emits cellChanged for its items; this flag keeps cellaCambiata from
    // treating that as typing.
    m_mostraRighe = true;
    m_griglia->setRowCount(int(m_righe.size()));
    for (int i = 0; i < m_righe.size(); ++i) {
        const RigaCambio& r = m_righe[i];
        const QString testi[4] = {r.codice, r.descrizione, r.rapporto, r.stato};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(testi[c]);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only the rate can be edited, and not in read-only state.
            if (c == 2 && !m_solaLettura) f |= Qt::ItemIsEditable;
            it->setFlags(f);
            if (c == 2) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A rate carried from an earlier date, or missing, is drawn in red.
            if (r.riportato()) it->setForeground(QColor(255, 0, 0));
            m_griglia->setItem(i, c, it);
        }
    }
    m_mostraRighe = false;
    dimensiona();
}

// Fits the grid to its rows, cutting it to whole rows when it would pass the maximum and never
// below one row. With header 25, frame 2, rows of 30 and a maximum of 300, twelve rows would need
// 387; nine fit, giving 27 + 270 = 297.
void GesCambi::dimensiona()
{
    const int h = m_griglia->verticalHeader()->defaultSectionSize();
    const int intestazione = m_griglia->horizontalHeader()->sizeHint().height();
    const int cornice = 2 * m_griglia->frameWidth();
    int altezza = intestazione + h * int(m_righe.size()) + cornice;
    if (altezza > m_altezzaMassima) altezza = intestazione + cornice + ((m_altezzaMassima - intestazione - cornice) / h) * h;
    m_griglia->setFixedHeight(qMax(altezza, intestazione + cornice + h));
    adjustSize();
    // Before the first showing there is nothing to move; showEvent does the placing.
    if (isVisible()) PosizionaSottoMenu(this);
}

// Copies a typed rate into m_righe as plain text, without checking it. Changes made while drawing,
// or in other columns, are ignored.
void GesCambi::cellaCambiata(int riga, int colonna)
{
    if (m_mostraRighe || colonna != 2 || riga < 0 || riga >= m_righe.size()) return;
    m_righe[riga].rapporto = m_griglia->item(riga, colonna)->text();
}

// Checks a date box as it is left and reloads the rates if the date changed. True lets the focus
// go; false keeps the user in the date.
bool GesCambi::controllaData(int box)
{
    // The exit mark is used up here, so it excuses one check. A pending error number excuses the
    // check as well.
    if (m_uscita || gNumErrore > 0) {
        m_uscita = false;
        return true;
    }
    // The focus sent back by the last failed check leaves this box: that is no leaving.
    QWidget* rimandato = m_boxErrore;
    // Cleared at once, so a returned focus is forgiven a single time.
    m_boxErrore = nullptr;
    if (rimandato && QApplication::focusWidget() == rimandato) return true;
    int errore = 0;
    bool ok = false;
    const int v = m_txt[box]->text().trimmed().toInt(&ok);
    // Day and month are checked by range alone, since the other boxes may still be unfinished.
    // 31/02 thus passes in the first two boxes and is caught on leaving the year.
    if (box == 1 && (!ok || v < 1 || v > 31))
        errore = 1;
    else if (box == 2 && (!ok || v < 1 || v > 12))
        errore = 2;
    else if (box == 3 && dataDaiBox(m_txt) == 0)
        errore = 3;
    if (errore) {
        // The number is above 0 while the message is open, so focus changes caused by the message
        // meet the early return above; it goes back to 0 afterwards.
        gNumErrore = errore;
        gMessaggio = kErrori[errore];
        gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(errore)));
        gNumErrore = 0;
        // Error 3 concerns the whole date, so the user restarts from the day.
        m_boxErrore = m_txt[errore == 3 ? 1 : errore];
        rimandaFocus(m_boxErrore);
        return false;
    }
    // Rates are read again only for a changed box and a complete date. With 31/02/2024 in the
    // boxes nothing is reloaded; changing the month to 03 makes the date valid and loads it.
    if (m_txt[box]->text().trimmed() != m_valoreEntrata[box] && dataDaiBox(m_txt) != 0) {
        m_valoreEntrata[box] = m_txt[box]->text().trimmed();
        riempiCambi();
    }
    return true;
}

// Moves the date by one day. Going forward is refused while the boxes are disabled; going back
// enables them, and from then on both directions work.
void GesCambi::spin(bool avanti)
{
    if (avanti && !m_txt[1]->isEnabled()) return;
    const int data = dataDaiBox(m_txt);
    if (data == 0) return;
    if (!avanti)
        for (int i = 1; i <= 3; ++i) m_txt[i]->setEnabled(true);
    // Counting in day numbers crosses months and years by itself: one day back from 01/03/2024
    // gives 29/02/2024.
    scriviData(data + (avanti ? 1 : -1));
    // The new texts become the entry values, so leaving a box afterwards does not load the same
    // date twice.
    for (int i = 1; i <= 3; ++i) m_valoreEntrata[i] = m_txt[i]->text().trimmed();
    riempiCambi();
}

// Stores the rates on screen. The window stays open afterwards, whether or not saving succeeded.
void GesCambi::conferma()
{
    // The cell being edited counts.
    for (auto* ed : m_griglia->findChildren<QLineEdit*>(QStringLiteral("EditorRapporto"))) {
        // Committing sends the text through the item and cellaCambiata into m_righe, so it must
        // come before SalvaCambi. Hidden editors are passed over, as a closed one may linger until
        // Qt deletes it.
        if (ed->isVisible()) {
            QAbstractItemDelegate* d = m_griglia->itemDelegateForColumn(2);
            emit d->commitData(ed);
            emit d->closeEditor(ed);
        }
    }
    MostraClessidra();
    // Saved under the date the rates were loaded for, not under whatever the boxes hold now.
    const EsitoDb e = SalvaCambi(m_righe, m_data);
    TogliClessidra();
    if (!e) {
        // Nothing was stored: say so; the typed rates stay on the screen.
        MsgBox(QStringLiteral("CAMBI NON MEMORIZZATI\n") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        m_griglia->setFocus(Qt::OtherFocusReason);
    }
}

// Opens the currency editor, then reloads the list because its currencies may have changed. The
// inner block destroys the editor before the reload.
void GesCambi::monete()
{
    saltaControllo();
    {
        AggNazioni editor(this);
        MostraModale(&editor);
    }
    caricaValute();
    riempiCambi();
}

// Hands the current row's code to the opener through gCodScelto and closes as accepted; without a
// valid current row nothing happens.
void GesCambi::scegli()
{
    const int r = m_griglia->currentRow();
    if (r < 0 || r >= m_righe.size()) return;
    gCodScelto = m_righe[r].codice;
    m_uscita = true;
    accept();
}

// Takes a dropped row to its new place, keeps it current, and stores the order of the whole list
// by passing all the codes in sequence.
void GesCambi::spostaRiga(int da, int a)
{
    SpostaRiga(m_righe, da, a);
    mostraRighe();
    m_griglia->setCurrentCell(a, 0);
    QStringList codici;
    for (const RigaCambio& r : m_righe) codici << r.codice;
    MostraClessidra();
    const EsitoDb e = SalvaOrdineValute(codici);
    TogliClessidra();
    if (!e) MsgBox(QStringLiteral("Errore in apertura tabella NAZIONI"));
}

bool GesCambi::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (o == m_griglia->viewport()) {
        // The filter is installed before the drag helper exists, hence the null test. Events the
        // helper handles go no further.
        if (m_trascina && m_trascina->gestisci(e)) return true;
    } else if (tipo == QEvent::FocusIn) {
        for (int i = 1; i <= 3; ++i)
            if (o == m_txt[i] && !m_uscita) {
                gNumErrore = 0;
                // Remembered for controllaData, which compares it with the text on leaving to see
                // whether the date was changed.
                m_valoreEntrata[i] = m_txt[i]->text().trimmed();
                m_txt[i]->selectAll();
            }
    } else if (tipo == QEvent::MouseButtonPress && o == m_cmdRp[0]) {
        // The exit is marked on the press already, ahead of the click signal that comes with the
        // release, so the date check does not stand in its way.
        m_uscita = true;
    }
    return Schermata::eventFilter(o, e);
}

// Gives Enter and the vertical arrows their meaning on this screen. True means the key has been
// dealt with; false lets it take its normal course.
bool GesCambi::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QWidget* f = QApplication::focusWidget();
    const bool inGriglia = f && (f == m_griglia || m_griglia->isAncestorOf(f));
    if (inGriglia) {
        if (!invio) return false;
        // The open rate editor must receive Enter itself, so that it commits and closes.
        if (f->objectName() == QLatin1String("EditorRapporto")) return false;
        if (m_modo == 3) {
            scegli();
        } else if (m_griglia->currentRow() + 1 < m_griglia->rowCount()) {
            // Enter goes down one row in the same column; on the last row it stays put, yet the
            // key is still consumed.
            m_griglia->setCurrentCell(m_griglia->currentRow() + 1, qMax(0, m_griglia->currentColumn()));
        }
        return true;
    }
    int box = 0;
    for (int i = 1; i <= 3; ++i)
        if (f == m_txt[i]) box = i;
    if (box && invio) {
        // Enter walks through day, month and year and then into the grid; each move leaves a box
        // and so has it checked.
        if (box == 3)
            m_griglia->setFocus(Qt::TabFocusReason);
        else
            m_txt[box + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (box && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        // The arrows go round: Up from the day gives 0 and becomes 3, Down from the year gives 4
        // and becomes 1.
        int altro = k == Qt::Key_Up ? box - 1 : box + 1;
        if (altro < 1) altro = 3;
        if (altro > 3) altro = 1;
        m_txt[altro]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (invio) return true;  // outside the grid Enter types nothing
    return false;
}
