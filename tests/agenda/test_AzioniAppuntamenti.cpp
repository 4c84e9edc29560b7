// The planning list's writes on Appuntamenti and its layouts: the state (the agenda's) and the
// deletions by key,
// the save of a define (the template's year mark), of a modify in place and of a move (the old
// row removed, or kept whole when the removal fails), a deleted key revived; the layout rows of
// TabEspApp and the ini settings with their defaults.
#include "agenda/Agenda.h"
#include "agenda/AzioniAppuntamenti.h"
#include "agenda/Interventi.h"
#include "agenda/LayoutAppuntamenti.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct AzioniAppuntamentiTest : ::testing::Test {
    DatiDiProva dati;
    const double giorno = DataOle(2026, 6, 10);

    void SetUp() override
    {
        esegui("INSERT INTO dati.tabStatiApp (Codice, Descrizione, Tipo) VALUES ('F', 'FATTO', 'C'), ('#', 'TAGLIATO', 'A'),"
               " ('A', 'DA FARE', 'A')");
        // Client 1's May template, and its neighbours: client 2's May template, client 1's June.
        for (const auto& [cliente, mese] : {std::pair{1, 5}, std::pair{2, 5}, std::pair{1, 6}})
            esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno)"
                   " VALUES (?, ?, 'VIS', ' ', 'A', ' ', 'N', 0)",
                   {cliente, DataModelloMese(mese)});
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno)"
               " VALUES (1, ?, 'TEL', 'VECCHIA', 'A', 'PERCHE', 'N', 0)",
               {giorno + 10.0 / 24});
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbVisite.Execute(sql, v).ok) << sql.toStdString();
    }
    static QString righe()
    {
        return gDbVisite
            .Valore("SELECT group_concat(r, ';') FROM (SELECT ApCliente || '/' || CAST(ROUND(ApData * 24) AS INTEGER) || '/' || ApAzione || '/' || ApNote"
                    " || '/' || ApStato || '/' || ApCausa || '/' || ApDelete || '/' || ApAnno AS r FROM visite.Appuntamenti"
                    " ORDER BY ApCliente, ApData, ApAzione)")
            .toString();
    }
    ChiaveAppuntamento appuntamento() const { return {1, giorno + 10.0 / 24, "TEL"}; }
};

} // namespace

TEST_F(AzioniAppuntamentiTest, StatiEScritturePerChiave)
{
    EXPECT_TRUE(AppuntamentiDisponibili());

    // The moment computed another way is the same moment.
    ChiaveAppuntamento k = appuntamento();
    k.data = MomentoAgenda(int(giorno), "10:00") + 1e-9;
    AppuntamentoAgenda a;
    a.cliente = k.cliente;
    a.momento = k.data;
    a.azione = k.azione;
    EXPECT_EQ(CambiaStatoAppuntamento(a, "F").righe, 1);
    EXPECT_EQ(CausaAppuntamento(k), "PERCHE");
    k.azione = "tel";
    EXPECT_EQ(CancellaAppuntamento(k).righe, 1);
    k.data += 1.0 / 1440;  // a minute later: another appointment
    EXPECT_EQ(CancellaAppuntamento(k).righe, 0);
    EXPECT_EQ(CancellaAssistenza(1, 5, "VIS").righe, 1);
    EXPECT_EQ(CancellaAssistenza(1, 5, " ").righe, 0) << "a periodic row without a reason finds nothing";
    EXPECT_EQ(CancellaAssistenza(1, 13, "VIS").righe, 0);
    EXPECT_EQ(righe(), QString("1/2928/VIS/ /A/ /S/0;1/3672/VIS/ /A/ /N/0;1/%1/TEL/VECCHIA/F/PERCHE/S/0;"
                               "2/2928/VIS/ /A/ /N/0")
                           .arg(int(giorno) * 24 + 10));
}

