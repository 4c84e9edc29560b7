#include "market/LibroPrezzi.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/Valori.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace {

// One product's rows, in the order of the index: the whole product in one ordered range read.
const QString kSqlProdotto = QStringLiteral(
    "SELECT IndData, IndValoreMon FROM indici.Indici WHERE IndProdotto = ? ORDER BY IndData");
// One currency's rates; rows dated 01/01/1900 or earlier never count.
const QString kSqlMoneta = QStringLiteral(
    "SELECT CmbData, CmbValore FROM dati.TabCambi WHERE CmbMoneta = ? AND CmbData > ? ORDER BY CmbData");
// The currency of every product of the register: a few hundred rows, read whole once.
const QString kSqlMoneteProdotti = QStringLiteral("SELECT Codice, Moneta FROM dati.TabProdotti");
// A zero row met by a search; only a zero row of a real date can go, whatever the book holds.
const QString kSqlCancellaZero = QStringLiteral(
    "DELETE FROM indici.Indici WHERE IndProdotto = ? AND IndData = ? AND IndValoreMon = 0"
    " AND IndData > ? AND IndData < ?");

constexpr double kNonArrotondato = std::numeric_limits<double>::quiet_NaN();

// The key of a code as the tables compare it (COLLATE NOCASE folds ASCII letters only).
QString chiave(const QString& codice)
{
    QString k = codice;
    for (qsizetype i = 0; i < k.size(); ++i) {
        const char16_t c = k.at(i).unicode();
        if (c >= u'A' && c <= u'Z') k[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return k;
}

void annota(EsitoDb* esito, const EsitoDb& e)
{
    if (!esito || !esito->ok) return;  // the first failure is the one reported
    *esito = e;
}

void annota(EsitoDb* esito, const QSqlQuery& q)
{
    if (!esito || !esito->ok) return;  // the first failure is the one reported
    esito->ok = false;
    esito->errore = q.lastError().text();
    esito->numero = q.lastError().nativeErrorCode().toInt();
}

// A product's dated rows between the sentinel dates, by date, and its current price.
struct ProdottoLibro {
    QString codice;     // as first asked for (trimmed): the table compares it without case
    double corrente = 0;  // the current price rounded, 0 when none
    std::vector<int> date;
    // Per date, side by side so a look-up reads one place: IndValoreMon as stored (exactly 0 is a
    // row to delete) and the same rounded, on first use (NaN until then).
    struct Valore {
        double grezzo;
        double arrotondato;
    };
    std::vector<Valore> valori;
    // Against the bound: the arrays, the code and the book's own entries for it.
    qint64 byte = 0;
    // Its place in the book's order of use and the codes it was asked for under.
    std::list<ProdottoLibro*>::iterator uso;
    QStringList alias;

    void misura()
    {
        date.shrink_to_fit();
        valori.shrink_to_fit();
        byte = qint64(sizeof(ProdottoLibro) + 160 + date.capacity() * sizeof(int) + valori.capacity() * sizeof(Valore) +
                      size_t(codice.capacity()) * 4);
    }
};

struct MonetaLibro {
    std::vector<int> date;
    std::vector<double> valori;
};

class Libro final : public OsservatoreWorkspace {
public:
    static Libro& istanza()
    {
        static Libro l;
        return l;
    }
    ~Libro() override { Workspace::predefinito().togliOsservatore(this); }

    double valoreAllaData(const QString& p, int data, EsitoDb* esito);
    double prezzoCorrente(const QString& p, EsitoDb* esito);
    std::optional<double> successivo(const QString& p, int data, EsitoDb* esito);
    double cambio(const QString& c, int data, EsitoDb* esito);
    QString monetaProdotto(const QString& p, EsitoDb* esito);

    EsitoDb scrivi(const ToccoPrezzi& tocco, const QString& sql, const QVariantList& valori);
    void verifica();
    void svuota()
    {
        svuotaIndici();
        svuotaCambi();
        svuotaMoneteProdotti();
    }
    StatoLibroPrezzi stato() const
    {
        StatoLibroPrezzi s = m_stato;
        s.prodotti = int(m_prodotti.size());
        s.byteProdotti = m_byteProdotti;
        s.monete = int(m_monete.size());
        return s;
    }

    void rigaScritta(TipoScrittura tipo, const char* schema, const char* tabella) override;
    void fineTransazione(bool confermata, bool esterna) override;
    void databaseCambiati() override;

private:
    Libro() { Workspace::predefinito().aggiungiOsservatore(this); }

    ProdottoLibro* prodotto(const QString& p, EsitoDb* esito);
    MonetaLibro* moneta(const QString& c, EsitoDb* esito);
    double valore(ProdottoLibro& pr, size_t i);
    bool cancellaZero(ProdottoLibro& pr, size_t i, EsitoDb* esito);
    std::optional<double> avanti(ProdottoLibro& pr, int data, EsitoDb* esito);
    void controllaFormato();
    void tocca(const ToccoPrezzi& t);
    void applica(bool ancheCancellati);
    void svuotaIndici();
    void svuotaCambi();
    void togliProdotto(const QString& k);
    void usato(ProdottoLibro* pr);
    void tieniNelLimite();
    void togliMoneta(const QString& k);
    void svuotaMoneteProdotti();

    QHash<QString, std::shared_ptr<ProdottoLibro>> m_prodotti;  // by key
    QHash<QString, ProdottoLibro*> m_aliasProdotti;              // as asked for
    QString m_ultimoProdotto;                                    // the last one asked for
    ProdottoLibro* m_ultimo = nullptr;
    std::list<ProdottoLibro*> m_usati;                           // the most recently asked for first
    qint64 m_byteProdotti = 0;
    QHash<QString, std::shared_ptr<MonetaLibro>> m_monete;
    QHash<QString, MonetaLibro*> m_aliasMonete;
    QString m_ultimaMoneta;
    MonetaLibro* m_ultimaM = nullptr;

    // The products' currencies by key and as asked for; read whole (m_moneteLette) at first use.
    QHash<QString, QString> m_moneteProdotti, m_aliasMoneteProdotti;
    bool m_moneteLette = false;
    bool m_prodottiScritti = false;  // TabProdotti written in the open transaction

    QString m_formato;  // the number format the values are rounded with
    int m_decimali = 0;

    // What the open transaction touched: dropped again at any rollback and at its end.
    QSet<QString> m_prodottiToccati, m_moneteToccate;
    bool m_tuttiIndici = false, m_tuttiCambi = false;
    // Products whose zero rows the book deleted in the open transaction: the book already
    // matches the table, unless the transaction is rolled back.
    QSet<QString> m_cancellati;

    const ToccoPrezzi* m_annuncio = nullptr;  // the write of ScriviPrezzi running
    bool m_cancellando = false;               // a zero-row delete of the book running
    qint64 m_versioneIndici = -1, m_versioneDati = -1;
    StatoLibroPrezzi m_stato;
};

void Libro::controllaFormato()
{
    // Implicitly shared: the same text costs one pointer comparison.
    if (gFormatoNumeri.constData() == m_formato.constData()) return;
    if (gFormatoNumeri != m_formato) svuota();
    m_formato = gFormatoNumeri;
    m_decimali = DecimaliFormato(m_formato);
}

// What the book holds of one code: the last one asked for, else as it was asked before, else by
// its key, else read by carica (nothing when the read failed).
// usato(x, nuovo, codice) is told of every look-up that is not of the last code, with the code
// when it becomes an alias of x.
template <class T, class Carica, class Usato>
T* trova(const QString& codice, QHash<QString, std::shared_ptr<T>>& perChiave, QHash<QString, T*>& alias,
         QString& ultimoCodice, T*& ultimo, Carica carica, Usato usato)
{
    if (ultimo && codice == ultimoCodice) return ultimo;
    T* x = alias.value(codice);
    bool nuovo = false, nuovoAlias = false;
    if (!x) {
        const QString k = chiave(codice);
        auto it = perChiave.constFind(k);
        if (it == perChiave.cend()) {
            std::shared_ptr<T> letto = carica();
            if (!letto) return nullptr;
            it = perChiave.insert(k, letto);
            nuovo = true;
        }
        x = it.value().get();
        alias.insert(codice, x);
        nuovoAlias = true;
    }
    ultimoCodice = codice;
    ultimo = x;
    usato(x, nuovo, nuovoAlias ? &codice : nullptr);
    return x;
}

ProdottoLibro* Libro::prodotto(const QString& p, EsitoDb* esito)
{
    return trova(p, m_prodotti, m_aliasProdotti, m_ultimoProdotto, m_ultimo, [&]() -> std::shared_ptr<ProdottoLibro> {
        // Read straight on the engine: a product's whole series, at its first look-up of a run.
        LetturaDiretta& q = Workspace::predefinito().lettura(kSqlProdotto);
        if (const EsitoDb e = q.esegui({p}); !e) {
            annota(esito, e);
            q.finish();
            return nullptr;
        }
        auto nuovo = std::make_shared<ProdottoLibro>();
        nuovo->codice = p;
        while (q.next()) {
            const int data = q.intero(0);
            if (data == kDataPrezzoCorrente) {
                nuovo->corrente = Arrotonda(q.reale(1), m_decimali);
            } else if (data > kDataRigaOrdine && data < kDataRigaOrdineTitoli && !q.nullo(1)) {
                nuovo->date.push_back(data);
                nuovo->valori.push_back({q.reale(1), kNonArrotondato});
            }
        }
        // A read cut short is no series: nothing is kept, the next look-up reads again.
        if (!q.esito().ok) {
            annota(esito, q.esito());
            q.finish();
            return nullptr;
        }
        q.finish();
        ++m_stato.letture;
        nuovo->misura();
        return nuovo;
    }, [&](ProdottoLibro* x, bool nuovo, const QString* alias) {
        if (alias) x->alias << *alias;
        if (nuovo) {
            m_usati.push_front(x);
            x->uso = m_usati.begin();
            m_byteProdotti += x->byte;
            tieniNelLimite();
        } else {
            usato(x);
        }
    });
}

void Libro::usato(ProdottoLibro* pr)
{
    if (pr->uso != m_usati.begin()) m_usati.splice(m_usati.begin(), m_usati, pr->uso);
}

// Drops the least recently asked for products until the rest fit the bound; the one asked for
// last stays whatever it takes.
void Libro::tieniNelLimite()
{
    while (m_byteProdotti > gLimiteLibroPrezzi && m_usati.size() > 1) {
        ProdottoLibro* vecchio = m_usati.back();
        for (const QString& a : std::as_const(vecchio->alias)) m_aliasProdotti.remove(a);
        ++m_stato.prodottiScartati;
        m_byteProdotti -= vecchio->byte;
        m_usati.pop_back();
        m_prodotti.remove(chiave(vecchio->codice));  // frees it
    }
}

MonetaLibro* Libro::moneta(const QString& c, EsitoDb* esito)
{
    return trova(c, m_monete, m_aliasMonete, m_ultimaMoneta, m_ultimaM, [&]() -> std::shared_ptr<MonetaLibro> {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlMoneta);
        q.bindValue(0, c);
        q.bindValue(1, kDataRigaOrdine);
        if (!q.exec()) {
            annota(esito, q);
            q.finish();
            return nullptr;
        }
        auto nuova = std::make_shared<MonetaLibro>();
        while (q.next()) {
            nuova->date.push_back(q.value(0).toInt());
            nuova->valori.push_back(q.value(1).toDouble());
        }
        if (!Database::FineLettura(q).ok) {
            annota(esito, q);
            q.finish();
            return nullptr;
        }
        q.finish();
        ++m_stato.letture;
        return nuova;
    }, [](MonetaLibro*, bool, const QString*) {});
}

double Libro::valore(ProdottoLibro& pr, size_t i)
{
    ProdottoLibro::Valore& x = pr.valori[i];
    double& v = x.arrotondato;
    if (std::isnan(v)) v = Arrotonda(x.grezzo, m_decimali);
    return v;
}

// Deletes the zero row i from the table and, when that succeeds, from the book.
bool Libro::cancellaZero(ProdottoLibro& pr, size_t i, EsitoDb* esito)
{
    // A level of the work database alone may not write a live file (its commit would be refused
    // and the level's work lost): the row is passed over, as one that could not go, and goes at
    // a look-up outside such a level.
    const Workspace& ws = Workspace::predefinito();
    if (ws.livelloTransazione() > 0 && ws.ambitoTransazione() == AmbitoTransazione::SoloLavoro) return false;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCancellaZero);
    q.bindValue(0, pr.codice);
    q.bindValue(1, pr.date[i]);
    q.bindValue(2, kDataRigaOrdine);
    q.bindValue(3, kDataRigaOrdineTitoli);
    m_cancellando = true;
    const bool ok = q.exec();
    m_cancellando = false;
    if (!ok) annota(esito, q);
    q.finish();
    if (!ok) return false;
    pr.date.erase(pr.date.begin() + qsizetype(i));
    pr.valori.erase(pr.valori.begin() + qsizetype(i));
    if (Workspace::predefinito().livelloTransazione() > 0) m_cancellati.insert(chiave(pr.codice));
    return true;
}

