// The agenda without its window: the half-hour slots, the rows of the day and week grids on
// small weeks of appointments, the writes of the panel, of cut, copy and paste, of deletion and
// of a state change (each with a fault injected where an appointment could be lost), and the
// periodic and suspended lists with their order.
#include "agenda/Agenda.h"
#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "app/Periodo.h"
#include "platform/DataOle.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

namespace {

// Tuesday 6 March 2007; the week runs from Monday 5 to Sunday 11 March.
const int kMartedi = DataOle(2007, 3, 6);
const int kLunedi = DataOle(2007, 3, 5);

// Moments are day numbers with the time as a fraction of 1440 minutes: 10:30 is 630 / 1440, which
// adds 0.4375 to the day.
double momento(int giorno, int ore, int minuti) { return giorno + (ore * 60 + minuti) / 1440.0; }

// The fixture gives the tests named clients, appointment states and interventions. Client 999 and
// state Z are deliberately absent from the tables, so the tests can use them as references that
// lead nowhere.
struct AgendaTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        for (const auto& [codice, nome] : {std::pair{123, "ROSSI MARIO"}, std::pair{124, "BIANCHI ANNA"},
                                           std::pair{125, "VERDI LUCA"}, std::pair{int(kClienteGenerico), "GENERICO"}})
            esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (?, ?)", {codice, nome});
        // Code and kind are separate columns: state F has the kind C, so a filter on the code
        // alone would treat it differently from one on the kind.
        for (const auto& [codice, colore, tipo] :
             {std::tuple{"A", 255, "A"}, std::tuple{"S", 65280, "S"}, std::tuple{"C", 8421504, "C"},
              std::tuple{"#", 12345, "#"}, std::tuple{"F", 777, "C"}})
            esegui("INSERT INTO dati.tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES (?, ?, ?, ?)",
                   {codice, QString("STATO ") + codice, colore, tipo});
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA', 4096),"
               " ('TEL', 'TELEFONATA', 8192)");
    }
    void TearDown() override { ImpostaOggi(QDate()); }

    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbLavoro.Execute(sql, v).ok) << sql.toStdString();
    }
    // An appointment without an intervention is stored with a single blank, not an empty string,
    // and that blank is part of the key used to find it again.
    static void appuntamento(qint32 cliente, double data, const QString& azione = " ", const QString& stato = "A",
                             const QString& note = "nota", int anno = 0, const QString& del = "N", double allarme = 0)
    {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete,"
               " ApAllarm, ApAnno) VALUES (?, ?, ?, ?, ?, 'causa', ?, ?, ?)",
               {cliente, data, azione, note, stato, del, allarme, anno});
    }
    static qint64 conta(const QString& where = "1", const QVariantList& v = {})
    {
        return gDbLavoro.Valore("SELECT count(*) FROM visite.Appuntamenti WHERE " + where, v).toLongLong();
    }
    // The row of the key as "state/delete/year/note".
    static QString riga(qint32 cliente, double data, const QString& azione)
    {
        // The lookup goes through the agenda's own search, which also returns deleted rows with
        // their mark; "-" therefore means that no row exists under the key.
        const AppuntamentoTrovato t = CercaAppuntamento(cliente, data, azione);
        if (!t.trovato) return "-";
        return t.a.stato + "/" + t.cancellato + "/" + QString::number(t.a.anno) + "/" + t.a.note.trimmed();
    }
    static QStringList colonna(const QList<QStringList>& righe, int c)
    {
        QStringList r;
        for (const QStringList& x : righe) r << x.value(c);
        return r;
    }
    // Both ends are included: "09:30" to "10:30" gives 09:30, 10:00, 10:30. Comparing the texts
    // works because hours and minutes have two digits each.
    static QStringList slot(const QString& da, const QString& a)
    {
        QStringList r;
        for (QString o = da; o <= a; o = OraSuccessiva(o)) r << o;
        return r;
    }
};

} // namespace

