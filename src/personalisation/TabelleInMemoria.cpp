/*
 * Keeps rows of main-database tables in memory and judges before each look-up whether they still
 * hold. A look-up goes through aggiorna, which reuses the rows while the data version stays the
 * same and otherwise reads them again. Writes, rollbacks and file changes arrive as workspace
 * notifications and drop the rows at once. TestiInMemoria builds on this a sorted key-to-text
 * table searched by halving.
 */
#include "personalisation/TabelleInMemoria.h"

#include "app/Archivi.h"

#include <QSqlQuery>

TabelleInMemoria::TabelleInMemoria(std::vector<QByteArray> tabelle) : m_tabelle(std::move(tabelle))
{
    Workspace::predefinito().aggiungiOsservatore(this);
}

TabelleInMemoria::~TabelleInMemoria() { Workspace::predefinito().togliOsservatore(this); }

bool TabelleInMemoria::valida()
{
    if (!m_valide) return false;
    Workspace& ws = Workspace::predefinito();
    if (m_inTransazione && ws.livelloTransazione() > 0 && !ws.transazionePersa()) return true;
    const qint64 v = versioneDati();
    // A negative version is an unknown one, so the rows cannot be vouched for and are dropped.
    if (v < 0 || v != m_versione) {
        dimentica();
        return false;
    }
    m_inTransazione = ws.livelloTransazione() > 0;
    return true;
}

qint64 TabelleInMemoria::versioneDati() { return Workspace::predefinito().versioneDati(gDbOperativo.alias()); }

void TabelleInMemoria::tenute(qint64 versione)
{
    m_versione = versione;
    m_valide = versione >= 0;
    m_inTransazione = m_valide && Workspace::predefinito().livelloTransazione() > 0;
}

void TabelleInMemoria::rigaScritta(TipoScrittura, const char* schema, const char* tabella)
{
    if (!m_valide || qstricmp(schema, "dati") != 0) return;
    for (const QByteArray& t : m_tabelle)
        if (qstricmp(tabella, t.constData()) == 0) dimentica();
}

void TabelleInMemoria::fineTransazione(bool confermata, bool esterna)
{
    if (!confermata) dimentica();
    // The lock ended with the outermost transaction, so the next look-up has to compare versions
    // again.
    if (esterna) m_inTransazione = false;
}

TestiInMemoria::TestiInMemoria(const QByteArray& tabella, QString sql, std::function<QString(const QVariant&)> testo)
    : m_stato({tabella}), m_sql(std::move(sql)), m_testo(std::move(testo))
{
}

std::optional<QString> TestiInMemoria::cerca(const QString& chiave)
{
    if (chiave.isNull()) return std::nullopt;  // bound, it would be NULL, which equals no key
    if (!m_stato.aggiorna([this] { return leggi(); })) return std::nullopt;
    const QString* t = CercaNocase(m_righe, TestoLegato(chiave));
    if (!t) return std::nullopt;
    return *t;
}

bool TestiInMemoria::leggi()
{
    m_righe.clear();
    QSqlQuery& q = Workspace::predefinito().preparata(m_sql);
    FineQuery fine{q};
    if (!q.exec()) return false;
    while (q.next()) m_righe.emplace_back(q.value(0).toString().toUtf8(), m_testo(q.value(1)));
    if (!Database::FineLettura(q).ok) {
        // A partial read is not kept: a key it had not reached would look absent.
        m_righe.clear();
        return false;
    }
    // CercaNocase searches by halving and needs this order.
    OrdinaNocase(m_righe);
    return true;
}
