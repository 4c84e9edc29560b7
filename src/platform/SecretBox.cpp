#include "platform/SecretBox.h"

#include "platform/Sistema.h"

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

const QString kMark = QStringLiteral("sb1:");
const QString kServizio = QStringLiteral("tarsendo");
const QString kVoce = QStringLiteral("secretbox-key");
// A keyring that answers on the bus may still ask the user to unlock it: wait that long at most.
constexpr int kAttesaPortachiaviMs = 15000;
constexpr int kAttesaBusMs = 2000;

enum class Fonte { Utente, SoloFile, Iniettata };

struct Stato {
    Fonte fonte = Fonte::Utente;
    QString file;                    // key file (SoloFile), empty for the default one
    bool cercata = false;            // the user's key was looked up in this run
    std::vector<QByteArray> chiavi;  // the key that seals first; others only open
};

Stato& stato()
{
    static Stato s;
    return s;
}

bool sodiumPronto()
{
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}

void dimentica(std::vector<QByteArray>& chiavi)
{
    for (QByteArray& k : chiavi) sodium_memzero(k.data(), size_t(k.size()));
    chiavi.clear();
}

QByteArray nuovaChiave()
{
    QByteArray k(SecretBox::kKeySize, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    return k;
}

// ---- Key file ---------------------------------------------------------------------------------

// The key of the file (base64 on one line); nothing when missing or not a key. A file that
// others could read is first closed to them.
std::optional<QByteArray> leggiFile(const QString& percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_mode & (S_IRWXG | S_IRWXO)) ::fchmod(fd, S_IRUSR | S_IWUSR);
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    QByteArray testo(buffer, int(n));
    sodium_memzero(buffer, sizeof buffer);
    auto decodifica = QByteArray::fromBase64Encoding(testo.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    sodium_memzero(testo.data(), size_t(testo.size()));
    if (!decodifica || decodifica.decoded.size() != SecretBox::kKeySize) return std::nullopt;
    return decodifica.decoded;
}

// Writes a new key file readable by the user only; false when it exists or cannot be written.
// The key is written to a private temporary file first and linked in place whole, so a run that
// starts at the same moment reads either no file or the complete one.
bool scriviFile(const QString& percorso, const QByteArray& chiave)
{
    // A folder made here is the user's only; one that exists is left as it is.
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (!QFileInfo::exists(cartella)) {
        if (!QDir().mkpath(cartella)) return false;
        ::chmod(QFile::encodeName(cartella).constData(), S_IRWXU);
    }
    const QByteArray nome = QFile::encodeName(percorso);
    QByteArray temporaneo = nome + ".XXXXXX";
    const int fd = ::mkostemp(temporaneo.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    QByteArray testo = chiave.toBase64() + '\n';
    bool scritto = ::write(fd, testo.constData(), size_t(testo.size())) == testo.size() && ::fsync(fd) == 0;
    sodium_memzero(testo.data(), size_t(testo.size()));
    ::close(fd);
    scritto = scritto && ::link(temporaneo.constData(), nome.constData()) == 0;
    ::unlink(temporaneo.constData());
    return scritto;
}

// The key of the file, made when the file does not exist yet (two runs at once agree on the
// file that the first one wrote).
std::optional<QByteArray> chiaveDelFile(const QString& percorso, bool crea)
{
    if (auto k = leggiFile(percorso)) return k;
    if (!crea || QFileInfo::exists(percorso)) return std::nullopt;
    const QByteArray k = nuovaChiave();
    if (scriviFile(percorso, k)) return k;
    return leggiFile(percorso);
}

// ---- Keyring ----------------------------------------------------------------------------------

// True when a keyring service answers on the session bus. Without a session bus nothing is
// started (no auto-launch): the address must be known or the user's bus socket must exist.
bool portachiaviRaggiungibile()
{
    if (!QCoreApplication::instance()) return false;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))) return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // The bus answers at once; a bus that does not is taken as no keyring.
    QDBusInterface daemon(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                          QStringLiteral("org.freedesktop.DBus"), bus);
    daemon.setTimeout(kAttesaBusMs);
    const QStringList servizi{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                              QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};
    for (const QString& s : servizi) {
        const QDBusReply<bool> c_e = daemon.call(QStringLiteral("NameHasOwner"), s);
        if (!c_e.isValid()) return false;
        if (c_e.value()) return true;
    }
    const QDBusReply<QStringList> attivabili = daemon.call(QStringLiteral("ListActivatableNames"));
    if (!attivabili.isValid()) return false;
    for (const QString& s : servizi)
        if (attivabili.value().contains(s)) return true;
    return false;
}

// Runs a keyring job to its end or to the time limit; false on the limit.
bool attendi(QKeychain::Job* job)
{
    QEventLoop ciclo;
    bool finito = false;
    QObject::connect(job, &QKeychain::Job::finished, &ciclo, [&] {
        finito = true;
        ciclo.quit();
    });
    QTimer::singleShot(kAttesaPortachiaviMs, &ciclo, &QEventLoop::quit);
    job->start();
    if (!finito) ciclo.exec();
    return finito;
}

enum class EsitoPortachiavi { Trovata, Assente, NonDisponibile };

