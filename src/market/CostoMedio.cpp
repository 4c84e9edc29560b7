/*
 * Works out the average cost per unit of each holder's position in one product and keeps the
 * positions whose cost falls within a band. CalcolaCostoMedio reads the movements sorted by holder
 * and mandate, adds each to a TotaliCostoMedio and turns every finished group into a row if it
 * passes. The remaining functions look up the product's description, lay out the rows as text and
 * read typed numbers.
 */
#include "market/CostoMedio.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "clients/TabelleCodici.h"

#include <QSqlQuery>

#include <cmath>

// Units move with every plus or minus, but amounts only for the listed types, so other incoming
// units lower the average: 100 units bought for 1000 plus 10 units of another type cost 1000 /
// 110, about 9.09. Any other sign is ignored.
void TotaliCostoMedio::aggiungi(const QString& segno, const QString& tipo, double importo, double spese,
                                double commissioni, double q)
{
    const double netto_ = importo - spese - commissioni;
    const QString s = segno.trimmed().toUpper();
    const QString t = tipo.trimmed().toUpper();
    if (s == QLatin1String("+")) {
        quote += q;
        quoteAcquistate += q;
        if (t == QLatin1String("V") || t == QLatin1String("T") || t == QLatin1String("S")) {
            lordo += importo;
            netto += netto_;
            versatoLordo += importo;
            versatoNetto += netto_;
        }
    } else if (s == QLatin1String("-")) {
        quote -= q;
        if (t == QLatin1String("P") || t == QLatin1String("T") || t == QLatin1String("S")) {
            lordo -= importo;
            netto -= netto_;
        }
    }
}

// With soloPositivi the cost is the money paid in over the units bought, otherwise what remains
// invested over the units still held. Buying 100 units for 1000 and selling 40 for 600 gives 10
// the first way and 400 / 60, about 6.67, the second. A negative result becomes 0.
double TotaliCostoMedio::costoMedio(bool lordo_, bool soloPositivi) const
{
    const double investito = lordo_ ? lordo : netto;
    const double versato = lordo_ ? versatoLordo : versatoNetto;
    // Rounding makes a leftover such as 0.0001 units count as none, which avoids a huge quotient.
    const double u = Arrotonda(quote, 3);
    double a = 0;
    // A group without units bought (only reinvestments out, say) has no cost to divide.
    if (soloPositivi)
        a = quoteAcquistate != 0 ? versato / quoteAcquistate : 0;
    else
        a = u != 0 ? investito / u : 0;
    return a < 0 ? 0 : a;
}

bool Banda::contiene(double valore) const
{
    const double v = Arrotonda(valore, 3);
    return v >= da && v <= a;
}

// The deviation may be negative, so the ends are put in order: cost 50 with -10 percent gives 45
// to 50. Both ends belong to the band.
Banda BandaCostoMedio(double costo, double scostamento, bool percento)
{
    const double d = percento ? costo * scostamento / 100 : scostamento;
    const double fine = Arrotonda(costo + d, 9);
    return d >= 0 ? Banda{costo, fine} : Banda{fine, costo};
}