TEST(OreAgenda, MezzeOreESceltaDiOggi)
{
    // An empty time, an empty mask and midnight all lead to the first slot, 08:00. Other times
    // move on by thirty minutes without being rounded, so 08:45 gives 09:15, and 23:30 gives
    // "24:00", which still sorts after it as text.
    const std::pair<const char*, const char*> casi[] = {
        {"", "08:00"},      {"  :  ", "08:00"}, {"00:00", "08:00"}, {"08:00", "08:30"},
        {"08:45", "09:15"}, {"09:40", "10:10"}, {"23:30", "24:00"}, {"00:30", "01:00"},
    };
    for (const auto& [ora, attesa] : casi) EXPECT_EQ(OraSuccessiva(ora), attesa) << ora;

    const QStringList ore = OreAgenda();
    // From 08:00 to 23:00 there are 15 hours, hence 30 half hours plus the starting one.
    ASSERT_EQ(ore.size(), 31);
    EXPECT_EQ(ore.first(), "08:00");
    EXPECT_EQ(ore.at(1), "08:30");
    EXPECT_EQ(ore.last(), "23:00");

    // The minute 15 is the turning point from the hour to the half hour. 07:50 stays at 07:30 and
    // is not carried to 08:00.
    EXPECT_EQ(MezzoraDi(QTime(10, 14)), "10:00");
    EXPECT_EQ(MezzoraDi(QTime(10, 15)), "10:30");
    EXPECT_EQ(MezzoraDi(QTime(7, 50)), "07:30");
    EXPECT_EQ(MezzoraDi(QTime(0, 0)), "00:00");

    EXPECT_EQ(OraMomento(momento(kMartedi, 9, 10)), "09:10");
    EXPECT_EQ(OraMomento(kMartedi + 0.999999), "00:00") << "a second before midnight rounds to the next day";
    EXPECT_EQ(OraMomento(momento(kMartedi, 23, 30)), "23:30");
    EXPECT_DOUBLE_EQ(MomentoAgenda(kMartedi, "10:30"), kMartedi + 10.5 / 24);
}

TEST(OreAgenda, AllarmeNellaSuaUnita)
{
    // The unit is 0 for minutes, 1 for hours and 2 for days, changing at 60 and at 1440. So 59
    // stays 59 minutes, 90 becomes 1.5 hours, and 1439 is still in hours.
    const struct {
        double minuti;
        double valore;
        int unita;
    } casi[] = {{0, 0, 0}, {45, 45, 0}, {59, 59, 0}, {60, 1, 1}, {90, 1.5, 1}, {1439, 1439.0 / 60, 1}, {1440, 1, 2},
                {2880, 2, 2}};
    for (const auto& c : casi) {
        const AllarmeAgenda a = AllarmeDaMinuti(c.minuti);
        EXPECT_DOUBLE_EQ(a.valore, c.valore) << c.minuti;
        EXPECT_EQ(a.unita, c.unita) << c.minuti;
        // Converting back must give the starting minutes, or an alarm would drift when it is
        // opened and confirmed.
        EXPECT_DOUBLE_EQ(MinutiAllarme(a.valore, a.unita), c.minuti) << c.minuti;
    }
    EXPECT_DOUBLE_EQ(MinutiAllarme(2, 2), 2880);
    EXPECT_DOUBLE_EQ(MinutiAllarme(1.5, 1), 90);
}

TEST(OreAgenda, GiornoMostratoESettimana)
{
    const QDate oggi(2026, 12, 26);
    // 31 February is no date, so the day shown falls back to today, as it does with empty fields.
    EXPECT_EQ(GiornoMostrato("31", "02", "2007", oggi), DataOle(oggi));
    EXPECT_EQ(GiornoMostrato("", "", "", oggi), DataOle(oggi));
    // The blank in front of a one-digit day is accepted.
    EXPECT_EQ(GiornoMostrato(" 6", "3", "2007", oggi), kMartedi);
    EXPECT_EQ(LunediSettimana(kMartedi), kLunedi);
    EXPECT_EQ(LunediSettimana(kLunedi), kLunedi);
    EXPECT_EQ(LunediSettimana(kLunedi + 6), kLunedi) << "Sunday ends its own week";
    EXPECT_EQ(IntestazioneSettimana(kLunedi, 1), "LUNEDI'  05.03");
    EXPECT_EQ(IntestazioneSettimana(kLunedi, 7), "DOMENICA  11.03");
}

TEST_F(AgendaTest, GiornoVuotoTrentaRighe)
{
    const QList<QStringList> righe = RigheGiornoAgenda(kMartedi);
    // The empty day ends at 22:30, one row short of the 31 times that OreAgenda offers.
    ASSERT_EQ(righe.size(), 30);
    EXPECT_EQ(colonna(righe, GgOra), slot("08:00", "22:30"));
    // Empty text columns hold a blank, while client code and colour hold "0"; the last column is
    // the row number, counted from 1.
    EXPECT_EQ(righe[0], (QStringList{"08:00", " ", " ", " ", " ", " ", " ", "0", "0", "1"}));
    EXPECT_EQ(righe[29][GgPrg], "30");
}

