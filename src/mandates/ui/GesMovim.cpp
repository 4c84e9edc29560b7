#include "mandates/ui/GesMovim.h"

#include "mandates/ui/BoxMovimento.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesCaus.h"
#include "clients/ui/GesTabel.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/SalvaMovimento.h"
#include "mandates/ui/ChkMov.h"
#include "market/Cambi.h"
#include "market/Valori.h"
#include "market/ui/GesCambi.h"
#include "market/ui/GesProd.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {


const bool registrata = RegistraSchermata(QStringLiteral("GesMovim"), [] {
    gCodMovimento = 0;
    return new GesMovim;
});

} // namespace

GesMovim::GesMovim(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesMovim"));
    setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    m_riempendo = true;
    gDatiVariati = false;

    CreaBoxMovimento(this, m_txt, m_etichette, &m_valQuote, &m_numQuote);
    for (int n = 1; n < kBox; ++n) {
        QLineEdit* b = m_txt[n];
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempendo) TabSeCampoPieno(b);
        });
        b->installEventFilter(this);
        registraControllo(b, [this, n] { return boxLasciato(n); });
    }
    for (QLineEdit* b : {m_valQuote, m_numQuote}) {
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempendo) TabSeCampoPieno(b);
        });
    }
    registraControllo(m_valQuote, [this] {
        valoreLasciato();
        return true;
    });
    registraControllo(m_numQuote, [this] {
        quoteLasciato();
        return true;
    });
    m_lbValore = new QLabel(QStringLiteral("valore"), this);
    m_lbQuote = new QLabel(QStringLiteral("N. Quote"), this);
    m_extra = new QCheckBox(QStringLiteral("Extra"), this);
    m_extra->setObjectName(QStringLiteral("Extra"));
    m_extra->setAutoFillBackground(true);
    m_extra->installEventFilter(this);
    m_ltipo = new QLabel(this);
    m_ltipo->setObjectName(QStringLiteral("Ltipo"));
    m_lbCcli = new QLabel(this);
    m_lbCcli->setObjectName(QStringLiteral("LbCcli"));
    m_lbCmbMon = new QLabel(this);
    m_lbCmbMon->setObjectName(QStringLiteral("lbCmbMon"));
    const char* const descrizioni[3] = {"MerDes", "CauDes", "ModDes"};
    QLineEdit** des[3] = {&m_merDes, &m_cauDes, &m_modDes};
    for (int i = 0; i < 3; ++i) {
        *des[i] = new QLineEdit(this);
        (*des[i])->setObjectName(QString::fromLatin1(descrizioni[i]));
        (*des[i])->setReadOnly(true);
        (*des[i])->setFocusPolicy(Qt::NoFocus);
    }
    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    m_cmdData->setAutoDefault(false);
    m_cmdData->setFixedWidth(PixelDaTwips(300));
    connect(m_cmdData, &QPushButton::clicked, this, [this] { apriCalendario(); });

    const char* const comandi[4] = {"&CONFERMA", "&USCITA", "&ANNULLA", "&ELIMINA"};
    auto* bottoni = new QHBoxLayout;
    for (int i : {0, 3, 2, 1}) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        m_cmdI[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmdI[i]);
        connect(m_cmdI[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    // The save checks the box being left before it acts; only exit and delete skip the check.
    impostaSaltoSuPressione(m_cmdI[0], false);

    auto* g = new QGridLayout;
    int riga = 0;
    auto coppia = [&](int n, QWidget* accanto = nullptr, QWidget* oltre = nullptr) {
        if (m_etichette[n]) g->addWidget(m_etichette[n], riga, 0);
        g->addWidget(m_txt[n], riga, 1);
        if (accanto) g->addWidget(accanto, riga, 2, 1, oltre ? 1 : 3);
        if (oltre) g->addWidget(oltre, riga, 3, 1, 2);
        ++riga;
    };
    coppia(1, m_extra, m_ltipo);
    coppia(2);
    g->addWidget(m_etichette[3], riga, 0);
    g->addWidget(m_txt[3], riga, 1, 1, 3);
    g->addWidget(m_lbCcli, riga, 4);
    ++riga;
    coppia(4, m_merDes);
    coppia(5, m_cauDes);
    coppia(6, m_modDes);
    {
        auto* data = new QHBoxLayout;
        for (int n : {7, 8, 9}) data->addWidget(m_txt[n]);
        data->addWidget(m_cmdData);
        data->addStretch();
        g->addWidget(m_etichette[7], riga, 0);
        g->addLayout(data, riga, 1, 1, 4);
        ++riga;
    }
    coppia(10, m_lbCmbMon);
    coppia(11);
    coppia(12);
    coppia(13);
    g->addWidget(m_etichette[14], riga, 0);
    g->addWidget(m_txt[14], riga, 1);
    g->addWidget(m_etichette[15], riga, 2);
    g->addWidget(m_txt[15], riga, 3);
    ++riga;
    g->addWidget(m_lbValore, riga, 0);
    g->addWidget(m_valQuote, riga, 1);
    g->addWidget(m_lbQuote, riga, 2);
    g->addWidget(m_numQuote, riga, 3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bottoni);

    for (int n : {1, 4, 5, 6, 10, 14, 15}) ImpostaRicerca(m_txt[n], [this, n] { apriRicerca(n); });

    // Load.
    ApriMovimenti();
    if (gApertoMovimenti) ApriCointestatari();
    if (gApertoMovimenti && gApertoCointestatari) ApriMandati();
    m_aperto = gApertoMovimenti && gApertoCointestatari && gApertoMandati;
    gPeriodo = -99;
    m_txt[2]->setMaxLength(gLungMaxMandato);
    m_txt[2]->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 120));
    m_monetaProdotto = gValutaBase;
    pulisci();
    if (m_aperto) {
        scrivi(m_txt[1], QString::number(gCodMovimento));
        ControllaCampo(1);
        if (gNumErrore > 0) messaggioErrore(1);
        gNumErrore = 0;
    }
    m_cmdI[2]->hide();
    m_txt[2]->setEnabled(false);
    m_txt[3]->setEnabled(false);
    adjustSize();
    m_riempendo = false;
}

