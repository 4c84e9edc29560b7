// Stored situations: the file a grid is stored in (name, whole text, quoted fields), the name
// check, the listing by prefix and client, the viewer SitCliSt (show, delete, client boxes) and
// the client situation's "&Memorizza" and "&Richiama".
#include "situation/FixtureSituazione.h"

#include "app/Avvio.h"
#include "app/Periodo.h"
#include "clients/Clienti.h"
#include "platform/ui/FlexGrid.h"
#include "situation/SituazioniMemorizzate.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "situation/ui/MemoriaSituazione.h"
#include "situation/ui/SitCliSt.h"
#include "situation/ui/SitCliente.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Several turns, because the work done in one turn, such as a focus change, can queue more for the
// next.
void giri(int n = 3)
{
    for (int i = 0; i < n; ++i) QApplication::processEvents();
}

// Opened without the text flag, so line ends reach the comparison as they are on disk. A file that
// cannot be opened fails the test and reads as an empty text.
QString leggi(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Also written without the text flag, so the "\r\n" in a test's text lands in the file unchanged
// on every platform.
void scrivi(const QString& file, const QString& testo)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(testo.toUtf8());
}

// A grid of three columns, one fixed, a heading row and two rows; one cell holds ";", one
// begins with a quote.
std::unique_ptr<FlexGrid> grigliaDiProva()
{
    auto g = std::make_unique<FlexGrid>();
    g->setCols(3);
    g->setRows(3);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setColWidth(0, 600);
    g->setColWidth(1, 1500);
    g->setColWidth(2, 1200);
    // The cells cover what the file format has to protect: a separator inside a text, a leading
    // quote, leading blanks and an empty last cell.
    const QStringList celle[3] = {{"", "MANDATO", "VALORE"},
                                  {"1", "M1;BIS", "  1.800,00"},
                                  {"2", "\"AZ\" ORD", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) g->setTextMatrix(r, c, celle[r][c]);
    return g;
}

// The header fields of a stored situation: client code, name, three dates, two flags and a word.
// The viewer test reads them back as labels, where flag "1" becomes "Married" and flag "0" an
// empty text.
const QStringList kIntestazione{"10", "ROSSI MARIO", "1/1/2024", "15/03/2025", "15/03/2025", "1", "0", "Netto"};

struct StoricoTest : SituazioneTest {
    RispostaScriptata risposte;
    // Captured at construction, before SetUp points the global at the test folder.
    QString lavoroPrima = gDirLavoro;
    QString cartella;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        // The folder is created before the global points to it, since a store into a missing
        // folder fails. Paths are built by plain joining, so the folder's text must end with its
        // separator.
        cartella = dati.dirLavoro();
        QDir().mkpath(cartella);
        gDirLavoro = cartella;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliAbbinamento) VALUES"
               " (10, 'ROSSI MARIO', '', 0), (11, 'BIANCHI LUCA', '', 0), (12, 'VERDI ANNA', '', 0),"
               " (13, 'VERDI PAOLO', '', 0)");
    }
    void TearDown() override
    {
        gDirLavoro = lavoroPrima;
        SituazioneTest::TearDown();
    }
    QString file(const QString& nome) const { return cartella + nome; }
    // The files of the folder, but the lock files of the open situation's work tables.
    QStringList fileNellaCartella() const
    {
        // Sorted by name, so the expected lists can be written out in a fixed order.
        QStringList r = QDir(cartella).entryList(QDir::Files, QDir::Name);
        r.removeIf([](const QString& f) { return f.endsWith(".lck") || f.endsWith(".lck.schermata"); });
        return r;
    }
    // A stored file of client 10 with a grid of two data rows and its own caption.
    void memorizzato(const QString& nome, const QString& titolo, const QString& prefisso = "SxC")
    {
        SituazioneMemorizzata s;
        s.titolo = titolo;
        s.intestazione = kIntestazione;
        s.colonne = 2;
        s.colonneFisse = 1;
        s.larghezze = {510, 1995};
        s.righe = {{"", titolo}, {"1", "A"}, {"2", "B"}};
        QString motivo;
        ASSERT_TRUE(ScriviSituazioneMemorizzata(file(nome), s, &motivo)) << motivo.toStdString();
    }
};

} // namespace

// ---- The file --------------------------------------------------------------------------------

