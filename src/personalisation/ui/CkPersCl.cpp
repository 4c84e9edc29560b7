/*
 * Runs the screen that checks a client's portfolio against its personalisation, one client at a
 * time or over the whole control list. Leaving a box checks it; a changed client is then handed to
 * the list object, which works back on the screen through hooks. An analysis takes two steps:
 * EstraiDatiCliente fills the working table MovCkPersCli for the period in the boxes, then
 * AnalizzaPortafoglio fills m_stato and shows the grids. The globals gCodCliente, gDatiVariati and
 * gNumErrore carry client, pending reload and error between screens. m_inCaricamento silences
 * reactions to the code's own changes, m_salta skips one box check.
 */
#include "personalisation/ui/CkPersCl.h"

#include "agenda/ui/EleAppun.h"
#include "agenda/ui/InsAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/ProgrammiEsterni.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/SceltaColore.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "clients/ControlliCliente.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesTipEC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "personalisation/Controllo.h"
#include "personalisation/ui/ElencoClientiCkPers.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "personalisation/ui/PannelliScostamento.h"
#include "personalisation/ui/ScelteAnalisi.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermo.h"
#include "situation/Situazione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QLocale>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
const QString kTitolo = QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO");
// One width in twips for each of the list's columns 0 to 18, turned into pixels by aggiornaElenco.
const int kLarghezzeElenco[19] = {700, 2800, 2400, 550, 350, 1800, 250, 250, 250, 250,
                                  250, 200, 1200, 1200, 1200, 700, 700, 700, 250};

// A blank value gives an empty text, which Load reads as "S"; " no" gives "n".
QString primaLettera(const QString& v)
{
    return v.trimmed().left(1);
}

// A colour from the ini: the number as text when it is one, else the default.
QString coloreIni(const QString& chiave, const QString& predefinito)
{
    // "16777215" is kept as it is; a missing entry or a text such as "FFF" does not convert as a
    // decimal number and gives the default. The callers may therefore convert the result without a
    // check of their own.
    const QString t = LeggiIni(gIniProgramma, kSezione, chiave).trimmed();
    bool ok = false;
    t.toLongLong(&ok);
    return ok ? t : predefinito;
}

} // namespace

// The order of the build steps matters: the grids exist before creaPannelli, whose choices take
// them; creaElenco moves a button out of those choices; creaMenu adds one of their entries;
// collegaElenco comes last because it uses the list's panel, the tick boxes and the menu entries.
CkPersCl::CkPersCl(QWidget* parent) : SchermataFiglia(QStringLiteral("CkPersCl"), true, parent)
{
    setWindowTitle(kTitolo);
    setFocusPolicy(Qt::ClickFocus);
    creaStriscia();
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("AreaAnalisi"));
    m_area->installEventFilter(this);
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The base's stretch gives way to the strip and the analysis area.
    if (QLayoutItem* ultimo = v->itemAt(v->count() - 1); ultimo && ultimo->spacerItem()) delete v->takeAt(v->count() - 1);
    v->addWidget(m_pctBase);
    // The stretch of 1 gives the analysis area the spare height, while the strip keeps its own.
    v->addWidget(m_area, 1);

    m_griglie = new GriglieAnalisi(OspiteAnalisi::Controllo, false, m_area);
    // The box is read each time the grids ask, so they get the client shown at that moment and not
    // the one at construction.
    m_griglie->impostaBoxCliente([this] { return m_txt[1]->text(); });
    connect(m_griglie, &GriglieAnalisi::analisiRichiesta, this, [this](RichiestaAnalisi r) { analisiRichiesta(int(r)); });
    // 0 means that no box is current; CampoSuccessivo and CampoPrecedente then start from box 1.
    connect(m_griglie, &GriglieAnalisi::grigliaAttivata, this, [this] { m_campoCorrente = 0; });
    creaPannelli();
    creaElenco();
    creaMenu();
    collegaElenco();
}

void CkPersCl::collegaElenco()
{
    // The list: its panel, the screen's own counters, filter, tick boxes and "Marriage", and its
    // spins beside the position counter.
    m_elenco = new ElencoClientiCkPers(m_griglie, obiettiviRendimento(), m_pctGrdCli);
    m_elenco->usaControlli(m_lbRec, m_optCli, m_chkCheCK, m_check1);
    if (auto* v = qobject_cast<QBoxLayout*>(m_pctGrdCli->layout())) v->insertWidget(0, m_elenco->pannello(), 1);
    m_grigliaClienti = m_elenco->griglia();
    m_scelte->impostaGrigliaClienti(m_grigliaClienti);
    if (auto* h = qobject_cast<QBoxLayout*>(m_pctBase->layout())) {
        const int i = h->indexOf(m_lbRec[0]);
        h->insertWidget(i + 1, m_elenco->contatori());
    }
    m_elenco->parametri()->hide();
    // The list works on this same object, so what riempiStato writes into it is also what a run
    // over the whole list finds there.
    m_elenco->statoAnalisi = &m_stato;
    connect(m_cmdPP[2], &QPushButton::clicked, m_elenco, &ElencoClientiCkPers::annulla);

    // Writes a box without setting off the screen's reactions. The former value of the flag is put
    // back instead of false, so a hook called while Load is still running does not end the loading
    // state early.
    auto scrivi = [this](QLineEdit* b, const QString& t) {
        const bool prima = m_inCaricamento;
        m_inCaricamento = true;
        b->setText(t);
        m_inCaricamento = prima;
    };
    GanciElencoClienti g;
    g.codiceBox = [this] { return codiceBox(); };
    g.mostraCliente = [this, scrivi](qint32 c, const QString& nome) {
        // No client is shown as a single blank, as in Load; codiceBox trims the text before it
        // converts it.
        scrivi(m_txt[1], c > 0 ? QString::number(c) : QStringLiteral(" "));
        scrivi(m_txt[2], nome.isEmpty() ? QStringLiteral(" ") : nome);
    };
    g.svuotaNome = [this, scrivi] { scrivi(m_txt[2], QStringLiteral(" ")); };
    g.svuotaDataInizio = [this, scrivi] {
        for (int i = 3; i <= 5; ++i) scrivi(m_txt[size_t(i)], QStringLiteral(" "));
    };
    // The start date is written first because the extraction reads the period from the boxes. A
    // failed extraction has already shown its message and stops the analysis.
    g.analizza = [this] {
        ImpostaDataInizio();
        if (EstraiDatiCliente()) AnalizzaPortafoglio();
    };
    g.mostraMenuCliente = [this](bool v) { MostraMenuCliente(v); };
    g.saltaControllo = [this](bool si) { m_salta = si; };
    g.disponiGriglie = [this] { m_griglie->DisponiGriglie(); };
    // The exit button closes the list while the list is open, hence its change of caption. When
    // the list closes, the client it ended on becomes the one on screen, so that leaving the code
    // or name box afterwards is not taken for a change of client.
    g.elencoMostrato = [this](bool aperto) {
        m_cmdEsci->setText(aperto ? QStringLiteral("X") : QStringLiteral("&USCITA"));
        if (aperto) m_pctParam->hide();
        else m_clienteVideo = gCodCliente;
    };
    // The parameter panel was hidden when the list opened; it comes back if the user had left it
    // open, which m_parametriAperti remembers.
    g.ridaiParametri = [this] { m_pctParam->setVisible(m_parametriAperti); };
    // A maximised or minimised main window keeps its size; otherwise the width changes and the
    // height stays.
    g.larghezzaPrincipale = [](int w) {
        if (gStartup && !(gStartup->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            gStartup->dimensionaTwips(w, gStartup->heightTwips());
    };
    // An empty text takes the progress message away; any other is raised above the panels that
    // share the area.
    g.avanzamento = [this](const QString& t) {
        m_msgNCli->setText(t);
        m_msgNCli->setVisible(!t.isEmpty());
        if (!t.isEmpty()) m_msgNCli->raise();
    };
    g.scostamentoSaldo = [this] { return m_chkScSaldo->isChecked(); };
    g.grigliaAttivata = [this] { m_campoCorrente = 0; };
    m_elenco->impostaGanci(g);
    // A run can change how many clients the list holds: the list command stays usable while there
    // is at least one, and the count kept here is brought up to date.
    connect(m_elenco, &ElencoClientiCkPers::batchFinito, this, [this](const EsitoAnalisiTuttiClienti&) {
        m_mcpElenco->setEnabled(m_elenco->clientiElencati() > 0);
        m_clientiElenco = m_elenco->clientiElencati();
    });

    // The deviation panels float over the analysis area; the screen's own check is theirs.
    m_pannelli = new PannelliScostamento(m_area);
    m_pannelli->usaChkScSaldo(m_chkScSaldo);
    m_pannelli->impostaElenco(m_elenco);
    GanciScostamento gs;
    gs.abilitaBase = [this](bool si) {
        m_pctBase->setEnabled(si);
        m_griglie->setEnabled(si);
    };
    // The limits are copied into the screen's members before the client is worked again, because
    // riempiStato passes those members, and not the panels' boxes, to the analysis.
    gs.spostaStesso = [this] {
        m_scostVarMin = m_pannelli->varmin();
        m_scostVarMax = m_pannelli->varmax();
        m_scostSaldoMin = m_pannelli->sldmin();
        m_scostSaldoMax = m_pannelli->sldmax();
        SpostaCliente(MossaCliente::Stesso);
    };
    // Turning the analysis by balance deviation on forces mandate option 1; turning it off goes
    // back to the option read from the ini. Both loading flags are up meanwhile, since a request
    // raised by the option would otherwise run an analysis of its own before the one at the end of
    // this hook.
    gs.scostamentoSaldo = [this](bool si) {
        const bool prima = m_inCaricamento;
        m_inCaricamento = true;
        m_scelte->impostaCaricamento(true);
        m_scelte->optMand(si ? 1 : m_sceltaMandati)->setChecked(true);
        m_scelte->impostaCaricamento(false);
        m_mcpStampaLimiti->setVisible(si);
        m_inCaricamento = prima;
        // AnalizzaPortafoglio returns at once without a client in the global, so the code is taken
        // from the box first.
        gCodCliente = codiceBox();
        AnalizzaPortafoglio();
    };
    m_pannelli->impostaGanci(gs);
    // The entry was made with an empty function in creaMenu, as the panels did not exist yet; its
    // work is attached here.
    connect(m_mcpScVarz, &QAction::triggered, this, [this] {
        m_salta = true;
        m_pannelli->apriVarianza();
    });
    connect(m_mcpScSaldo, &QAction::triggered, this, [this] {
        m_salta = true;
        m_pannelli->apriSaldo();
    });
}

// ---- building the screen ------------------------------------------------------------------

void CkPersCl::creaStriscia()
{
    m_pctBase = new QWidget(this);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    auto* h = new QHBoxLayout(m_pctBase);
    h->setContentsMargins(4, 2, 4, 2);
    // Box lengths by box number, with index 0 unused because the boxes count from 1: code, name,
    // then day, month and year twice.
    const int lunghezze[9] = {0, 7, 35, 2, 2, 4, 2, 2, 4};
    auto etichetta = [&](const QString& t) { h->addWidget(new QLabel(t, m_pctBase)); };
    for (int i = 1; i <= 8; ++i) {
        if (i == 1) etichetta(QStringLiteral("Cliente"));
        if (i == 3) etichetta(QStringLiteral("Dal "));
        if (i == 6) etichetta(QStringLiteral("al "));
        auto* b = new QLineEdit(m_pctBase);
        b->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        b->setMaxLength(lunghezze[i]);
        // A box is one digit wider than its longest text plus 12 pixels for the frame: the code
        // box, of length 7, has room for 8 digits. The name box takes 35 characters but shows
        // about 24 and scrolls.
        const int caratteri = i == 2 ? 24 : lunghezze[i] + 1;
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caratteri + 12);
        // Through this filter the screen sees keys and focus changes of the box before the box
        // does: tastoCampo, campoEntrato and campoLasciato are called from there.
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_inCaricamento) TabSeCampoPieno(b);
        });
        m_txt[size_t(i)] = b;
        h->addWidget(b);
        if (i == 5 || i == 8) {
            // Button 0 follows the year of the start date and button 1 that of the end date;
            // cmdDataClick turns them back into the first boxes 3 and 6.
            const int k = i == 5 ? 0 : 1;
            m_cmdData[size_t(k)] = new QPushButton(QStringLiteral(">"), m_pctBase);
            Schermata::nomina(m_cmdData[size_t(k)], QStringLiteral("cmdData"), k);
            m_cmdData[size_t(k)]->setFixedWidth(24);
            // Without focus of its own the button leaves the focus in the box being edited, so a
            // click on it does not start that box's check.
            m_cmdData[size_t(k)]->setFocusPolicy(Qt::NoFocus);
            connect(m_cmdData[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdDataClick(k); });
            h->addWidget(m_cmdData[size_t(k)]);
        }
    }
    QPalette giallo = m_txt[1]->palette();
    giallo.setColor(QPalette::Base, QColor(255, 255, 192));
    m_txt[1]->setPalette(giallo);
    for (int i = 0; i < 3; ++i) {
        m_lbRec[size_t(i)] = new QLabel(QStringLiteral("0"), m_pctBase);
        Schermata::nomina(m_lbRec[size_t(i)], QStringLiteral("LbRec"), i);
        h->addWidget(m_lbRec[size_t(i)]);
    }
    h->addStretch(1);
    m_cmdEsci = new QPushButton(QStringLiteral("&USCITA"), m_pctBase);
    m_cmdEsci->setObjectName(QStringLiteral("CmdEsci"));
    m_cmdEsci->installEventFilter(this);
    // The same button serves two levels: with the list open it closes the list, otherwise the
    // screen.
    connect(m_cmdEsci, &QPushButton::clicked, this, [this] {
        if (elencoMostrato()) {
            mcpElenco();
            return;
        }
        close();
    });
    h->addWidget(m_cmdEsci);
}

