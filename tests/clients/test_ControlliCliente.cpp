// The client look-ups behind the fiscal code, VAT number and name checks: a look-up that
// cannot be read fails its check with the engine's error, never passes as "no other client".
#include "app/Archivi.h"
#include "app/Comune.h"
#include "clients/ControlliCliente.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Client 1 is the only one stored, while the checks run on behalf of code 2, so client 1 is the
// "other client" they could meet.
struct ControlliClienteTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        ASSERT_TRUE(gDbOperativo
                        .Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliPartitaIva, CliCodiceFiscale, "
                                 "CliRagsocEstesa) VALUES (1, 'ROSSI MARIO', '01234567890', 'RSSMRA80A01H501U', ' ')")
                        .ok);
    }
};

// Wraps each check as a call without arguments, so both tests run the same three; atteso is the
// code returned on failure.
struct Caso {
    const char* nome;
    std::function<int()> controlla;
    int atteso;
};

// None of these values belongs to client 1, so with a readable table each check must pass.
const Caso kCasi[] = {
    {"codice fiscale", [] { return ControllaCodiceFiscale("BNCNNA85B41F205X", 2); }, kCtrlCodiceFiscale},
    {"partita iva", [] { return ControllaPartitaIva("09876543210", 2); }, kCtrlPartitaIva},
    {"omonimi", [] { return ControllaRagioneSociale("BIANCHI ANNA", 2); }, kCtrlRagioneSociale},
};
} // namespace

TEST_F(ControlliClienteTest, AValueNoOtherClientHoldsPassesWithoutAnyBox)
{
    for (const Caso& c : kCasi) {
        // The error number is global, so it is reset before each check; otherwise a value left by
        // the previous one could be mistaken for this one's.
        gNumErrore = 0;
        EXPECT_EQ(c.controlla(), 0) << c.nome;
        EXPECT_EQ(gNumErrore, 0) << c.nome;
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ControlliClienteTest, ALookUpThatCannotBeReadFailsTheCheckWithTheEngineError)
{
    // Renaming the table makes the look-ups fail in the engine itself, without touching the values
    // passed in.
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.Clienti RENAME TO ClientiAltrove").ok);
    for (const Caso& c : kCasi) {
        gNumErrore = 0;
        // Clears the boxes counted for the previous case, so that the count of one below refers to
        // this check alone.
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, "ERRORE IN LETTURA DEI CLIENTI");
        EXPECT_EQ(c.controlla(), c.atteso) << c.nome;
        EXPECT_EQ(gNumErrore, c.atteso) << c.nome;
        ASSERT_EQ(risposte.quanti(), 1) << c.nome << ": the error alone, no check message";
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica) << c.nome;
        EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ERRORE")) << c.nome;
        EXPECT_TRUE(risposte.ultimo().testo.contains("no such table")) << c.nome;
        EXPECT_EQ(risposte.rimasti(), 0) << c.nome;
    }
    EsitoDb e;
    // An empty list alone does not mean there are no namesakes: the caller must also look at e.ok.
    EXPECT_TRUE(ClientiOmonimi("ROSSI MARIO", 2, &e).isEmpty());
    EXPECT_FALSE(e.ok);
}
