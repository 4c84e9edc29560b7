/*
 * Builds the text grid of a client's pension funds from the result rows of the working database,
 * together with the layout that says which column shows what. A layout is a string of two-digit
 * column codes, parsed into positions; cells are placed by code, so rows can be built without
 * knowing which columns are present. RiempiGrigliaFondi reads the rows sorted by category, writes
 * a block for each run of one category and gathers its sums, from which Riempimento then writes
 * the closing section of groups and totals. The state passed in must already hold its totals and
 * dates, because the percentages and valuations use them.
 */
#include "pensions/GrigliaPensioni.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/Layout.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "situation/GrigliaSituazione.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// Heading and width of one column code; the code is the index in kColonne.
struct ColonnaPensioni {
    const char* intestazione;
    int larghezza;  // twips; 0 for code 01, which follows gLungMaxMandato
};

// The order is fixed: stored layouts name a column by its index here, and the switch in
// rigaMandato fills it by the same number. An entry put in the middle would shift the meaning of
// those after it.
const ColonnaPensioni kColonne[kCodiciColonnePensioni] = {
    {"PR", 280},
    {" N. POSIZ.", 0},
    {" %inv.    NOME FONDO    %saldo", 3200},
    {" 1° VERSAMENTO", 1540},
    {" VERSAM. SUCC.", 1540},
    {" VERSAM. AGG.", 1540},
    {"    PRELIEVI", 1540},
    {"INV. EFFETTIVO", 1540},
    {"   PLUS/MINUS", 1540},
    {"     SALDO", 1540},
    {" PERCORSO", 2200},
    {"FRAZIONAM.", 1120},
    {" QUOTE TOTALI", 1540},
    {"INDICE ATT", 1100},
    {" % ASS", 830},
    {"SITO WEB", 1500},
    {"USER ID", 1500},
    {"PASSWORD", 1500},
    {"    CATEGORIA", 2000},
    {"G", 160},
    {"SALDO INIZIALE", 1520},
    {"DATA INI", 940},
    {"    RENDITA", 1540},
    {"   CAPITALE", 1540},
};

constexpr int kCodiceSaldoIniziale = 20;
// One twip: the key column carries the mandate's code without taking visible room.
constexpr int kLarghezzaChiave = 1;
const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormatoPercento = QStringLiteral("#0.00");
const QString kTrattini = QStringLiteral("--");
const QString kUguali = QString(40, QLatin1Char('='));

// Every result row whose category is known, with the category's total letter, in grid order.
const QString kSqlRighe = QStringLiteral(
    "SELECT F.FinMandato, F.FinProdottoCod, F.FinProdottoDes, F.FinCategoria, F.FinGruppo, F.FinVLordo,"
    " F.FinVNetto, F.FinTLordP, F.FinTLordN, F.FinTNettP, F.FinTNettN, F.FinPLordo, F.FinPNetto, F.FinRNetto,"
    " F.FinRlordo, F.FinSaldoI, F.FinEffett, F.FinQuote, C.Totale"
    " FROM main.MovimentiFinti AS F INNER JOIN dati.TabCategorie AS C ON F.FinCategoria = C.Codice"
    " ORDER BY F.FinGruppo, F.FinCategoria, F.FinMandato");
// MIN without grouping gives one row even for a mandate with no movements, with NULL as its value.
const QString kSqlPrimaData = QStringLiteral("SELECT MIN(MovData) FROM dati.Movimenti WHERE MovMandato = ?");

QString destra(const QString& t, int n) { return AllineaADestra(t, n); }
QString importo(double v) { return FormattaImporto(v, 14); }
QString fissa(double v) { return FormattaNumero(v, kFormatoPercento); }
// Rounded to two decimals without trailing zeros, in the regional notation.
QString breve(double v) { return TestoDelValore(QVariant(Arrotonda(v, 2))); }
// A total of 0 gives a share of 0 instead of a division by zero.
double quota(double parte, double totale) { return totale == 0 ? 0 : parte * 100 / totale; }