TEST_F(AzioniAppuntamentiTest, DefinizioneSegnaIlModelloDelMeseDellaRiga)
{
    // A May periodic row defined for 10/06/2026 at 08:00: the appointment is added with year
    // mark 0, the May template (not June's, not client 2's) gets 26.
    SalvataggioAppuntamento s;
    s.chiave = {1, MomentoAgenda(int(giorno), "08:00"), "VIS"};
    s.note = " VISITA ";
    s.stato = "A";
    s.causa = "";
    s.origine = OrigineAppuntamento::Modello;
    s.riga = {1, 0, "VIS"};
    s.mese = 5;
    s.anno = 26;
    const EsitoSalvataggioAppuntamento e = SalvaAppuntamentoElenco(s);
    ASSERT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
    EXPECT_TRUE(e.aggiunto);
    EXPECT_EQ(gDbVisite.Valore("SELECT ApAnno FROM visite.Appuntamenti WHERE ApCliente = 1 AND ApData = 122").toInt(), 26);
    EXPECT_EQ(gDbVisite.Valore("SELECT SUM(ApAnno) FROM visite.Appuntamenti WHERE ApData <> 122 OR ApCliente <> 1").toInt(), 0);
    EXPECT_EQ(gDbVisite.Valore("SELECT ApNote || '/' || ApCausa || '/' || ApDelete FROM visite.Appuntamenti WHERE ApData = ?",
                               {giorno + 8.0 / 24})
                  .toString(),
              "VISITA//N");
}

TEST_F(AzioniAppuntamentiTest, ModificaSulPostoOSpostataEChiaveRianimata)
{
    // In place: one row, the year mark of its own year, the cause written.
    SalvataggioAppuntamento s;
    s.chiave = appuntamento();
    s.note = "NUOVA";
    s.stato = "F";
    s.causa = "PERCHE";
    s.origine = OrigineAppuntamento::Appuntamento;
    s.riga = appuntamento();
    s.anno = 26;
    EsitoSalvataggioAppuntamento e = SalvaAppuntamentoElenco(s);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_FALSE(e.aggiunto);
    EXPECT_EQ(gDbVisite.Valore("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApAzione = 'TEL'").toInt(), 1);
    EXPECT_EQ(gDbVisite.Valore("SELECT ApNote || ApStato || ApCausa || ApAnno FROM visite.Appuntamenti WHERE ApAzione = 'TEL'")
                  .toString(),
              "NUOVAFPERCHE26");

    // A move whose removal fails keeps the old appointment and adds nothing.
    s.chiave.data = giorno + 11.0 / 24;
    ASSERT_TRUE(gDbVisite.Execute("CREATE TEMP TRIGGER nega BEFORE DELETE ON visite.Appuntamenti"
                                  " BEGIN SELECT RAISE(ABORT, 'negata'); END")
                    .ok);
    e = SalvaAppuntamentoElenco(s);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT group_concat(CAST(ROUND(ApData * 24) AS INTEGER)) FROM visite.Appuntamenti"
                               " WHERE ApAzione = 'TEL'")
                  .toString(),
              QString::number(int(giorno) * 24 + 10));
    gDbVisite.Execute("DROP TRIGGER temp.nega");

    // The move: one row at the new time, none at the old one, year mark 0.
    e = SalvaAppuntamentoElenco(s);
    ASSERT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
    EXPECT_TRUE(e.aggiunto);
    EXPECT_EQ(gDbVisite.Valore("SELECT group_concat(CAST(ROUND(ApData * 24) AS INTEGER) || '/' || ApAnno) FROM"
                               " visite.Appuntamenti WHERE ApAzione = 'TEL'")
                  .toString(),
              QString::number(int(giorno) * 24 + 11) + "/0");

    // A key that was deleted comes back alive.
    ASSERT_TRUE(gDbVisite.Execute("UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE ApAzione = 'TEL'").ok);
    s.origine = OrigineAppuntamento::Nuovo;
    e = SalvaAppuntamentoElenco(s);
    EXPECT_FALSE(e.aggiunto);
    EXPECT_EQ(gDbVisite.Valore("SELECT group_concat(ApDelete) FROM visite.Appuntamenti WHERE ApAzione = 'TEL'").toString(), "N");
}

TEST_F(AzioniAppuntamentiTest, UnaCausaBiancaEUnMotivoBianco)
{
    SalvataggioAppuntamento s;
    s.chiave = {9999999, giorno, "  "};
    s.note = "A MANO";
    s.stato = "A";
    EXPECT_TRUE(SalvaAppuntamentoElenco(s).esito.ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT '[' || ApAzione || ']' || ApNote FROM visite.Appuntamenti WHERE ApCliente = 9999999")
                  .toString(),
              "[ ]A MANO");
}

