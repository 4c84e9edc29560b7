#include "platform/FoglioCalcoloLibreOffice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

constexpr int kAttesaAvvioMs = 90000;  // the office's first start makes its profile
constexpr int kAttesaMs = 60000;
const QString kInterprete = QStringLiteral("/usr/bin/python3");

class CartellaLibreOffice : public CartellaFoglioCalcolo {
public:
    ~CartellaLibreOffice() override
    {
        if (m_ponte.state() == QProcess::NotRunning) return;
        chiedi({{QStringLiteral("op"), QStringLiteral("fine")}}, kAttesaMs, false);
        if (!m_ponte.waitForFinished(kAttesaMs)) m_ponte.kill();
    }

    bool avvia(const QString& percorso, bool nascosto, QString* errore)
    {
        const QString ponte = PonteFoglioCalcolo();
        if (ponte.isEmpty() || !QFileInfo::exists(kInterprete)) {
            *errore = QStringLiteral("PROGRAMMA DI CALCOLO NON DISPONIBILE");
            return false;
        }
        QStringList argomenti{ponte};
        if (nascosto) argomenti << QStringLiteral("--nascosto");
        m_ponte.setProcessChannelMode(QProcess::SeparateChannels);
        m_ponte.start(kInterprete, argomenti);
        if (!m_ponte.waitForStarted(kAttesaMs)) {
            *errore = m_ponte.errorString();
            return false;
        }
        const QJsonObject r = chiedi({{QStringLiteral("op"), QStringLiteral("apri")}, {QStringLiteral("file"), percorso}},
                                     kAttesaAvvioMs);
        if (!r.value(QStringLiteral("ok")).toBool()) {
            *errore = m_errore;
            return false;
        }
        return true;
    }

    QStringList fogli() override
    {
        QStringList r;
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
        m_ponte.write(QJsonDocument(richiesta).toJson(QJsonDocument::Compact) + '\n');
        if (!m_ponte.waitForBytesWritten(attesa) && m_ponte.bytesToWrite() > 0) return guasto();
        if (!risposta) return {};
        while (!m_ponte.canReadLine())
            if (!m_ponte.waitForReadyRead(attesa)) return guasto();
        const QJsonObject r = QJsonDocument::fromJson(m_ponte.readLine()).object();
        if (!r.value(QStringLiteral("ok")).toBool())
            m_errore = r.value(QStringLiteral("errore")).toString(QStringLiteral("RISPOSTA NON VALIDA"));
        return r;
    }
    QJsonObject guasto()
    {
        m_errore = QStringLiteral("IL PROGRAMMA DI CALCOLO NON RISPONDE");
        return {{QStringLiteral("ok"), false}};
    }

    QProcess m_ponte;
    QString m_errore;
};

} // namespace

QString PonteFoglioCalcolo()
{
    const QString cartella = QCoreApplication::applicationDirPath();
    for (const QString& p : {cartella + QStringLiteral("/tarsendo-foglio.py"), cartella + QStringLiteral("/../tarsendo-foglio.py")})
        if (QFileInfo::exists(p)) return QFileInfo(p).canonicalFilePath();
    return QString();
}

std::unique_ptr<CartellaFoglioCalcolo> ApriCartellaLibreOffice(const QString& percorso, QString* errore, bool nascosto)
{
    auto c = std::make_unique<CartellaLibreOffice>();
    QString e;
    if (!c->avvia(percorso, nascosto, &e)) {
        if (errore) *errore = e;
        return nullptr;
    }
    return c;
}