// The gain percentage's base: the invested amount while gPercAss is "I" and the gain stays
// within PercMax of it, else the paid-in amount.
double basePercentuale(double guadagno, double investito, double versato)
{
    // For a gain of 50 on 1000 invested and 1200 paid in, the base is 1000 (5%) while the check
    // holds, else 1200 (about 4.17%).
    return gPercAss == QLatin1String("I") && VerificaPercMax(guadagno, investito) ? investito : versato;
}

// The % ASS cell of a mandate or category row: fixed form in 7, blank without a base.
QString cellaPercentuale(double guadagno, double base)
{
    if (base == 0) return QString();
    // Dividing by the absolute base keeps the sign of the gain: -50 on a base of -1000 shows -5,
    // not 5. The base can be negative when withdrawals exceed payments.
    return destra(fissa(guadagno * 100 / std::fabs(base)), 7);
}

// The % ASS cell of a total row: short form in 7, blank without a base or when it rounds to 0.
QString cellaPercentualeTotale(double guadagno, double base)
{
    if (base == 0) return QString();
    const double p = Arrotonda(guadagno * 100 / std::fabs(base), 2);
    // The test is on the rounded figure, so 0.004 leaves the cell blank.
    return p == 0 ? QString() : destra(breve(p), 7);
}

// One result row as read, with gross (L) and net (N) figures side by side so the mode can be
// chosen when the cells are written.
struct RigaFondo {
    QString mandato, prodotto, descrizione, categoria, gruppo, lettera;
    double vL = 0, vN = 0, sL = 0, sN = 0, aL = 0, aN = 0, pL = 0, pN = 0, rett = 0, saldoI = 0, effettivo = 0,
           quote = 0;
};

// The sums of a block or a group by the mode.
struct FigureModo {
    // Holds one mode's figures, so the code that writes cells need not ask again whether gross or
    // net is shown.
    double v = 0, s = 0, a = 0, p = 0;
    double versato() const { return v + s + a; }
};

FigureModo perModo(const CategoriaFondi& c, bool lordo)
{
    return lordo ? FigureModo{c.vLordo, c.sLordo, c.aLordo, c.pLordo} : FigureModo{c.vNetto, c.sNetto, c.aNetto, c.pNetto};
}

// A block's invested amount: the payments by mode less the withdrawals of the other mode.
double investitoBlocco(const CategoriaFondi& c, bool lordo)
{
    // With 1000 gross paid in and withdrawals of 100 gross or 95 net, the gross mode gives 905.
    // The overall totals in RiempiGrigliaFondi use the same formula and must change with it.
    return lordo ? c.vLordo + c.sLordo + c.aLordo - c.pNetto : c.vNetto + c.sNetto + c.aNetto - c.pLordo;
}

// Writes rows for one state and one layout. It keeps references to both, so they must outlive it.
class Riempimento {
public:
    Riempimento(const StatoPensioni& s, const LayoutPensioni& l, double peso) : m_s(s), m_l(l), m_peso(peso) {}

    // Each row starts with one empty text per column, so cells that are not set stay blank and
    // index access is valid.
    QStringList vuota() const { return QStringList(m_l.colonne(), QString()); }
    void metti(QStringList& r, int codice, const QString& t) const
    {
        const int c = m_l.colonnaDi(codice);
        // A code the layout does not have is dropped silently, which lets callers set cells
        // without checking the layout first.
        if (c != kColonnaPensioniAssente) r[c] = t;
    }
    QStringList tutteUguali() const
    {
        QStringList r = vuota();
        // The key column stays empty, so a separator row belongs to no mandate.
        for (int c = 0; c < m_l.colonnaChiave(); ++c) r[c] = kUguali;
        return r;
    }

