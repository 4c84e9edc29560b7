/*
 * Locates the program's ini files and turns their keys into the global start-up settings: folders,
 * operator, currencies, number format, movement codes and limits. TrovaFileIni has to run first,
 * because the readers below go through gIniProgramma or gIniComune. LeggiCartelleBase then fixes
 * the data folder, the work folder and the operator, and LeggiParametri builds the remaining paths
 * on top of those three. Blank or unusable values generally give way to a default, and the user
 * sees a message box when no program ini exists or a folder cannot be created.
 */
#include "app/Avvio.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "platform/Messaggi.h"
#include "platform/Profilo.h"
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

namespace {
const QString kSlash = QStringLiteral("/");

// An empty argument gives "/", the root, so NormalizzaCartella tests for blank before it calls
// this.
QString conBarra(const QString& cartella)
{
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

// A number key whose trimmed value is a number replaces its default.
bool numeroDaChiave(const QString& valore, double* numero)
{
    return TestoNumerico(valore.trimmed(), numero);
}

// A whole number within the range, or false.
bool interoDaChiave(const QString& valore, int minimo, int massimo, int* intero)
{
    double v = 0;
    if (!numeroDaChiave(valore, &v)) return false;
    const double r = Arrotonda(v, 0);
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit an int is undefined. On false *intero is left untouched, so a default held by the
    // caller stands.
    if (r < minimo || r > massimo) return false;
    *intero = int(r);
    return true;
}

// A length of the mandate code: 1 to 255, else 0 (which later becomes 9).
int lunghezzaMandato(const QString& testo)
{
    const double v = Arrotonda(ValoreNumerico(testo), 0);
    return v >= 1 && v <= 255 ? int(v) : 0;
}

QString leggiP(const QString& sezione, const QString& chiave)
{
    return LeggiIni(gIniProgramma, sezione, chiave);
}

// When no separate shared file is configured gIniComune equals gIniProgramma, and leggiP and
// leggiS then read the same file.
QString leggiS(const QString& sezione, const QString& chiave)
{
    return LeggiIni(gIniComune, sezione, chiave);
}

// The operator's sub-folder ("" with no operator, so no empty path level is made).
QString sottoOperatore()
{
    return gOperatore.isEmpty() ? QString() : gOperatore + kSlash;
}
} // namespace

// "C:\Dati" becomes "C:/Dati/". Blank stays blank so that the caller can still tell that nothing
// was configured and put its own default there.
QString NormalizzaCartella(const QString& valore)
{
    QString c = valore.trimmed();
    if (c.isEmpty()) return QString();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return conBarra(c);
}

// The closing bar is added before the leading one is dropped: "A|B" and "|A|B" both give "A|B|",
// while a lone "|" ends up empty. One leading bar is removed, not a run of them.
QString NormalizzaListaProdotti(const QString& valore)
{
    QString l = valore;
    if (l.isEmpty()) return l;
    if (!l.endsWith(QLatin1Char('|'))) l += QLatin1Char('|');
    if (l.startsWith(QLatin1Char('|'))) l.remove(0, 1);
    return l;
}

// The code becomes a folder name below the data, work, report and save folders, hence the refusal
// of separators, ".." and NUL. An empty code passes, since running without an operator is allowed
// here; CreaCartellaDati tests for it separately.
bool OperatoreValido(const QString& operatore)
{
    return !operatore.contains(QLatin1Char('/')) && !operatore.contains(QLatin1Char('\\')) &&
           !operatore.contains(QStringLiteral("..")) && !operatore.contains(QChar(0));
}

QString MessaggioOperatoreNonValido(const QString& operatore)
{
    return QStringLiteral("Codice operatore non valido: ") + operatore +
           QStringLiteral("\nIl codice non puo' contenere \"/\", \"\\\" o \"..\".");
}

bool TrovaFileIni(const QString& cartellaProgramma, const QString& nomeEseguibile)
{
    const QString programma = conBarra(QString(cartellaProgramma).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString sistema = CartellaWindows();
    QStringList candidati{programma + nomeEseguibile + QStringLiteral(".ini"), programma + kNomeProdotto + QStringLiteral(".ini")};
    // These two names are joined without a separator, so CartellaWindows has to return its folder
    // with the final slash. An empty result leaves just the two candidates of the program folder.
    if (!sistema.isEmpty())
        candidati << sistema + nomeEseguibile + QStringLiteral(".ini") << sistema + kNomeProdotto + QStringLiteral(".ini");
    bool trovato = false;
    for (const QString& c : candidati) {
        // Set before the test, so that after a fruitless search the global still names a file,
        // which gIniComune then copies.
        gIniProgramma = c;
        if (EsisteFile(c)) {
            trovato = true;
            break;
        }
    }
    if (!trovato) {
        MsgBox(QStringLiteral("File di configurazione inesistente"), MbPulsanti::Ok, MbIcona::Critica,
               QStringLiteral("KORVAN - ERRORE"));
        gIniComune = gIniProgramma;
        return false;
    }
    QString comune = LeggiIni(gIniProgramma, QStringLiteral("PATH"), QStringLiteral("Fileini"));
    comune.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A shared file that is not named, or is named but does not exist, is replaced by the program
    // ini, so leggiS has a file to read either way.
    gIniComune = (!comune.isEmpty() && EsisteFile(comune)) ? comune : gIniProgramma;
    return true;
}

// The cuts go from the outside in: length first, then NUL, tab and the " ;" comment, and the trim
// last, so that blanks left before a comment go too. "C:/Dati  ;nota" gives "C:/Dati". A semicolon
// without a blank before it belongs to the value, so "A;B" comes back whole.
QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave)
{
    if (file.isEmpty()) return QString();
    // The old buffer held 100 characters with the terminator: at most 99 come back.
    QString v = TagliaTesto(GetPrivateProfileString(sezione, chiave, QString(), file), 99);
    if (v.isEmpty()) return QString();
    v = TagliaAlNul(v);
    if (const int k = int(v.indexOf(QLatin1Char('\t'))); k >= 0) v.truncate(k);
    if (const int k = int(v.indexOf(QStringLiteral(" ;"))); k >= 0) v.truncate(k);
    return v.trimmed();
}

void ScriviIni(const QString& file, const QString& sezione, const QString& chiave, const QString& valore)
{
    if (!file.isEmpty()) WritePrivateProfileString(sezione, chiave, valore, file);
    // Events run even when nothing was written, so slots and handlers may execute before this
    // returns; a caller must not rely on shared state staying unchanged across the call.
    QCoreApplication::processEvents();
}

// The result is given twice, in cartella and as the return value. With operator ROSSI, "C:\lav\%x"
// is cut at the "%" to "C:/lav/" and becomes "C:/lav/ROSSI/"; whatever follows the "%" is dropped.
// Without an operator the base folder itself is the result.
QString PreparaCartella(const QString& chiave, QString& cartella)
{
    QString c = cartella.trimmed();
    // Nothing configured (a default that is itself a failed folder): nothing to prepare.
    if (c.isEmpty()) {
        cartella.clear();
        return QString();
    }
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int perc = int(c.indexOf(QLatin1Char('%')));
    const bool conOperatore = perc >= 0;
    if (conOperatore) c.truncate(perc);
    c = conBarra(c);
    int errore = 0;
    QString descrizione;
    bool ok = EsisteCartella(c) || CreaCartella(c, &errore, &descrizione);
    // The operator's level is tried after the base exists, so on failure c names the first level
    // that could not be made, and that is the path the message shows.
    if (ok && conOperatore && !gOperatore.isEmpty()) {
        c += sottoOperatore();
        ok = EsisteCartella(c) || CreaCartella(c, &errore, &descrizione);
    }
    if (!ok) {
        MsgBox(QStringLiteral("ERRORE ") + chiave + QLatin1Char('\n') + c + QLatin1Char('\n') + QString::number(errore) +
                   QLatin1Char('-') + descrizione,
               MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        cartella.clear();
        return QString();
    }
    cartella = c;
    return c;
}

// gUtenteWindows must be filled before this runs, because it stands in for a blank OPERATORE. A
// blank FILE or WORK falls back to the folder given by RadiceUnita.
void LeggiCartelleBase()
{
    const QString radice = RadiceUnita();
    gDirDati = NormalizzaCartella(leggiP(QStringLiteral("PATH"), QStringLiteral("FILE")));
    if (gDirDati.isEmpty()) gDirDati = radice;
    gDirLavoro = NormalizzaCartella(leggiP(QStringLiteral("PATH"), QStringLiteral("WORK")));
    if (gDirLavoro.isEmpty()) gDirLavoro = radice;
    gValoreIni = leggiP(QStringLiteral("BASE"), QStringLiteral("OPERATORE")).trimmed();
    if (gValoreIni.isEmpty()) gValoreIni = gUtenteWindows;
    gOperatore = gValoreIni.trimmed();
}

// Extends gDirLavoro in place with the operator's folder, so it is to run once after each
// LeggiCartelleBase: a second call alone would turn "lavoro/ROSSI/" into "lavoro/ROSSI/ROSSI/".
void LeggiParametri()
{
    static const char* const mesi[] = {"GENNAIO", "FEBBRAIO", "MARZO",    "APRILE",  "MAGGIO",   "GIUGNIO",      "LUGLIO",
                                       "AGOSTO",  "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE", "NON DEFINITI", "TUTTI"};
    gNomiMesi[0].clear();
    for (int i = 0; i < 14; ++i) gNomiMesi[i + 1] = QString::fromLatin1(mesi[i]);

    // Either empty or closed by "/", so the paths below can append it without a test.
    const QString op = sottoOperatore();
    gNomeDbOperativo = gDirDati + op + gFileDbOperativo;
    gNomeDbVisite = gDirDati + op + gFileDbVisite;
    gDirLavoro = conBarra(gDirLavoro) + op;
    gNomeDbLavoro = gDirLavoro + gFileDbLavoro;

    gDirReport = NormalizzaCartella(leggiP(QStringLiteral("REPORT"), QStringLiteral("MODULI")));
    if (gDirReport.isEmpty()) gDirReport = gDirDati;
    gDirReportOperatore = gOperatore.trimmed().isEmpty() ? QString() : gDirReport + op;

    // The save folder always gets the operator's sub-folder; a failure is told and the run
    // goes on with the path as built.
    gDirSave = NormalizzaCartella(leggiP(QStringLiteral("PATH"), QStringLiteral("SAVE")));
    if (gDirSave.isEmpty()) gDirSave = gDirDati + QStringLiteral("save/");
    // The first pass makes the save folder, the second adds the operator's level and makes that:
    // "D:/dati/save/", then "D:/dati/save/ROSSI/". A failure in the first pass does not stop the
    // second, so two messages can follow each other.
    for (int passo = 0; passo < 2; ++passo) {
        if (passo == 1) {
            if (op.isEmpty()) break;
            gDirSave += op;
        }
        int errore = 0;
        QString descrizione;
        if (!EsisteCartella(gDirSave) && !CreaCartella(gDirSave, &errore, &descrizione)) {
            MsgBox(QStringLiteral("ERRORE SAVE\n") + gDirSave + QLatin1Char('\n') + QString::number(errore) +
                       QLatin1Char('-') + descrizione,
                   MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        }
    }

    gDirStampe = NormalizzaCartella(leggiP(QStringLiteral("PATH"), QStringLiteral("STAMPE")));
    if (gDirStampe.isEmpty()) gDirStampe = gDirDati;

    // PreparaCartella changes c by reference, so what is returned already has the "%" resolved, or
    // is "" after a failure. The default goes through the same preparation as a configured value.
    auto cartella = [](const char* chiave, const QString& predefinita) {
        QString c = leggiP(QStringLiteral("PATH"), QString::fromLatin1(chiave)).trimmed();
        c.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (c.isEmpty()) c = predefinita;
        PreparaCartella(QString::fromLatin1(chiave), c);
        return c;
    };
    // The order matters: FOGLI defaults to the result of TESTI and IMPEXP to that of TEMP.
    gDirTemp = cartella("TEMP", gDirDati + QStringLiteral("temp/"));
    gDirTesti = cartella("TESTI", gDirDati);
    gDirFogli = cartella("FOGLI", gDirTesti);
    gDirImpExp = cartella("IMPEXP", gDirTemp);

    const QString param = QStringLiteral("PARAMETRI");
    gCostoMedioPositivi = leggiS(param, QStringLiteral("cmmovpos")).trimmed().toUpper() == QStringLiteral("S");
    gPercAss = leggiS(param, QStringLiteral("PercAss")).startsWith(QLatin1Char('V')) ? QStringLiteral("V") : QStringLiteral("I");
    gPercMax = float(ValoreNumerico(leggiS(param, QStringLiteral("PercMax"))));
    // A missing key and an explicit 0 are treated alike: both give 95.
    if (gPercMax == 0) gPercMax = 95;

    // The first letter decides and its case counts: "Diretta" gives "D", while "d" falls back to
    // "V".
    const QString tipo = leggiP(QStringLiteral("STAMPA"), QStringLiteral("TIPO")).left(1);
    gTipoStampa = (tipo == QStringLiteral("P") || tipo == QStringLiteral("D")) ? tipo : QStringLiteral("V");

    const QString euro = QStringLiteral("EURO");
    gCodLire = QStringLiteral("LIT");
    if (const QString v = leggiP(euro, QStringLiteral("CODLIT")); !v.isEmpty()) gCodLire = v;
    gCodEuro = QStringLiteral("EUR");
    if (const QString v = leggiP(euro, QStringLiteral("CODEUR")); !v.isEmpty()) gCodEuro = v;
    gCambioLire = 1936.27;
    if (double v = 0; numeroDaChiave(leggiP(euro, QStringLiteral("LIRE")), &v)) gCambioLire = v;
    gColoreRicerca = RGB(255, 255, 192);
    // The configured euro code is the default here, so CODEUR has to be read before CODBASE.
    gValutaBase = gCodEuro;
    if (const QString v = leggiP(euro, QStringLiteral("CODBASE")); !v.isEmpty()) gValutaBase = v;

    // Decimals are bounded so that an absurd value cannot build a format of any length.
    int decimali = 2;
    if (int d = 0; interoDaChiave(leggiP(param, QStringLiteral("DECIMALI")), -1000000, 1000000, &d)) decimali = d;
    // With 3 the format is "#,###,###,##0.000", with 20 it stops at fifteen zeros, and 0 or a
    // negative number drops the decimal part. A value that is no number, or is beyond a million
    // either way, leaves 2.
    gFormatoNumeri = decimali > 0 ? QStringLiteral("#,###,###,##0.") + QString(qMin(decimali, 15), QLatin1Char('0'))
                                  : QStringLiteral("###,###,##0");

    gLungMinMandato = 0;
    gLungMaxMandato = 0;
    const QString mandato = leggiS(param, QStringLiteral("MANDATO"));
    // "8-12" gives 8 and 12. Without a hyphen both lengths stay 0, and the two lines after this
    // block turn each 0 into 9.
    if (const int t = int(mandato.indexOf(QLatin1Char('-'))); t >= 0) {
        gLungMinMandato = lunghezzaMandato(mandato.left(t));
        gLungMaxMandato = lunghezzaMandato(mandato.mid(t + 1));
    }
    if (gLungMinMandato == 0) gLungMinMandato = 9;
    if (gLungMaxMandato == 0) gLungMaxMandato = 9;

    auto causale = [&](const char* chiave, const char* predefinita) {
        const QString v = leggiS(param, QString::fromLatin1(chiave));
        return v.isEmpty() ? QString::fromLatin1(predefinita) : v;
    };
    gCauSaldoIniPiu = causale("SaldoIni+", "SI+");
    gCauSaldoIniMeno = causale("SaldoIni-", "SI-");
    gCauPlus = causale("CauPlus", "PM+");
    gCauMinus = causale("CauMinus", "PM-");
    gCauRateo = causale("CauRateo", "RTT");

    gDataPersonalizza = leggiP(param, QStringLiteral("datarendim"));
    // An unset value is stored as one blank, so isEmpty() is not the test for it.
    if (gDataPersonalizza.isEmpty()) gDataPersonalizza = QStringLiteral(" ");

    gPeriodoDefault = 4;
    if (int p = 0; interoDaChiave(leggiP(param, QStringLiteral("Periodo")), 0, 6, &p)) gPeriodoDefault = p;
    gLimiteLibroPrezzi = kLimiteLibroPrezziPredefinito;
    // Megabytes become bytes: 64 gives 67,108,864. The cast comes before the shift because 65536
    // shifted by 20 no longer fits an int.
    if (int mb = 0; interoDaChiave(leggiP(param, QStringLiteral("MemoriaPrezzi")), 1, 65536, &mb))
        gLimiteLibroPrezzi = qint64(mb) << 20;
    gAnnoDefault = qint16(QDate::currentDate().year() - 1);
    // The bounds are those of qint16, so the cast keeps the value. Without the key the default is
    // last year.
    if (int a = 0; interoDaChiave(leggiP(param, QStringLiteral("AnnoSolare")), -32768, 32767, &a)) gAnnoDefault = qint16(a);

    gProdottiRete = NormalizzaListaProdotti(leggiS(param, QStringLiteral("ostrale")));
    gProdottiVitariv = NormalizzaListaProdotti(leggiS(param, QStringLiteral("vitariv")));

    for (int i = 0; i < 9; ++i) {
        const QString v = leggiP(param, QStringLiteral("TIPOEC") + QString::number(i));
        gTipoEC[i] = v.isEmpty() ? QStringLiteral("TUTTO") : v;
    }
}

int LeggiModoPersonalizzazione()
{
    // Any non-zero value selects the yield targets, so one that does not fit a byte counts as 1.
    const double v = ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")));
    const double r = Arrotonda(v, 0);
    // Zero is tested on the value as read, not as rounded: 0.3 rounds to 0 but still counts as
    // non-zero and gives 1. Likewise 2 gives 2, while 300 and -1 give 1.
    gModoPersonalizzazione = v == 0 ? 0 : (r >= 1 && r <= 255 ? int(r) : 1);
    return gModoPersonalizzazione;
}

// A blank key is written back as "NO", so the ini shows a setting that can be edited; through
// ScriviIni that first call also lets pending events run. The comparison is exact, so "si" gives
// false.
bool EsponiSituazioneCliente()
{
    const QString sez = QStringLiteral("SituazioneCliente"), chiave = QStringLiteral("ESPONI");
    const QString v = LeggiIni(gIniProgramma, sez, chiave);
    if (v.trimmed().isEmpty()) {
        ScriviIni(gIniProgramma, sez, chiave, QStringLiteral("NO"));
        return false;
    }
    return v.trimmed() == QStringLiteral("SI");
}