GesMovim::~GesMovim()
{
    ChiudiMovimenti();
    ChiudiCointestatari();
    ChiudiMandati();
}

void GesMovim::done(int r)
{
    ChiudiMovimenti();
    ChiudiCointestatari();
    ChiudiMandati();
    Schermata::done(r);
}

void GesMovim::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    PosizionaSottoMenu(this);
    // The first box that can take the focus: the code box is locked once a movement is shown.
    for (int n = 1; n < kBox; ++n)
        if (m_txt[n]->isEnabled()) {
            QPointer<QLineEdit> b(m_txt[n]);
            QTimer::singleShot(0, this, [b] {
                if (b) b->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
}

int GesMovim::numeroBox(const QObject* o) const
{
    return NumeroBox(m_txt, o);
}

void GesMovim::scrivi(QLineEdit* b, const QString& testo)
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    b->setText(testo);
    m_riempendo = prima;
}

void GesMovim::pulisci()
{
    m_modo = kVuoto;
    m_corrente = 1;
    m_caricato = 0;
    m_extra->setChecked(false);
    m_ltipo->hide();
    for (int n = 1; n < kBox; ++n) scrivi(m_txt[n], QString());
    for (QLineEdit* b : {m_merDes, m_cauDes, m_modDes, m_valQuote, m_numQuote}) scrivi(b, QString());
    m_lbCcli->clear();
    m_quote = 0;
    m_lbCmbMon->setText(QStringLiteral(" "));
    gCodCliente = 0;
    gCodMandato.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{m_valQuote, m_numQuote, m_lbValore, m_lbQuote, m_txt[14], m_txt[15],
                                                       m_etichette[14], m_etichette[15]})
        w->setEnabled(true);
}

QString GesMovim::testoData() const
{
    return TestoDataBox(m_txt);
}

int GesMovim::dataMovimento() const
{
    const int d = DataDaTesto(testoData());
    return d != 0 ? d : DataOle(Oggi());
}

CaselleQuote GesMovim::caselle() const
{
    CaselleQuote c = CaselleDaBox(m_txt, m_valQuote, m_numQuote);
    c.segnoCausale = m_segno;
    c.tipoCategoria = m_tipoCategoria;
    c.monetaProdotto = m_monetaProdotto;
    c.prodottoAlFuoco = m_fuoco.prodotto;
    c.dataAlFuoco = m_fuoco.data;
    c.valorePrecedente = gValorePrecedente;
    c.quote = m_quote;
    return c;
}