    QStringList rigaMandato(const RigaFondo& f, int numero, const DatiFondoPensione& d, double unitario,
                            double valore) const
    {
        const bool lordo = m_s.lordo;
        // The invested amount here is the stored one of the row, while the groups section works it
        // out from payments and withdrawals.
        const double guadagno = valore - f.effettivo;
        const FigureModo m = lordo ? FigureModo{f.vL, f.sL, f.aL, f.pL} : FigureModo{f.vN, f.sN, f.aN, f.pN};
        // A unit value of exactly 1 marks a product without units: the units and unit value cells
        // then show dashes.
        const bool unita = unitario == 1;
        QStringList r = vuota();
        // Goes through the layout's codes, not the full table, so just the columns present are
        // worked out. The key column is outside the loop because it has no code.
        for (int c = 0; c < m_l.colonnaChiave(); ++c) {
            QString& t = r[c];
            switch (m_l.codici[c]) {
            case 0: t = destra(QString::number(numero), 2); break;
            // The asterisk tells that the mandate has a note; it is added to the visible cell
            // alone, and the key column keeps the plain code.
            case 1: t = f.mandato + (d.note.trimmed().isEmpty() ? QString() : QStringLiteral("*")); break;
            case 2: t = f.prodotto + QLatin1Char('-') + f.descrizione; break;
            case 3: t = importo(m.v); break;
            case 4: t = importo(m.s); break;
            case 5: t = importo(m.a); break;
            case 6: t = importo(m.p); break;
            case 7: t = importo(f.effettivo); break;
            case 8: t = importo(guadagno); break;
            case 9: t = importo(valore); break;
            case 10: t = d.percorso; break;
            case 11: t = d.frazionamento; break;
            case 12:
                // Three cases: dashes without units, the number with three decimals, or a bare 0
                // when no units are left.
                t = unita ? destra(kTrattini, 10)
                    : f.quote != 0 ? destra(FormattaNumero(f.quote, kFormatoQuote), 14)
                                   : destra(QStringLiteral("0"), 10);
                break;
            case 13:
                // The unit value is converted to the base currency for display, while the values
                // in the rest of the row are worked out before this.
                t = unita ? destra(kTrattini, 10)
                          : destra(FormattaNumero(ImportoInValutaBase(unitario), gFormatoNumeri), 10);
                break;
            case 14: t = cellaPercentuale(guadagno, basePercentuale(guadagno, f.effettivo, m.versato())); break;
            case 15: t = d.sito; break;
            case 16: t = d.userId; break;
            // Only whether one is stored: the password never reaches the grid.
            case 17: t = d.password ? Mascherato(QStringLiteral("*")) : QString(); break;
            case 18: t = f.categoria; break;
            case 19: t = f.gruppo; break;
            case 20: t = importo(f.saldoI); break;
            // Runs a query of its own for the row, made just when the layout has this column.
            case 21: t = DataInizioMandato(f.mandato); break;
            // Entry 0 is the annuity and entry 4 the capital of the main row; the pairs 1 and 5, 2
            // and 6, 3 and 7 get rows of their own in RiempiGrigliaFondi.
            case 22: t = importo(d.importi[0]); break;
            case 23: t = importo(d.importi[4]); break;
            default: break;
            }
        }
        // The plain code at the end of the row ties it to its mandate whatever columns are shown.
        r[m_l.colonnaChiave()] = f.mandato;
        return r;
    }

    QStringList rigaQuota(const CategoriaFondi& c) const
    {
        QStringList r = vuota();
        // Taken from the state, since the sum over the grid's own rows is not known yet when a
        // block closes.
        const double totale = m_s.totaleValore;
        metti(r, 2,
              destra(breve(quota(c.effettivo, totale)), 6) + QLatin1Char('%') + QString(16, QLatin1Char(' ')) +
                  destra(breve(quota(c.saldo, totale)), 6) + QLatin1Char('%'));
        return r;
    }

