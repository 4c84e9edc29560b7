#include "mandates/ui/BoxMovimento.h"

#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/ControlliCliente.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Schermata.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

enum Filtro { kMaiuscolo, kCifre, kDecimale };
struct DefBoxMovimento {
    const char* etichetta;
    int lunghezza;
    Filtro filtro;
};
const DefBoxMovimento kBoxes[kBoxMovimento] = {
    {"", 0, kCifre},           {"Movimento", 7, kCifre},  {"Mandato", 9, kMaiuscolo}, {"Cliente", 35, kMaiuscolo},
    {"Prodotto", 9, kMaiuscolo}, {"Causale", 3, kMaiuscolo}, {"Modalità", 2, kMaiuscolo}, {"Data", 2, kCifre},
    {"", 2, kCifre},           {"", 4, kCifre},           {"Moneta", 3, kMaiuscolo},  {"Importo", 13, kDecimale},
    {"Spese", 11, kDecimale},  {"Commissioni", 11, kDecimale}, {"Indice: mon.", 3, kMaiuscolo}, {"cambio", 11, kDecimale},
};
constexpr int kGiorniDataVecchia = 180;
const QString kFormatoCambioIndice = QStringLiteral("#0.000000");

} // namespace

void CreaBoxMovimento(QWidget* parent, QLineEdit* txt[kBoxMovimento], QLabel* etichette[kBoxMovimento],
                      QLineEdit** valQuote, QLineEdit** numQuote)
{
    for (int n = 1; n < kBoxMovimento; ++n) {
        QLineEdit* b = txt[n] = new QLineEdit(parent);
        Schermata::nomina(b, QStringLiteral("Txt"), n);
        b->setMaxLength(kBoxes[n].lunghezza);
        if (kBoxes[n].etichetta[0]) etichette[n] = new QLabel(QString::fromUtf8(kBoxes[n].etichetta), parent);
        InstallaFiltro(b, kBoxes[n].filtro == kCifre ? FiltraTastoCifre
                          : kBoxes[n].filtro == kDecimale ? FiltraTastoDecimale : FiltraTastoMaiuscolo);
    }
    for (int n : {11, 12, 13, 15}) txt[n]->setAlignment(Qt::AlignRight);
    *valQuote = new QLineEdit(parent);
    (*valQuote)->setObjectName(QStringLiteral("ValQuote"));
    (*valQuote)->setMaxLength(13);
    *numQuote = new QLineEdit(parent);
    (*numQuote)->setObjectName(QStringLiteral("NumQuote"));
    (*numQuote)->setMaxLength(12);
    for (QLineEdit* b : {*valQuote, *numQuote}) {
        b->setAlignment(Qt::AlignRight);
        InstallaFiltro(b, FiltraTastoDecimale);
    }
}

bool BoxPrezzato(int n)
{
    return n == 4 || (n >= 7 && n <= 15);
}

QString TestoDataBox(QLineEdit* const txt[kBoxMovimento])
{
    return txt[7]->text().trimmed() + QLatin1Char('/') + txt[8]->text().trimmed() + QLatin1Char('/')
           + txt[9]->text().trimmed();
}

CaselleQuote CaselleDaBox(QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote, const QLineEdit* numQuote)
{
    CaselleQuote c;
    c.prodotto = txt[4]->text();
    c.giorno = txt[7]->text();
    c.mese = txt[8]->text();
    c.anno = txt[9]->text();
    c.monetaImporto = txt[10]->text();
    c.importo = txt[11]->text();
    c.spese = txt[12]->text();
    c.commissioni = txt[13]->text();
    c.monetaIndice = txt[14]->text();
    c.cambioIndice = txt[15]->text();
    c.valoreQuota = valQuote->text();
    c.numeroQuote = numQuote->text();
    return c;
}

void ScriviCaselleQuote(const CaselleQuote& d, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote)
{
    txt[10]->setText(d.monetaImporto);
    txt[11]->setText(d.importo);
    txt[12]->setText(d.spese);
    txt[13]->setText(d.commissioni);
    txt[14]->setText(d.monetaIndice);
    txt[15]->setText(d.cambioIndice);
    valQuote->setText(d.valoreQuota);
}

