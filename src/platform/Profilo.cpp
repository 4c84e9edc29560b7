#include "platform/Profilo.h"

#include "platform/Sistema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Windows-1252 for 0x80..0x9F; the rest of the byte range is Latin-1. The five bytes the code
// page leaves undefined stand for the control character of the same number, as Windows decodes
// them, so they come back as the same byte.
const char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString daCp1252(const QByteArray& byte)
{
    QString r;
    r.reserve(byte.size());
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        r.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252[b - 0x80]) : QChar(b));
    }
    return r;
}

// The file as lines of bytes, each with its own line end, so that a write can give back every
// line it does not change exactly as read (bytes that no decoding would give back included).
struct FileIni {
    QList<QByteArray> byte;   // each line without its end
    QList<QByteArray> fine;   // each line's end: "\r\n", "\n", or "" for a last line without one
    QStringList righe;        // each line decoded, for the look-ups
    bool utf8 = true;
    QString errore;           // non-empty: the file exists but could not be read
    QByteArray finelinea = "\r\n";
};

FileIni leggi(const QString& percorso)
{
    FileIni f;
    QFile file(percorso);
    if (!QFileInfo::exists(percorso)) return f;
    if (!file.open(QIODevice::ReadOnly)) {
        f.errore = file.errorString();
        return f;
    }
    const QByteArray tutto = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        f.errore = file.errorString();
        return f;
    }
    if (!tutto.contains("\r\n") && tutto.contains('\n')) f.finelinea = "\n";
    DecodificaTesto(tutto, &f.utf8);
    qsizetype inizio = 0;
    while (inizio < tutto.size()) {
        qsizetype a = tutto.indexOf('\n', inizio);
        QByteArray fine = "\n";
        if (a < 0) {
            a = tutto.size();
            fine.clear();
        }
        qsizetype b = a;
        if (!fine.isEmpty() && b > inizio && tutto.at(b - 1) == '\r') {
            --b;
            fine = "\r\n";
        }
        f.byte << tutto.mid(inizio, b - inizio);
        f.fine << fine;
        inizio = a + 1;
    }
    // One encoding for the whole file.
    for (const QByteArray& riga : f.byte) f.righe << (f.utf8 ? QString::fromUtf8(riga) : daCp1252(riga));
    if (!f.righe.isEmpty() && f.righe.first().startsWith(QChar(0xFEFF))) f.righe.first().remove(0, 1);
    return f;
}

// Replaces line i, or inserts a new one before it (i may be the count), with the text in the
// file's encoding; the lines around keep their bytes.
void scriviRiga(FileIni& f, qsizetype i, const QString& testo, bool nuova)
{
    const QByteArray b = CodificaTesto(testo, f.utf8);
    if (!nuova) {
        f.byte[i] = b;
        f.righe[i] = testo;
        return;
    }
    if (i > 0 && f.fine[i - 1].isEmpty()) f.fine[i - 1] = f.finelinea;
    f.byte.insert(i, b);
    f.fine.insert(i, f.finelinea);
    f.righe.insert(i, testo);
}

// Section header name, or a null string when the line is not a header.
QString nomeSezione(const QString& riga)
{
    const QString t = riga.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    const int fine = t.indexOf(QLatin1Char(']'));
    if (fine < 0) return QString();
    return t.mid(1, fine - 1).trimmed();
}

bool chiaveDi(const QString& riga, QString* chiave, QString* valore)
{
    const int uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0) return false;
    const QString t = riga.trimmed();
    if (t.startsWith(QLatin1Char(';'))) return false;
    *chiave = riga.left(uguale).trimmed();
    if (valore) *valore = riga.mid(uguale + 1).trimmed();
    return true;
}

