/*
 * Keeps one process-wide list of table definitions and turns it into SQL. Registrations merge into
 * the list; CreaSchema then takes the definitions of one database and CreaTabella creates or
 * extends each table through the handle it is given. Table, column and index names are matched
 * without regard to case. Existing tables only gain what they lack: no column is dropped, retyped
 * or moved.
 */
#include "app/Schema.h"

#include <QSqlQuery>

#include <algorithm>

namespace {
QList<DefTabella>& tutte()
{
    // Built at the first call, so static registrars in other source files can use it whatever
    // order they are initialised in.
    static QList<DefTabella> t;
    return t;
}

QString nomeColonna(const QString& definizione)
{
    return definizione.trimmed().section(QLatin1Char(' '), 0, 0);
}
} // namespace

QString CampoTesto(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2) COLLATE NOCASE").arg(QLatin1String(nome)).arg(n);
}

bool RegistraTabelle(const QList<DefTabella>& tabelle, bool ordineCompleto)
{
    auto& t = tutte();
    for (const auto& nuova : tabelle) {
        auto it = std::find_if(t.begin(), t.end(), [&](const DefTabella& d) {
            return d.db == nuova.db && d.nome.compare(nuova.nome, Qt::CaseInsensitive) == 0;
        });
        if (it == t.end()) {
            t.append(nuova);
            continue;
        }
        for (const auto& c : nuova.colonne) {
            // Columns match by name alone: a second definition of a known column with another type
            // or length is ignored here.
            const QString n = nomeColonna(c);
            const bool c_e = std::any_of(it->colonne.cbegin(), it->colonne.cend(), [&](const QString& x) {
                return nomeColonna(x).compare(n, Qt::CaseInsensitive) == 0;
            });
            if (!c_e) it->colonne.append(c);
        }
        for (const auto& i : nuova.indici) {
            // Indexes too match by name alone, so other columns or a UNIQUE under a known name
            // change nothing.
            const QString n = i.section(QLatin1Char(':'), 0, 0);
            const bool c_e = std::any_of(it->indici.cbegin(), it->indici.cend(), [&](const QString& x) {
                return x.section(QLatin1Char(':'), 0, 0).compare(n, Qt::CaseInsensitive) == 0;
            });
            if (!c_e) it->indici.append(i);
        }
        if (ordineCompleto) {
            // Starting from the new list makes its definitions win as well as its order. Stored A,
            // B with new C, A gives C, A, B.
            QStringList ordinate = nuova.colonne;
            for (const auto& c : it->colonne) {
                const QString n = nomeColonna(c);
                const bool c_e = std::any_of(nuova.colonne.cbegin(), nuova.colonne.cend(), [&](const QString& x) {
                    return nomeColonna(x).compare(n, Qt::CaseInsensitive) == 0;
                });
                if (!c_e) ordinate.append(c);
            }
            it->colonne = ordinate;
        }
    }
    return true;
}

QList<DefTabella> TabelleSchema(DbSchema db)
{
    QList<DefTabella> r;
    for (const auto& t : tutte())
        if (t.db == db) r << t;
    return r;
}

DefTabella DefinizioneTabella(const QString& nome, DbSchema db)
{
    for (const auto& t : tutte())
        if (t.db == db && t.nome.compare(nome, Qt::CaseInsensitive) == 0) return t;
    return {db, nome, {}, {}};
}

EsitoDb CreaTabella(const DefTabella& def, const Database& h)
{
    const QString a = h.alias();
    EsitoDb cercata;
    const bool esiste = h.EsisteTabella(def.nome, &cercata);
    // A failed look-up is no missing table.
    if (!cercata) return cercata;
    if (!esiste) {
        EsitoDb r = h.Execute(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(a, def.nome, def.colonne.join(QStringLiteral(", "))));
        if (!r) return r;
    } else {
        // SQLite appends added columns at the end, so an older file may order its columns
        // differently from the definition; address them by name.
        for (const auto& c : def.colonne) {
            if (h.EsisteCampo(def.nome, nomeColonna(c))) continue;
            EsitoDb r = h.Execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3").arg(a, def.nome, c));
            if (!r) return r;
        }
    }
    for (const auto& i : def.indici) {
        const QStringList p = i.split(QLatin1Char(':'));
        const bool unico = p.size() > 2 && p[2].compare(QLatin1String("UNIQUE"), Qt::CaseInsensitive) == 0;
        // "primaria:MdKey:UNIQUE" on Moduli makes a unique index Moduli_primaria on MdKey. IF NOT
        // EXISTS looks at the name only: an index whose columns changed in the definition stays as
        // it is in an existing file.
        EsitoDb r = h.Execute(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3_%4 ON %3 (%5)")
                                  .arg(unico ? QStringLiteral("UNIQUE ") : QString(), a, def.nome, p[0], p.value(1)));
        if (!r) return r;
    }
    return {};
}

EsitoDb CreaSchema(DbSchema db, const Database& h)
{
    // Nothing here checks that h is the handle of the database db names; the caller must pair
    // them.
    return InTransazione([&]() -> EsitoDb {
        for (const auto& t : TabelleSchema(db))
            if (EsitoDb r = CreaTabella(t, h); !r) return r;
        return {};
    });
}
