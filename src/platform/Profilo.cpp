#include "platform/Profilo.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
// Windows-1252 for 0x80..0x9F; the rest of the byte range is Latin-1.
const char16_t kCp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                              0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

struct FileIni {
    QStringList righe;
    bool utf8 = true;
    bool esiste = false;
    QString finelinea = QStringLiteral("\r\n");
};

FileIni leggi(const QString& percorso)
{
    FileIni f;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return f;
    f.esiste = true;
    const QByteArray byte = file.readAll();
    if (!byte.contains("\r\n") && byte.contains('\n')) f.finelinea = QStringLiteral("\n");
    QString testo = DecodificaTesto(byte, &f.utf8);
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    f.righe = testo.split(QLatin1Char('\n'));
    if (!f.righe.isEmpty() && f.righe.last().isEmpty()) f.righe.removeLast();
    return f;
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
    QString r;
    r.reserve(byte.size());
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        r.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252[b - 0x80]) : QChar(b));
    }
    return r;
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
            if (kCp1252[i] == u && u != 0xFFFD) trovato = i;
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
                               const QString& file)
{
    FileIni f = leggi(file);
    const QString nuova = chiave + QLatin1Char('=') + valore;
    int s = trovaSezione(f, sezione);
    if (s < 0) {
        if (!f.righe.isEmpty() && !f.righe.last().trimmed().isEmpty()) f.righe << QString();
        f.righe << QLatin1Char('[') + sezione + QLatin1Char(']') << nuova;
    } else {
        int ultima = s; // last non-blank line of the section
        bool fatto = false;
        for (int i = s + 1; i < f.righe.size(); ++i) {
            if (!nomeSezione(f.righe[i]).isNull()) break;
            QString k;
            if (chiaveDi(f.righe[i], &k, nullptr) && k.compare(chiave, Qt::CaseInsensitive) == 0) {
                f.righe[i] = nuova;
                fatto = true;
                break;
            }
            if (!f.righe[i].trimmed().isEmpty()) ultima = i;
        }
        if (!fatto) f.righe.insert(ultima + 1, nuova);
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QString testo = f.righe.join(f.finelinea) + f.finelinea;
    const QByteArray byte = CodificaTesto(testo, f.utf8);
    // commit() alone can report success after a buffered write that never reached the disk,
    // and would then replace the file with a truncated one.
    if (out.write(byte) != byte.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
