/*
 * Keeps the register of mandates and their holders: three boxes for mandate, client code and
 * client name select the rows of a list, and the buttons act on the pair in the boxes. Text typed
 * in box 1, or leaving box 2 or 3, loads the list through CaricaIntestatari, and a row chosen
 * there goes back to the boxes through scriviBox. gestisci and registra begin with prologo, which
 * turns the boxes into the globals, and finish with fineAzione, which loads the list again. The
 * flags m_marcaBottone, m_marcaLista, m_scrivo and gSaltaControllo tell the user's moves from the
 * program's own. With the check box ticked the same list holds joint mandates instead.
 */
#include "mandates/ui/GesMand.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/AggCoint.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/Caratteristiche.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/GesMand1.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Register rows carry their mandate and client under these roles. Rows of joint mandates keep
// another number under the same Qt::UserRole, so the check box must be looked at before the data
// is read.
constexpr int kRuoloMandato = Qt::UserRole;
constexpr int kRuoloCliente = Qt::UserRole + 1;

// The colour is packed with red in the lowest byte, so 0x0000FF is pure red; handing the number
// straight to QColor would swap red and blue.
void sfondo(QWidget* w, quint32 c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    w->setPalette(p);
}

// Empty or non-numeric text gives 0, which callers take as no client. A fraction is cut off, not
// rounded.
qint32 numero(const QString& t)
{
    double v = 0;
    return TestoNumerico(t.trimmed(), &v) ? qint32(v) : 0;
}

const bool registrata = RegistraSchermata(QStringLiteral("GesMand"), [] { return new GesMand; });

} // namespace