TEST_F(StoricoTest, TheGridIsStoredAsTheWholeGoldenTextAndReadBackCellByCell)
{
    auto g = grigliaDiProva();
    // The caption and the name are passed with blanks around them on purpose: both must be
    // trimmed, the name before it becomes part of the path.
    ASSERT_EQ(MemorizzaGrigliaSituazione(*g, "SxC", 10, dt(2025, 3, 15), " BASE ", " SIT. MANDATI ", kIntestazione),
              EsitoMemoriaSituazione::Scritta);
    EXPECT_EQ(risposte.quanti(), 0);
    // The name is built from the prefix "SxC", client 10 on six digits, the date 15 March 2025 as
    // 250315 and the name BASE.
    EXPECT_EQ(fileNellaCartella(), QStringList{"SxC000010250315BASE.csv"});
    // Line by line: caption, header fields, then column count, fixed columns and the widths, then
    // the grid with its heading row. Each field ends with ";", the last one too. Only a text that
    // needs it is quoted, with its inner quotes doubled; the leading blanks of the amount stay.
    const QString atteso = QStringLiteral("SIT. MANDATI\r\n"
                                          "10;ROSSI MARIO;1/1/2024;15/03/2025;15/03/2025;1;0;Netto;\r\n"
                                          "3;1;600;1500;1200;\r\n"
                                          ";MANDATO;VALORE;\r\n"
                                          "1;\"M1;BIS\";  1.800,00;\r\n"
                                          "2;\"\"\"AZ\"\" ORD\";;\r\n");
    EXPECT_EQ(leggi(file("SxC000010250315BASE.csv")), atteso);

    SituazioneMemorizzata s;
    ASSERT_TRUE(LeggiSituazioneMemorizzata(file("SxC000010250315BASE.csv"), &s));
    EXPECT_EQ(s.titolo, "SIT. MANDATI");
    EXPECT_EQ(s.intestazione, kIntestazione);
    EXPECT_EQ(s.colonne, 3);
    EXPECT_EQ(s.colonneFisse, 1);
    EXPECT_EQ(s.larghezze, (QVector<int>{600, 1500, 1200}));
    ASSERT_EQ(s.righe.size(), 3);
    // Cells are compared with the grid itself, not with the golden text, so writing and reading
    // are checked against the same source.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(s.righe[r].value(c), g->TextMatrix(r, c)) << r << "," << c;
}

