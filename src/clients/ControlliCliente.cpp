/*
 * Validates the boxes of the client record one at a time. A check tests its text and returns 0 to
 * pass; otherwise it stores its number in gNumErrore, tells the user through a message box and
 * returns that number. Blank text passes, except for the name. Fiscal code, VAT number and name
 * are compared with the other rows of Clienti, the remaining boxes with fixed lists, a code table
 * or the rules of a date. No check here clears gNumErrore when it passes, so callers must go by
 * the return value. Message text and answer travel through the globals gMessaggio and gRisposta.
 */
#include "clients/ControlliCliente.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"

#include <QSqlQuery>

namespace {
// The column name is pasted into the SQL because a placeholder can stand only for a value, so
// campo must be a constant of the code, while typed text goes in as a bound value. escludi keeps
// the client being edited from being reported as its own duplicate. When the query fails the loop
// does not run, so an empty list means "none found" only if esito is good.
QList<ClienteTrovato> trovati(const QString& campo, const QString& valore, qint32 escludi, EsitoDb* esito)
{
    EsitoDb e;
    QList<ClienteTrovato> r;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT CliCodice, CliRagsoc, CliRagsocEstesa FROM dati.Clienti WHERE %1 = ? AND CliCodice <> ? "
                       "ORDER BY CliCodice")
            .arg(campo),
        {valore, escludi}, &e);
    while (e && q.next()) r.append({qint32(q.value(0).toLongLong()), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    if (esito) *esito = e;
    return r;
}

// A look-up that could not be read fails its check: an unread list is no proof of "no other client".
int letturaFallita(int numero, const EsitoDb& e)
{
    gNumErrore = numero;
    gMessaggio = QStringLiteral("ERRORE IN LETTURA DEI CLIENTI\n") + QString::number(e.numero) + QStringLiteral(": ") + e.errore;
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE"))));
    return numero;
}

// Common exit of a failed check: it hands the number back so that a check can store it, show its
// message and return in one statement.
int fallisce(int numero)
{
    gNumErrore = numero;
    MostraErroreControllo(numero);
    return numero;
}

// True when the trimmed text is the code of an entry of the list.
bool inLista(const ListaCliente& lista, const QString& testo)
{
    const QString t = testo.trimmed();
    // The first entry of a fixed list is empty; skipping it keeps a blank text from matching. Case
    // is ignored in the comparison.
    for (const QString& voce : lista.voci)
        if (!voce.isEmpty() && CodiceVoceLista(voce, lista.larghezzaCodice).compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// numero selects the query as well as the message, so it must be 1 or 2: a value other than the
// fiscal code's searches by VAT number. A text shorter than lunghezza fails before the database is
// read; for instance ten characters against the 11 of a VAT number give 2 at once.
int codiceDuplicato(int numero, const QString& testo, int lunghezza, qint32 cliente, const MostraDuplicati& mostra)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0;
    if (t.size() < lunghezza) return fallisce(numero);
    EsitoDb e;
    const QList<ClienteTrovato> altri = numero == kCtrlCodiceFiscale ? ClientiConCodiceFiscale(t, cliente, &e)
                                                                     : ClientiConPartitaIva(t, cliente, &e);
    // Must come before the test for an empty list, because a failed read also leaves the list
    // empty and would pass as "no duplicate".
    if (!e) return letturaFallita(numero, e);
    if (altri.isEmpty()) return 0;
    // The callback is optional, and calling an empty std::function throws. The list is shown
    // before the error message.
    if (mostra) mostra(altri);
    return fallisce(numero);
}
} // namespace

QList<ClienteTrovato> ClientiConCodiceFiscale(const QString& codice, qint32 escludi, EsitoDb* esito)
{
    return trovati(QStringLiteral("CliCodiceFiscale"), codice.trimmed(), escludi, esito);
}

QList<ClienteTrovato> ClientiConPartitaIva(const QString& partitaIva, qint32 escludi, EsitoDb* esito)
{
    return trovati(QStringLiteral("CliPartitaIva"), partitaIva.trimmed(), escludi, esito);
}

QList<ClienteTrovato> ClientiOmonimi(const QString& nome, qint32 escludi, EsitoDb* esito)
{
    // The column is trimmed like the parameter, since a name padded with blanks to its fixed width
    // would otherwise not equal the typed one.
    return trovati(QStringLiteral("TRIM(CliRagsoc)"), nome.trimmed(), escludi, esito);
}

QString MessaggioTestataClientePeriodo(int numero)
{
    // The unused first entry lets the number serve directly as index; the range test below keeps 0
    // and numbers above 8 from reaching the array.
    static const char* const testi[9] = {"",
                                         "CODICE CLIENTE INESISTENTE",
                                         "CLIENTE NON CODIFICATO",
                                         "GIORNO INIZIALE ERRATO",
                                         "MESE INIZIALE ERRATO",
                                         "DATA INIZIALE ERRATA",
                                         "GIORNO FINALE ERRATO",
                                         "MESE FINALE ERRATO",
                                         "DATA FINALE ERRATA"};
    return numero >= 1 && numero <= 8 ? QString::fromLatin1(testi[numero]) : QString();
}

// The empty default matters: MostraErroreControllo takes it as "show nothing". Number 51 ends
// there because the homonym question has already been put to the user.
QString MessaggioControllo(int numero)
{
    switch (numero) {
    case kCtrlCodiceFiscale: return QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE");
    case kCtrlPartitaIva: return QStringLiteral("PARTITA IVA ERRATA O ESISTENTE");
    case kCtrlRagioneSociale: return QStringLiteral("INDICARE LA RAGIONE SOCIALE");
    case kCtrlSesso: return QStringLiteral("SESSO ERRATO O NON INDICATO");
    case kCtrlProvincia: return QStringLiteral("PROVINCIA ERRATA");
    case kCtrlNazione: return QStringLiteral("NAZIONALITA' INESISTENTE");
    case kCtrlAgevolazione: return QStringLiteral("AGEVOLAZIONE INESISTENTE");
    case kCtrlGiornoNascita: return QStringLiteral("GIORNO DI NASCITA ERRATO");
    case kCtrlMeseNascita: return QStringLiteral("MESE DI NASCITA ERRATO");
    case kCtrlAnnoNascita: return QStringLiteral("ANNO DI NASCITA ERRATO");
    case kCtrlTipoDocumento: return QStringLiteral("TIPO DOCUMENTO ERRATO");
    default: return QString();
    }
}

// A check's number is also its box, with two exceptions: 16 judges the whole date and goes back to
// the day (14), and 51 has no box of its own and goes back to the name (3).
int FocusControllo(int numero)
{
    if (numero == kCtrlAnnoNascita) return kCtrlGiornoNascita;
    if (numero == kCtrlOmonimo) return kCtrlRagioneSociale;
    return numero;
}

void MostraErroreControllo(int numero)
{
    gMessaggio = MessaggioControllo(numero);
    if (gMessaggio.isEmpty()) return;
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(numero)));
}

