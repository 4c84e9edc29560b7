/*
 * Shows one movement of the working table named by gTabTransitorio and writes it back either as a
 * simulated movement or as a real one. The constructor opens what it needs and fills the boxes
 * from gCodMovimento, gCodMandato, gCodCliente and gCodProdotto, so those must be set before the
 * screen is made. Choosing a mandate, by typing its beginning or from the pick list, brings in its
 * client and product. The confirm buttons gather the boxes through movimento and close through
 * salvato, which leaves the saved code in gCodMovimento. Closing with 1 reports a completed save
 * or deletion path, 0 a plain exit.
 */
#include "mandates/ui/AggMovCl.h"

#include "mandates/ui/BoxMovimento.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/SalvaMovimento.h"
#include "mandates/SalvaTransitorio.h"
#include "mandates/Transitorio.h"
#include "market/Cambi.h"
#include "market/ProdottoCorrente.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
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


namespace {

// Width of the name column in the pick list. CaricaListaPerMandato pads and cuts names to it and
// prendiRiga takes that many characters from the right end of the row, so both depend on the same
// value.
constexpr int kLungNome = 35;

// The holder rows of the mandates that begin with the prefix, in code order.
const QString kSqlTitolariPrefisso = QStringLiteral(
    "SELECT CoMandato, CoCliente FROM dati.Cointestatari WHERE substr(CoMandato, 1, length(?)) = ?"
    " ORDER BY CoMandato, CoCliente");

// The palette colour appears only because the automatic background fill is turned on first; a
// child widget otherwise lets its parent's background show through.
void pannello(QGroupBox* g, const QColor& colore)
{
    g->setAutoFillBackground(true);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, colore);
    g->setPalette(p);
}

// The registration runs as this constant is initialised. The factory keeps a valid working table
// already chosen and falls back to MovCliente otherwise; clearing gCodMovimento makes a screen
// created this way start on a new movement.
const bool registrata = RegistraSchermata(QStringLiteral("AggMovCl"), [] {
    if (TabellaTransitoria(gTabTransitorio).isEmpty()) gTabTransitorio = QStringLiteral("MovCliente");
    gCodMovimento = 0;
    return new AggMovCl;
});

} // namespace

AggMovCl::AggMovCl(QWidget* parent) : SchermataMovimento(parent, ModoCalcoloQuote::Transitorio, QStringLiteral("lbCmb"))
{
    setObjectName(QStringLiteral("AggMovCl"));
    setWindowTitle(QStringLiteral("MOVIMENTI SIMULATI"));
    m_ltipo->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    m_lbTipo = new QLabel(QStringLiteral("Tipo"), this);
    m_lbTipo->setObjectName(QStringLiteral("LbTipo"));
    QVBoxLayout* v = disponiBox(m_lbTipo, m_ltipo);

    // The positions are the indices that comando switches on: 0 exit, 1 confirm simulated, 2
    // confirm real, 3 delete simulated, 4 delete real. Reordering the captions means changing the
    // panels below and comando too.
    const char* const comandi[5] = {"&USCITA", "CONFERMA", "CONFERMA ", "ELIMINA ", "ELIMINA"};
    for (int i = 0; i < 5; ++i) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        // An auto-default button would be pressed by Enter typed in a box of the dialog.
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
    v->addLayout(bottoni);

    // The pick list lies over the boxes, from below the code row down to the real panel.
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Rows are ordered by their text, which starts with the mandate code, so row 0 need not be the
    // first one added.
    m_lista->setSortingEnabled(true);
    m_lista->installEventFilter(this);
    m_lista->hide();
    // A double click passes false, so the focus goes to the product box when the mandate leaves it
    // open; Enter passes true and goes on from box 3.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* r) { prendiRiga(r, false); });

    // Box 6 has the look-up colour but, always locked, never opens one.
    for (int n : {2, 5, 6, 10, 14, 15}) ImpostaRicerca(m_txt[n], [this, n] { apriRicerca(n); });

    // Load: the working table first; only one of the program's working tables is accepted.
    for (;;) {
        // Each retry looks for the table again. Cancel leaves the loop without setting m_aperto,
        // and showEvent then closes the screen.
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
        // Each flag records that the archive was closed before this screen opened it, so that only
        // archives opened here are closed at the end. Mandates are tried only once the holders are
        // open, and the screen is usable only with both.
        m_cointestatariMiei = !gApertoCointestatari;
        ApriCointestatari();
        if (gApertoCointestatari) {
            m_mandatiMiei = !gApertoMandati;
            ApriMandati();
        }
        m_aperto = gApertoCointestatari && gApertoMandati;
    }
    CentraForm(this);
    preparaBox();
    // Clearing comes before filling: it hides the type and blanks the boxes, and riempi then shows
    // and writes what applies.
    pulisci();
    if (m_aperto) riempi();
    adjustSize();
    // riempi, TipoProdotto and LeggiProdottoMandato put back the value they found, so the filling
    // state of the whole load is ended here.
    m_riempendo = false;
}

