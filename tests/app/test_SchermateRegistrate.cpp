// Every registered screen opens on a demo data folder read as the program reads it: shown,
// active, with a caption, without an error box, and closed leaving the workspace usable for
// the next screen (each database answers, no transaction left open).
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/CartellaDati.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ui/GesCliCSalva.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/SalvaTransitorio.h"
#include "mandates/Transitorio.h"
#include "market/ProdottoCorrente.h"
#include "platform/DataOle.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Screens whose opener hands them a context: set it from the demo data as the opener would.
qint32 clienteConMandati()
{
    return gDbOperativo.Valore(QStringLiteral("SELECT min(CoCliente) FROM dati.Cointestatari"), {}, 0).toInt();
}

void clienteCorrente()
{
    gCodCliente = clienteConMandati();
    LeggiCliente(gCodCliente);
}

// A valuation screen opens the list on a mandate of its client, its working table filled.
void movimentiDelMandato()
{
    clienteCorrente();
    gCodMandato = gDbOperativo
                      .Valore(QStringLiteral("SELECT min(CoMandato) FROM dati.Cointestatari WHERE CoCliente = ?"),
                              {gCodCliente}, QString())
                      .toString();
    gTabTransitorio = QStringLiteral("MovCliente");
    gDataA = 0;
    GeneraTransitorio(true, false, 0, DataOle(QDate::currentDate()));
}

// A movement simulated on that mandate, as the valuation lets the advisor add: its code is from
// 9,000,001 up, longer than the real ones.
void movimentoSimulato()
{
    MovimentoDaSalvare m;
    m.mandato = gCodMandato;
    m.prodotto = gDbOperativo.Valore(QStringLiteral("SELECT ManProdotto FROM dati.Mandati WHERE ManMandato = ?"),
                                     {gCodMandato}, QString())
                     .toString();
    // A causal of the mandate's own movements: the list shows only coded causals.
    m.causale = gDbLavoro.Valore(QStringLiteral("SELECT min(MovCausale) FROM main.MovCliente WHERE MovMandato = ?"),
                                 {gCodMandato}, QString())
                    .toString();
    m.data = DataOle(QDate::currentDate());
    m.quote = 50;
    m.importoMon = 500;
    m.indiceMon = 10;
    m.cliente = gCodCliente;
    ASSERT_TRUE(SalvaInTransitorio(m).db.ok);
}

const QHash<QString, std::function<void()>>& preparazioni()
{
    static const QHash<QString, std::function<void()>> p{
        // Opened from the client record, on its client.
        {QStringLiteral("GesTeam"), clienteCorrente},
        {QStringLiteral("CkDelCli"), clienteCorrente},
        // Opened from the situation on its client: the client's movements are listed at once.
        {QStringLiteral("CopiaMov"), clienteCorrente},
        // Opened on the product in hand.
        {QStringLiteral("EleCMProdotto"),
         [] {
             gCodProdotto = gDbOperativo.Valore(QStringLiteral("SELECT min(ManProdotto) FROM dati.Mandati"), {}, QString()).toString();
         }},
        {QStringLiteral("EleMovCl"),
         [] {
             movimentiDelMandato();
             movimentoSimulato();
         }},
        // The opener passes which list the type is for.
        {QStringLiteral("GesTipEC"), [] { gNumErrore = 1; }},
        // The opener passes the month whose visit reasons it edits.
        {QStringLiteral("InsAssis"), [] { gNumErrore = 9; }},
    };
    return p;
}

// More boxes than this on one opening are a fault of their own (a question asked in a loop).
constexpr int kMassimoMessaggi = 5;

// What one opening saw.
struct Apertura {
    bool creata = false;
    bool visibile = false;
    bool attiva = false;
    bool senzaCornice = false;
    QString titolo;
    QList<MbRichiesta> messaggi;
    QStringList avvisi;  // Qt's warnings meanwhile
};

bool messaggioDiErrore(const MbRichiesta& m)
{
    return m.icona == MbIcona::Critica || m.titolo.contains(QStringLiteral("ERRORE"), Qt::CaseInsensitive);
}

