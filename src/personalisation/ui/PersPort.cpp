/*
 * Lets the user pick a client and period, see that client's portfolio analysis in grids, edit its
 * personalised setting and then confirm, restore, print or delete it. The header boxes drive
 * EstraiDatiCliente, which rebuilds the working copy in the table named by gTabTransitorio;
 * AnalizzaPersonalizzazione then computes m_stato from it and shows the grids, so the copy must
 * exist before the analysis. A client already current when the screen loads locks the client
 * boxes; without one, the list of personalised clients is loaded to browse. State passes to and
 * from the other screens through globals such as gCodCliente, gDatiVariati and gNumErrore. Focus
 * changes are handled one event-loop turn late, and m_salta, m_flagLista and gSaltaControllo tell
 * those late handlers what to skip.
 */
#include "personalisation/ui/PersPort.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesTipEC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "personalisation/ImpostazionePortafoglio.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

const QString kTitolo = QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO");
// gTabTransitorio is set back to this name at every activation and before each extraction, since
// another screen may have pointed it at its own table.
const QString kTabella = QStringLiteral("MovCkPersCli");
// List-type context of the setting's working copy and first date.
constexpr int kContesto = 4;

// Unlike trimmed(), it keeps leading spaces: "  ROSSI  " becomes "  ROSSI". Text made only of
// spaces becomes empty.
QString senzaSpaziFinali(const QString& t)
{
    int n = int(t.size());
    while (n > 0 && t.at(n - 1).isSpace()) --n;
    return t.left(n);
}

} // namespace

// Only builds the controls and menus; clients, dates and the net/gross choice are read in Load.
PersPort::PersPort(QWidget* parent) : SchermataFiglia(QStringLiteral("PersPort"), true, parent)
{
    setWindowTitle(kTitolo);
    costruisciControlli();
    costruisciMenu();
}

PersPort::~PersPort() = default;

// ---- Controls ------------------------------------------------------------------------------------

void PersPort::costruisciControlli()
{
    m_testa = new QWidget(this);
    m_testa->setObjectName(QStringLiteral("pctTesta"));
    auto* v = new QVBoxLayout(m_testa);
    v->setContentsMargins(4, 2, 4, 2);
    auto* riga = new QHBoxLayout;
    v->addLayout(riga);

    m_picture3 = new QWidget(m_testa);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    auto* p3 = new QHBoxLayout(m_picture3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->setSpacing(2);
    p3->addWidget(new QLabel(QStringLiteral("cli. "), m_picture3));
    for (int i = 0; i < 2; ++i) {
        m_lbRec[size_t(i)] = new QLabel(QStringLiteral("0"), m_picture3);
        m_lbRec[size_t(i)]->setObjectName(QStringLiteral("LbRec(%1)").arg(i));
        QPalette p = m_lbRec[size_t(i)]->palette();
        p.setColor(QPalette::WindowText, i == 0 ? QColor(0, 128, 0) : QColor(0, 0, 128));
        m_lbRec[size_t(i)]->setPalette(p);
        p3->addWidget(m_lbRec[size_t(i)]);
        if (i == 0) p3->addWidget(new QLabel(QStringLiteral("/"), m_picture3));
    }
    const QString nomiSpin[3] = {QStringLiteral("SbCli"), QStringLiteral("SpinButton1(0)"), QStringLiteral("SpinButton1(1)")};
    for (int i = 0; i < 3; ++i) {
        auto* spin = new SpinButton(Qt::Horizontal, m_picture3);
        spin->setObjectName(nomiSpin[i]);
        // A press takes the focus, so the box or the list being left sees where it went.
        spin->PrendeFuoco(true);
        // Spin i takes slots 2i (down arrow) and 2i+1 (up arrow), and versiSpin is laid out in the
        // same order. Spin 1 therefore fills slots 2 and 3, which read 'P' and 'U'.
        m_spin[size_t(i * 2)] = spin->frecciaGiu();
        m_spin[size_t(i * 2 + 1)] = spin->frecciaSu();
        p3->addWidget(spin);
    }
    const QChar versi[6] = {QLatin1Char('-'), QLatin1Char('+'), QLatin1Char('P'), QLatin1Char('P'), QLatin1Char('U'),
                            QLatin1Char('U')};
    // SpinButton1(0) and (1) both go to the ends: down the first client, up the last.
    const QChar versiSpin[6] = {versi[0], versi[1], QLatin1Char('P'), QLatin1Char('U'), QLatin1Char('P'), QLatin1Char('U')};
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = m_spin[size_t(i)];
        b->installEventFilter(this);
        const QChar verso = versiSpin[i];
        connect(b, &QToolButton::clicked, this, [this, verso] {
            // SpostaCliente extracts data and pumps events on the way, so a queued check of the
            // box or list just left could run in the middle of it. The flag makes that check step
            // aside, also when the click came from the keyboard and no mouse press raised it.
            m_salta = true;
            SpostaCliente(verso);
        });
    }
    riga->addWidget(m_picture3);

    // Boxes are numbered 1 to 8 throughout: client code, client name, then day, month and year of
    // the start (3 to 5) and of the end (6 to 8). The checks and the focus moves do arithmetic on
    // these numbers, so they must stay consecutive.
    auto box = [this](int n, int lunghezza, int larghezzaTwips, QWidget* parent) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        b->setMaxLength(lunghezza);
        b->setFixedWidth(PixelDaTwips(larghezzaTwips));
        b->installEventFilter(this);
        m_txt[size_t(n)] = b;
        // textEdited comes from the user's typing and not from setText, so dates written by the
        // code don't push the focus on.
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempimento && b->text().size() >= b->maxLength()) TabSeCampoPieno(b);
        });
        return b;
    };
    riga->addWidget(box(1, 6, 800, m_testa));
    {
        QPalette p = m_txt[1]->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 128));
        m_txt[1]->setPalette(p);
    }
    InstallaFiltro(m_txt[1], FiltraTastoCifre);
    riga->addWidget(box(2, 35, 3600, m_testa));
    InstallaFiltro(m_txt[2], FiltraTastoMaiuscolo);

    m_picture2 = new QWidget(m_testa);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    auto* p2 = new QHBoxLayout(m_picture2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->setSpacing(2);
    for (int lato = 0; lato < 2; ++lato) {
        p2->addWidget(new QLabel(lato == 0 ? QStringLiteral("Dal ") : QStringLiteral("al "), m_picture2));
        // Side 0 starts at box 3 and side 1 at box 6; calendario uses the same rule.
        const int primo = 3 + 3 * lato;
        p2->addWidget(box(primo, 2, 400, m_picture2));
        p2->addWidget(box(primo + 1, 2, 400, m_picture2));
        p2->addWidget(box(primo + 2, 4, 650, m_picture2));
        m_cmdData[size_t(lato)] = new QPushButton(QStringLiteral(">"), m_picture2);
        m_cmdData[size_t(lato)]->setObjectName(QStringLiteral("cmdData(%1)").arg(lato));
        m_cmdData[size_t(lato)]->setFixedWidth(PixelDaTwips(300));
        connect(m_cmdData[size_t(lato)], &QPushButton::clicked, this, [this, lato] { calendario(lato); });
        p2->addWidget(m_cmdData[size_t(lato)]);
    }
    riga->addWidget(m_picture2);

    riga->addWidget(new QLabel(QStringLiteral("sul"), m_testa));
    m_combo1 = new QComboBox(m_testa);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->installEventFilter(this);
    // activated is emitted for a user's choice only, so the setCurrentIndex in Load doesn't start
    // an analysis.
    connect(m_combo1, &QComboBox::activated, this, [this] { cambioNettoLordo(); });
    riga->addWidget(m_combo1);
    m_check1 = new QCheckBox(QStringLiteral("marriage"), m_testa);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setChecked(true);
    connect(m_check1, &QCheckBox::clicked, this, [this] { clicMarriage(); });
    riga->addWidget(m_check1);
    m_lbUltData = new QLabel(m_testa);
    m_lbUltData->setObjectName(QStringLiteral("lbUltData"));
    riga->addWidget(m_lbUltData);
    riga->addStretch(1);

    const char* const testi[3] = {"&USCITA", "&RIPRISTINA", "&CONFERMA"};
    // The loop runs backwards so that the buttons stand as CONFERMA, RIPRISTINA, USCITA from left
    // to right while keeping their indexes.
    for (int i : {2, 1, 0}) {
        m_command1[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), m_testa);
        m_command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_command1[size_t(i)]->installEventFilter(this);
        riga->addWidget(m_command1[size_t(i)]);
    }
    connect(m_command1[0], &QPushButton::clicked, this, [this] {
        // The restore button is shown when a grid value changes (valoreVariato), and pressing any
        // of the three buttons puts it away until the next edit.
        m_command1[1]->hide();
        uscita();
    });
    connect(m_command1[1], &QPushButton::clicked, this, [this] {
        m_command1[1]->hide();
        ripristina();
    });
    connect(m_command1[2], &QPushButton::clicked, this, [this] {
        m_command1[1]->hide();
        conferma();
    });

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), m_testa);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    v->addWidget(m_msgAspetta);

    // The cast needs the base class to have installed a QVBoxLayout. Only the header goes into it
    // here: the grids are placed by disponi and the list by MostraElencoClienti.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_testa, 0);

    m_griglie = new GriglieAnalisi(OspiteAnalisi::Impostazione, gModoPersonalizzazione != 0, this);
    // Passed as a function, so that the grids read the code box as it stands when they ask and not
    // as it was when the screen was built.
    m_griglie->impostaBoxCliente([this] { return m_txt[1]->text(); });
    connect(m_griglie, &GriglieAnalisi::analisiRichiesta, this, &PersPort::richiestaGriglie);
    connect(m_griglie, &GriglieAnalisi::valoreVariato, this, [this] { m_command1[1]->show(); });
    // 0 means that no header box is current; eventFilter then leaves F4, Enter and the arrows out
    // of the box handling.
    connect(m_griglie, &GriglieAnalisi::grigliaAttivata, this, [this] { m_campoCorrente = 0; });
    for (int i = 0; i < 3; ++i) m_griglie->griglia(i)->installEventFilter(this);

    m_listCli = new QListWidget(this);
    m_listCli->setObjectName(QStringLiteral("ListCli"));
    m_listCli->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_listCli->installEventFilter(this);
    m_listCli->viewport()->installEventFilter(this);
    // Moving the focus is what makes the choice: the list loses it, and eventFilter queues
    // listaLasciata, which reads the current row.
    connect(m_listCli, &QListWidget::itemDoubleClicked, this, [this] { m_txt[1]->setFocus(); });
    m_listCli->hide();
}

