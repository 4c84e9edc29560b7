/*
 * Builds a throwaway installation below a temporary folder and points the program's global paths
 * at it. The constructor makes the folders and writes the ini keys before it opens anything;
 * apriDatabase() then derives the file names from those folders, creates what is missing and opens
 * each file on the shared workspace. The workspace and the path variables are global, so a second
 * fixture built while one is alive takes them over.
 */
#include "support/DatiDiProva.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "platform/Profilo.h"
#include "support/TransazioniAperte.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// A failing ASSERT_TRUE leaves just this function, which is void because the macro requires it;
// apriDatabase() still goes on to the next file.
void creaDb(const QString& file, DbSchema schema, const QString& alias)
{
    // A file from an earlier opening is reused, which lets a test close the databases and open
    // them again on the same data.
    if (!QFileInfo::exists(file)) {
        EsitoDb r = CreaFileDatabase(file);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    EsitoDb r = Workspace::predefinito().apri(alias, file);
    ASSERT_TRUE(r.ok) << r.errore.toStdString();
    r = CreaSchema(schema, Database(alias));
    ASSERT_TRUE(r.ok) << r.errore.toStdString();
}
} // namespace

DatiDiProva::DatiDiProva(bool apri, const QString& operatore) : m_operatore(operatore)
{
    QDir().mkpath(dirDati() + operatore);
    QDir().mkpath(dirLavoro() + operatore);
    // The operator's work folder as the start-up sets it: the lock files of the work tables go
    // there, not into the folder the test runs in (tests run side by side).
    gDirLavoro = dirLavoro() + operatore + QLatin1Char('/');
    ini(QStringLiteral("PATH"), QStringLiteral("FILE"), dirDati());
    ini(QStringLiteral("PATH"), QStringLiteral("WORK"), dirLavoro());
    ini(QStringLiteral("PATH"), QStringLiteral("Fileini"), iniComune());
    ini(QStringLiteral("BASE"), QStringLiteral("OPERATORE"), operatore);
    ini(QStringLiteral("PARAMETRI"), QStringLiteral("MANDATO"), QStringLiteral("9-9"), true);
    if (apri) apriDatabase();
}

DatiDiProva::~DatiDiProva()
{
    chiudiDatabase();
}

void DatiDiProva::ini(const QString& sezione, const QString& chiave, const QString& valore, bool comune) const
{
    WritePrivateProfileString(sezione, chiave, valore, comune ? iniComune() : iniProgramma());
}

QString DatiDiProva::scrivi(const QString& relativo, const QByteArray& contenuto) const
{
    const QString p = radice() + relativo;
    // QFile does not create missing folders, so the parent path has to exist before the open.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(contenuto);
    return p;
}

void DatiDiProva::apriDatabase()
{
    // Makes a repeated call possible: the aliases are released before they are opened again.
    chiudiDatabase();
    // The operator's own folder holds two of the data files, while the indices sit directly in the
    // data folder, outside any operator's.
    gNomeDbOperativo = dirDati() + m_operatore + QLatin1Char('/') + gFileDbOperativo;
    gNomeDbVisite = dirDati() + m_operatore + QLatin1Char('/') + gFileDbVisite;
    gNomeDbIndici = dirDati() + gFileDbIndici;
    gNomeDbLavoro = dirLavoro() + m_operatore + QLatin1Char('/') + gFileDbLavoro;
    creaDb(gNomeDbLavoro, DbSchema::Lavoro, gDbLavoro.alias());
    creaDb(gNomeDbOperativo, DbSchema::Operativo, gDbOperativo.alias());
    creaDb(gNomeDbVisite, DbSchema::Visite, gDbVisite.alias());
    creaDb(gNomeDbIndici, DbSchema::Indici, gDbIndici.alias());
    gApertoDbOperativo = gApertoDbLavoro = true;
}

void DatiDiProva::chiudiDatabase()
{
    // Closing would end it silently: a test that forgot one must say so.
    ControllaTransazioniChiuse("alla chiusura dei database");
    Workspace::predefinito().chiudiTutto();
    gApertoDbOperativo = gApertoDbLavoro = false;
}

bool EseguiDaAltraCopia(const QString& file, const QString& sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altra_copia"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        } else {
            ADD_FAILURE() << "cannot open " << file.toStdString();
        }
    }
    // Stands outside the block above so that the database object and its query are already
    // destroyed: Qt wants no user of a connection left when it is removed. The fixed name is then
    // free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("altra_copia"));
    return ok;
}
