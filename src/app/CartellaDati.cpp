/*
 * Builds a complete data folder: directories, the two ini files, copied reports, four databases
 * with schema and reference rows and, on request, generated demo data. CreaCartellaDati drives the
 * steps in a fixed order, and the rows are written by riempi inside one transaction. A failed step
 * returns its error text and ends the sequence, except for the spreadsheet template, which gives a
 * warning. Rows go through Inseritore, which remembers its first error, so loops can write freely
 * and PROVA checks afterwards. The demo draws from one seeded generator, so one draw more or less
 * changes everything generated after it.
 */
#include "app/CartellaDati.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "app/Stampe.h"
#include "platform/DataOle.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Profilo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// ---- Folders and files -------------------------------------------------------------------

struct Percorsi {
    // The folder fields end with "/", so file names are appended to them directly.
    QString radice, dati, lavoro, report, iniProgramma, iniComune;
    QString dbOperativo, dbVisite, dbIndici, dbLavoro;
    QString modelloFoglio;  // the balance export's template, in the default export folder
};

// The layout has to agree with the one LeggiParametri derives from the ini: operational and visits
// databases in dati/<operator>/, the work database in lavoro/<operator>/. The index database lies
// directly in dati/ and so is common to the operators.
Percorsi percorsi(const QString& radiceIn, const QString& operatore)
{
    Percorsi p;
    p.radice = QDir(radiceIn).absolutePath() + QLatin1Char('/');
    p.dati = p.radice + QStringLiteral("dati/");
    p.lavoro = p.radice + QStringLiteral("lavoro/");
    p.report = p.radice + QStringLiteral("report/");
    p.iniProgramma = p.radice + kIniProgrammaCartella;
    p.iniComune = p.radice + kIniComuneCartella;
    p.dbOperativo = p.dati + operatore + QLatin1Char('/') + gFileDbOperativo;
    p.dbVisite = p.dati + operatore + QLatin1Char('/') + gFileDbVisite;
    p.dbIndici = p.dati + gFileDbIndici;
    p.dbLavoro = p.lavoro + operatore + QLatin1Char('/') + gFileDbLavoro;
    p.modelloFoglio = p.dati + kModelloFoglioSaldi;
    return p;
}

EsitoCartella errore(const QString& testo)
{
    EsitoCartella e;
    e.ok = false;
    e.errore = testo;
    return e;
}

// A default EsitoCartella counts as success. On failure cosa, the table or step concerned, is put
// before the database's own text.
EsitoCartella daDb(const EsitoDb& r, const QString& cosa)
{
    if (r.ok) return {};
    return errore(cosa + QStringLiteral(": ") + r.errore);
}

// Unlike ScriviIni of the start-up code this lets no events run, so nothing can come in between
// while the folder is half built.
void scriviIni(const QString& file, const char* sezione, const char* chiave, const QString& valore)
{
    WritePrivateProfileString(QLatin1String(sezione), QLatin1String(chiave), valore, file);
}

// Section and key names have to match those that LeggiCartelleBase, LeggiParametri and the other
// ini readers ask for: a misspelt key raises no error, the reader just takes its default.
void scriviFileIni(const Percorsi& p, const QString& operatore)
{
    const QString& P = p.iniProgramma;
    scriviIni(P, "PATH", "FILE", p.dati);
    scriviIni(P, "PATH", "WORK", p.lavoro);
    // This key ties the two files together: TrovaFileIni follows it to find the shared ini.
    scriviIni(P, "PATH", "Fileini", p.iniComune);
    scriviIni(P, "PATH", "SAVE", p.dati + QStringLiteral("save/"));
    scriviIni(P, "PATH", "TEMP", p.dati + QStringLiteral("temp/"));
    scriviIni(P, "PATH", "TESTI", p.dati + QStringLiteral("testi/"));
    scriviIni(P, "BASE", "OPERATORE", operatore);
    scriviIni(P, "REPORT", "MODULI", p.report);
    scriviIni(P, "STAMPA", "TIPO", QStringLiteral("V"));
    scriviIni(P, "EURO", "CODLIT", QStringLiteral("LIT"));
    scriviIni(P, "EURO", "CODEUR", QStringLiteral("EUR"));
    scriviIni(P, "EURO", "LIRE", QStringLiteral("1936.27"));
    scriviIni(P, "EURO", "CODBASE", QStringLiteral("EUR"));
    // Gives numbers three decimals; without the key LeggiParametri would use two.
    scriviIni(P, "PARAMETRI", "DECIMALI", QStringLiteral("3"));
    scriviIni(P, "PARAMETRI", "Periodo", QStringLiteral("4"));
    scriviIni(P, "PARAMETRI", "personalizzazione", QStringLiteral("0"));
    scriviIni(P, "SituazioneCliente", "ESPONI", QStringLiteral("SI"));

    const QString& S = p.iniComune;
    scriviIni(S, "PARAMETRI", "MANDATO", QStringLiteral("9-9"));
    scriviIni(S, "PARAMETRI", "SaldoIni+", QStringLiteral("SI+"));
    scriviIni(S, "PARAMETRI", "SaldoIni-", QStringLiteral("SI-"));
    scriviIni(S, "PARAMETRI", "CauPlus", QStringLiteral("PM+"));
    scriviIni(S, "PARAMETRI", "CauMinus", QStringLiteral("PM-"));
    scriviIni(S, "PARAMETRI", "CauRateo", QStringLiteral("RTT"));
    scriviIni(S, "PARAMETRI", "PercAss", QStringLiteral("I"));
    scriviIni(S, "PARAMETRI", "PercMax", QStringLiteral("95"));
    scriviIni(S, "PARAMETRI", "cmmovpos", QStringLiteral("N"));
    // Read back as an empty product list, the same as a missing key, but the key stands in the
    // file ready to be filled in.
    scriviIni(S, "PARAMETRI", "ostrale", QString());
    scriviIni(S, "PARAMETRI", "vitariv", QString());
    // The lists name causals by code, in the "A|B|" form; the codes used here are rows of kCausali
    // and have to stay there.
    scriviIni(S, "PARAMETRI", "Causali0", QStringLiteral("LTO|"));
    scriviIni(S, "PARAMETRI", "Causali1", QStringLiteral("PPE|"));
    scriviIni(S, "PARAMETRI", "UltIndOggi", QStringLiteral("S"));
    scriviIni(S, "PARAMETRI", "EXPINDICIPATH", p.dati + QStringLiteral("export"));
    scriviIni(S, "PARAMETRI", "EXPINDICIFILE", QStringLiteral("ExpIndici"));
    scriviIni(S, "PARAMETRI", "BuoniCattivi", QStringLiteral("S"));
}

// The demo's spreadsheet program is LibreOffice Calc, and its balance export is offered.
void scriviIniDemo(const Percorsi& p)
{
    // Calc's own starter, else the office's, which opens a workbook in Calc all the same.
    QString calc = QStandardPaths::findExecutable(QStringLiteral("localc"));
    if (calc.isEmpty()) calc = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // With neither program found the bare name is written, so the key is not left blank.
    if (calc.isEmpty()) calc = QStringLiteral("localc");
    scriviIni(p.iniProgramma, "APPLICATIVI", "Excel", calc);
    scriviIni(p.iniProgramma, "PARAMETRI", "EspSaldi", QStringLiteral("S"));
}

// The template of the client workbooks, made by the spreadsheet program itself: an empty file
// with the extension opens as a new workbook of that format and is saved in it. The folder is
// made without it when there is no spreadsheet program; the returned text says why.
QString creaModelloFoglio(const QString& file)
{
    // Stays as the reason when no function for opening workbooks is installed; otherwise the
    // opener can replace it with its own.
    QString motivo = QStringLiteral("PROGRAMMA DI CALCOLO NON DISPONIBILE");
    {
        // The inner block closes the empty file before the spreadsheet program opens it.
        QFile vuoto(file);
        if (!vuoto.open(QIODevice::WriteOnly | QIODevice::Truncate)) return vuoto.errorString();
    }
    std::unique_ptr<CartellaFoglioCalcolo> c;
    // Not hidden: a hidden workbook is read-only, and this one is saved.
    if (gApriCartellaFoglioCalcolo) c = gApriCartellaFoglioCalcolo(file, false, &motivo);
    if (c) {
        // Row 1 holds the client's name from the default column Z; the label stands before it.
        const bool scritto = c->scrivi(0, 1, 1, QStringLiteral("SALDI PER PRODOTTO")) &&
                             c->scrivi(0, 1, 25, QStringLiteral("CLIENTE"));
        // The file started at zero bytes, so a size above zero shows that the save really wrote
        // something; a close that reports success is not enough by itself.
        if (scritto && c->chiudi(CartellaFoglioCalcolo::Chiusura::Salva) && QFileInfo(file).size() > 0) return {};
        // The reason is read before the second close and before the object goes.
        motivo = c->errore();
        c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
        c.reset();
    }
    // Reached on failure alone: the empty or partial file is removed, so that it is not later
    // taken for a template.
    QFile::remove(file);
    return motivo.isEmpty() ? QStringLiteral("CARTELLA DI LAVORO NON SALVATA") : motivo;
}

