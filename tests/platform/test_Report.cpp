// Report files: reading the format, selection formulas, loading the rows from table locations.
#include "app/Archivi.h"
#include "platform/Report.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {
// Two users share this text: the parser test checks its values one by one, and CaricaTest builds
// tables whose names and columns match the ones used here. Renaming a table or field means
// changing both. The leading "#" line also shows that a comment may stand before the first
// section, where a key may not.
const char* kValido = R"(# prova
[REPORT]
Titolo=Elenco di prova
Pagina=A3
Orientamento=Orizzontale
Copie=2
NumeriPagina=No
[TABELLE]
Testa=C:\KORVAN\WorkQZ.mdb
Righe=C:\KORVAN\WorkQZ.mdb
[TESTA]
Campo=Cliente|Testa.Nome
[CORPO]
Tabella=Righe
Ordine=Codice DESC, Nome
Colonna=Codice|Codice|10|S
Colonna=Importo|Importo|20|D|2
[PIEDE]
Campo=Totale|Testa.Totale|2
)";
} // namespace

TEST(AnalizzaReport, ReadsEverySectionOfAValidFile)
{
    DefReport d;
    QString errore;
    ASSERT_TRUE(AnalizzaReport(QString::fromUtf8(kValido), d, &errore)) << errore.toStdString();
    EXPECT_EQ(d.titolo, "Elenco di prova");
    EXPECT_EQ(d.pagina, "A3");
    EXPECT_TRUE(d.orizzontale);
    EXPECT_EQ(d.copie, 2);
    EXPECT_FALSE(d.numeriPagina);
    // No key in kValido sets this one, so true is what a file that leaves it out gets.
    EXPECT_TRUE(d.data);
    ASSERT_EQ(d.tabelle.size(), 2);
    EXPECT_EQ(d.tabelle.at(1).nome, "Righe");
    EXPECT_EQ(d.tabelle.at(1).posizione, "C:\\KORVAN\\WorkQZ.mdb");
    ASSERT_EQ(d.testa.size(), 1);
    EXPECT_EQ(d.testa.at(0).tabella, "Testa");
    EXPECT_EQ(d.testa.at(0).campo, "Nome");
    EXPECT_EQ(d.tabellaCorpo, "Righe");
    // Each sort field comes out as a quoted SQL identifier with the direction outside the quotes,
    // so "Codice DESC, Nome" gives two entries, and a field without a direction gets none.
    EXPECT_EQ(d.ordine, QStringList({"\"Codice\" DESC", "\"Nome\""}));
    ASSERT_EQ(d.colonne.size(), 2);
    // A column line splits at "|" into heading, field, width, alignment and optional decimals:
    // "Importo|Importo|20|D|2" gives width 20, alignment D and 2 decimals.
    EXPECT_EQ(d.colonne.at(1).allineamento, QChar('D'));
    EXPECT_EQ(d.colonne.at(1).decimali, 2);
    EXPECT_DOUBLE_EQ(d.colonne.at(1).larghezza, 20);
    ASSERT_EQ(d.piede.size(), 1);
    EXPECT_EQ(d.piede.at(0).decimali, 2);
}

