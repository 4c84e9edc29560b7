// The per-client setting's writes without its window: the save of the shown targets, the
// cancel of a client's personalisation, the list of personalised clients and the print rows.
#include "FixtureImpostazione.h"

#include "personalisation/ImpostazionePortafoglio.h"
#include "support/GuastoIstruzione.h"
#include "support/PercorsoGuasti.h"

#include <QSqlRecord>

namespace {

// The save matches a stored key without regard to case, updates that row or adds a new one, and
// leaves alone stored keys that the work table lacks.
TEST_F(ImpostazioneTest, ConfermaAggiungeEAggiornaSenzaToccareAltreChiavi)
{
    // Stored before: M1 (to be changed, its key in other case), "   Q" (not in the work table),
    // and the same key for a neighbour.
    obiettivi(10, "m1", 1, 1, 1, 1, 1, 1, 1, 1, 1, dt(2020, 1, 1));
    obiettivi(10, "   Q", 2, 2, 2, 2, 2, 2, 2, 2, 2, dt(2020, 1, 1));
    obiettivi(11, "M1", 3, 3, 3, 3, 3, 3, 3, 3, 3, dt(2020, 1, 1));
    // The values follow the order of the stored columns, and those left out are stored as 0: M2
    // gives four and ends in five zeros.
    lavoroRiga("M1", "A", "PA", {10, 20, -5, 8, 4, 6, -99999, 99999, 1.5});
    lavoroRiga("M2", "A", "PA2", {0, 100, -2, 3});
    lavoroRiga("   A", ".", "A", {30, 60});
    lavoroRiga(kChiavePortafoglio, ".", ".", {0, 0, -1, 9});
    const QStringList altroPrima = memorizzati(11);

    const EsitoDb e = SalvaPersonalizzazione(10, oggi);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    // Counts the rows written: M1 updated, then M2, the group row and the portfolio row added. The
    // stored "   Q" is not among them.
    EXPECT_EQ(e.righe, 4);
    const QString d = QString::number(oggi);
    // The updated row keeps its stored spelling "m1" and takes the new date, while "   Q" keeps
    // its values and its 2020 date.
    EXPECT_EQ(memorizzati(10), (QStringList{"   A|30|60|0|0|0|0|0|0|0|" + d + "| ",
                                            "   Q|2|2|2|2|2|2|2|2|2|" + QString::number(dt(2020, 1, 1)) + "| ",
                                            "   z|0|0|-1|9|0|0|0|0|0|" + d + "| ",
                                            "m1|10|20|-5|8|4|6|-99999|99999|1.5|" + d + "| ",
                                            "M2|0|100|-2|3|0|0|0|0|0|" + d + "| "}));
    EXPECT_EQ(memorizzati(11), altroPrima);
}

TEST_F(ImpostazioneTest, SenzaClienteOSenzaRigheNienteScritto)
{
    lavoroRiga("M1", "A", "PA", {1});
    const QStringList prima = IstantaneaDatabase();
    // The work table holds a row here, so it is client 0 alone that stops the write. The call
    // still counts as a success.
    const EsitoDb zero = SalvaPersonalizzazione(0, oggi);
    EXPECT_TRUE(zero.ok);
    EXPECT_EQ(IstantaneaDatabase(), prima);
    ASSERT_TRUE(gDbLavoro.Execute("DELETE FROM main.WkPersPortafoglio WHERE 1"));
    const EsitoDb vuota = SalvaPersonalizzazione(10, oggi);
    EXPECT_TRUE(vuota.ok);
    // An empty work table is also a success, with zero rows written.
    EXPECT_EQ(vuota.righe, 0);
    EXPECT_EQ(memorizzati(10), QStringList{});
}

TEST_F(ImpostazioneTest, CancellaSoloIlCliente)
{
    obiettivi(10, "M1", 1, 1, 1, 1, 1, 1, 1, 1);
    obiettivi(10, "   z", 1, 1, 1, 1, 1, 1, 1, 1);
    obiettivi(11, "M1", 1, 1, 1, 1, 1, 1, 1, 1);
    const EsitoDb e = CancellaPersonalizzazione(10);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.righe, 2);
    EXPECT_EQ(memorizzati(10), QStringList{});
    EXPECT_EQ(memorizzati(11).size(), 1);
    // Armed only now, because the count of statements starts here: the first one of the next
    // cancel fails, and client 11 must keep its row.
    GuastoIstruzione guasto(1);
    EXPECT_FALSE(CancellaPersonalizzazione(11).ok);
    EXPECT_EQ(memorizzati(11).size(), 1);
}

