#pragma once
// The period of the valuation screens: the calendar's hand-over state and the date arithmetic
// of the seven period options (ImpostaDatePeriodo fills the screen's boxes with it).

#include "app/Utilita.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// In: the date the calendar starts on; out: the date chosen (day numbers).
inline int gDataCalendario = 0;
// Period option 0 to 6; negative hides the period frame (-99: a single date box).
inline int gPeriodo = 0;
// The year of option 3.
inline int gAnnoPeriodo = 0;
// Set when the user picked an option or a year in the calendar.
inline bool gPeriodoVariato = false;
// The period handed to the next screen (day numbers, 0 = the screen's default). The mandate
// screen hands the quick holder update two client codes in them.
inline int gDataDa = 0;
inline int gDataA = 0;

// Today, as the calendar and the period options see it (tests fix it).
QDate Oggi();
void ImpostaOggi(const QDate& giorno); // an invalid date restores the clock

// Replaces PrimaDataCliente for option 0 (tests); an empty function restores it.
void ImpostaPrimaDataCliente(std::function<int(int)> f);

// The texts of three date boxes.
struct TestiData {
    QString giorno, mese, anno;
    bool operator==(const TestiData&) const = default;
};

// The day number the boxes write (trimmed texts joined by "/"), 0 when they are no date.
int DataDaTesti(const TestiData& t);
TestiData TestiDaData(int data); // "dd", "mm", "yyyy"

// The remembered dates of [PARAMETRI] Date: the pieces between "|" (one added at the end when
// missing), trimmed.
QStringList PezziDate(const QString& valore);

struct EsitoPeriodo {
    TestiData da, a;
    bool abilitate = false;  // option 4 and -99: the six boxes stay editable
    int dataCalendario = 0;
};

// The boxes by gPeriodo. bottone 0 the start date's button, other the end date's; dataFissa
// above 0 fixes the end date; date e indiceDate: [PARAMETRI] Date, DataDefaultTmp, DataDefault.
EsitoPeriodo CalcolaDatePeriodo(const TestiData& inizio, const TestiData& fine, int bottone, int dataFissa, int tipoElenco,
                                const QString& dateRicordate, const QString& indiceTmp, const QString& indiceDefault);
