#include "situation/SituazioniMemorizzate.h"

#include "app/Avvio.h"
#include "platform/DataOle.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QChar kSeparatore = QLatin1Char(';');
const QChar kVirgolette = QLatin1Char('"');
const QString kFineRiga = QStringLiteral("\r\n");
const QString kEstensione = QStringLiteral(".csv");

bool daQuotare(const QString& t)
{
    return t.contains(kSeparatore) || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
           t.startsWith(kVirgolette);
}

void aggiungiRiga(QString& testo, const QStringList& campi)
{
    for (const QString& c : campi) testo += CampoSituazioneMemorizzata(c) + kSeparatore;
    testo += kFineRiga;
}

// The records of the text: a line ends at a line break outside quotes (CR LF or LF alone).
QStringList righeDelTesto(const QString& testo)
{
    QStringList righe;
    QString riga;
    bool inVirgolette = false;
    bool inizioCampo = true;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (inVirgolette) {
            riga += c;
            if (c == kVirgolette) {
                if (i + 1 < testo.size() && testo.at(i + 1) == kVirgolette) {
                    riga += testo.at(++i);
                } else {
                    inVirgolette = false;
                }
            }
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\n')) {
            righe << riga;
            riga.clear();
            inizioCampo = true;
            continue;
        }
        if (c == kVirgolette && inizioCampo) inVirgolette = true;
        inizioCampo = c == kSeparatore;
        riga += c;
    }
    if (!riga.isEmpty()) righe << riga;
    return righe;
}

QStringList campiDellaRiga(QString riga)
{
    QStringList campi;
    // Each PrendiCampo takes one field and its ";"; the loop ends when none is left, or when
    // what is left is no whole field (a quoted text not followed by its ";").
    while (riga.contains(kSeparatore)) {
        const qsizetype prima = riga.size();
        QString campo = PrendiCampo(riga);
        if (riga.size() == prima) break;
        campi << std::move(campo);
    }
    return campi;
}

} // namespace

bool NomeSituazioneValido(const QString& nome)
{
    const QString t = nome.trimmed();
    for (const QChar c : t) {
        const bool cifra = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!(c.isLetter() || cifra || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-')))
            return false;
    }
    return t.size() <= kLunghezzaNomeSituazione;
}

QString FileSituazioneMemorizzata(const QString& prefisso, qint32 cliente, int dataFine, const QString& nome)
{
    if (cliente < 1 || cliente > kMassimoClienteMemorizzabile || !NomeSituazioneValido(nome)) return QString();
    return gDirLavoro + prefisso + QStringLiteral("%1").arg(cliente, 6, 10, QLatin1Char('0')) +
           DaDataOle(dataFine).toString(QStringLiteral("yyMMdd")) + nome.trimmed() + kEstensione;
}

QString CampoSituazioneMemorizzata(const QString& testo)
{
    if (!daQuotare(testo)) return testo;
    QString t = testo;
    t.replace(kVirgolette, QStringLiteral("\"\""));
    return kVirgolette + t + kVirgolette;
}

QString PrendiCampo(QString& riga)
{
    if (riga.startsWith(kVirgolette)) {
        QString campo;
        for (qsizetype i = 1; i < riga.size(); ++i) {
            const QChar c = riga.at(i);
            if (c != kVirgolette) {
                campo += c;
                continue;
            }
            if (i + 1 < riga.size() && riga.at(i + 1) == kVirgolette) {
                campo += kVirgolette;
                ++i;
                continue;
            }
            // The closing quote: the field runs on to its ";" (nothing stands there as written).
            const qsizetype fine = riga.indexOf(kSeparatore, i + 1);
            if (fine < 0) return QString();
            campo += riga.mid(i + 1, fine - i - 1);
            riga = riga.mid(fine + 1);
            return campo;
        }
        // An unclosed quote: read as a plain field.
    }
    const qsizetype fine = riga.indexOf(kSeparatore);
    if (fine < 0) return QString();
    const QString campo = riga.left(fine);
    riga = riga.mid(fine + 1);
    return campo;
}

QString TestoSituazioneMemorizzata(const SituazioneMemorizzata& s)
{
    // The caption is one line, never quoted: a line break in it would start the next record.
    QString titolo = s.titolo;
    titolo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString testo = titolo.trimmed() + kFineRiga;
    aggiungiRiga(testo, s.intestazione);
    QStringList colonne{QString::number(s.colonne), QString::number(s.colonneFisse)};
    for (int l : s.larghezze) colonne << QString::number(l);
    aggiungiRiga(testo, colonne);
    for (const QStringList& r : s.righe) aggiungiRiga(testo, r);
    return testo;
}

bool ScriviSituazioneMemorizzata(const QString& percorso, const SituazioneMemorizzata& s, QString* motivo)
{
    return ScriviFileIntero(percorso, TestoSituazioneMemorizzata(s).toUtf8(), motivo);
}

SituazioneMemorizzata SituazioneDaTesto(const QString& testo)
{
    SituazioneMemorizzata s;
    // Line 1 is the caption whole, ";" and quotes included.
    qsizetype fine = testo.indexOf(QLatin1Char('\n'));
    s.titolo = fine < 0 ? testo : testo.left(fine);
    if (s.titolo.endsWith(QLatin1Char('\r'))) s.titolo.chop(1);
    if (fine < 0) return s;
    const QStringList righe = QStringList{QString()} + righeDelTesto(testo.mid(fine + 1));
    if (righe.size() > 1) s.intestazione = campiDellaRiga(righe.at(1));
    if (righe.size() > 2) {
        const QStringList c = campiDellaRiga(righe.at(2));
        if (!c.isEmpty()) s.colonne = c.at(0).trimmed().toInt();
        if (c.size() > 1) s.colonneFisse = c.at(1).trimmed().toInt();
        for (qsizetype i = 2; i < c.size(); ++i) s.larghezze << c.at(i).trimmed().toInt();
    }
    for (qsizetype i = 3; i < righe.size(); ++i) s.righe << campiDellaRiga(righe.at(i));
    return s;
}

bool LeggiSituazioneMemorizzata(const QString& percorso, SituazioneMemorizzata* s, QString* motivo)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (motivo) *motivo = f.errorString();
        *s = SituazioneMemorizzata();
        return false;
    }
    const QByteArray dati = f.readAll();
    const bool ok = f.error() == QFileDevice::NoError;
    if (!ok && motivo) *motivo = f.errorString();
    *s = SituazioneDaTesto(QString::fromUtf8(dati));
    return ok;
}