EsitoPortachiavi leggiPortachiavi(QByteArray& chiave)
{
    auto* job = new QKeychain::ReadPasswordJob(kServizio);
    job->setAutoDelete(false);
    job->setKey(kVoce);
    job->setInsecureFallback(false);
    if (!attendi(job)) {
        job->setAutoDelete(true);  // it deletes itself once it ends
        return EsitoPortachiavi::NonDisponibile;
    }
    EsitoPortachiavi r = EsitoPortachiavi::NonDisponibile;
    if (job->error() == QKeychain::NoError) {
        QByteArray dati = job->binaryData();
        if (dati.size() == SecretBox::kKeySize) {
            chiave = dati;
            r = EsitoPortachiavi::Trovata;
        } else {
            r = EsitoPortachiavi::Assente;
        }
        sodium_memzero(dati.data(), size_t(dati.size()));
    } else if (job->error() == QKeychain::EntryNotFound) {
        r = EsitoPortachiavi::Assente;
    }
    delete job;
    return r;
}

bool scriviPortachiavi(const QByteArray& chiave)
{
    auto* job = new QKeychain::WritePasswordJob(kServizio);
    job->setAutoDelete(false);
    job->setKey(kVoce);
    job->setInsecureFallback(false);
    job->setBinaryData(chiave);
    if (!attendi(job)) {
        job->setAutoDelete(true);
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    delete job;
    return ok;
}

// The user's keys: the keyring's first when it answers, the key file's otherwise. A key file
// left by a run without keyring is taken into an empty keyring, and still opens what it sealed.
void cercaChiavi(Stato& s)
{
    s.cercata = true;
    const QString file = s.file.isEmpty() ? SecretBox::defaultKeyFile() : s.file;
    if (s.fonte == Fonte::Utente && portachiaviRaggiungibile()) {
        QByteArray k;
        const EsitoPortachiavi e = leggiPortachiavi(k);
        if (e == EsitoPortachiavi::Trovata) {
            s.chiavi.push_back(k);
            if (auto f = leggiFile(file); f && *f != k) s.chiavi.push_back(*f);
            return;
        }
        if (e == EsitoPortachiavi::Assente) {
            const auto f = leggiFile(file);
            const QByteArray nuova = f ? *f : nuovaChiave();
            if (scriviPortachiavi(nuova)) {
                s.chiavi.push_back(nuova);
                return;
            }
        }
    }
    if (auto f = chiaveDelFile(file, true)) s.chiavi.push_back(*f);
}

const std::vector<QByteArray>& chiavi()
{
    Stato& s = stato();
    if (!s.cercata && s.fonte != Fonte::Iniettata) cercaChiavi(s);
    return s.chiavi;
}

} // namespace

QString SecretBox::versionMark()
{
    return kMark;
}

QString SecretBox::defaultKeyFile()
{
    return CartellaSistema() + QStringLiteral("/tarsendo/secretbox.key");
}

bool SecretBox::isSealed(const QString& stored)
{
    if (!stored.startsWith(kMark)) return false;
    const auto corpo = QByteArray::fromBase64Encoding(stored.mid(kMark.size()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    return corpo && corpo.decoded.size() >= int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

std::optional<QString> SecretBox::seal(const QString& plain)
{
    if (!sodiumPronto()) return std::nullopt;
    const auto& k = chiavi();
    if (k.empty()) return std::nullopt;
    QByteArray m = plain.toUtf8();
    QByteArray corpo(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + m.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(corpo.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(m.constData()),
                          size_t(m.size()), nonce, reinterpret_cast<const unsigned char*>(k.front().constData()));
    sodium_memzero(m.data(), size_t(m.size()));
    return kMark + QString::fromLatin1(corpo.toBase64());
}

std::optional<QString> SecretBox::open(const QString& stored)
{
    if (!isSealed(stored)) return stored;
    if (!sodiumPronto()) return std::nullopt;
    const QByteArray corpo = QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1());
    const auto* nonce = reinterpret_cast<const unsigned char*>(corpo.constData());
    const size_t lunghezza = size_t(corpo.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray m(int(lunghezza - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    for (const QByteArray& k : chiavi()) {
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(m.data()), nonce + crypto_secretbox_NONCEBYTES,
                                       lunghezza, nonce, reinterpret_cast<const unsigned char*>(k.constData())) == 0) {
            const QString r = QString::fromUtf8(m);
            sodium_memzero(m.data(), size_t(m.size()));
            return r;
        }
    }
    return std::nullopt;
}

void SecretBox::setKey(const QByteArray& key)
{
    Stato& s = stato();
    dimentica(s.chiavi);
    s.cercata = false;
    s.file.clear();
    if (key.size() == kKeySize) {
        s.fonte = Fonte::Iniettata;
        s.chiavi.push_back(key);
    } else {
        s.fonte = Fonte::Utente;
    }
}

void SecretBox::useKeyFile(const QString& path)
{
    Stato& s = stato();
    dimentica(s.chiavi);
    s.cercata = false;
    s.fonte = Fonte::SoloFile;
    s.file = path;
}

void SecretBox::reset()
{
    Stato& s = stato();
    dimentica(s.chiavi);
    s.cercata = false;
    s.file.clear();
    s.fonte = Fonte::Utente;
}