// Removes what an earlier run made, so that the databases start empty.
EsitoCartella rimuoviPrecedenti(const Percorsi& p)
{
    for (const QString& f :
         {p.iniProgramma, p.iniComune, p.dbOperativo, p.dbVisite, p.dbIndici, p.dbLavoro, p.modelloFoglio}) {
        // SQLite names its rollback journal after the database with "-journal" added. One left
        // behind from the old file would be taken as belonging to the new database of the same
        // name.
        for (const QString& g : {f, f + QStringLiteral("-journal")}) {
            if (QFileInfo::exists(g) && !QFile::remove(g)) return errore(QStringLiteral("Impossibile sostituire ") + g);
        }
    }
    return {};
}

// An empty source means that no reports were asked for and is a success; a named folder that does
// not exist is an error.
EsitoCartella copiaReport(const QString& sorgente, const QString& destinazione)
{
    if (sorgente.isEmpty()) return {};
    QDir dir(sorgente);
    if (!dir.exists()) return errore(QStringLiteral("Cartella dei report inesistente: ") + sorgente);
    const QStringList file = dir.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.rep")}, QDir::Files, QDir::Name);
    for (const auto& f : file) {
        const QString a = destinazione + f;
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        if (QFileInfo::exists(a)) QFile::remove(a);
        if (!QFile::copy(dir.filePath(f), a)) return errore(QStringLiteral("Impossibile copiare il report ") + f);
    }
    return {};
}

// ---- Writing rows --------------------------------------------------------------------------

