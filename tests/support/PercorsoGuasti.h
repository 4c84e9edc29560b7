#pragma once
// Walks a write over its statements: the write runs once with its 1st statement failing, once
// with its 2nd, and so on until a run reaches no failure (that last run is the write done).
// After each failed run the database must hold exactly what it held before, and the check
// given by the test (a message shown, no success reported) must hold. The price book's
// freshness check (PRAGMA data_version) is not failed: its failure only empties the book.

#include <QStringList>

#include <functional>

// Every row of every table of the workspace's files (work database, data, visits, indices),
// as sorted texts "file.table|value|value...", for comparing before and after.
QStringList IstantaneaDatabase();

struct EsitoPercorsoGuasti {
    int passi = 0;        // failed runs walked
    int istruzioni = 0;   // statements of the run that completed
};

// scrivi runs the write and returns true when it reported success; dopoGuasto(n, riuscita)
// checks a run whose nth statement failed (riuscita: what scrivi returned). The walk stops at
// the first run that no failure reached, or fails the test beyond limite steps.
EsitoPercorsoGuasti PercorriGuasti(const std::function<bool()>& scrivi,
                                   const std::function<void(int n, bool riuscita)>& dopoGuasto, int limite = 2000);

class RispostaScriptata;

// The walk of a write that tells its failures in a message box: after each failed run the write
// must have reported no success and a box must have been shown since the run began; then
// dopoGuasto (when given) checks the rest, with the run's box last in risposte.
EsitoPercorsoGuasti PercorriGuastiConMessaggio(RispostaScriptata& risposte, const std::function<bool()>& scrivi,
                                               const std::function<void(int n)>& dopoGuasto = {}, int limite = 2000);