TEST(AnalizzaReport, RefusesBrokenFilesNamingTheLine)
{
    struct Caso {
        const char* testo;
        const char* errore;
    } casi[] = {
        {"Titolo=x\n", "riga 1"},                                         // outside a section
        {"[REPORT]\n[ALTRO]\n", "sezione sconosciuta"},
        {"[REPORT]\nColore=rosso\n", "chiave sconosciuta"},
        {"[REPORT]\nPagina=B7\n", "pagina"},
        {"[REPORT]\nCopie=zero\n", "copie"},
        {"[TABELLE]\nT=x.mdb\n", "[REPORT]"},
        {"[REPORT]\n[TABELLE]\nT;DROP=x.mdb\n", "nome di tabella"},          // names reach SQL text
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nColonna=X|Y\"Z|10|S\n", "nome di campo"},
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nColonna=X|Y|10|Z\n", "allineamento"},
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nOrdine=Y; DELETE\n", "ordine"},
        {"[REPORT]\n[TESTA]\nCampo=Cliente|Manca.Nome\n", "riga 3: tabella senza posizione"},
        {"[REPORT]\n[TABELLE]\nT=a\n[TESTA]\nCampo=A|T.X\n[PIEDE]\nCampo=B|Manca.Y|2\n", "riga 7: tabella senza posizione"},
        // The body table is named at its own line, not at the file's first.
        {"[REPORT]\n[CORPO]\nTabella=Manca\nColonna=A|B|10|S\n", "riga 3: tabella del corpo senza posizione"},
        {"[REPORT]\n[CORPO]\nColonna=A|B|10|S\n", "riga 3: tabella del corpo senza posizione"},
        {"[REPORT]\n[TESTA]\nCampo=Cliente|Nome\n", "Tabella.Campo"},
        // A line cut short (its field name cut may name another field) or with parts too many.
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nColonna=Fax|CliTelefono\n", "riga 6: atteso etichetta|campo|larghezza"},
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nColonna=Fax|CliFax|10\n", "riga 6: atteso"},
        {"[REPORT]\n[TABELLE]\nT=a\n[CORPO]\nTabella=T\nColonna=A|B|10|S|2|x\n", "riga 6: atteso"},
        {"[REPORT]\n[TABELLE]\nT=a\n[TESTA]\nCampo=A|T.X|2|x\n", "riga 5: atteso etichetta|Tabella.Campo"},
        {"[REPORT]\n[TABELLE]\nT=a\n[TESTA]\nCampo=A\n", "riga 5: atteso"},
    };
    for (const Caso& c : casi) {
        // A new definition for each case, so that no table or column accepted from an earlier text
        // can make a later one pass.
        DefReport d;
        QString errore;
        EXPECT_FALSE(AnalizzaReport(QString::fromUtf8(c.testo), d, &errore)) << c.testo;
        EXPECT_TRUE(errore.contains(QString::fromUtf8(c.errore))) << c.testo << " -> " << errore.toStdString();
    }
}

// A file cut in the middle of a body line (the rest of the file lost) is not printed with the
// field its cut name happens to name.
TEST(LeggiReport, AFileCutInTheMiddleOfALineIsNotValidAndNamesTheLine)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString file = cartella.filePath("Tagliato.rpt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last line has lost its width and alignment and has no line end. It is the eighth line,
    // counting the three section lines, and the seventh is a complete column, so the error must
    // come from the cut one.
    f.write("[REPORT]\nTitolo=Clienti\n[TABELLE]\nClienti=C:\\KORVAN\\DatiQZ.mdb\n[CORPO]\nTabella=Clienti\n"
            "Colonna=Nome|CliRagsoc|30|S\nColonna=Fax|CliTelefono");
    // Closing writes out the buffered text; LeggiReport opens the file by its path and would
    // otherwise find it empty or short.
    f.close();
    DefReport d;
    QString errore;
    EXPECT_FALSE(LeggiReport(file, d, &errore));
    // LeggiReport puts the file's path in front of the parser's message, so the user learns both
    // the file and the line.
    EXPECT_TRUE(errore.startsWith("REPORT " + file + " NON VALIDO, riga 8: ")) << errore.toStdString();
}