GrigliaSituazioneMemorizzata GrigliaDaSituazioneMemorizzata(const SituazioneMemorizzata& s)
{
    GrigliaSituazioneMemorizzata g;
    // Line 3's count is trusted only as far as the file backs it: a count no line holds would
    // size the grid (and its memory) by a number alone.
    qsizetype tenute = s.larghezze.size();
    for (const QStringList& r : s.righe) tenute = std::max(tenute, r.size());
    if (s.colonne < 0 || s.colonne > tenute || (s.colonne == 0 && !s.righe.isEmpty())) return g;
    g.integra = true;
    g.colonne = s.colonne;
    g.colonneFisse = g.colonne > 0 ? std::clamp(s.colonneFisse, 0, g.colonne - 1) : 0;
    g.larghezze = s.larghezze.mid(0, g.colonne);
    g.righe.reserve(s.righe.size());
    for (const QStringList& r : s.righe) g.righe << r.mid(0, g.colonne);
    return g;
}

QVector<VoceSituazioneMemorizzata> ElencaSituazioniMemorizzate(const QString& prefisso, qint32 cliente)
{
    QVector<VoceSituazioneMemorizzata> voci;
    if (cliente < 1 || cliente > kMassimoClienteMemorizzabile) return voci;
    const QString codice = QStringLiteral("%1").arg(cliente, 6, 10, QLatin1Char('0'));
    const QString stem = (prefisso + codice).toUpper();
    QDir cartella(gDirLavoro);
    QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    std::stable_sort(nomi.begin(), nomi.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& nome : nomi) {
        const QString n = nome.toUpper().trimmed();
        // Prefix and code in either case, as the old file system matched them; a name too short
        // for its date and extension is not a stored situation.
        if (!n.startsWith(stem) || !n.endsWith(kEstensione.toUpper()) || n.size() < 15 + 4) continue;
        const QString testo = n.mid(13, 2) + QLatin1Char('/') + n.mid(11, 2) + QLatin1Char('/') + n.mid(9, 2) +
                              QStringLiteral(" - ") + n.mid(15, n.size() - 15 - 4);
        // At the top: the list runs in the reverse of the folder's order.
        voci.prepend({testo, cartella.filePath(nome)});
    }
    return voci;
}
