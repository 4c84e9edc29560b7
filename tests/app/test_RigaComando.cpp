// The command line field by field: operator, start mode, left, top, client.
#include "app/RigaComando.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct Caso {
    const char* riga;
    const char* operatore;
    int modo;
    int left;
    int top;
    qint32 cliente;
    bool senzaParametri;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << '"' << c.riga << '"';
}

class RigaComandoTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

TEST_P(RigaComandoTest, Campi)
{
    const Caso& c = GetParam();
    const CampiRigaComando r = LeggiRigaComando(QString::fromUtf8(c.riga));
    EXPECT_EQ(r.operatore, QString::fromUtf8(c.operatore)) << c.riga;
    EXPECT_EQ(r.modoAvvio, c.modo) << c.riga;
    EXPECT_EQ(r.left, c.left) << c.riga;
    EXPECT_EQ(r.top, c.top) << c.riga;
    EXPECT_EQ(r.cliente, c.cliente) << c.riga;
    EXPECT_EQ(r.senzaParametri, c.senzaParametri) << c.riga;
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, RigaComandoTest,
    ::testing::Values(
        // No "|" at all: the main menu, whatever the text.
        Caso{"", "XXX", 9, 0, 0, 0, true}, Caso{"ROSSI", "XXX", 9, 0, 0, 0, true},
        Caso{"ROSSI 4 500", "XXX", 9, 0, 0, 0, true},
        // Operator: trimmed, upper case; blank stays blank (Initialize refuses it).
        Caso{"abc|0", "ABC", 0, 0, 0, 0, false}, Caso{"  abc  |  0  ", "ABC", 0, 0, 0, 0, false},
        Caso{"|0|100|100|5", "", 0, 100, 100, 5, false}, Caso{"   |9", "", 9, 0, 0, 0, false},
        // Mode: the leading number, rounded halves to even; a non-number or nothing gives 0.
        Caso{"ABC|7", "ABC", 7, 0, 0, 0, false}, Caso{"ABC|", "ABC", 0, 0, 0, 0, false},
        Caso{"ABC|abc", "ABC", 0, 0, 0, 0, false}, Caso{"ABC| 4abc |1|2", "ABC", 4, 1, 2, 0, false},
        Caso{"ABC|2.5", "ABC", 2, 0, 0, 0, false}, Caso{"ABC|3.5", "ABC", 4, 0, 0, 0, false},
        Caso{"ABC|+3", "ABC", 3, 0, 0, 0, false}, Caso{"ABC|-1", "ABC", -1, 0, 0, 0, false},
        // A mode too large for any field is no mode of the program.
        Caso{"ABC|99999999999", "ABC", -1, 0, 0, 0, false},
        // Left and top followed by another field: numeric as a whole, else 0.
        Caso{"ABC|4|500|300|1234", "ABC", 4, 500, 300, 1234, false},
        Caso{"ABC|4|x|y", "ABC", 4, 0, 0, 0, false}, Caso{"ABC|4|x|300", "ABC", 4, 0, 300, 0, false},
        Caso{"ABC|4|500x|300|7", "ABC", 4, 0, 300, 7, false}, Caso{"ABC|4||", "ABC", 4, 0, 0, 0, false},
        Caso{"ABC|4| 500 | 300 | 12 ", "ABC", 4, 500, 300, 12, false},
        // The same as the last field: the number it begins with.
        Caso{"ABC|4|500", "ABC", 4, 500, 0, 0, false}, Caso{"ABC|4|500x", "ABC", 4, 500, 0, 0, false},
        Caso{"ABC|4|500|300x", "ABC", 4, 500, 300, 0, false}, Caso{"ABC|4|500|", "ABC", 4, 500, 0, 0, false},
        // A position that fits no window coordinate is ignored.
        Caso{"ABC|4|99999999999|5|1", "ABC", 4, 0, 5, 1, false},
        // Client: a whole number; blank, non-numeric or too large gives 0.
        Caso{"ABC|4|1|2|", "ABC", 4, 1, 2, 0, false}, Caso{"ABC|4|1|2|abc", "ABC", 4, 1, 2, 0, false},
        Caso{"ABC|4|1|2|12x", "ABC", 4, 1, 2, 0, false}, Caso{"ABC|4|1|2|99999999999", "ABC", 4, 1, 2, 0, false},
        Caso{"ABC|0|0|0|2147483647", "ABC", 0, 0, 0, 2147483647, false},
        // More than five fields: the rest is ignored.
        Caso{"ABC|4|1|2|3|4|5", "ABC", 4, 1, 2, 3, false},
        // The second copy started by the situation screens.
        Caso{"ROSSI|0|1200|900|42", "ROSSI", 0, 1200, 900, 42, false}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::to_string(info.index); });

// Numbers in the positions follow the system's notation ("1.500" is fifteen hundred in Italian).
TEST(RigaComando, PosizioniNellaNotazioneDelSistema)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(LeggiRigaComando(QStringLiteral("A|9|1.500|2,5|3")).left, 1500);
    EXPECT_EQ(LeggiRigaComando(QStringLiteral("A|9|1.500|2,5|3")).top, 2);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LeggiRigaComando(QStringLiteral("A|9|1.5|2,5|3")).left, 2);
    EXPECT_EQ(LeggiRigaComando(QStringLiteral("A|9|1.5|2,5|3")).top, 0);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

TEST(RigaComando, NumeroIniziale)
{
    const struct {
        const char* testo;
        double valore;
    } casi[] = {{"12abc", 12}, {"  -3.5x", -3.5}, {"abc", 0}, {"", 0}, {"+", 0}, {".5", 0.5},
                {"1e3", 1000}, {"1e", 1}, {"1e+2x", 100}, {"7 8", 7}, {"0012", 12}};
    for (const auto& c : casi) EXPECT_DOUBLE_EQ(NumeroIniziale(QString::fromUtf8(c.testo)), c.valore) << c.testo;
}

} // namespace