TEST(FormulaSelezione, FiltersRowsAsTheProgramsFormulasAsk)
{
    // The values follow the order of campi(), one for each distinct field and not one for each
    // mention. In "{T.A} = 'x' and {T.B} = 'y' or {T.A} = 'q'" two values serve three comparisons:
    // with A = q and B = z the "and" part is false and the last comparison true, so the row is
    // kept. Grouping the "or" first would drop it. Character positions start at 1, so [2 to 3] of
    // "RNN" is "NN", and text compares without regard to case.
    struct Caso {
        const char* formula;
        QVariantList valori;
        bool atteso;
    } casi[] = {
        {"{WkPersCli.WkColore}[1]<>'N'", {"NRR"}, false},
        {"{WkPersCli.WkColore}[1]<>'N'", {"RNN"}, true},
        {"{WkPersCli.WkColore}[1]<>'N'", {QVariant()}, true}, // Null reads as ""
        {"{WkPersCli.WkColore}[2 to 3]='NN'", {"RNN"}, true},
        {"{T.Codice} = 'abc'", {"ABC"}, true},
        {"{T.Codice} = 'it''s'", {"it's"}, true},
        {"{T.Importo} > 100", {150.0}, true},
        {"{T.Importo} > 100", {100.0}, false},
        {"{T.Importo} <= -2.5", {-2.5}, true},
        {"{T.A} = 'x' and {T.B} = 'y'", {"x", "z"}, false},
        {"{T.A} = 'x' or {T.B} = 'y'", {"w", "y"}, true},
        {"{T.A} = 'x' and {T.B} = 'y' or {T.A} = 'q'", {"q", "z"}, true},
        {"", {}, true},
    };
    for (const Caso& c : casi) {
        FormulaSelezione f;
        QString errore;
        ASSERT_TRUE(f.analizza(QString::fromUtf8(c.formula), &errore)) << c.formula << errore.toStdString();
        EXPECT_EQ(f.accetta(c.valori), c.atteso) << c.formula;
    }
    FormulaSelezione due;
    // The two mentions differ only in case, so they count as the same field, listed under its
    // first spelling. A caller that reads one column for each entry of campi() then supplies a
    // single value for both comparisons.
    ASSERT_TRUE(due.analizza("{T.A} = 'x' and {t.a} <> 'y'", nullptr));
    EXPECT_EQ(due.campi(), QStringList{"T.A"}); // one field read once
}

TEST(FormulaSelezione, RefusesWhatItCannotEvaluate)
{
    // Position 0 is refused because positions start at 1. The last formula opens with a comparison
    // that is valid by itself, which makes it the case where half a filter could be left behind.
    for (const char* f : {"{T.A} like 'x*'", "not ({T.A} = 'x')", "{T.A} = 'x' xor {T.B} = 1", "{T.A} =",
                          "IsNull({T.A})", "{T.A}[0]='x'", "{T.A} = 'x' and"}) {
        FormulaSelezione s;
        QString errore;
        EXPECT_FALSE(s.analizza(QString::fromUtf8(f), &errore)) << f;
        EXPECT_TRUE(errore.startsWith("FORMULA DI SELEZIONE NON GESTITA")) << f;
        EXPECT_TRUE(s.vuota()) << f; // a refused formula never leaves a partial filter behind
    }
}

TEST(TestoValore, FormatsNumbersInTheRegionalNotation)
{
    // The default locale holds for the whole process; setting it here makes the separators
    // expected below independent of the machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(TestoValore(1234.5, 2), "1.234,50");
    EXPECT_EQ(TestoValore(QVariant(), 2), "");
    // Trailing blanks of a text are dropped, and -1 stands for no decimals asked.
    EXPECT_EQ(TestoValore(QString("Rossi   "), -1), "Rossi");
    // A text that reads as a number is formatted as one when decimals are asked for.
    EXPECT_EQ(TestoValore(QString("12"), 1), "12,0");
    // Without decimals a number is a code or a count: no thousands separator.
    EXPECT_EQ(TestoValore(1234.0, -1), "1234");
    // With -1 the fraction is kept as it is, not rounded; only the grouping goes.
    EXPECT_EQ(TestoValore(1234.5, -1), "1234,5");
}