QList<RigaCostoMedio> CalcolaCostoMedio(const ParametriCostoMedio& p, EsitoDb* esito)
{
    QList<RigaCostoMedio> righe;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT m.MovMandato, m.MovImporto, m.MovQuote, m.MovSpese, m.MovCommissioni, k.CliRagsoc, "
                       "k.CliCodice, c.Tipo, c.Segno "
                       "FROM dati.Movimenti m "
                       "JOIN dati.Mandati n ON m.MovMandato = n.ManMandato "
                       "JOIN dati.TabCausali c ON m.MovCausale = c.Codice "
                       "JOIN dati.Cointestatari h ON n.ManMandato = h.CoMandato "
                       "JOIN dati.Clienti k ON h.CoCliente = k.CliCodice "
                       "WHERE n.ManProdotto = ? ORDER BY k.CliRagsoc, k.CliCodice, m.MovMandato"),
        {p.prodotto}, &e);
    if (esito) *esito = e;
    if (!e.ok) return righe;

    const Banda banda = BandaCostoMedio(p.costo, p.scostamento, p.percento);
    bool aperto = false;
    QString mandato, ragsoc;
    qint32 cliente = 0;
    TotaliCostoMedio t;
    // Closes the current group. Positions with no units left, or with a cost outside the band,
    // produce no row and use up no progressive number.
    auto chiudi = [&] {
        if (!aperto) return;
        const double u = Arrotonda(t.quote, 3);
        if (u <= 0) return;
        const double investito = p.lordo ? t.lordo : t.netto;
        const double a = t.costoMedio(p.lordo, p.soloPositivi);
        if (!banda.contiene(a)) return;
        RigaCostoMedio r;
        r.progressivo = int(righe.size()) + 1;
        r.mandato = mandato;
        r.cliente = cliente;
        r.ragioneSociale = ragsoc;
        r.costoMedio = a;
        r.differenza = (p.valoreAttuale - a) * u;
        // Dividing by the absolute value keeps the sign of the difference even when more was
        // withdrawn than paid in.
        r.percentuale = investito != 0 ? r.differenza * 100 / std::fabs(investito) : 0;
        r.saldo = u * p.costo;
        r.lordo = t.lordo;
        r.netto = t.netto;
        r.quote = u;
        righe << r;
    };
    while (q.next()) {
        const QString m = q.value(0).toString().trimmed();
        const QString n = q.value(5).toString().trimmed();
        const qint32 c = q.value(6).toInt();
        // A holder is a client, not a name: two homonyms of one mandate are two holders.
        if (!aperto || m != mandato || c != cliente) {
            chiudi();
            aperto = true;
            mandato = m;
            ragsoc = n;
            cliente = c;
            t = TotaliCostoMedio{};
        }
        // The arguments do not follow the column order of the query: units are column 2 but are
        // passed last.
        t.aggiungi(q.value(8).toString(), q.value(7).toString(), ValoreNumerico(q.value(1)), ValoreNumerico(q.value(3)),
                   ValoreNumerico(q.value(4)), ValoreNumerico(q.value(2)));
    }
    // No later row closes the last group, so it is closed here.
    chiudi();
    return righe;
}

// A blank code returns false and leaves descrizione as it was; a code not found empties it. The
// search works through the shared code-table globals, so gNomeTabella is overwritten.
bool DescrizioneProdotto(const QString& codice, QString* descrizione)
{
    if (codice.trimmed().isEmpty()) return false;
    gNomeTabella = QStringLiteral("TabProdotti");
    CercaCodice(codice.trimmed(), 1);
    const bool trovato = gStatoTabellaCodici != kCodiceNonTrovato && !gCodTrovato.isEmpty();
    if (descrizione) *descrizione = trovato ? gDesTrovata : QString();
    ChiudiTabellaCodici();
    return trovato;
}

QStringList IntestazioniCostoMedio()
{
    return {QStringLiteral("PRG"),          QStringLiteral(" MANDATO "),    QStringLiteral("        RAGIONE SOCIALE"),
            QStringLiteral("  COSTO MEDIO"), QStringLiteral("  DIFFERENZA"), QStringLiteral("  %"),
            QStringLiteral("       SALDO"),  QStringLiteral("    IMP.LORDO"), QStringLiteral("    IMP.NETTO"),
            QStringLiteral(" QUOTE TOTALI")};
}

// The ten cells follow the order of IntestazioniCostoMedio. Names shorter than 35 characters are
// padded, longer ones are not cut.
QStringList CelleCostoMedio(const RigaCostoMedio& r)
{
    const QString tre = QStringLiteral("#,###,###,##0.000");
    return {AllineaADestra(QString::number(r.progressivo), 3),
            r.mandato,
            AllineaADestra(FormattaNumero(r.cliente, QStringLiteral("#####0")), 6) + QLatin1Char('-') +
                r.ragioneSociale.leftJustified(35),
            AllineaADestra(FormattaNumero(r.costoMedio, tre), 14),
            FormattaImporto(r.differenza),
            AllineaADestra(FormattaNumero(r.percentuale, QStringLiteral("#0.00")), 7),
            FormattaImporto(r.saldo),
            FormattaImporto(r.lordo),
            FormattaImporto(r.netto),
            AllineaADestra(FormattaNumero(r.quote, tre), 14)};
}

// With a decimal comma, "1.5" is read as 1,5 and "1.234" as a little over one, while "1.234,5" and
// "1.234.567" go on unchanged. Empty text returns false without touching valore.
bool LeggiNumeroBox(const QString& testo, double* valore)
{
    QString t = testo.trimmed();
    if (t.isEmpty()) return false;
    // A lone "." typed in a comma locale is the decimal point, as the old boxes took it.
    if (SeparatoreDecimale() == QLatin1Char(',') && t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char(',')) &&
        t.count(QLatin1Char('.')) == 1)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return TestoNumerico(t, valore);
}
