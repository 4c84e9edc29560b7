/*
 * Answers small questions about the user, the folders, the running program and the kernel, and
 * does the file work of creating a folder and replacing a whole file. The functions stand alone
 * and share no state beyond what the process itself holds, such as its current folder. Failures
 * come back in the result, and some functions also give a numeric code or an Italian text through
 * an optional pointer.
 */
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// An empty path stays empty: adding the slash would turn an unknown folder into the root.
QString conBarra(QString s)
{
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}
} // namespace

QString NomeUtente()
{
    // The account's name from the password database, as the logon name was; the
    // environment only when the account has no entry.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // USER is tried before LOGNAME, and an empty variable counts as unset.
    for (const char* nome : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(nome);
        if (!v.isEmpty()) return v;
    }
    return QString();
}

QString CartellaSistema()
{
    QString c = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid by the XDG rules and is ignored.
    if (c.isEmpty() || !QDir::isAbsolutePath(c)) c = QDir::homePath() + QStringLiteral("/.config");
    while (c.size() > 1 && c.endsWith(QLatin1Char('/'))) c.chop(1);
    return c;
}

QString RadiceUnita()
{
    return conBarra(QDir::homePath());
}

QString CartellaCorrente()
{
    return conBarra(QDir::currentPath());
}

bool CambiaCartellaCorrente(const QString& cartella)
{
    // The current folder belongs to the whole process, so relative paths used elsewhere change
    // their meaning with it.
    return !cartella.isEmpty() && QDir::setCurrent(cartella);
}

bool EsisteFile(const QString& percorso)
{
    if (percorso.isEmpty()) return false;
    const QFileInfo fi(percorso);
    // QFileInfo follows links, so a broken link or a link to a folder gives false.
    return fi.exists() && fi.isFile();
}

bool EsisteCartella(const QString& percorso)
{
    if (percorso.isEmpty()) return false;
    return QFileInfo(percorso).isDir();
}

QString PrimaVoce(const QString& modello, bool conCartelle, int* errore)
{
    if (errore) *errore = 0;
    if (modello.isEmpty() || modello.contains(QChar(0))) {
        if (errore) *errore = 52;
        return QString();
    }
    QString testo = modello;
    testo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int barra = testo.lastIndexOf(QLatin1Char('/'));
    // For "docs\*.txt" the slash is at index 4, which gives the folder "docs" and the name
    // "*.txt". A slash at index 0 needs its own case, because left(0) would lose the root.
    const QString cartella = barra < 0 ? QStringLiteral(".") : (barra == 0 ? QStringLiteral("/") : testo.left(barra));
    const QString nome = testo.mid(barra + 1);
    // A path that ends in a slash names no entry, which is an empty result and not an error.
    if (nome.isEmpty()) return QString();
    if (cartella.contains(QLatin1Char('*')) || cartella.contains(QLatin1Char('?'))) {
        if (errore) *errore = 52;
        return QString();
    }
    const bool jolly = nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?'));
    if (!jolly) {
        const QFileInfo fi(cartella + QLatin1Char('/') + nome);
        if (fi.isFile() || (conCartelle && fi.isDir())) return nome;
        return QString();
    }
    QDir dir(cartella);
    // Hidden lets names that start with a dot match; NoDotAndDotDot below keeps "." and ".." from
    // answering a "*".
    QDir::Filters filtri = QDir::Files | QDir::Hidden | QDir::System;
    if (conCartelle) filtri |= QDir::Dirs | QDir::NoDotAndDotDot;
    const QStringList voci = dir.entryList(QStringList{nome}, filtri, QDir::Name);
    return voci.isEmpty() ? QString() : voci.first();
}

QString NomeEseguibile()
{
    const QString f = QCoreApplication::applicationFilePath();
    if (!f.isEmpty()) return QFileInfo(f).fileName();
    return QCoreApplication::applicationName();
}

QString CartellaEseguibile()
{
    QString d = QCoreApplication::applicationDirPath();
    if (d.isEmpty()) d = QDir::currentPath();
    return conBarra(d);
}

quint32 ValoreVersioneSistema()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const auto m = re.match(QSysInfo::kernelVersion());
    if (!m.hasMatch()) return 0;
    const quint32 maggiore = m.captured(1).toUInt() & 0xFF;
    const quint32 minore = m.captured(2).toUInt() & 0xFF;
    // Kernel 6.8 gives 0x06080806: 0x0806 in the lower half and 0x0608 in the upper.
    return maggiore | (minore << 8) | (((maggiore << 8) | minore) << 16);
}

bool CreaCartella(const QString& percorso, int* errore, QString* descrizione)
{
    const QByteArray nativo = QFile::encodeName(percorso);
    if (!nativo.isEmpty() && ::mkdir(nativo.constData(), 0777) == 0) return true;
    // An empty path never reaches mkdir, so errno would be stale; it counts as not found.
    const int e = nativo.isEmpty() ? ENOENT : errno;
    // A folder that is already there is a success, while a plain file of that name ends as code
    // 75.
    if (e == EEXIST && QFileInfo(percorso).isDir()) return true;
    const bool nonTrovato = (e == ENOENT || e == ENOTDIR);
    if (errore) *errore = nonTrovato ? 76 : 75;
    if (descrizione)
        *descrizione = nonTrovato ? QStringLiteral("Impossibile trovare il percorso")
                                  : QStringLiteral("Errore di accesso al percorso/file");
    return false;
}

bool ScriviFileIntero(const QString& percorso, const QByteArray& dati, QString* motivo)
{
    QSaveFile f(percorso);
    // When no temporary can be made beside the file, the open fails instead of writing over the
    // old content.
    f.setDirectWriteFallback(false);
    // Unbuffered, so each write reaches the system here: a write cut short by a full disk
    // comes back short with no reason, and the next one for the rest fails with it. Through
    // the buffer the short write would surface at the flush, as an unnamed error.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 fatto = 0;
    // A write may take only part of the bytes, so each pass goes on from fatto. Empty data skips
    // the loop and commits an empty file.
    while (ok && fatto < dati.size()) {
        const qint64 n = f.write(dati.constData() + fatto, dati.size() - fatto);
        if (n <= 0) ok = false;
        else fatto += n;
    }
    // commit() alone would rename a file whose last write failed.
    if (ok) ok = f.flush();
    if (ok) ok = f.commit();
    if (ok) return true;
    // The reason is read before cancelWriting, which sets an error of its own.
    if (motivo) *motivo = f.error() == QFileDevice::NoError ? QStringLiteral("scrittura incompleta") : f.errorString();
    f.cancelWriting();
    return false;
}
