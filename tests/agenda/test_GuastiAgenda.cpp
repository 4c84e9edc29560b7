// The appointment writes with each of their statements failing in turn: the panel's
// confirmation under a changed key, the paste of a cut appointment and of a template's copy
// that marks its template, the deletion that gives the template its mark back, and the closing
// of a list. Every failure leaves the files as they were and is reported as a failure.
#include "agenda/Agenda.h"
#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"

#include <gtest/gtest.h>

namespace {

double momento(int giorno, int ore, int minuti) { return giorno + (ore * 60 + minuti) / 1440.0; }

const int kMartedi = DataOle(2007, 3, 6);
const double kVisita = momento(kMartedi, 11, 0);
const double kTelefonata = momento(kMartedi, 9, 0);
const double kFatto = momento(DataOle(2007, 9, 12), 10, 0);

// Client 123 has a visit and a cut call on Tuesday, a September template and the appointment
// made from it for 2007 (template marked 7); client 124 a visit on Tuesday.
struct GuastiAgendaTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        for (const auto& [codice, nome] : {std::pair{123, "ROSSI MARIO"}, std::pair{124, "BIANCHI ANNA"}})
            esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (?, ?)", {codice, nome});
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA', 4096),"
               " ('TEL', 'TELEFONATA', 8192)");
        const int settembre = DataModelloMese(9);
        appuntamento(123, kVisita, "VIS", "S", "visita");
        appuntamento(123, kTelefonata, "TEL", "#", "da spostare");
        appuntamento(124, kVisita, "VIS", "A", "altra");
        appuntamento(123, settembre, "VIS", "A", " ", 7);
        appuntamento(123, kFatto, "VIS", "A", "VISITA", 7);
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbLavoro.Execute(sql, v).ok) << sql.toStdString();
    }
    static void appuntamento(qint32 cliente, double data, const QString& azione, const QString& stato, const QString& note,
                             int anno = 0)
    {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete,"
               " ApAllarm, ApAnno) VALUES (?, ?, ?, ?, ?, 'causa', 'N', 0, ?)",
               {cliente, data, azione, note, stato, anno});
    }
    static AppuntamentoAgenda tenuto(qint32 cliente, double m, const QString& azione, const QString& stato = "S")
    {
        AppuntamentoAgenda a;
        a.cliente = cliente;
        a.momento = m;
        a.azione = azione;
        a.stato = stato;
        a.note = "nota";
        a.causa = "causa";
        return a;
    }
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

TEST_F(GuastiAgendaTest, EveryStepOfTheAppointmentWritesLeavesNoPartialRow)
{
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        QString verifica;
    } casi[] = {
        {"confirmation under another client and intervention",
         [] {
             const AppuntamentoAgenda originale = tenuto(123, kVisita, "VIS");
             return ConfermaAppuntamento(&originale, tenuto(124, kVisita, "TEL")).ok;
         },
         "SELECT count(*) = 1 FROM visite.Appuntamenti WHERE ApCliente = 124 AND ApAzione = 'TEL'"
         " AND NOT EXISTS (SELECT 1 FROM visite.Appuntamenti WHERE ApCliente = 123 AND ApAzione = 'VIS' AND ApStato = 'S')"},
        {"paste of the cut call",
         [] { return IncollaAppuntamento(1, tenuto(123, kTelefonata, "TEL"), kTelefonata + 1).ok; },
         "SELECT count(*) = 1 FROM visite.Appuntamenti WHERE ApCliente = 123 AND ApAzione = 'TEL'"},
        {"deletion giving the template its mark back",
         [] { return EliminaAppuntamento(tenuto(123, kFatto, "VIS")).ok; },
         QString("SELECT count(*) = 1 FROM visite.Appuntamenti WHERE ApCliente = 123 AND ApData = %1 AND ApAnno = 0")
             .arg(DataModelloMese(9))},
        {"closing of a list",
         [] { return ChiudiAppuntamenti({tenuto(124, kVisita, "VIS"), tenuto(123, kTelefonata + 1, "TEL")}).ok; },
         "SELECT count(*) = 2 FROM visite.Appuntamenti WHERE ApStato = 'C'"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        EXPECT_GE(e.passi, 2);
        EXPECT_EQ(gDbLavoro.Valore(c.verifica, {}, -1).toInt(), 1) << "the run without a failure did the write";
    }
}
