#include "mandates/ui/AggMovCl.h"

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
#include "mandates/MandatoCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/SalvaMovimento.h"
#include "mandates/SalvaTransitorio.h"
#include "mandates/Transitorio.h"
#include "market/Cambi.h"
#include "market/ProdottoCorrente.h"
#include "market/Valori.h"
#include "market/ui/GesCambi.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLungNome = 35;

// The holder rows of the mandates that begin with the prefix, in code order.
const QString kSqlTitolariPrefisso = QStringLiteral(
    "SELECT CoMandato, CoCliente FROM dati.Cointestatari WHERE substr(CoMandato, 1, length(?)) = ?"
    " ORDER BY CoMandato, CoCliente");

void pannello(QGroupBox* g, const QColor& colore)
{
    g->setAutoFillBackground(true);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, colore);
    g->setPalette(p);
}

const bool registrata = RegistraSchermata(QStringLiteral("AggMovCl"), [] {
    if (TabellaTransitoria(gTabTransitorio).isEmpty()) gTabTransitorio = QStringLiteral("MovCliente");
    gCodMovimento = 0;
    return new AggMovCl;
});

} // namespace

AggMovCl::AggMovCl(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggMovCl"));
    setWindowTitle(QStringLiteral("MOVIMENTI SIMULATI"));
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
        calcolaQuote(m_fuoco.prodottoEntrata[0], m_fuoco.dataEntrata[0], m_fuoco.entrata[0]);
        return true;
    });
    registraControllo(m_numQuote, [this] {
        quoteLasciato();
        return true;
    });
    m_lbValore = new QLabel(QStringLiteral("valore"), this);
    m_lbQuote = new QLabel(QStringLiteral("N. Quote"), this);
    m_ltipo = new QLabel(this);
    m_ltipo->setObjectName(QStringLiteral("Ltipo"));
    m_ltipo->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    m_lbTipo = new QLabel(QStringLiteral("Tipo"), this);
    m_lbTipo->setObjectName(QStringLiteral("LbTipo"));
    m_lbCcli = new QLabel(this);
    m_lbCcli->setObjectName(QStringLiteral("LbCcli"));
    m_lbCmb = new QLabel(this);
    m_lbCmb->setObjectName(QStringLiteral("lbCmb"));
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

    const char* const comandi[5] = {"&USCITA", "CONFERMA", "CONFERMA ", "ELIMINA ", "ELIMINA"};
    for (int i = 0; i < 5; ++i) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        m_cmdI[i]->setAutoDefault(false);
        connect(m_cmdI[i], &QPushButton::clicked, this, [this, i] { comando(i); });
        // Only the exit skips the check of the box being left.
        if (i > 0) impostaSaltoSuPressione(m_cmdI[i], false);
    }
    auto* reali = new QGroupBox(QStringLiteral("REALI"), this);
    reali->setObjectName(QStringLiteral("PanReali"));
    pannello(reali, QColor(192, 255, 192));
    auto* lr = new QHBoxLayout(reali);
    lr->addWidget(m_cmdI[2]);
    lr->addWidget(m_cmdI[4]);
    auto* simulati = new QGroupBox(QStringLiteral("SIMULATI"), this);
    simulati->setObjectName(QStringLiteral("PanSimulati"));
    pannello(simulati, QColor(255, 224, 192));
    auto* ls = new QHBoxLayout(simulati);
    ls->addWidget(m_cmdI[1]);
    ls->addWidget(m_cmdI[3]);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(reali);
    bottoni->addWidget(m_cmdI[0]);
    bottoni->addWidget(simulati);

    auto* g = new QGridLayout;
    int riga = 0;
    auto coppia = [&](int n, QWidget* accanto = nullptr, QWidget* oltre = nullptr) {
        if (m_etichette[n]) g->addWidget(m_etichette[n], riga, 0);
        g->addWidget(m_txt[n], riga, 1);
        if (accanto) g->addWidget(accanto, riga, 2, 1, oltre ? 1 : 3);
        if (oltre) g->addWidget(oltre, riga, 3, 1, 2);
        ++riga;
    };
    coppia(1, m_lbTipo, m_ltipo);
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
    coppia(10, m_lbCmb);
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

    // The pick list lies over the boxes, from below the code row down to the real panel.
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lista->setSortingEnabled(true);
    m_lista->installEventFilter(this);
    m_lista->hide();
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* r) { prendiRiga(r, false); });

    // Box 6 has the look-up colour but, always locked, never opens one.
    for (int n : {2, 5, 6, 10, 14, 15}) ImpostaRicerca(m_txt[n], [this, n] { apriRicerca(n); });

    // Load: the working table first; only one of the program's working tables is accepted.
    for (;;) {
        EsitoDb e;
        if (!TabellaTransitoriaInUso(&e).isEmpty()) {
            m_aperto = true;
            break;
        }
        if (MsgBox(e.errore, MbPulsanti::RetryCancel, MbIcona::Esclamazione,
                   QStringLiteral("ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI"))
            != MbRisposta::Retry)
            break;
    }
    if (m_aperto) {
        m_cointestatariMiei = !gApertoCointestatari;
        ApriCointestatari();
        if (gApertoCointestatari) {
            m_mandatiMiei = !gApertoMandati;
            ApriMandati();
        }
        m_aperto = gApertoCointestatari && gApertoMandati;
    }
    CentraForm(this);
    gPeriodo = -99;
    m_txt[2]->setMaxLength(gLungMaxMandato);
    m_txt[2]->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 120));
    m_monetaProdotto = gValutaBase;
    pulisci();
    if (m_aperto) riempi();
    adjustSize();
    m_riempendo = false;
}