TEST_F(AgendaTest, RigheDelGiornoTraLeMezzeOre)
{
    struct Caso {
        const char* cosa;
        QList<std::pair<int, int>> ore;  // hour, minute of each appointment (client 123 + index)
        QStringList attese;
    };
    const QStringList finoA22 = slot("08:00", "22:30");
    // The second appointment at the same time adds a row: 09:00 appears twice and the day has 31
    // rows.
    QStringList dueAlleNove = slot("08:00", "09:00");
    dueAlleNove << "09:00" << slot("09:30", "22:30");
    // An appointment after the last slot stretches the day: the free 23:00 row is filled in before
    // 23:30.
    QStringList alle2330 = slot("08:00", "23:00");
    alle2330 << "23:30";
    QStringList alle0730{"07:30"};
    alle0730 << finoA22;
    // The free 09:00 row stays, then later slots are counted from the appointment: 09:10 is
    // followed by 09:40 and so on to 22:40.
    QStringList alle0910 = slot("08:00", "09:00");
    alle0910 << "09:10" << slot("09:40", "22:40");
    const Caso casi[] = {
        {"due clienti alle 09:00", {{9, 0}, {9, 0}}, dueAlleNove},
        {"alle 23:30", {{23, 30}}, alle2330},
        {"07:30 prima, 01:00 non mostrato", {{7, 30}, {1, 0}}, alle0730},
        {"09:10 sposta le mezze ore", {{9, 10}}, alle0910},
    };
    for (const Caso& c : casi) {
        esegui("DELETE FROM visite.Appuntamenti WHERE ApCliente > 0");
        // Appointments of one case go to successive clients, so two at the same time do not
        // collide on the key.
        for (int i = 0; i < c.ore.size(); ++i) appuntamento(123 + i, momento(kMartedi, c.ore[i].first, c.ore[i].second));
        const QList<QStringList> righe = RigheGiornoAgenda(kMartedi);
        EXPECT_EQ(colonna(righe, GgOra), c.attese) << c.cosa;
        QStringList prg;
        for (int i = 1; i <= righe.size(); ++i) prg << QString::number(i);
        EXPECT_EQ(colonna(righe, GgPrg), prg) << c.cosa;
    }
    // The two 09:00 rows are the two clients, each with its own texts.
    esegui("DELETE FROM visite.Appuntamenti WHERE ApCliente > 0");
    appuntamento(124, momento(kMartedi, 9, 0), "TEL", "S", "chiamare", 0, "N", 90);
    appuntamento(123, momento(kMartedi, 9, 0), "VIS");
    const QList<QStringList> righe = RigheGiornoAgenda(kMartedi);
    // Client 123 was inserted second yet comes first. The alarm column is empty here and reads "#
    // 90" for the other client, whose alarm is set; the colours are those of states A and S.
    EXPECT_EQ(righe[2], (QStringList{"09:00", "", "ROSSI MARIO", "VIS", "nota", "A", "causa", "123", "255", "3"}));
    EXPECT_EQ(righe[3], (QStringList{"09:00", "# 90", "BIANCHI ANNA", "TEL", "chiamare", "S", "causa", "124", "65280", "4"}));
}

TEST_F(AgendaTest, StatiIgnotiCancellatiEClientiInesistenti)
{
    appuntamento(123, momento(kMartedi, 10, 0), " ", "Z");          // state not in tabStatiApp
    appuntamento(124, momento(kMartedi, 10, 0), " ", "A", "x", 0, "S");  // deleted
    appuntamento(999, momento(kMartedi, 11, 0));                    // no such client
    appuntamento(125, momento(kMartedi, 12, 0), " ", "#");
    const QList<QStringList> righe = RigheGiornoAgenda(kMartedi);
    // The appointments at 11:00 and 12:00 take the place of their free slots, so the total stays
    // 30. The two at 10:00 are not shown and leave an ordinary free row.
    ASSERT_EQ(righe.size(), 30 + 2 - 2);
    EXPECT_EQ(righe[4][GgNome], " ");
    EXPECT_EQ(righe[6][GgNome], "???");
    EXPECT_EQ(righe[6][GgCodice], "999");
    EXPECT_EQ(righe[8][GgStato], "#");
    EXPECT_EQ(righe[8][GgColore], "12345");
    const SettimanaAgenda s = RigheSettimanaAgenda(kLunedi);
    for (const QStringList& r : s.righe) EXPECT_NE(r[2].trimmed(), "ROSSI MARIO") << "state Z shows in no grid";
}

