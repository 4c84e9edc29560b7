// The stored-situation file: any text is read without a fault, and what was read, written
// again, reads back as the same situation (caption, line 2, columns and every cell).
#include "Fuzz.h"
#include "situation/SituazioniMemorizzate.h"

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
    return 0;
}