GesMand::GesMand(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesMand"));
    setWindowTitle(QStringLiteral("GESTIONE MANDATI ED INTESTATARI"));

    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    for (int i = 1; i <= 3; ++i) {
        m_txt[i] = new QLineEdit(this);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->installEventFilter(this);
        boxes->addWidget(m_txt[i], i == 3 ? 1 : 0);
        registraControllo(m_txt[i], [this, i] { return boxLasciato(i); });
        // textChanged also fires for text set by the program, which is why testoCambiato needs
        // m_scrivo; textEdited fires only for the user's editing, so a box filled by the program
        // does not move the focus on.
        connect(m_txt[i], &QLineEdit::textChanged, this, [this, i] { testoCambiato(i); });
        connect(m_txt[i], &QLineEdit::textEdited, this, [this, i] { TabSeCampoPieno(m_txt[i]); });
    }
    m_txt[2]->setMaxLength(6);
    m_txt[2]->setFixedWidth(PixelDaTwips(900));
    m_txt[3]->setMaxLength(35);
    InstallaFiltro(m_txt[1], FiltraTastoMaiuscolo);
    InstallaFiltro(m_txt[2], FiltraTastoCifre);
    InstallaFiltro(m_txt[3], FiltraTastoMaiuscolo);
    for (int i = 2; i <= 3; ++i)
        ImpostaRicerca(m_txt[i], [this, i] { ricerca(i); });
    m_check = new QCheckBox(QStringLiteral("Cointestati"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    boxes->addWidget(m_check);
    layout->addLayout(boxes);

    auto* comandi = new QHBoxLayout;
    const char* didascalie[4] = {"&GESTISCI", "&USCITA", "&MOD. INTESTATARIO", "&CONFERMA"};
    for (int i : {0, 3, 2, 1}) {
        m_cmdRt[i] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        Schermata::nomina(m_cmdRt[i], QStringLiteral("cmdRt"), i);
        m_cmdRt[i]->installEventFilter(this);
        comandi->addWidget(m_cmdRt[i]);
    }
    layout->addLayout(comandi);

    // Title and rows are single texts with their columns lined up by blanks, so both need the same
    // fixed-pitch font.
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);
    m_lbTit = new QLabel(this);
    m_lbTit->setObjectName(QStringLiteral("lbTit"));
    m_lbTit->setFont(courier);
    layout->addWidget(m_lbTit);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(courier);
    // Rows are placed by their text, so an item's row is not its order of insertion and has to be
    // asked of the list.
    m_lista->setSortingEnabled(true);
    m_lista->installEventFilter(this);
    // A list view gets mouse events on its viewport and focus events on itself, so both are
    // watched.
    m_lista->viewport()->installEventFilter(this);
    m_lista->viewport()->setMouseTracking(true);
    layout->addWidget(m_lista, 1);

    auto* aiuto = new QLabel(QStringLiteral("Doppio click per gestire il mandato"), this);
    aiuto->setObjectName(QStringLiteral("Picture1"));
    aiuto->setAutoFillBackground(true);
    aiuto->setFrameShape(QFrame::Box);
    aiuto->adjustSize();
    m_tip = aiuto;
    m_tip->hide();
    setMouseTracking(true);
    installEventFilter(this);
    m_lbTit->installEventFilter(this);
    m_lbTit->setMouseTracking(true);

    // The caption decides what the button does. mostraPulsanti writes it, and a change of the text
    // there must be made here too, or the button would register instead of opening the mandate.
    connect(m_cmdRt[0], &QPushButton::clicked, this, [this] {
        if (m_cmdRt[0]->text() == QLatin1String("&GESTISCI"))
            gestisci();
        else
            registra();
    });
    connect(m_cmdRt[3], &QPushButton::clicked, this, &GesMand::registra);
    connect(m_cmdRt[2], &QPushButton::clicked, this, &GesMand::modificaIntestatario);
    connect(m_cmdRt[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_check, &QCheckBox::clicked, this, &GesMand::cointestati);
    connect(m_lista, &QListWidget::itemClicked, this, &GesMand::scegliRiga);
    // scegliRiga fills the boxes, shows the button and sets its caption to &GESTISCI, so the click
    // that follows opens the mandate. Rows of joint mandates have no such action.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (m_check->isChecked() || !item) return;
        m_tip->hide();
        scegliRiga(item);
        m_cmdRt[0]->click();
    });

    // Load: the held tables first; without them the screen is not set up.
    ApriCointestatari();
    if (!gApertoCointestatari) return;
    ApriClienti();
    if (!gApertoClienti) return;
    ApriMandati();
    if (!gApertoMandati) return;
    // Stays false when a table could not be opened, and attivata then leaves the boxes alone.
    m_caricato = true;
    PosizionaSottoMenu(this);
    gSaltaControllo = false;
    gEstraiTutto = 0;
    m_txt[1]->setMaxLength(gLungMaxMandato);
    // 120 twips a character and 120 to spare: a maximum length of 10 gives 1320 twips.
    m_txt[1]->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 120));
    sfondo(m_txt[1], RGB(255, 255, 255));
    // These widths lay out the title, build the rows and take them apart again, so they must be
    // set before the first CaricaIntestatari.
    m_colonne = LarghezzeRegistroMandati(gLungMaxMandato);
    m_lbTit->setText(TitoloRegistroMandati(m_colonne));
    m_cmdRt[0]->hide();
    m_cmdRt[3]->hide();
    m_cmdRt[1]->show();
    adjustSize();
    m_larghezzaIniziale = width();
    setMinimumSize(m_larghezzaIniziale, PixelDaTwips(3600));
}

// QDialog's reject also comes through done, so the exit button closes the tables here as well.
void GesMand::done(int r)
{
    ChiudiMandati();
    ChiudiCointestatari();
    ChiudiClienti();
    Schermata::done(r);
}

void GesMand::resizeEvent(QResizeEvent* e)
{
    Schermata::resizeEvent(e);
    m_tip->raise();
}

// While m_scrivo is set, testoCambiato does not load the list. Without it, writing the mandate
// from scegliRiga would clear the list and delete the item just clicked. The former value is put
// back rather than false, so a caller that has set the flag keeps it.
void GesMand::scriviBox(int i, const QString& t)
{
    const bool prima = m_scrivo;
    m_scrivo = true;
    m_txt[i]->setText(t);
    // The check of the box left runs once the focus has arrived here: what it writes counts as
    // the text this box had when it got the focus.
    if (m_txt[i]->hasFocus()) m_allIngresso[i] = t;
    m_scrivo = prima;
}

void GesMand::attivata()
{
    if (!m_caricato) return;
    const QString m = gCodMandato.trimmed();
    // Set directly and not through scriviBox, so that the change loads the list. An activation
    // with the same mandate changes no text and loads nothing.
    if (!m.isEmpty()) m_txt[1]->setText(m);
}