TEST_F(AgendaTest, SettimanaConDueMartediEUnGiovedi)
{
    appuntamento(123, momento(kMartedi, 10, 0), "VIS");
    appuntamento(124, momento(kMartedi, 10, 0), "TEL", "S");
    appuntamento(125, momento(kMartedi + 2, 10, 0));
    appuntamento(123, momento(kLunedi + 6, 23, 30));  // Sunday, after the last slot
    appuntamento(124, momento(kLunedi + 7, 9, 0));    // the next week
    const SettimanaAgenda s = RigheSettimanaAgenda(kLunedi);
    ASSERT_EQ(s.celle.size(), s.righe.size());
    // The 10:00 row is doubled for the two Tuesday clients. Unlike the day grid, the week goes
    // from 22:30 straight to 23:30 without filling in 23:00.
    QStringList attese = slot("08:00", "10:00");
    attese << "10:00" << slot("10:30", "22:30") << "23:30";
    EXPECT_EQ(colonna(s.righe, 0), attese);
    // Rows 5 and 6 are the two 10:00 rows: the Thursday appointment shares the row of the
    // Tuesday appointment read first.
    const int conGiovedi = s.righe[4][4].trimmed().isEmpty() ? 5 : 4;
    const QStringList& primo = s.righe[conGiovedi];
    // The two 10:00 rows have indexes 4 and 5, so 9 minus one gives the other.
    const QStringList& secondo = s.righe[9 - conGiovedi];
    EXPECT_EQ(primo[2].trimmed(), "ROSSI MARIO");
    EXPECT_EQ(primo[4].trimmed(), "VERDI LUCA");
    EXPECT_EQ(secondo[2].trimmed(), "BIANCHI ANNA");
    EXPECT_EQ(secondo[4], " ");
    EXPECT_EQ(primo[2].size(), 35) << "the week shows the name as stored";
    EXPECT_EQ(s.righe.last()[7].trimmed(), "ROSSI MARIO");
    EXPECT_EQ(s.righe.last()[8], QString::number(s.righe.size()));
    // The cells: client, intervention, blank, colour of each day.
    const QStringList& c = s.celle[secondo[8].toInt() - 1];
    // Cell 0 is the time and each day takes four cells, so Tuesday starts at 1 + 4 = 5 and
    // Wednesday at 9.
    EXPECT_EQ(c.mid(5, 4), (QStringList{"124", "TEL", " ", "65280"}));
    EXPECT_EQ(c.mid(9, 4), (QStringList{"", "", "", ""}));
    const QStringList& vuota = s.celle[0];
    // On a free row Monday's four cells hold a blank while Tuesday's first is an empty string, so
    // code that tests for a free cell has to accept both.
    EXPECT_EQ(vuota.mid(0, 6), (QStringList{"08:00", " ", " ", " ", " ", ""}));
}

TEST_F(AgendaTest, ConfermaNuovoERiapertoConAltroIntervento)
{
    AppuntamentoAgenda n;
    n.cliente = 123;
    n.momento = momento(kMartedi, 10, 30);
    n.note = "  portare moduli ";
    // A null original means a new appointment. The row read below has the note trimmed, state A,
    // no deletion mark, year 0 and a blank in both intervention and reason.
    ASSERT_TRUE(ConfermaAppuntamento(nullptr, n).ok);
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT ApCliente || '|' || ApAzione || '|' || ApStato || '|' || ApDelete || '|' ||"
                               " ApAnno || '|' || ApNote || '|' || ApCausa FROM visite.Appuntamenti")
                  .toString(),
              "123| |A|N|0|portare moduli| ");

    // Opened and confirmed under another intervention: one row, under the new code.
    AppuntamentoAgenda originale = n;
    originale.anno = 7;
    esegui("UPDATE visite.Appuntamenti SET ApAnno = 7");
    AppuntamentoAgenda cambiato = originale;
    cambiato.azione = "VIS";
    cambiato.stato = "S";
    cambiato.allarme = 2880;
    // The intervention belongs to the key along with client and moment, so changing it means
    // writing a new row and removing the old one. Passing the original is what tells the function
    // which row to remove.
    ASSERT_TRUE(ConfermaAppuntamento(&originale, cambiato).ok);
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga(123, n.momento, " "), "-");
    EXPECT_EQ(riga(123, n.momento, "VIS"), "S/N/7/portare moduli");
    EXPECT_DOUBLE_EQ(CercaAppuntamento(123, n.momento, "VIS").a.allarme, 2880);

    // Confirmed on its own key: rewritten in place, the year mark kept.
    cambiato.note = "altro";
    // Original and new share one key here, so removing the old row after the write would lose the
    // appointment.
    ASSERT_TRUE(ConfermaAppuntamento(&cambiato, cambiato).ok);
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga(123, n.momento, "VIS"), "S/N/7/altro");
}

