// The command line: any text is read without a fault, and the fields it gives, written back
// as a command line, read back as the same fields.
#include "Fuzz.h"
#include "app/RigaComando.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString riga = QString::fromUtf8(ByteFuzz(dati, n));
    const CampiRigaComando c = LeggiRigaComando(riga);
    Pretendi(c.senzaParametri == !riga.contains(QLatin1Char('|')), "no '|' means no parameters");
    (void)NumeroIniziale(riga);

    const QString scritta = QStringLiteral("OP|%1|%2|%3|%4").arg(c.modoAvvio).arg(c.left).arg(c.top).arg(c.cliente);
    const CampiRigaComando r = LeggiRigaComando(scritta);
    Pretendi(r.modoAvvio == c.modoAvvio && r.left == c.left && r.top == c.top && r.cliente == c.cliente,
             "fields read back from their own command line", scritta);
    return 0;
}