QString descrivi(const QList<MbRichiesta>& messaggi)
{
    QStringList r;
    for (const auto& m : messaggi) r << QStringLiteral("[%1] %2").arg(m.titolo, m.testo);
    return r.join(QStringLiteral("; "));
}

// Qt's warnings while a screen opens (a query read past its rows, a signal not found, a
// negative size): the platform's own notes on what it cannot do offscreen are not faults.
QStringList* gAvvisi = nullptr;
QtMessageHandler gGestorePrima = nullptr;

void raccogliAvviso(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (gAvvisi && tipo != QtDebugMsg && tipo != QtInfoMsg && !testo.contains(QStringLiteral("This plugin does not support")))
        *gAvvisi << testo;
    if (gGestorePrima) gGestorePrima(tipo, contesto, testo);
}

// Opens the screen as the program does (MostraModale) and looks at it once its events have run;
// then it is closed as its caller would close it.
Apertura apri(const QString& nome, const std::function<QDialog*()>& fabbrica,
             const std::function<void(QDialog*)>& ispeziona = {})
{
    Apertura a;
    RispostaScriptata risposte;
    risposte.rispondiDefault(true);
    // A box asking again and again (Retry on a missing table) would never let the opening end:
    // past a few boxes the way out is chosen.
    int quanti = 0;
    MbGestore registra;
    registra = ImpostaGestoreMessaggi([&](const MbRichiesta& r) {
        const MbRisposta data = registra(r);
        if (++quanti <= kMassimoMessaggi) return data;
        switch (r.pulsanti) {
        case MbPulsanti::RetryCancel:
        case MbPulsanti::OkCancel:
        case MbPulsanti::YesNoCancel: return MbRisposta::Cancel;
        case MbPulsanti::AbortRetryIgnore: return MbRisposta::Abort;
        case MbPulsanti::YesNo: return MbRisposta::No;
        case MbPulsanti::Ok: break;
        }
        return data;
    });
    QStringList avvisi;
    gAvvisi = &avvisi;
    gGestorePrima = qInstallMessageHandler(raccogliAvviso);
    std::unique_ptr<QDialog> schermata(fabbrica());
    a.creata = schermata != nullptr;
    int livello = 0;
    const InterceptoreModale prima = ImpostaInterceptoreModale([&](QDialog* d) {
        // Screens opened from it while it opens are closed at once.
        if (livello > 0) return int(QDialog::Rejected);
        ++livello;
        d->activateWindow();
        a.attiva = QTest::qWaitForWindowActive(d, 2000);
        QTest::qWait(20);  // queued work of the opening (deferred loads, a queued close)
        a.visibile = d->isVisible();
        a.titolo = d->windowTitle();
        a.senzaCornice = d->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (ispeziona) ispeziona(d);
        --livello;
        return int(QDialog::Rejected);
    });
    if (schermata) MostraModale(schermata.get());
    ImpostaInterceptoreModale(prima);
    schermata.reset();
    QApplication::processEvents();
    ImpostaGestoreMessaggi(registra);
    qInstallMessageHandler(gGestorePrima);
    gAvvisi = nullptr;
    a.avvisi = avvisi;
    a.messaggi = risposte.mostrati();
    return a;
}

Apertura apri(const QString& nome)
{
    return apri(nome, [&] {
        if (const auto it = preparazioni().find(nome); it != preparazioni().end()) it.value()();
        return CreaSchermata(nome);
    });
}

