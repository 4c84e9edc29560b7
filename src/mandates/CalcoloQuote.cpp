#include "mandates/CalcoloQuote.h"

#include "app/Avvio.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Database.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The last index row of the product on or before the date. Only a dated row gives a value:
// the product's order row of 01/01/1900 is passed over by the caller, and the current-price
// row (31/12/2199) lies after every movement date.
const QString kSqlIndice =
    QStringLiteral("SELECT IndData, IndMoneta, IndValoreMon FROM indici.Indici WHERE IndProdotto = ? AND IndData <= ?"
                   " ORDER BY IndData DESC LIMIT 1");
// A currency of the price index is a nation's code.
const QString kSqlNazione = QStringLiteral("SELECT 1 FROM dati.TabNazioni WHERE Codice = ? LIMIT 1");

const QString kFormatoCambioIndice = QStringLiteral("#0.000000");

bool stessoCodice(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The number of a box; its text is numeric after the normalisation.
double numero(const QString& testo)
{
    return ConvertiNumero(testo);
}

void normalizza(QString& testo, const char* predefinito)
{
    if (!TestoNumerico(testo)) testo = QString::fromLatin1(predefinito);
}

struct RigaIndiceQuote {
    int data = 0;
    QString moneta;
    double valore = 0;
};

// A failed read counts as no row: the screen then asks for the missing index.
std::optional<RigaIndiceQuote> rigaIndice(const QString& prodotto, int data)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlIndice);
    q.bindValue(0, prodotto);
    q.bindValue(1, data);
    std::optional<RigaIndiceQuote> r;
    if (q.exec() && q.next())
        r = RigaIndiceQuote{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDouble()};
    q.finish();
    return r;
}

bool esisteNazione(const QString& codice)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlNazione);
    q.bindValue(0, codice);
    const bool r = q.exec() && q.next();
    q.finish();
    return r;
}

} // namespace

QString TestoDataQuote(const CaselleQuote& c)
{
    return c.giorno.trimmed() + QLatin1Char('/') + c.mese.trimmed() + QLatin1Char('/') + c.anno.trimmed();
}

double CambioDataMovimento(const CaselleQuote& c, const QString& moneta)
{
    int data = DataDaTesto(TestoDataQuote(c));
    if (data == 0) data = DataOle(Oggi());
    return CambioAllaData(moneta.trimmed(), data);
}

QString TestoCambioMostrato(double cambio)
{
    return cambio == 0 ? QString() : TestoDelValore(cambio);
}

int ControllaMonetaIndice(CaselleQuote& c, ModoCalcoloQuote modo)
{
    const QString codice = c.monetaIndice.trimmed();
    if (codice.isEmpty()) {
        c.monetaIndice = gValutaBase;
        c.cambioIndice = QStringLiteral("1");
        return 0;
    }
    const bool senzaNazione =
        stessoCodice(codice, gCodEuro) || (modo == ModoCalcoloQuote::Transitorio && stessoCodice(codice, gCodLire));
    if (!senzaNazione && !esisteNazione(codice)) return 14;
    // A rate typed for the currency the box already had stands.
    if (codice == c.valorePrecedente.trimmed() && !c.cambioIndice.trimmed().isEmpty()) return 0;
    const double cambio = CambioDataMovimento(c, codice);
    c.cambioIndice = cambio == 0 ? QStringLiteral("1") : FormattaNumero(cambio, kFormatoCambioIndice);
    return 0;
}

EsitoCalcoloQuote CalcolaQuote(const CaselleQuote& caselle, ModoCalcoloQuote modo)
{
    VerificaLibroPrezzi();  // the rates of the calculation: another copy's are seen from here
    EsitoCalcoloQuote r;
    r.caselle = caselle;
    CaselleQuote& c = r.caselle;
    const bool transitorio = modo == ModoCalcoloQuote::Transitorio;

    const QString testoData = TestoDataQuote(c);
    const int data = DataDaTesto(testoData);
    if (transitorio && data == 0) return r;

    normalizza(c.importo, "0");
    normalizza(c.spese, "0");
    normalizza(c.commissioni, "0");
    normalizza(c.cambioIndice, "1");
    normalizza(c.valoreQuota, "0");
    if (data == 0) return r;

    const bool fisso = c.tipoCategoria == QLatin1Char('S');
    double valore = 0;
    if (fisso) {
        c.valoreQuota = QStringLiteral("1");
        valore = 1;
    }
    const double digitato = numero(c.valoreQuota);
    const QString prodotto = c.prodotto.trimmed();

    // A unit value typed by hand stands while product and date are those it was typed for.
    if (prodotto != c.prodottoAlFuoco.trimmed() || digitato == 0 || testoData != c.dataAlFuoco) {
        if (const auto riga = rigaIndice(prodotto, data); riga && riga->data > kDataRigaOrdine) {
            c.monetaIndice = riga->moneta;
            valore = riga->valore;
            if (c.monetaImporto.trimmed().isEmpty()) {
                c.monetaImporto = riga->moneta;
                r.cambioMostrato = TestoCambioMostrato(CambioDataMovimento(c, c.monetaImporto));
            }
        }
        c.valoreQuota = FormattaNumero(valore, gFormatoNumeri);
        r.numErrore = ControllaMonetaIndice(c, modo);
    } else {
        valore = digitato;
    }

    if (valore == 0) {
        r.messaggio = QStringLiteral("AL PRODOTTO '") + prodotto + QStringLiteral("' MANCANO GLI INDICI");
        r.fuocoProdotto = true;
        return r;
    }

    const QString monetaVuota = transitorio ? gValutaBase : c.monetaProdotto;
    if (c.monetaImporto.trimmed().isEmpty()) {
        c.monetaImporto = monetaVuota;
        r.cambioMostrato = TestoCambioMostrato(CambioDataMovimento(c, c.monetaImporto));
    }
    if (c.monetaIndice.trimmed().isEmpty()) c.monetaIndice = monetaVuota;

    double netto = numero(c.importo);
    // Only a payment bears its expenses and commissions; the amount format writes 0.5 as ",5",
    // so the test is on the number, not on the text.
    if (c.segnoCausale == QLatin1Char('+')) {
        if (const double spese = numero(c.spese); spese > 0) netto -= spese;
        if (const double commissioni = numero(c.commissioni); commissioni > 0) netto -= commissioni;
    }

    bool convertito = false;
    if (!fisso && !stessoCodice(c.monetaIndice, c.monetaImporto)) {
        if (const double r1 = CambioAllaData(c.monetaImporto.trimmed(), data); r1 != 0) {
            netto /= r1; // to euro
            convertito = true;
        }
        if (const double r2 = numero(c.cambioIndice); r2 != 0) netto *= r2; // to the index currency
    }

    double quote = netto / valore;
    // A lira amount that nothing converted (unit value fixed at 1) against an index in any
    // other currency: the units count euro. Once converted, or against a lira index, the units
    // are already right.
    if (!convertito && stessoCodice(c.monetaImporto, gCodLire) && !stessoCodice(c.monetaIndice, gCodLire) &&
        gCambioLire > 0)
        quote /= gCambioLire;

    c.quote = Arrotonda(quote, 3);
    c.numeroQuote = TestoDelValore(c.quote);
    r.quoteCalcolate = true;
    return r;
}