void PersPort::costruisciMenu()
{
    QMenuBar* barra = barraMenu();
    // The help menu the base made stays last.
    QAction* aiuto = barra->actions().value(0);
    auto voce = [this](QMenu* menu, const QString& nome, const QString& testo, const QKeySequence& tasto,
                       void (PersPort::*azione)()) {
        QAction* a = new QAction(testo, menu);
        a->setObjectName(nome);
        if (!tasto.isEmpty()) {
            a->setShortcut(tasto);
            // With this context the key works only while the focus is inside this screen, and
            // addAction ties the action to the screen itself rather than just to its menu.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        menu->addAction(a);
        connect(a, &QAction::triggered, this, azione);
        return a;
    };
    // An entry of the bar itself: a click runs it.
    m_muPerson = new QAction(QStringLiteral("&Elenco"), barra);
    m_muPerson->setObjectName(QStringLiteral("MuP_Person"));
    connect(m_muPerson, &QAction::triggered, this, &PersPort::MostraElencoClienti);
    barra->insertAction(aiuto, m_muPerson);

    m_mpfBase = new QMenu(QStringLiteral("U&tilità"), barra);
    m_mpfBase->setObjectName(QStringLiteral("Mpf_base"));
    voce(m_mpfBase, QStringLiteral("Mup_Stampa"), QStringLiteral("&Stampa"), {}, &PersPort::StampaPersonalizzazione);
    voce(m_mpfBase, QStringLiteral("MuP_gescli"), QStringLiteral("&Gestione Anagrafica"), QKeySequence(Qt::Key_F9),
         &PersPort::gestioneAnagrafica);
    voce(m_mpfBase, QStringLiteral("MuP_SitCli"), QStringLiteral("Situazione &Cliente"), QKeySequence(Qt::Key_F11),
         &PersPort::situazioneCliente);
    voce(m_mpfBase, QStringLiteral("Mup_TipEc"), QStringLiteral("&Tipo elenco"), {}, &PersPort::tipoElenco);
    voce(m_mpfBase, QStringLiteral("MuP_Cancel"), QStringLiteral("&Cancella pers. cliente"), {},
         &PersPort::CancellaPersonalizzazione);
    barra->insertMenu(aiuto, m_mpfBase);
    if (aiuto) aiuto->setText(QStringLiteral("&?"));
}

// Returns null for an unknown name. attivata and situazioneCliente use the result directly, so the
// names they pass must match those given in costruisciMenu.
QAction* PersPort::voce(const QString& nome) const
{
    if (nome == QLatin1String("MuP_Person")) return m_muPerson;
    for (QAction* a : m_mpfBase->actions())
        if (a->objectName() == nome) return a;
    return nullptr;
}

// ---- Load and activation ---------------------------------------------------------------------------

void PersPort::Load()
{
    SchermataFiglia::Load();
    impostaTitolo();
    gTabTransitorio = kTabella;
    m_lbUltData->clear();
    m_listCli->hide();
    m_griglie->hide();
    m_msgAspetta->hide();
    m_command1[1]->hide();
    m_command1[2]->hide();

    m_salta = false;
    // Must be zero before the first activation, as attivata takes any other value for changed data
    // and runs the analysis.
    gDatiVariati = 0;
    m_stato.impostazioneNuova = false;
    // Keeps disponi from resizing the main window while the screen is still being filled;
    // m_riempimento does the same for the automatic move out of a full box.
    m_inCaricamento = true;
    m_riempimento = true;
    PulisciCampi();
    // The start client becomes current. The opener's client stays current; its name is read
    // again, since the opener may have moved through its list without loading each name.
    if (gClienteAvvio > 0) {
        LeggiNomeCliente(gClienteAvvio);
    } else if (gCodCliente > 0) {
        const qint32 opener = gCodCliente;
        LeggiNomeCliente(opener);
        // A zero code after the read counts as client not found: the name left from before is
        // dropped, yet the opener's code is put back on the next line and stays current.
        if (gCodCliente == 0) gCliente.CliRagsoc = QString();
        gCodCliente = opener;
    }
    if (gCodCliente < 1) {
        // Fixes the way the screen works until it closes. Without a client the boxes stay open,
        // the list is loaded and a confirm empties the screen for the next client. With one,
        // attivata locks the client boxes and a confirm closes the screen.
        m_senzaCliente = true;
        gPeriodo = gPeriodoDefault;
        gAnnoPeriodo = gAnnoDefault;
    } else {
        m_senzaCliente = false;
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
        const TestiData da = TestiDaData(gDataDa), a = TestiDaData(gDataA);
        m_txt[3]->setText(da.giorno);
        m_txt[4]->setText(da.mese);
        m_txt[5]->setText(da.anno);
        m_txt[6]->setText(a.giorno);
        m_txt[7]->setText(a.mese);
        m_txt[8]->setText(a.anno);
    }
    m_combo1->clear();
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    QString nl = LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")).trimmed();
    // An empty setting counts as net. Otherwise the first letter decides, in either case: "netto"
    // gives N and index 0, while anything not starting with N gives L and index 1. The letters
    // must stay the initials of the combo entries, because cambioNettoLordo compares them.
    if (nl.isEmpty()) nl = QStringLiteral("N");
    m_sceltaNL = nl.left(1).toUpper() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("L");
    m_combo1->setCurrentIndex(m_sceltaNL == QLatin1String("N") ? 0 : 1);
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, DataOle(Oggi()), kContesto);
    m_riempimento = false;
    m_inCaricamento = false;

    m_griglie->SvuotaAnalisi();
    // With a client given the list stays empty, and SpostaCliente then returns at once.
    if (m_senzaCliente) CaricaElencoClienti();
    m_griglie->posizionaTitoli();
    TieniPrincipaleNelloSchermo();

    // Every key of the screen passes here first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sotto, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates prima, Qt::WindowStates ora) {
            // The state also changes on minimise and maximise; only the passage from inactive to
            // active counts as coming back to the screen.
            if (!(prima & Qt::WindowActive) && (ora & Qt::WindowActive)) attivata();
        });
}