// The rounded value of the earliest non-zero dated row after the date, deleting the zero
// rows met before it; a row that could not be deleted is passed over.
std::optional<double> Libro::avanti(ProdottoLibro& pr, int data, EsitoDb* esito)
{
    size_t j = size_t(std::upper_bound(pr.date.begin(), pr.date.end(), std::max(data, kDataRigaOrdine)) - pr.date.begin());
    while (j < pr.date.size()) {
        if (pr.valori[j].grezzo != 0) return valore(pr, j);
        if (!cancellaZero(pr, j, esito)) ++j;
    }
    return std::nullopt;
}

double Libro::valoreAllaData(const QString& p, int data, EsitoDb* esito)
{
    controllaFormato();
    ProdottoLibro* pr = prodotto(p, esito);
    if (!pr) return 1;
    // A current price that rounds to 0 counts as none.
    if (pr->corrente != 0) return pr->corrente;
    // Backward from the date: the latest non-zero row on or before it. A value that rounds to 0
    // is returned as 0, it does not restart the search.
    const int a = std::min(data, kDataRigaOrdineTitoli - 1);
    size_t i = size_t(std::upper_bound(pr->date.begin(), pr->date.end(), a) - pr->date.begin());
    while (i > 0) {
        --i;
        if (pr->valori[i].grezzo != 0) return valore(*pr, i);
        cancellaZero(*pr, i, esito);  // deleted or not, the next earlier row is i - 1
    }
    if (const auto v = avanti(*pr, data, esito)) return *v;
    return 1;
}