// An insert statement prepared once and run for each row.
class Inseritore {
public:
    // The SQL text is fixed here with one "?" per column. Binding goes by position, so each row
    // must list its values in the order of colonne.
    Inseritore(const Database& db, const QString& tabella, const QStringList& colonne)
    {
        QStringList segnaposto;
        for (int i = 0; i < colonne.size(); ++i) segnaposto << QStringLiteral("?");
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(db.t(tabella), colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
    }
    // After the first failure further rows are refused without touching the database, so the error
    // kept is the original one and a caller may ignore the result inside a loop, as long as it
    // checks esito() at the end.
    bool operator()(const QVariantList& valori)
    {
        if (!m_esito.ok) return false;
        QSqlQuery& q = Workspace::predefinito().preparata(m_sql);
        LegaValori(q, valori);
        if (!q.exec()) {
            m_esito.ok = false;
            m_esito.errore = q.lastError().text();
        }
        return m_esito.ok;
    }
    const EsitoDb& esito() const { return m_esito; }

private:
    QString m_sql;
    EsitoDb m_esito;
};

EsitoDb inserisci(const Database& db, const QString& tabella, const QStringList& colonne,
                  const QList<QVariantList>& righe)
{
    Inseritore ins(db, tabella, colonne);
    for (const auto& r : righe)
        if (!ins(r)) break;
    return ins.esito();
}

// Leaves the enclosing function on failure, so it fits functions that return an EsitoCartella. The
// do/while makes it a single statement. Commas inside braces would split the macro argument, so a
// row list has to stand within the parentheses of a call.
#define PROVA(espressione, cosa)                         \
    do {                                                 \
        const EsitoDb r_ = (espressione);                \
        if (!r_.ok) return daDb(r_, QStringLiteral(cosa)); \
    } while (false)

// ---- Reference rows -------------------------------------------------------------------------

struct Luogo {
    const char* localita;
    const char* cap;
    const char* regione;
    const char* provincia;
    const char* prefisso;
    const char* catastale;  // code of the town in the fiscal code
};

// MILANO stands twice with different postal codes. The last column is not written to the Localita
// table: codiceFiscale uses it. The provinces used here have their rows in kProvince.
const Luogo kLuoghi[] = {
    {"MILANO", "20121", "LOM", "MI", "02", "F205"},   {"MILANO", "20122", "LOM", "MI", "02", "F205"},
    {"ROMA", "00184", "LAZ", "RM", "06", "H501"},     {"TORINO", "10121", "PIE", "TO", "011", "L219"},
    {"NAPOLI", "80133", "CAM", "NA", "081", "F839"},  {"BOLOGNA", "40121", "EMI", "BO", "051", "A944"},
    {"FIRENZE", "50122", "TOS", "FI", "055", "D612"}, {"VENEZIA", "30121", "VEN", "VE", "041", "L736"},
    {"GENOVA", "16121", "LIG", "GE", "010", "D969"},  {"PALERMO", "90133", "SIC", "PA", "091", "G273"},
    {"BARI", "70121", "PUG", "BA", "080", "A662"},    {"VERONA", "37121", "VEN", "VR", "045", "L781"},
    {"PADOVA", "35121", "VEN", "PD", "049", "G224"},  {"BRESCIA", "25121", "LOM", "BS", "030", "B157"},
    {"BERGAMO", "24121", "LOM", "BG", "035", "A794"}, {"MONZA", "20900", "LOM", "MB", "039", "F704"},
};

const char* const kProvince[][2] = {
    {"BA", "BARI"},    {"BG", "BERGAMO"}, {"BO", "BOLOGNA"}, {"BS", "BRESCIA"}, {"FI", "FIRENZE"},
    {"GE", "GENOVA"},  {"MB", "MONZA E BRIANZA"}, {"MI", "MILANO"}, {"NA", "NAPOLI"}, {"PA", "PALERMO"},
    {"PD", "PADOVA"},  {"RM", "ROMA"},    {"TO", "TORINO"},  {"VE", "VENEZIA"}, {"VR", "VERONA"},
};

struct Causale {
    const char* codice;
    const char* descrizione;
    const char* segno;
    const char* liquidazione;
    const char* tipo;
    int azione;
};

// The codes that scriviFileIni writes to the shared ini (SI+, SI-, PM+, PM-, RTT, LTO, PPE) and
// those the demo passes to Movimentatore (VIN, VSU, LPA, SW-, SW+) have to be among these rows.
const Causale kCausali[] = {
    {"VIN", "VERSAMENTO INIZIALE", "+", "N", "V", 1},     {"VSU", "VERSAMENTO SUCCESSIVO", "+", "N", "V", 2},
    {"VAG", "VERSAMENTO AGGIUNTIVO", "+", "N", "V", 3},   {"SI+", "SALDO INIZIALE POSITIVO", "+", "N", "V", 4},
    {"SI-", "SALDO INIZIALE NEGATIVO", "-", "N", "V", 4}, {"LPA", "LIQUIDAZIONE PARZIALE", "-", "S", "P", 11},
    {"LTO", "LIQUIDAZIONE TOTALE", "-", "S", "P", 12},    {"PPE", "PRELIEVO PERIODICO", "-", "N", "P", 13},
    {"TR+", "TRASFERIMENTO IN ENTRATA", "+", "N", "T", 0}, {"TR-", "TRASFERIMENTO IN USCITA", "-", "N", "T", 0},
    {"SW+", "SWITCH IN ENTRATA", "+", "N", "S", 0},       {"SW-", "SWITCH IN USCITA", "-", "N", "S", 0},
    {"REI", "REINVESTIMENTO", "+", "N", "R", 0},          {"PM+", "PLUSVALENZA", "N", "N", "X", 21},
    {"PM-", "MINUSVALENZA", "N", "N", "X", 21},           {"RTT", "RATEO INTERESSI", "N", "N", "X", 21},
};

struct Nazione {
    const char* codice;
    const char* descrizione;
    const char* iso;
    const char* istat;
    const char* euro;
    int gesCmb;
    double cambio1999;  // fixed rate of a currency of the euro area, 0 otherwise
};

// The codes are currency codes. A rate above 0 becomes a TabCambi row; LIT has 0 because its rate
// is the LIRE key of the program ini, and the currencies of kCambi get weekly rates from
// demoMercato.
const Nazione kNazioni[] = {
    {"EUR", "UNIONE EUROPEA", "EU", " ", "S", 0, 0},      {"LIT", "ITALIA", "IT", "000", "S", 0, 0},
    {"DEM", "GERMANIA", "DE", "216", "S", 1, 1.95583},    {"FRF", "FRANCIA", "FR", "215", "S", 2, 6.55957},
    {"ESP", "SPAGNA", "ES", "239", "S", 3, 166.386},      {"USD", "STATI UNITI", "US", "404", "N", 4, 0},
    {"CHF", "SVIZZERA", "CH", "241", "N", 5, 0},          {"GBP", "REGNO UNITO", "GB", "219", "N", 6, 0},
    {"JPY", "GIAPPONE", "JP", "326", "N", 7, 0},
};

struct Categoria {
    const char* codice;
    const char* descrizione;
    const char* tipo;  // N dated indices, T current price, S no units
    // A digit puts the category's mandates in the statement's body, a letter sums them in its
    // footer: funds, mandates and policies are listed, securities and accounts summed.
    const char* totale;
    int colore;
    const char* buoniCattivi;
};

// demoMercato and demoClienti compare the codes TIT, FPE and BIL literally to give those mandates
// their special rows, so renaming one here means changing it there. CCO has no product in the
// demo.
const Categoria kCategorie[] = {
    {"AZI", "FONDI AZIONARI", "N", "1", 0x0000C0, "5"},     {"OBB", "FONDI OBBLIGAZIONARI", "N", "1", 0x008000, "2"},
    {"MON", "FONDI MONETARI", "N", "1", 0x808000, "1"},     {"BIL", "FONDI BILANCIATI", "N", "1", 0x800080, "4"},
    {"GPM", "GESTIONI PATRIMONIALI", "N", "2", 0x004080, "6"}, {"POL", "POLIZZE", "N", "3", 0x800000, "7"},
    {"FPE", "FONDI PENSIONE", "N", "3", 0x408000, "8"},     {"TIT", "TITOLI", "T", "T", 0x000080, "3"},
    {"CCO", "CONTI CORRENTI", "S", "L", 0x808080, "1"},
};

const char* const kGruppi[][2] = {
    {"A", "AZIONARIO"}, {"O", "OBBLIGAZIONARIO"}, {"B", "BILANCIATO"}, {"L", "LIQUIDITA'"}, {"P", "PREVIDENZA"},
};

// Writes the rows an empty data folder needs as well as a demo one. The order has no bearing on
// the result, but the first table that fails ends the function, and its name heads the error text.
EsitoCartella righeDiRiferimento()
{
    QList<QVariantList> r;
    for (const auto& l : kLuoghi) r.append({l.localita, l.cap, l.regione, l.provincia, l.prefisso});
    PROVA(inserisci(gDbOperativo, "Localita", {"LocLocalita", "LocCAP", "LocRegione", "LocProvincia", "LocPrefisso"}, r),
          "Localita");
    r.clear();
    for (const auto& p : kProvince) r.append(QVariantList{p[0], p[1]});
    PROVA(inserisci(gDbOperativo, "TabProvincie", {"Codice", "Descrizione"}, r), "TabProvincie");
    r.clear();
    for (const auto& c : kCausali) r.append({c.codice, c.descrizione, c.segno, c.liquidazione, c.tipo, c.azione});
    PROVA(inserisci(gDbOperativo, "TabCausali", {"Codice", "Descrizione", "Segno", "Liquidazione", "Tipo", "Azione"}, r),
          "TabCausali");
    r.clear();
    QList<QVariantList> cambi;
    for (const auto& n : kNazioni) {
        r.append({n.codice, n.descrizione, n.iso, n.istat, n.euro, n.gesCmb});
        // Just the currencies with a fixed rate get a row: DEM gives 1.95583 dated 1 January 1999.
        if (n.cambio1999 > 0) cambi.append({n.codice, DataOle(1999, 1, 1), n.cambio1999});
    }
    PROVA(inserisci(gDbOperativo, "TabNazioni", {"Codice", "Descrizione", "CodiceISO", "CodiceISTAT", "TipoNaz", "GesCmb"}, r),
          "TabNazioni");
    PROVA(inserisci(gDbOperativo, "TabCambi", {"CmbMoneta", "CmbData", "CmbValore"}, cambi), "TabCambi");
    r.clear();
    for (const auto& c : kCategorie) r.append({c.codice, c.descrizione, c.tipo, c.totale, c.colore, c.buoniCattivi});
    PROVA(inserisci(gDbOperativo, "TabCategorie", {"Codice", "Descrizione", "Tipo", "Totale", "Colore", "BuoniCattivi"}, r),
          "TabCategorie");
    r.clear();
    for (const auto& g : kGruppi) r.append(QVariantList{g[0], g[1]});
    PROVA(inserisci(gDbOperativo, "TabGruppi", {"GrpCodice", "GrpDescrizione"}, r), "TabGruppi");
    PROVA(inserisci(gDbOperativo, "TabModalita", {"Codice", "Descrizione"},
                    {{"00", "UNICA SOLUZIONE"}, {"01", "PIANO DI ACCUMULO"}, {"02", "VERSAMENTI PROGRAMMATI"}}),
          "TabModalita");
    PROVA(inserisci(gDbOperativo, "TabTipiPac", {"Codice", "Descrizione"},
                    {{1, "IMPORTO FISSO"}, {2, "PERCENTUALE"}, {3, "SOLO PLUSVALENZE"}}),
          "TabTipiPac");
    // The agenda draws an appointment's text in its state's colour on white: dark colours only.
    PROVA(inserisci(gDbOperativo, "tabStatiApp", {"Codice", "Descrizione", "Colore", "Tipo"},
                    {{"A", "DA FARE", 0xC00000, "A"}, {"S", "SOSPESO", 0x0060B0, "S"}, {"F", "FATTO", 0x008000, "C"},
                     {"C", "ANNULLATO", 0x808080, "C"}, {"#", "DA SPOSTARE", 0x800080, "#"}}),
          "tabStatiApp");
    // The generic client of the appointments that concern no particular client.
    PROVA(inserisci(gDbOperativo, "Clienti", {"CliCodice", "CliRagsoc", "CliCategoria", "CliVisite", "CliOraVisita"},
                    {{9999999, "CLIENTE GENERICO", " ", QString(13, QLatin1Char(' ')), "0"}}),
          "Clienti");
    // BILANCIATO is also the path that demoClienti enters on pension mandates, so it has to stay
    // in this list.
    PROVA(inserisci(gDbOperativo, "Percorsi", {"Codice"}, {{"PRUDENTE"}, {"BILANCIATO"}, {"DINAMICO"}}), "Percorsi");
    // Interventions too are drawn as text in their colour.
    PROVA(inserisci(gDbVisite, "TabAzioni", {"TbaCodice", "TbaDescrizione", "TbaColore"},
                    {{"VIS", "VISITA PERIODICA", 0x008000}, {"TEL", "TELEFONATA", 0x800000}, {"REN", "RENDICONTO", 0x0060B0},
                     {"CON", "CONSULENZA", 0x800080}}),
          "TabAzioni");
    return {};
}

// ---- Demo data ------------------------------------------------------------------------------

// Numbers from the seeded engine mapped by hand, so that every standard library gives the same
// rows (the std distributions are not specified to the bit).
class Caso {
public:
    explicit Caso(quint32 seme) : m_g(seme) {}
    // The engine gives 32-bit values, so dividing by 2^32 keeps the result below 1 even for the
    // largest one.
    double uniforme() { return double(m_g()) / 4294967296.0; }  // [0, 1)
    // Both ends are included. For intero(1, 3) the product lies in [0, 3), is cut to 0, 1 or 2,
    // and gives 1, 2 or 3; since uniforme() stays below 1, the result cannot pass a.
    int intero(int da, int a) { return da + int(uniforme() * (a - da + 1)); }
    // Sum of twelve uniforms: close enough to a normal deviate for a price walk.
    double normale()
    {
        double s = 0;
        for (int i = 0; i < 12; ++i) s += uniforme();
        // Twelve uniforms have mean 6 and variance 1, so taking off 6 gives mean 0 and deviation
        // 1. The result stays between -6 and 6, which bounds a single weekly step of a price or a
        // rate.
        return s - 6.0;
    }
    template <typename T, std::size_t N>
    const T& scegli(const T (&a)[N])
    {
        return a[std::size_t(intero(0, int(N) - 1))];
    }

private:
    std::mt19937 m_g;
};

// Halves go away from zero. For arrotonda(12.3456, 2) the value is scaled to 1234.56, rounded to
// 1235 and returned as 12.35.
double arrotonda(double v, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(v * f) / f;
}

struct Prodotto {
    const char* codice;
    const char* descrizione;
    const char* categoria;
    const char* gruppo;
    const char* moneta;
    const char* buoniCattivi;
    // In the product's own currency, as the start of its weekly walk.
    double valoreIniziale;
    // A fraction, not a percentage: 0.06 is 6% a year. demoMercato divides it by 52 for the weekly
    // drift and multiplies it by 100 for the Performance table.
    double rendimentoAnnuo;
    double volatilita;  // weekly
};

// A currency other than EUR must have its line in kCambi, because Demo::cambio converts an unknown
// one at 1.0. The bond's rate, issue and maturity are literals in demoMercato and demoClienti that
// hold for category TIT, so a second security would get the same terms.
const Prodotto kProdotti[] = {
    {"AZ01", "AZIONARIO ITALIA", "AZI", "A", "EUR", "5", 10.0, 0.06, 0.025},
    {"AZ02", "AZIONARIO EUROPA", "AZI", "A", "EUR", "5", 7.5, 0.05, 0.022},
    {"AZ03", "AZIONARIO AMERICA", "AZI", "A", "USD", "5", 15.0, 0.08, 0.024},
    {"AZ04", "AZIONARIO SVIZZERA", "AZI", "A", "CHF", "5", 22.0, 0.04, 0.018},
    {"OB01", "OBBLIGAZIONARIO EURO BREVE", "OBB", "O", "EUR", "1", 5.0, 0.015, 0.003},
    {"OB02", "OBBLIGAZIONARIO EURO LUNGO", "OBB", "O", "EUR", "3", 6.2, 0.025, 0.008},
    {"OB03", "OBBLIGAZIONARIO STERLINA", "OBB", "O", "GBP", "2", 8.0, 0.02, 0.007},
    {"MO01", "MONETARIO EURO", "MON", "O", "EUR", "1", 5.16, 0.01, 0.001},
    {"BI01", "BILANCIATO PRUDENTE", "BIL", "B", "EUR", "4", 5.0, 0.03, 0.01},
    {"BI02", "BILANCIATO DINAMICO", "BIL", "B", "EUR", "4", 5.0, 0.045, 0.015},
    {"GP01", "GESTIONE PATRIMONIALE FLESSIBILE", "GPM", "B", "EUR", "6", 100.0, 0.035, 0.012},
    {"PO01", "POLIZZA RIVALUTABILE", "POL", "P", "EUR", "7", 50.0, 0.025, 0.002},
    {"FP01", "FONDO PENSIONE APERTO", "FPE", "P", "EUR", "8", 10.0, 0.035, 0.009},
    {"TI01", "BTP 4% 2030", "TIT", "O", "EUR", "3", 100.0, 0.01, 0.004},
};

struct Cambio {
    const char* moneta;
    double iniziale;
    double volatilita;
};
// Rates are units of the currency for one euro: amounts are divided by them to get euro. The
// deviation is weekly, as for the products.
const Cambio kCambi[] = {{"USD", 1.10, 0.008}, {"CHF", 1.05, 0.005}, {"GBP", 0.86, 0.005}, {"JPY", 135.0, 0.01}};

const char* const kCognomi[] = {"ROSSI", "RUSSO", "FERRARI", "ESPOSITO", "BIANCHI", "ROMANO", "COLOMBO", "RICCI",
                                "MARINO", "GRECO", "BRUNO", "GALLO", "CONTI", "DE LUCA", "MANCINI", "COSTA",
                                "GIORDANO", "RIZZO", "LOMBARDI", "MORETTI", "BARBIERI", "FONTANA", "SANTORO", "MARIANI"};
const char* const kNomiM[] = {"MARCO", "LUCA", "GIUSEPPE", "GIOVANNI", "ANDREA", "FRANCESCO", "ALESSANDRO", "PAOLO",
                              "STEFANO", "ROBERTO", "MATTEO", "DAVIDE"};
const char* const kNomiF[] = {"MARIA", "ANNA", "GIULIA", "FRANCESCA", "CHIARA", "LAURA", "ELENA", "SARA",
                              "PAOLA", "SILVIA", "VALENTINA", "MARTINA"};
const char* const kSocieta[] = {"IMMOBILIARE DEL LAGO SRL", "TESSITURA BRIANZOLA SPA", "STUDIO ASSOCIATO VERDI",
                                "AUTOTRASPORTI PADANI SRL"};
const char* const kVie[] = {"VIA ROMA", "VIA GARIBALDI", "CORSO ITALIA", "VIA MAZZINI", "VIA VERDI", "PIAZZA DUOMO",
                            "VIA DANTE", "VIALE EUROPA", "VIA CAVOUR", "VIA MARCONI"};

// ---- Fiscal codes --------------------------------------------------------------------------

QString lettereCodice(const QString& testo, bool nome)
{
    // Consonants come first in their order, then vowels, then X as filler: ROSSI gives RSS and
    // LUCA gives LCU. The blank in DE LUCA is skipped, which gives DLC.
    QString consonanti, vocali;
    for (QChar c : testo) {
        if (!c.isLetter()) continue;
        (QStringLiteral("AEIOU").contains(c) ? vocali : consonanti) += c;
    }
    // A first name with four or more consonants uses the first, third and fourth: GIOVANNI has G,
    // V, N, N and gives GNN. Surnames do not follow this rule.
    if (nome && consonanti.size() >= 4) return QString(consonanti[0]) + consonanti[2] + consonanti[3];
    return (consonanti + vocali + QStringLiteral("XXX")).left(3);
}

// Positions count from 1 in the rule, so an even index i is an odd position and goes through the
// table; the others add their plain value, 0 to 9 or A = 0 to Z = 25. B adds 0 at an even index
// and 1 at an odd one. The text must hold digits and capitals A to Z, or the index would leave the
// 36 entries.
QChar carattereControllo(const QString& quindici)
{
    static const int dispari[36] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 1, 0, 5, 7, 9, 13, 15, 17,
                                    19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int somma = 0;
    for (int i = 0; i < quindici.size(); ++i) {
        const QChar c = quindici[i];
        const int d = c.isDigit() ? c.digitValue() : c.unicode() - 'A';
        const int indice = c.isDigit() ? d : 10 + d;
        somma += (i % 2 == 0) ? dispari[indice] : d;
    }
    return QChar('A' + somma % 26);
}

QString codiceFiscale(const QString& cognome, const QString& nome, const QDate& nascita, bool femmina,
                      const char* catastale)
{
    static const char mesi[] = "ABCDEHLMPRST";
    // Three letters each for surname and name, two digits for the year, a month letter, two digits
    // for the day and four characters for the town make fifteen, and the check character is the
    // sixteenth. Women have 40 added to the day: one born on 5 March 1985 gets 85C45.
    QString cf = lettereCodice(cognome, false) + lettereCodice(nome, true)
                 + QStringLiteral("%1").arg(nascita.year() % 100, 2, 10, QLatin1Char('0'))
                 + QLatin1Char(mesi[nascita.month() - 1])
                 + QStringLiteral("%1").arg(nascita.day() + (femmina ? 40 : 0), 2, 10, QLatin1Char('0'))
                 + QLatin1String(catastale);
    return cf + carattereControllo(cf);
}

QString partitaIva(Caso& caso)
{
    QString s;
    for (int i = 0; i < 10; ++i) s += QChar('0' + caso.intero(0, 9));
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int d = s[i].digitValue();
        // Every second digit is doubled and brought back to one digit by taking off 9: 7 becomes
        // 14 and then 5.
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        somma += d;
    }
    // The check digit completes the sum to a multiple of ten: 47 gives 3. The outer remainder
    // turns the 10 that a sum of 50 would give into 0.
    return s + QChar('0' + (10 - somma % 10) % 10);
}