AggMovCl::~AggMovCl()
{
    if (m_mandatiMiei) ChiudiMandati();
    if (m_cointestatariMiei) ChiudiCointestatari();
    m_mandatiMiei = m_cointestatariMiei = false;
}

void AggMovCl::done(int r)
{
    if (m_mandatiMiei) ChiudiMandati();
    if (m_cointestatariMiei) ChiudiCointestatari();
    m_mandatiMiei = m_cointestatariMiei = false;
    Schermata::done(r);
}

void AggMovCl::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    if (!m_aperto) {
        // Nothing to work on: the screen leaves without writing.
        QTimer::singleShot(0, this, [this] { done(0); });
        return;
    }
    CentraForm(this);
    for (int n = 1; n < kBox; ++n)
        if (m_txt[n]->isEnabled()) {
            QPointer<QLineEdit> b(m_txt[n]);
            QTimer::singleShot(0, this, [b] {
                if (b) b->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
}

void AggMovCl::attivata()
{
    gDatiVariati = false;
}

int AggMovCl::numeroBox(const QObject* o) const
{
    return NumeroBox(m_txt, o);
}

void AggMovCl::scrivi(QLineEdit* b, const QString& testo)
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    b->setText(testo);
    m_riempendo = prima;
}

void AggMovCl::bloccaQuote(bool blocca)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_numQuote, m_valQuote, m_txt[14], m_txt[15], m_etichette[14],
                                                       m_lbQuote, m_etichette[15], m_lbValore})
        w->setEnabled(!blocca);
}

void AggMovCl::pulisci()
{
    m_corrente = 1;
    m_ltipo->hide();
    m_lbTipo->hide();
    for (int n = 1; n < kBox; ++n) scrivi(m_txt[n], QStringLiteral(" "));
    for (int n : {7, 8, 9}) scrivi(m_txt[n], QString());
    for (QLineEdit* b : {m_merDes, m_cauDes, m_modDes, m_valQuote, m_numQuote}) scrivi(b, QString());
    m_lbCcli->clear();
    m_lbCmb->clear();
    m_quote = 0;
    bloccaQuote(false);
    m_lista->clear();
    m_lista->hide();
}

QString AggMovCl::testoData() const
{
    return TestoDataBox(m_txt);
}

int AggMovCl::dataMovimento() const
{
    const int d = DataDaTesto(testoData());
    return d != 0 ? d : DataOle(Oggi());
}

CaselleQuote AggMovCl::caselle() const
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

// ---- Loading --------------------------------------------------------------------------------