    // The payment, withdrawal, invested, gain, value, percentage and opening cells of a
    // category or total row.
    void figure(QStringList& r, const FigureModo& m, double investito, double guadagno, double valore,
                const QString& percentuale, double saldoI) const
    {
        metti(r, 3, importo(m.v));
        metti(r, 4, importo(m.s));
        metti(r, 5, importo(m.a));
        metti(r, 6, importo(m.p));
        metti(r, 7, importo(investito));
        metti(r, 8, importo(guadagno));
        metti(r, 9, importo(valore));
        metti(r, 14, percentuale);
        metti(r, kCodiceSaldoIniziale, importo(saldoI));
    }

    // Works on the closed blocks in g.categorie: it sorts them by letter into groups, writes a row
    // per category and a total per group, and adds a grand total when there are several groups.
    void sezioneGruppi(GrigliaFondi& g) const
    {
        const bool lordo = m_s.lordo;
        // Letters are kept in the order they are first met, which sets the order of the groups.
        QStringList lettere;
        bool conLettera = false;
        for (const CategoriaFondi& c : g.categorie) {
            if (!c.lettera.trimmed().isEmpty()) conLettera = true;
            if (!lettere.contains(c.lettera)) lettere << c.lettera;
        }
        // A blank letter forms no group of its own while some category has a letter.
        if (conLettera) lettere.removeAll(QString());
        else lettere = QStringList{QString()};
        const bool unGruppo = lettere.size() == 1;
        double investitoTutti = 0, valoreTutti = 0, versatoTutti = 0;
        for (int k = 0; k < lettere.size(); ++k) {
            if (k > 0) {
                QStringList vuota = this->vuota();
                vuota[0] = QStringLiteral(" ");
                g.righe << vuota;
            }
            // The pointers stay valid because this method appends to g.righe and leaves
            // g.categorie unchanged.
            QVector<const CategoriaFondi*> blocchi;
            for (const CategoriaFondi& c : g.categorie)
                if (!conLettera || c.lettera == lettere[k]) blocchi << &c;
            FigureModo gm;
            double gInvestito = 0, gValore = 0, gGuadagno = 0, gSaldoI = 0;
            // The group is summed in a pass of its own, because the shares written in the second
            // pass need its totals: blocks of 300 and 100 invested get 75% and 25%.
            for (const CategoriaFondi* c : blocchi) {
                const FigureModo m = perModo(*c, lordo);
                gm.v += m.v;
                gm.s += m.s;
                gm.a += m.a;
                gm.p += m.p;
                gInvestito += investitoBlocco(*c, lordo);
                gValore += c->saldo;
                gGuadagno += c->saldo - investitoBlocco(*c, lordo);
                gSaldoI += c->saldoI;
            }
            for (const CategoriaFondi* c : blocchi) {
                const FigureModo m = perModo(*c, lordo);
                const double investito = investitoBlocco(*c, lordo);
                const double guadagno = c->saldo - investito;
                QStringList r = vuota();
                QString peso;
                // The weight is tested just for being 0 or not. If it is not 0, the share is of
                // the balance over the client's total value; else it is of the invested amount
                // over the group's.
                if (m_peso != 0) {
                    peso = m_s.totaleValore == 0 ? destra(QStringLiteral("0%"), 8)
                                                 : destra(fissa(c->saldo * 100 / m_s.totaleValore), 8) + QLatin1Char('%');
                } else if (gInvestito != 0) {
                    peso = destra(fissa(investito * 100 / gInvestito), 8) + QLatin1Char('%');
                }
                metti(r, 1, peso);
                // A fixed width of 22 for the name lets the percentages line up below each other.
                QString nome = TestoInColonna(c->categoria, 22) + QLatin1Char(' ');
                // This share is within the group, unlike the balance share in column 1, which is
                // over the client's total.
                if (gValore != 0) nome += destra(breve(c->saldo * 100 / gValore), 6) + QLatin1Char('%');
                metti(r, 2, nome);
                figure(r, m, investito, guadagno, c->saldo,
                       cellaPercentuale(guadagno, basePercentuale(guadagno, investito, m.versato())), c->saldoI);
                g.righe << r;
            }
            QStringList t = vuota();
            metti(t, 2, unGruppo ? QStringLiteral("         Totali generali")
                                 : QStringLiteral("      Totali generali (") + lettere[k] + QLatin1Char(')'));
            figure(t, gm, gInvestito, gGuadagno, gValore,
                   cellaPercentualeTotale(gGuadagno, basePercentuale(gGuadagno, gInvestito, gm.versato())), gSaldoI);
            g.righe << t;
            // Group sums are carried over in the chosen mode, so the final row needs no second
            // pass over the categories.
            investitoTutti += gInvestito;
            valoreTutti += gValore;
            versatoTutti += gm.versato();
        }
        // With one group its total row is already the grand total, so a second one would repeat
        // it.
        if (unGruppo) return;
        g.righe << tutteUguali();
        QStringList t = vuota();
        const double guadagno = valoreTutti - investitoTutti;
        metti(t, 2, QStringLiteral("                 T O T A L I"));
        metti(t, 7, importo(investitoTutti));
        metti(t, 8, importo(guadagno));
        metti(t, 9, importo(valoreTutti));
        metti(t, 14, cellaPercentualeTotale(guadagno, basePercentuale(guadagno, investitoTutti, versatoTutti)));
        metti(t, kCodiceSaldoIniziale, importo(m_s.totaleSaldoIniziale));
        g.righe << t;
    }

private:
    const StatoPensioni& m_s;
    const LayoutPensioni& m_l;
    double m_peso;
};

} // namespace