double Libro::prezzoCorrente(const QString& p, EsitoDb* esito)
{
    controllaFormato();
    const ProdottoLibro* pr = prodotto(p, esito);
    return pr ? pr->corrente : 0;
}

std::optional<double> Libro::successivo(const QString& p, int data, EsitoDb* esito)
{
    controllaFormato();
    ProdottoLibro* pr = prodotto(p, esito);
    if (!pr) return std::nullopt;
    return avanti(*pr, data, esito);
}

QString Libro::monetaProdotto(const QString& p, EsitoDb* esito)
{
    if (const auto it = m_aliasMoneteProdotti.constFind(p); it != m_aliasMoneteProdotti.cend()) return it.value();
    if (!m_moneteLette) {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlMoneteProdotti);
        if (!q.exec()) {
            annota(esito, q);
            q.finish();
            return {};
        }
        QHash<QString, QString> lette;
        while (q.next()) lette.insert(chiave(q.value(0).toString().trimmed()), q.value(1).toString().trimmed());
        // A read cut short is no register: nothing is kept, the next look-up reads again.
        if (const EsitoDb e = Database::FineLettura(q); !e.ok) {
            annota(esito, e);
            q.finish();
            return {};
        }
        q.finish();
        ++m_stato.letture;
        m_moneteProdotti = std::move(lette);
        m_moneteLette = true;
    }
    const QString m = m_moneteProdotti.value(chiave(p));
    m_aliasMoneteProdotti.insert(p, m);
    return m;
}