void CkPersCl::creaPannelli()
{
    // The panels are children of the area but in no layout: they float above the grids, are placed
    // by move and start hidden.
    auto pannello = [this](const QString& nome, const QColor& colore) {
        auto* p = new QFrame(m_area);
        p->setObjectName(nome);
        p->setFrameShape(QFrame::Box);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, colore);
        p->setPalette(pal);
        p->hide();
        return p;
    };

    m_pctParam = pannello(QStringLiteral("pctParam"), QColor(192, 255, 192));
    auto* v = new QVBoxLayout(m_pctParam);
    m_lbParam = new QLabel(QStringLiteral("PARAMETRI DI VISUALIZZAZIONE"), m_pctParam);
    m_lbParam->setObjectName(QStringLiteral("lbParam"));
    m_lbParam->setAlignment(Qt::AlignCenter);
    v->addWidget(m_lbParam);
    // The title label is the handle by which the user drags the panel.
    AbilitaSpostamento(m_pctParam, m_lbParam);
    auto* clienti = new QHBoxLayout;
    const char* const cli[2] = {"Solo oltre i limiti", "Tutti"};
    for (int i = 0; i < 2; ++i) {
        m_optCli[size_t(i)] = new QRadioButton(QString::fromLatin1(cli[i]), m_pctParam);
        Schermata::nomina(m_optCli[size_t(i)], QStringLiteral("optCli"), i);
        clienti->addWidget(m_optCli[size_t(i)]);
    }
    v->addLayout(clienti);
    auto* controlli = new QHBoxLayout;
    const char* const chk[5] = {"Mandati", "Gruppi", "Saldo", "Mandati", "Gruppi"};
    for (int i = 0; i < 5; ++i) {
        m_chkCheCK[size_t(i)] = new QCheckBox(QString::fromLatin1(chk[i]), m_pctParam);
        Schermata::nomina(m_chkCheCK[size_t(i)], QStringLiteral("chkCheCK"), i);
        controlli->addWidget(m_chkCheCK[size_t(i)]);
    }
    v->addLayout(controlli);
    m_check1 = new QCheckBox(QStringLiteral("Marriage"), m_pctParam);
    m_check1->setObjectName(QStringLiteral("Check1"));
    v->addWidget(m_check1);
    m_chkScSaldo = new QCheckBox(QStringLiteral("Analisi per Scostamento Saldo"), m_pctParam);
    m_chkScSaldo->setObjectName(QStringLiteral("chkScSaldo"));
    v->addWidget(m_chkScSaldo);
    m_scelte = new ScelteAnalisi(m_griglie, m_pctParam);
    connect(m_scelte, &ScelteAnalisi::analisiRichiesta, this, [this](RichiestaAnalisi r) { analisiRichiesta(int(r)); });
    // Ticks 3 and 4 follow the exposed allocation. The flag is up while they are set because
    // analisiRichiesta ignores requests that arrive during loading, and its former value is put
    // back afterwards.
    connect(m_scelte, &ScelteAnalisi::allocazioneCambiata, this, [this](bool esposta) {
        const bool prima = m_inCaricamento;
        m_inCaricamento = true;
        m_chkCheCK[3]->setChecked(esposta);
        m_chkCheCK[4]->setChecked(esposta);
        m_inCaricamento = prima;
    });
    v->addWidget(m_scelte);
    m_command1 = new QPushButton(QStringLiteral("CHI&UDI"), m_pctParam);
    m_command1->setObjectName(QStringLiteral("Command1"));
    connect(m_command1, &QPushButton::clicked, this, [this] { command1Click(); });
    v->addWidget(m_command1);
    m_pctParam->adjustSize();

    m_pctPP = pannello(QStringLiteral("pctPP"), palette().color(QPalette::Window));
    auto* pp = new QVBoxLayout(m_pctPP);
    m_lbTitPP = new QLabel(m_pctPP);
    m_lbTitPP->setObjectName(QStringLiteral("lbTitPP"));
    pp->addWidget(m_lbTitPP);
    const char* const opzioni[2] = {"Analisi con Adeguamento", "Analisi senza Adeguamento (dati base)"};
    for (int i = 0; i < 2; ++i) {
        m_optPP[size_t(i)] = new QRadioButton(QString::fromLatin1(opzioni[i]), m_pctPP);
        Schermata::nomina(m_optPP[size_t(i)], QStringLiteral("optPP"), i);
        pp->addWidget(m_optPP[size_t(i)]);
    }
    auto* bottoni = new QHBoxLayout;
    const char* const cmd[3] = {"&CONFERMA", "&USCITA", "&ANNULLA"};
    for (int i = 0; i < 3; ++i) {
        m_cmdPP[size_t(i)] = new QPushButton(QString::fromLatin1(cmd[i]), m_pctPP);
        Schermata::nomina(m_cmdPP[size_t(i)], QStringLiteral("cmdPP"), i);
        connect(m_cmdPP[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPPClick(i); });
        bottoni->addWidget(m_cmdPP[size_t(i)]);
    }
    pp->addLayout(bottoni);
    m_pctPP->adjustSize();

    m_pctScVarz = pannello(QStringLiteral("pctScVarz"), palette().color(QPalette::Window));
    m_pctScSaldo = pannello(QStringLiteral("pctScSaldo"), palette().color(QPalette::Window));

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), m_area);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_msgAspetta->adjustSize();
    m_msgAspetta->hide();
    m_msgNCli = new QLabel(m_area);
    m_msgNCli->setObjectName(QStringLiteral("MsgNCli"));
    m_msgNCli->hide();
}