int ControllaCodiceFiscale(const QString& testo, qint32 cliente, const MostraDuplicati& mostra)
{
    return codiceDuplicato(kCtrlCodiceFiscale, testo, 16, cliente, mostra);
}

int ControllaPartitaIva(const QString& testo, qint32 cliente, const MostraDuplicati& mostra)
{
    return codiceDuplicato(kCtrlPartitaIva, testo, 11, cliente, mostra);
}

int ControllaRagioneSociale(const QString& testo, qint32 cliente)
{
    const QString nome = testo.trimmed();
    if (nome.isEmpty()) return fallisce(kCtrlRagioneSociale);
    EsitoDb e;
    const QList<ClienteTrovato> omonimi = ClientiOmonimi(nome, cliente, &e);
    if (!e) return letturaFallita(kCtrlRagioneSociale, e);  // 3: the typed name stays in its box
    if (omonimi.isEmpty()) return 0;
    gMessaggio = QStringLiteral("CLIENTE GIA' ESISTENTE!");
    for (const ClienteTrovato& c : omonimi)
        gMessaggio += QStringLiteral("\ncodice = ") + QString::number(c.codice) + QStringLiteral(" - squadra = ") + c.ragsocEstesa;
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("Clienti omonimi")));
    if (MbRisposta(gRisposta) == MbRisposta::Yes) return 0;
    // Set directly instead of through fallisce, which would replace the question in gMessaggio
    // with the empty message of 51.
    gNumErrore = kCtrlOmonimo;
    return kCtrlOmonimo;
}

