#pragma once
// What every fuzz target shares: the input as text, and a check that stops the run (libFuzzer
// then keeps the input as a crash) with the reason on standard error.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

inline QByteArray ByteFuzz(const uint8_t* dati, size_t n)
{
    return QByteArray(reinterpret_cast<const char*>(dati), qsizetype(n));
}

inline void Pretendi(bool condizione, const char* regola, const QString& dettaglio = {})
{
    if (condizione) return;
    std::fprintf(stderr, "violated: %s\n%s\n", regola, dettaglio.toUtf8().constData());
    std::abort();
}