namespace {
// Fills the work database with the two tables that kValido names and parses kValido into def. The
// locations stored in def point to Windows paths, so each test passes its own list of locations to
// CaricaDatiReport.
struct CaricaTest : ::testing::Test {
    DatiDiProva dati;
    DefReport def;
    void SetUp() override
    {
        ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE Testa (Nome TEXT(40), Totale DOUBLE)").ok);
        ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE Righe (Codice TEXT(10), Nome TEXT(10), Importo DOUBLE, Colore TEXT(3))").ok);
        gDbLavoro.Execute("INSERT INTO Testa VALUES ('Rossi Mario', 300)");
        // This second row is there to be ignored: header and footer fields take the first row
        // only, hence "Rossi Mario" and 300 in the tests.
        gDbLavoro.Execute("INSERT INTO Testa VALUES ('Seconda', 1)");
        // The rows go in as A, B, C, the reverse of the report's order, so a missing sort shows.
        // The first letters of Colore are N, R and R, so a filter on that letter drops exactly row
        // A.
        for (auto [c, n, i, col] : {std::tuple{"A", "a", 100.0, "NRR"}, {"B", "b", 120.0, "RRR"}, {"C", "c", 80.0, "RNR"}})
            gDbLavoro.Execute("INSERT INTO Righe VALUES (?, ?, ?, ?)", {c, n, i, col});
        QString errore;
        ASSERT_TRUE(AnalizzaReport(QString::fromUtf8(kValido), def, &errore)) << errore.toStdString();
    }
};
} // namespace

TEST_F(CaricaTest, ReadsHeaderFirstRowBodyInOrderAndFooterFromTheGivenLocations)
{
    DatiReport d;
    QString errore;
    // Locations go by position, in the order of the [TABELLE] section: first Testa, then Righe.
    const QStringList pos{gNomeDbLavoro, gNomeDbLavoro};
    ASSERT_TRUE(CaricaDatiReport(def, pos, {}, FormulaSelezione{}, d, &errore)) << errore.toStdString();
    EXPECT_EQ(d.testa, QVariantList{"Rossi Mario"});
    EXPECT_EQ(d.piede, QVariantList{300.0});
    ASSERT_EQ(d.corpo.size(), 3);
    // A body row holds the values of the columns in their own order, here Codice and Importo. Nome
    // takes part in the sort but has no column, so it is not in the row.
    EXPECT_EQ(d.corpo.at(0), (QVariantList{"C", 80.0})); // Ordine=Codice DESC
    EXPECT_EQ(d.corpo.at(2), (QVariantList{"A", 100.0}));
}

TEST_F(CaricaTest, AHeadingNamingAHeaderFieldPrintsThatField)
{
    // The first column headed by the header table's name, the second as written.
    def.colonne[0].etichetta = "{Testa.Nome}";
    DatiReport d;
    QString errore;
    ASSERT_TRUE(CaricaDatiReport(def, {gNomeDbLavoro, gNomeDbLavoro}, {}, FormulaSelezione{}, d, &errore)) << errore.toStdString();
    // There is one title for each column, whether its heading names a field or is plain text, so
    // both lists can be read with the same index.
    ASSERT_EQ(d.titoliColonne.size(), def.colonne.size());
    EXPECT_EQ(d.titoliColonne.at(0), "Rossi Mario");
    EXPECT_EQ(d.titoliColonne.at(1), def.colonne.at(1).etichetta);
    // Only a whole "{Table.Field}" names a field.
    for (const char* t : {"{Testa}", "{.Nome}", "Testa.Nome", "{Testa.}", "SALDO {Testa.Nome}"}) {
        // An empty field name in the result means that the heading is to be printed as written.
        // The last text in the list holds a valid reference but has words before it, so it stays
        // plain text too.
        CampoReport c;
        c.etichetta = t;
        EXPECT_TRUE(CampoTitoloColonna(c).campo.isEmpty()) << t;
    }
}