void AggMovCl::riempi()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    m_txt[1]->setText(QString::number(gCodMovimento));
    m_ltipo->show();
    m_lbTipo->show();
    m_txt[2]->setText(gCodMandato.trimmed());
    LeggiNomeCliente(gCodCliente);
    m_txt[3]->setText(QString(gCliente.CliRagsoc).trimmed());
    m_lbCcli->setText(QString::number(gCodCliente));
    m_txt[3]->setEnabled(false);
    m_txt[4]->setText(gCodProdotto);
    const std::optional<ProdottoMovimento> p = CercaProdottoMovimento(gCodProdotto);
    m_merDes->setText(p ? p->descrizione : QString());
    m_txt[4]->setEnabled(false);
    m_txt[6]->setText(gPianoMandato);
    m_txt[6]->setEnabled(false);
    TipoProdotto();

    setWindowTitle(QStringLiteral("MOVIMENTI SIMULATI - INSERIMENTO"));
    const std::optional<MovimentoSalvato> m =
        gCodMovimento > 0 ? LeggiMovimentoTransitorio(gCodMovimento) : std::nullopt;
    m_caricato = m ? m->codice : 0;
    m_txt[1]->setEnabled(!m);
    m_txt[2]->setEnabled(!m);
    if (!m) {
        m_riempendo = prima;
        return;
    }
    setWindowTitle(QStringLiteral("MOVIMENTI SIMULATI - VARIAZIONE"));
    m_tipoMostrato = m->tipo.isEmpty() ? QStringLiteral(" ") : m->tipo;
    m_ltipo->setText(m_tipoMostrato);
    m_ltipo->setVisible(!m_tipoMostrato.trimmed().isEmpty());
    m_lbTipo->setVisible(!m_tipoMostrato.trimmed().isEmpty());

    m_txt[5]->setText(m->causale);
    m_cauDes->clear();
    if (const auto c = LeggiCausale(m->causale)) {
        m_segno = c->segno.trimmed().isEmpty() ? QLatin1Char(' ') : c->segno.trimmed().at(0);
        m_cauDes->setText(c->descrizione.trimmed());
    }
    gNomeTabella = QStringLiteral("TabModalita");
    CercaCodice(m_txt[6]->text().trimmed(), 1);
    m_modDes->setText(gDesTrovata.trimmed());
    ChiudiTabellaCodici();

    const TestiData t = TestiDaData(m->data);
    m_txt[7]->setText(t.giorno);
    m_txt[8]->setText(t.mese);
    m_txt[9]->setText(t.anno);

    const QString monetaImporto = m->monetaImporto.isEmpty() ? gValutaBase : m->monetaImporto;
    m_txt[10]->setText(monetaImporto);
    m_txt[11]->setText(FormattaImportoValuta(monetaImporto, m->importoMon));
    m_txt[12]->setText(FormattaImportoValuta(monetaImporto, m->spese));
    m_txt[13]->setText(FormattaImportoValuta(monetaImporto, m->commissioni));
    const QString monetaIndice = m->monetaIndice.isEmpty() ? gCodEuro : m->monetaIndice;
    m_txt[14]->setText(monetaIndice);
    m_txt[15]->setText(m->indiceCmb != 0 ? TestoDelValore(m->indiceCmb) : QStringLiteral("1"));
    m_quote = m->quote;
    m_numQuote->setText(m_numQuote->isEnabled() ? FormattaNumero(m->quote, QStringLiteral("#0.000"))
                                                : FormattaImportoValuta(monetaIndice, m->quote));
    const double valore = m->indiceMon != 0 ? m->indiceMon : m->indice;
    m_valQuote->setText(m_valQuote->isEnabled() ? FormattaNumero(valore, gFormatoNumeri)
                                                : FormattaImportoValuta(monetaIndice, valore));
    m_lbCmb->setText(QStringLiteral("( ") + TestoDelValore(CambioAllaData(monetaImporto, m->data)) + QStringLiteral(" )"));
    m_riempendo = prima;
}

bool AggMovCl::CercaProdotto()
{
    const std::optional<ProdottoMovimento> p = CercaProdottoMovimento(m_txt[4]->text());
    if (!p) return false;
    m_merDes->setText(p->descrizione);
    scrivi(m_txt[14], p->moneta);
    return true;
}

