// The print panel of the client situation: which entries open it and how, the asset-class
// boxes with their titles and amount rule, and the statements and movement details printed
// from it, for the client and member by member.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "platform/Profilo.h"
#include "platform/ui/MotoreStampa.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/SitCliente.h"
#include "support/FileDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// The PDF's text without the print date, one trimmed line each.
QString Testo(const QString& pdf)
{
    // Blank lines go, and so does the whole line that carries the print date, so a golden text
    // must leave that line out as well. The date looked for is the real one of the machine, not
    // the day fixed by ImpostaOggi.
    QStringList righe;
    for (const QString& r : TestoPdf(pdf).split('\n')) {
        const QString t = r.trimmed();
        // simplified() folds inner runs of spaces into one, so the comparison ignores column
        // spacing but still sees the order of words and lines.
        if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
    }
    return righe.join('\n');
}

// Client 10 (group 5 with client 11, pairing 3 with client 12) holds M1 on PA and M3, a
// revaluable policy; client 11 holds M2; client 12 nothing.
struct PannelloStampeTest : SituazioneTest {
    RispostaScriptata risposte;
    // Owned here so that a test can close the screen and open another within one body; TearDown
    // destroys whatever is left.
    std::unique_ptr<SitCliente> sc;
    // Read when the fixture is constructed, before SetUp overwrites the global, so TearDown can
    // put the earlier value back.
    QString valutaPrima = gValutaBase;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2025, 3, 15));
        gNumErrore = 0;
        gAncheChiusi = false;
        gValutaBase = gCodEuro;
        // Product 0050 is listed here, which is what makes a mandate on it count as a revaluable
        // policy when the report name is chosen.
        gProdottiVitariv = QStringLiteral("0050|");
        // Group and pairing are written twice: on the client row ('5' and 3) and in the link
        // tables Squadre and AbbVisite below. Keep the two in step when adding a member. Client 11
        // has pairing 0, which means none.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliAbbinamento) VALUES"
               " (10, 'ROSSI MARIO', '5', 3), (11, 'BIANCHI LUCA', '5', 0), (12, 'VERDI ANNA', '', 3)");
        esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (5, 10), (5, 11)");
        esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (3, 10), (3, 12)");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1'), ('POL', 'N', '2')");
        esegui("UPDATE dati.TabProdotti SET Descrizione = 'POLIZZA VITA' WHERE Codice = '0050'");
        esegui("UPDATE dati.TabCausali SET Descrizione = CASE Codice WHEN 'VER' THEN 'VERSAMENTO' WHEN 'RIS'"
               " THEN 'RISCATTO' WHEN 'SWU' THEN 'SWITCH IN USCITA' ELSE Codice END");
        mandato("M1", "PA");
        mandato("M2", "PA", 11);
        // Outflows are entered as positive figures. The printed detail turns their sign: the
        // switch of 120 for 10 comes out as -120 and -10.
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        reale("M1", dt(2024, 8, 1), "RIS", 240, 20);
        reale("M1", dt(2024, 9, 1), "SWU", 120, 10);
        reale("M2", dt(2024, 3, 1), "VER", 700, 70);
        prezzo("PA", dt(2024, 1, 1), 10);
        prezzo("PA", dt(2024, 12, 31), 12);

        gDirReport = dati.radice() + "report/";
        gDirReportOperatore = gDirReport + dati.operatore() + "/";
        QDir().mkpath(gDirReportOperatore);
        // The report templates are copied into the temporary data folder, so the prints read the
        // copies. A fatal assertion in SetUp makes the framework skip the test body, but TearDown
        // still runs.
        for (const char* r : {"SitxCli", "SitxCliP", "SitxCliIni", "SitxCliPIni", "SitxCliD"}) {
            const QByteArray rpt = FileSorgente(QStringLiteral("reports/%1.rpt").arg(QLatin1String(r)));
            ASSERT_FALSE(rpt.isEmpty()) << r;
            dati.scrivi(QStringLiteral("report/%1.rpt").arg(QLatin1String(r)), rpt);
        }
        CaricaTabellaModuli();
        gTipoStampa = "V";
        // Paired with PECloseEngine in TearDown, which closes it after the screen has gone.
        PEOpenEngine();
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the print engine and the base fixture's data are
        // still there.
        sc.reset();
        // stampa() clears the output path itself; this covers a test that ended before getting
        // that far.
        ImpostaUscitaPdf(QString());
        PECloseEngine();
        ImpostaOggi(QDate());
        gValutaBase = valutaPrima;
        gDataDa = gDataA = 0;
        SituazioneTest::TearDown();
    }
    void apri(qint32 cliente, int da = dt(2024, 1, 1), int a = dt(2024, 12, 31))
    {
        // The screen's constructor takes no arguments: client and period reach it through these
        // globals, so they have to be set before it is built.
        gCodCliente = cliente;
        gDataDa = da;
        gDataA = a;
        // make_unique builds the new screen before the assignment destroys the old one. Tests that
        // open twice call sc.reset() first, so two screens are not alive together.
        sc = std::make_unique<SitCliente>();
        MostraEAttiva(sc.get(), 3);
        // A failure here returns from apri() alone; the calling test goes on to its next line.
        ASSERT_TRUE(sc->stato().situazionePronta);
    }
    PannelloStampe* p() const { return sc->pannelloStampe(); }
    QWidget* base() const { return sc->findChild<QWidget*>("pctBase"); }
    void voce(const char* nome) { sc->voce(QLatin1String(nome))->trigger(); }
    // Prints from a panel that an entry has already opened and returns the path of the PDF. The
    // path comes back even when every question was declined and nothing was written, so callers
    // that care check the file.
    QString stampa(const QString& nome)
    {
        const QString pdf = dati.radice() + nome;
        // An earlier file is removed so that what is found afterwards comes from this print.
        QFile::remove(pdf);
        ImpostaUscitaPdf(pdf);
        Clicca(p()->prtSI());
        ImpostaUscitaPdf(QString());
        return pdf;
    }
};