void GesMovim::mostraCambioImporto()
{
    m_lbCmbMon->setText(TestoCambioMostrato(CambioDataMovimento(caselle(), m_txt[10]->text())));
}

// ---- Loading --------------------------------------------------------------------------------

void GesMovim::mostraMovimento()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    if (m_txt[1]->text().trimmed().isEmpty()) m_txt[1]->setText(QStringLiteral("0"));
    const qint32 codice = InteroDaValore(m_txt[1]->text().trimmed());
    if (codice < 1) {
        m_modo = kNuovo;
        m_caricato = 0;
        m_extra->setChecked(true);
        gNumErrore = 0;
        m_riempendo = prima;
        return;
    }
    const std::optional<MovimentoSalvato> m = LeggiMovimentoSalvato(codice);
    if (!m) {
        m_riempendo = prima;
        return;  // error 1
    }
    m_modo = kCaricato;
    m_caricato = m->codice;
    m_txt[1]->setEnabled(false);

    const QString tipo = m->tipo.isEmpty() ? QStringLiteral(" ") : m->tipo;
    m_ltipo->setText(tipo);
    const bool segnato = !tipo.trimmed().isEmpty();
    m_extra->setChecked(segnato);
    m_ltipo->setVisible(segnato);

    m_txt[2]->setText(m->mandato);
    const qint32 titolare = TitolareMostrato(m->mandato, gCodCliente);
    if (titolare > 0) {
        gCodMandato = m->mandato;
        LeggiNomeCliente(titolare);
    }
    m_txt[3]->setText(QString(gCliente.CliRagsoc).trimmed());
    m_lbCcli->setText(QString::number(titolare > 0 ? gCodCliente : 0));

    const std::optional<ProdottoPianoMandato> pm = LeggiProdottoPianoMandato(m->mandato);
    m_txt[4]->setText(pm ? pm->prodotto : QString());
    m_txt[4]->setEnabled(!pm || pm->prodotto.isEmpty());
    m_txt[6]->setText(pm ? pm->piano : QString());
    if (CercaProdotto()) TipoProdotto();

    m_txt[5]->setText(m->causale);
    m_cauDes->clear();
    if (!m->causale.isEmpty()) {
        if (const auto c = LeggiCausale(m->causale)) {
            m_segno = c->segno.trimmed().isEmpty() ? QLatin1Char(' ') : c->segno.trimmed().at(0);
            m_cauDes->setText(c->descrizione.trimmed());
        }
    }
    m_modDes->clear();
    if (!m_txt[6]->text().trimmed().isEmpty()) {
        gNomeTabella = QStringLiteral("TabModalita");
        CercaCodice(m_txt[6]->text().trimmed(), 1);
        m_modDes->setText(gDesTrovata.trimmed());
        ChiudiTabellaCodici();
    }

    const TestiData t = TestiDaData(m->data);
    m_txt[7]->setText(m->data == 0 ? QStringLiteral("00") : t.giorno);
    m_txt[8]->setText(m->data == 0 ? QStringLiteral("00") : t.mese);
    m_txt[9]->setText(m->data == 0 ? QStringLiteral("0000") : t.anno);

    const QString monetaImporto = m->monetaImporto.isEmpty() ? gValutaBase : m->monetaImporto;
    m_txt[10]->setText(monetaImporto);
    m_txt[11]->setText(FormattaImportoValuta(monetaImporto, m->importoMon));
    m_txt[12]->setText(FormattaImportoValuta(monetaImporto, m->spese));
    m_txt[13]->setText(FormattaImportoValuta(monetaImporto, m->commissioni));
    mostraCambioImporto();

    const QString monetaIndice = m->monetaIndice.isEmpty() ? gCodEuro : m->monetaIndice;
    m_txt[14]->setText(monetaIndice);
    m_txt[15]->setText(m->indiceCmb != 0 ? TestoDelValore(m->indiceCmb) : QStringLiteral("1"));

    m_quote = m->quote;
    m_numQuote->setText(m_numQuote->isEnabled() ? FormattaNumero(m->quote, QStringLiteral("#0.000"))
                                                : FormattaImportoValuta(monetaIndice, m->quote));
    const double valore = m->indiceMon != 0 ? m->indiceMon : m->indice;
    m_valQuote->setText(m_valQuote->isEnabled() ? FormattaNumero(valore, gFormatoNumeri)
                                                : FormattaImportoValuta(monetaIndice, valore));
    gNumErrore = 0;
    m_riempendo = prima;
}