// A write by the program still makes its box the current one; only the loading is left out. Box 1
// loads from the second character: "A" leaves the list as it is, "AB" reads it.
void GesMand::testoCambiato(int i)
{
    if (m_marcaBottone) return;
    m_corrente = i;
    if (m_scrivo) return;
    if (i == 1 && m_txt[1]->text().trimmed().size() >= 2) CaricaIntestatari();
}

bool GesMand::keyPreview(QKeyEvent* e)
{
    int i = 0;
    for (int k = 1; k <= 3; ++k)
        if (QApplication::focusWidget() == m_txt[k]) i = k;
    // The keypad modifier is let through because the Enter key of the keypad carries it; other
    // modifiers leave the key to the normal handling.
    if (i == 0 || (e->modifiers() & ~Qt::KeypadModifier)) return false;
    const int k = e->key();
    if (k == Qt::Key_Down || k == Qt::Key_Return || k == Qt::Key_Enter) {
        // The boxes form a ring: forward 1, 2, 3 and back to 1, with Up going from 1 to 3.
        m_corrente = i == 3 ? 1 : i + 1;
        m_txt[m_corrente]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (k == Qt::Key_Up) {
        m_corrente = i == 1 ? 3 : i - 1;
        m_txt[m_corrente]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool GesMand::eventFilter(QObject* o, QEvent* e)
{
    // Events of children that arrive while the controls are still being made.
    if (!m_lista || !m_tip) return Schermata::eventFilter(o, e);
    for (int i = 1; i <= 3; ++i)
        if (o == m_txt[i] && e->type() == QEvent::FocusIn) boxEntrato(i);
    // A press on a button marks it, so that boxLasciato lets the user leave a half-filled box
    // without an error message.
    for (QPushButton* b : m_cmdRt)
        if (o == b && e->type() == QEvent::MouseButtonPress) m_marcaBottone = true;
    if (o == m_lista) {
        if (e->type() == QEvent::FocusIn) {
            // An empty list does not keep the focus; it goes back to the box last used.
            if (m_lista->count() == 0) {
                m_txt[m_corrente]->setFocus();
            } else {
                m_marcaLista = true;
                if (m_selezionata < 0) m_selezionata = 0;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // In register mode the selected row is taken over once more, so boxes and row agree
            // when the list is left. Only the highlight is cleared: m_selezionata keeps the row
            // for modificaIntestatario.
            m_marcaLista = false;
            if (!m_check->isChecked() && m_lista->currentItem() && m_lista->currentItem()->isSelected())
                scegliRiga(m_lista->currentItem());
            m_lista->clearSelection();
        }
    }
    if (o == m_lista->viewport() && e->type() == QEvent::MouseButtonPress) m_marcaLista = true;
    if (o == m_lista->viewport() && e->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        // The hint shows only over the left 1800 twips of the rows, shifted from the pointer: at
        // 1000 across and 300 down it is placed at 1400 and 1000.
        if (m_lista->count() > 0 && TwipsDaPixel(p.x()) < 1800) {
            m_tip->move(PixelDaTwips(TwipsDaPixel(p.x()) + 400), PixelDaTwips(TwipsDaPixel(p.y()) + 700));
            m_tip->show();
            m_tip->raise();
        } else {
            m_tip->hide();
        }
    }
    if ((o == this || o == m_lbTit || o == m_txt[1] || o == m_txt[2] || o == m_txt[3]) &&
        (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove))
        m_tip->hide();
    return Schermata::eventFilter(o, e);
}

// The buttons disappear because the pair they would act on may now change. The text on entry is
// kept so that controllaCampo can tell whether the name was touched.
void GesMand::boxEntrato(int i)
{
    m_corrente = i;
    m_cmdRt[0]->hide();
    m_cmdRt[3]->hide();
    m_allIngresso[i] = m_txt[i]->text();
    gValorePrecedente = m_txt[i]->text().trimmed();
    gSaltaControllo = false;
    gNumErrore = 0;
    QLineEdit* b = m_txt[i];
    // Queued because a mouse click that brings the focus goes on to place the cursor, which would
    // undo a selection made at once.
    QMetaObject::invokeMethod(
        b, [b] { b->selectAll(); }, Qt::QueuedConnection);
}

// True lets the user go on. The button mark is used up by one call, so the next box is checked
// again. Box 1 is not loaded here because it loads while being typed. Once all three boxes are
// filled, the buttons appear, with &GESTISCI for a pair already in the register and &INSERISCI for
// a new one.
bool GesMand::boxLasciato(int i)
{
    if (m_marcaLista || gSaltaControllo) return true;
    if (m_marcaBottone) {
        m_marcaBottone = false;
        return true;
    }
    if (!controllaCampo(i)) return false;
    if (i == 2 || i == 3) CaricaIntestatari();
    if (!m_txt[1]->text().trimmed().isEmpty() && !m_txt[2]->text().trimmed().isEmpty() &&
        !m_txt[3]->text().trimmed().isEmpty()) {
        mostraPulsanti(EsisteIntestatario(m_txt[1]->text(), numero(m_txt[2]->text())));
        m_cmdRt[0]->setFocus();
    }
    return true;
}

// n is both the number of the error and the box that gets the focus back, so it must be 1 to 3.
// The result is false in all cases, so a check can return it directly.
bool GesMand::messaggioErrore(int n)
{
    gNumErrore = n;
    QString t;
    switch (n) {
    case 1:
        t = QStringLiteral("MANDATO FORMALMENTE RERRATO") + QLatin1Char('\n') + QStringLiteral("minimo ") +
            QString::number(gLungMinMandato) + QStringLiteral(" e massimo ") + QString::number(gLungMaxMandato) +
            QStringLiteral(" caratteri");
        break;
    case 2:
        t = QStringLiteral("CODICE CLIENTE INESISTENTE");
        break;
    default:
        t = QStringLiteral("CLIENTE NON CODIFICATO");
        break;
    }
    gRisposta = int(MsgBox(t, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    rimandaFocus(m_txt[n]);
    return false;
}

bool GesMand::controllaCampo(int i)
{
    gNumErrore = 0;
    const QString t = m_txt[i]->text().trimmed();
    if (i == 1) {
        if (t.isEmpty()) return true;
        return (t.size() >= gLungMinMandato && t.size() <= gLungMaxMandato) || messaggioErrore(1);
    }
    if (i == 2) {
        // An empty code is allowed, but the name goes with it, so that no name is left without its
        // code.
        if (t.isEmpty()) {
            scriviBox(3, QString());
            return true;
        }
        // The answer comes through the globals: gCodCliente is 0 when the code is unknown,
        // otherwise gCliente holds the name.
        LeggiNomeCliente(numero(t));
        if (gCodCliente == 0) return messaggioErrore(2);
        scriviBox(3, gCliente.NomeVideo);
        return true;
    }
    // A name unchanged since the box was entered is not searched again; with several namesakes the
    // list would otherwise open each time the box is left.
    if (t.isEmpty() || m_txt[3]->text() == m_allIngresso[3]) return true;
    ListaCli* lista = ListaCliIstanza();
    lista->ancheChiusi()->setChecked(false);
    gListaCliAttiva = false;
    const int trovati = lista->CercaNomi(t);
    if (trovati == 0) return messaggioErrore(3);
    // A single match is taken without asking; the search has already put it in gCodCliente and
    // gCliente.
    if (trovati == 1) {
        scriviBox(2, QString::number(gCodCliente));
        scriviBox(3, gCliente.NomeVideo);
        return true;
    }
    gListaCliTop = TwipsDaPixel(y() + m_txt[3]->mapTo(this, QPoint(0, 0)).y() + m_txt[3]->height()) + 360;
    gListaCliLeft = TwipsDaPixel(x());
    // Set to 0 so that a positive value afterwards can only mean a choice made in the list.
    gCodCliente = 0;
    // While the list is open, the mark makes testoCambiato return at once and lets the next
    // boxLasciato pass without a check.
    m_marcaBottone = true;
    MostraModale(lista);
    m_marcaBottone = false;
    if (gCodCliente > 0) {
        scriviBox(2, QString::number(gCodCliente));
        scriviBox(3, gCliente.NomeVideo);
        return true;
    }
    // No choice was made: the old code would no longer belong to the name typed, so it goes, and
    // the user stays in box 3.
    scriviBox(2, QString());
    rimandaFocus(m_txt[3]);
    return false;
}

// Opens the client search for the current box, starting from the typed name when that is box 3.
// Both flags are up meanwhile, so neither the loss of focus nor the writing below starts a check
// or a loading. If nothing is chosen, the boxes stay as they were.
void GesMand::ricerca(int i)
{
    if (i != m_corrente) return;
    gSaltaControllo = true;
    m_scrivo = true;
    gCliente.CliCodiceFiscale = QString();
    gCliente.CliRagsoc = QString();
    if (i == 3) gCliente.CliRagsoc = m_txt[3]->text().trimmed();
    gCodCliente = 0;
    MostraChkCliC(this);
    if (gCodCliente > 0) {
        m_txt[2]->setText(QString::number(gCodCliente));
        m_txt[3]->setText(gCliente.CliRagsoc.trimmed());
        // m_corrente may have moved: testoCambiato updates it during the two writes above, so a
        // search begun in box 2 can end with the focus in box 3.
        m_txt[m_corrente]->setFocus();
    }
    m_scrivo = false;
    gSaltaControllo = false;
}

// Loads by mandate when box 1 has text, otherwise by client. With neither, the list stays as it
// is. m_selezionata is dropped because its row number means nothing in the new list, and m_modo
// records the kind of search for gestisci.
void GesMand::CaricaIntestatari()
{
    const QString m = m_txt[1]->text().trimmed();
    const qint32 c = numero(m_txt[2]->text());
    if (m.isEmpty() && c == 0) return;
    MostraClessidra();
    m_lista->clear();
    m_selezionata = -1;
    if (m.isEmpty()) LeggiNomeCliente(c);
    EsitoDb e;
    const QStringList righe = RigheRegistroMandati(m_colonne, m, c, &e);
    for (const QString& r : righe) {
        auto* item = new QListWidgetItem(r);
        // Mandate and client are taken out of the row's text once, here, so that choosing a row
        // needs no parsing.
        item->setData(kRuoloMandato, MandatoDaRigaRegistro(m_colonne, r));
        item->setData(kRuoloCliente, ClienteDaRigaRegistro(m_colonne, r));
        m_lista->addItem(item);
    }
    m_modo = m.isEmpty() ? QStringLiteral("C") : QStringLiteral("M");
    TogliClessidra();
}

void GesMand::scegliRiga(QListWidgetItem* item)
{
    if (!item || item->text().trimmed().isEmpty()) return;
    // Noted before the joint case returns, since modificaIntestatario needs the row in that mode
    // as well.
    m_selezionata = m_lista->row(item);
    if (m_check->isChecked()) return;
    gCodMandato = item->data(kRuoloMandato).toString();
    const qint32 cliente = item->data(kRuoloCliente).toInt();
    scriviBox(1, gCodMandato);
    scriviBox(2, QString::number(cliente));
    // Must come before box 3 is written, because the name is taken from gCliente.
    LeggiNomeCliente(cliente);
    scriviBox(3, gCliente.CliRagsoc.trimmed());
    mostraPulsanti(true);
}

void GesMand::mostraPulsanti(bool gestisci)
{
    m_cmdRt[0]->setText(gestisci ? QStringLiteral("&GESTISCI") : QStringLiteral("&INSERISCI"));
    m_cmdRt[0]->show();
    m_cmdRt[3]->show();
}

// Makes the globals agree with the boxes before an action. The client is read again from its code,
// so the code decides and the name in box 3 is rewritten to match; a code that is no number gives
// client 0.
void GesMand::prologo()
{
    gNumErrore = 0;
    gCodMandato = m_txt[1]->text().trimmed();
    gCliente.CliRagsoc = QString();
    const QString t = m_txt[2]->text().trimmed();
    double v = 0;
    if (TestoNumerico(t, &v)) {
        LeggiNomeCliente(qint32(v));
    } else {
        gCodCliente = 0;
    }
    gDataDa = 0;
    gImportoAcquisto = 0;
    scriviBox(3, gCliente.CliRagsoc.trimmed());
}

void GesMand::gestisci()
{
    prologo();
    {
        GesMand1 caratteristiche(this);
        MostraModale(&caratteristiche);
    }
    // Empties the part that was not searched for, so that fineAzione shows the wider list: after a
    // search by client all the mandates of that client, after one by mandate all its holders.
    if (m_modo == QLatin1String("C")) {
        scriviBox(1, QString());
    } else {
        scriviBox(2, QString());
        scriviBox(3, QString());
    }
    fineAzione();
}

void GesMand::registra()
{
    prologo();
    // Copied because the steps that follow may change the globals; they are written back before
    // GesMand1 opens.
    const QString mandato = gCodMandato;
    const qint32 cliente = gCodCliente;
    if (mandato.isEmpty() || cliente == 0) {
        // Nothing to register: the check of the box that is wrong says why.
        if (mandato.isEmpty())
            m_txt[1]->setFocus();
        else
            messaggioErrore(2);
        // The early exits do not reach fineAzione, so they clear the mark themselves; left set, it
        // would let the next box go unchecked.
        m_marcaBottone = false;
        return;
    }
    // Confirmation is asked only when the mandate already has another holder, that is, when this
    // client would become a joint one.
    if (AltroIntestatario(mandato, cliente) &&
        MsgBox(QStringLiteral("Confermi la cointestazione indicata"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("COINTESTATO"), 2) != MbRisposta::Yes) {
        m_marcaBottone = false;
        return;
    }
    const EsitoCreaMandato e = RegistraIntestatario(mandato, cliente);
    if (!e.esito.ok) {
        MsgBox(QStringLiteral("Errore in scrittura: operazione impossibile") + QLatin1Char('\n') + e.esito.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    } else if (e.nuovo) {
        gCodMandato = mandato;
        gCodCliente = cliente;
        GesMand1 caratteristiche(this);
        MostraModale(&caratteristiche);
    }
    // The mandate stays in box 1, so the list loaded next shows its holders as they now stand.
    scriviBox(2, QString());
    scriviBox(3, QString());
    fineAzione();
}

void GesMand::modificaIntestatario()
{
    gNumErrore = 0;
    const bool congiunti = m_check->isChecked();
    QListWidgetItem* riga = m_selezionata >= 0 ? m_lista->item(m_selezionata) : nullptr;
    if (congiunti && riga) {
        // The two date globals carry numbers of the chosen row to AggCoint. The second is cut from
        // the text after the mandate column: with a width of 10 it is the six characters from
        // position 11.
        gDataA = riga->data(Qt::UserRole).toInt();
        gDataDa = numero(riga->text().mid(m_colonne.mandato + 1, 6));
    } else {
        gDataDa = gDataA = 0;
    }
    gDatiVariati = false;
    {
        AggCoint agg(this);
        MostraModale(&agg);
    }
    // Set back to 0 because other screens read them as dates; EleMovCl, for one, would take a
    // leftover gDataA as its valuation date.
    gDataDa = gDataA = 0;
    if (congiunti) {
        if (gDatiVariati) {
            m_check->setChecked(true);
            // Called directly because setChecked does not emit clicked, the signal that otherwise
            // starts the reading.
            cointestati();
        }
        m_marcaBottone = false;
        return;
    }
    fineAzione();
}

// The list is loaded from what the caller left in the boxes, so any clearing has to be done before
// this call.
void GesMand::fineAzione()
{
    CaricaIntestatari();
    m_cmdRt[0]->hide();
    m_cmdRt[3]->hide();
    m_marcaBottone = false;
    m_txt[2]->setFocus();
}

void GesMand::cointestati()
{
    for (int i = 1; i <= 3; ++i)
        scriviBox(i, QString());
    m_corrente = 3;
    m_lista->clear();
    m_selezionata = -1;
    // Without the tick the list stays empty until the next search by mandate or client.
    if (!m_check->isChecked()) return;
    MostraClessidra();
    // Repeats the reading as long as it fails and the user chooses Retry. Rows are added only
    // after a success, so a repeated attempt cannot leave duplicates; giving up leaves the list
    // empty.
    for (;;) {
        EsitoDb e;
        const QList<RigaMandatoCointestato> righe = RigheMandatiCointestati(m_colonne, &e);
        if (e.ok) {
            for (const RigaMandatoCointestato& r : righe) {
                auto* item = new QListWidgetItem(r.testo);
                item->setData(Qt::UserRole, r.ultimo);
                m_lista->addItem(item);
            }
            break;
        }
        const QString testo = QStringLiteral("ERRORE IN APERTURA RECORDSET") + QLatin1Char('\n') +
                              QString::number(e.numero) + QStringLiteral(": ") + e.errore;
        if (MsgBox(testo, MbPulsanti::RetryCancel, MbIcona::Critica, QStringLiteral("ERRORE APERTURA TABELLA")) !=
            MbRisposta::Retry)
            break;
    }
    TogliClessidra();
}
