#pragma once
// Rows of tables of the main database (dati) that a look-up asked for every key of an analysis
// keeps in memory, and whether they still hold: not after a row of one of the tables written by
// this connection, a rollback (it may take back rows that were read), a file opened or closed,
// or a change another connection committed to the main database. The owner keeps the rows and
// reads them again through aggiorna.

#include "platform/Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TabelleInMemoria final : public OsservatoreWorkspace {
public:
    // The tables of dati the rows come from.
    explicit TabelleInMemoria(std::vector<QByteArray> tabelle);
    ~TabelleInMemoria() override;
    TabelleInMemoria(const TabelleInMemoria&) = delete;
    TabelleInMemoria& operator=(const TabelleInMemoria&) = delete;

    // Runs leggi (true when it read every row) unless the rows kept still hold; false when they
    // neither held nor could be read. Rows read while the data version is unknown are not kept.
    template <class F>
    bool aggiorna(F&& leggi)
    {
        if (valida()) return true;
        // Taken before the read: a change committed meanwhile is seen at the next look-up.
        const qint64 versione = versioneDati();
        if (!std::forward<F>(leggi)()) return false;
        tenute(versione);
        return true;
    }
    void dimentica() { m_valide = false; }

    void rigaScritta(TipoScrittura tipo, const char* schema, const char* tabella) override;
    void fineTransazione(bool confermata, bool esterna) override;
    void databaseCambiati() override { dimentica(); }

private:
    bool valida();
    static qint64 versioneDati();
    void tenute(qint64 versione);
    std::vector<QByteArray> m_tabelle;
    bool m_valide = false;
    // The version was checked inside the open outermost transaction, which since holds its lock
    // on the main file: no other connection can commit to it until the transaction ends.
    bool m_inTransazione = false;
    qint64 m_versione = -1;
};

// A small table of dati read whole at the first look-up and kept: the text of each key
// (compared as NOCASE compares), as testo makes it of the row's value.
class TestiInMemoria {
public:
    // sql selects the key and the value of every row whose key is a text (any other equals no
    // text bound to it).
    TestiInMemoria(const QByteArray& tabella, QString sql, std::function<QString(const QVariant&)> testo);
    // The text of the key's row; none when no row has the key or the table cannot be read.
    std::optional<QString> cerca(const QString& chiave);

private:
    bool leggi();
    TabelleInMemoria m_stato;
    QString m_sql;
    std::function<QString(const QVariant&)> m_testo;
    std::vector<std::pair<QByteArray, QString>> m_righe;
};

// The value kept under a key, the keys sorted by ConfrontaNocase, or nullptr.
template <class T>
const T* CercaNocase(const std::vector<std::pair<QByteArray, T>>& righe, QByteArrayView chiave)
{
    const auto it = std::lower_bound(righe.begin(), righe.end(), chiave, [](const std::pair<QByteArray, T>& r, QByteArrayView k) {
        return ConfrontaNocase(r.first, k) < 0;
    });
    return it != righe.end() && ConfrontaNocase(it->first, chiave) == 0 ? &it->second : nullptr;
}

// Sorts rows by their keys for CercaNocase.
template <class T>
void OrdinaNocase(std::vector<std::pair<QByteArray, T>>& righe)
{
    std::stable_sort(righe.begin(), righe.end(), [](const std::pair<QByteArray, T>& a, const std::pair<QByteArray, T>& b) {
        return ConfrontaNocase(a.first, b.first) < 0;
    });
}