// The workspace after a screen closed: every database answers and accepts a transaction.
void controllaWorkspace(const QString& dopo)
{
    Workspace& ws = Workspace::predefinito();
    EXPECT_EQ(ws.livelloTransazione(), 0) << "transazione lasciata aperta da " << dopo.toStdString();
    const struct {
        const Database* db;
        const char* sql;
    } prove[] = {
        {&gDbLavoro, "SELECT count(*) FROM main.MSysCollegamenti"},
        {&gDbOperativo, "SELECT count(*) FROM dati.Clienti"},
        {&gDbVisite, "SELECT count(*) FROM visite.sqlite_master"},
        {&gDbIndici, "SELECT count(*) FROM indici.Indici"},
    };
    for (const auto& p : prove) {
        EsitoDb e;
        QSqlQuery q = p.db->Query(QString::fromLatin1(p.sql), {}, &e);
        EXPECT_TRUE(e.ok && q.next()) << p.sql << " dopo " << dopo.toStdString() << ": " << e.errore.toStdString();
    }
    // A write can still begin and end: no lock or half-open transaction left behind.
    Transazione t;
    ASSERT_TRUE(t.ok()) << dopo.toStdString();
    EXPECT_TRUE(gDbLavoro.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ProvaScrittura (x INTEGER)")).ok);
    EXPECT_TRUE(t.rollback().ok) << dopo.toStdString();
    EXPECT_EQ(ws.livelloTransazione(), 0);
}

void controllaApertura(const QString& nome, const Apertura& a)
{
    ASSERT_TRUE(a.creata) << nome.toStdString();
    EXPECT_TRUE(a.visibile) << nome.toStdString() << " non resta visibile dopo l'apertura";
    EXPECT_TRUE(a.attiva) << nome.toStdString() << " non diventa la finestra attiva";
    // A screen without a frame has no caption to show.
    if (!a.senzaCornice) EXPECT_FALSE(a.titolo.trimmed().isEmpty()) << nome.toStdString() << " senza titolo";
    QList<MbRichiesta> errori;
    for (const auto& m : a.messaggi)
        if (messaggioDiErrore(m)) errori << m;
    EXPECT_TRUE(a.avvisi.isEmpty()) << nome.toStdString() << ": " << a.avvisi.join(QStringLiteral("; ")).toStdString();
    EXPECT_LE(a.messaggi.size(), kMassimoMessaggi) << nome.toStdString() << ": " << descrivi(a.messaggi).toStdString();
    EXPECT_TRUE(errori.isEmpty()) << nome.toStdString() << " apre con errori: " << descrivi(errori).toStdString();
}

class AperturaSchermate : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        s_radice = s_dir->path() + QStringLiteral("/cartella");
        OpzioniCartella o;
        o.demo = true;
        o.dirReport = QStringLiteral(TARSENDO_SOURCE_DIR "/reports");
        const EsitoCartella e = CreaCartellaDati(s_radice, QStringLiteral("DEMO"), o);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();

        // The start-up's reading of the configuration and opening of the databases.
        RispostaScriptata avvio;
        ASSERT_TRUE(TrovaFileIni(s_radice, QStringLiteral("tarsendo")));
        gLarghezzaSchermo = LarghezzaSchermoTwips() + 120;
        gAltezzaSchermo = AltezzaSchermoTwips() + 120;
        LeggiCartelleBase();
        gOperatore = gOperatore.toUpper();
        LeggiParametri();
        ASSERT_TRUE(ApriDatabase([](const QString&) {}));
        ASSERT_EQ(avvio.quanti(), 0) << descrivi(avvio.mostrati()).toStdString();
    }
    static void TearDownTestSuite()
    {
        ChiudiDatabase();
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(gApertoDbOperativo && gApertoDbLavoro) << "databases non aperti";
        gNumErrore = 0;
        gCodCliente = 0;
        gCodProdotto.clear();
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_radice;
};

TEST_P(AperturaSchermate, ApreSenzaErroriESiRiapre)
{
    const QString nome = QString::fromStdString(GetParam());
    const Apertura prima = apri(nome);
    controllaApertura(nome, prima);
    controllaWorkspace(nome);
    // The next screen opens as well: the same one again, with whatever the first left behind.
    gNumErrore = 0;
    const Apertura seconda = apri(nome);
    controllaApertura(nome + QStringLiteral(" (seconda apertura)"), seconda);
    controllaWorkspace(nome + QStringLiteral(" (seconda apertura)"));
}