// Covers a screen destroyed without passing through done. When done has run, the flags are already
// false and nothing is closed twice.
AggMovCl::~AggMovCl()
{
    if (m_mandatiMiei) ChiudiMandati();
    if (m_cointestatariMiei) ChiudiCointestatari();
    m_mandatiMiei = m_cointestatariMiei = false;
}

// The archives are released before the base class ends the dialog, and the flags are cleared so
// that the destructor does not repeat it.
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
    // A later show, such as after being hidden, neither moves the window nor takes the focus back
    // to the first box.
    if (m_posizionata) return;
    m_posizionata = true;
    if (!m_aperto) {
        // Nothing to work on: the screen leaves without writing.
        QTimer::singleShot(0, this, [this] { done(0); });
        return;
    }
    // The constructor centred the form before adjustSize settled its size, so it is centred again
    // here.
    CentraForm(this);
    fuocoAlPrimoBox();
}

void AggMovCl::attivata()
{
    gDatiVariati = false;
}

void AggMovCl::pulisci()
{
    m_corrente = 1;
    m_ltipo->hide();
    m_lbTipo->hide();
    // Boxes are blanked with one space, then the three date boxes are made truly empty.
    for (int n = 1; n < kBox; ++n) scrivi(m_txt[n], QStringLiteral(" "));
    for (int n : {7, 8, 9}) scrivi(m_txt[n], QString());
    for (QLineEdit* b : {m_merDes, m_cauDes, m_modDes, m_valQuote, m_numQuote}) scrivi(b, QString());
    m_lbCcli->clear();
    m_lbCambio->clear();
    m_quote = 0;
    abilitaQuote(true);
    m_lista->clear();
    m_lista->hide();
}

// ---- Loading --------------------------------------------------------------------------------

void AggMovCl::riempi()
{
    // The earlier state is kept because riempi also runs inside the constructor's load; setting
    // false at the end would end that outer fill too soon.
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
    // Code 0 means a new movement and reads nothing. A code that is not found is treated the same
    // way: the title stays on insertion and the code and mandate boxes stay open.
    const std::optional<MovimentoSalvato> m =
        gCodMovimento > 0 ? LeggiMovimentoTransitorio(gCodMovimento) : std::nullopt;
    // The code actually read, 0 for none. Saving and deleting rely on this and not on box 1, which
    // can be edited while inserting.
    m_caricato = m ? m->codice : 0;
    // An existing movement keeps its code and its mandate, so both boxes are locked.
    m_txt[1]->setEnabled(!m);
    m_txt[2]->setEnabled(!m);
    if (!m) {
        m_riempendo = prima;
        return;
    }
    setWindowTitle(QStringLiteral("MOVIMENTI SIMULATI - VARIAZIONE"));
    // The type as shown is also handed to SalvaRealeDaTransitorio. A missing one becomes a space
    // and its label and caption are hidden.
    m_tipoMostrato = m->tipo.isEmpty() ? QStringLiteral(" ") : m->tipo;
    m_ltipo->setText(m_tipoMostrato);
    m_ltipo->setVisible(!m_tipoMostrato.trimmed().isEmpty());
    m_lbTipo->setVisible(!m_tipoMostrato.trimmed().isEmpty());

    m_txt[5]->setText(m->causale);
    m_cauDes->clear();
    mostraCausale(m->causale);
    m_modDes->setText(cercaModalita(m_txt[6]->text().trimmed()));

    const TestiData t = TestiDaData(m->data);
    m_txt[7]->setText(t.giorno);
    m_txt[8]->setText(t.mese);
    m_txt[9]->setText(t.anno);

    mostraImporti(*m);
    // An amount without a currency is taken in the base currency, and the rate is that of the
    // movement's date, not today's.
    const QString monetaImporto = m->monetaImporto.isEmpty() ? gValutaBase : m->monetaImporto;
    m_lbCambio->setText(testoCambio(CambioAllaData(monetaImporto, m->data)));
    m_riempendo = prima;
}