double Libro::cambio(const QString& c, int data, EsitoDb* esito)
{
    const MonetaLibro* m = moneta(c, esito);
    if (!m) return 0;
    const auto it = std::upper_bound(m->date.begin(), m->date.end(), data);
    return it == m->date.begin() ? 0 : m->valori[size_t(it - m->date.begin()) - 1];
}

EsitoDb Libro::scrivi(const ToccoPrezzi& tocco, const QString& sql, const QVariantList& valori)
{
    EsitoDb r;
    Workspace& ws = Workspace::predefinito();
    if (!ws.connesso()) {
        r.ok = false;
        r.errore = QStringLiteral("Database non aperto");
        r.numero = 3420;
        return r;
    }
    QSqlQuery& q = ws.preparata(sql);
    LegaValori(q, valori);
    m_annuncio = &tocco;
    const bool ok = q.exec();
    m_annuncio = nullptr;
    if (ok) {
        r.righe = q.numRowsAffected();
        r.ultimoId = q.lastInsertId();
    } else {
        annota(&r, q);
    }
    q.finish();
    tocca(tocco);
    return r;
}

void Libro::tocca(const ToccoPrezzi& t)
{
    const bool inTransazione = Workspace::predefinito().livelloTransazione() > 0;
    if (t.tabella == ToccoPrezzi::Tabella::Indici) {
        if (t.codici.isEmpty()) {
            svuotaIndici();
            m_tuttiIndici = m_tuttiIndici || inTransazione;
        }
        for (const QString& c : t.codici) {
            const QString k = chiave(c.trimmed());
            togliProdotto(k);
            if (inTransazione) m_prodottiToccati.insert(k);
        }
    } else {
        if (t.codici.isEmpty()) {
            svuotaCambi();
            m_tuttiCambi = m_tuttiCambi || inTransazione;
        }
        for (const QString& c : t.codici) {
            const QString k = chiave(c.trimmed());
            togliMoneta(k);
            if (inTransazione) m_moneteToccate.insert(k);
        }
    }
}