int ControllaSesso(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0;
    // The whole typed text is compared with the first letter of the entries, so two or more
    // characters do not match.
    for (const QString& voce : ListeFisseCliente().tipi.voci)
        if (!voce.isEmpty() && voce.left(1).compare(t, Qt::CaseInsensitive) == 0) return 0;
    return fallisce(kCtrlSesso);
}

int ControllaProvincia(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0;
    // CodiceNonValido gets just a flag as argument, so the table and the code are put in these
    // globals before the call. They are not restored here.
    gNomeTabella = QStringLiteral("TabProvincie");
    gCodScelto = t;
    return CodiceNonValido(false) ? fallisce(kCtrlProvincia) : 0;
}

int ControllaNazione(const QString& testo)
{
    if (testo.trimmed().isEmpty() || inLista(ListeFisseCliente().nazioni, testo)) return 0;
    return fallisce(kCtrlNazione);
}

int ControllaAgevolazione(const QString& testo)
{
    if (testo.trimmed().isEmpty() || inLista(ListeFisseCliente().agevolazioni, testo)) return 0;
    return fallisce(kCtrlAgevolazione);
}

int ControllaGiornoNascita(const QString& giorno)
{
    // Tests the upper limit alone: blank, "0" and "abc" all read as 0 and pass. Whether the day
    // exists in its month is left to ControllaAnnoNascita, so 31 with month 2 passes here and
    // fails there once a year is typed.
    return CifreIniziali(giorno) > 31 ? fallisce(kCtrlGiornoNascita) : 0;
}

int ControllaMeseNascita(const QString& mese)
{
    return CifreIniziali(mese) > 12 ? fallisce(kCtrlMeseNascita) : 0;
}

int ControllaAnnoNascita(const QString& giorno, const QString& mese, const QString& anno)
{
    if (anno.trimmed().isEmpty() || DataTestoValida(giorno, mese, anno)) return 0;
    return fallisce(kCtrlAnnoNascita);
}

int ControllaTipoDocumento(const QString& testo)
{
    if (testo.trimmed().isEmpty() || inLista(ListeFisseCliente().documenti, testo)) return 0;
    return fallisce(kCtrlTipoDocumento);
}

// Reading stops at the first character that is not a digit: "12a" gives 12, "-5" gives 0. It also
// stops once the value exceeds 1000000, which bounds the result at 10000009 and keeps it within
// int however long the text is; "1234567890" gives 1234567, still too large for a day or month.
int CifreIniziali(const QString& testo)
{
    const QString t = testo.trimmed();
    qint64 n = 0;
    for (const QChar c : t) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
        if (n > 1000000) break;
    }
    return int(n);
}

int DataDaTesti(const QString& giorno, const QString& mese, const QString& anno)
{
    // The program's one reading of a date text: a three-digit year or day is no date.
    return DataDaTesto(giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed());
}

bool DataTestoValida(const QString& giorno, const QString& mese, const QString& anno)
{
    // Relies on 0 being reserved for "no date" in DataDaTesti.
    return DataDaTesti(giorno, mese, anno) != 0;
}