class SequenzaSchermate : public AperturaSchermate {};

// Every screen in turn on the one workspace: none spoils the opening of the next.
TEST_F(SequenzaSchermate, TutteInSequenza)
{
    const QStringList nomi = SchermateRegistrate();
    ASSERT_GT(nomi.size(), 20);
    for (const QString& nome : nomi) {
        SetUp();
        const Apertura a = apri(nome);
        controllaApertura(nome, a);
        controllaWorkspace(nome);
        if (HasFatalFailure()) return;
    }
}

// The client record opened on a client of the demo, as the search hands it over.
TEST_F(SequenzaSchermate, SchedaClienteSuUnClienteDellaDemo)
{
    const qint32 codice = clienteConMandati();
    ASSERT_GT(codice, 0);
    QString codiceMostrato;
    QString nomeMostrato;
    const Apertura a = apri(
        QStringLiteral("GesCliC"),
        [&] {
            gCodCliente = codice;
            return NuovaGesCliC();
        },
        [&](QDialog* d) {
            if (auto* b = d->findChild<QLineEdit*>(QStringLiteral("Txt(0)"))) codiceMostrato = b->text();
            if (auto* b = d->findChild<QLineEdit*>(QStringLiteral("Txt(3)"))) nomeMostrato = b->text();
        });
    controllaApertura(QStringLiteral("GesCliC"), a);
    EXPECT_EQ(a.titolo, QStringLiteral("VARIAZIONE ANAGRAFICHE"));
    EXPECT_EQ(codiceMostrato, QString::number(codice));
    const QString nome = gDbOperativo.Valore(QStringLiteral("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = ?"), {codice}).toString();
    EXPECT_FALSE(nome.trimmed().isEmpty());
    EXPECT_EQ(nomeMostrato.trimmed(), nome.trimmed());
    controllaWorkspace(QStringLiteral("GesCliC"));
}

std::vector<std::string> nomiSchermate()
{
    std::vector<std::string> nomi;
    for (const QString& n : SchermateRegistrate()) nomi.push_back(n.toStdString());
    return nomi;
}

std::string nomeCaso(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Tutte, AperturaSchermate, ::testing::ValuesIn(nomiSchermate()), nomeCaso);

// ---- Screens that fit ---------------------------------------------------------------------------

// Panels a screen shows in front of its other controls on purpose: not counted as overlaps.
const QStringList kPannelliInPrimoPiano{QStringLiteral("pctSaldoCC"), QStringLiteral("pctAzioni"),
                                        QStringLiteral("MsgAspetta")};

// Controls made of Qt's own parts: their children are laid out by Qt, not by the screen.
bool composto(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QMenuBar*>(w);
}

QString nomeDi(const QWidget* w)
{
    const QString n = w->objectName();
    return (n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n) +
           (qobject_cast<const QLabel*>(w) ? QStringLiteral(" \"") + static_cast<const QLabel*>(w)->text() + QLatin1Char('"')
                                          : QString());
}

