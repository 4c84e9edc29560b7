/*
 * Turns each workbook call into one JSON line written to a child Python process, then blocks until
 * one JSON line comes back. avvia has to succeed before anything else: it starts the process and
 * sends the opening request. Later calls go through chiedi, which pairs request and reply by order
 * alone and keeps the failure text for errore. Process ids reported at opening go into a list that
 * outlives the workbooks.
 */
#include "platform/FoglioCalcoloLibreOffice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

QList<UfficioFoglioCalcolo>& uffici()
{
    static QList<UfficioFoglioCalcolo> u;
    return u;
}

// The program shows nothing (the offscreen platform, or no display at all).
bool senzaSchermo()
{
    // A prefix match, since Qt accepts options after the platform name.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return true;
    // Either display variable is enough, so both must be empty.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

constexpr int kAttesaAvvioMs = 90000;  // the office's first start makes its profile
constexpr int kAttesaMs = 60000;
const QString kInterprete = QStringLiteral("/usr/bin/python3");

class CartellaLibreOffice : public CartellaFoglioCalcolo {
public:
    ~CartellaLibreOffice() override
    {
        // A bridge that never started or has already ended has nobody to ask.
        if (m_ponte.state() == QProcess::NotRunning) return;
        // No reply is awaited here; the exit of the process is the answer. Writing and exiting may
        // each take up to 60 s, so destruction can block.
        chiedi({{QStringLiteral("op"), QStringLiteral("fine")}}, kAttesaMs, false);
        if (!m_ponte.waitForFinished(kAttesaMs)) m_ponte.kill();
    }

    // errore is written without a check, so it must not be null.
    bool avvia(const QString& percorso, bool nascosto, QString* errore)
    {
        const QString ponte = PonteFoglioCalcolo();
        if (ponte.isEmpty() || !QFileInfo::exists(kInterprete)) {
            *errore = QStringLiteral("PROGRAMMA DI CALCOLO NON DISPONIBILE");
            return false;
        }
        QStringList argomenti{ponte};
        if (nascosto) argomenti << QStringLiteral("--nascosto");
        if (senzaSchermo()) argomenti << QStringLiteral("--headless");
        // Replies come on standard output; error text merged into it would be read as a reply.
        m_ponte.setProcessChannelMode(QProcess::SeparateChannels);
        m_ponte.start(kInterprete, argomenti);
        if (!m_ponte.waitForStarted(kAttesaMs)) {
            *errore = m_ponte.errorString();
            return false;
        }
        const QJsonObject r = chiedi({{QStringLiteral("op"), QStringLiteral("apri")}, {QStringLiteral("file"), percorso}},
                                     kAttesaAvvioMs);
        UfficioFoglioCalcolo u;
        // JSON numbers are doubles, exact up to 2^53, so process ids survive the conversion.
        for (const auto& p : r.value(QStringLiteral("processi")).toArray()) u.processi << qint64(p.toDouble());
        u.tubo = r.value(QStringLiteral("tubo")).toString();
        // Recorded before the result is tested, so an office that started but could not open the
        // file is listed too.
        if (!u.processi.isEmpty()) uffici() << u;
        if (!r.value(QStringLiteral("ok")).toBool()) {
            *errore = m_errore;
            return false;
        }
        return true;
    }

    QStringList fogli() override
    {
        QStringList r;
        // A failed request has no such array and gives an empty list, with the reason in errore.
        for (const auto& v : chiedi({{QStringLiteral("op"), QStringLiteral("fogli")}}).value(QStringLiteral("fogli")).toArray())
            r << v.toString();
        return r;
    }
    bool scrivi(int foglio, int riga, int colonna, const QVariant& valore) override
    {
        QJsonObject q = cella(QStringLiteral("scrivi"), foglio, riga, colonna);
        q.insert(QStringLiteral("valore"), QJsonValue::fromVariant(valore));
        return chiedi(q).value(QStringLiteral("ok")).toBool();
    }
    QVariant leggi(int foglio, int riga, int colonna) override
    {
        const QJsonObject r = chiedi(cella(QStringLiteral("leggi"), foglio, riga, colonna));
        const QJsonValue v = r.value(QStringLiteral("valore"));
        if (v.isDouble()) return v.toDouble();
        // A failed request or a value that is not text comes out as an empty string.
        return v.toString();
    }
    bool ricalcola() override { return semplice(QStringLiteral("ricalcola")); }
    bool mostra() override { return semplice(QStringLiteral("mostra")); }
    bool chiudi(Chiusura modo) override
    {
        const QString m = modo == Chiusura::Salva      ? QStringLiteral("salva")
                          : modo == Chiusura::NonSalvare ? QStringLiteral("no")
                                                          : QStringLiteral("utente");
        return chiedi({{QStringLiteral("op"), QStringLiteral("chiudi")}, {QStringLiteral("modo"), m}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    QString errore() const override { return m_errore; }

private:
    static QJsonObject cella(const QString& op, int foglio, int riga, int colonna)
    {
        return {{QStringLiteral("op"), op},
                {QStringLiteral("foglio"), foglio},
                {QStringLiteral("riga"), riga},
                {QStringLiteral("colonna"), colonna}};
    }
    bool semplice(const QString& op) { return chiedi({{QStringLiteral("op"), op}}).value(QStringLiteral("ok")).toBool(); }

    QJsonObject chiedi(const QJsonObject& richiesta, int attesa = kAttesaMs, bool risposta = true)
    {
        // Compact form has no raw line breaks, and those inside strings are escaped, so the added
        // one ends exactly one request.
        m_ponte.write(QJsonDocument(richiesta).toJson(QJsonDocument::Compact) + '\n');
        // The wait also returns false when nothing is left to write, hence the second test.
        if (!m_ponte.waitForBytesWritten(attesa) && m_ponte.bytesToWrite() > 0) return guasto();
        if (!risposta) return {};
        // A reply may arrive in pieces; the wait starts again with each, so attesa limits the
        // silence, not the total time.
        while (!m_ponte.canReadLine())
            if (!m_ponte.waitForReadyRead(attesa)) return guasto();
        // A line that is not a JSON object parses to an empty one, which counts as a failure with
        // the default text.
        const QJsonObject r = QJsonDocument::fromJson(m_ponte.readLine()).object();
        if (!r.value(QStringLiteral("ok")).toBool())
            m_errore = r.value(QStringLiteral("errore")).toString(QStringLiteral("RISPOSTA NON VALIDA"));
        return r;
    }
    // Shaped like a refused reply, so callers test only "ok".
    QJsonObject guasto()
    {
        m_errore = QStringLiteral("IL PROGRAMMA DI CALCOLO NON RISPONDE");
        return {{QStringLiteral("ok"), false}};
    }

    QProcess m_ponte;
    // Not cleared by a later success, so it is meaningful only right after a failed call.
    QString m_errore;
};

} // namespace

QString PonteFoglioCalcolo(const QString& cartellaProgramma)
{
    const QString cartella =
        cartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath() : cartellaProgramma;
    // Beside the program; the tests one folder below the build, the launcher two.
    for (const char* su : {"/", "/../", "/../../"}) {
        const QString p = cartella + QLatin1String(su) + QStringLiteral("tarsendo-foglio.py");
        // The nearest folder wins, and the canonical path drops the "/../" steps.
        if (QFileInfo::exists(p)) return QFileInfo(p).canonicalFilePath();
    }
    return QString();
}

QList<UfficioFoglioCalcolo> UfficiFoglioCalcoloAvviati()
{
    return uffici();
}

std::unique_ptr<CartellaFoglioCalcolo> ApriCartellaLibreOffice(const QString& percorso, bool nascosta, QString* errore)
{
    auto c = std::make_unique<CartellaLibreOffice>();
    QString e;
    // On failure the object is destroyed on return, and its destructor ends a bridge still
    // running.
    if (!c->avvia(percorso, nascosta, &e)) {
        if (errore) *errore = e;
        return nullptr;
    }
    return c;
}