// ---- Demo generation -------------------------------------------------------------------------

struct Serie {
    // date and valori run in parallel and are filled together by demoMercato.
    std::vector<int> date;       // ascending day numbers
    std::vector<double> valori;  // value at each date
    // Value on or before the day (the first one before the series starts).
    double al(int giorno) const
    {
        // upper_bound finds the first date after the day, and the entry before it is the one
        // wanted. With dates 100, 107 and 114, day 110 gives the value of 107, day 107 its own,
        // and day 99 the first. The series must not be empty.
        auto it = std::upper_bound(date.begin(), date.end(), giorno);
        if (it == date.begin()) return valori.front();
        return valori[std::size_t(it - date.begin() - 1)];
    }
};

// The state the generation steps share. demoMercato fills the weeks and the series, and
// demoClienti then reads them and advances the two counters. The generator is part of it too, so
// both steps draw from one sequence.
struct Demo {
    Caso caso;
    int oggi;
    std::vector<int> settimane;  // the weekly dates of indices and rates
    std::map<QString, Serie> cambi;
    std::map<QString, Serie> indici;  // in the product's currency
    std::map<QString, const Prodotto*> prodotti;
    int prossimoMovimento = 1;
    // Nine digits, in line with the 9-9 that scriviFileIni enters as the permitted length of a
    // mandate code.
    int prossimoMandato = 100000001;