void PersPort::impostaTitolo()
{
    // Built again by tipoElenco, because the type shown can change while the screen is open.
    setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[kContesto]);
}

void PersPort::attivata()
{
    // An activation can still arrive while the screen is closing, after Unload has run.
    if (m_chiusa) return;
    gTabTransitorio = kTabella;
    if (!m_senzaCliente) {
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        m_combo1->setEnabled(false);
        m_picture3->hide();
    }
    if (gDatiVariati != 0) {
        // Cleared before the analysis, which pumps events: a second activation arriving meanwhile
        // would otherwise start it again. The working copy is kept, so only the period is read
        // again.
        gDatiVariati = 0;
        LeggiPeriodo();
        AnalizzaPersonalizzazione();
    }
    if (gClienteAvvio > 0) {
        voce(QStringLiteral("MuP_SitCli"))->setVisible(false);
        voce(QStringLiteral("MuP_Person"))->setVisible(false);
    }
}

void PersPort::dopoModale()
{
    // The screen comes in front again when the one it opened closes.
    attivata();
}

// ---- Period, extraction, analysis -----------------------------------------------------------------

void PersPort::LeggiPeriodo()
{
    // The previous value is put back rather than false, so a caller that is itself filling the
    // boxes stays protected. scriviCliente, ImpostaDataInizio and PulisciCampi do the same.
    const bool prima = m_riempimento;
    m_riempimento = true;
    LeggiPeriodoBox(m_txt, m_da, m_a);
    m_riempimento = prima;
}

void PersPort::ImpostaDataInizio()
{
    // Moves the start to the client's first date only while gPeriodo is below 1; otherwise the
    // period in the boxes stands. It must come after gCodCliente is set and before
    // EstraiDatiCliente, which reads the period back from these boxes.
    if (gCodCliente == 0 || gPeriodo >= 1) return;
    const int primo = PrimaDataCliente(kContesto);
    const TestiData t = TestiDaData(primo);
    const bool prima = m_riempimento;
    m_riempimento = true;
    m_txt[3]->setText(t.giorno);
    m_txt[4]->setText(t.mese);
    m_txt[5]->setText(t.anno);
    m_riempimento = prima;
}