// Index of the section header, or -1.
int trovaSezione(const FileIni& f, const QString& sezione)
{
    for (int i = 0; i < f.righe.size(); ++i) {
        const QString n = nomeSezione(f.righe[i]);
        if (!n.isNull() && n.compare(sezione, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}
} // namespace

QString DecodificaTesto(const QByteArray& byte, bool* eraUtf8)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(byte);
    if (!dec.hasError()) {
        if (eraUtf8) *eraUtf8 = true;
        return s;
    }
    if (eraUtf8) *eraUtf8 = false;
    return daCp1252(byte);
}

QByteArray CodificaTesto(const QString& testo, bool utf8)
{
    if (utf8) return testo.toUtf8();
    QByteArray r;
    r.reserve(testo.size());
    for (const QChar ch : testo) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        int trovato = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252[i] == u) trovato = i;
        r.append(trovato >= 0 ? char(0x80 + trovato) : '?');
    }
    return r;
}

QString GetPrivateProfileString(const QString& sezione, const QString& chiave, const QString& predefinito,
                                const QString& file)
{
    const FileIni f = leggi(file);
    const int s = trovaSezione(f, sezione);
    if (s < 0) return predefinito;
    for (int i = s + 1; i < f.righe.size(); ++i) {
        if (!nomeSezione(f.righe[i]).isNull()) break;
        QString k, v;
        if (chiaveDi(f.righe[i], &k, &v) && k.compare(chiave, Qt::CaseInsensitive) == 0) {
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                                  (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return predefinito;
}

QStringList ChiaviSezione(const QString& sezione, const QString& file)
{
    const FileIni f = leggi(file);
    QStringList r;
    const int s = trovaSezione(f, sezione);
    if (s < 0) return r;
    for (int i = s + 1; i < f.righe.size(); ++i) {
        if (!nomeSezione(f.righe[i]).isNull()) break;
        QString k;
        if (chiaveDi(f.righe[i], &k, nullptr)) r << k;
    }
    return r;
}

bool WritePrivateProfileString(const QString& sezione, const QString& chiave, const QString& valore,
                               const QString& file, QString* motivo)
{
    auto fallita = [motivo](const QString& perche) {
        if (motivo) *motivo = perche;
        return false;
    };
    // A line break would end the line early and the rest would read as keys or sections of
    // its own; "]" and "=" would end a name early.
    auto interruzione = [](const QString& t) { return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')); };
    auto nomeValido = [&](const QString& t) {
        return !interruzione(t) && !t.contains(QLatin1Char(']')) && !t.contains(QLatin1Char('='));
    };
    if (!nomeValido(sezione)) return fallita(QStringLiteral("Nome di sezione non valido: ") + sezione);
    if (!nomeValido(chiave)) return fallita(QStringLiteral("Nome di chiave non valido: ") + chiave);
    if (interruzione(valore)) return fallita(QStringLiteral("Il valore di ") + chiave + QStringLiteral(" contiene un a capo"));

    FileIni f = leggi(file);
    // Writing over a file that could not be read would leave it holding this key alone.
    if (!f.errore.isEmpty()) return fallita(file + QStringLiteral(": ") + f.errore);
    const QString nuova = chiave + QLatin1Char('=') + valore;
    const int s = trovaSezione(f, sezione);
    if (s < 0) {
        if (!f.righe.isEmpty() && !f.righe.last().trimmed().isEmpty()) scriviRiga(f, f.righe.size(), QString(), true);
        scriviRiga(f, f.righe.size(), QLatin1Char('[') + sezione + QLatin1Char(']'), true);
        scriviRiga(f, f.righe.size(), nuova, true);
    } else {
        int ultima = s; // last non-blank line of the section
        bool fatto = false;
        for (int i = s + 1; i < f.righe.size(); ++i) {
            if (!nomeSezione(f.righe[i]).isNull()) break;
            QString k;
            if (chiaveDi(f.righe[i], &k, nullptr) && k.compare(chiave, Qt::CaseInsensitive) == 0) {
                scriviRiga(f, i, nuova, false);
                fatto = true;
                break;
            }
            if (!f.righe[i].trimmed().isEmpty()) ultima = i;
        }
        if (!fatto) scriviRiga(f, ultima + 1, nuova, true);
    }
    QByteArray byte;
    for (qsizetype i = 0; i < f.byte.size(); ++i) byte += f.byte[i] + f.fine[i];
    QString perche;
    if (!ScriviFileIntero(file, byte, &perche)) return fallita(file + QStringLiteral(": ") + perche);
    return true;
}