void AggMovCl::TipoProdotto()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    m_tipoCategoria = QLatin1Char(' ');
    m_monetaProdotto = gCodEuro;
    if (const std::optional<TipoProdottoMovimento> t = ::TipoProdotto(m_txt[4]->text())) {
        m_tipoCategoria = t->tipo;
        m_monetaProdotto = t->moneta.isEmpty() ? gCodEuro : t->moneta;
        const bool senzaQuote = m_tipoCategoria == QLatin1Char('S');
        bloccaQuote(senzaQuote);
        if (senzaQuote) {
            m_numQuote->setText(QStringLiteral("1"));
            m_valQuote->setText(QStringLiteral("1"));
        }
    }
    for (int n : {10, 14})
        if (gCodMovimento <= 0 || m_txt[n]->text().trimmed().isEmpty()) m_txt[n]->setText(m_monetaProdotto);
    m_riempendo = prima;
}

void AggMovCl::LeggiProdottoMandato()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    m_txt[4]->setText(QStringLiteral(" "));
    m_txt[4]->setEnabled(true);
    m_merDes->clear();
    if (const std::optional<ProdottoPianoMandato> pm = LeggiProdottoPianoMandato(m_txt[2]->text())) {
        m_txt[4]->setText(pm->prodotto.isEmpty() ? QStringLiteral(" ") : pm->prodotto);
        m_txt[4]->setEnabled(pm->prodotto.isEmpty());
        if (CercaProdotto()) TipoProdotto();
    }
    m_riempendo = prima;
}

// ---- The mandate pick list ------------------------------------------------------------------

int AggMovCl::CaricaListaPerMandato(const QString& prefisso)
{
    MostraClessidra();
    const qint32 iniziale = gCodCliente;
    m_lista->clear();
    QSet<QString> mandati;
    QString primo;
    qint32 ultimo = 0;
    QSqlQuery q = gDbOperativo.Query(kSqlTitolariPrefisso, {prefisso, prefisso});
    while (q.next()) {
        const QString mandato = TestoDaCampo(q.value(0)).trimmed();
        const qint32 cliente = InteroDaValore(q.value(1));
        if (iniziale > 0 && cliente != iniziale) continue;
        LeggiNomeCliente(cliente);
        const QString nome = QString(gCliente.CliRagsoc).trimmed().left(kLungNome).leftJustified(kLungNome);
        m_lista->addItem(mandato.leftJustified(gLungMaxMandato) + QLatin1Char(' ') + AllineaADestra(cliente, 6) + nome);
        if (mandati.isEmpty()) primo = mandato;
        mandati.insert(mandato);
        ultimo = cliente;
    }
    if (!primo.isEmpty()) gCodMandato = primo;
    if (iniziale == 0 && mandati.size() == 1) {
        LeggiNomeCliente(ultimo);
        scrivi(m_txt[3], QString(gCliente.CliRagsoc).trimmed());
        m_lbCcli->setText(QString::number(gCodCliente));
        LeggiProdottoMandato();
    } else {
        LeggiNomeCliente(iniziale);
    }
    TogliClessidra();
    return int(mandati.size());
}

void AggMovCl::prendiRiga(QListWidgetItem* riga, bool conInvio)
{
    if (!riga) return;
    const QString t = riga->text();
    gCodMandato = t.left(gLungMaxMandato);
    const QString resto = t.mid(gLungMaxMandato + 1);
    const qint32 cliente = InteroDaValore(resto.left(6).trimmed());
    LeggiNomeCliente(cliente);
    scrivi(m_txt[2], gCodMandato.trimmed());
    scrivi(m_txt[3], t.right(kLungNome).trimmed());
    m_lbCcli->setText(QString::number(cliente));
    LeggiProdottoMandato();
    m_modoLista = false;
    m_lista->hide();
    if (conInvio) spostaFocus(3, true);
    else if (m_txt[4]->isEnabled()) m_txt[4]->setFocus(Qt::OtherFocusReason);
    else spostaFocus(3, true);
}