bool PersPort::EstraiDatiCliente()
{
    // No client is not a failure: true lets the caller go on to the analysis, which clears the
    // display when gCodCliente is 0 too.
    if (codiceBox() == 0) return true;
    MostraClessidra();
    m_msgAspetta->show();
    m_griglie->hide();
    // Lets the waiting message paint before the long work. It also runs queued focus handlers,
    // which is why callers raise m_salta beforehand where a box check could interfere.
    QCoreApplication::processEvents();
    // Also stores the period in m_da and m_a, which lasciaCampo later compares with the boxes to
    // decide whether a new extraction is due.
    LeggiPeriodo();
    gCodCliente = codiceBox();
    gTabTransitorio = kTabella;
    const bool congiunto = m_check1->isChecked();
    // Each step tells its own failure; after one there is no analysis of a partial copy.
    bool fatto = GeneraTransitorio(true, congiunto, m_da, m_a, kContesto) == 0;
    // The opening balances are added only to a copy whose movements were generated, and with the
    // same marriage choice and start date.
    if (fatto) fatto = InserisciSaldiIniziali(congiunto, m_da, 0, kContesto) == 0;
    TogliClessidra();
    // The grids were hidden above and stay so, and the confirm button goes too, so that a setting
    // can't be confirmed on a copy that wasn't completed.
    if (!fatto) {
        m_msgAspetta->hide();
        m_command1[2]->hide();
        m_lbUltData->clear();
        m_griglie->SvuotaAnalisi();
    }
    return fatto;
}

void PersPort::estraiEAnalizza()
{
    // The full refresh, needed when the client, the period, the marriage choice or the list type
    // changes. A change of net/gross or of grid data needs the analysis alone.
    if (EstraiDatiCliente()) AnalizzaPersonalizzazione();
}