TEST_F(ImpostazioneTest, ElencoDeiClientiPersonalizzati)
{
    // The four clients cover a filled, a blank and a NULL CliRagsocEstesa, blanks around address
    // and town, and a code that fills all six places.
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita) VALUES"
           " (10, 'ROSSI MARIO', '12', ' VIA ROMA 1 ', ' MILANO '), (7, 'BIANCHI ANNA', ' ', 'VIA PO', 'TORINO'),"
           " (3, 'VERDI LUCA', NULL, 'VIA XX', 'PAVIA'), (123456, 'ZETA SRL', '7', '', '')");
    obiettivi(10, "M1", 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(10, "M2", 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(7, "   z", 0, 0, 0, 0, 0, 0, 0, 0);
    obiettivi(123456, "   z", 0, 0, 0, 0, 0, 0, 0, 0);
    EsitoDb e;
    const QList<ClienteElencoImpostazione> c = LeggiClientiPersonalizzati(&e);
    ASSERT_TRUE(e.ok);
    QStringList righe;
    // A row is the code right-aligned to six places, the name padded to 35, the trimmed address
    // and town, then ">" and the group in three places. A blank group leaves three spaces.
    for (const ClienteElencoImpostazione& x : c) righe << RigaElencoImpostazione(x);
    // By name, each client once; client 3 has no targets.
    EXPECT_EQ(righe, (QStringList{"     7-" + QString("BIANCHI ANNA").leftJustified(35) + "-VIA PO-TORINO>   ",
                                  "    10-" + QString("ROSSI MARIO").leftJustified(35) + "-VIA ROMA 1-MILANO>12 ",
                                  "123456-" + QString("ZETA SRL").leftJustified(35) + "-->7  "}));
    struct Caso {
        QString riga;
        qint32 codice;
        bool numerico;
        QString nome, gruppo;
    };
    // The rows built above are read back, so the format written and the format read must change
    // together. The last case has letters in the code column: it gives code 0 with numerico false,
    // which tells it from a real number.
    for (const Caso& k : {Caso{righe[1], 10, true, "ROSSI MARIO", "12"}, Caso{righe[0], 7, true, "BIANCHI ANNA", ""},
                          Caso{righe[2], 123456, true, "ZETA SRL", "7"},
                          Caso{"  AB  -" + QString(35, ' ') + "-->   ", 0, false, "", ""}}) {
        const SceltaElencoImpostazione s = LeggiRigaElencoImpostazione(k.riga);
        EXPECT_EQ(s.codice, k.codice) << k.riga.toStdString();
        EXPECT_EQ(s.numerico, k.numerico) << k.riga.toStdString();
        EXPECT_EQ(s.ragsoc, k.nome) << k.riga.toStdString();
        EXPECT_EQ(s.gruppo, k.gruppo) << k.riga.toStdString();
    }
}

TEST_F(ImpostazioneTest, RigheDiStampaPerGruppoProdottoEChiave)
{
    // Rows go in out of order, M9 before M1 and the portfolio last, so the expected order can only
    // come from the sort. The last argument is the balance: 100 and 50 make the 150 of group A,
    // and the 10 of M5 brings the portfolio to 160.
    lavoroRiga("M9", "A", "PA", {0, 0, -3, 7}, 100);
    lavoroRiga("M1", "A", "PA", {0, 0, -1, 2}, 50);
    lavoroRiga("   A", ".", "A", {}, 150);
    lavoroRiga("M5", "B", "PB", {}, 10);
    lavoroRiga(kChiavePortafoglio, ".", ".", {}, 160);
    QList<RigaStampa> corpo;
    ASSERT_TRUE(RigheStampaImpostazione(corpo).ok);
    QStringList chiavi;
    // The third field of a print row carries the key.
    for (const RigaStampa& r : corpo) chiavi << r.at(2).second.toString();
    // The whole portfolio (product ".") before the group rows (product = group code).
    EXPECT_EQ(chiavi, (QStringList{"   z", "   A", "M1", "M9", "M5"}));
    // M9 comes fourth, after the portfolio, group A and M1.
    const RigaStampa& m9 = corpo.at(3);
    // Fatal on purpose, since the checks below read fields by position up to index 10.
    ASSERT_EQ(m9.size(), 14);
    EXPECT_EQ(m9.at(0).first, "CCampo1");
    EXPECT_EQ(m9.at(3).second.toString(), "DESCR PA");
    EXPECT_EQ(m9.at(6).first, "CNumero3");
    EXPECT_EQ(m9.at(6).second.toDouble(), 100);   // WkSaldo
    // The third and fourth values given to the work row, -3 and 7, must land in these two
    // neighbouring fields.
    EXPECT_EQ(m9.at(9).second.toDouble(), -3);    // WkPercPrfMin
    EXPECT_EQ(m9.at(10).second.toDouble(), 7);    // WkPercPrfMax
}

} // namespace