TEST_F(AgendaTest, UnaConfermaCheFallisceTieneLaRigaOriginale)
{
    const double m = momento(kMartedi, 11, 0);
    appuntamento(123, m, "VIS", "S", "originale");
    AppuntamentoAgenda originale;
    originale.cliente = 123;
    originale.momento = m;
    originale.azione = "VIS";
    AppuntamentoAgenda nuovo = originale;
    nuovo.cliente = 124;
    nuovo.note = "nuovo";
    {
        // Client 124 gives a new key, so the change needs both a new row and the loss of the old
        // one. Refusing the commit must undo both, and one refusal shows the write got that far.
        CommitRifiutati guasto("Appuntamenti", 1);
        EXPECT_FALSE(ConfermaAppuntamento(&originale, nuovo).ok);
        EXPECT_EQ(guasto.rifiutati(), 1);
    }
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga(123, m, "VIS"), "S/N/0/originale");
    EXPECT_EQ(riga(124, m, "VIS"), "-");
}

TEST_F(AgendaTest, TaglioEIncollaTengonoLoStatoPrecedente)
{
    const double prima = momento(kMartedi, 9, 0);
    const double dopo = momento(kMartedi + 1, 15, 30);
    appuntamento(123, prima, "TEL", "S", "da spostare", 0, "N", 30);
    AppuntamentoAgenda a;
    a.cliente = 123;
    a.momento = prima;
    a.azione = "TEL";
    a.stato = "S";
    a.note = "da spostare";
    a.causa = "causa";
    a.allarme = 30;
    // A cut deletes nothing: it marks the stored row with '#', while the copy in hand keeps the
    // state S that the paste will restore.
    ASSERT_TRUE(TagliaAppuntamento(a).ok);
    EXPECT_EQ(riga(123, prima, "TEL"), "#/N/0/da spostare");
    // Mode 1 is the paste after a cut and removes the source row; mode 2, used further down,
    // leaves it in place.
    ASSERT_TRUE(IncollaAppuntamento(1, a, dopo).ok);
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga(123, prima, "TEL"), "-");
    EXPECT_EQ(riga(123, dopo, "TEL"), "S/N/0/da spostare");

    // Pasted back on its own slot: as it was.
    a.momento = dopo;
    ASSERT_TRUE(TagliaAppuntamento(a).ok);
    ASSERT_TRUE(IncollaAppuntamento(1, a, prima).ok);
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga(123, prima, "TEL"), "S/N/0/da spostare");
    // The alarm is carried through both moves.
    EXPECT_DOUBLE_EQ(CercaAppuntamento(123, prima, "TEL").a.allarme, 30);

    // A copy adds a second appointment.
    a.momento = prima;
    ASSERT_TRUE(IncollaAppuntamento(2, a, dopo).ok);
    EXPECT_EQ(conta(), 2);

    // A paste whose write is refused leaves the cut row where it was.
    const double terzo = momento(kMartedi + 2, 8, 0);
    // The cut is committed before the fault begins, so the refused paste must fall back to the row
    // marked '#', not to its earlier state.
    ASSERT_TRUE(TagliaAppuntamento(a).ok);
    {
        CommitRifiutati guasto("Appuntamenti", 1);
        EXPECT_FALSE(IncollaAppuntamento(1, a, terzo).ok);
    }
    EXPECT_EQ(riga(123, prima, "TEL"), "#/N/0/da spostare");
    EXPECT_EQ(riga(123, terzo, "TEL"), "-");
    // A key that is gone makes a cut do nothing.
    AppuntamentoAgenda assente = a;
    assente.cliente = 125;
    EXPECT_EQ(TagliaAppuntamento(assente).righe, 0);
}