// Works on the copy left by the last extraction and on m_da and m_a as last read, so a caller
// whose boxes may have changed must call LeggiPeriodo first. Inputs and results both travel in
// m_stato: the outcome, the error text, the last-date label and the number of groups shown.
void PersPort::AnalizzaPersonalizzazione()
{
    QCoreApplication::processEvents();
    m_listCli->hide();
    m_griglie->hide();
    // The grids are already hidden, so with no client the screen simply stays empty. conferma and
    // CancellaPersonalizzazione set the code to 0 and call this method for that effect.
    if (gCodCliente == 0) {
        m_msgAspetta->hide();
        // Without a client the work table is no client's: nothing to confirm.
        m_command1[2]->hide();
        return;
    }
    MostraClessidra();
    m_msgAspetta->show();
    m_lbUltData->clear();
    m_stato.variante = VarianteAnalisi::Impostazione;
    m_stato.cliente = gCodCliente;
    m_stato.nomeCliente = m_txt[2]->text().trimmed();
    m_stato.tabellaMovimenti = kTabella;
    m_stato.inizioPeriodo = m_da;
    m_stato.finePeriodo = m_a;
    m_stato.sceltaNettoLordo = m_sceltaNL;
    m_stato.divisorePercAss = gPercAss;
    m_stato.rendimento = obiettiviRendimento();
    AnalizzaImpostazione(m_stato);
    m_msgAspetta->hide();
    TogliClessidra();
    // The confirm button disappears and the grids, though refreshed, remain hidden behind the
    // message.
    if (m_stato.fine == FineAnalisiPersonalizzazione::ErroreDatabase) {
        m_command1[2]->hide();
        m_griglie->aggiorna();
        MsgBox(m_stato.errore.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_lbUltData->setText(m_stato.lbUltData);
    // The contents are refreshed while the grids are hidden, then shown, and the layout comes last
    // because it works on what they now hold.
    m_griglie->aggiorna();
    m_griglie->show();
    m_griglie->raise();
    disponi();
    m_command1[2]->show();
    if (m_stato.gruppiEsposti > 0) m_griglie->griglia(0)->setFocus();
}

// ---- Header boxes -----------------------------------------------------------------------------------

qint32 PersPort::codiceBox() const
{
    // Empty or non-numeric text gives 0, which stands for "no client" everywhere in this class.
    double v = 0;
    const QString t = m_txt[1]->text().trimmed();
    if (t.isEmpty() || !TestoNumerico(t, &v)) return 0;
    return qint32(v);
}

void PersPort::scriviCliente(qint32 codice, const QString& nome)
{
    const bool prima = m_riempimento;
    m_riempimento = true;
    // Code 0 is written as an empty box and not as "0".
    m_txt[1]->setText(codice ? QString::number(codice) : QString());
    m_txt[2]->setText(nome);
    m_riempimento = prima;
}

void PersPort::ControllaCampo(int n)
{
    // Stays raised on return: lasciaCampo lowers it right after the call, and any other caller
    // would have to do the same. The verdict is left in gNumErrore, as 0 or the number of the
    // failing box.
    m_riempimento = true;
    gNumErrore = 0;
    const QString testo = m_txt[size_t(n)]->text().trimmed();
    auto vuoti = [this](int primo) {
        for (int k = primo; k < primo + 3; ++k)
            if (!m_txt[size_t(k)]->text().trimmed().isEmpty()) return false;
        return true;
    };
    auto data = [this](int primo) {
        return DataDaTesti({m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                            m_txt[size_t(primo + 2)]->text().trimmed()});
    };
    double v = 0;
    switch (n) {
    case 1:
        // Cleared first, so an empty or non-numeric code means no client without being an error. A
        // numeric code is presumed wrong until LeggiNomeCliente leaves a client in gCodCliente.
        gCodCliente = 0;
        if (!testo.isEmpty() && TestoNumerico(testo, &v)) {
            gNumErrore = 1;
            LeggiNomeCliente(qint32(v));
            if (gCodCliente != 0) {
                m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
                gNumErrore = 0;
            }
        }
        break;
    case 2: {
        gCodCliente = 0;
        if (testo.isEmpty()) break;
        // Same approach as for the code: the error is set before the search and withdrawn once at
        // least one name matches. A single match is taken straight from gCodCliente and gCliente;
        // several open the list to choose from.
        gNumErrore = 2;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        gListaCliAttiva = false;
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) break;
        gNumErrore = 0;
        if (trovati == 1) {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(senzaSpaziFinali(gCliente.NomeVideo));
            break;
        }
        // The list opens just under the name box, so its bottom edge is turned into screen
        // coordinates and then into twips.
        const QPoint sotto = m_txt[2]->mapToGlobal(QPoint(0, m_txt[2]->height()));
        gListaCliTop = TwipsDaPixel(sotto.y()) + 360;
        gListaCliLeft = gStartup ? gStartup->leftTwips() : TwipsDaPixel(window()->x());
        // The modal list takes the focus from the boxes, and the flag keeps the queued focus
        // handlers from starting another check inside this one.
        m_salta = true;
        MostraModale(lista);
        // Leaving the list without a client is not an error: the code is emptied and the focus
        // returns to the name.
        if (gCodCliente <= 0) {
            m_txt[1]->clear();
            gCodCliente = 0;
            m_txt[2]->setFocus();
        } else {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(senzaSpaziFinali(gCliente.NomeVideo));
        }
        m_salta = false;
        break;
    }
    case 3:
    case 6:
    case 4:
    case 7: {
        gNumErrore = n;
        // Only the range is tested here, and 0 passes. "13" in box 4 leaves error 4, while "31" in
        // box 3 passes whatever the month is; whether day and month go together is left to the
        // check of the year box.
        const double g = std::round(ValoreNumerico(testo));
        const double massimo = (n == 3 || n == 6) ? 31 : 12;
        if (g >= 0 && g <= massimo) gNumErrore = 0;
        break;
    }
    case 5:
    case 8:
        gNumErrore = n;
        // From the year, n - 2 is the day box of the same date: 5 gives 3 and 8 gives 6. Three
        // empty boxes are accepted, since an open side of the period falls back to a default;
        // otherwise the three must make a date above 0.
        if (vuoti(n - 2) || data(n - 2) > 0) gNumErrore = 0;
        break;
    default:
        break;
    }
}

void PersPort::MostraErroreCampo()
{
    const int n = gNumErrore;
    if (n < 1 || n > 8) return;
    gRisposta = int(MsgBox(MessaggioTestataClientePeriodo(n), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    // A wrong date is reported on its year box but corrected from the day, so the focus goes back
    // to box 3 or 6. The number stays nonzero until a box is entered, which keeps lasciaCampo from
    // checking again on the way.
    if (n == 5) gNumErrore = 3;
    if (n == 8) gNumErrore = 6;
}

void PersPort::entraCampo(int n)
{
    // The focus went on before its turn came (a check sent it back to a wrong box).
    if (QApplication::focusWidget() != m_txt[size_t(n)]) return;
    m_campoCorrente = n;
    if (m_salta) return;
    gSaltaControllo = false;
    gNumErrore = 0;
    SelezionaTesto(m_txt[size_t(n)]);
    // Remembers the client on entry; lasciaCampo compares it with gCodCliente to see whether this
    // visit changed the client.
    m_codiceAlFuoco = codiceBox();
}

void PersPort::lasciaCampo(int n)
{
    // A box the activation disabled while it had the focus was not left by the user.
    if (m_chiusa || !m_txt[size_t(n)]->isEnabled()) return;
    // The flag is good for one departure: it is used up here, and the next box left is checked as
    // usual.
    if (m_salta) {
        m_salta = false;
        return;
    }
    if (gNumErrore > 0 || gSaltaControllo) return;
    ControllaCampo(n);
    m_riempimento = false;
    if (gNumErrore > 0) {
        MostraErroreCampo();
        QLineEdit* torna = m_txt[size_t(gNumErrore)];
        if (torna->isEnabled()) torna->setFocus();
        return;
    }
    // The focus is going to the client list, and listaLasciata will extract for the client chosen
    // there.
    if (m_flagLista) return;
    {
        // m_da and m_a hold the last period read, so the comparison below tells whether the boxes
        // have changed since then.
        const int da = m_da, a = m_a;
        const bool prima = m_riempimento;
        m_riempimento = true;
        // The period as LeggiPeriodo reads it, without writing the boxes.
        auto testi = [this](int primo) {
            return TestiData{m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                             m_txt[size_t(primo + 2)]->text().trimmed()};
        };
        int nuovoDa = DataDaTesti(testi(3));
        // These fallbacks must equal the ones LeggiPeriodoBox applies. If they differed, an empty
        // date would look changed at every box left and start a new extraction each time.
        if (nuovoDa <= 0) nuovoDa = 2;
        int nuovoA = DataDaTesti(testi(6));
        if (nuovoA <= 0) nuovoA = DataOle(Oggi());
        m_riempimento = prima;
        // Without a current client (a failed client box) there is nobody to extract.
        if ((nuovoDa != da || nuovoA != a) && gCodCliente > 0) estraiEAnalizza();
    }
    // Same client as on entry: any change of period has been dealt with above and nothing is left
    // to do.
    if (gCodCliente == m_codiceAlFuoco) return;
    // The analysis may move the focus to the grids, and that departure must not be checked as if
    // the user had left a box.
    m_salta = true;
    if (gCodCliente > 0) {
        ImpostaDataInizio();
        if (!EstraiDatiCliente()) return;
    }
    // Also reached with gCodCliente at 0, when the client box was emptied: the analysis then hides
    // the grids and the confirm button.
    AnalizzaPersonalizzazione();
}

bool PersPort::campoAbilitato(int n) const
{
    const QLineEdit* b = m_txt[size_t(n)];
    // isVisibleTo asks whether the box would show if the screen did, so the answer holds even
    // before the screen itself is visible.
    return b->isEnabled() && b->isVisibleTo(this);
}

void PersPort::CampoSuccessivo()
{
    // Starting from 8 when no box is current makes box 1 the first one tried. With a given client
    // boxes 1 and 2 are locked, so from 8 the search passes over them and stops at 3. After eight
    // tries without a usable box the index stays as it was. Only the index moves here; eventFilter
    // sets the focus.
    int n = m_campoCorrente < 1 ? 8 : m_campoCorrente;
    for (int giro = 0; giro < 8; ++giro) {
        n = n % 8 + 1;
        if (campoAbilitato(n)) {
            m_campoCorrente = n;
            return;
        }
    }
}

void PersPort::CampoPrecedente()
{
    // The mirror of CampoSuccessivo: with boxes 1 and 2 locked, going back from 3 wraps round to
    // 8.
    int n = m_campoCorrente < 1 ? 1 : m_campoCorrente;
    for (int giro = 0; giro < 8; ++giro) {
        n = n == 1 ? 8 : n - 1;
        if (campoAbilitato(n)) {
            m_campoCorrente = n;
            return;
        }
    }
}

void PersPort::PulisciCampi()
{
    const bool prima = m_riempimento;
    m_riempimento = true;
    for (int n = 1; n <= 8; ++n) m_txt[size_t(n)]->clear();
    m_riempimento = prima;
    gNumErrore = 0;
    m_salta = false;
    m_campoCorrente = 1;
    gCodMandato.clear();
}

void PersPort::ApriRicerca()
{
    if (m_campoCorrente != 1 || !BoxConRicerca(m_txt[1])) return;
    // Prevents a check of the code box when the search takes its focus; entraCampo lowers the flag
    // at the next box entered.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    MostraChkCliC(this);
    if (gCodCliente >= 1) {
        scriviCliente(gCodCliente, senzaSpaziFinali(gCliente.NomeVideo));
        ImpostaDataInizio();
        estraiEAnalizza();
    }
}

// ---- The list of personalised clients -------------------------------------------------------------

void PersPort::CaricaElencoClienti()
{
    m_listCli->clear();
    EsitoDb e;
    const QList<ClienteElencoImpostazione> clienti = LeggiClientiPersonalizzati(&e);
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // The rows are plain text that LeggiRigaElencoImpostazione later parses back into code, name
    // and group, so a change to the row format must be made on both sides.
    for (const ClienteElencoImpostazione& c : clienti) m_listCli->addItem(RigaElencoImpostazione(c));
    if (m_listCli->count() > 0) {
        // 0 is a place before the first client: from there '+' goes to the first and '-' to the
        // last.
        m_posizione = 0;
        m_lbRec[0]->setText(QStringLiteral("0"));
        m_lbRec[1]->setText(QString::number(m_listCli->count()));
    } else {
        MsgBox(QStringLiteral("Nessun cliente con personalizzazione"));
    }
}

void PersPort::MostraElencoClienti()
{
    const QPoint dove = m_picture2->mapTo(this, QPoint(0, 0));
    const int n = m_listCli->count();
    const int top = TwipsDaPixel(dove.y());
    // Heights are in twips: ten clients ask for 10 * 250 + 100 = 2600, cut to the room left under
    // the list's top, while up to four get a fixed 1150. The next line keeps at least 300 when the
    // screen is very low.
    const int alto = n <= 4 ? 1150 : std::min(n * 250 + 100, TwipsDaPixel(height()) - top - 40);
    m_listCli->setGeometry(dove.x(), dove.y(), width() - PixelDaTwips(60) - dove.x(), PixelDaTwips(std::max(alto, 300)));
    m_listCli->show();
    m_listCli->raise();
    // Taking the focus matters beyond the keyboard: eventFilter reacts by raising m_flagLista and
    // selecting the first row if none is current, or by hiding the list again when it is empty.
    m_listCli->setFocus();
}

void PersPort::listaLasciata()
{
    m_flagLista = false;
    m_listCli->hide();
    // A spin control or USCITA took the focus, so the current row must not be taken as a choice.
    if (m_salta) return;
    gValorePrecedente = m_txt[1]->text().trimmed();
    // An empty box becomes "0" so that it can be compared as text with the chosen code below.
    if (gValorePrecedente.isEmpty()) gValorePrecedente = QStringLiteral("0");
    QListWidgetItem* scelto = m_listCli->currentItem();
    if (scelto && m_listCli->currentRow() >= 0) {
        const SceltaElencoImpostazione s = LeggiRigaElencoImpostazione(scelto->text());
        gCodCliente = s.codice;
        if (gCodCliente != 0) {
            gCliente.CliRagsoc = s.ragsoc;
            gCliente.CliRagsocEstesa = s.gruppo;
            // Name "ROSSI" with group "BETA" reads "ROSSI >BETA"; without a group the name stands
            // alone.
            gCliente.NomeVideo = s.ragsoc + (s.gruppo.isEmpty() ? QString() : QStringLiteral(" >") + s.gruppo);
            scriviCliente(gCodCliente, gCliente.NomeVideo);
            // Leaving the list on the client already in the box keeps the present analysis and any
            // edits in the grids.
            if (QString::number(gCodCliente) != gValorePrecedente) {
                ImpostaDataInizio();
                estraiEAnalizza();
            }
        }
    }
    m_command1[2]->show();
}

void PersPort::SpostaCliente(QChar verso)
{
    const int n = m_listCli->count();
    if (n == 0) return;
    int p = m_posizione;
    // p counts from 1 to n, while the list rows count from 0. The single steps wrap round: with
    // five clients '+' from 5 gives 1 and '-' from 1 gives 5.
    if (verso == QLatin1Char('P')) p = 1;
    else if (verso == QLatin1Char('U')) p = n;
    else if (verso == QLatin1Char('+')) p = p >= n ? 1 : p + 1;
    else if (verso == QLatin1Char('-')) p = p <= 1 ? n : p - 1;
    m_posizione = p;
    m_listCli->setCurrentRow(p - 1);
    const SceltaElencoImpostazione s = LeggiRigaElencoImpostazione(m_listCli->item(p - 1)->text());
    if (!s.numerico) {
        gCodCliente = 0;
        return;
    }
    gCodCliente = s.codice;
    // The label holds the last position loaded, so asking for the same one again (the first while
    // on the first) doesn't repeat the extraction. It starts at "0", which no position equals, so
    // the first press does load.
    if (m_lbRec[0]->text() == QString::number(p)) return;
    m_lbRec[0]->setText(QString::number(p));
    scriviCliente(s.codice, s.ragsoc);
    ImpostaDataInizio();
    estraiEAnalizza();
}

// ---- Period and choices --------------------------------------------------------------------------------

void PersPort::calendario(int lato)
{
    const int primo = lato == 0 ? 3 : 6;
    int prima = DataDaTesti({m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                             m_txt[size_t(primo + 2)]->text().trimmed()});
    if (prima <= 0) prima = DataOle(Oggi());
    // Goes in as the date to open on and comes back as the one chosen. With no valid date in the
    // boxes the calendar opens on today.
    gDataCalendario = prima;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    m_riempimento = true;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], lato, 0, kContesto);
    m_riempimento = false;
    // Closing the calendar without changing the date or the period leaves the present analysis
    // alone.
    if (gDataCalendario != prima || gPeriodoVariato) estraiEAnalizza();
}

void PersPort::cambioNettoLordo()
{
    const QString lettera = m_combo1->currentText().left(1);
    if (lettera == m_sceltaNL) return;
    m_sceltaNL = lettera;
    // Net or gross isn't an input of the extraction, so the working copy remains good and only the
    // analysis is repeated.
    AnalizzaPersonalizzazione();
}

void PersPort::clicMarriage()
{
    if (gCodCliente < 1) return;
    // The choice is passed to both steps of the extraction, so the working copy has to be rebuilt
    // and not just analysed again.
    ImpostaDataInizio();
    estraiEAnalizza();
}

void PersPort::richiestaGriglie(RichiestaAnalisi r)
{
    // A screen opened from the grids changed data: the period again, then the analysis on the
    // existing copy (a rebuild when the working copy itself must follow).
    LeggiPeriodo();
    if (r == RichiestaAnalisi::SpostaCliente) estraiEAnalizza();
    else AnalizzaPersonalizzazione();
}

// ---- Menus ---------------------------------------------------------------------------------------------

void PersPort::gestioneAnagrafica()
{
    gCodCliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    if (gCodCliente == 0) return;
    {
        // The card belongs to this block and is destroyed before dopoModale, which repeats the
        // analysis if the card left gDatiVariati nonzero.
        std::unique_ptr<GesCliC> scheda(NuovaGesCliC(this));
        MostraModale(scheda.get());
    }
    dopoModale();
}

void PersPort::situazioneCliente()
{
    // The entry is hidden when the run was started for one client, and the request is then ignored
    // however it arrives.
    if (!voce(QStringLiteral("MuP_SitCli"))->isVisible()) return;
    const QString t = m_txt[1]->text().trimmed();
    double v = 0;
    if (!TestoNumerico(t, &v)) return;
    gCodCliente = qint32(v);
    // Passes on the period last read by this screen, not what may since have been typed in the
    // boxes.
    gDataDa = m_da;
    gDataA = m_a;
    {
        SitCliente sit(this);
        MostraModale(&sit);
    }
    gTabTransitorio = kTabella;
    dopoModale();
}

void PersPort::tipoElenco()
{
    // Here gNumErrore is a parameter, not an error: it carries the list context in, and a value
    // still above 0 on return means that the title and the data must be redone. It is then set
    // back to 0 because the box checks read it as a failed box.
    gNumErrore = kContesto;
    {
        GesTipEC tipi(this);
        MostraModale(&tipi);
    }
    if (gNumErrore > 0) {
        gNumErrore = 0;
        impostaTitolo();
        estraiEAnalizza();
    }
    dopoModale();
}

void PersPort::StampaPersonalizzazione()
{
    const auto unisci = [this](int primo) {
        return TestoDataParti(m_txt[size_t(primo)]->text(), m_txt[size_t(primo + 1)]->text(),
                              m_txt[size_t(primo + 2)]->text());
    };
    const RigaStampa testa{{QStringLiteral("TCampo1"), m_txt[1]->text()},
                           {QStringLiteral("TCampo2"), m_txt[2]->text()},
                           {QStringLiteral("TCampo3"), unisci(3)},
                           {QStringLiteral("TCampo4"), unisci(6)},
                           {QStringLiteral("TCampo5"), m_sceltaNL}};
    QList<RigaStampa> corpo;
    const EsitoDb lettura = RigheStampaImpostazione(corpo);
    if (!lettura) {
        gNumErrore = 3;
        MsgBox(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"));
        return;
    }
    // The report is started only once both its tables are filled. gFileReport must be set before
    // Gstampe::Stampa, which takes no argument.
    if (!RiempiTabelleStampa(testa, corpo)) return;
    gNumErrore = 0;
    gFileReport = NomeFileReport(QStringLiteral("PersClGS"));
    Gstampe::Stampa();
}

// ---- Buttons, save and cancel ---------------------------------------------------------------------------

bool PersPort::SalvaPersonalizzazione()
{
    gCodCliente = codiceBox();
    // With no client there is nothing to save, and true lets conferma carry on.
    if (gCodCliente == 0) return true;
    // The leading :: picks the free function, which the method of the same name would hide.
    const EsitoDb e = ::SalvaPersonalizzazione(gCodCliente, DataOle(Oggi()));
    if (!e) {
        MsgBox(QStringLiteral("SALVATAGGIO DELLA PERSONALIZZAZIONE NON RIUSCITO, OBIETTIVI INVARIATI: ") + e.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        // Nothing was stored, so no refresh may stay pending: the next activation would run the
        // analysis again over the edits still on display.
        gDatiVariati = 0;
        return false;
    }
    return true;
}

void PersPort::conferma()
{
    gDatiVariati = 0;
    // The grid edits must be taken in before the save that follows. gDatiVariati is then set to 2
    // for a new setting and 1 for an existing one, and any nonzero value makes attivata analyse
    // again.
    m_griglie->confermaModifiche();
    gDatiVariati = m_stato.impostazioneNuova ? 2 : 1;
    // A save that failed keeps the screen and its edits, so that it can be confirmed again.
    if (!SalvaPersonalizzazione()) return;
    if (m_senzaCliente) {
        // The list is read again because a save may have added a client to it. gCodCliente must be
        // 0 before the analysis, which then empties the screen for the next client.
        scriviCliente(0, QString());
        CaricaElencoClienti();
        gCodCliente = 0;
        AnalizzaPersonalizzazione();
        // A disabled box can't take the focus, so the net/gross choice receives it instead.
        if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
        else m_combo1->setFocus();
        return;
    }
    chiudi();
}

void PersPort::ripristina()
{
    // No copy of the earlier values is kept here: restoring means extracting and analysing again.
    ImpostaDataInizio();
    estraiEAnalizza();
}

void PersPort::CancellaPersonalizzazione()
{
    const QString t = m_txt[1]->text().trimmed();
    double v = 0;
    if (!TestoNumerico(t, &v)) return;
    gCodCliente = qint32(v);
    gMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE ") + t + QStringLiteral(" - ")
                 + m_txt[2]->text().trimmed();
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" - CANCELLA PERSONALIZZAZIONE")), 2));
    // Any answer other than Yes leaves everything as it is, apart from gCodCliente, already set
    // from the box.
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return;
    const EsitoDb e = ::CancellaPersonalizzazione(gCodCliente);
    if (!e) {
        MsgBox(QStringLiteral("CANCELLAZIONE DELLA PERSONALIZZAZIONE NON RIUSCITA: ") + e.errore, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // Reached only after a successful deletion. The header, the current code and the grids are
    // emptied and the list is read again without the client; the last call, finding code 0, hides
    // the grids and the confirm button.
    scriviCliente(0, QString());
    gCodCliente = 0;
    m_griglie->SvuotaAnalisi();
    CaricaElencoClienti();
    AnalizzaPersonalizzazione();
}

void PersPort::uscita() { chiudi(); }

void PersPort::chiudi()
{
    // Inside the MDI area it is the surrounding frame that gets closed, and the screen goes with
    // it.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) sotto->close();
    else close();
}

void PersPort::Unload()
{
    // Raised first, because focus handlers and activations already queued test it and do nothing
    // once the screen is closing.
    m_chiusa = true;
    // Started for one client, or opened without any, the screen is the whole run and closing it
    // ends the program. Opened by another screen on its client, it just goes away.
    if (gClienteAvvio > 0 || m_senzaCliente) ChiudiProgramma();
}

// ---- Keys, focus and layout ------------------------------------------------------------------------------

bool PersPort::eventFilter(QObject* o, QEvent* e)
{
    // Nothing to handle while the controls are being built.
    if (!m_listCli || !m_griglie) return SchermataFiglia::eventFilter(o, e);
    const QEvent::Type tipo = e->type();
    for (int n = 1; n <= 8; ++n) {
        if (o != m_txt[size_t(n)]) continue;
        // Handled on the next turn, in the order they came: the press that moved the focus
        // (on "&USCITA" or a spin control) has then set the skip flag.
        // The focus going to another window (a modal screen, a message, a menu) and back
        // neither leaves nor enters a box.
        const bool altraFinestra = (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)
                                   && (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason
                                       || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason);
        // The screen is the timer's context object, so a handler still queued when the screen is
        // destroyed is dropped.
        if (tipo == QEvent::FocusIn && !altraFinestra) QTimer::singleShot(0, this, [this, n] { entraCampo(n); });
        if (tipo == QEvent::FocusOut && !altraFinestra) QTimer::singleShot(0, this, [this, n] { lasciaCampo(n); });
        if (tipo == QEvent::MouseButtonDblClick && n == 1) {
            m_campoCorrente = 1;
            ApriRicerca();
            // Taken here, so the box doesn't also select its text as on an ordinary double click.
            return true;
        }
        break;
    }
    if (o == m_listCli || o == m_listCli->viewport()) {
        // The press is seen before the queued lasciaCampo of the box being left, which then leaves
        // the extraction to the list.
        if (tipo == QEvent::MouseButtonPress) m_flagLista = true;
        if (o == m_listCli && tipo == QEvent::FocusIn) {
            if (m_listCli->count() == 0) {
                m_listCli->hide();
            } else {
                m_flagLista = true;
                if (m_listCli->currentRow() < 0) m_listCli->setCurrentRow(0);
            }
        }
        // A list already hidden has had its choice read, so losing the focus then must not read it
        // again.
        if (o == m_listCli && tipo == QEvent::FocusOut && m_listCli->isVisible())
            QTimer::singleShot(0, this, [this] { listaLasciata(); });
    }
    if (tipo == QEvent::MouseButtonPress) {
        // Lets the user leave a box with a wrong value through USCITA or a spin control without an
        // error message holding them there.
        if (o == m_command1[0]) m_salta = true;
        for (QToolButton* b : m_spin)
            if (o == b) m_salta = true;
    }
    if (o == m_combo1 && tipo == QEvent::FocusIn) {
        m_campoCorrente = 0;
        // Aligns the letter with the entry on display, so cambioNettoLordo compares the new choice
        // with what was shown on arrival.
        m_sceltaNL = m_combo1->currentText().left(1);
    }
    // Each key once, where it was typed (a key a control leaves goes on to its parents).
    if (tipo == QEvent::KeyPress && o == QApplication::focusWidget() && isAncestorOf(static_cast<QWidget*>(o))) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int tasto = k->key();
        const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
        // While the list is open, Enter and F2 confirm the row by moving the focus out of it. The
        // other keys go straight to the focused control, so the arrows scroll the list and the
        // screen's own keys are off.
        if (m_listCli->isVisible()) {
            if (invio) {
                m_txt[1]->setFocus();
                return true;
            }
            if (tasto == Qt::Key_F2) {
                m_txt[2]->setFocus();
                return true;
            }
            return false;
        }
        if (GestisciTastiForm(k, this)) return true;
        // In a text box Home keeps its usual job of moving the cursor to the start.
        if (tasto == Qt::Key_Home && !qobject_cast<QLineEdit*>(o)) {
            if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
            else m_combo1->setFocus();
            return true;
        }
        // Requires the focused box to be the one m_campoCorrente names, which may not yet hold
        // while entraCampo is queued; the test above 0 comes before the index is used.
        const bool inBox = qobject_cast<QLineEdit*>(o) && m_campoCorrente > 0 && o == m_txt[size_t(m_campoCorrente)];
        if (inBox) {
            if (tasto == Qt::Key_F4) {
                ApriRicerca();
                return true;
            }
            if (invio || tasto == Qt::Key_Down || tasto == Qt::Key_Up) {
                const int prima = m_campoCorrente;
                if (tasto == Qt::Key_Up) CampoPrecedente();
                else CampoSuccessivo();
                if (m_campoCorrente != prima) m_txt[size_t(m_campoCorrente)]->setFocus();
                return true;
            }
        }
        // Enter in any other text box is swallowed, so that it doesn't travel on to a parent.
        if (invio && qobject_cast<QLineEdit*>(o)) return true;
    }
    return SchermataFiglia::eventFilter(o, e);
}