void SpostaFocusBox(QLineEdit* const txt[kBoxMovimento], const QWidget* schermata, int da, bool avanti)
{
    int n = da;
    for (int giri = 0; giri < kBoxMovimento; ++giri) {
        n = avanti ? (n >= kBoxMovimento - 1 ? 1 : n + 1) : (n <= 1 ? kBoxMovimento - 1 : n - 1);
        if (txt[n]->isEnabled() && txt[n]->isVisibleTo(schermata)) {
            txt[n]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

int NumeroBox(QLineEdit* const txt[kBoxMovimento], const QObject* o)
{
    for (int n = 1; n < kBoxMovimento; ++n)
        if (o == txt[n]) return n;
    return -1;
}

void FuocoBoxMovimento::entra(QLineEdit* box, int n, QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote)
{
    box->setSelection(0, 110);
    gValorePrecedente = box->text().trimmed();
    gSaltaControllo = false;
    gNumErrore = 0;
    if (n > 0) {
        prodotto = txt[4]->text().trimmed();
        data = TestoDataBox(txt);
    }
    const int i = n > 0 ? n : (box == valQuote ? 0 : kBoxMovimento);
    entrata[i] = gValorePrecedente;
    prodottoEntrata[i] = prodotto;
    dataEntrata[i] = data;
}

QLineEdit* BoxEntrato(QObject* o, QEvent* e, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                      QLineEdit* numQuote, int* n)
{
    if (e->type() != QEvent::FocusIn) return nullptr;
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return nullptr;
    *n = NumeroBox(txt, o);
    if (*n > 0) return txt[*n];
    if (o == valQuote || o == numQuote) return static_cast<QLineEdit*>(o);
    return nullptr;
}

TastoBox TastoBoxMovimento(QKeyEvent* e, QWidget* fuoco, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                           QLineEdit* numQuote, int corrente, const QWidget* schermata)
{
    int n = NumeroBox(txt, fuoco);
    if (n < 0 && (fuoco == valQuote || fuoco == numQuote)) n = corrente;
    if (n < 0) return TastoBox::Ignorato;
    const int k = e->key();
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return TastoBox::Ignorato;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (n == 15 || fuoco == valQuote) return TastoBox::Esci;
        SpostaFocusBox(txt, schermata, n, true);
        return TastoBox::Preso;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        SpostaFocusBox(txt, schermata, n, k == Qt::Key_Down);
        return TastoBox::Preso;
    }
    return TastoBox::Ignorato;
}

std::optional<bool> ChiediDataVecchia(int data)
{
    if (std::abs(data - DataOle(Oggi())) <= kGiorniDataVecchia) return std::nullopt;
    const MbRisposta r = MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), MbPulsanti::YesNo, MbIcona::Domanda,
                                TitoloMessaggio(QStringLiteral(" -DATA VECCHIA")));
    gRisposta = int(r);
    return r == MbRisposta::Yes;
}

std::optional<CambioIndiceRicerca> CambioIndiceDaRicerca(const QString& monetaIndice, int data, const QString& precedente)
{
    const double cambio = CambioAllaData(monetaIndice.trimmed(), data);
    if (cambio <= 0) return std::nullopt;
    CambioIndiceRicerca r;
    r.testo = FormattaNumero(cambio, kFormatoCambioIndice);
    const QString prima =
        TestoNumerico(precedente) ? FormattaNumero(ConvertiNumero(precedente), kFormatoCambioIndice) : precedente;
    r.cambiato = r.testo != prima;
    return r;
}

void MostraCalcoloQuote(const EsitoCalcoloQuote& r, Schermata* schermata, bool& riempendo,
                        QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote, QLineEdit* numQuote,
                        QLabel* cambio, double& quote)
{
    const bool prima = riempendo;
    riempendo = true;
    const CaselleQuote& d = r.caselle;
    ScriviCaselleQuote(d, txt, valQuote);
    if (r.cambioMostrato) cambio->setText(*r.cambioMostrato);
    if (r.numErrore) gNumErrore = *r.numErrore;
    if (r.quoteCalcolate) {
        quote = d.quote;
        numQuote->setText(d.numeroQuote);
    }
    riempendo = prima;
    if (!r.messaggio.isEmpty()) {
        MsgBox(r.messaggio, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        if (r.fuocoProdotto && txt[4]->isEnabled()) {
            schermata->rimandaFocus(txt[4]);
            txt[4]->setFocus(Qt::OtherFocusReason);
        }
    }
}