QString IntestazioneColonnaPensioni(int codice)
{
    if (codice < 0 || codice >= kCodiciColonnePensioni) return QString();
    // The headings hold characters outside ASCII, such as the degree sign, so they are decoded as
    // UTF-8.
    return QString::fromUtf8(kColonne[codice].intestazione);
}

int LarghezzaColonnaPensioni(int codice)
{
    if (codice < 0 || codice >= kCodiciColonnePensioni) return kLarghezzaPredefinitaPensioni;
    // The mandate column follows the longest code: a length of 10 gives 10 * 110 + 110 = 1210
    // twips. The 0 in the table is not used.
    if (codice == 1) return gLungMaxMandato * 110 + 110;
    return kColonne[codice].larghezza;
}

LayoutPensioni LayoutPensioniDaCampi(const StatoPensioni& s, const QString& campi, int colonneFisse, const QString& nome)
{
    LayoutPensioni l;
    l.nome = nome;
    l.campi = campi.trimmed();
    // An opening balance makes sense just when the client has movements before the start of the
    // period.
    const bool conSaldoIniziale = s.dataPrimoMovimento < s.dataInizio;
    // Reads the codes two characters at a time: "010209" gives 1, 2 and 9. A single character left
    // at the end is ignored.
    for (int k = 0; 2 * k + 1 < l.campi.size(); ++k) {
        bool numero = false;
        const int codice = l.campi.mid(2 * k, 2).toInt(&numero);
        // toInt also accepts a sign or a blank, as in "+5", hence the test of both characters. A
        // bad pair ends the reading and keeps the columns found before it.
        if (!numero || !l.campi.at(2 * k).isDigit() || !l.campi.at(2 * k + 1).isDigit()) break;
        l.codici << codice;
        // The column keeps its place and loses just its heading, so the later columns stay where
        // the layout puts them.
        if (codice == kCodiceSaldoIniziale && !conSaldoIniziale) {
            l.intestazioni << QString();
            l.larghezze << kLarghezzaPredefinitaPensioni;
        } else {
            l.intestazioni << IntestazioneColonnaPensioni(codice);
            l.larghezze << LarghezzaColonnaPensioni(codice);
        }
    }
    // The key column is added after the coded ones, also when no code was accepted, so rows have a
    // place for the mandate's code.
    l.intestazioni << QString();
    l.larghezze << kLarghezzaChiave;
    // Looked up once the codes are complete, as the position of a code depends on the full list.
    l.colonnaMandato = l.colonnaDi(1);
    l.colonnaProdotto = l.colonnaDi(2);
    l.colonnaRendita = l.colonnaDi(22);
    l.colonnaCapitale = l.colonnaDi(23);
    // A stored count that is not below the columns would leave nothing to scroll.
    l.colonneFisse = qBound(0, colonneFisse, l.colonne() - 1);
    return l;
}