bool GesMovim::CercaProdotto()
{
    const QString codice = m_txt[4]->text().trimmed();
    const std::optional<ProdottoMovimento> p = CercaProdottoMovimento(codice);
    if (!p) return false;
    const bool prima = m_riempendo;
    m_riempendo = true;
    m_merDes->setText(p->descrizione);
    m_monetaProdotto = p->moneta.isEmpty() ? gValutaBase : p->moneta;
    if (m_modo != kCaricato) {
        m_txt[10]->setText(m_monetaProdotto);
        mostraCambioImporto();
    }
    m_txt[14]->setText(m_monetaProdotto);
    m_txt[15]->setText(TestoDelValore(CambioDataMovimento(caselle(), m_monetaProdotto)));
    m_riempendo = prima;
    return true;
}

void GesMovim::TipoProdotto()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    m_tipoCategoria = QLatin1Char(' ');
    m_monetaProdotto = gCodEuro;
    if (const std::optional<TipoProdottoMovimento> t = ::TipoProdotto(m_txt[4]->text())) {
        m_tipoCategoria = t->tipo;
        m_monetaProdotto = t->moneta.isEmpty() ? gCodEuro : t->moneta;
        const bool conQuote = m_tipoCategoria != QLatin1Char('S');
        for (QWidget* w : std::initializer_list<QWidget*>{m_numQuote, m_valQuote, m_txt[14], m_txt[15], m_etichette[14],
                                                           m_lbQuote, m_etichette[15], m_lbValore})
            w->setEnabled(conQuote);
        if (!conQuote) {
            m_numQuote->setText(QStringLiteral("1"));
            m_valQuote->setText(QStringLiteral("1"));
            m_quote = 1;
            m_extra->setChecked(true);
        }
    }
    for (int n : {10, 14})
        if (m_modo != kCaricato || m_txt[n]->text().trimmed().isEmpty()) m_txt[n]->setText(m_monetaProdotto);
    mostraCambioImporto();
    m_riempendo = prima;
}

// ---- Checks ---------------------------------------------------------------------------------

void GesMovim::ControllaCampo(int n)
{
    gNumErrore = n;
    const QString t = m_txt[n]->text().trimmed();
    auto accetta = [] { gNumErrore = 0; };
    switch (n) {
    case 1:
        mostraMovimento();
        return;
    case 4: {
        const QString codice = RiempiConZeri(t, 4);
        scrivi(m_txt[4], codice);
        if (codice.isEmpty()) {
            m_merDes->clear();
            return accetta();
        }
        if (!CercaProdotto()) return;
        TipoProdotto();
        return accetta();
    }
    case 5: {
        const QString codice = RiempiConZeri(t, 3);
        scrivi(m_txt[5], codice);
        if (codice.isEmpty()) {
            m_cauDes->clear();
            return accetta();
        }
        const std::optional<Causale> c = LeggiCausale(codice);
        if (!c) return;
        m_cauDes->setText(c->descrizione.trimmed());
        m_segno = c->segno.trimmed().isEmpty() ? QLatin1Char(' ') : c->segno.trimmed().at(0);
        return accetta();
    }
    case 6: {
        const QString codice = RiempiConZeri(t, 2);
        scrivi(m_txt[6], codice);
        if (codice.isEmpty()) {
            m_modDes->clear();
            return accetta();
        }
        gNomeTabella = QStringLiteral("TabModalita");
        CercaCodice(codice, 1);
        const bool trovato = !gCodTrovato.isEmpty();
        const QString descrizione = gDesTrovata.trimmed();
        ChiudiTabellaCodici();
        gNumErrore = n;
        if (!trovato) return;
        m_modDes->setText(descrizione);
        return accetta();
    }
    case 7: {
        const double g = ValoreNumerico(t);
        if (g >= 1 && g <= 31) accetta();
        return;
    }
    case 8: {
        const double m = ValoreNumerico(t);
        if (m >= 1 && m <= 12) accetta();
        return;
    }
    case 9: {
        const int data = DataDaTesto(testoData());
        if (data == 0) return;
        accetta();
        if (const std::optional<bool> si = ChiediDataVecchia(data)) {
            QWidget* dove = *si ? m_txt[10] : m_txt[7];
            rimandaFocus(dove);
            QPointer<QWidget> p(dove);
            QTimer::singleShot(0, this, [p] {
                if (p && p->isEnabled()) p->setFocus(Qt::OtherFocusReason);
            });
        }
        return;
    }
    case 10: {
        if (t.isEmpty()) scrivi(m_txt[10], gValutaBase);
        const double cambio = CambioDataMovimento(caselle(), m_txt[10]->text());
        m_lbCmbMon->setText(TestoCambioMostrato(cambio));
        if (cambio != 0) accetta();
        return;
    }
    case 11:
        if (!t.isEmpty()) accetta();
        return;
    case 14: {
        CaselleQuote c = caselle();
        c.valorePrecedente = m_fuoco.entrata[14];
        gNumErrore = ControllaMonetaIndice(c, ModoCalcoloQuote::Movimento);
        scrivi(m_txt[14], c.monetaIndice);
        scrivi(m_txt[15], c.cambioIndice);
        return;
    }
    default:
        accetta();
        return;
    }
}

