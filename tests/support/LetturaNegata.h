#pragma once
// Makes the engine refuse a read: while it lives, the statements prepared on the workspace's
// connection that hold one of the first `volte` references to the column of the table fail
// ("access ... is prohibited"); the statements after them run as usual. So a test can fail
// one look-up and leave the reads and writes that follow it alone.

#include <QString>

class LetturaNegata {
public:
    LetturaNegata(const QString& tabella, const QString& colonna, int volte = 1);
    ~LetturaNegata();
    LetturaNegata(const LetturaNegata&) = delete;
    LetturaNegata& operator=(const LetturaNegata&) = delete;

    // How many references were refused so far.
    int negate() const { return m_negate; }

private:
    static int autorizza(void* io, int azione, const char* a, const char* b, const char* db, const char* trigger);
    QString m_tabella;
    QString m_colonna;
    int m_volte;
    int m_negate = 0;
};