LayoutPensioni ApplicaLayoutPensioni(const StatoPensioni& s)
{
    // The predefined layout stands unless a confirmed name exists, layouts are open and the stored
    // definition is found; if one of these fails, codes and fixed columns stay the default
    // together.
    QString campi = kLayoutPensioniPredefinito;
    int fisse = kColonneFissePredefinite;
    const QString nome = LayoutConfermato(kChiaveLayoutPensioni);
    if (!nome.trimmed().isEmpty() && gApertoLayout) {
        const DefLayout def = LeggiLayout(kChiaveLayoutPensioni, nome);
        if (def.trovato) {
            campi = def.campi;
            fisse = def.colonneFisse;
        }
    }
    LayoutPensioni l = LayoutPensioniDaCampi(s, campi, fisse, nome);
    // Takes the bounded count, not the stored one, so the global agrees with the columns that
    // exist.
    gColonneFisse = l.colonneFisse;
    return l;
}

int PosizioneColonnaPensioni(const QString& campi, int codice) { return PosizioneColonnaLayout(campi, codice); }

QString DataInizioMandato(const QString& mandato, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlPrimaData, {mandato.trimmed()}, &e);
    QVariant v;
    // A row ends the look-up; without one, the end of the read is checked so that an error reaches
    // esito.
    if (e && q.next()) v = q.value(0);
    else if (e) e = Database::FineLettura(q);
    if (esito) *esito = e;
    // A failed query, no movements and a date of 0 or less all give one blank; just esito tells
    // the failure apart.
    if (v.isNull() || InteroDaValore(v) <= 0) return QStringLiteral(" ");
    return DaDataOle(InteroDaValore(v)).toString(QStringLiteral("dd/MM/yy"));
}