TEST_F(PannelloStampeTest, EntriesOpenThePanelOnlyWithTheirGroupOrPairing)
{
    // Client 11 has a group but no pairing, so the pairing entries are refused with the data as it
    // stands.
    apri(11);
    for (const char* v : {"Msc_ECAbbin", "Msc_DMAbbin"}) {
        voce(v);
        EXPECT_FALSE(p()->isVisible()) << v;
    }
    // The group has to be taken away by hand, as client 11 belongs to group 5. A zero padded with
    // blanks counts as no group.
    sc->lbTeam()->setText(" 0 ");
    for (const char* v : {"Msc_ECTeam", "Msc_DMTeam"}) {
        voce(v);
        EXPECT_FALSE(p()->isVisible()) << v;
    }
    // A refused entry leaves the kind of print untouched, not just the panel hidden.
    EXPECT_EQ(p()->genereStampa(), PannelloStampe::Nessuno);
    sc.reset();

    struct Caso {
        const char* voce;
        bool clienteVuoto;
        int genere;
        const char* titolo;
        bool dettaglio;
    };
    // Msc_ECTeam is listed twice because its result depends on the client box: with a code it
    // prints the group member by member, with the box blank it opens as a Cliente print under
    // another title.
    const Caso casi[] = {
        {"Msc_ECCliente", false, PannelloStampe::Cliente, "Estratto conto Cliente per mandato", false},
        {"Msc_ECAbbin", false, PannelloStampe::Abbinati, "Estratto conto Clienti abbinati", false},
        {"Msc_ECTeam", false, PannelloStampe::Gruppo, "Estratto conto del Gruppo", false},
        {"Msc_ECTeam", true, PannelloStampe::Cliente, "Estratto conto di Gruppo per mandato", false},
        {"Msc_DMCliente", false, PannelloStampe::Cliente, "Dettaglio dei movimenti", true},
        {"Msc_DMAbbin", false, PannelloStampe::Abbinati, "Dettaglio movimenti Clienti abbinati", true},
        {"Msc_DMTeam", false, PannelloStampe::Gruppo, "Dettaglio movimenti del Gruppo", true},
    };
    apri(10);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        const QString codice = sc->txt(1)->text();
        // The code is blank just while the entry is triggered and comes back right after, so the
        // rows that follow find the client again.
        if (c.clienteVuoto) sc->txt(1)->setText("");
        voce(c.voce);
        sc->txt(1)->setText(codice);
        ASSERT_TRUE(p()->isVisible());
        EXPECT_EQ(p()->genereStampa(), c.genere);
        EXPECT_EQ(p()->lbStampe()->text(), c.titolo);
        EXPECT_EQ(p()->dettaglio(), c.dettaglio);
        // The two kinds swap controls: the movement type list belongs to the details, the
        // percentage boxes to the statement.
        EXPECT_EQ(p()->combo2()->isVisible(), c.dettaglio);
        EXPECT_EQ(p()->chkPar(2)->isVisible(), !c.dettaglio);
        EXPECT_FALSE(base()->isEnabled());
        EXPECT_FALSE(p()->btxt(2)->isVisible());
        EXPECT_EQ(p()->altezzaTwips(), 2000);
        if (!c.dettaglio) {
            EXPECT_EQ(p()->chkPar(1)->text(), "% Assoluta di scostamento");
            EXPECT_EQ(p()->chkPar(2)->text(), "% Rendimento composto annuo");
            EXPECT_EQ(p()->chkPar(3)->text(), "Note");
            EXPECT_FALSE(p()->chkPar(1)->isChecked());
        }
        // The other option shows the type list only for the details.
        Clicca(p()->option1(c.dettaglio ? 0 : 1));
        EXPECT_EQ(p()->combo2()->isVisible(), !c.dettaglio);
        Clicca(p()->option1(c.dettaglio ? 1 : 0));
        Clicca(p()->prtNO());
        EXPECT_FALSE(p()->isVisible());
        EXPECT_TRUE(base()->isEnabled());
        // Closing with prtNO keeps the kind; it goes back to Nessuno after a print has run.
        EXPECT_EQ(p()->genereStampa(), c.genere);
    }
    // None of these openings asked anything or showed a message.
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PannelloStampeTest, AssetClassPanelTitlesAndAmountRule)
{
    // TITOLO1, TITOLO2 and TITOLO3 belong to boxes 0, 1 and 3, and TITOLOT1 to box 9. TITOLO3 has
    // no key yet, so box 3 starts empty.
    ScriviIni(gIniProgramma, "BUONCATT", "TITOLO1", "LIQUIDITA");
    ScriviIni(gIniProgramma, "BUONCATT", "TITOLO2", "DISPONIBILE");
    ScriviIni(gIniProgramma, "BUONCATT", "TITOLOT1", "ATTUALE");
    apri(10);
    QList<int> stampati;
    // The callback stands in for the real print and records the kind, so an empty list proves that
    // prtSI stopped before printing. It holds a reference to a local list, so no print may be
    // started once the test body has ended.
    p()->impostaStampa([&](PannelloStampe::Genere g) { stampati << g; });
    p()->PreparaBuoniCattivi("Stampa \"Buoni e Cattivi\"");
    EXPECT_EQ(p()->testoBox(0), "LIQUIDITA");
    EXPECT_EQ(p()->testoBox(1), "DISPONIBILE");
    EXPECT_EQ(p()->testoBox(3), "");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(p()->chkPar(i)->isChecked());
    EXPECT_EQ(p()->chkPar(1)->text(), "Peso % OBBLIGAZIONARIO");
    EXPECT_EQ(p()->altezzaTwips(), 4600);
    EXPECT_FALSE(p()->btxt(9)->isVisible());
    EXPECT_TRUE(p()->btxt(8)->isVisible());

    // Amount 2 without amount 1: the message, the panel stays.
    p()->btxt(5)->setText("300");
    // The answer is queued before the click, because the message comes up while the click is still
    // being handled.
    risposte.poi(MbRisposta::Ok, "INDICARE L'IMPORTO LIQUIDITA DISPONIBILE");
    Clicca(p()->prtSI());
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(p()->isVisible());
    EXPECT_TRUE(stampati.isEmpty());

    // "Esponi 2 Totali" lays out again from the ini: edits of the titles are dropped.
    p()->btxt(0)->setText("CAMBIATO");
    Clicca(p()->chk2Tot());
    // The second total adds 1175 twips (5775 - 4600) to make room for box 9.
    EXPECT_EQ(p()->altezzaTwips(), 5775);
    EXPECT_TRUE(p()->btxt(9)->isVisible());
    EXPECT_EQ(p()->testoBox(9), "ATTUALE");
    EXPECT_EQ(p()->testoBox(0), "LIQUIDITA");
    Clicca(p()->chk2Tot());
    EXPECT_EQ(p()->altezzaTwips(), 4600);
    EXPECT_FALSE(p()->btxt(9)->isVisible());

    // Both amounts 0 and no option ticked: the report runs and the titles are kept.
    p()->btxt(5)->setText("");
    p()->btxt(3)->setText("OBBLIGAZIONI");
    Clicca(p()->prtSI());
    // Still the one message from the refused attempt.
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(stampati, QList<int>({PannelloStampe::BuoniCattivi}));
    EXPECT_FALSE(p()->isVisible());
    EXPECT_EQ(p()->genereStampa(), PannelloStampe::Nessuno);
    // Titles reach the ini when the print is confirmed: the new third one is stored, while the
    // dropped edit of the first left no trace.
    EXPECT_EQ(LeggiIni(gIniProgramma, "BUONCATT", "TITOLO3"), "OBBLIGAZIONI");
    EXPECT_EQ(LeggiIni(gIniProgramma, "BUONCATT", "TITOLO1"), "LIQUIDITA");
}