TEST(LayoutAppuntamenti, IniVuotoDaIValoriPredefiniti)
{
    DatiDiProva dati;
    const ImpostazioniAppuntamenti s = LeggiImpostazioniAppuntamenti(dati.iniProgramma(), "CLI");
    EXPECT_EQ(s.colori, (std::array<quint32, 4>{16777215, 14745599, 16777184, 9474303}));
    EXPECT_EQ(s.colonne, QString(17, '1'));
    EXPECT_EQ(s.quali, "0111");
    EXPECT_EQ(s.codice, "");
    EXPECT_EQ(s.ordine, 0);
    dati.ini("APPUNTAMENTI", "Colore2", "255");
    dati.ini("APPUNTAMENTI", "Colonna3", "0 nascosta");
    dati.ini("APPUNTAMENTI", "CLITIPO", " VISITE ");
    dati.ini("APPUNTAMENTI", "ALLORDINE", "13");
    const ImpostazioniAppuntamenti c = LeggiImpostazioniAppuntamenti(dati.iniProgramma(), "CLI");
    EXPECT_EQ(c.colori[2], 255u);
    EXPECT_EQ(c.colonne, "11101111111111111");
    EXPECT_EQ(c.codice, "VISITE");
    EXPECT_EQ(c.ordine, 0);
    EXPECT_EQ(LeggiImpostazioniAppuntamenti(dati.iniProgramma(), "ALL").ordine, 13);
    ScriviLayoutInUsoAppuntamenti(dati.iniProgramma(), "ALL", " X ", 4);
    EXPECT_EQ(LeggiIni(dati.iniProgramma(), "APPUNTAMENTI", "ALLTIPO"), "X");
    EXPECT_EQ(LeggiIni(dati.iniProgramma(), "APPUNTAMENTI", "ALLORDINE"), "4");

    // A short column string hides the columns beyond it.
    const auto m = ColonneMostrateAppuntamenti("1011");
    EXPECT_TRUE(m[0]);
    EXPECT_FALSE(m[1]);
    EXPECT_TRUE(m[3]);
    for (int i = 4; i < 17; ++i) EXPECT_FALSE(m[size_t(i)]) << i;

    // Italian day and month names under any language of the system.
    const QDate oggi(2026, 6, 10);
    const QLocale prima;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(TitoloElencoAppuntamenti("ROSSI", "", oggi),
              "(ROSSI) GESTIONE APPUNTAMENTI          Layout: " + QString(15, ' ') + QString::fromUtf8("mercoledì 10 giugno 2026"));
    QLocale::setDefault(prima);
}

TEST(LayoutAppuntamenti, RigheDiTabEspApp)
{
    DatiDiProva dati;
    EXPECT_TRUE(LayoutAppuntamentiDisponibili());
    EXPECT_TRUE(SalvaLayoutAppuntamenti(" VISITE", "1010", "1000").ok);
    EXPECT_TRUE(SalvaLayoutAppuntamenti("ALFA", "1", "0").ok);
    EXPECT_TRUE(SalvaLayoutAppuntamenti("VISITE", "0000", "0111").ok);
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabEspApp").toInt(), 2);
    EXPECT_EQ(CodiciLayoutAppuntamenti(), (QStringList{"ALFA", "VISITE"}));
    const LayoutSalvatoAppuntamenti l = LeggiLayoutAppuntamenti("visite");
    EXPECT_TRUE(l.trovato);
    EXPECT_EQ(l.colonne, "0000");
    EXPECT_EQ(l.quali, "0111");
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabEspApp (Codice) VALUES ('NULLI')").ok);
    EXPECT_EQ(LeggiLayoutAppuntamenti("NULLI").colonne, " ");
    EXPECT_FALSE(LeggiLayoutAppuntamenti("ZETA").trovato);
    EXPECT_EQ(EliminaLayoutAppuntamenti("ALFA").righe, 1);
    EXPECT_EQ(CodiciLayoutAppuntamenti(), (QStringList{"NULLI", "VISITE"}));
}