// ---- Checks ---------------------------------------------------------------------------------

void AggMovCl::ControllaCampo(int n)
{
    gNumErrore = n;
    const QString t = m_txt[n]->text().trimmed();
    auto accetta = [] { gNumErrore = 0; };
    switch (n) {
    case 2: {
        gCodMandato.clear();
        if (t.isEmpty()) return accetta();
        const int quanti = CaricaListaPerMandato(t);
        if (quanti == 0) return;
        accetta();
        if (quanti == 1 && m_lista->count() >= 1) {
            prendiRiga(m_lista->item(0), true);
        } else {
            m_lista->show();
            m_lista->raise();
            m_lista->setCurrentRow(0);
            QPointer<QListWidget> l(m_lista);
            rimandaFocus(m_lista);
            QTimer::singleShot(0, this, [l] {
                if (l) l->setFocus(Qt::OtherFocusReason);
            });
        }
        return;
    }
    case 4: {
        const QString codice = RiempiConZeri(t, 4);
        scrivi(m_txt[4], codice);
        if (codice.isEmpty()) return accetta();
        if (!CercaProdotto()) return;
        TipoProdotto();
        return accetta();
    }
    case 5: {
        const QString codice = RiempiConZeri(t, 3);
        scrivi(m_txt[5], codice);
        m_cauDes->clear();
        if (codice.isEmpty()) return;
        const std::optional<Causale> c = LeggiCausale(codice);
        if (!c) return;
        m_cauDes->setText(c->descrizione.trimmed());
        m_segno = c->segno.trimmed().isEmpty() ? QLatin1Char(' ') : c->segno.trimmed().at(0);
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
        m_lbCmb->setText(QStringLiteral("( ") + TestoDelValore(cambio) + QStringLiteral(" )"));
        if (cambio != 0 || m_txt[10]->text().trimmed().compare(gValutaBase, Qt::CaseInsensitive) == 0) accetta();
        return;
    }
    case 11:
        if (!t.isEmpty()) accetta();
        return;
    case 14: {
        CaselleQuote c = caselle();
        c.valorePrecedente = m_fuoco.entrata[14];
        gNumErrore = ControllaMonetaIndice(c, ModoCalcoloQuote::Transitorio);
        scrivi(m_txt[14], c.monetaIndice);
        scrivi(m_txt[15], c.cambioIndice);
        return;
    }
    default:
        accetta();
        return;
    }
}