TEST_F(StoricoTest, PrendiCampoTakesOneFieldPlainOrQuoted)
{
    struct Caso {
        const char* riga;
        const char* campo;
        const char* resto;
    };
    // The field is cut off the line passed in, which keeps the rest. When no whole field can be
    // taken the result is empty and the line stays unchanged; an empty field also gives an empty
    // result but shortens the line, and this is how a caller tells the two apart.
    const Caso casi[] = {
        {"A;B;", "A", "B;"},
        {";B;", "", "B;"},
        {"senza punto e virgola", "", "senza punto e virgola"},
        {"\"X;Y\";Z;", "X;Y", "Z;"},
        {"\"a \"\"b\"\"\";c;", "a \"b\"", "c;"},
        {"\"\";", "", ""},
        // A quote inside an unquoted field is a plain character.
        {"a\"b;c;", "a\"b", "c;"},
        // A quoted text without its ";" is no whole field: the line stays.
        {"\"x;y\"", "", "\"x;y\""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        QString riga = QString::fromUtf8(c.riga);
        EXPECT_EQ(PrendiCampo(riga), QString::fromUtf8(c.campo));
        EXPECT_EQ(riga, QString::fromUtf8(c.resto));
    }
    // Such a line ends the reading of its fields (it once read on for ever).
    const SituazioneMemorizzata s = SituazioneDaTesto("T\r\n1;\"x;y\"\r\n");
    // "T" is the caption and "1" the first field. The rest has no closing \";\" after its quote,
    // so nothing more is taken from it.
    EXPECT_EQ(s.intestazione, QStringList{"1"});
}

TEST_F(StoricoTest, CellTextsWithSeparatorsQuotesAndLineBreaksSurviveTheRoundTrip)
{
    // The texts with line breaks are the hard ones: a reader that split the file into lines before
    // looking at the quotes would tear them into two rows.
    const QStringList testi{"a;b", ";", "\"", "\"inizio", "fine\"", "due\r\nrighe", "x\ny", "", " spazi ", "€ 1.000,00"};
    SituazioneMemorizzata s;
    // A caption is one plain line, whatever it begins with.
    s.titolo = "\"T;1";
    s.intestazione = kIntestazione;
    s.colonne = int(testi.size());
    for (int i = 0; i < s.colonne; ++i) s.larghezze << 100 * (i + 1);
    // The same row twice: the second one comes out right only if the reader stops exactly at the
    // end of the first, after its embedded line breaks.
    s.righe = {testi, testi};
    // The reason for a failure is optional; a caller that does not want it passes null.
    ASSERT_TRUE(ScriviSituazioneMemorizzata(file("SxC000010250315.csv"), s, nullptr));
    SituazioneMemorizzata letta;
    ASSERT_TRUE(LeggiSituazioneMemorizzata(file("SxC000010250315.csv"), &letta));
    ASSERT_EQ(letta.righe.size(), 2);
    EXPECT_EQ(letta.righe[0], testi);
    EXPECT_EQ(letta.righe[1], testi);
    EXPECT_EQ(letta.larghezze, s.larghezze);
    EXPECT_EQ(letta.titolo, s.titolo);
    EXPECT_EQ(letta.intestazione, kIntestazione);
}

TEST_F(StoricoTest, TheNameCheckRefusesEveryCharacterThatCouldLeaveTheWorkFolder)
{
    struct Caso {
        const char* nome;
        bool valido;
    };
    // A name may be empty or blank and has at most 7 characters, so the eight of "ABCDEFGH" are
    // refused. Accented letters pass. The dot is refused altogether, which rules out both ".." and
    // a second extension.
    const Caso casi[] = {{"", true},        {" ", true},       {"BASE", true},  {"A_1-B", true},  {"A B", true},
                         {"ÀÈ", true},      {"../X", false},   {"..", false},   {"A/B", false},   {"A\\B", false},
                         {"C:", false},     {"A.B", false},    {"A*", false},   {"ABCDEFGH", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NomeSituazioneValido(QString::fromUtf8(c.nome)), c.valido);
        // The path builder applies the same check and answers a refused name with an empty path,
        // so a caller cannot get a usable path by leaving out the check.
        EXPECT_EQ(FileSituazioneMemorizzata("SxC", 10, dt(2025, 3, 15), QString::fromUtf8(c.nome)).isEmpty(), !c.valido);
    }
    // 123 becomes 000123 and 31 December 2006 becomes 061231. The fixed widths let the listing
    // find the client, the date and the name by position.
    EXPECT_EQ(FileSituazioneMemorizzata("SfP", 123, dt(2006, 12, 31), "BASE"), cartella + "SfP000123061231BASE.csv");
    EXPECT_EQ(FileSituazioneMemorizzata("SxC", 999999, dt(2006, 12, 31), ""), cartella + "SxC999999061231.csv");
    // A seventh digit would push the date out of its place, so 999999 is the last client that can
    // be stored; 0 means no client and is refused too.
    EXPECT_TRUE(FileSituazioneMemorizzata("SxC", 1000000, dt(2006, 12, 31), "").isEmpty());
    EXPECT_TRUE(FileSituazioneMemorizzata("SxC", 0, dt(2006, 12, 31), "").isEmpty());
}

TEST_F(StoricoTest, EveryRefusedStoreIsToldAndWritesNothing)
{
    auto g = grigliaDiProva();
    struct Caso {
        const char* nome;
        const char* prefisso;
        qint32 cliente;
        bool vuota;
        EsitoMemoriaSituazione esito;
        const char* messaggio;
    };
    // The prefix also chooses the wording: an empty grid speaks of mandates for "SxC" and of
    // pension funds for "SfP".
    const Caso casi[] = {
        {"../X", "SxC", 10, false, EsitoMemoriaSituazione::NomeNonValido, "NOME NON VALIDO: USARE LETTERE, CIFRE, SPAZIO, _ O -"},
        {"A/B", "SfP", 10, false, EsitoMemoriaSituazione::NomeNonValido, "NOME NON VALIDO: USARE LETTERE, CIFRE, SPAZIO, _ O -"},
        {"BASE", "SxC", 1000000, false, EsitoMemoriaSituazione::ClienteNonValido, "OLTRE 999999"},
        {"BASE", "SxC", 10, true, EsitoMemoriaSituazione::GrigliaVuota, "NESSUN MANDATO DA MEMORIZZARE"},
        {"BASE", "SfP", 10, true, EsitoMemoriaSituazione::GrigliaVuota, "NESSUN FONDO PENSIONE DA MEMORIZZARE"},
        // The blank row a fill without rows leaves.
        {"BASE", "SxC", 10, false, EsitoMemoriaSituazione::GrigliaVuota, "NESSUN MANDATO DA MEMORIZZARE"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The last case expects an empty grid although its vuota is false: it is the one with a
        // data row made of blanks only.
        const bool bianca = c.esito == EsitoMemoriaSituazione::GrigliaVuota && !c.vuota;
        // One row leaves the heading alone, two add the blank row, three keep the test data. The
        // cases that shrink the grid come last, because the rows cut off do not get their texts
        // back.
        g->setRows(c.vuota ? 1 : bianca ? 2 : 3);
        if (bianca)
            for (int k = 0; k < 3; ++k) g->setTextMatrix(1, k, "  ");
        // The counters start afresh for each case, so the single message counted below belongs to
        // this case.
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        EXPECT_EQ(MemorizzaGrigliaSituazione(*g, c.prefisso, c.cliente, dt(2025, 3, 15), c.nome, "T", kIntestazione),
                  c.esito);
        EXPECT_EQ(risposte.quanti(), 1);
        // A refusal is a plain notice without an icon; the critical icon is kept for the write
        // error at the end of the test.
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
        EXPECT_TRUE(fileNellaCartella().isEmpty());
    }
    // A folder that cannot be written: the system's reason, no file.
    g = grigliaDiProva();
    // This subfolder is not created, so opening the file fails. TearDown restores the global.
    gDirLavoro = cartella + "manca/";
    risposte.azzera();
    risposte.poi(MbRisposta::Ok, "IMPOSSIBILE SCRIVERE IL FILE");
    EXPECT_EQ(MemorizzaGrigliaSituazione(*g, "SxC", 10, dt(2025, 3, 15), "BASE", "T", kIntestazione),
              EsitoMemoriaSituazione::ErroreScrittura);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
}

TEST_F(StoricoTest, TheSameNameTwiceKeepsTheSecondAndAnEmptyNameIsListedAsTheDateAlone)
{
    auto g = grigliaDiProva();
    ASSERT_EQ(MemorizzaGrigliaSituazione(*g, "SxC", 10, dt(2025, 3, 15), "BASE", "PRIMA", kIntestazione),
              EsitoMemoriaSituazione::Scritta);
    // The same prefix, client, date and name give the same path, so the second store replaces the
    // first without asking.
    ASSERT_EQ(MemorizzaGrigliaSituazione(*g, "SxC", 10, dt(2025, 3, 15), "BASE", "SECONDA", kIntestazione),
              EsitoMemoriaSituazione::Scritta);
    // A blank name is trimmed away and the path ends with the date.
    ASSERT_EQ(MemorizzaGrigliaSituazione(*g, "SxC", 10, dt(2024, 12, 31), " ", "VUOTO", kIntestazione),
              EsitoMemoriaSituazione::Scritta);
    EXPECT_EQ(fileNellaCartella(), QStringList({"SxC000010241231.csv", "SxC000010250315BASE.csv"}));
    EXPECT_TRUE(leggi(file("SxC000010250315BASE.csv")).startsWith("SECONDA\r\n"));
    const auto voci = ElencaSituazioniMemorizzate("SxC", 10);
    ASSERT_EQ(voci.size(), 2);
    // The newest comes first, the opposite of the file name order checked above, where 241231
    // precedes 250315.
    EXPECT_EQ(voci[0].testo, "15/03/25 - BASE");
    EXPECT_EQ(voci[1].testo, "31/12/24 - ");
    EXPECT_EQ(voci[1].file, file("SxC000010241231.csv"));
}

TEST_F(StoricoTest, TheListHoldsOnlyTheFilesOfItsPrefixAndClient)
{
    memorizzato("SxC000010250315BASE.csv", "A");
    // The prefix is in small letters and is still listed: upper and lower case are not told apart.
    memorizzato("sxc000010240101LOW.csv", "B");
    memorizzato("SfP000010250315FONDI.csv", "C", "SfP");
    memorizzato("SxC000011250315ALTRO.csv", "D");
    memorizzato("SxC0000102503.csv", "E");      // too short for a date
    memorizzato("SxC000010250315BASE.txt", "F"); // not a stored situation
    memorizzato("XSxC000010250315.csv", "G");
    // Reduces the entries to their shown text, so that a whole list can be compared at once, order
    // included.
    auto testi = [](const QVector<VoceSituazioneMemorizzata>& v) {
        QStringList r;
        for (const auto& x : v) r << x.testo;
        return r;
    };
    EXPECT_EQ(testi(ElencaSituazioniMemorizzate("SxC", 10)), QStringList({"15/03/25 - BASE", "01/01/24 - LOW"}));
    EXPECT_EQ(testi(ElencaSituazioniMemorizzate("SfP", 10)), QStringList({"15/03/25 - FONDI"}));
    EXPECT_EQ(testi(ElencaSituazioniMemorizzate("SxC", 11)), QStringList({"15/03/25 - ALTRO"}));
    EXPECT_TRUE(ElencaSituazioniMemorizzate("SxC", 12).isEmpty());
    // A code with more than six digits fits no stored name, so the list is empty rather than a
    // match on part of the number.
    EXPECT_TRUE(ElencaSituazioniMemorizzate("SxC", 10000000).isEmpty());
}

// ---- The viewer -----------------------------------------------------------------------------

TEST_F(StoricoTest, TheViewerShowsTheChosenFileDeletesOnYesAndTellsAMissingFile)
{
    memorizzato("SxC000010250315BASE.csv", "SIT BASE");
    memorizzato("SxC000010240101.csv", "SIT VUOTO");
    memorizzato("SfP000010250315BASE.csv", "FONDI", "SfP");
    // Set before Tipo, which then takes the client as given: the code box is locked and the list
    // filled at once. With 0 here the boxes stay open for typing, as the next test shows.
    gCodCliente = 10;
    SitCliSt v;
    v.Tipo("SxC");
    EXPECT_FALSE(v.txt(1)->isEnabled());
    EXPECT_EQ(v.txt(2)->text(), "ROSSI MARIO");
    // Two of the three files: the "SfP" one has the same client and date but another prefix.
    ASSERT_EQ(v.cmbNome()->count(), 2);
    EXPECT_EQ(v.cmbNome()->itemText(1), "01/01/24 - ");
    MostraEAttiva(&v, 3);
    // The newest file is shown on activation, without a choice in the box.
    EXPECT_EQ(v.windowTitle(), "SIT BASE");
    EXPECT_EQ(v.lbTxt(0)->text(), "1/1/2024");
    EXPECT_EQ(v.lbTxt(1)->text(), "15/03/2025");
    EXPECT_EQ(v.lbTxt(2)->text(), "Netto");
    EXPECT_EQ(v.lbChk(0)->text(), "Married");
    EXPECT_EQ(v.lbChk(1)->text(), "");
    FlexGrid* g = v.grid1();
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->FixedCols(), 1);
    // The width comes from the file's third line and not from a default of the viewer.
    EXPECT_EQ(g->ColWidth(1), 1995);
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 1), "SIT BASE");
    EXPECT_EQ(Colonna(g, 1), QStringList({"A", "B"}));

    // The empty name: shown like the others.
    v.cmbNome()->setCurrentIndex(1);
    EXPECT_EQ(v.windowTitle(), "SIT VUOTO");
    EXPECT_EQ(v.fileCorrente(), file("SxC000010240101.csv"));

    // No: kept. Yes: deleted and the list filled again.
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              ''  del  01/01/24");
    // The same button deletes in both passes; only the answer differs. The empty name appears in
    // the question as two quotes with nothing between them.
    Clicca(v.cmdRp(1));
    EXPECT_TRUE(QFile::exists(file("SxC000010240101.csv")));
    EXPECT_EQ(risposte.ultimo().titolo, "ELIMINAZIONE");
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
    risposte.poi(MbRisposta::Yes, "'  del  01/01/24");
    Clicca(v.cmdRp(1));
    EXPECT_FALSE(QFile::exists(file("SxC000010240101.csv")));
    // The "SfP" file of the same client must survive: a delete concerns the chosen path only.
    EXPECT_TRUE(QFile::exists(file("SfP000010250315BASE.csv")));
    ASSERT_EQ(v.cmbNome()->count(), 1);
    // After the refill the remaining file is shown at once, so the deleted situation does not stay
    // on screen.
    EXPECT_EQ(v.windowTitle(), "SIT BASE");

    // A file gone since the list was filled.
    QFile::remove(file("SxC000010250315BASE.csv"));
    // The file was removed behind the viewer's back, and its entry is still in the box. The
    // message shows the path in capitals.
    risposte.poi(MbRisposta::Ok, "IL FILE \n" + file("SxC000010250315BASE.csv").toUpper() + "\nNON ESISTE!");
    v.MostraSituazioneMemorizzata();
    EXPECT_EQ(risposte.rimasti(), 0);
    risposte.poi(MbRisposta::Ok, "NON ESISTE!");
    // Deleting the vanished file is answered with the same notice instead of the question.
    Clicca(v.cmdRp(1));
    EXPECT_EQ(risposte.rimasti(), 0);
    // An emptied grid has two rows, the heading and one blank row, not zero.
    EXPECT_EQ(g->Rows(), 2);
}

