#pragma once
// A fault for tests: the Nth statement the workspace's connection starts from now on fails
// with the engine's own error (interrupted), before it changes anything, as a failing disk or
// a full one would stop it. Every statement counts: reads, writes, BEGIN, SAVEPOINT, COMMIT;
// the statements of triggers do not. Removed by the destructor.

#include <QByteArray>
#include <QList>

class GuastoIstruzione {
public:
    // n from 1; 0 only counts.
    explicit GuastoIstruzione(int n);
    ~GuastoIstruzione();
    GuastoIstruzione(const GuastoIstruzione&) = delete;
    GuastoIstruzione& operator=(const GuastoIstruzione&) = delete;

    // Statements whose text contains the fragment are neither counted nor failed (a check whose
    // failure the program absorbs by design).
    void nonContare(const QByteArray& frammento) { m_esclusi.append(frammento); }
    // Only statements whose text contains the fragment are counted (and so may fail).
    void soloSu(const QByteArray& frammento) { m_solo = frammento; }

    // Statements started since construction, the failed one included.
    int istruzioni() const { return m_contate; }
    bool scattato() const { return m_scattato; }
    // The text of the statement that failed.
    const QByteArray& istruzioneFallita() const { return m_fallita; }

private:
    int m_n = 0;
    int m_contate = 0;
    bool m_scattato = false;
    QByteArray m_fallita;
    QList<QByteArray> m_esclusi;
    QByteArray m_solo;
};
