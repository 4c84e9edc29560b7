// The control's list of personalised clients: the rebuild, the shown list's filter and sort,
// the counters, the position, the row each move goes to, the all-clients analysis and the list
// print's fill.
#include "FixturePersonalizzazione.h"

#include "app/Stampe.h"
#include "personalisation/ElencoClientiControllo.h"
#include "support/CommitRifiutati.h"
#include "support/GuastoIstruzione.h"
#include "support/RispostaScriptata.h"

#include <QSqlRecord>

#include <vector>

namespace {

// Two ways to prepare data: cliente() fills the registry, from which the rebuild takes names and
// addresses, while riga() writes the list directly, as if an analysis had already run. elenco()
// reads back the first column of a query, in the query's order.
struct ElencoTest : PersonalizzazioneTest {
    void cliente(qint32 c, const QString& nome, const QString& localita = QStringLiteral("ROMA"))
    {
        // The address and postal code are derived from the arguments, so a test can work out what
        // the list must copy: code 11 gives "00011". The remainder by 100000 keeps long codes
        // within five digits.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia)"
               " VALUES (?, ?, ?, ?, ?, 'RM')",
               {c, nome, "VIA " + nome, QString::number(c % 100000).rightJustified(5, '0'), localita});
    }
    // A row of the list with its five flags ("MGSMG" letters or blanks) and the analysed mark.
    void riga(qint32 c, const QString& nome, const QString& flag, const QString& check = QStringLiteral("C"))
    {
        // The values follow the order of the columns in the INSERT. mid(k, 1) takes one flag per
        // kind, so the string needs its five places: "  S  " sets kind 2 alone.
        QVariantList v{c, nome};
        for (int k = 0; k < 5; ++k) v << flag.mid(k, 1);
        v << check;
        esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               v);
    }
    QStringList elenco(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query(sql);
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};

// Builds the tick boxes from text, one character per kind: "xxx.." ticks kinds 0 to 2 and leaves 3
// and 4 off. Anything but a lower-case x means unticked. Five characters are read in any case, so
// the string can't be shorter.
SpunteControllo spunte(const char* s)
{
    SpunteControllo r{};
    for (int k = 0; k < 5; ++k) r[size_t(k)] = s[k] == 'x';
    return r;
}

// A shown list written by hand: codes and flags.
struct ListaDiProva {
    std::vector<RigaElencoClienti> righe;
    // Gives the navigation functions what the grid would give them, a row count and a row by
    // index. It captures this object, so the list must outlive the source, and at() throws on an
    // index outside the rows, which turns a wrong read into a failed test.
    SorgenteElencoClienti sorgente() const
    {
        return {[this] { return int(righe.size()); }, [this](int i) { return righe.at(size_t(i)); }};
    }
    void aggiungi(qint32 codice, const QString& flag)
    {
        RigaElencoClienti r;
        r.codice = codice;
        r.ragioneSociale = QStringLiteral("C%1").arg(codice);
        for (int k = 0; k < 5; ++k) r.flag[size_t(k)] = flag.mid(k, 1);
        righe.push_back(r);
    }
};

