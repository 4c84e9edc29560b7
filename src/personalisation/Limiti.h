#pragma once
// The target bands of the personalisation: the band a row of the control is tested against
// (CaricaLimiti, which the control engine also knows as LeggiLimitiControllo), the storing of
// an adjustment level reached (MemorizzaAdeguamento), the stored targets or the product's
// defaults that the setting shows (CaricaObiettivi, LeggiLimitiImpostazione) and a group's
// description (DescrizioneGruppo).

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// The breach kinds of the control, counted per client: a mandate's performance, a group's, the
// whole portfolio's, a mandate's allocation, a group's allocation.
enum TipoSforamento { SforamentoMandato = 0, SforamentoGruppo = 1, SforamentoPortafoglio = 2, AllocazioneMandato = 3, AllocazioneGruppo = 4 };
inline constexpr int kTipiSforamento = 5;
// Their letters, as CliOut0 to CliOut4 keep them.
inline const QString kLettereSforamento = QStringLiteral("MGSMG");

// The choices of the control screen that shape a band.
struct OpzioniLimiti {
    bool rendimento = false;        // gModoPersonalizzazione not 0: the band comes from yield and variance
    bool conAdeguamento = false;    // "Con adeguamento": the stored band moves by the level
    bool reale = false;             // "Reale": yield and variance scaled by the length measured
    bool scostamentoSaldo = false;  // "Analisi per Scostamento Saldo": the band is the balance band
    double varMin = 0, varMax = 0;  // default lower and upper deviation of the variance (varmin, varmax)
    double saldoMin = 0, saldoMax = 0;  // the balance band (sldmin, sldmax)
    int fine = 0;                   // end day of the period
};

// The band of one key.
struct LimitiChiave {
    double prfMin = 0, prfMax = 0;  // performance (LimPrfMin, LimPrfMax)
    double alcMin = 0, alcMax = 0;  // weight in the portfolio's value (LimAlcMin, LimAlcMax)
    double livelloAdegua = 0;       // the key's stored level (LivelloAdegua)
    bool trovata = false;           // the client has a target row under the key
};

// The band of the key for the client: inizioChiave is where the key's measure starts (for
// "Reale"). A deviation of ±99999 (the open value a blank cell stores) opens that side. Reads
// that fail count 0 and the band is still given.
LimitiChiave CaricaLimiti(qint32 cliente, const QString& chiave, int inizioChiave, const OpzioniLimiti& o);

// What a memorising of the adjustment level did.
struct EsitoAdeguamento {
    bool fatto = false;        // a level was stored
    double nuovoMinimo = 0;    // the new lower bound, when fatto
    double adeguaEsposto = 0;  // the level to show (AdeguaEsposto)
    EsitoDb scrittura;         // the failure of the store, when it failed (fatto then false)
};

// Stores the performance reached as the key's PpAdegua when it lies inside the stored band (the
// band as stored, without the level), is not below the level the key's CaricaLimiti read, and
// the lower bound it makes stays within the band. Told stored only after the write succeeded;
// a failed write is shown once under its key and returned.
EsitoAdeguamento MemorizzaAdeguamento(qint32 cliente, const QString& chiave, double prestazione, double livelloAdegua);

// The eight targets of a key as the setting shows them.
struct ObiettiviChiave {
    double prfMin = 0, prfMax = 0, alcMin = 0, alcMax = 0;
    double rendim = 0, varian = 0, varInf = 0, varSup = 0;
    double livelloAdegua = 0;
    int data = 0;          // PpData of a stored row, else 0
    bool memorizzati = false;  // from the client's stored row (else the product's defaults or 0)
};

// The client's stored targets of the key or, without a row, those of the mandate's product in
// Performance (a group or the whole-portfolio key: 0). Failed reads leave 0.
ObiettiviChiave CaricaObiettivi(qint32 cliente, const QString& chiave);

// The description of the one-character group, or one blank when the group or its description
// is missing.
QString DescrizioneGruppo(const QString& gruppo);
