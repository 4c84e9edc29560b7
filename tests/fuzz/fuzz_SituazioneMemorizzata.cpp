// The stored-situation file: any text is read without a fault, and what was read, written
// again, reads back as the same situation (caption, line 2, columns and every cell). The
// viewer's grid of it is never larger than the file's lines.
#include "Fuzz.h"
#include "situation/SituazioniMemorizzate.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString testo = QString::fromUtf8(ByteFuzz(dati, n));
    SituazioneMemorizzata s = SituazioneDaTesto(testo);
    QString riga = testo;
    (void)PrendiCampo(riga);

    const QString scritto = TestoSituazioneMemorizzata(s);
    const SituazioneMemorizzata r = SituazioneDaTesto(scritto);
    // The caption is written as one trimmed line, a carriage return in it as a blank.
    s.titolo = s.titolo.replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
    Pretendi(r.titolo == s.titolo, "the caption read back", scritto);
    Pretendi(r.intestazione == s.intestazione, "line 2 read back", scritto);
    Pretendi(r.colonne == s.colonne && r.colonneFisse == s.colonneFisse && r.larghezze == s.larghezze,
             "the column line read back", scritto);
    Pretendi(r.righe == s.righe, "every cell read back", scritto);

    const GrigliaSituazioneMemorizzata g = GrigliaDaSituazioneMemorizzata(s);
    qsizetype tenute = s.larghezze.size();
    for (const QStringList& riga : s.righe) tenute = std::max(tenute, riga.size());
    if (!g.integra) {
        Pretendi(g.colonne == 0 && g.larghezze.isEmpty() && g.righe.isEmpty(), "a damaged file shows nothing", testo);
        return 0;
    }
    Pretendi(g.colonne >= 0 && g.colonne <= tenute, "the columns are held by the lines", testo);
    Pretendi(g.colonne == 0 ? g.colonneFisse == 0 : g.colonneFisse >= 0 && g.colonneFisse < g.colonne,
             "the fixed columns lie within the columns", testo);
    Pretendi(g.larghezze.size() <= g.colonne && g.righe.size() == s.righe.size(), "widths and rows as the file's", testo);
    for (const QStringList& riga : g.righe) Pretendi(riga.size() <= g.colonne, "a row within the columns", testo);
    return 0;
}