TEST_F(CaricaTest, FormulaOnTheBodyDropsRowsAndOnAnotherTableIsAnError)
{
    FormulaSelezione f;
    // Colore is not a column of the report, so the load has to read it for the filter alone and
    // keep it out of the rows it returns.
    ASSERT_TRUE(f.analizza("{Righe.Colore}[1]<>'N'", nullptr));
    DatiReport d;
    QString errore;
    ASSERT_TRUE(CaricaDatiReport(def, {gNomeDbLavoro, gNomeDbLavoro}, {}, f, d, &errore)) << errore.toStdString();
    // Row A has Colore "NRR" and is dropped; C and B remain, still in descending order of Codice.
    ASSERT_EQ(d.corpo.size(), 2);
    EXPECT_EQ(d.corpo.at(0).at(0), "C");
    EXPECT_EQ(d.corpo.at(1).at(0), "B");

    FormulaSelezione altrove;
    // Testa is a table of this report and the formula parses, but the filter works on body rows,
    // which come from Righe. The load fails and names the table instead of ignoring the condition.
    ASSERT_TRUE(altrove.analizza("{Testa.Nome} = 'x'", nullptr));
    EXPECT_FALSE(CaricaDatiReport(def, {gNomeDbLavoro, gNomeDbLavoro}, {}, altrove, d, &errore));
    EXPECT_TRUE(errore.contains("Testa"));
}

TEST_F(CaricaTest, ReadsAFileOffTheWorkspaceAndReportsAMissingOne)
{
    // A copy of the body table in a database file of its own.
    const QString altro = dati.radice() + "altro.db";
    ASSERT_TRUE(CreaFileDatabase(altro).ok);
    // Attached only to fill the new file through the open connection. It is detached before the
    // load, which then has to reach the file by its location alone.
    ASSERT_TRUE(gDbLavoro.Execute("ATTACH DATABASE ? AS altro", {altro}).ok);
    gDbLavoro.Execute("CREATE TABLE altro.Righe (Codice TEXT(10), Nome TEXT(10), Importo DOUBLE)");
    gDbLavoro.Execute("INSERT INTO altro.Righe VALUES ('Z', 'z', 5)");
    gDbLavoro.Execute("DETACH DATABASE altro");

    DatiReport d;
    QString errore;
    ASSERT_TRUE(CaricaDatiReport(def, {gNomeDbLavoro, altro}, {}, FormulaSelezione{}, d, &errore)) << errore.toStdString();
    // A single row Z can only come from the separate file, since the work database holds A, B and
    // C.
    ASSERT_EQ(d.corpo.size(), 1);
    EXPECT_EQ(d.corpo.at(0).at(0), "Z");

    // A stored location that does not exist, whose file name is not one of ours, is an error.
    EXPECT_FALSE(CaricaDatiReport(def, {gNomeDbLavoro, "C:\\Altrove\\Nessuno.mdb"}, {}, FormulaSelezione{}, d, &errore));
    EXPECT_TRUE(errore.contains("Nessuno.mdb"));
    // One whose file name is one of the open databases reads that database.
    ASSERT_TRUE(CaricaDatiReport(def, {"C:\\Altrove\\workqz.MDB", "D:\\X\\WorkQZ.mdb"}, {}, FormulaSelezione{}, d, &errore))
        << errore.toStdString();
    // The same d already held one row from the first load; a count of 3 and not 4 shows that a
    // load replaces the rows and does not add to them. The match on the file name disregards case,
    // drive and folder.
    EXPECT_EQ(d.corpo.size(), 3);
    // A table missing from its database.
    gDbLavoro.Execute("DROP TABLE Righe");
    // The database itself opens here, so the failure concerns the table, and the message has to
    // name it.
    EXPECT_FALSE(CaricaDatiReport(def, {gNomeDbLavoro, gNomeDbLavoro}, {}, FormulaSelezione{}, d, &errore));
    EXPECT_TRUE(errore.contains("Righe"));
}
