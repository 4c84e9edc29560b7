/*
 * Builds the main window and carries a run from the command line to its end. The constructor makes
 * the menus, sets the hooks other modules call and runs Initialize, which reads the parameters and
 * works out sizes. Load then prepares folders, databases and print engine, and Activate opens the
 * screen of the start mode. Menu clicks and start mode share Mu_PersPort_Click, which shapes the
 * window and gets the child from apriFiglio. Refusals and normal exits both reach FineEsecuzione,
 * which marks the window finished so that later steps return at once.
 */
#include "app/ui/Startup.h"

#include "clients/ui/ListaCli.h"

#include "app/Archivi.h"
#include "app/BlocchiLavoro.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/RigaComando.h"
#include "app/Utilita.h"
#include "app/ui/Aggiornamento.h"
#include "app/ui/Compagni.h"
#include "app/ui/RicercaFile.h"
#include "app/ui/StampaReport.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/GesPerformance.h"
#include "personalisation/ui/PersClAu.h"
#include "personalisation/ui/PersCliente.h"
#include "personalisation/ui/PersPort.h"
#include "platform/Messaggi.h"
#include "platform/Sistema.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The area of the children, with the window's background colour and, at its top-left
// corner, the background picture (not tiled).
class AreaFigli : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    void impostaImmagine(const QPixmap& p)
    {
        m_immagine = p;
        // The painting happens on the viewport, so the viewport is the widget to refresh, not the
        // area itself.
        viewport()->update();
    }

protected:
    // Replaces the painting of QMdiArea. The colour is filled first because it would cover the
    // picture; it stays visible wherever the picture, drawn at its own size, does not reach.
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), background());
        if (!m_immagine.isNull()) p.drawPixmap(0, 0, m_immagine);
        Q_UNUSED(e);
    }

private:
    QPixmap m_immagine;
};

GestoreFine& gestoreFine()
{
    // Built at the first call and returned by reference, so ImpostaGestoreFine can replace the
    // handler whether or not a window exists yet.
    static GestoreFine g = [](int codice) {
        QApplication::closeAllWindows();
        // Without a running event loop this call has no effect; the code that segnaFinito stored
        // in the window remains.
        QCoreApplication::exit(codice);
    };
    return g;
}

int arrotondaPari(double v)
{
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

void eventi()
{
    QCoreApplication::processEvents();
}

} // namespace

// Returns the former handler so that the caller can put it back. With an empty handler,
// FineEsecuzione just marks the window finished.
GestoreFine ImpostaGestoreFine(GestoreFine gestore)
{
    GestoreFine prima = gestoreFine();
    gestoreFine() = std::move(gestore);
    return prima;
}

void FineEsecuzione(int codice)
{
    // The mark comes before the handler: the default one closes all windows, and closeEvent would
    // otherwise start ChiudiProgramma again.
    if (gStartup) gStartup->segnaFinito(codice);
    if (gestoreFine()) gestoreFine()(codice);
}