TEST_F(StoricoTest, TheViewersClientBoxesTellErrorsOneAndTwoAndListTheClientTaken)
{
    memorizzato("SxC000010250315BASE.csv", "SIT BASE");
    memorizzato("SxC000011250315.csv", "SIT BIANCHI");
    gCodCliente = 0;
    SitCliSt v;
    v.Tipo("SxC");
    EXPECT_TRUE(v.txt(1)->isEnabled());
    // Without a client the code box holds a single blank, not an empty text.
    EXPECT_EQ(v.txt(1)->text(), " ");
    EXPECT_EQ(v.cmbNome()->count(), 0);
    MostraEAttiva(&v, 3);

    // An unknown code: error 1, the focus back on the code box.
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    Scrivi(v.txt(1), "77");
    Lascia(v.txt(1), 4);
    // Exactly one message: moving the focus back to the box must not set off the check a second
    // time.
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(1));
    EXPECT_EQ(QApplication::focusWidget(), v.txt(1));

    // A known code: its name and its list.
    Scrivi(v.txt(1), "10");
    Lascia(v.txt(1), 4);
    EXPECT_EQ(v.txt(2)->text(), "ROSSI MARIO");
    ASSERT_EQ(v.cmbNome()->count(), 1);
    EXPECT_EQ(v.windowTitle(), "SIT BASE");
    EXPECT_EQ(gCodCliente, 10);
    // The code accepted, the next box left is not checked.
    EXPECT_EQ(QApplication::focusWidget(), v.txt(2));
    // An accepted code moves the focus to the name box, and leaving that box untouched must not
    // look the name up again. The count stays at one message.
    Lascia(v.txt(2), 4);
    EXPECT_EQ(risposte.quanti(), 1);

    // A name of no client: error 2 on the name box.
    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    // The name box is entered anew, because the one leave that went unchecked has been used up and
    // this one has to be checked.
    v.txt(2)->setFocus();
    giri(4);
    Scrivi(v.txt(2), "NESSUNO");
    Lascia(v.txt(2), 4);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(2));
    EXPECT_EQ(QApplication::focusWidget(), v.txt(2));

    // One match: taken with its list.
    Scrivi(v.txt(2), "BIANCHI");
    Lascia(v.txt(2), 4);
    EXPECT_EQ(v.txt(1)->text(), "11");
    ASSERT_EQ(v.cmbNome()->count(), 1);
    EXPECT_EQ(v.cmbNome()->itemText(0), "15/03/25 - ");
    EXPECT_EQ(v.windowTitle(), "SIT BIANCHI");
    EXPECT_EQ(risposte.rimasti(), 0);

    // A client without stored situations.
    risposte.poi(MbRisposta::Ok, "NESSUNA SITUAZIONE MEMORIZZATA");
    v.txt(1)->setFocus();
    giri(4);
    // Client 12 exists, so its code is accepted; what it lacks is a file with its number.
    Scrivi(v.txt(1), "12");
    Lascia(v.txt(1), 4);
    EXPECT_EQ(v.cmbNome()->count(), 0);
    EXPECT_EQ(risposte.rimasti(), 0);
    // Nothing of BIANCHI's situation stays.
    EXPECT_EQ(v.windowTitle(), "SITUAZIONE PER CLIENTE MEMORIZZATA");
    EXPECT_EQ(v.grid1()->Rows(), 2);
    // Both rows left are read, heading included: the old column titles have to go as well as the
    // values.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < v.grid1()->Cols(); ++c) EXPECT_EQ(v.grid1()->TextMatrix(r, c), "") << r << " " << c;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.lbTxt(i)->text(), "") << i;
    EXPECT_EQ(v.lbChk(0)->text(), "");
}