void AggMovCl::messaggioErrore(int n)
{
    static const QHash<int, QString> testi{
        {2, QStringLiteral("MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'")},
        {4, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {5, QStringLiteral("CAUSALE NON CODIFICATA")},
        {7, QStringLiteral("GIORNO ERRATO")},
        {8, QStringLiteral("MESE ERRATO")},
        {9, QStringLiteral("DATA MOVIMENTO ERRATA")},
        {10, QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO")},
        {11, QStringLiteral("IMPORTO ERRATO O NON INDICATO")},
        {14, QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO")},
    };
    gMessaggio = testi.value(n);
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
}

bool AggMovCl::boxLasciato(int n)
{
    if (gNumErrore > 0 || gSaltaControllo || m_modoLista) return true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    ControllaCampo(n);
    m_riempendo = prima;
    if (gNumErrore > 0) {
        const int errore = gNumErrore;
        messaggioErrore(errore);
        rimandaFocus(m_txt[errore == 9 ? 7 : n]);
        return false;
    }
    if (m_txt[n]->text().trimmed() != m_fuoco.entrata[n] && BoxPrezzato(n))
        calcolaQuote(m_fuoco.prodottoEntrata[n], m_fuoco.dataEntrata[n], m_fuoco.entrata[n]);
    if (n >= 11 && n <= 13)
        scrivi(m_txt[n], FormattaImportoValuta(m_txt[10]->text().trimmed(), ValoreNumerico(m_txt[n]->text())));
    return true;
}

void AggMovCl::quoteLasciato()
{
    if (!TestoNumerico(m_numQuote->text())) scrivi(m_numQuote, QStringLiteral("0"));
    m_quote = ConvertiNumero(m_numQuote->text());
}

void AggMovCl::calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco, const QString& precedente)
{
    CaselleQuote c = caselle();
    c.prodottoAlFuoco = prodottoAlFuoco;
    c.dataAlFuoco = dataAlFuoco;
    c.valorePrecedente = precedente;
    const EsitoCalcoloQuote r = ::CalcolaQuote(c, ModoCalcoloQuote::Transitorio);
    MostraCalcoloQuote(r, this, m_riempendo, m_txt, m_valQuote, m_numQuote, m_lbCmb, m_quote);
}

// ---- Focus and keys -------------------------------------------------------------------------

void AggMovCl::boxEntrato(QLineEdit* box, int n)
{
    m_fuoco.entra(box, n, m_txt, m_valQuote);
    if (n > 0) m_corrente = n;
}

bool AggMovCl::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (o == m_lista) {
        if (tipo == QEvent::FocusOut) m_modoLista = false;
        else if (tipo == QEvent::MouseButtonPress || tipo == QEvent::FocusIn) m_modoLista = true;
    } else if (tipo == QEvent::FocusIn) {
        int n = 0;
        if (QLineEdit* box = BoxEntrato(o, e, m_txt, m_valQuote, m_numQuote, &n)) boxEntrato(box, n);
    }
    return Schermata::eventFilter(o, e);
}

void AggMovCl::spostaFocus(int da, bool avanti)
{
    SpostaFocusBox(m_txt, this, da, avanti);
}

bool AggMovCl::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    QWidget* f = QApplication::focusWidget();
    if (f == m_lista) {
        if (m_modoLista && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            prendiRiga(m_lista->currentItem(), true);
            return true;
        }
        return false;
    }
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

void AggMovCl::apriRicerca(int n)
{
    if (!m_txt[n]->isEnabled()) return;
    gSaltaControllo = true;
    const bool prima = m_riempendo;
    m_riempendo = true;
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    switch (n) {
    case 2:
        gCodScelto.clear();
        if (CaricaListaPerMandato(m_txt[2]->text().trimmed()) > 0) {
            m_lista->show();
            m_lista->raise();
            m_lista->setCurrentRow(0);
            m_lista->setFocus(Qt::OtherFocusReason);
        }
        break;
    case 5: {
        gNomeTabella = QStringLiteral("TabCausali");
        gCodScelto.clear();
        GesCaus causali(this);
        if (!causali.caricamentoFallito()) MostraModale(&causali);
        break;
    }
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

void AggMovCl::apriCalendario()
{
    saltaControllo();
    const QString prima = testoData();
    gPeriodo = -99;
    gDataCalendario = dataMovimento();
    {
        Datario d(this);
        MostraModale(&d);
    }
    if (gDataCalendario <= 0) return;
    const TestiData t = TestiDaData(gDataCalendario);
    scrivi(m_txt[7], t.giorno);
    scrivi(m_txt[8], t.mese);
    scrivi(m_txt[9], t.anno);
    if (testoData() != prima) calcolaQuote(m_fuoco.prodotto, prima, gValorePrecedente);
}

// ---- Buttons --------------------------------------------------------------------------------

void AggMovCl::comando(int indice)
{
    gSaltaControllo = true;
    gNumErrore = 0;
    switch (indice) {
    case 0: done(0); break;
    case 1: confermaSimulato(); break;
    case 2: confermaReale(); break;
    case 3: eliminaSimulato(); break;
    case 4: eliminaReale(); break;
    default: break;
    }
}

bool AggMovCl::presenti()
{
    auto manca = [this](int n, const QString& testo, const QString& argomento) {
        MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(argomento));
        if (m_txt[n]->isEnabled() && m_txt[n]->isVisible()) m_txt[n]->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const QString assenti = QStringLiteral(" -DATI ASSENTI");
    auto vuoto = [this](int n) { return m_txt[n]->text().trimmed().isEmpty(); };
    if (vuoto(2)) return manca(2, QStringLiteral("INDICARE IL MANDATO "), assenti);
    if (vuoto(3)) return manca(3, QStringLiteral("INDICARE IL CLIENTE"), assenti);
    if (vuoto(4)) return manca(4, QStringLiteral("INDICARE IL PRODOTTO"), assenti);
    if (vuoto(5)) return manca(5, QStringLiteral("INDICARE LA CAUSALE"), assenti);
    if (DataDaTesto(testoData()) == 0)
        return manca(7, QStringLiteral("DATA MOVIMENTO ERRATA"), QStringLiteral(" -DATI ERRATI"));
    return true;
}

MovimentoDaSalvare AggMovCl::movimento() const
{
    auto testo = [this](int n) { return m_txt[n]->text().trimmed(); };
    MovimentoDaSalvare m;
    // The movement shown, never a code typed into the box of a new one.
    m.codice = m_caricato;
    m.mandato = testo(2);
    m.prodotto = testo(4);
    m.causale = testo(5);
    m.modalita = testo(6);
    m.data = DataDaTesto(testoData());
    m.quote = m_quote;
    m.monetaImporto = testo(10);
    m.importoMon = NumeroDaCampo(testo(11));
    m.spese = NumeroDaCampo(testo(12));
    m.commissioni = NumeroDaCampo(testo(13));
    m.monetaIndice = testo(14);
    m.indiceMon = TestoNumerico(m_valQuote->text()) ? ConvertiNumero(m_valQuote->text()) : 0;
    m.cambioIndice = ValoreNumerico(testo(15));
    m.tipoCategoria = m_tipoCategoria;
    m.cliente = gCodCliente;
    return m;
}

void AggMovCl::confermaSimulato()
{
    if (!presenti()) return;
    gDatiVariati = true;
    const EsitoSalvaTransitorio r = SalvaInTransitorio(movimento());
    if (!r.db.ok) {
        MsgBox(QStringLiteral("ERRORE NEL SALVATAGGIO DEL MOVIMENTO\n") + r.db.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    gCodMovimento = r.codice;
    scrivi(m_txt[1], QString::number(r.codice));
    QCoreApplication::processEvents();
    done(1);
}

void AggMovCl::confermaReale()
{
    if (!presenti()) return;
    const bool reale = !CodiceTransitorio(m_caricato);
    if (MsgBox(reale ? QStringLiteral("CONFERMI IL MOVIMENTO REALE") : QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"),
               MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -MOV. REALE")))
        != MbRisposta::Yes) {
        m_txt[5]->setFocus(Qt::OtherFocusReason);
        return;
    }
    gDatiVariati = true;
    const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(movimento(), m_tipoMostrato, [] {
        return MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), MbPulsanti::YesNo,
                      MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -DATI ERRATI")))
               == MbRisposta::Yes;
    });
    if (r.annullato) {
        m_txt[7]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!r.db.ok) {
        MsgBox(QStringLiteral("ERRORE NEL SALVATAGGIO DEL MOVIMENTO\n") + r.db.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    gCodMovimento = r.codice;
    scrivi(m_txt[1], QString::number(r.codice));
    QCoreApplication::processEvents();
    done(1);
}

void AggMovCl::eliminaSimulato()
{
    gDatiVariati = true;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"), MbPulsanti::YesNo, MbIcona::Domanda,
               TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
        != MbRisposta::Yes)
        return;
    if (m_caricato > 0) {
        const EsitoDb e = EliminaDaTransitorio(m_caricato);
        if (!e.ok) {
            MsgBox(QStringLiteral("ERRORE NELLA CANCELLAZIONE DEL MOVIMENTO\n") + e.errore, MbPulsanti::Ok,
                   MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return;
        }
    }
    QCoreApplication::processEvents();
    done(1);
}

void AggMovCl::eliminaReale()
{
    gDatiVariati = true;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"), MbPulsanti::YesNo, MbIcona::Domanda,
               TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
        != MbRisposta::Yes)
        return;
    if (m_caricato > 0) {
        const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(m_caricato);
        if (!r.db.ok) {
            MsgBox(QStringLiteral("ERRORE NELLA CANCELLAZIONE DEL MOVIMENTO\n") + r.db.errore, MbPulsanti::Ok,
                   MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return;
        }
    }
    QCoreApplication::processEvents();
    done(1);
}