    Demo(quint32 seme, int giorno) : caso(seme), oggi(giorno) {}

    // Units of the currency for one euro on the day, taken from the latest weekly rate. A currency
    // without a series counts as 1.0.
    double cambio(const QString& moneta, int giorno) const
    {
        if (moneta == QLatin1String("EUR")) return 1.0;
        auto it = cambi.find(moneta);
        return it == cambi.end() ? 1.0 : it->second.al(giorno);
    }
};

// Rates are generated before products, because each index row needs the rate of its own date to
// get its euro value. The same rounded figures go to the tables and to the series in d, so
// movements computed later agree with what the database shows.
EsitoCartella demoMercato(Demo& d)
{
    // Five years of Fridays up to today.
    int primo = d.oggi - 5 * 365;
    while (DaDataOle(primo).dayOfWeek() != Qt::Friday) ++primo;
    // Steps of seven days from the first Friday give 260 or 261 dates, the last of them within a
    // week of today.
    for (int g = primo; g <= d.oggi; g += 7) d.settimane.push_back(g);

    Inseritore cambi(gDbOperativo, "TabCambi", {"CmbMoneta", "CmbData", "CmbValore"});
    for (const auto& c : kCambi) {
        Serie& s = d.cambi[QLatin1String(c.moneta)];
        double v = c.iniziale;
        for (int g : d.settimane) {
            // A multiplicative walk: 1.10 with deviation 0.008 and a draw of 1 becomes 1.1088. It
            // goes on from the unrounded v, so the rounding of the stored values does not build up
            // from week to week.
            v = v * (1.0 + c.volatilita * d.caso.normale());
            s.date.push_back(g);
            s.valori.push_back(arrotonda(v, 4));
            cambi({c.moneta, g, arrotonda(v, 4)});
        }
    }
    PROVA(cambi.esito(), "TabCambi");

    Inseritore prodotti(gDbOperativo, "TabProdotti",
                        {"Codice", "Descrizione", "Categoria", "Gruppo", "Moneta", "ISIN", "Periodo", "TipoPeriodo",
                         "AcqInvEff", "BuoniCattivi", "NoIndici", "EmissioneDat", "EmissioneImp", "AcquistoDat",
                         "AcquistoImp", "ScadenzaDat", "ScadenzaImp", "Tasso", "Tassazione", "Perc1", "Perc2", "PercSpese"});
    Inseritore indici(gDbIndici, "Indici", {"IndProdotto", "IndData", "IndValore", "IndMoneta", "IndValoreMon"});
    Inseritore obiettivi(gDbOperativo, "Performance",
                         {"PfCodice", "PfPrfMin", "PfPrfMax", "PfAlcMin", "PfAlcMax", "PfRendim", "PfVarian", "PfVarInf",
                          "PfVarSup"});
    int ordine = 0;
    for (const auto& p : kProdotti) {
        const bool titolo = QLatin1String(p.categoria) == QLatin1String("TIT");
        // The running number makes each code distinct: the first product gets 100007919, padded to
        // ten digits as IT0100007919.
        const QString isin = QStringLiteral("IT%1").arg(100000000 + 7919 * ++ordine, 10, 10, QLatin1Char('0'));
        // Issue, redemption, rate and tax are filled for the security alone; the other products
        // get zeros there and the two percentages instead.
        prodotti({p.codice, p.descrizione, p.categoria, p.gruppo, p.moneta, isin, titolo ? 6 : 0, titolo ? 2 : 0, 0,
                  p.buoniCattivi, 0, titolo ? DataOle(2020, 3, 1) : 0, titolo ? 100.0 : 0.0, 0, 0.0,
                  titolo ? DataOle(2030, 3, 1) : 0, titolo ? 100.0 : 0.0, titolo ? 4.0 : 0.0, titolo ? 12.5 : 0.0,
                  titolo ? 0.0 : 1.5, titolo ? 0.0 : 0.5, 0.0});
        d.prodotti[QLatin1String(p.codice)] = &p;
        // The order row that every product has, and the dated values.
        indici({p.codice, 2, 999999999.0, p.moneta, 0.0});
        if (titolo) indici({p.codice, DataOle(2199, 12, 30), 999999999.0, p.moneta, 0.0});
        Serie& s = d.indici[QLatin1String(p.codice)];
        double v = p.valoreIniziale;
        const double deriva = p.rendimentoAnnuo / 52.0;
        for (int g : d.settimane) {
            // The drift is added to the random step. The floor of 0.01 keeps the value positive
            // whatever is drawn, since Movimentatore later divides amounts by it.
            v = std::max(0.01, v * (1.0 + deriva + p.volatilita * d.caso.normale()));
            const double mon = arrotonda(v, 3);
            s.date.push_back(g);
            s.valori.push_back(mon);
            // The row holds both values: euro in IndValore, the product's currency in
            // IndValoreMon. 15.000 USD at 1.10 gives 13.636364 EUR.
            indici({p.codice, g, arrotonda(mon / d.cambio(QLatin1String(p.moneta), g), 6), p.moneta, mon});
        }
        // A security is valued at a current price (type T in kCategorie), which stands in a row
        // dated 31 December 2199: the last weekly value, converted at today's rate.
        if (titolo) {
            const double mon = s.valori.back();
            indici({p.codice, DataOle(2199, 12, 31), arrotonda(mon / d.cambio(QLatin1String(p.moneta), d.oggi), 6),
                    p.moneta, mon});
        }
        obiettivi({p.codice, -10.0, 15.0, 0.0, 40.0, p.rendimentoAnnuo * 100, 5.0, 0.0, 0.0});
    }
    PROVA(prodotti.esito(), "TabProdotti");
    PROVA(indici.esito(), "Indici");
    PROVA(obiettivi.esito(), "Performance");
    return {};
}

struct Cliente {
    int codice;
    QString cognome;
    bool persona;
};

// One movement at a weekly date: the units follow from the amount and the unit value of the day.
struct Posizione {
    QString mandato;
    // Points into kProdotti, which lives as long as the program, so positions can be copied
    // freely.
    const Prodotto* prodotto;
    double quote = 0;
};

// Writes movements and keeps the units of the position in step with them, so the demo can ask what
// a mandate is worth before it draws the next movement. It holds a reference to the Demo, which
// must outlive it.
class Movimentatore {
public:
    explicit Movimentatore(Demo& d)
        : m_d(d), m_ins(gDbOperativo, "Movimenti",
                        {"MovCodice", "MovMandato", "MovCausale", "MovData", "MovQuote", "MovMonetaImp", "MovImportoMon",
                         "MovSpese", "MovCommissioni", "MovMonetaInd", "MovIndiceMon", "MovIndiceCmb", "MovImporto",
                         "MovIndice", "MovTipo"})
    {
    }
    // Moves the amount in euro (units in for a "+" causal, out for "-"); returns the units.
    double muovi(Posizione& p, const char* causale, int giorno, double importo, bool entrata)
    {
        const QString moneta = QLatin1String(p.prodotto->moneta);
        // at() throws for a product without a series, so demoMercato must have run first.
        const double indiceMon = m_d.indici.at(QLatin1String(p.prodotto->codice)).al(giorno);
        const double cmb = m_d.cambio(moneta, giorno);
        const double indice = arrotonda(indiceMon / cmb, 6);
        // Units come from the rounded euro index, the same figure the row stores: 5000 euro at
        // 13.636364 give 366.667 units.
        const double quote = arrotonda(importo / indice, 3);
        // Half a percent on money coming in, 25.00 on 5000. It is recorded beside the movement and
        // does not reduce the units bought.
        const double spese = entrata ? arrotonda(importo * 0.005, 2) : 0.0;
        m_ins({m_d.prossimoMovimento++, p.mandato, causale, giorno, quote, "EUR", importo, spese, 0.0, moneta, indiceMon,
               cmb, importo, indice, " "});
        // The row holds the units without a sign, since the causal tells the direction; the sign
        // appears in the running total alone.
        p.quote += entrata ? quote : -quote;
        return quote;
    }
    // The value in euro of the position at the day.
    double valore(const Posizione& p, int giorno) const
    {
        const QString moneta = QLatin1String(p.prodotto->moneta);
        // The reverse of muovi but without rounding the index, so the result can differ slightly
        // from the amount paid in: 366.667 units at 15 USD and 1.10 give 5000.0045.
        return p.quote * m_d.indici.at(QLatin1String(p.prodotto->codice)).al(giorno) / m_d.cambio(moneta, giorno);
    }
    const EsitoDb& esito() const { return m_ins.esito(); }

private:
    Demo& m_d;
    Inseritore m_ins;
};