// The faults of the screen's layout on a screen of that size: the window larger than the
// screen, a shown control outside the window, two shown sibling controls that overlap.
QStringList difettiDiImpaginazione(QWidget* d, const QSize& schermo)
{
    QStringList difetti;
    const QSize misura = d->frameGeometry().size();
    if (misura.width() > schermo.width() || misura.height() > schermo.height())
        difetti << QStringLiteral("finestra %1x%2").arg(misura.width()).arg(misura.height());
    std::function<void(QWidget*)> visita = [&](QWidget* p) {
        QList<QWidget*> figli;
        for (QObject* o : p->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
            figli << w;
        }
        for (QWidget* w : figli) {
            const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
            // A status bar is one line: taller, it is an empty panel filling the screen.
            if (qobject_cast<QStatusBar*>(w) && w->height() > 2 * w->sizeHint().height())
                difetti << QStringLiteral("%1 alta %2").arg(nomeDi(w)).arg(w->height());
            // A panel laid under the whole window may hide its border past the edge.
            if (!d->rect().adjusted(-2, -2, 2, 2).contains(r))
                difetti << QStringLiteral("%1 fuori (%2,%3 %4x%5)").arg(nomeDi(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        for (int i = 0; i < figli.size(); ++i) {
            if (kPannelliInPrimoPiano.contains(figli[i]->objectName())) continue;
            for (int j = i + 1; j < figli.size(); ++j) {
                if (kPannelliInPrimoPiano.contains(figli[j]->objectName())) continue;
                const QRect a = figli[i]->geometry().intersected(figli[j]->geometry());
                if (a.width() > 2 && a.height() > 2)
                    difetti << QStringLiteral("%1 sopra %2 (%3,%4 %5x%6)")
                                   .arg(nomeDi(figli[i]), nomeDi(figli[j]))
                                   .arg(a.x())
                                   .arg(a.y())
                                   .arg(a.width())
                                   .arg(a.height());
            }
        }
        for (QWidget* w : figli)
            if (!composto(w)) visita(w);
    };
    visita(d);
    return difetti;
}

struct Schermo {
    int larghezza, altezza;
};

// Every screen on the demo data, on the screen sizes of the office.
class ImpaginazioneSchermate : public AperturaSchermate {
protected:
    // Opens every registered screen and gathers what esamina finds in it, after its name.
    QStringList esaminaOgniSchermata(const std::function<QStringList(QDialog*)>& esamina)
    {
        QStringList tutti;
        for (const QString& nome : SchermateRegistrate()) {
            AperturaSchermate::SetUp();
            QStringList difetti;
            apri(
                nome,
                [&] {
                    if (const auto it = preparazioni().find(nome); it != preparazioni().end()) it.value()();
                    return CreaSchermata(nome);
                },
                [&](QDialog* d) { difetti = esamina(d); });
            for (const QString& x : difetti) tutti << nome + QStringLiteral(": ") + x;
        }
        return tutti;
    }
    void controlla(const Schermo sch);
};

// The screen size the program reads at its start, for the length of a test.
class SuSchermo {
public:
    explicit SuSchermo(const Schermo sch) : m_larghezza(gLarghezzaSchermo), m_altezza(gAltezzaSchermo)
    {
        gLarghezzaSchermo = TwipsDaPixel(sch.larghezza) + 120;
        gAltezzaSchermo = TwipsDaPixel(sch.altezza) + 120;
    }
    ~SuSchermo()
    {
        gLarghezzaSchermo = m_larghezza;
        gAltezzaSchermo = m_altezza;
    }

private:
    int m_larghezza, m_altezza;
};

void ImpaginazioneSchermate::controlla(const Schermo sch)
{
    const SuSchermo suSchermo(sch);
    const QStringList tutti = esaminaOgniSchermata([&](QDialog* d) {
        // A maximised screen takes the whole screen, whatever the offscreen one is.
        if (d->isMaximized()) {
            const QRect f = d->frameGeometry(), g = d->geometry();
            d->setWindowState(Qt::WindowNoState);
            d->setGeometry(g.x() - f.x(), g.y() - f.y(), sch.larghezza - (f.width() - g.width()),
                           sch.altezza - (f.height() - g.height()));
            QApplication::processEvents();
        }
        return difettiDiImpaginazione(d, QSize(sch.larghezza, sch.altezza));
    });
    EXPECT_TRUE(tutti.isEmpty()) << tutti.size() << "\n" << tutti.join(QLatin1Char('\n')).toStdString();
}

// The columns of the shown grids narrower than their widest text in view, heading included (a
// column of 1 pixel or less is one the screen hides).
QStringList colonneStrette(QWidget* d)
{
    QStringList difetti;
    for (QTableView* g : d->findChildren<QTableView*>()) {
        if (!g->isVisible() || !g->model()) continue;
        const QAbstractItemModel* m = g->model();
        const QFontMetrics fm(g->font());
        const QFontMetrics fh(g->horizontalHeader()->font());
        for (int c = 0; c < m->columnCount(); ++c) {
            const int w = g->columnWidth(c);
            if (g->isColumnHidden(c) || w <= 1) continue;
            const QString titolo = m->headerData(c, Qt::Horizontal).toString();
            int serve = g->horizontalHeader()->isVisible() ? fh.horizontalAdvance(titolo.trimmed()) : 0;
            QString piuLargo = titolo;
            // The rows in view: a grid fits its columns to the screenful it shows.
            const int inVista = g->viewport()->height() / std::max(1, g->verticalHeader()->defaultSectionSize()) + 1;
            for (int r = 0; r < std::min(m->rowCount(), inVista); ++r) {
                const QString t = m->index(r, c).data().toString().trimmed();
                if (fm.horizontalAdvance(t) > serve) {
                    serve = fm.horizontalAdvance(t);
                    piuLargo = t;
                }
            }
            if (w < serve + 4)
                difetti << QStringLiteral("%1 colonna %2 \"%3\" %4 < %5").arg(g->objectName()).arg(c).arg(piuLargo).arg(w).arg(serve + 4);
        }
    }
    return difetti;
}

// Every screen's grids on the demo data show their texts whole.
TEST_F(ImpaginazioneSchermate, OgniColonnaDelleGriglieMostraIlSuoTestoIntero)
{
    const QStringList tutti = esaminaOgniSchermata(colonneStrette);
    EXPECT_TRUE(tutti.isEmpty()) << tutti.size() << "\n" << tutti.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ImpaginazioneSchermate, OgniSchermataStaIn1366x768SenzaControlliSovrapposti)
{
    controlla({1366, 768});
}

TEST_F(ImpaginazioneSchermate, OgniSchermataStaIn1600x1000SenzaControlliSovrapposti)
{
    controlla({1600, 1000});
}

// The lists of screens that give a list the height they have to spare: on the office's screens
// the list takes most of the screen's height, not a few rows.
TEST_F(ImpaginazioneSchermate, GliElenchiUsanoLAltezzaDelloSchermo)
{
    const struct {
        const char* schermata;
        const char* elenco;
    } casi[] = {{"CopiaMov", "Grid1"}, {"Abbinamenti", "List1"}};
    for (const Schermo sch : {Schermo{1366, 768}, Schermo{1600, 1000}}) {
        const SuSchermo suSchermo(sch);
        for (const auto& caso : casi) {
            SetUp();
            const QString nome = QString::fromLatin1(caso.schermata);
            int altezza = -1;
            controllaApertura(nome, apri(nome, [&] {
                                  if (const auto it = preparazioni().find(nome); it != preparazioni().end()) it.value()();
                                  return CreaSchermata(nome);
                              },
                                         [&](QDialog* d) {
                                             const auto* elenco = d->findChild<QWidget*>(QString::fromLatin1(caso.elenco));
                                             if (elenco && elenco->isVisible()) altezza = elenco->height();
                                         }));
            EXPECT_GE(altezza, sch.altezza / 2) << caso.schermata << " " << caso.elenco << " su " << sch.larghezza << "x" << sch.altezza;
        }
    }
}

// A screen whose grid is hidden until a client is chosen keeps its client bar at its top.
TEST_F(ImpaginazioneSchermate, LaBarraDelClienteStaInAltoFinCheLaGrigliaENascosta)
{
    for (const Schermo sch : {Schermo{1366, 768}, Schermo{1600, 1000}}) {
        const SuSchermo suSchermo(sch);
        SetUp();
        const QString nome = QStringLiteral("Pensioni");
        int alto = -1;
        controllaApertura(nome, apri(nome, [&] { return CreaSchermata(nome); },
                                     [&](QDialog* d) {
                                         if (const auto* b = d->findChild<QWidget*>(QStringLiteral("Txt(1)")))
                                             alto = b->mapTo(d, QPoint(0, 0)).y();
                                     }));
        EXPECT_GE(alto, 0);
        EXPECT_LT(alto, 100) << sch.larghezza << "x" << sch.altezza;
    }
}

} // namespace