void Libro::rigaScritta(TipoScrittura, const char* schema, const char* tabella)
{
    if (qstricmp(tabella, "TabProdotti") == 0 && qstricmp(schema, "dati") == 0) {
        svuotaMoneteProdotti();
        m_prodottiScritti = m_prodottiScritti || Workspace::predefinito().livelloTransazione() > 0;
        return;
    }
    const bool indici = qstricmp(tabella, "Indici") == 0 && qstricmp(schema, "indici") == 0;
    const bool cambi = !indici && qstricmp(tabella, "TabCambi") == 0 && qstricmp(schema, "dati") == 0;
    if (!indici && !cambi) return;
    if (m_annuncio && (m_annuncio->tabella == ToccoPrezzi::Tabella::Indici) == indici) return;
    if (m_cancellando && indici) return;
    ++m_stato.scrittureNonAnnunciate;
    tocca(indici ? ToccoPrezzi::TuttiGliIndici() : ToccoPrezzi::TuttiICambi());
}

void Libro::applica(bool ancheCancellati)
{
    if (m_tuttiIndici) svuotaIndici();
    for (const QString& k : std::as_const(m_prodottiToccati)) togliProdotto(k);
    if (ancheCancellati)
        for (const QString& k : std::as_const(m_cancellati)) togliProdotto(k);
    if (m_tuttiCambi) svuotaCambi();
    for (const QString& k : std::as_const(m_moneteToccate)) togliMoneta(k);
    if (m_prodottiScritti) svuotaMoneteProdotti();
}