void CkPersCl::creaElenco()
{
    m_pctGrdCli = new QFrame(m_area);
    m_pctGrdCli->setObjectName(QStringLiteral("PctGrdCli"));
    m_pctGrdCli->hide();
    auto* v = new QVBoxLayout(m_pctGrdCli);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bottoni = new QHBoxLayout;
    // The button belongs to the analysis choices but is shown above the list. Qt hides a widget
    // given a new parent, so it has to be shown again explicitly; it appears with the panel.
    m_scelte->cmdVediVal()->setParent(m_pctGrdCli);
    m_scelte->cmdVediVal()->show();
    bottoni->addWidget(m_scelte->cmdVediVal());
    bottoni->addStretch(1);
    v->addLayout(bottoni);
}

// Makes a menu entry whose function runs by click or by key. With a null menu the entry is hung
// nowhere and the caller places it, as creaMenu does for the commands directly on the bar.
QAction* CkPersCl::voce(QMenu* menu, const QString& testo, const QString& nome, std::function<void()> f,
                        const QKeySequence& tasto)
{
    auto* a = new QAction(testo, this);
    a->setObjectName(nome);
    if (!tasto.isEmpty()) {
        a->setShortcut(tasto);
        // The key works while the focus is in this screen or in one of its children, so other
        // screens can use the same key for something else.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The key works with the bar closed too; an entry whose menu is hidden does nothing.
        addAction(a);
    }
    // The checks are made when the entry fires: the action is also attached to the screen for its
    // key, so hiding the menu alone would not stop the key from working.
    connect(a, &QAction::triggered, this, [this, a, menu, f] {
        if (menu && !menu->menuAction()->isVisible()) return;
        if (!a->isVisible() || !a->isEnabled()) return;
        f();
    });
    if (menu) menu->addAction(a);
    return a;
}

void CkPersCl::creaMenu()
{
    QMenuBar* barra = barraMenu();
    // New menus and commands go in front of the bar's first entry and so keep the order in which
    // they are created. On an empty bar value(0) gives null, and Qt then appends them.
    QAction* aiuto = barra->actions().value(0);
    auto menu = [&](const QString& testo, const QString& nome) {
        auto* m = new QMenu(testo, barra);
        m->setObjectName(nome);
        barra->insertMenu(aiuto, m);
        return m;
    };
    auto diretta = [&](const QString& testo, const QString& nome, std::function<void()> f) {
        QAction* a = voce(nullptr, testo, nome, std::move(f));
        barra->insertAction(aiuto, a);
        return a;
    };

    m_mcpElenco = diretta(QStringLiteral("&Elenco"), QStringLiteral("Mcp_Elenco"), [this] { mcpElenco(); });
    // The client is taken from the box first, since other screens may have left another code in
    // the global.
    m_mcpFoglio = diretta(QStringLiteral("&Foglio Cli."), QStringLiteral("Mcp_Foglio"), [this] {
        prendiCliente();
        ApriFoglioCliente();
    });
    m_mcpScheda = diretta(QStringLiteral("&Scheda Cli."), QStringLiteral("Mcp_Scheda"), [this] {
        prendiCliente();
        ApriSchedaCliente();
    });

    m_mcpStampe = menu(QStringLiteral("S&tampe..."), QStringLiteral("Mcp_Stampe"));
    m_mcpStampa = voce(m_mcpStampe, QStringLiteral("&Stampa personalizzazione"), QStringLiteral("Mcp_stampa"), [this] {
        prendiCliente();
        StampaControllo();
    });
    // There is nothing to print yet: AnalizzaPortafoglio enables the entry when an analysis
    // completes and disables it again when a new one starts.
    m_mcpStampa->setEnabled(false);
    m_mcpStampaLimiti =
        voce(m_mcpStampe, QStringLiteral("&Stampa Mandati nei limiti"), QStringLiteral("Mcp_StampaLimiti"), [this] {
            prendiCliente();
            ElencoClientiCkPers::StampaMandatiNeiLimiti();
        });
    voce(m_mcpStampe, QStringLiteral("&Esporta su Excel"), QStringLiteral("Mcp_Excel"), [this] {
        prendiCliente();
        EsportaExcel();
    });

    m_mcpVarie = menu(QStringLiteral("&Varie..."), QStringLiteral("Mcp_Varie"));
    voce(m_mcpVarie, QStringLiteral("Imposta &Appuntamento"), QStringLiteral("Mcp_Appuntamento"),
         [this] { apriAppuntamenti(); }, QKeySequence(Qt::Key_F6));
    voce(m_mcpVarie, QStringLiteral("Imposta &Intervento"), QStringLiteral("Mcp_Intervento"), [this] { apriInterventi(); },
         QKeySequence(Qt::Key_F8));
    voce(m_mcpVarie, QStringLiteral("&Gestione Anagrafica"), QStringLiteral("Mcp_Anagrafica"),
         [this] { apriAnagrafica(); }, QKeySequence(Qt::Key_F9));
    m_sepSituazione = m_mcpVarie->addSeparator();
    m_mcpSituazione = voce(m_mcpVarie, QStringLiteral("Si&tuazione cliente"), QStringLiteral("Mcp_Situazione"),
                           [this] { apriSituazione(); }, QKeySequence(Qt::Key_F11));
    voce(m_mcpVarie, QStringLiteral("Imposta pers. &Cliente"), QStringLiteral("Mcp_PersCli"),
         [this] { apriImpostazione(); }, QKeySequence(Qt::Key_F12));
    voce(m_mcpVarie, QStringLiteral("&Cancella pers. cliente"), QStringLiteral("Mcp_Cancel"),
         [this] { CancellaPersonalizzazione(); });

    QMenu* utilita = menu(QStringLiteral("&Utilità..."), QStringLiteral("Mcp_Utilita"));
    voce(utilita, QStringLiteral("&Parameti"), QStringLiteral("Mcp_Parametri"), [this] { mcpParametri(); },
         QKeySequence(Qt::Key_F5));
    voce(utilita, QStringLiteral("&Analizza automaticamente"), QStringLiteral("Mcp_Automatica"),
         [this] { mcpAnalisiAutomatica(); });
    voce(utilita, QStringLiteral("&Memorizza Adeguamento"), QStringLiteral("Mcp_Memorizza"), [this] { mcpMemorizza(); });
    utilita->addSeparator();
    // The entry is owned and handled by the analysis choices; here it is merely given a place in
    // the menu.
    utilita->addAction(m_scelte->mcpAlloc());
    // The two deviation entries get empty functions because collegaElenco connects them once the
    // panels exist.
    m_mcpScVarz = voce(utilita, QStringLiteral("% Scostamento &Varianza"), QStringLiteral("Mcp_ScVarz"), [] {});
    m_mcpScSaldo = voce(utilita, QStringLiteral("% Scostamento &Saldo"), QStringLiteral("Mcp_ScSaldo"), [] {});
    utilita->addSeparator();
    voce(utilita, QStringLiteral("&Tipo Elenco Controllo"), QStringLiteral("Mcp_TipoElenco"),
         [this] { tipoElencoControllo(); });
    voce(utilita, QStringLiteral("&Tipo Elenco Sc. Saldo"), QStringLiteral("Mcp_TipoSaldo"), [this] { tipoElencoSaldo(); });
    utilita->addSeparator();
    voce(utilita, QStringLiteral("&Sfondo Mandati recenti"), QStringLiteral("Mcp_Sfondo"), [this] { sceltaColore(true); });
    voce(utilita, QStringLiteral("&Testo Mandati recenti"), QStringLiteral("Mcp_Testo"), [this] { sceltaColore(false); });
}