namespace {
// The work tables of a child screen: the control and the setting share MovCkPersCli, the asset
// situation has MovPersCli; the others keep none of their own.
std::optional<std::pair<FamigliaLavoro, QString>> bloccoDelFiglio(int indice)
{
    // The index is that of the menu item and of apriFiglio. An empty result means the screen opens
    // without asking for a lock.
    switch (indice) {
    case 0:
        return std::pair{FamigliaLavoro::Controllo, QStringLiteral("FUNZIONE DI CONTROLLO PERSONALIZZAZIONE")};
    case 1:
        return std::pair{FamigliaLavoro::Patrimonio, QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE")};
    case 4:
        return std::pair{FamigliaLavoro::Controllo, QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO")};
    default: return std::nullopt;
    }
}
} // namespace

bool MostraSchermataRegistrata(const QString& nome)
{
    // The dialog is owned here and destroyed once its modal run ends. False means that no dialog
    // was created for the name.
    std::unique_ptr<QDialog> d(CreaSchermata(nome));
    if (!d) return false;
    MostraModale(d.get());
    return true;
}

// ---- The window --------------------------------------------------------------------------

Startup::Startup(const OpzioniAvvio& opzioni, QWidget* parent) : QMainWindow(parent), m_opzioni(opzioni)
{
    // Set before anything else because Initialize, called at the end of the constructor, can end
    // the run, and FineEsecuzione reaches this window through gStartup.
    gStartup = this;
    setObjectName(QStringLiteral("Startup"));
    // The options take precedence; an empty one falls back to the name or folder of the running
    // executable.
    m_nomeEseguibile = opzioni.nomeEseguibile.isEmpty() ? NomeEseguibile() : opzioni.nomeEseguibile;
    m_cartellaProgramma = opzioni.cartellaProgramma.isEmpty() ? CartellaEseguibile() : opzioni.cartellaProgramma;

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* area = new AreaFigli(centro);
    area->setObjectName(QStringLiteral("AreaFigli"));
    area->setBackground(QColor(0x40, 0x40, 0x40));
    m_area = area;
    layout->addWidget(m_area, 1);
    // The status strip of the database opening.
    m_picture1 = new QWidget(centro);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(PixelDaTwips(285));
    auto* strip = new QHBoxLayout(m_picture1);
    strip->setContentsMargins(2, 0, 2, 0);
    m_aspetta = new QLabel(m_picture1);
    m_aspetta->setObjectName(QStringLiteral("aspetta"));
    strip->addWidget(m_aspetta);
    layout->addWidget(m_picture1);
    m_picture1->hide();
    setCentralWidget(centro);

    creaMenu();
    gChiudiProgramma = [] { ChiudiProgramma(); };
    gLanciaModuloOpzionale = LanciaModuloCompagno;
    gApriRicercaFile = [](QWidget* form, const QString& cartella) { ApriRicercaFile(form, cartella); };
    // Last, since it may already end the run. The object then still exists, but marked finished,
    // and Load and Activate do nothing.
    Initialize();
}

Startup::~Startup()
{
    // qApp is null if the application object was destroyed before the window.
    if (qApp) qApp->removeEventFilter(this);
    // The hooks are cleared only if this window is still the current one, so those set by a later
    // window survive.
    if (gStartup == this) {
        gStartup = nullptr;
        gChiudiProgramma = nullptr;
        gLanciaModuloOpzionale = nullptr;
        gApriRicercaFile = nullptr;
    }
}

void Startup::creaMenu()
{
    QMenuBar* barra = menuBar();
    m_muEnd = barra->addAction(QStringLiteral("&Uscita"));
    m_muEnd->setObjectName(QStringLiteral("Mu_end"));
    connect(m_muEnd, &QAction::triggered, this, [this] { Mu_end_Click(); });

    m_muBase = barra->addMenu(QStringLiteral("&Funzioni"));
    m_muBase->setObjectName(QStringLiteral("Mu_Base"));
    // The position in this list is the index passed to Mu_PersPort_Click. Other methods rely on it
    // too: entry 1 is hidden or shown by the ini setting, and entry 2 changes its caption in
    // mostraTipo.
    const QStringList voci{QStringLiteral("&Controllo"), QStringLiteral("&Situazione Cliente"),
                           QStringLiteral("Imposta &Performance"), QStringLiteral("Imposta &Automaticamente"),
                           QStringLiteral("Imposta &Cliente")};
    for (int i = 0; i < 5; ++i) {
        m_muPersPort[i] = m_muBase->addAction(voci[i]);
        Schermata::nomina(m_muPersPort[i], QStringLiteral("Mu_PersPort"), i);
        // The index is captured by value because the loop variable no longer exists when the item
        // is clicked.
        connect(m_muPersPort[i], &QAction::triggered, this, [this, i] { Mu_PersPort_Click(i); });
    }

    m_muTipo = barra->addMenu(QStringLiteral("&Tipo Personalizz."));
    m_muTipo->setObjectName(QStringLiteral("Mu_tipo"));
    m_muRend = m_muTipo->addAction(QStringLiteral("&Rendimento"));
    m_muRend->setObjectName(QStringLiteral("Mu_Rend"));
    m_muRend->setCheckable(true);
    m_muPerf = m_muTipo->addAction(QStringLiteral("&Performance"));
    m_muPerf->setObjectName(QStringLiteral("Mu_Perf"));
    m_muPerf->setCheckable(true);
    // A starting state that matches the caption of entry 2; applicaPersonalizzazione sets both
    // again from the ini file.
    m_muPerf->setChecked(true);
    // The two items keep their check through the handlers, not through the click itself.
    connect(m_muRend, &QAction::triggered, this, [this] { Mu_Rend_Click(); });
    connect(m_muPerf, &QAction::triggered, this, [this] { Mu_Perf_Click(); });

    m_muHelp = barra->addMenu(QStringLiteral("&?..."));
    m_muHelp->setObjectName(QStringLiteral("Mu_help"));
    m_muHlpexe = m_muHelp->addAction(QStringLiteral("&Su TARSENDO"));
    m_muHlpexe->setObjectName(QStringLiteral("Mu_hlpexe"));
    connect(m_muHlpexe, &QAction::triggered, this, [this] { Mu_hlpexe_Click(); });
    m_muNewexe = m_muHelp->addAction(QStringLiteral("&Verifica aggiornamenti"));
    m_muNewexe->setObjectName(QStringLiteral("Mu_newexe"));
    connect(m_muNewexe, &QAction::triggered, this, [this] { Mu_newexe_Click(); });
}

void Startup::segnaFinito(int codice)
{
    // The first code wins: if a refusal ends the run with 1, a later call with 0 leaves it at 1.
    if (m_finito) return;
    m_finito = true;
    m_codiceUscita = codice;
}

void Startup::fine(int codice)
{
    FineEsecuzione(codice);
}

// ---- Initialize ----------------------------------------------------------------------------

void Startup::Initialize()
{
    // 1. File names, command line.
    gFileDbOperativo = QStringLiteral("DatiQZ.mdb");
    gFileDbVisite = QStringLiteral("VisiteQZ.mdb");
    gFileDbIndici = QStringLiteral("IndiciQZ.mdb");
    gFileDbLavoro = QStringLiteral("WorkQZ.mdb");
    gSenzaParametri = false;
    RigaComando = m_opzioni.rigaComando;
    const CampiRigaComando campi = LeggiRigaComando(RigaComando);
    // The global is emptied once parsed; from here on the separate fields carry the parameters.
    RigaComando.clear();
    gOperatore = campi.operatore;
    ModoAvvio = campi.modoAvvio;
    gLeftMdi = campi.left;
    gTopMdi = campi.top;
    gClienteAvvio = campi.cliente;
    gSenzaParametri = campi.senzaParametri;

    // 2. The operator field is required; nothing has been opened yet.
    if (gOperatore.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Mancano i parametri"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        fine(1);
        return;
    }

    // 3.
    AvvioFallito = false;

    // 4. The screen.
    int larghezza = m_opzioni.schermoTwips.isValid() ? m_opzioni.schermoTwips.width() : LarghezzaSchermoTwips();
    // A valid size in the options replaces the measured screen, for height and width alike.
    int altezza = m_opzioni.schermoTwips.isValid() ? m_opzioni.schermoTwips.height() : AltezzaSchermoTwips();
    gLarghezzaSchermo = larghezza + 120;
    gAltezzaSchermo = altezza + 120;
    gLarghezzaMdi = larghezza;
    gAltezzaMdi = altezza;
    // A screen wider than 13000 twips gets a fixed window in place of one that fills it. With
    // 15360 by 11520, gLarghezzaSchermo is 15480 and the left is (15480 - 12120) / 2 = 1680; the
    // top is 11640 * 0.07 = 814.8, rounded to 815. A left or top other than 0 from the command
    // line is kept.
    if (gLarghezzaMdi > 13000) {
        gLarghezzaMdi = 12120;
        gAltezzaMdi = 9120;
        if (gLeftMdi == 0) gLeftMdi = arrotondaPari((gLarghezzaSchermo - gLarghezzaMdi) / 2.0);
        if (gTopMdi == 0) gTopMdi = arrotondaPari(gAltezzaSchermo * 0.07);
    }

    // 5. The ini files (the missing-file message is shown by the search).
    if (!TrovaFileIni(m_cartellaProgramma, m_nomeEseguibile)) AvvioFallito = true;
}

// ---- Load ----------------------------------------------------------------------------------

void Startup::Load()
{
    // Initialize may have ended the run for want of an operator; no folder or database is to be
    // touched after that.
    if (m_finito) return;

    // 1. No program ini: the maker's window, then the end of the run.
    if (AvvioFallito) {
        MostraSchermataRegistrata(QStringLiteral("InfZelta"));
        fine(1);
        return;
    }

    // 2.
    CambiaCartellaCorrente(m_cartellaProgramma);

    // 3. Size by start mode; top from the command line.
    if (ModoAvvio == 2)
        dimensionaTwips(9660, gAltezzaSchermo);
    else if (ModoAvvio == 3)
        dimensionaTwips(7600, 3250);
    else
        dimensionaTwips(gLarghezzaMdi, gAltezzaMdi);
    // The size is set before the place because the next step needs the final width to test the
    // right edge. The left is not changed yet.
    spostaTwips(leftTwips(), gTopMdi);

    // 4. Left; the start modes of a single screen hide the main menus.
    if (ModoAvvio > 4) {
        spostaTwips(gLeftMdi, topTwips());
    } else {
        // For start modes up to 4 the window is also pulled back from the right edge. On a screen
        // of 15480 twips, a window 7600 wide asked for at 9000 would end at 16600, so it moves to
        // 7880.
        mostraMenu(false);
        int left = gLeftMdi;
        if (left + widthTwips() > gLarghezzaSchermo) left = gLarghezzaSchermo - widthTwips();
        spostaTwips(left, topTwips());
    }

    // 5.
    gUsaStatoTasti = false;
    gUtenteWindows = LeggiUtenteWindows().left(5);

    // 6. Folders and the configured operator, which builds paths: refuse one that leaves them.
    LeggiCartelleBase();
    // Converted before the check, so the text that is validated is the same one used afterwards.
    gOperatore = gOperatore.toUpper();
    if (!OperatoreValido(gOperatore)) {
        MsgBox(MessaggioOperatoreNonValido(gOperatore), MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        fine(1);
        return;
    }

    // 7.
    LeggiParametri();

    // 8.
    setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(")"));

    // 9. Databases.
    if (!apriDatabasi()) {
        // Without the operator's database the run ends here, before the print engine is opened.
        fine(1);
        return;
    }

    // 10. Print engine.
    eventi();
    // The result is not used: if the engine does not open, the user sees its message and start-up
    // goes on.
    ApriMotoreStampa();

    // 11. The client picker, hidden for the whole run.
    ListaCliIstanza();

    // 12, 13. Background.
    applicaSfondo();
    // 14.
    applicaPersonalizzazione();
    // 15.
    applicaSituazioneCliente();
}

bool Startup::apriDatabasi()
{
    // The callback holds a guarded pointer, so a call made after the label is destroyed does
    // nothing.
    QPointer<QLabel> etichetta(m_aspetta);
    ApriDatabase([etichetta](const QString& testo) {
        if (!etichetta) return;
        etichetta->setText(testo);
        // Painted at once, since a plain update would wait for the event loop, which this function
        // does not run while the databases open.
        etichetta->repaint();
    });
    // The answer is taken from the global for the operator's database, the one start-up cannot do
    // without.
    return gApertoDbOperativo;
}

void Startup::applicaSfondo()
{
    // Valid because the constructor stores an AreaFigli in m_area; the two must change together.
    auto* area = static_cast<AreaFigli*>(m_area);
    // A value that is not a colour (not a whole number from 0 to &HFFFFFF) is ignored.
    const QString colore = LeggiIni(gIniProgramma, QStringLiteral("SFONDO"), QStringLiteral("colore"));
    double v = 0;
    if (!colore.isEmpty() && TestoNumerico(colore, &v) && v >= 0 && v <= 0xFFFFFF && v == std::floor(v)) {
        const quint32 c = quint32(v);
        // Red is in the low byte: 255 is pure red, and 16711680 (&HFF0000) is pure blue. A value
        // refused above leaves the dark grey set by the constructor.
        area->setBackground(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    }

    gImmagineSfondo = LeggiIni(gIniProgramma, QStringLiteral("SFONDO"), QStringLiteral("image"));
    // Qt uses forward slashes in paths on every platform, while the ini file may hold backslashes.
    gImmagineSfondo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!gImmagineSfondo.isEmpty() && EsisteFile(gImmagineSfondo)) {
        QPixmap immagine;
        if (immagine.load(gImmagineSfondo)) {
            area->impostaImmagine(immagine);
        } else {
            // A file that exists but does not load as a picture is reported and its ini entry
            // emptied, so the message does not return at the next start. A file that is not found
            // leaves the entry as it is.
            MsgBox(gImmagineSfondo, MbPulsanti::Ok, MbIcona::Nessuna, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE"));
            gImmagineSfondo.clear();
            ScriviIni(gIniProgramma, QStringLiteral("SFONDO"), QStringLiteral("image"), QString());
        }
    }
}

void Startup::applicaPersonalizzazione()
{
    const double v = ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")));
    // A value that is not finite, or outside 0 to 255 once rounded, becomes 1: 300 gives 1 and 2.5
    // gives 2. 0 selects performance, any other accepted value selects rendimento.
    const double r = std::isfinite(v) ? std::nearbyint(v) : 1;
    gModoPersonalizzazione = (r >= 0 && r <= 255) ? int(r) : 1;
    mostraTipo(gModoPersonalizzazione != 0);
}

void Startup::applicaSituazioneCliente()
{
    QString esponi = LeggiIni(gIniProgramma, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"));
    if (esponi.trimmed().isEmpty()) {
        esponi = QStringLiteral("NO");
        // The default is written back, so the entry is there to be edited.
        ScriviIni(gIniProgramma, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"), esponi);
    }
    // The comparison is exact apart from outer blanks: "SI" shows the client situation item, while
    // "si" or any other text hides it.
    m_muPersPort[1]->setVisible(esponi.trimmed() == QLatin1String("SI"));
}

// ---- Activate ------------------------------------------------------------------------------

void Startup::Activate()
{
    if (m_finito) return;
    gCodFunzione = 70;
    // The update check at start-up never shows anything: it only acts on request.
    VerificaAggiornamenti(false);
    // The start mode serves as menu index. While gCodCliente is 0, each later activation comes
    // through here as well, and apriFiglio then selects the child already open.
    if (gCodCliente == 0) Mu_PersPort_Click(ModoAvvio);
}

bool Startup::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // Qt handles the activation first, because Activate may open a screen or end the run; the
        // result is kept to be returned afterwards.
        const bool r = QMainWindow::event(e);
        // Coming back from another program, a message box or a menu is not an activation of
        // the program's own.
        if (AttivazioneInterna(this)) Activate();
        return r;
    }
    return QMainWindow::event(e);
}

void Startup::closeEvent(QCloseEvent* e)
{
    // The window's own close button ends the run as "&Uscita" does.
    if (!m_finito) ChiudiProgramma();
    // Accepted in every case, also when the close comes from the end handler and the run is
    // already marked finished.
    e->accept();
}

// ---- Menu ----------------------------------------------------------------------------------

void Startup::mostraMenu(bool visibili)
{
    m_muEnd->setVisible(visibili);
    // A menu is hidden in the bar through its action, since the visibility of the QMenu itself
    // concerns the opened popup. The help menu is left alone.
    m_muBase->menuAction()->setVisible(visibili);
    m_muTipo->menuAction()->setVisible(visibili);
}

void Startup::Mu_PersPort_Click(int index)
{
    if (m_finito) return;
    // The normal state comes back first, because dimensionaTwips ignores a maximised window and
    // the sizes below would be lost.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    gCodCliente = 0;
    switch (index) {
    case 0:
        // The size is given before maximising so that it becomes the one the window returns to.
        dimensionaTwips(gLarghezzaMdi, gAltezzaMdi);
        massimizza();
        apriFiglio(0);
        break;
    case 1:
        dimensionaTwips(gLarghezzaMdi, gAltezzaMdi);
        massimizza();
        mostraMenu(false);
        apriFiglio(1);
        break;
    case 2:
        // From the window's present top to the bottom of the screen: with gAltezzaSchermo 11640
        // and a top of 840, the height is 10800.
        dimensionaTwips(9660, gAltezzaSchermo - topTwips());
        mostraMenu(false);
        apriFiglio(2);
        break;
    case 3:
        dimensionaTwips(7600, 3250);
        if (!gSenzaParametri) CentraForm(this);
        mostraMenu(false);
        apriFiglio(3);
        break;
    case 4:
        dimensionaTwips(gLarghezzaMdi, gAltezzaMdi);
        massimizza();
        apriFiglio(4);
        break;
    case 9:
        // Opens no child and keeps the program running, unlike the other values without a screen,
        // which close it.
        break;
    default:
        ChiudiProgramma();
        break;
    }
}

SchermataFiglia* Startup::figlio(int indice) const
{
    if (indice < 0 || indice > 4) return nullptr;
    return m_figli[indice].data();
}

SchermataFiglia* Startup::apriFiglio(int indice)
{
    if (indice < 0 || indice > 4) return nullptr;
    // A screen exists at most once. An open one is brought forward and returned before any lock is
    // asked for, as it took its own when it was created.
    if (SchermataFiglia* aperta = m_figli[indice].data()) {
        for (QMdiSubWindow* s : m_area->subWindowList())
            if (s->widget() == aperta) m_area->setActiveSubWindow(s);
        return aperta;
    }
    // A second copy of the program does not open a screen whose work tables another has open.
    BloccoLavoro blocco;
    // The lock is taken before the screen is built, so a refusal returns null with nothing to
    // undo. Screens 2 and 3 get an empty result and skip the request.
    if (const auto b = bloccoDelFiglio(indice); b && !PrendiBloccoLavoro(blocco, b->first, b->second))
        return nullptr;
    SchermataFiglia* s = nullptr;
    switch (indice) {
    case 0: s = new CkPersCl; break;
    case 1: s = new PersCliente; break;
    case 2: s = new GesPerformance; break;
    case 3: s = new PersClAu; break;
    default: s = new PersPort; break;
    }
    // The lock passes to the screen; the local variable must not be used after the move.
    s->tieniBlocco(std::move(blocco));
    // Recorded before Load, so that figlio already finds the screen while it is loading.
    m_figli[indice] = s;
    QMdiSubWindow* sotto = m_area->addSubWindow(s);
    // Closing the subwindow deletes it together with the screen inside, so the next request builds
    // a new one.
    sotto->setAttribute(Qt::WA_DeleteOnClose);
    s->Load();
    // Tested again because Load may have closed the screen. In that case nothing is shown and the
    // caller gets null.
    if (m_figli[indice]) sotto->showMaximized();
    return m_figli[indice].data();
}

void Startup::mostraTipo(bool rendimento)
{
    m_muPersPort[2]->setText(rendimento ? QStringLiteral("Imposta &Rendimenti") : QStringLiteral("Imposta &Performance"));
    // Both checks are set explicitly because a click toggles a checkable item: clicking the one
    // already checked would otherwise leave neither checked.
    m_muRend->setChecked(rendimento);
    m_muPerf->setChecked(!rendimento);
}

void Startup::Mu_Perf_Click()
{
    mostraTipo(false);
    // The value agrees with applicaPersonalizzazione, where 0 is performance. It is set in memory
    // and not written to the ini file here.
    gModoPersonalizzazione = 0;
}

void Startup::Mu_Rend_Click()
{
    mostraTipo(true);
    gModoPersonalizzazione = 1;
}

void Startup::Mu_end_Click()
{
    ChiudiProgramma();
}

void Startup::Mu_hlpexe_Click()
{
    MostraSchermataRegistrata(QStringLiteral("frmKorvan"));
}

void Startup::Mu_newexe_Click()
{
    // Asked for by the user, the check always shows its result.
    VerificaAggiornamenti(true);
}

// ---- Twips ---------------------------------------------------------------------------------

int Startup::leftTwips() const { return TwipsDaPixel(x()); }
int Startup::topTwips() const { return TwipsDaPixel(y()); }
// Qt leaves the window frame out of width and height but counts it in x and y.
int Startup::widthTwips() const { return TwipsDaPixel(width()); }
int Startup::heightTwips() const { return TwipsDaPixel(height()); }

void Startup::spostaTwips(int left, int top)
{
    move(PixelDaTwips(left), PixelDaTwips(top));
}

void Startup::dimensionaTwips(int width, int height)
{
    // A maximised window keeps the screen: the screens that widen it have the room already.
    if (isMaximized()) return;
    resize(PixelDaTwips(width), PixelDaTwips(height));
}

// The control and the two setting screens do not fit the window of the old size: it opens
// maximised, and that size is where it goes back to.
void Startup::massimizza()
{
    // Adds the flag and keeps the other state bits; the switch back to normal is made in
    // Mu_PersPort_Click.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// ---- Exit ----------------------------------------------------------------------------------

void ChiudiProgramma()
{
    // The order matters: the place is read while the window still exists, engine and databases are
    // closed next, and FineEsecuzione comes last because its handler may close the windows and
    // leave the event loop. With no window, the place is skipped and the rest still runs.
    Startup* w = gStartup;
    if (w && w->finito()) return;
    const QString nome = w ? w->nomeEseguibile() : NomeEseguibile();

    // 1, 2. The window's place, stored only under the old executables' names.
    if (w && SalvaPostoPerEseguibile(nome)) {
        const QString posto = DescriviPosto(w->isMaximized(), w->leftTwips(), w->topTwips(), w->widthTwips(), w->heightTwips());
        ScriviIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp"), posto);
    }

    // 3. The suite's reminder program.
    if (!gIniProgramma.isEmpty()) {
        // An empty handle skips the check. The reminder just informs the user: its answer is not
        // read and the exit continues.
        const QString handle = LeggiIni(gIniProgramma, QStringLiteral("VESPELO"), QStringLiteral("HANDLE"));
        if (!handle.isEmpty() && PromemoriaAttivo(handle))
            MsgBox(kMessaggioPromemoria, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    }

    // 4. Print engine.
    PECloseEngine();
    // 5. Databases.
    ChiudiDatabase();
    // 6.
    FineEsecuzione(0);
}