void GesMovim::messaggioErrore(int n)
{
    static const QHash<int, QString> testi{
        {1, QStringLiteral("MOVIMENTO INESISTENTE")},
        {4, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {5, QStringLiteral("CAUSALE NON CODIFICATA")},
        {6, QStringLiteral("MODALITA' NON CODIFICATA")},
        {7, QStringLiteral("GIORNO ERRATO")},
        {8, QStringLiteral("MESE ERRATO")},
        {9, QStringLiteral("DATA MOVIMENTO ERRATA")},
        {10, QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO")},
        {11, QStringLiteral("INDICARE L'IMPORTO")},
        {14, QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO")},
    };
    gMessaggio = testi.value(n);
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
}

bool GesMovim::boxLasciato(int n)
{
    return lasciaBox(n, true);
}

bool GesMovim::lasciaBox(int n, bool rimanda)
{
    if (gNumErrore > 0 || gSaltaControllo) return true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    ControllaCampo(n);
    m_riempendo = prima;
    if (gNumErrore > 0) {
        const int errore = gNumErrore;
        messaggioErrore(errore);
        QWidget* dove = m_txt[errore == 9 ? 7 : n];
        if (rimanda) rimandaFocus(dove);
        else if (dove->isEnabled()) dove->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_txt[n]->text().trimmed() != m_fuoco.entrata[n] && BoxPrezzato(n))
        calcolaQuote(m_fuoco.prodottoEntrata[n], m_fuoco.dataEntrata[n], m_fuoco.entrata[n]);
    if (n >= 11 && n <= 13)
        scrivi(m_txt[n], FormattaImportoValuta(m_txt[10]->text().trimmed(), ValoreNumerico(m_txt[n]->text())));
    return true;
}

void GesMovim::valoreLasciato()
{
    calcolaQuote(m_fuoco.prodottoEntrata[0], m_fuoco.dataEntrata[0], m_fuoco.entrata[0]);
}

void GesMovim::quoteLasciato()
{
    if (!TestoNumerico(m_numQuote->text())) scrivi(m_numQuote, QStringLiteral("0"));
    m_quote = ConvertiNumero(m_numQuote->text());
}

void GesMovim::CalcolaQuote()
{
    calcolaQuote(m_fuoco.prodotto, m_fuoco.data, gValorePrecedente);
}

void GesMovim::calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco, const QString& precedente)
{
    CaselleQuote c = caselle();
    c.prodottoAlFuoco = prodottoAlFuoco;
    c.dataAlFuoco = dataAlFuoco;
    c.valorePrecedente = precedente;
    const EsitoCalcoloQuote r = ::CalcolaQuote(c, ModoCalcoloQuote::Movimento);
    MostraCalcoloQuote(r, this, m_riempendo, m_txt, m_valQuote, m_numQuote, m_lbCmbMon, m_quote);
}

// ---- Focus and keys -------------------------------------------------------------------------

void GesMovim::boxEntrato(QLineEdit* box, int n)
{
    m_fuoco.entra(box, n, m_txt, m_valQuote);
    if (n > 0) m_corrente = n;
}

bool GesMovim::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        int n = 0;
        if (QLineEdit* box = BoxEntrato(o, e, m_txt, m_valQuote, m_numQuote, &n)) boxEntrato(box, n);
        if (o == m_extra) {
            QPalette p = m_extra->palette();
            p.setColor(QPalette::Window, QColor(0, 0, 192));
            m_extra->setPalette(p);
        }
    } else if (tipo == QEvent::FocusOut && o == m_extra) {
        m_extra->setPalette(palette());
    }
    return Schermata::eventFilter(o, e);
}