// The grid of a stored file is no larger than its lines: a column count they do not hold marks
// the file damaged.
TEST_F(StoricoTest, TheGridOfAStoredFileIsCappedByItsLines)
{
    struct Caso {
        const char* nome;
        int colonne, fisse;
        QVector<int> larghezze;
        QVector<QStringList> righe;
        bool integra;
        // The column counts the grid should end up with, which differ from the stored ones when
        // these are cut or refused.
        int colonneAttese, fisseAttese;
    };
    // A count is believed up to the larger of the number of widths and the longest row: 3 with one
    // row of three cells is good, 3 with two widths and two cells is damaged. Fixed columns are
    // brought into range instead, 9 of 2 becoming 1 so that one column can still scroll, and -3
    // becoming 0.
    const QList<Caso> casi{
        {"as written", 2, 1, {510, 1995}, {{"", "T"}, {"1", "A"}}, true, 2, 1},
        {"held by the rows only", 3, 1, {}, {{"", "T", "X"}}, true, 3, 1},
        {"held by the widths only", 3, 1, {1, 2, 3}, {{""}}, true, 3, 1},
        {"a huge count", 30000000, 1, {510, 1995}, {{"", "T"}, {"1", "A"}}, false, 0, 0},
        {"one more than held", 3, 1, {510, 1995}, {{"", "T"}}, false, 0, 0},
        {"a negative count", -5, 1, {}, {{"", "T"}}, false, 0, 0},
        {"no count beside rows", 0, 0, {}, {{"", "T"}}, false, 0, 0},
        {"nothing at all", 0, 0, {}, {}, true, 0, 0},
        {"fixed columns out of range", 2, 9, {510, 1995}, {{"", "T"}}, true, 2, 1},
        {"negative fixed columns", 2, -3, {510, 1995}, {{"", "T"}}, true, 2, 0},
        {"rows and widths longer than the count", 2, 1, {1, 2, 3, 4}, {{"a", "b", "c", "d"}}, true, 2, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SituazioneMemorizzata s;
        s.colonne = c.colonne;
        s.colonneFisse = c.fisse;
        s.larghezze = c.larghezze;
        s.righe = c.righe;
        const GrigliaSituazioneMemorizzata g = GrigliaDaSituazioneMemorizzata(s);
        EXPECT_EQ(g.integra, c.integra);
        EXPECT_EQ(g.colonne, c.colonneAttese);
        EXPECT_EQ(g.colonneFisse, c.fisseAttese);
        // Not an equality, since a grid may have fewer widths than columns; the case held by its
        // rows has none. More widths than columns would address columns the grid does not have.
        EXPECT_LE(g.larghezze.size(), g.colonne);
        // A damaged file yields no rows at all, rather than the part that could be read.
        EXPECT_EQ(g.righe.size(), c.integra ? c.righe.size() : 0);
        for (const QStringList& r : g.righe) EXPECT_LE(r.size(), g.colonne);
    }
}

// A damaged file, the newest one, is told with its name, shows nothing and can be deleted.
TEST_F(StoricoTest, TheViewerTellsADamagedFileAndStillDeletesIt)
{
    memorizzato("SxC000010240101.csv", "SIT BUONO");
    const QString danneggiato = file("SxC000010250315ROTTO.csv");
    // Written by hand, with a count of 30000000 columns against two widths and rows of at most two
    // cells. Taken at its word it would size the grid from a number the file does not back.
    scrivi(danneggiato, "SIT ROTTO\r\n10;ROSSI MARIO;1/1/2024;15/03/2025;15/03/2025;1;0;Netto;\r\n"
                        "30000000;1;510;1995;\r\n;SIT ROTTO;\r\n1;A;\r\n");
    gCodCliente = 10;
    SitCliSt v;
    v.Tipo("SxC");
    ASSERT_EQ(v.cmbNome()->count(), 2);
    // Queued before the viewer is shown, because the newest file is opened on activation and the
    // message comes up there.
    risposte.poi(MbRisposta::Ok, "SITUAZIONE MEMORIZZATA DANNEGGIATA\n" + danneggiato);
    MostraEAttiva(&v, 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(v.windowTitle(), "SITUAZIONE PER CLIENTE MEMORIZZATA");
    EXPECT_EQ(v.grid1()->Cols(), 2);
    EXPECT_EQ(v.grid1()->Rows(), 2);
    // The header line of this file is readable, yet it is not shown either: a damaged file fills
    // neither the grid nor the labels.
    EXPECT_EQ(v.lbTxt(0)->text(), "");

    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELLO STORICO");
    // Deleting needs only the path of the entry, so it works although the contents could not be
    // used.
    Clicca(v.cmdRp(1));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(QFile::exists(danneggiato));
    ASSERT_EQ(v.cmbNome()->count(), 1);
    EXPECT_EQ(v.windowTitle(), "SIT BUONO");
    EXPECT_EQ(Colonna(v.grid1(), 1), QStringList({"A", "B"}));
}

// ---- The client situation -------------------------------------------------------------------

struct StoricoSitClienteTest : StoricoTest {
    // Captured before SetUp changes the global; the base fixture keeps its own copy of the work
    // folder in the same way.
    int periodoPrima = gPeriodoDefault;
    void SetUp() override
    {
        StoricoTest::SetUp();
        // Today is fixed, so the dates the screen proposes do not depend on the day the test is
        // run.
        ImpostaOggi(QDate(2025, 3, 15));
        gCodFunzione = 0;
        gDataDa = gDataA = 0;
        gPeriodoDefault = 4;
        esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
        mandato("M1", "PA");
        // Client 10's mandate gets two movements and two prices, enough for the situation to have
        // rows to store.
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        reale("M1", dt(2024, 8, 1), "VER", 500, 50);
        prezzo("PA", dt(2024, 1, 1), 10);
        prezzo("PA", dt(2025, 3, 1), 12);
    }
    void TearDown() override
    {
        ImpostaOggi(QDate());
        gPeriodoDefault = periodoPrima;
        gDataDa = gDataA = 0;
        StoricoTest::TearDown();
    }
};

TEST_F(StoricoSitClienteTest, AStoredSituationRecalledEqualsTheGrid)
{
    // Set before the screen is built, so that it opens on this client with its grid filled.
    gCodCliente = 10;
    SitCliente sc;
    MostraEAttiva(&sc, 3);
    FlexGrid* g = sc.griglia()->grid1();
    // A grid with headings only would be refused by the store, and comparing it would prove
    // little.
    ASSERT_GT(g->Rows(), g->FixedRows());

    sc.voce("Msc_Memo")->trigger();
    giri(3);
    PannelloMemoSituazione* memo = sc.pctMemo();
    ASSERT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->text1()->text(), " ");
    // The same limit of 7 characters that the name check applies, so a name cannot be typed too
    // long in the first place.
    EXPECT_EQ(memo->text1()->maxLength(), 7);
    EXPECT_FALSE(sc.findChild<QWidget*>("pctBase")->isEnabled());

    // A name that would leave the folder: told, the panel stays for another.
    risposte.poi(MbRisposta::Ok, "NOME NON VALIDO");
    // Put in directly instead of typed, to bring the text to the name check whatever the box does
    // with single keys.
    memo->text1()->setText("../X");
    Clicca(memo->conferma());
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(fileNellaCartella().isEmpty());

    Scrivi(memo->text1(), "base");
    // Typing turns the letters into capitals, and the file name below takes the text in that form.
    EXPECT_EQ(memo->text1()->text(), "BASE");
    Clicca(memo->conferma());
    EXPECT_FALSE(memo->isVisible());
    EXPECT_TRUE(sc.findChild<QWidget*>("pctBase")->isEnabled());
    // The date in the name is the valuation date of the situation, not today's.
    const QString nome = "SxC000010" + DaDataOle(sc.stato().dataValutazione).toString("yyMMdd") + "BASE.csv";
    ASSERT_EQ(fileNellaCartella(), QStringList{nome});

    // The whole file is the grid as shown.
    QString atteso = sc.windowTitle().trimmed() + "\r\n";
    // Each date is spread over three boxes, day, month and year, starting at the given index. They
    // are joined as shown, without padding.
    auto data = [&](int i) {
        return sc.txt(i)->text().trimmed() + "/" + sc.txt(i + 1)->text().trimmed() + "/" + sc.txt(i + 2)->text().trimmed();
    };
    atteso += "10;ROSSI MARIO;" + data(3) + ";" + data(6) + ";" + data(9) + ";0;0;Netto;\r\n";
    atteso += QString::number(g->Cols()) + ";" + QString::number(g->FixedCols()) + ";";
    for (int c = 0; c < g->Cols(); ++c) atteso += QString::number(g->ColWidth(c)) + ";";
    atteso += "\r\n";
    for (int r = 0; r < g->Rows(); ++r) {
        // The quoting helper is borrowed from the code under test, so this comparison checks the
        // layout and the completeness of the file; the quoting itself is pinned by the golden text
        // above.
        for (int c = 0; c < g->Cols(); ++c) atteso += CampoSituazioneMemorizzata(g->TextMatrix(r, c)) + ";";
        atteso += "\r\n";
    }
    EXPECT_EQ(leggi(file(nome)), atteso);

    // "&Richiama": the viewer of "SxC" files on the situation's client shows the same grid.
    memorizzato("SfP000010250315FONDI.csv", "FONDI", "SfP");
    ModaleScriptata modali;
    // The handler runs while the viewer is open over the situation, whose grid is still alive and
    // can be compared cell by cell.
    modali.poi([&](QDialog* d) {
        auto* v = qobject_cast<SitCliSt*>(d);
        EXPECT_NE(v, nullptr);
        if (!v) return 0;
        EXPECT_EQ(v->prefissoFile(), "SxC");
        // One entry only: the "SfP" file of the same client, added just before, must not show up
        // here.
        EXPECT_EQ(v->cmbNome()->count(), 1);
        v->MostraSituazioneMemorizzata();
        FlexGrid* w = v->grid1();
        EXPECT_EQ(w->Rows(), g->Rows());
        EXPECT_EQ(w->Cols(), g->Cols());
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) EXPECT_EQ(w->TextMatrix(r, c), g->TextMatrix(r, c)) << r << "," << c;
        return 0;
    });
    sc.voce("Msc_Call")->trigger();
    EXPECT_EQ(modali.mostrate(), QStringList{"SitCliSt"});
    // Looking at a stored situation leaves the current client as it was.
    EXPECT_EQ(gCodCliente, 10);
}