double importoTondo(Caso& caso, int minimo, int massimo)
{
    // Draws in steps of 50: 5000 to 100000 becomes a draw from 100 to 2000, times 50. The bounds
    // should be multiples of 50, as the integer division would lower others.
    return double(caso.intero(minimo / 50, massimo / 50) * 50);
}

// Makes one client per turn: the personal record, the mandates with their opening payment, the
// later movements, then visits and targets. d must already hold the weeks, rates and indices. With
// quanti at 0 or less the loop does not run and the function succeeds.
EsitoCartella demoClienti(Demo& d, int quanti)
{
    Inseritore clienti(gDbOperativo, "Clienti",
                       {"CliCodice", "CliRagsoc", "CliRagsocEstesa", "CliIndirizzo", "CliLocalita", "CliCap",
                        "CliProvincia", "CliNazione", "CliPartitaIva", "CliCodiceFiscale", "CliCategoria",
                        "CliAgevolazione", "CliSesso", "CliTelefono", "CliNatoA", "CliNatoIl", "CliDocumTipo",
                        "CliDocumento", "CliDocRilascA", "CliDocRilascIl", "CliContoCo", "CliAbbinamento", "CliVisite",
                        "CliUltimaVisita", "CliOraVisita", "CliTelefono1", "CliTelefono2", "CliTelefono3", "CliNote",
                        "CliEta", "CliRischio", "CliRischioData"});
    Inseritore mandati(gDbOperativo, "Mandati",
                       {"ManMandato", "ManProdotto", "ManPiano", "ManTipo", "ManScadenza", "ManScadenzaImp", "ManRata",
                        "ManRataImp", "ManPeriodo", "ManTipoPeriodo", "ManStato", "ManISIN", "ManEmissioneDat",
                        "ManEmissioneImp", "ManAcquistoDat", "ManAcquistoImp", "ManCedola", "ManCommissioni",
                        "ManTassazione", "ManContraente", "ManAssicurato", "ManNote", "ManSito", "ManUId", "ManPassWd",
                        "ManFrazionamento", "ManPercorso", "ManDAS"});
    Inseritore cointestatari(gDbOperativo, "Cointestatari", {"CoMandato", "CoCliente", "CoIntestato", "CoChiuso"});
    Inseritore cedole(gDbOperativo, "Cedole", {"CeMandato", "CeData", "CeImporto", "CeSpese", "CeCommissioni", "CeStato",
                                               "CeMovPlus", "CeMovPrel"});
    Inseritore pac(gDbOperativo, "MandatiPac",
                   {"PacMandato", "PacIndice", "PacTipo", "PacRata", "PacPeriodo", "PacTipoPer", "PacData"});
    Inseritore squadre(gDbOperativo, "Squadre", {"Squadra", "Cliente"});
    Inseritore visite(gDbVisite, "VisiteN", {"VsCliente", "VsData", "VsSaldo", "VsVersato", "VsPrelevato",
                                             "VsTrasferitoP", "VsTrasferitoN", "VsPercAss", "VsPercTir", "VsDataSaldo",
                                             "VsTipoElenco"});
    Inseritore appuntamenti(gDbVisite, "Appuntamenti", {"ApCliente", "ApData", "ApAzione", "ApNote", "ApStato", "ApCausa",
                                                        "ApDelete", "ApAllarm", "ApAnno"});
    Inseritore azioni(gDbVisite, "Azioni", {"AzCliente", "AzCodice", "AzDelete"});
    Inseritore obiettivi(gDbOperativo, "PersPortafoglio",
                         {"PpCliente", "PpMandato", "PpPercPrfMin", "PpPercPrfMax", "PpPercAlcMin", "PpPercAlcMax",
                          "PpPercRendim", "PpPercVarian", "PpPercVarInf", "PpPercVarSup", "PpData", "PpAdegua", "PpOut"});
    Movimentatore mov(d);

    const int nLuoghi = int(std::size(kLuoghi));
    const int nProdotti = int(std::size(kProdotti));
    const int ultimaSettimana = d.settimane.back();
    const int nSettimane = int(d.settimane.size());
    // These five describe the last ordinary client, neither a company nor a spouse, whom the next
    // client may be married to.
    QString cognomeFamiglia;
    bool femminaFamiglia = false;
    int codiceFamiglia = 0;
    const Luogo* luogoFamiglia = nullptr;
    QString indirizzoFamiglia;

    for (int codice = 1; codice <= quanti; ++codice) {
        // Every fourth client is the spouse of the one before: same surname and address, joint mandates.
        const bool coniuge = codice % 4 == 0 && codiceFamiglia == codice - 1;
        // Client 36 is a multiple of both 4 and 9: as the spouse of 35 it is not a company. Client
        // 28 follows the company 27, so codiceFamiglia is still 26 and 28 becomes an ordinary
        // client.
        const bool societa = !coniuge && codice % 9 == 0;
        // A spouse takes the opposite sex, and a company or a spouse uses no draw here. The number
        // of draws per client therefore depends on its kind.
        const bool femmina = societa ? false : (coniuge ? !femminaFamiglia : d.caso.intero(0, 1) == 1);
        const QString cognome = coniuge ? cognomeFamiglia : QLatin1String(d.caso.scegli(kCognomi));
        const QString nome = QLatin1String(femmina ? d.caso.scegli(kNomiF) : d.caso.scegli(kNomiM));
        const Luogo& luogo = coniuge ? *luogoFamiglia : kLuoghi[d.caso.intero(0, nLuoghi - 1)];
        const QString indirizzo = coniuge ? indirizzoFamiglia
                                          : QStringLiteral("%1 %2").arg(QLatin1String(d.caso.scegli(kVie))).arg(d.caso.intero(1, 150));
        // Days stop at 28, so every month drawn gives a valid date.
        const QDate nascita(d.caso.intero(1940, 1990), d.caso.intero(1, 12), d.caso.intero(1, 28));
        // Company names are taken in turn by the client code: 9 gives the first, 18 the second, 27
        // the third, and after the last they start again.
        const QString ragsoc = societa ? QLatin1String(kSocieta[(codice / 9 - 1) % int(std::size(kSocieta))])
                                       : (cognome + QLatin1Char(' ') + nome).left(35);
        const QString piva = societa ? partitaIva(d.caso) : QStringLiteral(" ");
        // For a company the fiscal code is its VAT number, check digit included.
        const QString cf = societa ? piva : codiceFiscale(cognome, nome, nascita, femmina, luogo.catastale);
        // Thirteen places, the same width as the generic client's. One S falls in the first six
        // and one in the next six, so the two marks cannot coincide; the last place stays blank.
        QString mesiVisita(13, QLatin1Char(' '));
        mesiVisita[d.caso.intero(0, 5)] = QLatin1Char('S');
        mesiVisita[d.caso.intero(6, 11)] = QLatin1Char('S');
        const bool chiuso = codice % 13 == 0;
        const QString telefono = QStringLiteral("%1 %2").arg(QLatin1String(luogo.prefisso)).arg(d.caso.intero(200000, 9999999));
        const QString gruppo = (codice == 2 || codice == 3) ? QStringLiteral("1")
                               : (codice == 6 || codice == 7 || codice == 10) ? QStringLiteral("2") : QStringLiteral(" ");

        clienti({codice, ragsoc, gruppo, indirizzo, luogo.localita, luogo.cap, luogo.provincia, "IT", piva, cf,
                 chiuso ? QStringLiteral("ZZZZZ") : QString(), " ", societa ? "G" : (femmina ? "F" : "M"), telefono,
                 societa ? QString(QLatin1Char(' ')) : QString::fromLatin1(luogo.localita),
                 societa ? 0 : DataOle(nascita), societa ? " " : "C",
                 societa ? QStringLiteral(" ") : QStringLiteral("AX%1").arg(d.caso.intero(1000000, 9999999)),
                 societa ? QStringLiteral(" ") : QStringLiteral("COMUNE DI ") + QLatin1String(luogo.localita), " ",
                 QStringLiteral("%1").arg(d.caso.intero(100000, 999999), 12, 10, QLatin1Char('0')), 0, mesiVisita, 0,
                 "10:00", " ", " ", " ", " ", societa ? 49 : d.caso.intero(60, 67),
                 QString(QChar('1' + d.caso.intero(0, 3))), 0});
        // The squad number is blank for clients outside a squad, and these get no row; toInt() is
        // thus applied to "1" or "2".
        if (gruppo.trimmed().size()) squadre({gruppo.toInt(), codice});
        // Companies and spouses leave the family data as they are. luogo refers to an element of
        // kLuoghi, so its address stays valid in later turns.
        if (!coniuge && !societa) {
            cognomeFamiglia = cognome;
            femminaFamiglia = femmina;
            codiceFamiglia = codice;
            luogoFamiglia = &luogo;
            indirizzoFamiglia = indirizzo;
        }

        // Mandates: one to three, each opened with an initial payment.
        std::vector<Posizione> posizioni;
        const int numMandati = d.caso.intero(1, 3);
        for (int m = 0; m < numMandati; ++m) {
            const Prodotto& p = kProdotti[d.caso.intero(0, nProdotti - 1)];
            Posizione pos{QStringLiteral("%1").arg(d.prossimoMandato++, 9, 10, QLatin1Char('0')), &p};
            const bool titolo = QLatin1String(p.categoria) == QLatin1String("TIT");
            const bool pensione = QLatin1String(p.categoria) == QLatin1String("FPE");
            // Balanced funds pay out through periodic withdrawals.
            const bool rendiPac = QLatin1String(p.categoria) == QLatin1String("BIL");
            // Openings fall within the first two thirds of the weeks and later movements after
            // that point. With 261 weeks the indices are 0 to 174 and 175 to 260, so no movement
            // can precede the opening of its mandate.
            const int apertura = d.settimane[std::size_t(d.caso.intero(0, nSettimane * 2 / 3))];
            const double importo = importoTondo(d.caso, 5000, 100000);
            // The bond pays 4% a year in two coupons, on 1 March and 1 September.
            QDate cedola(DaDataOle(apertura).year(), 3, 1);
            while (DataOle(cedola) <= apertura) cedola = cedola.addMonths(6);
            // Half of the yearly 4%: an amount of 10000 gives 200.00 per coupon. The date found
            // above is the first due strictly after the opening, so a bond bought on 10 May starts
            // with 1 September.
            const double importoCedola = titolo ? arrotonda(importo * 0.04 / 2, 2) : 0.0;
            // Thirty values or so are bound by position, so a column added to the list above needs
            // its value at the same place here.
            mandati({pos.mandato, p.codice, "00", titolo ? "1" : (pensione ? "2" : (rendiPac ? "3" : "0")),
                     titolo ? DataOle(2030, 3, 1) : 0, titolo ? 100.0 : 0.0, titolo ? DataOle(cedola) : 0, importoCedola,
                     titolo ? 6 : 0, titolo ? 2 : 0, titolo ? 1 : 0, " ", 0, 0.0, apertura, importo, titolo ? 4.0 : 0.0,
                     0.0, titolo ? 12.5 : 0.0, " ", " ", " ", " ", " ", " ", " ", pensione ? "BILANCIATO" : " ", " "});
            cointestatari({pos.mandato, codice, 0, " "});
            // The spouse holds the first mandate jointly; in every second family the other holder's
            // position on it is attributed to the spouse (a paired row).
            if (coniuge && m == 0) cointestatari({pos.mandato, codiceFamiglia, codice % 8 == 0 ? codice : 0, " "});
            // The schedule up to a year ahead: coupons past are cashed, the coming ones due.
            for (QDate c = cedola; titolo && c <= QDate(2030, 3, 1) && DataOle(c) <= d.oggi + 365; c = c.addMonths(6))
                cedole({pos.mandato, DataOle(c), importoCedola, arrotonda(importoCedola * 12.5 / 100, 2), 0.0,
                        DataOle(c) <= d.oggi ? 2 : 1, 0, 0});
            // The third value is a code of TabTipiPac. Each balanced mandate gets a fixed amount
            // of 200 from 30 days after the opening, and even client codes add a second plan, for
            // gains alone, from 365 days after it.
            if (rendiPac) {
                pac({pos.mandato, 0, 1, 200.0, 1, 2, apertura + 30});
                if (codice % 2 == 0) pac({pos.mandato, 1, 3, 0.0, 1, 3, apertura + 365});
            }
            // Has to come before push_back, which stores a copy: taken earlier, the copy would
            // start with zero units.
            mov.muovi(pos, "VIN", apertura, importo, true);
            posizioni.push_back(pos);
        }
        // Later movements at weekly dates after each opening: payments in, withdrawals and switches.
        const int numMovimenti = d.caso.intero(0, 6);
        std::vector<int> giorni;
        for (int k = 0; k < numMovimenti; ++k)
            giorni.push_back(d.settimane[std::size_t(d.caso.intero(nSettimane * 2 / 3 + 1, nSettimane - 1))]);
        // In date order, so that no withdrawal takes more units than the mandate holds at its date.
        std::sort(giorni.begin(), giorni.end());
        for (int giorno : giorni) {
            Posizione& pos = posizioni[std::size_t(d.caso.intero(0, int(posizioni.size()) - 1))];
            const int tipo = d.caso.intero(0, 9);
            const double disponibile = mov.valore(pos, giorno);
            // Draws 0 to 4 are payments, 5 to 7 withdrawals, 8 and 9 switches. A position worth
            // less than 1000 always receives a payment, and a client with one mandate makes a
            // withdrawal where a switch was drawn.
            if (tipo < 5 || disponibile < 1000) {
                mov.muovi(pos, "VSU", giorno, importoTondo(d.caso, 1000, 20000), true);
            } else if (tipo < 8 || posizioni.size() < 2) {
                // Between 10% and 40% of the value, in whole euro: 20000 with a draw of 0.5 gives
                // 25%, that is 5000. Since at least 1000 is there, the amount is never zero and
                // never the whole position.
                const double importo = arrotonda(disponibile * (0.1 + 0.3 * d.caso.uniforme()), 0);
                mov.muovi(pos, "LPA", giorno, importo, false);
            } else {
                // A switch: out of one mandate and the same amount into another of the client.
                Posizione* verso = nullptr;
                // Without a break the last mandate other than pos is chosen. The branch is reached
                // with two mandates or more, so verso is always set.
                for (auto& altra : posizioni)
                    if (&altra != &pos) verso = &altra;
                // One amount serves both legs: a position worth 8000 sends out 4000 and the other
                // mandate takes in 4000, though the units differ when the products do.
                const double importo = arrotonda(disponibile * 0.5, 0);
                mov.muovi(pos, "SW-", giorno, importo, false);
                mov.muovi(*verso, "SW+", giorno, importo, true);
            }
        }

        // Visits, appointments and interventions for most clients.
        if (codice % 3 != 0) {
            // Whole weeks back from the last date, 2 to 40 of them, so the visit falls on a day
            // that has its own index values.
            const int visita = ultimaSettimana - 7 * d.caso.intero(2, 40);
            double saldo = 0;
            for (const auto& pos : posizioni) saldo += mov.valore(pos, visita);
            visite({codice, visita, arrotonda(saldo, 2), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, visita, "TUTTO"});
            // The time is the fraction of the day: 10/24 is ten o'clock, the hour that the client
            // record gives for visits. VIS is a code of TabAzioni.
            appuntamenti({codice, double(d.oggi + d.caso.intero(1, 30)) + 10.0 / 24.0, "VIS", " ", "A", "VISITA PERIODICA",
                          "N", 30.0, 0});
            // Both codes are rows of TabAzioni; odd client codes get REN and even ones CON.
            azioni({codice, codice % 2 ? "REN" : "CON", " "});
        }
        // Targets for the first clients, so that the personalisation screens have rows.
        if (codice <= 8 && !chiuso) {
            for (const auto& pos : posizioni)
                obiettivi({codice, pos.mandato, -10.0, 15.0, 0.0, 60.0, 4.0, 5.0, 0.0, 0.0, d.oggi - 30, 0.0, " "});
            obiettivi({codice, "   z", -8.0, 12.0, 0.0, 100.0, 4.0, 5.0, 0.0, 0.0, d.oggi - 30, 0.0, " "});
        }
    }
    // Errors are looked at here and not inside the loop. A table that failed has ignored its later
    // rows while the others went on, and returning the error makes the caller skip the commit, so
    // none of these rows remain.
    PROVA(clienti.esito(), "Clienti");
    PROVA(mandati.esito(), "Mandati");
    PROVA(cointestatari.esito(), "Cointestatari");
    PROVA(cedole.esito(), "Cedole");
    PROVA(pac.esito(), "MandatiPac");
    PROVA(squadre.esito(), "Squadre");
    PROVA(mov.esito(), "Movimenti");
    PROVA(visite.esito(), "VisiteN");
    PROVA(appuntamenti.esito(), "Appuntamenti");
    PROVA(azioni.esito(), "Azioni");
    PROVA(obiettivi.esito(), "PersPortafoglio");
    // The ini's last client code of the pickers is not kept; the next code is found from Clienti.
    return {};
}

