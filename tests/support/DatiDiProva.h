#pragma once
// A temporary program folder for tests: the two ini files, the operator's data and work
// folders, and the four databases with the program's schema, opened on the workspace.

#include "app/Schema.h"

#include <QString>
#include <QTemporaryDir>

class DatiDiProva {
public:
    // With apri, the databases are created and opened; otherwise only the folders and inis.
    explicit DatiDiProva(bool apri = true, const QString& operatore = QStringLiteral("PROVA"));
    ~DatiDiProva();

    QString radice() const { return m_dir.path() + QLatin1Char('/'); }
    QString dirDati() const { return radice() + QStringLiteral("dati/"); }
    QString dirLavoro() const { return radice() + QStringLiteral("lavoro/"); }
    QString operatore() const { return m_operatore; }
    QString iniProgramma() const { return radice() + QStringLiteral("tarsendo.ini"); }
    QString iniComune() const { return radice() + QStringLiteral("comune.ini"); }

    // Writes a key into the program (or shared) ini.
    void ini(const QString& sezione, const QString& chiave, const QString& valore, bool comune = false) const;
    // Writes a whole file below the folder (the path is relative to it).
    QString scrivi(const QString& relativo, const QByteArray& contenuto) const;

    // Creates the four database files with the schema (when missing) and opens them.
    void apriDatabase();
    void chiudiDatabase();

private:
    QTemporaryDir m_dir;
    QString m_operatore;
};

// Runs a statement on the database file through a connection of its own, as another copy of the
// program on the same files would; false (with a test failure) when it did not run.
bool EseguiDaAltraCopia(const QString& file, const QString& sql);