// ---- load -----------------------------------------------------------------------------------

void CkPersCl::Load()
{
    // The numbered steps depend on each other: the loading flags go up before any tick or box is
    // set and come down last, the ini choices are read before the list that is filtered by them,
    // and the list is filled before the start client is looked up in it. No analysis runs here; a
    // start client is left to Attivazione through gDatiVariati.
    SchermataFiglia::Load();
    const bool rend = obiettiviRendimento();
    // 1.
    setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[4]);
    gAncheChiusi = false;
    // 2. to 5., 12., 13., 15., 20., 21.: the display choices and the grids they shape.
    m_inCaricamento = true;
    m_scelte->impostaCaricamento(true);
    // Screens up to 13000 twips wide get a description column of 2600 twips, wider ones 3600, in
    // all three grids.
    const int descrizione = gLarghezzaSchermo <= 13000 ? 2600 : 3600;
    for (int g = 0; g < 3; ++g) m_griglie->griglia(g)->setColumnWidth(2, PixelDaTwips(descrizione));
    // 6.
    m_coloreSfondo = coloreIni(QStringLiteral("CHKCOLORBACK"), QStringLiteral("16777215"));
    m_coloreTesto = coloreIni(QStringLiteral("CHKCOLORFORE"), QStringLiteral("0"));
    m_griglie->impostaColoreTestoRecenti(quint32(m_coloreTesto.toLongLong()));
    // 7.
    m_griglie->hide();
    m_griglie->titolo(2)->hide();
    m_pctScVarz->hide();
    m_pctScSaldo->hide();
    m_msgAspetta->hide();
    m_msgNCli->hide();
    // The list starts with all clients, and the other option of the pair is hidden so that it
    // cannot be picked.
    m_optCli[1]->setChecked(true);
    m_optCli[0]->hide();
    m_pctParam->hide();
    m_pctPP->hide();
    m_cmdPP[2]->hide();
    m_analisiAutomatica = false;
    // 8.
    gCodCliente = 0;
    // The value 1 gives option 1, anything else option 0, so the number can be used as an index of
    // the two mandate options.
    m_sceltaMandati = int(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("CHKTUTTI")))) == 1 ? 1 : 0;
    // 9.
    for (int i = 1; i <= 8; ++i) m_txt[size_t(i)]->setText(QStringLiteral(" "));
    gCodMandato.clear();
    // 10.
    gDatiVariati = 0;
    gPeriodo = gPeriodoDefault;
    gAnnoPeriodo = gAnnoDefault;
    // 11.
    for (int i = 0; i < 3; ++i) {
        // One letter per control. A missing entry counts as "S" and ticks the box; " no" becomes
        // "N" and leaves it clear, as does any letter other than S.
        const QString l = primaLettera(LeggiIni(gIniProgramma, kSezione, QStringLiteral("CHKPERS%1").arg(i))).toUpper();
        m_controlloAttivo[size_t(i)] = l.isEmpty() ? QStringLiteral("S") : l;
        m_chkCheCK[size_t(i)]->setChecked(m_controlloAttivo[size_t(i)] == QLatin1String("S"));
    }
    // 12., 13., 15., 20., 21.
    m_scelte->carica();
    // Comes after the ticks have been read, since they decide which grids are marked as checked.
    m_griglie->impostaGriglieControllate(m_chkCheCK[0]->isChecked(), m_chkCheCK[1]->isChecked(),
                                         m_chkCheCK[2]->isChecked());
    m_scostVarMin = ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("varmin")));
    m_scostVarMax = ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("varmax")));
    gDataPersonalizza = LeggiIni(gIniProgramma, kSezione, QStringLiteral("datarendim"));
    // The stored date is split at the slashes: "31/12/2020" gives the texts 31, 12 and 2020. A
    // missing part becomes an empty text and does not fail. With yield targets and a usable date
    // the period is set to 6, and from 1 upwards ImpostaDataInizio leaves the start date alone.
    if (rend && DataDaTesti([] {
            const QStringList p = gDataPersonalizza.trimmed().split(QLatin1Char('/'));
            return TestiData{p.value(0), p.value(1), p.value(2)};
        }()) > 0)
        gPeriodo = 6;
    // 14.
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, 0, 4);
    m_scostSaldoMin = ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("sldmin")));
    m_scostSaldoMax = ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("sldmax")));
    // 16.
    gTabTransitorio = QStringLiteral("MovCkPersCli");
    const EsitoDb svuotato = SvuotaScostamentiSaldi();
    // A failure is shown and the load goes on.
    if (!svuotato) MsgBox(svuotato.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // 17.
    EsitoDb letto;
    // The list is filled when it is empty and the read that found it empty succeeded; a failed
    // read must not pass for an empty list and set off a new load.
    if (ElencoClientiVuoto(&letto) && letto) {
        const EsitoDb caricato = CaricaElencoClienti();
        if (!caricato)
            MsgBox(caricato.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    }
    // The grid gets its statement and columns now, after the list has been filled, so the new rows
    // are in it.
    aggiornaElenco();
    m_elenco->carica();
    m_pannelli->carica();
    // 18.
    const bool avvioInElenco = gClienteAvvio > 0 && ClienteInElencoControllo(gClienteAvvio);
    // 19.
    m_lbRec[0]->setText(QStringLiteral("0"));
    ContaClientiOltreLimiti();
    // 20.
    m_griglie->SvuotaAnalisi();
    // 22.
    m_pctGrdCli->hide();
    m_griglie->impostaElencoClientiMostrato(false);
    // 23.
    if (gClienteAvvio > 0 && !avvioInElenco) gClienteAvvio = -1;
    // A start client missing from the list was turned into -1 above, and Attivazione then closes
    // the screen. One in the list is just named here; gDatiVariati = 1 leaves its analysis until
    // the screen is visible.
    if (gClienteAvvio > 0) {
        m_txt[1]->setText(QString::number(gClienteAvvio));
        LeggiNomeCliente(gClienteAvvio);
        // The global is compared with the code asked for: when they differ the client could not be
        // read, so the name stays blank and no client is current.
        if (gCodCliente == gClienteAvvio) {
            m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
            gDatiVariati = 1;
        } else {
            m_txt[2]->setText(QStringLiteral(" "));
            gCodCliente = 0;
        }
    }
    // 24.
    TieniPrincipaleNelloSchermo();
    // 25.
    MostraMenuCliente(false);
    // Lowered last: up to here a resize or a changed option would have started placing or
    // analysing on a half-loaded screen.
    m_scelte->impostaCaricamento(false);
    m_inCaricamento = false;
}

void CkPersCl::aggiornaElenco()
{
    m_elenco->FiltraElencoClienti();  // before the columns below: a new statement resets them
    for (int c = 0; c < 19; ++c) {
        if (!m_grigliaClienti->isColumnHidden(c)) m_grigliaClienti->setColumnWidth(c, PixelDaTwips(kLarghezzeElenco[c]));
    }
    // Column 11 and columns 12 to 17 take turns: with "S" the six value columns show and column 11
    // is hidden, otherwise the reverse.
    const bool valori = m_scelte->vediValori() == QLatin1Char('S');
    m_grigliaClienti->setColumnHidden(11, valori);
    for (int c = 12; c <= 17; ++c) m_grigliaClienti->setColumnHidden(c, !valori);
}

void CkPersCl::Unload()
{
    ChiudiProgramma();
}

// ---- activation -------------------------------------------------------------------------------

void CkPersCl::showEvent(QShowEvent* e)
{
    SchermataFiglia::showEvent(e);
    if (!m_primaAttivazione) return;
    m_primaAttivazione = false;
    // The delay of 0 lets the show event finish first: Attivazione may close the screen or run a
    // long analysis, and neither belongs inside the event that is showing it. It happens on the
    // first show alone.
    QTimer::singleShot(0, this, [this] { Attivazione(); });
}

void CkPersCl::Attivazione()
{
    // 1.
    m_clienteVideo = gCodCliente;
    // 2.
    if (gClienteAvvio < 0) {
        // A negative start client means that the one asked for is not in the control list, so
        // there is nothing to show.
        close();
        return;
    }
    // 3.
    const bool clessidra = gDatiVariati != 0;
    // The test was made before gDatiVariati is cleared below, so an hourglass put up here is also
    // taken down at the end.
    if (clessidra) MostraClessidra();
    // 4.
    gTabTransitorio = QStringLiteral("MovCkPersCli");
    // Value 1 asks for the current client to be worked again; value 2 for the whole list to be
    // rebuilt, after which no client is current. The flag is cleared before the work, so a later
    // activation does not repeat it. The methods that open a modal screen call Attivazione
    // afterwards to pick up what that screen changed.
    if (gDatiVariati == 1) {
        // 5.
        gDatiVariati = 0;
        PosizioneCliente();
        SpostaCliente(MossaCliente::Stesso);
    } else if (gDatiVariati == 2) {
        // 6.
        gDatiVariati = 0;
        const EsitoDb e = CaricaElencoClienti();
        if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        aggiornaElenco();
        gCodCliente = 0;
        ContaClientiOltreLimiti();
        m_elenco->DalPrimoCliente();
        // The boxes are blanked with the flag up, and its former value is put back because
        // Attivazione may be called from other code that holds it.
        const bool prima = m_inCaricamento;
        m_inCaricamento = true;
        m_txt[1]->setText(QStringLiteral(" "));
        m_txt[2]->setText(QStringLiteral(" "));
        m_inCaricamento = prima;
    }
    if (clessidra) TogliClessidra();
}

// ---- keys and boxes ---------------------------------------------------------------------------

void CkPersCl::keyPressEvent(QKeyEvent* e)
{
    if (GestisciTastiForm(e, this)) return;
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Alt with an arrow moves between clients: right to the last, left to the first, up to the
    // next, down to the previous. With the list open the arrows are left to the list.
    if (alt && !elencoMostrato()) {
        switch (e->key()) {
        case Qt::Key_Right: SpostaCliente(MossaCliente::Ultimo); return;
        case Qt::Key_Left: SpostaCliente(MossaCliente::Primo); return;
        case Qt::Key_Up: SpostaCliente(MossaCliente::Successivo); return;
        case Qt::Key_Down: SpostaCliente(MossaCliente::Precedente); return;
        default: break;
        }
    }
    SchermataFiglia::keyPressEvent(e);
}

// Answers true when the key has been dealt with, so that eventFilter keeps it from the box. The
// Alt moves are repeated here because the box would see those keys before the screen's
// keyPressEvent.
bool CkPersCl::tastoCampo(int i, QKeyEvent* k)
{
    if (GestisciTastiForm(k, this)) return true;
    const bool alt = k->modifiers() & Qt::AltModifier;
    if (alt) {
        if (!elencoMostrato()) {
            switch (k->key()) {
            case Qt::Key_Right: SpostaCliente(MossaCliente::Ultimo); return true;
            case Qt::Key_Left: SpostaCliente(MossaCliente::Primo); return true;
            case Qt::Key_Up: SpostaCliente(MossaCliente::Successivo); return true;
            case Qt::Key_Down: SpostaCliente(MossaCliente::Precedente); return true;
            default: break;
            }
        }
        return false;
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: CampoSuccessivo(); return true;
    case Qt::Key_Up: CampoPrecedente(); return true;
    default: break;
    }
    const QString t = k->text();
    // Printable characters alone are filtered. Backspace and other control keys have codes below
    // 32, and keys without a text give an empty one, so they go on to the box.
    if (t.size() == 1 && t.at(0).unicode() >= 32) {
        int codice = t.at(0).unicode();
        if (i == 1 && FiltraTastoCifre(codice) == 0) return true;
        // When the filter changes the character, the changed one is inserted at the cursor and the
        // typed key is swallowed; a result of 0 inserts nothing.
        if (i == 2 && FiltraTastoMaiuscolo(codice) != t.at(0).unicode()) {
            if (codice != 0) m_txt[2]->insert(QString(QChar(codice)));
            return true;
        }
    }
    return false;
}

// Moves to the next enabled box, from 8 round to 1. With no current box the count starts at 1, so
// the first move goes to box 2. The loop makes at most 8 tries and so ends even when every box is
// disabled.
void CkPersCl::CampoSuccessivo()
{
    int i = m_campoCorrente < 1 ? 1 : m_campoCorrente;
    for (int n = 0; n < 8; ++n) {
        i = i >= 8 ? 1 : i + 1;
        if (m_txt[size_t(i)]->isEnabled()) {
            m_txt[size_t(i)]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The mirror of CampoSuccessivo: from box 1, or with no current box, it goes to box 8 and skips
// disabled boxes on the way down.
void CkPersCl::CampoPrecedente()
{
    int i = m_campoCorrente < 1 ? 1 : m_campoCorrente;
    for (int n = 0; n < 8; ++n) {
        i = i <= 1 ? 8 : i - 1;
        if (m_txt[size_t(i)]->isEnabled()) {
            m_txt[size_t(i)]->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

bool CkPersCl::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 8; ++i) {
        if (o != m_txt[size_t(i)]) continue;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (tastoCampo(i, static_cast<QKeyEvent*>(e))) return true;
            break;
        case QEvent::FocusIn: campoEntrato(i); break;
        case QEvent::FocusOut: {
            // A menu, a message box or another program taking the focus is no leaving of the box.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) {
                // The base's filter sees the event before the box is checked, and its answer is
                // kept, since the check may open a message box or start an analysis in between.
                const bool esito = SchermataFiglia::eventFilter(o, e);
                campoLasciato(i);
                return esito;
            }
            break;
        }
        default: break;
        }
        return SchermataFiglia::eventFilter(o, e);
    }
    if ((o == m_cmdEsci || o == m_area) && e->type() == QEvent::MouseButtonPress) m_salta = true;
    return SchermataFiglia::eventFilter(o, e);
}

void CkPersCl::mousePressEvent(QMouseEvent* e)
{
    m_salta = true;
    SchermataFiglia::mousePressEvent(e);
}

void CkPersCl::campoEntrato(int i)
{
    // While a box is waiting to get the focus back, the others are passed over; its own entry ends
    // the wait.
    if (m_fuocoRimandato) {
        if (m_fuocoRimandato != m_txt[size_t(i)]) return;
        m_fuocoRimandato = nullptr;
    }
    if (m_salta) return;
    // Entering a box ends the pending error. Until then campoLasciato checks nothing, which keeps
    // one error from raising a second message for the box passed through.
    gNumErrore = 0;
    m_campoCorrente = i;
    SelezionaTesto(m_txt[size_t(i)]);
}

void CkPersCl::campoLasciato(int i)
{
    // 1.
    if (m_salta) {
        // The mark holds for one leaving: it is used up here and the next box left is checked
        // again.
        m_salta = false;
        return;
    }
    // 2.
    if (gNumErrore > 0) return;
    // 3.
    const bool ok = ControllaCampo(i);
    // ControllaCampo raises the flag and leaves it up whatever its result; it is lowered here for
    // all its exits.
    m_inCaricamento = false;
    if (!ok) {
        // 5.
        MostraErroreCampo();
        return;
    }
    // 4.
    if ((i == 1 || i == 2) && gCodCliente != m_clienteVideo) {
        // Reached when the code or name box has brought another client. The new code is noted
        // before the work starts, because the analysis moves the focus to a grid and a second
        // leaving must not start it again. A changed date is merely checked: it counts from the
        // next extraction, when LeggiPeriodo reads the boxes.
        m_clienteVideo = gCodCliente;
        PosizioneCliente();
        SpostaCliente(MossaCliente::Stesso);
    }
}

// Checks one box and, for the code and the name, also reads the client. The result is true without
// an error; gNumErrore then holds 0, otherwise the number of the faulty box, from which
// MostraErroreCampo finds message and focus. An empty code or name is accepted and leaves no
// current client.
bool CkPersCl::ControllaCampo(int box)
{
    m_inCaricamento = true;
    gNumErrore = 0;
    auto fine = [this](int errore) {
        gNumErrore = errore;
        return errore == 0;
    };
    switch (box) {
    case 1: {
        gCodCliente = 0;
        const QString codice = m_txt[1]->text().trimmed();
        if (codice.isEmpty()) return fine(0);
        const qint32 c = InteroDaValore(ValoreNumerico(codice));
        // The global was zeroed before the read, so it equals the code asked for when this read
        // has set it, not by a value left from before.
        if (c <= 0 || !LeggiCliente(c) || gCodCliente != c) {
            gCodCliente = 0;
            return fine(1);
        }
        m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
        return fine(0);
    }
    case 2: {
        gCodCliente = 0;
        const QString nome = m_txt[2]->text().trimmed();
        if (nome.isEmpty()) return fine(0);
        // The list window is a shared instance: a tick left from an earlier use is cleared before
        // the search so that it does not widen it.
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        gListaCliAttiva = false;
        const int trovati = lista->CercaNomi(nome);
        if (trovati == 0) {
            gCodCliente = 0;
            return fine(2);
        }
        // Several names match, so the user chooses in the list. It opens just below the name box:
        // the box's lower edge is turned from pixels into twips and added to the window's top,
        // with 360 twips more. The global is zeroed first, so that closing the list without a
        // choice is recognised below.
        if (trovati > 1) {
            const int sotto = m_txt[2]->mapTo(this, QPoint(0, m_txt[2]->height())).y();
            gListaCliLeft = gStartup ? gStartup->leftTwips() : TwipsDaPixel(mapToGlobal(QPoint(0, 0)).x());
            gListaCliTop = (gStartup ? gStartup->topTwips() : TwipsDaPixel(mapToGlobal(QPoint(0, 0)).y()))
                           + TwipsDaPixel(sotto) + 360;
            gCodCliente = 0;
            MostraModale(lista);
        }
        if (gCodCliente > 0) {
            const qint32 c = gCodCliente;
            LeggiCliente(c);
            m_txt[1]->setText(QString::number(c));
            m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
        } else {
            // No choice was made: this is no error, but the old code must not stay beside a name
            // it does not belong to, and the focus goes back to the name.
            m_txt[1]->setText(QString());
            rimandaFuoco(m_txt[2]);
        }
        return fine(0);
    }
    case 3:
    case 6:
        // Days from 0 to 31 pass here whatever the month, while 32 or -1 gives the number of the
        // box as the error. The whole date is judged at the year box.
        return fine(ValoreNumerico(m_txt[size_t(box)]->text()) >= 32 || ValoreNumerico(m_txt[size_t(box)]->text()) < 0
                        ? box
                        : 0);
    case 4:
    case 7:
        return fine(ValoreNumerico(m_txt[size_t(box)]->text()) > 12 || ValoreNumerico(m_txt[size_t(box)]->text()) < 0
                        ? box
                        : 0);
    case 5:
    case 8: {
        // The year box closes the date, so it is checked together with the two boxes before it:
        // box 5 with 3 and 4, box 8 with 6 and 7. Three blank boxes are accepted and get their
        // defaults in LeggiPeriodo; a partly filled date that yields 0 is an error.
        const TestiData t{m_txt[size_t(box - 2)]->text().trimmed(), m_txt[size_t(box - 1)]->text().trimmed(),
                          m_txt[size_t(box)]->text().trimmed()};
        const bool vuota = t.giorno.isEmpty() && t.mese.isEmpty() && t.anno.isEmpty();
        return fine(!vuota && DataDaTesti(t) == 0 ? box : 0);
    }
    default: return fine(0);
    }
}

void CkPersCl::rimandaFuoco(QLineEdit* box)
{
    // The check runs while the focus is leaving the box: the focus goes back once it has moved,
    // and the box it passes through meanwhile neither clears the error nor becomes current.
    m_fuocoRimandato = box;
    // The box is also the timer's context: if it is destroyed before the timer fires, Qt drops the
    // call and the captured pointer is not used.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

void CkPersCl::MostraErroreCampo()
{
    int n = gNumErrore;
    if (n < 1 || n > 8) return;
    gRisposta = int(MsgBox(MessaggioTestataClientePeriodo(n), MbPulsanti::Ok, MbIcona::Critica,
                           QStringLiteral("KORVAN - ERRORE N. ") + QString::number(n)));
    // The year box reports for the whole date, but correcting starts at the day: 5 becomes 3 and 8
    // becomes 6. The message above has already used the original number.
    if (n == 5) n = 3;
    if (n == 8) n = 6;
    gNumErrore = n;
    // A mark left up would make campoEntrato return before it clears the error, and the boxes
    // would then go unchecked.
    m_salta = false;
    rimandaFuoco(m_txt[size_t(n)]);
}

// ---- period and extraction ----------------------------------------------------------------------

void CkPersCl::LeggiPeriodo()
{
    // Turns the boxes into m_dataDa and m_dataA and gives both a usable value. A start that is
    // blank or no date becomes day 2 and its boxes are blanked; such an end becomes today and is
    // written into the boxes, so the user sees the period really used.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    auto testi = [this](int primo) {
        return TestiData{m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                         m_txt[size_t(primo + 2)]->text().trimmed()};
    };
    m_dataDa = DataDaTesti(testi(3));
    if (m_dataDa == 0) {
        m_dataDa = 2;  // 01/01/1900
        for (int i = 3; i <= 5; ++i) m_txt[size_t(i)]->setText(QStringLiteral(" "));
    }
    m_dataA = DataDaTesti(testi(6));
    if (m_dataA == 0) {
        m_dataA = DataOle(Oggi());
        m_txt[6]->setText(GiornoData(m_dataA));
        m_txt[7]->setText(MeseData(m_dataA));
        m_txt[8]->setText(AnnoData(m_dataA));
    }
    m_inCaricamento = prima;
}

void CkPersCl::ImpostaDataInizio()
{
    // The client's first date is the start when no period is chosen; with a period of 1 or more
    // the dates in the boxes stay. Callers run this before EstraiDatiCliente, which reads the
    // boxes.
    if (gCodCliente < 1 || gPeriodo >= 1) return;
    const int prima = PrimaDataCliente(4);
    const bool carica = m_inCaricamento;
    m_inCaricamento = true;
    m_txt[3]->setText(GiornoData(prima));
    m_txt[4]->setText(MeseData(prima));
    m_txt[5]->setText(AnnoData(prima));
    m_inCaricamento = carica;
}

void CkPersCl::cmdDataClick(int indice)
{
    const int primo = indice == 0 ? 3 : 6;
    const TestiData t{m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                      m_txt[size_t(primo + 2)]->text().trimmed()};
    int data = DataDaTesti(t);
    // The calendar opens on the date in the boxes, or on today when they hold none.
    if (data == 0) data = DataOle(Oggi());
    gDataCalendario = data;
    gPeriodoVariato = false;
    {
        Datario d(this);
        MostraModale(&d);
    }
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    // The chosen day is set aside before ImpostaDatePeriodo runs, so the comparison below does not
    // depend on what the global holds afterwards.
    const int scelta = gDataCalendario;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], indice, 0, 4);
    m_inCaricamento = prima;
    // Closing the calendar on the same day without changing the period costs no new extraction.
    if (scelta != data || gPeriodoVariato) {
        if (EstraiDatiCliente()) AnalizzaPortafoglio();
    }
    Attivazione();
}

// Fills the working table for the client in the box and the period in the date boxes. The answer
// is true when the table is ready to be analysed, and the callers go on to AnalizzaPortafoglio on
// that condition. Without a client it returns before touching anything on the screen.
bool CkPersCl::EstraiDatiCliente()
{
    // 1.
    const qint32 codice = InteroDaValore(ValoreNumerico(m_txt[1]->text().trimmed()));
    if (codice <= 0) return false;
    // 2.
    MostraClessidra();
    gDatiVariati = 0;
    if (!elencoMostrato()) m_msgAspetta->show();
    // The grids would still show the previous client, so they are hidden and printing is disabled
    // until a new analysis completes.
    m_griglie->hide();
    m_griglie->titolo(2)->hide();
    m_mcpStampa->setEnabled(false);
    // 3.
    gCodCliente = codice;
    // 4.
    QPalette p = m_txt[2]->palette();
    // A white name box marks a client of the control list, a pink one a client outside it.
    p.setColor(QPalette::Base, ClienteInElencoControllo(codice) ? QColor(Qt::white) : QColor(255, 192, 255));
    m_txt[2]->setPalette(p);
    // 5.
    LeggiPeriodo();
    // 6., 7. A failed step has shown its message: no analysis runs on what the table then holds.
    gTabTransitorio = QStringLiteral("MovCkPersCli");
    const bool congiunto = m_check1->isChecked();
    bool ok = GeneraTransitorio(true, congiunto, m_dataDa, m_dataA, 4) == 0;
    // The opening balances are added to the movements just generated, with the same period and the
    // same "Marriage" choice, so this step comes second and is skipped when the first one failed.
    // Both answer 0 when they succeed.
    if (ok) ok = InserisciSaldiIniziali(congiunto, m_dataDa, m_dataA, 4) == 0;
    // 8.
    if (!ok) m_msgAspetta->hide();
    TogliClessidra();
    // After a success the waiting message is still up: the analysis that follows takes it down
    // when it completes.
    return ok;
}

// Copies the screen's choices, the period and the limits into the state that the analysis
// receives. It has to run again before each analysis: a tick or limit changed since the last call
// is not in the state yet. LeggiPeriodo must have set the two dates before it.
void CkPersCl::riempiStato()
{
    StatoAnalisiPersonalizzazione& s = m_stato;
    s.variante = VarianteAnalisi::Controllo;
    s.cliente = gCodCliente;
    s.nomeCliente = m_txt[2]->text();
    s.tabellaMovimenti = QStringLiteral("MovCkPersCli");
    s.inizioPeriodo = m_dataDa;
    s.finePeriodo = m_dataA;
    s.sceltaNettoLordo = QString(m_scelte->letteraNettoLordo());
    s.divisorePercAss = QString(m_scelte->divisoreAss());
    s.rendimento = obiettiviRendimento();
    s.reale = m_scelte->rendimentoReale();
    s.conAdeguamento = m_scelte->conAdeguamento();
    s.scostamentoSaldo = m_chkScSaldo->isChecked();
    s.soloOltreMandati = m_scelte->soloOltreLimiti();
    s.soloOltreClienti = m_optCli[0]->isChecked();
    s.allocazioneEsposta = m_scelte->allocazioneEsposta();
    s.analisiAutomatica = m_analisiAutomatica;
    s.inMemorizzazione = m_memorizza;
    s.scostVarMin = m_scostVarMin;
    s.scostVarMax = m_scostVarMax;
    s.scostSaldoMin = m_scostSaldoMin;
    s.scostSaldoMax = m_scostSaldoMax;
    s.coloreSfondoRecenti = qint32(m_coloreSfondo.toLongLong());
}

// Analyses what the working table holds, without extracting anew, so a changed display choice can
// use it directly while a changed client or period needs EstraiDatiCliente first.
void CkPersCl::AnalizzaPortafoglio()
{
    if (gCodCliente <= 0) return;
    MostraClessidra();
    if (!elencoMostrato()) m_msgAspetta->show();
    m_griglie->hide();
    m_griglie->titolo(2)->hide();
    m_mcpStampa->setEnabled(false);
    riempiStato();
    AnalizzaControllo(m_stato);
    // The list is filtered again before the outcome is looked at, so it is up to date also when
    // the analysis stopped early.
    aggiornaElenco();
    switch (m_stato.fine) {
    // These endings leave the grids hidden and printing disabled, as set above.
    case FineAnalisiPersonalizzazione::NessunCliente:
    case FineAnalisiPersonalizzazione::FinitaPrima:
    case FineAnalisiPersonalizzazione::Interrotta:
        TogliClessidra();
        return;
    case FineAnalisiPersonalizzazione::ErroreDatabase:
        m_msgAspetta->hide();
        TogliClessidra();
        MsgBox(m_stato.errore.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    case FineAnalisiPersonalizzazione::Completata:
    // A zero balance is shown like a completed analysis; the offer to delete the personalisation
    // comes at the very end.
    case FineAnalisiPersonalizzazione::SaldoAZero:
        break;
    }
    ContaClientiOltreLimiti();
    m_griglie->aggiorna();
    m_griglie->impostaGriglieControllate(m_chkCheCK[0]->isChecked(), m_chkCheCK[1]->isChecked(),
                                         m_chkCheCK[2]->isChecked());
    // The area is measured in pixels and the grids are placed in twips, hence the conversion. The
    // ticks are passed on first, then the grids are placed.
    m_griglie->DisponiGriglie(TwipsDaPixel(m_area->width()), TwipsDaPixel(m_area->height()));
    m_msgAspetta->hide();
    m_griglie->show();
    m_griglie->titolo(2)->show();
    m_mcpStampa->setEnabled(true);
    MostraMenuCliente(!elencoMostrato());
    TogliClessidra();
    // The focus goes to the first grid that is visible, which can be known only after the grids
    // have been shown above.
    for (int g = 0; g < 3; ++g)
        if (m_griglie->griglia(g)->isVisible()) {
            m_griglie->griglia(g)->setFocus(Qt::OtherFocusReason);
            break;
        }
    // Comes last because CancellaPersonalizzazione, once confirmed, clears the client and hides
    // the grids that were just shown.
    if (m_stato.fine == FineAnalisiPersonalizzazione::SaldoAZero) {
        MsgBox(QStringLiteral("CLIENTE CON SALDO A ZERO"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        CancellaPersonalizzazione();
    }
}

void CkPersCl::analisiRichiesta(int richiesta)
{
    // Options set by the code itself while the flag is up also raise requests; they are dropped
    // here, so one change does not run several analyses.
    if (m_inCaricamento) return;
    switch (RichiestaAnalisi(richiesta)) {
    case RichiestaAnalisi::Analizza: AnalizzaPortafoglio(); break;
    case RichiestaAnalisi::AnalizzaEPosiziona:
        AnalizzaPortafoglio();
        // The analysis has filtered the list again, so the list is put back on the client.
        PosizioneCliente();
        break;
    case RichiestaAnalisi::SpostaCliente: SpostaCliente(MossaCliente::Stesso); break;
    }
}

// ---- the list's routines --------------------------------------------------------------------

bool CkPersCl::elencoMostrato() const
{
    // Asks whether the panel would be visible if the screen were: it answers correctly also before
    // the screen is first shown, when isVisible would be false.
    return m_pctGrdCli->isVisibleTo(const_cast<CkPersCl*>(this));
}

void CkPersCl::PosizioneCliente()
{
    m_elenco->PosizioneCliente();
}

void CkPersCl::SpostaCliente(MossaCliente mossa)
{
    m_elenco->SpostaCliente(mossa);
}

void CkPersCl::ContaClientiOltreLimiti()
{
    m_elenco->ContaClientiOltreLimiti();
    // The count is kept for the two automatic commands, which refuse to run on fewer than two
    // clients.
    m_clientiElenco = m_elenco->clientiElencati();
}

void CkPersCl::mcpElenco()
{
    // Opens or closes the list, from the menu as well as from the exit button. The panel is in no
    // layout, so it is sized to the area by hand before it is shown.
    m_salta = true;
    if (!elencoMostrato()) {
        m_pctGrdCli->setGeometry(0, 0, m_area->width(), m_area->height());
        m_pctGrdCli->show();
        m_pctGrdCli->raise();
        m_elenco->apri();
    } else {
        m_elenco->chiudi(true);
        m_pctGrdCli->hide();
    }
}

// ---- exits, resizing and panels --------------------------------------------------------------

void CkPersCl::resizeEvent(QResizeEvent* e)
{
    SchermataFiglia::resizeEvent(e);
    dispone();
}

void CkPersCl::dispone()
{
    // Load changes sizes before the screen is ready; nothing is placed until it has finished.
    if (m_inCaricamento) return;
    if (gStartup && !(gStartup->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        // The main window is kept at 5000 twips high and 7000 wide at least. Each correction
        // returns at once and leaves the placing to the resize it causes: a window of 4200 by 6500
        // is first made 5000 high, then 7000 wide. Maximised and minimised windows are left alone.
        if (gStartup->heightTwips() < 5000) {
            gStartup->dimensionaTwips(gStartup->widthTwips(), 5000);
            return;
        }
        if (gStartup->widthTwips() < 7000) {
            gStartup->dimensionaTwips(7000, gStartup->heightTwips());
            return;
        }
    }
    // The panel sits at the bottom left; when it is taller than the area its top is held at 0, so
    // the title by which it is dragged stays within reach.
    m_pctParam->move(PixelDaTwips(80), qMax(0, m_area->height() - m_pctParam->height()));
    m_msgAspetta->move((m_area->width() - m_msgAspetta->width()) / 2, m_area->height() / 3);
    // The list does not grow beyond 12250 twips, however wide the area is.
    if (elencoMostrato()) m_pctGrdCli->resize(qMin(m_area->width(), PixelDaTwips(12250)), m_area->height());
    m_griglie->DisponiGriglie(TwipsDaPixel(m_area->width()), TwipsDaPixel(m_area->height()));
}

void CkPersCl::mcpParametri()
{
    // The panel is remembered as open, so that the list, which hides it, can bring it back on
    // closing.
    m_salta = true;
    m_clienteVideo = gCodCliente;
    m_parametriAperti = true;
    m_pctParam->move(PixelDaTwips(80), qMax(0, m_area->height() - m_pctParam->height()));
    m_pctParam->show();
    m_pctParam->raise();
}

void CkPersCl::command1Click()
{
    // Clears the mark left by the menu command, so the next box left is checked again.
    m_salta = false;
    m_parametriAperti = false;
    m_pctParam->hide();
    m_pctBase->setEnabled(true);
    m_griglie->setEnabled(true);
}

void CkPersCl::mcpAnalisiAutomatica()
{
    m_salta = true;
    // Counts afresh before deciding: with fewer than two clients a run over the list is not
    // offered. The strip and the grids stay disabled until cmdPPClick enables them again.
    ContaClientiOltreLimiti();
    if (m_clientiElenco < 2) return;
    m_memorizza = false;
    m_pctBase->setEnabled(false);
    m_griglie->setEnabled(false);
    m_optPP[0]->setChecked(true);
    m_lbTitPP->setText(QStringLiteral("ANALISI AUTOMATICA DEI ") + QString::number(m_clientiElenco)
                       + QStringLiteral(" CLIENTI CON PERSONALIZZAZIONE"));
    // The title has just got a new text, so the panel is sized again before its position is worked
    // out from its width.
    m_pctPP->adjustSize();
    m_pctPP->move((m_area->width() - m_pctPP->width()) / 2, (m_area->height() - m_pctPP->height()) / 3);
    m_pctPP->show();
    m_pctPP->raise();
}

void CkPersCl::cmdPPClick(int indice)
{
    if (indice == 2) return;  // the list's run hears "&ANNULLA" itself
    if (indice == 0) {
        // "&ANNULLA" covers the two other buttons while the run lasts.
        m_cmdPP[2]->setGeometry(m_cmdPP[0]->geometry().united(m_cmdPP[1]->geometry()));
        m_cmdPP[2]->show();
        m_cmdPP[2]->raise();
        // Returns when the run is over or cancelled, so the lines below close the panel after the
        // run and enable the strip and the grids again. "&USCITA" goes straight to them.
        eseguiAnalisiAutomatica();
    }
    m_pctBase->setEnabled(true);
    m_griglie->setEnabled(true);
    m_pctPP->hide();
    m_cmdPP[2]->hide();
}

void CkPersCl::mcpMemorizza()
{
    m_salta = true;
    ContaClientiOltreLimiti();
    if (m_clientiElenco < 2) return;
    // Raised for the run, which takes it as the order to store the new percentages, and lowered
    // afterwards also when the user says no; left up, it would reach the state of the next
    // ordinary analysis.
    m_memorizza = true;
    const MbRisposta r = MsgBox(QStringLiteral("Confermi la memorizzazione delle\nnuove percentuali di adeguamneto\nper i ")
                                    + QString::number(m_clientiElenco) + QStringLiteral(" clienti con personalizzazione"),
                                MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("KORVAN - ADEGUAMENTO"));
    if (r == MbRisposta::Yes) eseguiAnalisiAutomatica();
    m_memorizza = false;
}

void CkPersCl::eseguiAnalisiAutomatica()
{
    // The dates are read first, since riempiStato copies them into the state and the end date is
    // also given to the list.
    LeggiPeriodo();
    riempiStato();
    m_elenco->fineBatch = m_dataA;
    m_elenco->impostaMemorizzazione(m_memorizza);
    m_analisiAutomatica = true;
    // The cancel button is passed for an analysis alone; a storing run gets none, and its panel is
    // not open.
    m_elenco->AnalisiAutomatica(m_memorizza ? nullptr : m_cmdPP[2]);
    m_analisiAutomatica = false;
}

// ---- menus ------------------------------------------------------------------------------------

void CkPersCl::MostraMenuCliente(bool visibile)
{
    // Shows or hides what makes sense with an analysed client on screen. The function keys of a
    // hidden menu are stopped by the check in voce.
    m_mcpStampe->menuAction()->setVisible(visibile);
    m_mcpFoglio->setVisible(visibile);
    m_mcpScheda->setVisible(visibile);
    m_mcpVarie->menuAction()->setVisible(visibile);
    // With a start client given, the client situation is left out of the menu together with its
    // separator.
    const bool situazione = gClienteAvvio <= 0;
    m_sepSituazione->setVisible(situazione);
    m_mcpSituazione->setVisible(situazione);
    m_mcpStampaLimiti->setVisible(m_chkScSaldo->isChecked());
    // Lets the menu bar redraw at once, but holds back keys and clicks, so no command can start in
    // the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

qint32 CkPersCl::codiceBox() const
{
    return InteroDaValore(ValoreNumerico(m_txt[1]->text().trimmed()));
}

// Precedes the commands on the client shown: the global may have been changed by another screen or
// by a search without result, while the box holds what the user sees. It also marks the focus
// change caused by the command, so that it does not check the box.
void CkPersCl::prendiCliente()
{
    gCodCliente = codiceBox();
    m_salta = true;
}

void CkPersCl::apriAppuntamenti()
{
    prendiCliente();
    if (gCodCliente <= 0) return;
    ::ApriAppuntamenti(this);
    Attivazione();
}

void CkPersCl::apriInterventi()
{
    m_salta = true;
    // Unlike the other commands this one also opens without a client; with one, its name is read
    // anew for the screen that opens.
    if (gCodCliente > 0) LeggiNomeCliente(gCodCliente);
    {
        InsAzion interventi(this);
        MostraModale(&interventi);
    }
    Attivazione();
}

void CkPersCl::apriAnagrafica()
{
    prendiCliente();
    if (gCodCliente <= 0) return;
    {
        // The inner block destroys the window before Attivazione acts on what was changed in it.
        std::unique_ptr<GesCliC> scheda(NuovaGesCliC(this));
        MostraModale(scheda.get());
    }
    Attivazione();
}

void CkPersCl::apriSituazione()
{
    prendiCliente();
    if (gCodCliente <= 0) return;
    // The period passed on is that of the last extraction, the one the grids show, and not dates
    // typed in the boxes since.
    gDataDa = m_dataDa;
    gDataA = m_dataA;
    {
        SitCliente situazione(this);
        MostraModale(&situazione);
    }
    Attivazione();
}

void CkPersCl::apriImpostazione()
{
    prendiCliente();
    if (gCodCliente <= 0) return;
    gDataDa = m_dataDa;
    gDataA = m_dataA;
    if (gStartup) gStartup->apriFiglio(4);
}

void CkPersCl::tipoElencoControllo()
{
    prendiCliente();
    // gNumErrore serves as a parameter here: it takes 4, the list type to edit, into the window
    // and brings its answer back. Below 1 nothing is redone; otherwise title, start date,
    // extraction and analysis follow the new type.
    gNumErrore = 4;
    {
        GesTipEC tipi(this);
        MostraModale(&tipi);
    }
    if (gNumErrore < 1) {
        Attivazione();
        return;
    }
    // Set back to 0 because campoLasciato would take a positive number for a pending error and
    // check no box.
    gNumErrore = 0;
    setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[4]);
    ImpostaDataInizio();
    if (EstraiDatiCliente()) AnalizzaPortafoglio();
    PosizioneCliente();
    Attivazione();
}

void CkPersCl::tipoElencoSaldo()
{
    prendiCliente();
    // The same window with type 5. Its answer is not looked at, and the number is cleared so that
    // it does not pass for a box error.
    gNumErrore = 5;
    {
        GesTipEC tipi(this);
        MostraModale(&tipi);
    }
    gNumErrore = 0;
    Attivazione();
}

void CkPersCl::sceltaColore(bool sfondo)
{
    prendiCliente();
    const QString colore = ScegliColore(this);
    if (sfondo) m_coloreSfondo = colore;
    else m_coloreTesto = colore;
    ScriviIni(gIniProgramma, kSezione, sfondo ? QStringLiteral("CHKCOLORBACK") : QStringLiteral("CHKCOLORFORE"), colore);
    // The text colour goes straight to the grids; the background colour travels in the state and
    // is picked up by riempiStato at the next analysis, so the client on screen is worked again
    // below.
    if (!sfondo) m_griglie->impostaColoreTestoRecenti(quint32(colore.toLongLong()));
    if (gCodCliente >= 1) {
        PosizioneCliente();
        SpostaCliente(MossaCliente::Stesso);
    }
}

// ---- print, export, cancel -----------------------------------------------------------------------

void CkPersCl::StampaControllo()
{
    DatiStampaControllo d;
    d.codice = m_txt[1]->text();
    d.nome = m_txt[2]->text();
    // The six period texts are boxes 3 to 8 in order: day, month and year of the start, then of
    // the end.
    for (int i = 0; i < 6; ++i) d.periodo[size_t(i)] = m_txt[size_t(i + 3)]->text();
    d.nettoLordo = QString(m_scelte->letteraNettoLordo());
    // The totals come from the last analysis, not from a new one; the print entry is enabled only
    // once an analysis has completed.
    d.gridTot = m_stato.gridTot;
    d.soloOltreLimiti = m_scelte->soloOltreLimiti();
    // When nothing could be prepared the print window is not opened.
    if (!PreparaStampaControllo(d)) return;
    Gstampe::Stampa();
}

void CkPersCl::EsportaExcel()
{
    const QString file = FileEsportazioneControllo(gCodCliente);
    QString motivo;
    switch (EsportaControllo(file, &motivo)) {
    // Without rows there is no file to open, and the command ends without a message.
    case EsitoEsportazioneControllo::NessunaRiga: return;
    case EsitoEsportazioneControllo::Errore:
        MsgBox(QStringLiteral("ESPORTAZIONE NON RIUSCITA: ") + file + QStringLiteral("\n") + motivo, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    case EsitoEsportazioneControllo::Scritto: break;
    }
    ApriNelFoglioCalcolo({file});
}

void CkPersCl::CancellaPersonalizzazione()
{
    // 1.
    prendiCliente();
    if (gCodCliente == 0) return;
    // 2.
    const MbRisposta r = MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE ")
                                    + QString::number(gCodCliente) + QStringLiteral(" - ") + m_txt[2]->text().trimmed(),
                                MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("KORVAN - CANCELLA PERSONALIZZAZIONE"),
                                2);
    // Any answer other than yes leaves everything as it is.
    if (r != MbRisposta::Yes) return;
    // 3. Both deletes or neither.
    const EsitoDb e = CancellaPersonalizzazioneCliente(gCodCliente);
    // On a failure the client stays on screen with its analysis, since neither delete has taken
    // effect.
    if (!e) {
        MsgBox(QStringLiteral("CANCELLAZIONE NON RIUSCITA:\n") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               QStringLiteral("KORVAN - CANCELLA PERSONALIZZAZIONE"));
        return;
    }
    // 4.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    m_txt[1]->setText(QStringLiteral(" "));
    m_txt[2]->setText(QStringLiteral(" "));
    m_inCaricamento = prima;
    // The list is filtered again so that the deleted client drops out, then counted, then put on
    // its first client.
    aggiornaElenco();
    gCodCliente = 0;
    // Both codes go to 0 together: if they differed, leaving an empty box would look like a change
    // of client.
    m_clienteVideo = 0;
    ContaClientiOltreLimiti();
    m_elenco->DalPrimoCliente();
    m_griglie->hide();
    m_griglie->titolo(2)->hide();
    MostraMenuCliente(false);
}
