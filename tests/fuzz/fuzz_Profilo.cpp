// Ini files edited by hand: any bytes are read without a fault; the text decoding gives the
// same bytes back; a key written reads back as written and every other key of the file keeps
// its value.
#include "Fuzz.h"
#include "platform/Profilo.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <unistd.h>

namespace {

QString FileProva()
{
    static const QString file = QDir::tempPath() + QStringLiteral("/fuzz_profilo_%1.ini").arg(getpid());
    return file;
}

// Every section name and key the file shows, with the value each reads as.
QMap<QPair<QString, QString>, QString> Valori(const QString& testo, const QString& file)
{
    QMap<QPair<QString, QString>, QString> valori;
    static const QRegularExpression sezione(QStringLiteral(R"(^\s*\[([^\]\r\n]*)\])"), QRegularExpression::MultilineOption);
    for (auto it = sezione.globalMatch(testo); it.hasNext();) {
        const QString nome = it.next().captured(1);
        for (const QString& chiave : ChiaviSezione(nome, file))
            valori.insert({nome.toUpper(), chiave.toUpper()}, GetPrivateProfileString(nome, chiave, QStringLiteral("?"), file));
        if (valori.size() > 200) break;
    }
    return valori;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QByteArray byte = ByteFuzz(dati, n);
    bool utf8 = false;
    const QString testo = DecodificaTesto(byte, &utf8);
    Pretendi(CodificaTesto(testo, utf8) == byte, "decoded text encodes back to its bytes");

    const QString file = FileProva();
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(byte);
    }
    const auto prima = Valori(testo, file);

    const QString sezione = QStringLiteral("ZFUZZ");
    const QString valore = QStringLiteral("valore \u00e8 scritto");
    QString motivo;
    Pretendi(WritePrivateProfileString(sezione, QStringLiteral("Chiave"), valore, file, &motivo), "a write succeeds",
             motivo);
    Pretendi(GetPrivateProfileString(sezione, QStringLiteral("Chiave"), {}, file) == valore, "a key written reads back");

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const auto dopo = Valori(DecodificaTesto(f.readAll()), file);
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        if (it.key().first.trimmed().compare(sezione, Qt::CaseInsensitive) == 0) continue;
        Pretendi(dopo.value(it.key()) == it.value(), "every other key keeps its value",
                 it.key().first + QLatin1Char('/') + it.key().second + QStringLiteral(": ") + it.value() + " -> " +
                     dopo.value(it.key()));
    }
    return 0;
}