// An unknown product returns false and leaves the description and the currency in box 14
// untouched.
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
    leggiTipoProdotto(gCodMovimento > 0);
    m_riempendo = prima;
}

QString AggMovCl::testoCambio(double cambio) const
{
    // The working set shows the rate in brackets, a missing one as 0.
    return QStringLiteral("( ") + TestoDelValore(cambio) + QStringLiteral(" )");
}

bool AggMovCl::serveCambio(const QString& moneta) const
{
    // The base currency is taken without a rate in the working set (GesMovim refuses it).
    return moneta.compare(gValutaBase, Qt::CaseInsensitive) != 0;
}

void AggMovCl::LeggiProdottoMandato()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    // The box starts blank and open, so a mandate without a plan row lets the user type the
    // product. A product fixed by the plan is written and locks the box; the product type is read
    // only if that product exists.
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
    // The loop reads a name for each row kept, which overwrites gCliente, so the starting client
    // is remembered and read again at the end.
    const qint32 iniziale = gCodCliente;
    m_lista->clear();
    QSet<QString> mandati;
    QString primo;
    qint32 ultimo = 0;
    QSqlQuery q = gDbOperativo.Query(kSqlTitolariPrefisso, {prefisso, prefisso});
    while (q.next()) {
        const QString mandato = TestoDaCampo(q.value(0)).trimmed();
        const qint32 cliente = InteroDaValore(q.value(1));
        // With a client already chosen only its own rows are listed; with 0 every holder of the
        // matching mandates is.
        if (iniziale > 0 && cliente != iniziale) continue;
        LeggiNomeCliente(cliente);
        const QString nome = QString(gCliente.CliRagsoc).trimmed().left(kLungNome).leftJustified(kLungNome);
        // Fixed columns that prendiRiga cuts apart: mandate padded to gLungMaxMandato, one space,
        // client code in 6 places, name in 35. Client 57 takes four spaces and two digits. Any
        // change here must be made there too.
        m_lista->addItem(mandato.leftJustified(gLungMaxMandato) + QLatin1Char(' ') + AllineaADestra(cliente, 6) + nome);
        if (mandati.isEmpty()) primo = mandato;
        mandati.insert(mandato);
        ultimo = cliente;
    }
    // Rows come in code order, so this is the lowest matching mandate. With no match gCodMandato
    // is left as it was.
    if (!primo.isEmpty()) gCodMandato = primo;
    // Without a starting client, a single mandate settles the client at once, taking the last
    // holder read: holders 12 and 57 give 57.
    if (iniziale == 0 && mandati.size() == 1) {
        LeggiNomeCliente(ultimo);
        scrivi(m_txt[3], QString(gCliente.CliRagsoc).trimmed());
        m_lbCcli->setText(QString::number(gCodCliente));
        LeggiProdottoMandato();
    } else {
        LeggiNomeCliente(iniziale);
    }
    TogliClessidra();
    // Counts distinct mandates, not rows: one mandate with two holders gives 1 although the list
    // holds two rows.
    return int(mandati.size());
}