TEST_F(AgendaTest, ModelloIncollatoELaCancellazioneNeAzzeraIlSegno)
{
    // A template is an ordinary appointment row on a date that stands for its month. Its ApAnno
    // tells for which year it has been made: 7 for 2007.
    const int settembre = DataModelloMese(9);
    appuntamento(123, settembre, "VIS", "A", " ");
    appuntamento(124, settembre, "VIS", "A", " ", 7);   // already made for 2007
    appuntamento(125, settembre, "TEL", "A", " ", 6);   // made for 2006 only
    appuntamento(124, settembre, "TEL", "A", " ", 0, "S");  // deleted template
    appuntamento(999, settembre, "VIS", "A", " ");      // no such client
    const OrdineListeAgenda perNome{1, false};
    auto periodici = [&] {
        QStringList r;
        for (const AppuntamentoAgenda& a : RigheListaAgenda(IstruzionePeriodici(9, 2007, perNome), false))
            r << QString::number(a.cliente) + a.azione + "|" + a.note;
        return r;
    };
    // Client 125 is listed because its mark is 6, not 7. The blank stored notes come out as the
    // description of the intervention, and ROSSI sorts before VERDI.
    EXPECT_EQ(periodici(), (QStringList{"123VIS|VISITA", "125TEL|TELEFONATA"}));

    // "&Nuovo " then the paste on 12/09/2007 10:00.
    AppuntamentoAgenda m = ModelloDaRiga(123, 9, "VIS ", "VISITA ", 0);
    EXPECT_DOUBLE_EQ(m.momento, settembre);
    m.anno = 7;
    const double data = momento(DataOle(2007, 9, 12), 10, 0);
    // Pasting a template writes two rows: the new appointment, and the template with its year
    // mark. The mark takes it off the list for 2007.
    ASSERT_TRUE(IncollaAppuntamento(2, m, data).ok);
    EXPECT_EQ(riga(123, settembre, "VIS"), "A/N/7/");
    EXPECT_EQ(riga(123, data, "VIS"), "A/N/7/VISITA");
    EXPECT_EQ(CercaAppuntamento(123, data, "VIS").a.causa, kCausaPeriodica);
    EXPECT_EQ(periodici(), QStringList{"125TEL|TELEFONATA"});

    // Deleting the appointment gives the template back to the list.
    AppuntamentoAgenda fatto;
    fatto.cliente = 123;
    fatto.momento = data;
    fatto.azione = "VIS";
    // Starting from -1 shows that the call really fills in the year of the deleted appointment.
    int anno = -1;
    const EsitoDb e = EliminaAppuntamento(fatto, &anno);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.righe, 1);
    EXPECT_EQ(anno, 7);
    // Deletion marks the row with 'S' and keeps it. The template's year returns to 0, which lists
    // it again; the count of 1 above leaves that second change out.
    EXPECT_EQ(riga(123, data, "VIS"), "A/S/7/VISITA");
    EXPECT_EQ(riga(123, settembre, "VIS"), "A/N/0/");
    EXPECT_EQ(periodici(), (QStringList{"123VIS|VISITA", "125TEL|TELEFONATA"}));
    // Deleting it again finds a deleted row: marked again, nothing else.
    EXPECT_EQ(EliminaAppuntamento(fatto).righe, 1);
}

TEST_F(AgendaTest, StatoCambiatoENoteNellaGriglia)
{
    const double m = momento(kMartedi, 9, 0);
    appuntamento(123, m, "VIS");
    AppuntamentoAgenda a;
    a.cliente = 123;
    // The offset is under a tenth of a millisecond but makes a different double, so an exact
    // comparison of moments would miss the row. The lower-case code must find "VIS" as well.
    a.momento = m + 1e-9;  // the same minute computed another way
    a.azione = "vis";
    ASSERT_EQ(CambiaStatoAppuntamento(a, "S").righe, 1);
    EXPECT_EQ(riga(123, m, "VIS"), "S/N/0/nota");
    ASSERT_EQ(ModificaNoteAppuntamento(a, QString(120, 'x') + "  ", "motivo  ").righe, 1);
    const AppuntamentoTrovato t = CercaAppuntamento(123, m, "VIS");
    // The note is cut to 100 characters, and the reason loses its trailing blanks.
    EXPECT_EQ(t.a.note, QString(100, 'x'));
    EXPECT_EQ(t.a.causa, "motivo");
    a.cliente = 124;
    // Client 124 has no row at this moment, so nothing is changed and the count is 0.
    EXPECT_EQ(CambiaStatoAppuntamento(a, "C").righe, 0);
}