// Who gets listed: 10 and 11 have targets and a registry row; 12 has no target, 99 has no registry
// row, and 55 is a leftover that no longer has a target.
TEST_F(ElencoTest, RicostruzioneDallaTabellaDegliObiettivi)
{
    cliente(10, "ROSSI MARIO");
    cliente(11, "BIANCHI ANNA", "MILANO");
    cliente(12, "SENZA OBIETTIVI");
    obiettivi(10, "M1", 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(10, kChiavePortafoglio, 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(11, "M2", 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(99, "M9", 0, 0, 0, 0, 0, 0, 0, 0);  // no Clienti row: not listed
    // A row from an earlier list with an old name and full flags: the rebuild must replace it, not
    // keep or duplicate it. Client 10 also has two targets and still gets a single row.
    riga(10, "VECCHIO NOME", "MGSMG");
    riga(55, "NON PIU PERSONALIZZATO", "M    ");

    ASSERT_TRUE(CaricaElencoClienti().ok);
    EXPECT_EQ(elenco("SELECT CliCodice FROM main.CliCkPersCli ORDER BY CliCodice"), (QStringList{"10", "11"}));
    QSqlQuery q = gDbLavoro.Query("SELECT * FROM main.CliCkPersCli WHERE CliCodice = 11");
    ASSERT_TRUE(q.next());
    const QSqlRecord r = q.record();
    EXPECT_EQ(r.value("CliRagsoc").toString(), "BIANCHI ANNA");
    EXPECT_EQ(r.value("CliIndirizzo").toString(), "VIA BIANCHI ANNA");
    EXPECT_EQ(r.value("CliCap").toString(), "00011");
    EXPECT_EQ(r.value("CliLocalita").toString(), "MILANO");
    EXPECT_EQ(r.value("CliProvincia").toString(), "RM");
    // Blank means one space, not an empty text or NULL. The same blank is what the batch tests
    // look for on a client not yet analysed.
    for (const char* f : {"CliOut0", "CliOut1", "CliOut2", "CliOut3", "CliOut4", "CliCheck"})
        EXPECT_EQ(r.value(f).toString(), " ") << f;
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliOut0 FROM main.CliCkPersCli WHERE CliCodice = 10").toString(), " ")
        << "a rebuild blanks the flags of the last analysis";
}

// Checks the three counters against the tick boxes, then the rule that offers "Solo oltre i
// limiti", which looks at the counters and at whether it was offered before.
TEST_F(ElencoTest, ContatoriEOffertaDiSoloOltre)
{
    // Nothing listed: 0 / 0 / 0.
    ConteggioElencoClienti c = ContaClientiOltreLimiti(spunte("xxx.."));
    EXPECT_TRUE(c.esito.ok);
    EXPECT_EQ(c.totale, 0);
    EXPECT_EQ(c.oltre, 0);
    EXPECT_EQ(c.analizzati, 0);

    riga(1, "A", "M    ");  // only a mandate's performance
    riga(2, "B", " G   ");
    riga(3, "C", "  S  ");
    riga(4, "D", "   M ");  // only a mandate's allocation
    riga(5, "E", "     ");
    // Flags of kinds 0 and 2 with a blank mark: the row is left out of the analysed count, yet its
    // flags still count as beyond.
    riga(6, "F", "M G  ", " ");  // not analysed since the rebuild
    // A client counts once if at least one of its flags is of a ticked kind. With "xxx.." these
    // are 1, 2, 3 and 6, so 4; with "x...." just 1 and 6, so 2; with "...xx" just 4, so 1. Total
    // and analysed don't depend on the boxes.
    struct Caso {
        const char* spunte;
        int oltre;
    } casi[] = {
        {"xxx..", 4}, {".xx..", 3}, {"x....", 2}, {"xxxxx", 5}, {".....", 0}, {"...xx", 1},
    };
    for (const Caso& k : casi) {
        c = ContaClientiOltreLimiti(spunte(k.spunte));
        EXPECT_EQ(c.totale, 6) << k.spunte;
        EXPECT_EQ(c.oltre, k.oltre) << k.spunte;
        EXPECT_EQ(c.analizzati, 5) << k.spunte;
    }
    // Unticking "Mandati" lowers the count by the clients whose only breach is of kind 0.
    EXPECT_EQ(ContaClientiOltreLimiti(spunte("xxx..")).oltre - ContaClientiOltreLimiti(spunte(".xx..")).oltre, 1);

    // prima is the visibility before the count, dopo the one expected. Rows not analysed always
    // hide the option, a breach with a complete analysis shows it, and no breach with a complete
    // analysis changes nothing.
    struct Offerta {
        int totale, oltre, analizzati;
        bool prima, dopo;
    } offerte[] = {
        {6, 4, 5, true, false},   // an unanalysed row hides it
        {6, 4, 6, false, true},   // all analysed, some beyond: shown
        {6, 0, 6, true, true},    // none beyond: left as it was
        {6, 0, 6, false, false},
        {0, 0, 0, false, false},
    };
    // The counts are filled by hand, because some of these combinations would need a list of their
    // own in the database.
    for (const Offerta& o : offerte) {
        ConteggioElencoClienti x;
        x.totale = o.totale;
        x.oltre = o.oltre;
        x.analizzati = o.analizzati;
        EXPECT_EQ(SoloOltreVisibile(x, o.prima), o.dopo) << o.totale << o.oltre << o.analizzati << o.prima;
    }
}

// Two clients share the name ALFA, which makes the order among equal names visible, and each of
// the flagged rows has a breach of a different kind.
TEST_F(ElencoTest, FiltroEOrdineDellElencoMostrato)
{
    riga(1, "ZETA", "M    ");
    riga(2, "ALFA", "     ");
    riga(3, "MEDIO", "   M ");
    riga(4, "BETA", "  S  ");
    riga(5, "ALFA", " G   ");
    OrdineElencoClienti nome;
    EXPECT_EQ(elenco(SqlElencoClienti(false, false, nome)), (QStringList{"2", "5", "4", "3", "1"}));
    OrdineElencoClienti giu{QStringLiteral("CliRagsoc"), true};
    // The exact reverse of the list above, equal names included: code 5 now comes before code 2,
    // so the code used to break ties follows the same direction as the name.
    EXPECT_EQ(elenco(SqlElencoClienti(false, false, giu)), (QStringList{"1", "3", "4", "5", "2"}));
    // The filter does not look at boxes 0 to 2; the allocation rows only with box 3.
    EXPECT_EQ(elenco(SqlElencoClienti(true, false, nome)), (QStringList{"5", "4", "1"}));
    // Box 3 brings in client 3, whose single flag is of kind 3. Client 2 has no flags and stays
    // out in both cases.
    EXPECT_EQ(elenco(SqlElencoClienti(true, true, nome)), (QStringList{"5", "4", "3", "1"}));
    // The field is recognised whatever its case: "clicodice" sorts by code.
    OrdineElencoClienti codice{QStringLiteral("clicodice"), true};
    EXPECT_EQ(elenco(SqlElencoClienti(false, false, codice)), (QStringList{"5", "4", "3", "2", "1"}));
    // A field that is none of the grid's sorts by name: nothing from outside reaches the text.
    OrdineElencoClienti estraneo{QStringLiteral("CliRagsoc; DROP TABLE x"), false};
    // The result is the plain order by name, the same as the first query of this test: an unknown
    // field is replaced, not passed on.
    EXPECT_EQ(elenco(SqlElencoClienti(false, false, estraneo)), (QStringList{"2", "5", "4", "3", "1"}));

    // The grid's columns in order, the spacer without a field.
    QSqlQuery q = gDbLavoro.Query(SqlElencoClienti(false, false, nome));
    EXPECT_EQ(q.record().count(), kColonneElencoClienti);
    EXPECT_EQ(TitoliElencoClienti().size(), kColonneElencoClienti);
    // Ties together what must stay aligned by column index: the field used for sorting, the title
    // and the query's own column. Column 11 is the spacer; 19 and -1 are outside the grid and must
    // give an empty field. A null title skips the title check, because at() has no element there.
    const struct {
        int colonna;
        const char* campo;
        const char* titolo;
    } colonne[] = {{0, "CliCodice", "CODICE"}, {4, "CliProvincia", "PV"}, {5, "CliLocalita", "LOCALITA'"},
                   {6, "CliOut4", "G"},        {8, "CliOut2", "S"},       {10, "CliOut0", "M"},
                   {11, "", ""},               {15, "CliDiffPerc", "%"},  {18, "CliCheck", "X"},
                   {19, "", nullptr},          {-1, "", nullptr}};
    for (const auto& c : colonne) {
        EXPECT_EQ(CampoColonnaElencoClienti(c.colonna), c.campo) << c.colonna;
        if (c.titolo) EXPECT_EQ(TitoliElencoClienti().at(c.colonna), c.titolo);
        if (c.titolo && *c.campo) EXPECT_EQ(q.record().fieldName(c.colonna), c.campo);
    }
}

// The codes are deliberately out of order (30, 10, 20): a position is the place in the shown list
// and has nothing to do with the size of the code.
TEST_F(ElencoTest, PosizioneENavigazione)
{
    ListaDiProva l;
    for (qint32 c : {30, 10, 20}) l.aggiungi(c, "     ");
    // riga counts from 0 and posizione from 1: client 20 is row 2, position 3. No client (0) gives
    // position 0, and an absent one (99) gives the row after the last, 3, and position 4.
    struct Caso {
        qint32 cliente;
        int riga, posizione;
    } casi[] = {{0, 0, 0}, {30, 0, 1}, {20, 2, 3}, {99, 3, 4}};
    for (const Caso& c : casi) {
        const PosizioneElencoClienti p = PosizioneCliente(l.sorgente(), c.cliente);
        EXPECT_EQ(p.riga, c.riga) << c.cliente;
        EXPECT_EQ(p.posizione, c.posizione) << c.cliente;
    }
    ListaDiProva vuota;
    EXPECT_EQ(PosizioneCliente(vuota.sorgente(), 10).posizione, 1) << "absent: shown rows + 1";

    // The "last" arrow goes when the position equals the table's total and not the number of shown
    // rows: 5 of 5 hides it, while 3 of 3 shown out of 5 keeps it. One shown row hides the three
    // controls wherever the position is.
    struct Nav {
        int posizione, mostrate, tabella;
        bool sb, primo, ultimo;
    } navi[] = {
        {1, 5, 5, true, false, true}, {5, 5, 5, true, true, false}, {3, 5, 5, true, true, true},
        {0, 5, 5, true, true, true},  {6, 5, 5, true, true, true},  {1, 1, 5, false, false, false},
        {2, 1, 5, false, false, false}, {3, 3, 5, true, true, true},
    };
    for (const Nav& n : navi) {
        const NavigazioneElencoClienti v = AggiornaNavigazione(n.posizione, n.mostrate, n.tabella);
        EXPECT_EQ(v.sbCli, n.sb) << n.posizione << "/" << n.mostrate;
        EXPECT_EQ(v.spinPrimo, n.primo) << n.posizione << "/" << n.mostrate;
        EXPECT_EQ(v.spinUltimo, n.ultimo) << n.posizione << "/" << n.mostrate;
    }
}

// Rows 1 and 3 have a breach, of kinds 0 and 1; rows 0, 2 and 4 have none. That leaves rows to
// skip in both directions and across both ends.
TEST_F(ElencoTest, RigheDelleMosse)
{
    ListaDiProva l;
    l.aggiungi(1, "     ");
    l.aggiungi(2, "M    ");  // kind 0 only
    l.aggiungi(3, "     ");
    l.aggiungi(4, " G   ");
    l.aggiungi(5, "     ");
    using M = MossaCliente;
    // riga is the starting row, where 5 means a client not in the list; corrente says whether a
    // client is current; solo is the filter that makes the moves skip rows without a ticked
    // breach; attesa is the row to land on.
    struct Caso {
        M mossa;
        int riga;
        bool corrente, solo;
        const char* spunte;
        int attesa;
    } casi[] = {
        {M::Primo, 3, true, false, "xxx..", 0},
        {M::Ultimo, 1, true, false, "xxx..", 4},
        {M::Successivo, 2, true, false, "xxx..", 3},
        {M::Successivo, 4, true, false, "xxx..", 0},      // wraps past the end
        {M::Successivo, 5, true, false, "xxx..", 0},      // from past the end (absent client)
        {M::Successivo, 0, false, false, "xxx..", 0},     // no client: stays
        {M::Precedente, 0, true, false, "xxx..", 4},      // wraps before the start
        {M::Precedente, 5, true, false, "xxx..", 4},      // from past the end: the last row
        {M::Stesso, 2, true, true, "xxx..", 2},           // never skips
        {M::Stesso, 5, true, false, "xxx..", 5},          // past the end: nothing to read
        {M::Primo, 2, true, true, "xxx..", 1},            // skips to the first breach
        {M::Ultimo, 0, true, true, "xxx..", 3},
        {M::Successivo, 3, true, true, "xxx..", 1},       // skips and wraps
        {M::Precedente, 1, true, true, "xxx..", 3},       // backward with wrap
        {M::Successivo, 1, true, true, ".xx..", 3},       // kind 0 unticked: row 2 skipped
        {M::Precedente, 3, true, true, ".xx..", 3},       // one pass back to itself
        {M::Successivo, 2, true, true, "..x..", 2},       // none qualifies: stays put
        {M::Primo, 4, true, true, ".....", 4},
        {M::Precedente, 0, true, true, "..x..", 0},
    };
    // Two cases step by step. Next from row 3 with "xxx.." tries 4 and 0, which have no flags, and
    // stops at 1. Previous from row 3 with ".xx.." passes 2, 1 (kind 0, unticked), 0 and 4, and
    // comes back to 3.
    for (const Caso& c : casi)
        EXPECT_EQ(RigaDellaMossa(l.sorgente(), c.mossa, c.riga, c.corrente, c.solo, spunte(c.spunte)), c.attesa)
            << int(c.mossa) << " from " << c.riga << " " << c.spunte;
    ListaDiProva vuota;
    // An empty list gives -1 for the five moves alike, so a caller must check for it before
    // reading a row.
    for (M m : {M::Primo, M::Ultimo, M::Successivo, M::Precedente, M::Stesso})
        EXPECT_EQ(RigaDellaMossa(vuota.sorgente(), m, 0, true, true, spunte("xxx..")), -1);
}

// Runs the all-clients analysis without the screen. The movements, prices and bands are real rows,
// so the flags checked here come from the engine and not from the fixture.
struct BatchTest : ElencoTest {
    StatoAnalisiPersonalizzazione s;
    int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void SetUp() override
    {
        ElencoTest::SetUp();
        // A price of 1 long before the period, so that a value is found for any day of it. PA's
        // rise in June comes after the movements of February, which makes it a gain and not part
        // of the amount paid in.
        for (const char* p : {"PA", "PA2", "PB", "PQ", "P0"}) prezzo(p, dt(2000, 1, 3), 1);
        prezzo("PA", dt(2024, 6, 1), 1.5);
        // Client 10 gains 50%, beyond its band of 0 to 10; client 11 stays inside; client 12 too.
        struct {
            qint32 codice;
            const char* nome;
            const char* mandato;
            const char* prodotto;
        } clienti[] = {{10, "ROSSI", "M10", "PA"}, {11, "BIANCHI", "M11", "PB"}, {12, "VERDI", "M12", "PB"}};
        for (const auto& c : clienti) {
            cliente(c.codice, c.nome);
            mandato(c.mandato, c.prodotto, c.codice);
            reale(c.mandato, dt(2024, 2, 1), "VER", 1000, 1000);
            obiettivi(c.codice, c.mandato, 0, 10, -99999, 99999, 0, 0, 0, 0);
            obiettivi(c.codice, kChiavePortafoglio, -99999, 99999, -99999, 99999, 0, 0, 0, 0);
            for (const char* g : {"A", "B"})
                obiettivi(c.codice, ChiaveGruppo(g), -99999, 99999, -99999, 99999, 0, 0, 0, 0);
        }
        // The list is built by the real rebuild, so the three clients start with blank flags and a
        // blank mark. The targets must be written before this call or the list would be empty.
        ASSERT_TRUE(CaricaElencoClienti().ok);
        s.finePeriodo = fine;
    }
    QString flag(qint32 c, const char* campo)
    {
        // A column name can't be bound as a parameter, so it is put into the text; the code is
        // bound.
        return gDbLavoro.Valore(QStringLiteral("SELECT %1 FROM main.CliCkPersCli WHERE CliCodice = ?").arg(campo), {c})
            .toString();
    }
};

TEST_F(BatchTest, OgniClienteInOrdineDiCodice)
{
    QList<qint32> visti;
    // The callback is called once per client with a running number, the code and the name;
    // returning true lets the run go on.
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(s, false, inizio, fine, [&](int n, qint32 c, const QString& nome) {
        visti << c;
        // The code has just been added to visti, so the running number must equal its size: 1 for
        // client 10, 2 for client 11, 3 for client 12.
        EXPECT_EQ(n, visti.size());
        EXPECT_FALSE(nome.isEmpty());
        return true;
    });
    EXPECT_EQ(visti, (QList<qint32>{10, 11, 12}));
    EXPECT_EQ(e.clienti, 3);
    EXPECT_EQ(e.analizzati, 3);
    EXPECT_EQ(e.saltati, 0);
    EXPECT_FALSE(e.annullata);
    for (qint32 c : {10, 11, 12}) EXPECT_EQ(flag(c, "CliCheck"), "C") << c;
    EXPECT_EQ(flag(10, "CliOut0"), "M");
    EXPECT_EQ(flag(11, "CliOut0"), " ");
    // The 1000 paid in at price 1 is worth 1500 at the last price of 1.5, the 50% gain that sets
    // the "M" on client 10.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CliSaldo FROM main.CliCkPersCli WHERE CliCodice = 10").toDouble(), 1500);
    // The run switches the state to automatic while it works. If that stayed on, the caller's next
    // single analysis would still behave as part of a batch.
    EXPECT_FALSE(s.analisiAutomatica) << "the batch flag is put back";
    // The run makes one client after another current through this global and must leave none
    // behind, as it was at the start.
    EXPECT_EQ(gCodCliente, 0);
    const ConteggioElencoClienti c = ContaClientiOltreLimiti(spunte("xxx.."));
    EXPECT_EQ(c.analizzati, 3);
    EXPECT_EQ(c.oltre, 1);
    // Starting from not offered, a complete run with one client beyond is enough to offer the
    // option.
    EXPECT_TRUE(SoloOltreVisibile(c, false));
}

TEST_F(BatchTest, UnPrezzoAZeroIncontratoNonFaPerdereIlBlocco)
{
    // The look-ups of the run meet a zero row of the price table: the run writes only the work
    // database, the row is passed over and stays, and every analysis of the block is kept.
    prezzo("PB", dt(2024, 12, 1), 0);
    // PB's zero price falls inside the period and PA's just before it, so a look-up can meet one
    // in either place.
    prezzo("PA", dt(2023, 12, 1), 0);
    // Stands in for the message boxes and counts them, so a question asked in the middle of the
    // run would show up instead of stopping the test.
    RispostaScriptata r;
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(s, false, inizio, fine, {});
    EXPECT_EQ(r.quanti(), 0);
    EXPECT_EQ(e.analizzati, 3);
    EXPECT_EQ(e.falliti, 0);
    EXPECT_TRUE(e.errore.ok) << e.errore.errore.toStdString();
    for (qint32 c : {10, 11, 12}) EXPECT_EQ(flag(c, "CliCheck"), "C") << c;
    // The balances are those of a run without the zero rows: 1500 for client 10, and 1000 for
    // client 11, whose last usable price is still 1. A zero taken as a price would have given 0.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CliSaldo FROM main.CliCkPersCli WHERE CliCodice = 10").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CliSaldo FROM main.CliCkPersCli WHERE CliCodice = 11").toDouble(), 1000);
    EXPECT_EQ(gDbIndici.Valore("SELECT COUNT(*) FROM indici.Indici WHERE IndValoreMon = 0").toInt(), 2);
}

TEST_F(BatchTest, AnnullataAMetaLasciaBianchiGliAltri)
{
    // The callback returns true at the first call (1 < 2) and false at the second, before client
    // 11 is analysed. Client 10 is complete and its result is kept, although the run was
    // cancelled.
    int chiamate = 0;
    const EsitoAnalisiTuttiClienti e =
        AnalizzaTuttiClienti(s, false, inizio, fine, [&](int, qint32, const QString&) { return ++chiamate < 2; });
    EXPECT_TRUE(e.annullata);
    EXPECT_EQ(e.analizzati, 1);
    EXPECT_EQ(flag(10, "CliCheck"), "C");
    EXPECT_EQ(flag(11, "CliCheck"), " ");
    EXPECT_EQ(flag(12, "CliCheck"), " ");
    // The previous state is passed as true to show that an incomplete run takes the option away,
    // not just that it fails to offer it.
    EXPECT_FALSE(SoloOltreVisibile(ContaClientiOltreLimiti(spunte("xxx..")), true))
        << "not every row analysed: \"Solo oltre i limiti\" stays hidden";
}

TEST_F(BatchTest, UnaCopiaFallitaSaltaIlClienteEProsegue)
{
    // In SQLite RAISE(ABORT) undoes the failing statement but leaves the transaction open. The
    // clients before it keep their results, and the run can pass to the next one in the same
    // block.
    esegui("CREATE TRIGGER main.RifiutaM11 BEFORE INSERT ON MovCkPersCli WHEN NEW.MovMandato = 'M11'"
           " BEGIN SELECT RAISE(ABORT, 'copia rifiutata'); END");
    RispostaScriptata r;
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(s, false, inizio, fine, {});
    EXPECT_EQ(r.quanti(), 0) << "no box inside the block: the caller tells the reason";
    // The reason travels in the result, with the trigger's own text inside it, because the run
    // itself shows nothing.
    EXPECT_TRUE(e.errore.errore.contains("copia rifiutata")) << e.errore.errore.toStdString();
    EXPECT_FALSE(e.fermata);
    EXPECT_EQ(e.clienti, 3);
    // The three counters add up: 3 clients tried, 1 skipped, 2 analysed. Client 12 shows that the
    // failure of 11 didn't stop the run.
    EXPECT_EQ(e.saltati, 1);
    EXPECT_EQ(e.analizzati, 2);
    EXPECT_EQ(flag(10, "CliCheck"), "C");
    EXPECT_EQ(flag(11, "CliCheck"), " ") << "the skipped client stays blank";
    EXPECT_EQ(flag(12, "CliCheck"), "C");
}

// A full disk or an I/O error inside a block makes the engine end its transaction: every client
// after it would fail the same way. The run stops there, with the engine's first reason, and
// shows no box per client.
TEST_F(BatchTest, UnaTransazioneChiusaDalMotoreFermaIlBloccoConIlPrimoMotivo)
{
    RispostaScriptata r;
    GuastoIstruzione guasto(3);  // the first statement of client 11's copy
    // Limits the fault to the statements that copy movements, so the count of 3 isn't used up by
    // other statements of the run.
    guasto.soloSu("INSERT OR IGNORE INTO main.MovCkPersCli");
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(s, false, inizio, fine, {});
    // Without this the checks below could pass or fail for reasons that have nothing to do with
    // the fault.
    ASSERT_TRUE(guasto.scattato());
    EXPECT_EQ(r.quanti(), 0);
    EXPECT_TRUE(e.fermata);
    EXPECT_EQ(e.clienti, 2) << "client 12 is not tried";
    // Client 11, whose copy failed, counts as skipped. Client 10 had been analysed, but its rows
    // were in the transaction that the engine undid, so it moves from analysed to failed.
    EXPECT_EQ(e.saltati, 1);
    EXPECT_EQ(e.falliti, 1) << "client 10's analysis went with the block";
    EXPECT_EQ(e.analizzati, 0);
    EXPECT_FALSE(e.errore.ok);
    EXPECT_EQ(e.errore.numero, 9) << e.errore.errore.toStdString();
    // The engine closed the transaction by itself; the workspace's own count must come back to 0
    // as well, or the next BeginTrans would be taken as nested.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    for (qint32 c : {10, 11, 12}) EXPECT_EQ(flag(c, "CliCheck"), " ") << c;
}

TEST_F(BatchTest, UnBloccoNonConfermatoEDettoFallito)
{
    // Makes the commits of the run's workspace fail, so the analyses go well one by one and are
    // lost at the end of the block.
    CommitRifiutati rifiuto(QStringLiteral("WWkPersCli"), 0);
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(s, false, inizio, fine, {});
    EXPECT_GT(rifiuto.rifiutati(), 0);
    EXPECT_EQ(e.clienti, 3);
    EXPECT_EQ(e.analizzati, 0);
    // An analysis counts as done when its block is committed, not when the engine finishes: 3
    // tried, 0 analysed, 3 failed. The blank marks in the table agree with that.
    EXPECT_EQ(e.falliti, 3) << "the analyses of a block that did not commit are lost, and told";
    EXPECT_FALSE(e.errore.ok);
    for (qint32 c : {10, 11, 12}) EXPECT_EQ(flag(c, "CliCheck"), " ") << c;
}

TEST_F(BatchTest, ElencoVuotoSiFermaSubito)
{
    // The rebuild lists the clients that have targets, so with no target left it empties the list.
    esegui("DELETE FROM dati.PersPortafoglio WHERE 1");
    ASSERT_TRUE(CaricaElencoClienti().ok);
    int chiamate = 0;
    const EsitoAnalisiTuttiClienti e =
        AnalizzaTuttiClienti(s, false, inizio, fine, [&](int, qint32, const QString&) { return ++chiamate > 0; });
    // The callback would return true at each call, so a run of no clients is due to the empty list
    // and not to a cancel.
    EXPECT_EQ(chiamate, 0);
    EXPECT_EQ(e.clienti, 0);
    const ConteggioElencoClienti c = ContaClientiOltreLimiti(spunte("xxx.."));
    EXPECT_EQ(c.totale + c.oltre + c.analizzati, 0);
}

// The fill replaces the contents of PrtCorpo with one row per listed client, in the order asked
// for; the report then prints the rows as they stand.
TEST_F(ElencoTest, RiempimentoDellaStampaDellElenco)
{
    riga(1, "ZETA", "MGSMG");
    riga(2, "ALFA", "     ");
    riga(3, "MEDIO", "   M ");
    riga(4, "BETA", "M    ");
    esegui("UPDATE main.CliCkPersCli SET CliIndirizzo = 'VIA 1', CliCap = '00100', CliProvincia = 'RM',"
           " CliLocalita = 'ROMA', CliInvestito = 1000, CliSaldo = 1100, CliDifferenza = 100, CliDiffPerc = 10,"
           " CliPercPrfMin = -5, CliPercPrfMax = 8 WHERE CliCodice = 1");
    // A row left by an earlier print. It must be gone after the fill, or it would be printed with
    // the new list.
    esegui("INSERT INTO main.PrtCorpo (CCampo1) VALUES ('VECCHIA')");
    ASSERT_TRUE(RiempiStampaElencoClienti(false, spunte("xxx.."), {}));
    // By name the order is ALFA, BETA, MEDIO, ZETA, so the codes are 2, 4, 3, 1. It is read by
    // rowid, that is, in the order in which the rows were written.
    EXPECT_EQ(elenco("SELECT CNumero1 FROM main.PrtCorpo ORDER BY rowid"), (QStringList{"2", "4", "3", "1"}));
    QSqlQuery q = gDbLavoro.Query("SELECT * FROM main.PrtCorpo WHERE CNumero1 = 1");
    ASSERT_TRUE(q.next());
    const QSqlRecord r = q.record();
    const struct {
        const char* campo;
        QVariant valore;
    } attesi[] = {{"CCampo1", "ZETA"},   {"CCampo2", "VIA 1"}, {"CCampo3", "00100"}, {"CCampo4", "RM"},
                  {"CCampo5", "ROMA"},   {"CCampo6", "S"},     {"CCampo7", "G"},     {"CCampo8", "M"},
                  {"CCampo10", "M"},     {"CCampo11", "G"},    {"CCampo9", "C"},     {"CNumero2", 1000.0},
                  {"CNumero3", 1100.0},  {"CNumero4", 100.0},  {"CNumero5", 10.0},   {"CNumero6", -5.0},
                  {"CNumero7", 8.0}};
    // Both sides are compared as text, so 1000.0 matches whether the column gives back an integer
    // or a real.
    for (const auto& a : attesi) EXPECT_EQ(r.value(a.campo).toString(), a.valore.toString()) << a.campo;

    // "Solo oltre i limiti": the flags of the ticked kinds, in the shown order.
    ASSERT_TRUE(RiempiStampaElencoClienti(true, spunte("x...."), {QStringLiteral("CliRagsoc"), true}));
    // Kind 0 is set on ZETA and BETA, and the descending order puts ZETA (1) first. Unlike the
    // filter of the grid, the one of the print does follow the boxes.
    EXPECT_EQ(elenco("SELECT CNumero1 FROM main.PrtCorpo ORDER BY rowid"), (QStringList{"1", "4"}));
    ASSERT_TRUE(RiempiStampaElencoClienti(true, spunte("...x."), {}));
    // Kind 3 is set on MEDIO and ZETA, and the default order by name puts MEDIO (3) first.
    EXPECT_EQ(elenco("SELECT CNumero1 FROM main.PrtCorpo ORDER BY rowid"), (QStringList{"3", "1"}));
    ASSERT_TRUE(RiempiStampaElencoClienti(true, spunte("....."), {}));
    EXPECT_EQ(elenco("SELECT count(*) FROM main.PrtCorpo"), QStringList{"4"}) << "no box ticked: every row";

    // A failed insert: the stage message, nothing to print.
    esegui("CREATE TRIGGER main.RifiutaStampa BEFORE INSERT ON PrtCorpo BEGIN SELECT RAISE(ABORT, 'no'); END");
    RispostaScriptata m;
    // The scripted answer expects this exact stage message. The fill returns false, so the caller
    // knows it must not go on to the report, and the count below confirms that a single box was
    // shown.
    m.poi(MbRisposta::Ok, "ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_FALSE(RiempiStampaElencoClienti(false, spunte("xxx.."), {}));
    EXPECT_EQ(m.quanti(), 1);
}

} // namespace