void PersPort::resizeEvent(QResizeEvent* e)
{
    SchermataFiglia::resizeEvent(e);
    disponi();
}

void PersPort::disponi()
{
    // A resize can arrive before the grids are built, and a minimised window has no useful size to
    // lay out.
    if (!m_griglie || (window()->windowState() & Qt::WindowMinimized)) return;
    const int alto = TwipsDaPixel(height()), largo = TwipsDaPixel(width());
    if (gStartup && !m_inCaricamento) {
        if (alto < 4000) {
            // The main window grows by just what the screen lacks: a screen 3500 twips high adds
            // 500. The layout is left to the resize that follows, which comes back here with the
            // new size.
            gStartup->dimensionaTwips(gStartup->widthTwips(), gStartup->heightTwips() + 4000 - alto);
            return;
        }
        if (largo < 5000) {
            gStartup->dimensionaTwips(gStartup->widthTwips() + 5000 - largo, gStartup->heightTwips());
            return;
        }
    }
    m_griglie->move(0, m_testa->geometry().bottom() + 1);
    m_griglie->DisponiGriglie(largo, alto);
    // Only the width follows the window; the height stays as MostraElencoClienti worked it out.
    if (m_listCli->isVisible()) m_listCli->resize(width() - PixelDaTwips(60) - m_listCli->x(), m_listCli->height());
}