void GesMovim::spostaFocus(int da, bool avanti)
{
    SpostaFocusBox(m_txt, this, da, avanti);
}

bool GesMovim::keyPreview(QKeyEvent* e)
{
    QWidget* f = QApplication::focusWidget();
    switch (TastoBoxMovimento(e, f, m_txt, m_valQuote, m_numQuote, m_corrente, this)) {
    case TastoBox::Esci:
        focusNextChild();
        return true;
    case TastoBox::Preso:
        return true;
    case TastoBox::Ignorato:
        break;
    }
    return false;
}

// ---- Look-ups and the calendar --------------------------------------------------------------

void GesMovim::apriRicerca(int n)
{
    if (!m_txt[n]->isEnabled()) return;
    gSaltaControllo = true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    switch (n) {
    case 1: {
        gCodScelto.clear();
        gCodMovimento = 0;
        {
            ChkMov ricerca(this);
            MostraModale(&ricerca);
        }
        if (gCodMovimento > 0) {
            m_txt[1]->setText(QString::number(gCodMovimento));
            gSaltaControllo = false;
            gNumErrore = 0;
            m_riempendo = prima;
            // As Enter on the box: the movement is loaded and the focus moves on, without a
            // second check when it leaves (the window may not be active yet to see it go).
            if (lasciaBox(1, false)) {
                saltaControllo();
                spostaFocus(1, true);
            }
            return;
        }
        break;
    }
    case 4: {
        GesProd picker(this);
        picker.Azione(0);
        if (picker.caricato()) MostraModale(&picker);
        break;
    }
    case 5: {
        gNomeTabella = QStringLiteral("TabCausali");
        gCodScelto.clear();
        GesCaus causali(this);
        if (!causali.caricamentoFallito()) MostraModale(&causali);
        break;
    }
    case 6:
        gNomeTabella = QStringLiteral("TabModalita");
        gCodScelto.clear();
        MostraGesTabel(this);
        break;
    case 10:
    case 14: {
        gModoCambi = 3;
        gDataIndice = dataMovimento();
        gNumErrore = 1;
        gCodScelto.clear();
        GesCambi cambi(this);
        if (!cambi.caricamentoFallito()) MostraModale(&cambi);
        gNumErrore = 0;
        break;
    }
    case 15: {
        gCodScelto.clear();
        if (const auto c = CambioIndiceDaRicerca(m_txt[14]->text(), dataMovimento(), gValorePrecedente)) {
            m_txt[15]->setText(c->testo);
            if (c->cambiato) calcolaQuote(m_fuoco.prodotto, m_fuoco.data, gValorePrecedente);
            m_txt[15]->selectAll();
        }
        break;
    }
    default: break;
    }
    if (!gCodScelto.trimmed().isEmpty()) m_txt[n]->setText(gCodScelto.trimmed());
    gSaltaControllo = false;
    m_riempendo = prima;
}

void GesMovim::apriCalendario()
{
    saltaControllo();
    const QString prima = testoData();
    m_fuoco.data = prima;
    gPeriodo = -99;
    gDataCalendario = dataMovimento();
    {
        Datario d(this);
        MostraModale(&d);
    }
    if (gDataCalendario <= 0) return;
    const TestiData t = TestiDaData(gDataCalendario);
    scrivi(m_txt[7], t.giorno);
    scrivi(m_txt[8], QString::number(t.mese.toInt()));
    scrivi(m_txt[9], QString::number(t.anno.toInt()));
    if (testoData() != prima) calcolaQuote(m_fuoco.prodotto, prima, gValorePrecedente);
}