GrigliaFondi RiempiGrigliaFondi(const StatoPensioni& s, const LayoutPensioni& l, double pesoSuSaldo)
{
    GrigliaFondi g;
    // Without a client the grid is empty and no error is set.
    if (s.cliente == 0) return g;
    Riempimento fill(s, l, pesoSuSaldo);
    QSqlQuery q = gDbLavoro.Query(kSqlRighe, {}, &g.esito);
    if (!g.esito) return g;
    const bool lordo = s.lordo;
    TotaliSituazioneFondi& t = g.totali;
    CategoriaFondi blocco;
    QString ultimoMandato;
    DatiFondoPensione dati;
    int numero = 0;
    // Writes the share row under the block and stores its sums for the groups section. It must run
    // before blocco is reset.
    auto chiudiBlocco = [&] {
        g.righe << fill.rigaQuota(blocco);
        g.categorie << blocco;
    };
    while (q.next()) {
        RigaFondo f;
        f.mandato = TestoDaCampo(q.value(0));
        f.prodotto = TestoDaCampo(q.value(1));
        f.descrizione = TestoDaCampo(q.value(2));
        f.categoria = TestoDaCampo(q.value(3));
        f.gruppo = TestoDaCampo(q.value(4));
        // The entries line up with result columns 5 to 17. The null one steps over FinRlordo, so
        // the fields after it still meet their own column.
        double* n[] = {&f.vL, &f.vN, &f.sL, &f.sN, &f.aL, &f.aN, &f.pL, &f.pN, &f.rett, nullptr, &f.saldoI, &f.effettivo,
                       &f.quote};
        for (int i = 0; i < 13; ++i)
            if (n[i]) *n[i] = NumeroDaCampo(q.value(5 + i));
        f.lettera = TestoDaCampo(q.value(18)).trimmed();

        // The first row has no block before it, so numero tells it from a real change of category.
        // Equal categories must arrive together for this to work.
        if (numero == 0 || f.categoria != blocco.categoria) {
            if (numero > 0) chiudiBlocco();
            blocco = CategoriaFondi();
            blocco.categoria = f.categoria;
            blocco.lettera = f.lettera;
            QStringList r = fill.vuota();
            fill.metti(r, 2, f.categoria);
            g.righe << r;
        }
        // Serves as the row number shown in the grid and, after the loop, as the sign that at
        // least one row was read.
        ++numero;
        const double unitario = ValoreIndiceAllaData(f.prodotto, s.dataFine);
        // Without units the value is the invested amount; otherwise the units are valued at the
        // end date. With 1000 invested, units worth 1100 and an adjustment of 5, the value is 1105
        // and the gain 105.
        double valore = unitario == 1 ? f.effettivo : ValoreInEuroAllaData(f.prodotto, f.quote, s.dataFine);
        valore += f.rett;
        // The fund's data is read again just when the mandate changes from the row before.
        if (f.mandato != ultimoMandato) {
            dati = LeggiDatiFondo(f.mandato);
            ultimoMandato = f.mandato;
        }
        g.righe << fill.rigaMandato(f, numero, dati, unitario, valore);
        g.righeMandato = true;
        // The fractions that carry an annuity or a capital.
        for (int k = 1; k <= 3; ++k) {
            const double rendita = dati.importi[size_t(k)], capitale = dati.importi[size_t(k + 4)];
            // A fraction with neither an annuity nor a capital gets no row.
            if (rendita <= 0 && capitale <= 0) continue;
            QStringList r = fill.vuota();
            fill.metti(r, 2, QString(13, QLatin1Char(' ')) + kOpzioniFondo[size_t(k)]);
            fill.metti(r, 22, importo(rendita));
            fill.metti(r, 23, importo(capitale));
            // The extra rows carry the same key as the main one, so they lead to the same mandate.
            r[l.colonnaChiave()] = f.mandato;
            g.righe << r;
        }
        // The block takes both modes, as the invested amount combines payments of one mode with
        // withdrawals of the other.
        blocco.vLordo += f.vL;
        blocco.vNetto += f.vN;
        blocco.sLordo += f.sL;
        blocco.sNetto += f.sN;
        blocco.aLordo += f.aL;
        blocco.aNetto += f.aN;
        blocco.pLordo += f.pL;
        blocco.pNetto += f.pN;
        blocco.saldoI += f.saldoI;
        blocco.saldo += valore;
        blocco.effettivo += f.effettivo;
        t.vLordo += f.vL;
        t.vNetto += f.vN;
        t.sLordo += f.sL;
        t.sNetto += f.sN;
        t.aLordo += f.aL;
        t.aNetto += f.aN;
        t.prelievi += lordo ? f.pL : f.pN;
        t.investitoLordo += f.vL + f.sL + f.aL - f.pN;
        t.investitoNetto += f.vN + f.sN + f.aN - f.pL;
    }
    g.esito = Database::FineLettura(q);
    // A read cut short clears the rows, so no partial grid is shown; the error stays in esito.
    if (!g.esito || numero == 0) {
        g.righe.clear();
        g.categorie.clear();
        g.righeMandato = false;
        return g;
    }
    // A block is closed when the next category begins, so the last one has to be closed here,
    // before the groups section reads the list.
    chiudiBlocco();
    // The text put in the mandate column is the heading of the shares written below it and follows
    // the same test on the weight.
    QStringList separatore = fill.tutteUguali();
    if (l.colonnaMandato != kColonnaPensioniAssente)
        separatore[l.colonnaMandato] = (pesoSuSaldo != 0 ? QStringLiteral("==%saldo") : QStringLiteral("===%inv.")) + kUguali;
    g.righe << separatore;
    fill.sezioneGruppi(g);
    return g;
}