void AggMovCl::prendiRiga(QListWidgetItem* riga, bool conInvio)
{
    if (!riga) return;
    const QString t = riga->text();
    gCodMandato = t.left(gLungMaxMandato);
    // The extra 1 skips the space between the mandate and the client code.
    const QString resto = t.mid(gLungMaxMandato + 1);
    const qint32 cliente = InteroDaValore(resto.left(6).trimmed());
    LeggiNomeCliente(cliente);
    // Box 2 must be written before LeggiProdottoMandato, which reads the mandate from it, and that
    // call must come before the focus is moved, since it decides whether box 4 is open.
    scrivi(m_txt[2], gCodMandato.trimmed());
    scrivi(m_txt[3], t.right(kLungNome).trimmed());
    m_lbCcli->setText(QString::number(cliente));
    LeggiProdottoMandato();
    // List mode ends before the focus moves, otherwise boxLasciato would go on letting boxes be
    // left unchecked.
    m_modoLista = false;
    m_lista->hide();
    if (conInvio) spostaFocus(3, true);
    else if (m_txt[4]->isEnabled()) m_txt[4]->setFocus(Qt::OtherFocusReason);
    else spostaFocus(3, true);
}

// ---- Checks ---------------------------------------------------------------------------------

bool AggMovCl::controllaBox(int n, const QString& t)
{
    // Clearing gNumErrore is what marks the box as good. A path that returns true without it has
    // handled the box but leaves the error number standing.
    auto accetta = [] { gNumErrore = 0; };
    switch (n) {
    case 2: {
        // Emptied first because the search sets it only when something matches, so an empty box or
        // an unknown prefix leaves no earlier mandate selected.
        gCodMandato.clear();
        if (t.isEmpty()) {
            accetta();
            return true;
        }
        const int quanti = CaricaListaPerMandato(t);
        // Nothing begins with the text: the error stays, and testoErrore has the message for box
        // 2.
        if (quanti == 0) return true;
        accetta();
        // A single mandate is taken without asking, from row 0 even when it has several holders;
        // more than one opens the list.
        if (quanti == 1 && m_lista->count() >= 1) {
            prendiRiga(m_lista->item(0), true);
        } else {
            m_lista->show();
            m_lista->raise();
            m_lista->setCurrentRow(0);
            QPointer<QListWidget> l(m_lista);
            rimandaFocus(m_lista);
            // The check can run while the focus is still moving to another box, so the list asks
            // for it again once the event loop is reached. The guarded pointer covers a list
            // destroyed meanwhile.
            QTimer::singleShot(0, this, [l] {
                if (l) l->setFocus(Qt::OtherFocusReason);
            });
        }
        return true;
    }
    case 5: {
        // The causal is required here: an empty one is an error, and a refused one clears the
        // description.
        const QString codice = RiempiConZeri(t, 3);
        // The code is brought to three places and written back before the look-up, so the box
        // shows exactly what was searched.
        scrivi(m_txt[5], codice);
        m_cauDes->clear();
        if (!codice.isEmpty() && mostraCausale(codice)) accetta();
        return true;
    }
    default: return false;
    }
}

QString AggMovCl::testoErrore(int n) const
{
    switch (n) {
    case 2: return QStringLiteral("MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'");
    case 11: return QStringLiteral("IMPORTO ERRATO O NON INDICATO");
    default: return SchermataMovimento::testoErrore(n);
    }
}

bool AggMovCl::boxLasciato(int n)
{
    // While the mandate pick list is in use its rows are chosen there, not checked in the box.
    return m_modoLista || lasciaBox(n, true);
}

// ---- Focus and keys -------------------------------------------------------------------------

bool AggMovCl::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_lista) {
        const auto tipo = e->type();
        // Only the mode is noted here; the event still goes on to the base class.
        if (tipo == QEvent::FocusOut) m_modoLista = false;
        else if (tipo == QEvent::MouseButtonPress || tipo == QEvent::FocusIn) m_modoLista = true;
    }
    return SchermataMovimento::eventFilter(o, e);
}