void Libro::fineTransazione(bool confermata, bool esterna)
{
    // A rollback at any level may take back what was written or deleted since the level began.
    if (!confermata) applica(true);
    if (!esterna) return;
    if (confermata) applica(false);
    m_prodottiToccati.clear();
    m_moneteToccate.clear();
    m_cancellati.clear();
    m_tuttiIndici = m_tuttiCambi = false;
    m_prodottiScritti = false;
}

void Libro::databaseCambiati()
{
    svuota();
    m_prodottiToccati.clear();
    m_moneteToccate.clear();
    m_cancellati.clear();
    m_tuttiIndici = m_tuttiCambi = false;
    m_prodottiScritti = false;
    m_versioneIndici = m_versioneDati = -1;
}

void Libro::verifica()
{
    Workspace& ws = Workspace::predefinito();
    const qint64 indici = ws.versioneDati(gDbIndici.alias());
    const qint64 dati = ws.versioneDati(gDbOperativo.alias());
    if (indici < 0 || indici != m_versioneIndici) svuotaIndici();
    if (dati < 0 || dati != m_versioneDati) {
        svuotaCambi();
        svuotaMoneteProdotti();
    }
    m_versioneIndici = indici;
    m_versioneDati = dati;
}

void Libro::svuotaIndici()
{
    m_usati.clear();
    m_byteProdotti = 0;
    m_prodotti.clear();
    m_aliasProdotti.clear();
    m_ultimo = nullptr;
    m_ultimoProdotto.clear();
}

void Libro::svuotaCambi()
{
    m_monete.clear();
    m_aliasMonete.clear();
    m_ultimaM = nullptr;
    m_ultimaMoneta.clear();
}

void Libro::svuotaMoneteProdotti()
{
    m_moneteProdotti.clear();
    m_aliasMoneteProdotti.clear();
    m_moneteLette = false;
}

void Libro::togliProdotto(const QString& k)
{
    const auto it = m_prodotti.constFind(k);
    if (it == m_prodotti.cend()) return;
    ProdottoLibro* pr = it.value().get();
    for (const QString& a : std::as_const(pr->alias)) m_aliasProdotti.remove(a);
    m_usati.erase(pr->uso);
    m_byteProdotti -= pr->byte;
    m_prodotti.erase(it);
    m_ultimo = nullptr;
    m_ultimoProdotto.clear();
}

void Libro::togliMoneta(const QString& k)
{
    if (m_monete.remove(k) == 0) return;
    m_aliasMonete.clear();
    m_ultimaM = nullptr;
    m_ultimaMoneta.clear();
}

} // namespace

EsitoDb ScriviPrezzi(const ToccoPrezzi& tocco, const QString& sql, const QVariantList& valori)
{
    return Libro::istanza().scrivi(tocco, sql, valori);
}

void VerificaLibroPrezzi() { Libro::istanza().verifica(); }

void SvuotaLibroPrezzi() { Libro::istanza().svuota(); }

double LibroValoreAllaData(const QString& prodotto, int data, EsitoDb* esito)
{
    return Libro::istanza().valoreAllaData(prodotto, data, esito);
}

double LibroPrezzoCorrente(const QString& prodotto, EsitoDb* esito)
{
    return Libro::istanza().prezzoCorrente(prodotto, esito);
}

std::optional<double> LibroIndiceSuccessivo(const QString& prodotto, int data, EsitoDb* esito)
{
    return Libro::istanza().successivo(prodotto, data, esito);
}

double LibroCambioAllaData(const QString& moneta, int data, EsitoDb* esito)
{
    return Libro::istanza().cambio(moneta, data, esito);
}

StatoLibroPrezzi LeggiStatoLibroPrezzi() { return Libro::istanza().stato(); }

QString LibroMonetaProdotto(const QString& prodotto, EsitoDb* esito)
{
    return Libro::istanza().monetaProdotto(prodotto, esito);
}