// A few list-type sets and column layouts, so that the screens that manage them open on something.
EsitoCartella demoElenchi()
{
    // The categories named here are codes of kCategorie; one that is missing there would make a
    // list type select nothing for it.
    PROVA(inserisci(gDbOperativo, "TabTipoEC", {"Codice", "Categoria"},
                    {{"FONDI", "AZI"}, {"FONDI", "OBB"}, {"FONDI", "MON"}, {"FONDI", "BIL"},
                     {"PREVIDENZA", "POL"}, {"PREVIDENZA", "FPE"},
                     {"RISCHIO", "AZI"}, {"RISCHIO", "BIL"}, {"RISCHIO", "GPM"}, {"RISCHIO", "TIT"}}),
          "TabTipoEC");
    PROVA(inserisci(gDbOperativo, "Layout", {"LyElenco", "LyNome", "LyCampi", "Lycolfix"},
                    {{"Sitxcli", "COMPLETO", "000102030405060708091011121314151617", 3},
                     {"Sitxcli", "SINTETICO", "0001020809101415", 3},
                     {"Pensioni", "SINTETICO", "0001020708091415", 3},
                     {"MovxInd", "SALDI", "000102031112", 3}}),
          "Layout");
    return {};
}

EsitoCartella apriDatabase(const Percorsi& p)
{
    Workspace& ws = Workspace::predefinito();
    // Connections left over from earlier work are closed first, as the same aliases are opened
    // again below on the new files.
    ws.chiudiTutto();
    const struct {
        // References are enough, because the array is used up within this function while p and the
        // global databases live on.
        const QString& file;
        const Database& db;
        DbSchema schema;
    } db[] = {
        {p.dbLavoro, gDbLavoro, DbSchema::Lavoro},
        {p.dbOperativo, gDbOperativo, DbSchema::Operativo},
        {p.dbVisite, gDbVisite, DbSchema::Visite},
        {p.dbIndici, gDbIndici, DbSchema::Indici},
    };
    for (const auto& d : db) {
        // The order is fixed: the file must exist before it is opened under its alias, and the
        // tables are then created through that alias.
        PROVA(CreaFileDatabase(d.file), "Creazione del database");
        PROVA(ws.apri(d.db.alias(), d.file), "Apertura del database");
        PROVA(CreaSchema(d.schema, d.db), "Creazione delle tabelle");
    }
    return {};
}