TEST_F(PannelloStampeTest, AValuationBlanksTheAmountBoxes)
{
    apri(10);
    p()->PreparaBuoniCattivi("x");
    p()->btxt(2)->setText("1000");
    Clicca(p()->prtNO());
    sc->ElaboraSituazione(false);
    // The blank is one space, not an empty string; code that tests for an amount has to allow for
    // it.
    EXPECT_EQ(p()->testoBox(2), " ");
}

TEST_F(PannelloStampeTest, StatementOfTheClientMatchesTheGoldenText)
{
    apri(10);
    voce("Msc_ECCliente");
    // The ticked box travels to the report as "S" in TCampo8 of the print header, checked below.
    Clicca(p()->chkPar(1));
    const QString pdf = stampa("estratto.pdf");
    // The plain name, since M1 starts on 1 February, after the period start of 1 January, and no
    // policy is held.
    EXPECT_EQ(gFileReport, "SitxCli");
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo8 FROM PrtTesta").toString(), "S");
    const QByteArray atteso = FileSorgente("tests/situation/golden/SitxCli.txt");
    // An empty golden text stops the test here instead of being compared.
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(Testo(pdf).toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
    EXPECT_FALSE(p()->isVisible());
    EXPECT_EQ(p()->genereStampa(), PannelloStampe::Nessuno);
}

TEST_F(PannelloStampeTest, StatementReportNamesFollowThePolicyAndThePeriodStart)
{
    // A first movement before the period start: "Ini"; a revaluable policy as well: "PIni".
    apri(10, dt(2024, 3, 1));
    voce("Msc_ECCliente");
    stampa("ini.pdf");
    EXPECT_EQ(gFileReport, "SitxCliIni");
    sc.reset();
    // The policy is added after the first screen is closed and before the next one opens, so the
    // new situation includes it. Its own movement falls after the start: "P" comes from M3, "Ini"
    // still from M1.
    mandato("M3", "0050");
    reale("M3", dt(2024, 4, 1), "VER", 500, 500);
    apri(10, dt(2024, 3, 1));
    voce("Msc_ECCliente");
    stampa("pini.pdf");
    EXPECT_EQ(gFileReport, "SitxCliPIni");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PannelloStampeTest, MovementDetailsByTypeMatchTheGoldenText)
{
    mandato("M1", "PA", 12);  // a joint holder: still one row per movement
    apri(10);
    voce("Msc_DMCliente");
    const QString globale = stampa("globale.pdf");
    EXPECT_EQ(gFileReport, "SitxCliD");
    // M1 has three movements and now two holders; a join that repeated them by holder would give
    // 6.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtCorpo").toInt(), 3);
    const QByteArray atteso = FileSorgente("tests/situation/golden/SitxCliD.txt");
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(Testo(globale).toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());

    // Printing closed the panel, so it is opened again before the type is chosen.
    voce("Msc_DMCliente");
    p()->combo2()->setCurrentIndex(4);  // SWITCH
    stampa("switch.pdf");
    // group_concat would join further dates with commas, so this single date also proves that one
    // row was printed.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(CCampo4) FROM PrtCorpo").toString(), "01/09/24");
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero1 FROM PrtCorpo").toDouble(), -120);
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero3 FROM PrtCorpo").toDouble(), -10);
}

TEST_F(PannelloStampeTest, GroupStatementAsksForEachMemberAndEndsOnTheLast)
{
    apri(10);
    voce("Msc_ECTeam");
    ASSERT_EQ(p()->genereStampa(), PannelloStampe::Gruppo);
    // Answers are used in the order queued, which must follow the order of the members: 10, then
    // 11.
    risposte.poi(MbRisposta::Yes, "Stampo Estratto Conto del Cliente\n10 - ROSSI MARIO");
    risposte.poi(MbRisposta::No, "Stampo Estratto Conto del Cliente\n11 - BIANCHI LUCA");
    const QString pdf = stampa("gruppo.pdf");
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.mostrati().at(0).titolo, "Stampa EC del Gruppo");
    // Member 10 printed; the screen ends on member 11, whose statement was declined.
    EXPECT_TRUE(QFile::exists(pdf));
    // The print header still holds client 10, as declining member 11 prepared no print for it.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "10");
    EXPECT_EQ(sc->txt(1)->text(), "11");
    EXPECT_EQ(sc->txt(2)->text(), "BIANCHI LUCA");
    // Moving from member to member keeps the period the screen was opened with.
    EXPECT_EQ(sc->stato().dataInizio, dt(2024, 1, 1));
    EXPECT_EQ(sc->stato().dataValutazione, dt(2024, 12, 31));
}

TEST_F(PannelloStampeTest, PairingDetailsSkipAMemberWithoutSituation)
{
    apri(10);
    voce("Msc_DMAbbin");
    // Client 12 holds nothing: no question for it.
    risposte.poi(MbRisposta::No, "10 - ROSSI MARIO");
    stampa("abbinati.pdf");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.mostrati().at(0).titolo, "Stampa EC clienti abbinati");
    // The skipped member is still loaded: the screen moves on to client 12 before finding that
    // there is nothing to ask.
    EXPECT_EQ(sc->txt(1)->text(), "12");
}

} // namespace