TEST_F(StoricoSitClienteTest, NothingToStoreWithoutAClientOrWithAnEmptyGrid)
{
    gCodCliente = 0;
    SitCliente sc;
    MostraEAttiva(&sc, 3);
    sc.voce("Msc_Memo")->trigger();
    // Without a client the menu entry does nothing: no panel and no message.
    EXPECT_FALSE(sc.pctMemo()->isVisible());

    // A client whose grid has no row: told, no file, the panel closed.
    sc.txt(1)->setFocus();
    giri(4);
    Scrivi(sc.txt(1), "11");
    Lascia(sc.txt(1), 4);
    giri(4);
    EXPECT_EQ(sc.txt(2)->text(), "BIANCHI LUCA");
    sc.voce("Msc_Memo")->trigger();
    ASSERT_TRUE(sc.pctMemo()->isVisible());
    risposte.poi(MbRisposta::Ok, "NESSUN MANDATO DA MEMORIZZARE");
    // An empty grid closes the panel, since another name would not help; after a refused name it
    // stays open for a new try.
    Clicca(sc.pctMemo()->conferma());
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(sc.pctMemo()->isVisible());
    EXPECT_TRUE(fileNellaCartella().isEmpty());

    // "&USCITA" closes it without storing.
    sc.voce("Msc_Memo")->trigger();
    // No answer is queued here: leaving the panel asks nothing, and the screen behind must be
    // usable again.
    Clicca(sc.pctMemo()->uscita());
    EXPECT_FALSE(sc.pctMemo()->isVisible());
    EXPECT_TRUE(sc.findChild<QWidget*>("pctBase")->isEnabled());
}