// ---- Buttons --------------------------------------------------------------------------------

void GesMovim::comando(int indice)
{
    m_txt[1]->setEnabled(true);
    gSaltaControllo = true;
    switch (indice) {
    case 0: conferma(); break;
    case 1: done(0); break;
    case 3: elimina(); break;
    default: break;
    }
}

void GesMovim::conferma()
{
    auto manca = [this](int n, const QString& testo, const QString& argomento) {
        MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(argomento));
        if (m_txt[n]->isEnabled() && m_txt[n]->isVisible()) m_txt[n]->setFocus(Qt::OtherFocusReason);
    };
    const QString assenti = QStringLiteral(" -DATI ASSENTI");
    const QString errati = QStringLiteral(" -DATI ERRATI");
    auto testo = [this](int n) { return m_txt[n]->text().trimmed(); };
    if (testo(2).isEmpty()) return manca(2, QStringLiteral("INDICARE IL MANDATO "), assenti);
    if (testo(3).isEmpty()) return manca(3, QStringLiteral("INDICARE IL CLIENTE"), assenti);
    if (testo(4).isEmpty()) return manca(4, QStringLiteral("INDICARE IL PRODOTTO"), assenti);
    if (testo(5).isEmpty()) return manca(5, QStringLiteral("INDICARE LA CAUSALE"), assenti);
    const int data = DataDaTesto(testoData());
    if (data == 0) return manca(7, QStringLiteral("DATA MOVIMENTO ERRATA"), errati);

    if (InListaCodici(gProdottiVitariv, testo(4)) && MovimentiDelGiorno(testo(2), data) > 0) {
        if (MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), MbPulsanti::YesNo, MbIcona::Domanda,
                   TitoloMessaggio(errati))
            != MbRisposta::Yes) {
            m_txt[7]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!m_extra->isChecked() && m_tipoCategoria != QLatin1Char('S')) {
        if (MsgBox(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"), MbPulsanti::YesNo,
                   MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -MOVIMENTO EXTRA")))
            == MbRisposta::Yes)
            m_extra->setChecked(true);
    }

    MovimentoDaSalvare m;
    m.codice = InteroDaValore(testo(1));
    m.mandato = testo(2);
    m.prodotto = testo(4);
    m.causale = testo(5);
    m.modalita = testo(6);
    m.data = data;
    m.quote = m_quote;
    m.monetaImporto = testo(10);
    m.importoMon = NumeroDaCampo(testo(11));
    m.spese = NumeroDaCampo(testo(12));
    m.commissioni = NumeroDaCampo(testo(13));
    m.monetaIndice = testo(14);
    m.indiceMon = TestoNumerico(m_valQuote->text()) ? ConvertiNumero(m_valQuote->text()) : 0;
    m.cambioIndice = ValoreNumerico(testo(15));
    m.tipoCategoria = m_tipoCategoria;
    m.extra = m_extra->isChecked();
    m.cliente = gCodCliente;
    const EsitoSalvaMovimento r = SalvaMovimento(m);
    if (!r.db.ok) {
        MsgBox(QStringLiteral("ERRORE NEL SALVATAGGIO DEL MOVIMENTO\n") + r.db.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_modo = r.nuovo ? kNuovo : kCaricato;
    scrivi(m_txt[1], QString::number(r.codice));
    gDatiVariati = true;
    done(1);
}

void GesMovim::elimina()
{
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO"), MbPulsanti::YesNo, MbIcona::Domanda,
               TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
        != MbRisposta::Yes)
        return;
    // Only the movement the screen loaded: a code typed into the unlocked box and never loaded
    // is not the one the advisor was shown.
    const EsitoEliminaMovimento r = EliminaMovimento(m_modo == kCaricato ? m_caricato : 0);
    if (!r.db.ok) {
        MsgBox(QStringLiteral("ERRORE NELLA CANCELLAZIONE DEL MOVIMENTO\n") + r.db.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    gDatiVariati = true;
    done(1);
}