EsitoCartella riempi(const Percorsi& p, const OpzioniCartella& opzioni)
{
    // The report table through the printing module, which takes [REPORT] of the program ini.
    const QString iniPrima = gIniProgramma;
    // CaricaTabellaModuli works on the global ini path, so it is pointed at the new folder for
    // this call alone and put back before any return can be taken.
    gIniProgramma = p.iniProgramma;
    CaricaTabellaModuli();
    gIniProgramma = iniPrima;
    // The call above gives no result to test, so the number of rows is compared with the standard
    // list.
    if (gDbOperativo.Valore(QStringLiteral("SELECT count(*) FROM dati.Moduli")).toInt() != RigheStandardModuli().size())
        return errore(QStringLiteral("Tabella dei moduli incompleta"));

    EsitoCartella e = righeDiRiferimento();
    // Without the demo option the folder is complete with the reference rows.
    if (!e || !opzioni.demo) return e;
    // A fixed day together with a fixed seed lets a caller ask for the same demo again on another
    // date; 0 or less means the current day.
    const int oggi = opzioni.oggi > 0 ? opzioni.oggi : DataOle(QDate::currentDate());
    Demo d(opzioni.seme, oggi);
    // The market comes before the clients, since demoClienti starts from the last week and would
    // find an empty list.
    e = demoMercato(d);
    if (!e) return e;
    e = demoClienti(d, opzioni.numeroClienti);
    if (!e) return e;
    return demoElenchi();
}

} // namespace

// One file of the set is enough to answer yes. The program ini and the index database do not
// depend on the operator, so a folder made for another operator under the same root counts as
// existing too, and overwriting it replaces those common files.
bool EsisteCartellaDati(const QString& radice, const QString& operatore)
{
    const Percorsi p = percorsi(radice, operatore);
    for (const QString& f : {p.iniProgramma, p.dbOperativo, p.dbVisite, p.dbIndici, p.dbLavoro})
        if (QFileInfo::exists(f)) return true;
    return false;
}

// Runs from the cheap checks to the lasting changes, so a refused operator code or an existing
// folder returns before anything is written. Once the folders are being made, a failure leaves
// what is already on disk; a new attempt then needs sovrascrivi as soon as one of the files tested
// above exists.
EsitoCartella CreaCartellaDati(const QString& radice, const QString& operatore, const OpzioniCartella& opzioni)
{
    if (!OperatoreValido(operatore) || operatore.trimmed().isEmpty())
        return errore(QStringLiteral("Codice operatore non valido: ") + operatore);
    // The same form is used for the folder names and for OPERATORE in the ini, so " rossi "
    // becomes ROSSI in both and the program later looks in the folder made here.
    const QString oper = operatore.trimmed().toUpper();
    const Percorsi p = percorsi(radice, oper);
    if (EsisteCartellaDati(radice, oper)) {
        if (!opzioni.sovrascrivi)
            return errore(QStringLiteral("La cartella ") + p.radice + QStringLiteral(" contiene già una cartella dati"));
        // Open databases would keep their files in use, and Windows does not delete a file that is
        // open.
        Workspace::predefinito().chiudiTutto();
        EsitoCartella e = rimuoviPrecedenti(p);
        if (!e) return e;
    }
    // mkpath makes the missing parents as well and succeeds on a folder that is already there, so
    // dati, lavoro and report need no line of their own.
    for (const QString& c : {p.dati + oper, p.lavoro + oper, p.report + oper, p.dati + QStringLiteral("save/") + oper,
                             p.dati + QStringLiteral("temp/"), p.dati + QStringLiteral("testi/"),
                             p.dati + QStringLiteral("export/")})
        if (!QDir().mkpath(c)) return errore(QStringLiteral("Impossibile creare la cartella ") + c);
    // Comes after the folders, since writing an ini file does not create the directory it lies in.
    scriviFileIni(p, oper);
    EsitoCartella e = copiaReport(opzioni.dirReport, p.report);
    if (!e) return e;

    e = apriDatabase(p);
    if (e) {
        // One transaction over the four databases: a failure leaves them with the schema only.
        Transazione t;
        e = daDb(t.esitoInizio(), QStringLiteral("Inizio transazione"));
        // Each step runs if the one before it succeeded, so a failure in riempi skips the commit.
        // t goes out of scope with this block, while the connections are still open.
        if (e) e = riempi(p, opzioni);
        if (e) e = daDb(t.commit(), QStringLiteral("Conferma transazione"));
    }
    // Closed on success and failure alike, so the files are free for the program or for another
    // attempt.
    Workspace::predefinito().chiudiTutto();
    // Added after the commit, so a demo that failed does not get these settings. The template is
    // optional: its failure fills avviso, and the result still counts as a success.
    if (e && opzioni.demo) {
        scriviIniDemo(p);
        const QString motivo = creaModelloFoglio(p.modelloFoglio);
        if (!motivo.isEmpty())
            e.avviso = QStringLiteral("Modello ") + kModelloFoglioSaldi + QStringLiteral(" non creato: ") + motivo;
    }
    return e;
}