TEST_F(AgendaTest, SospesiFinoAOggiOAllaDataEChiusura)
{
    appuntamento(123, momento(DataOle(2001, 4, 18), 10, 0));             // before 19/04/2001
    appuntamento(123, momento(DataOle(2001, 4, 19), 10, 0), " ", "S");   // the first day
    appuntamento(124, momento(DataOle(2007, 3, 1), 9, 0), "TEL", "A");
    appuntamento(125, momento(DataOle(2007, 3, 2), 9, 0), "VIS", "F");   // closed kind
    appuntamento(124, momento(DataOle(2007, 3, 3), 9, 0), " ", "A", "x", 0, "S");  // deleted
    appuntamento(125, momento(DataOle(2007, 4, 1), 23, 45), " ", "S");
    appuntamento(999, momento(DataOle(2007, 3, 1), 9, 0));                // no such client
    // Each entry is client and whole day, enough to show both which rows are chosen and their
    // order.
    auto elenco = [](int limite, OrdineListeAgenda o = {}) {
        QStringList r;
        for (const AppuntamentoAgenda& a : RigheListaAgenda(IstruzioneSospesi(limite, o), true))
            r << QString::number(a.cliente) + "@" + QString::number(GiornoMomento(a.momento));
        return r;
    };
    const QString primo = "123@" + QString::number(DataOle(2001, 4, 19));
    const QString marzo = "124@" + QString::number(DataOle(2007, 3, 1));
    const QString aprile = "125@" + QString::number(DataOle(2007, 4, 1));
    // State F is left out although its code is not C, because the filter looks at the kind; the
    // deleted row, the missing client and the day before the first one drop out too.
    EXPECT_EQ(elenco(DataOle(2007, 3, 31)), (QStringList{primo, marzo}));
    EXPECT_EQ(elenco(DataOle(2007, 4, 1)), (QStringList{primo, marzo, aprile})) << "the limit day to 23:45";
    EXPECT_EQ(elenco(DataOle(2007, 4, 1), {0, true}), (QStringList{aprile, marzo, primo}));

    const QList<AppuntamentoAgenda> lista = RigheListaAgenda(IstruzioneSospesi(DataOle(2007, 4, 1), {}), true);
    const EsitoDb e = ChiudiAppuntamenti(lista);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.righe, 3);
    // Exactly the three listed rows change state; those the list left out keep theirs, so closing
    // works from the list and not from the date limit.
    EXPECT_EQ(conta("ApStato = 'C'"), 3);
    EXPECT_TRUE(elenco(DataOle(2007, 4, 1)).isEmpty());
}

TEST(OrdineListeAgenda, ColonneDellOrdine)
{
    // Column 3 differs between the lists: the periodic one sorts by the intervention's
    // description, the suspended one by the note. A column without a rule, such as 7 or -1, adds
    // no ORDER BY at all.
    const struct {
        int colonna;
        bool discendente;
        const char* periodici;
        const char* sospesi;
    } casi[] = {
        {0, false, " ORDER BY ApData ASC", " ORDER BY ApData ASC"},
        {1, true, " ORDER BY CliRagsoc DESC", " ORDER BY CliRagsoc DESC"},
        {3, false, " ORDER BY TbaDescrizione ASC", " ORDER BY ApNote ASC"},
        {5, false, " ORDER BY ApCausa ASC", " ORDER BY ApCausa ASC"},
        {7, false, "", ""},
        {-1, false, "", ""},
    };
    for (const auto& c : casi) {
        const QString p = IstruzionePeriodici(9, 2007, {c.colonna, c.discendente}).sql;
        const QString s = IstruzioneSospesi(40000, {c.colonna, c.discendente}).sql;
        // Matching the end of the text together with the last condition also proves the empty
        // cases: with no order, nothing may follow the condition.
        EXPECT_TRUE(p.endsWith(QString("<> ?") + c.periodici)) << p.toStdString();
        EXPECT_TRUE(s.endsWith(QString("('S', 'A')") + c.sospesi)) << s.toStdString();
    }
}