bool AggMovCl::keyPreview(QKeyEvent* e)
{
    // While the list has the focus the screen's own keys are bypassed: Enter takes the current
    // row, and other keys return false so that the list can move with them.
    if (QApplication::focusWidget() == m_lista) {
        const int k = e->key();
        if (m_modoLista && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            prendiRiga(m_lista->currentItem(), true);
            return true;
        }
        return false;
    }
    return SchermataMovimento::keyPreview(e);
}

// ---- Look-ups and the calendar --------------------------------------------------------------

AggMovCl::Ricerca AggMovCl::ricercaPropria(int n, bool)
{
    if (n != 2) return Ricerca::Comune;
    // Unlike the check in controllaBox, the look-up shows the list even for a single mandate. With
    // no match nothing opens, yet the request counts as handled, so the common look-up does not
    // start.
    gCodScelto.clear();
    if (CaricaListaPerMandato(m_txt[2]->text().trimmed()) > 0) {
        m_lista->show();
        m_lista->raise();
        m_lista->setCurrentRow(0);
        m_lista->setFocus(Qt::OtherFocusReason);
    }
    return Ricerca::Presa;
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
    case 3: elimina(false); break;
    case 4: elimina(true); break;
    default: break;
    }
}

// For a new movement the code is 0; the code finally given comes back in the save's result and is
// passed to salvato.
MovimentoDaSalvare AggMovCl::movimento() const
{
    MovimentoDaSalvare m = movimentoDaiBox();
    // The movement shown, never a code typed into the box of a new one.
    m.codice = m_caricato;
    return m;
}

void AggMovCl::confermaSimulato()
{
    if (!datiPresenti()) return;
    gDatiVariati = true;
    const EsitoSalvaTransitorio r = SalvaInTransitorio(movimento());
    if (!r.db.ok) {
        erroreSalvataggio(r.db.errore);
        return;
    }
    salvato(r.codice);
}

// gCodMovimento tells the caller which movement was written. Pending events are processed so that
// the new code can be painted before the screen closes.
void AggMovCl::salvato(qint32 codice)
{
    gCodMovimento = codice;
    scrivi(m_txt[1], QString::number(codice));
    QCoreApplication::processEvents();
    done(1);
}

void AggMovCl::confermaReale()
{
    if (!datiPresenti()) return;
    // Chooses the wording of the question. Codes made for the working table start at 9,000,001, so
    // a loaded 9,001,235 is asked about as a real movement drawn from a simulated one.
    const bool reale = !CodiceTransitorio(m_caricato);
    if (MsgBox(reale ? QStringLiteral("CONFERMI IL MOVIMENTO REALE") : QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"),
               MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -MOV. REALE")))
        != MbRisposta::Yes) {
        m_txt[5]->setFocus(Qt::OtherFocusReason);
        return;
    }
    gDatiVariati = true;
    // The function passed in puts the question about an already existing movement in the middle of
    // the save, which keeps the message box out of the saving code.
    const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(movimento(), m_tipoMostrato, [] {
        return MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), MbPulsanti::YesNo,
                      MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -DATI ERRATI")))
               == MbRisposta::Yes;
    });
    // A declined duplicate is tested before the database result because it is the user's choice,
    // not a failure: no error is shown and the focus goes to the day box.
    if (r.annullato) {
        m_txt[7]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!r.db.ok) {
        erroreSalvataggio(r.db.errore);
        return;
    }
    salvato(r.codice);
}

// A refused question or a failed deletion leaves the screen open with its boxes as they are.
void AggMovCl::elimina(bool reale)
{
    gDatiVariati = true;
    if (!chiediCancellazione(reale ? QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE")
                                   : QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO")))
        return;
    if (m_caricato > 0) {
        const EsitoDb e = reale ? EliminaRealeDaTransitorio(m_caricato).db : EliminaDaTransitorio(m_caricato);
        if (!e.ok) {
            erroreCancellazione(e.errore);
            return;
        }
    }
    QCoreApplication::processEvents();
    done(1);
}
