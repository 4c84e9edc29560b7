/*
 * Runs the modal screen on which one stored movement is corrected or deleted. The constructor
 * opens three archives, writes gCodMovimento into box 1 and has that box checked, which leads
 * through controllaBox to mostraMovimento and fills the rest. Clicks pass through comando to
 * conferma or elimina; when the database accepts the change, both raise gDatiVariati and close
 * through done. m_riempendo is up while the program itself writes boxes, and m_modo with
 * m_caricato records whether a stored movement is on screen and which one.
 */
#include "mandates/ui/GesMovim.h"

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
#include "clients/ui/GesTabel.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/SalvaMovimento.h"
#include "mandates/ui/ChkMov.h"
#include "market/Cambi.h"
#include "market/Valori.h"
#include "market/ui/GesProd.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// gCodMovimento is zeroed before the constructor reads it, so a screen opened through the registry
// starts on code 0, which mostraMovimento takes as a new movement.
const bool registrata = RegistraSchermata(QStringLiteral("GesMovim"), [] {
    gCodMovimento = 0;
    return new GesMovim;
});

} // namespace

GesMovim::GesMovim(QWidget* parent) : SchermataMovimento(parent, ModoCalcoloQuote::Movimento, QStringLiteral("lbCmbMon"))
{
    setObjectName(QStringLiteral("GesMovim"));
    setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    m_extra = new QCheckBox(QStringLiteral("Extra"), this);
    m_extra->setObjectName(QStringLiteral("Extra"));
    m_extra->setAutoFillBackground(true);
    m_extra->installEventFilter(this);
    QVBoxLayout* v = disponiBox(m_extra, m_ltipo);

    const char* const comandi[4] = {"&CONFERMA", "&USCITA", "&ANNULLA", "&ELIMINA"};
    auto* bottoni = new QHBoxLayout;
    // The list gives the left-to-right order of the buttons, while i remains the index that
    // comando switches on: ELIMINA stands second but is still command 3.
    for (int i : {0, 3, 2, 1}) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        m_cmdI[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmdI[i]);
        connect(m_cmdI[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    // The save checks the box being left before it acts; only exit and delete skip the check.
    impostaSaltoSuPressione(m_cmdI[0], false);
    v->addLayout(bottoni);

    for (int n : {1, 4, 5, 6, 10, 14, 15}) ImpostaRicerca(m_txt[n], [this, n] { apriRicerca(n); });

    // Load.
    ApriMovimenti();
    // Each archive is tried only if the previous one opened. m_aperto needs all three, and without
    // it the first movement is not loaded.
    if (gApertoMovimenti) ApriCointestatari();
    if (gApertoMovimenti && gApertoCointestatari) ApriMandati();
    m_aperto = gApertoMovimenti && gApertoCointestatari && gApertoMandati;
    preparaBox();
    pulisci();
    if (m_aperto) {
        scrivi(m_txt[1], QString::number(gCodMovimento));
        ControllaCampo(1);
        // An error left by the check is shown here, then the number is reset so that it does not
        // linger for the next reader of this global.
        if (gNumErrore > 0) messaggioErrore(1);
        gNumErrore = 0;
    }
    // ANNULLA keeps its slot in m_cmdI but is hidden, and comando has no action for index 2.
    m_cmdI[2]->hide();
    m_txt[2]->setEnabled(false);
    m_txt[3]->setEnabled(false);
    adjustSize();
    m_riempendo = false;
}

// The archives are closed here as well as in done, because a screen can be destroyed without
// passing through done. After a normal close the three calls therefore run twice, and the closing
// functions have to bear that.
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

// A window can be shown more than once; m_posizionata keeps the placing and the first focus to the
// first time.
void GesMovim::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    PosizionaSottoMenu(this);
    fuocoAlPrimoBox();
}

// Empties more than the boxes: gCodCliente and gCodMandato are reset too. An opener that still
// needs its client has to keep a copy, as NewMovim::apriMovimento does.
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
    m_lbCambio->setText(QStringLiteral(" "));
    gCodCliente = 0;
    gCodMandato.clear();
    abilitaQuote(true);
}

// Shows the rate of the currency in box 10 at the date in the boxes. The label does not follow
// them by itself, so code that writes either one has to call this afterwards.
void GesMovim::mostraCambioImporto()
{
    m_lbCambio->setText(testoCambio(CambioDataMovimento(caselle(), m_txt[10]->text())));
}

// ---- Loading --------------------------------------------------------------------------------

void GesMovim::mostraMovimento()
{
    // The earlier value is put back on each way out, instead of plain false, so that a call made
    // during another filling does not lower the flag too soon.
    const bool prima = m_riempendo;
    m_riempendo = true;
    if (m_txt[1]->text().trimmed().isEmpty()) m_txt[1]->setText(QStringLiteral("0"));
    const qint32 codice = InteroDaValore(m_txt[1]->text().trimmed());
    // Codes below 1, including the 0 just written into an empty box, start a new movement: Extra
    // is ticked and the remaining boxes keep what they hold.
    if (codice < 1) {
        m_modo = kNuovo;
        m_caricato = 0;
        m_extra->setChecked(true);
        gNumErrore = 0;
        m_riempendo = prima;
        return;
    }
    const std::optional<MovimentoSalvato> m = LeggiMovimentoSalvato(codice);
    // When nothing is found, the mode, m_caricato and the other boxes keep their former values,
    // and gNumErrore is not cleared.
    if (!m) {
        m_riempendo = prima;
        return;  // error 1
    }
    // Set before the product is looked up, since CercaProdotto and TipoProdotto read the mode: for
    // a loaded movement CercaProdotto leaves the currency in box 10 alone.
    m_modo = kCaricato;
    m_caricato = m->codice;
    m_txt[1]->setEnabled(false);

    const QString tipo = m->tipo.isEmpty() ? QStringLiteral(" ") : m->tipo;
    m_ltipo->setText(tipo);
    // A type made only of blanks counts as no mark: Extra is unticked and the type label hidden.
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
    // The product can be typed only when the mandate supplies none; otherwise it belongs to the
    // mandate and the box is locked.
    m_txt[4]->setEnabled(!pm || pm->prodotto.isEmpty());
    m_txt[6]->setText(pm ? pm->piano : QString());
    if (CercaProdotto()) TipoProdotto();

    m_txt[5]->setText(m->causale);
    m_cauDes->clear();
    if (!m->causale.isEmpty()) mostraCausale(m->causale);
    m_modDes->clear();
    if (!m_txt[6]->text().trimmed().isEmpty()) m_modDes->setText(cercaModalita(m_txt[6]->text().trimmed()));

    const TestiData t = TestiDaData(m->data);
    // A stored date of 0 means no date and is shown as 00 00 0000 instead of being converted.
    m_txt[7]->setText(m->data == 0 ? QStringLiteral("00") : t.giorno);
    m_txt[8]->setText(m->data == 0 ? QStringLiteral("00") : t.mese);
    m_txt[9]->setText(m->data == 0 ? QStringLiteral("0000") : t.anno);

    // The rate shown depends on the date alone, written above.
    mostraImporti(*m);
    mostraCambioImporto();
    gNumErrore = 0;
    m_riempendo = prima;
}

// An unknown code returns false and changes nothing. A product without a currency takes
// gValutaBase. Boxes 14 and 15 receive the product's currency and its rate at the movement date;
// box 10 follows the product only while no stored movement is loaded.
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
    // A product without units counts one unit, and its movement is marked extra.
    if (leggiTipoProdotto(m_modo == kCaricato)) {
        m_quote = 1;
        m_extra->setChecked(true);
    }
    mostraCambioImporto();
    m_riempendo = prima;
}

// ---- Checks ---------------------------------------------------------------------------------

bool GesMovim::controllaBox(int n, const QString& t)
{
    auto accetta = [] { gNumErrore = 0; };
    // An emptied code clears its description and is accepted.
    auto vuoto = [&](QLineEdit* descrizione) {
        descrizione->clear();
        accetta();
    };
    switch (n) {
    case 1:
        mostraMovimento();
        return true;
    case 5: {
        const QString codice = RiempiConZeri(t, 3);
        // The code goes back into the box as RiempiConZeri returned it, so the box shows exactly
        // what is searched for.
        scrivi(m_txt[5], codice);
        if (codice.isEmpty()) vuoto(m_cauDes);
        else if (mostraCausale(codice)) accetta();
        return true;
    }
    case 6: {
        const QString codice = RiempiConZeri(t, 2);
        scrivi(m_txt[6], codice);
        if (codice.isEmpty()) {
            vuoto(m_modDes);
            return true;
        }
        bool trovata = false;
        const QString descrizione = cercaModalita(codice, &trovata);
        // The error is set first and withdrawn only when the code is found. The box number doubles
        // as the error number, which testoErrore turns into its message.
        gNumErrore = n;
        if (trovata) {
            m_modDes->setText(descrizione);
            accetta();
        }
        return true;
    }
    default: return false;
    }
}

void GesMovim::prodottoVuoto()
{
    // As every emptied code here, it takes its description away.
    m_merDes->clear();
}

QString GesMovim::testoErrore(int n) const
{
    switch (n) {
    case 1: return QStringLiteral("MOVIMENTO INESISTENTE");
    case 6: return QStringLiteral("MODALITA' NON CODIFICATA");
    case 11: return QStringLiteral("INDICARE L'IMPORTO");
    default: return SchermataMovimento::testoErrore(n);
    }
}

// Passes on the product and date remembered in m_fuoco together with gValorePrecedente, so the
// base class works from the values before the edit as well as those now in the boxes.
void GesMovim::CalcolaQuote()
{
    calcolaQuote(m_fuoco.prodotto, m_fuoco.data, gValorePrecedente);
}

// ---- Focus and keys -------------------------------------------------------------------------

bool GesMovim::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_extra) {
        if (e->type() == QEvent::FocusIn) {
            QPalette p = m_extra->palette();
            p.setColor(QPalette::Window, QColor(0, 0, 192));
            m_extra->setPalette(p);
        } else if (e->type() == QEvent::FocusOut) {
            // On leaving, the box takes the screen's own palette again, which drops the blue set
            // on entry.
            m_extra->setPalette(palette());
        }
    }
    return SchermataMovimento::eventFilter(o, e);
}

// ---- Look-ups and the calendar --------------------------------------------------------------

GesMovim::Ricerca GesMovim::ricercaPropria(int n, bool riempendoPrima)
{
    switch (n) {
    case 1: {
        gCodScelto.clear();
        // Zeroed first, so that after the picker closes a value still at 0 tells that nothing was
        // chosen.
        gCodMovimento = 0;
        {
            ChkMov ricerca(this);
            MostraModale(&ricerca);
        }
        if (gCodMovimento <= 0) return Ricerca::Presa;
        m_txt[1]->setText(QString::number(gCodMovimento));
        gSaltaControllo = false;
        gNumErrore = 0;
        m_riempendo = riempendoPrima;
        // As Enter on the box: the movement is loaded and the focus moves on, without a
        // second check when it leaves (the window may not be active yet to see it go).
        if (lasciaBox(1, false)) {
            saltaControllo();
            spostaFocus(1, true);
        }
        return Ricerca::Finita;
    }
    case 4: {
        GesProd picker(this);
        picker.Azione(0);
        if (picker.caricato()) MostraModale(&picker);
        return Ricerca::Presa;
    }
    case 6:
        gNomeTabella = QStringLiteral("TabModalita");
        gCodScelto.clear();
        MostraGesTabel(this);
        return Ricerca::Presa;
    default: return Ricerca::Comune;
    }
}

void GesMovim::apriCalendario()
{
    // The date the units are recomputed against is the one before the calendar.
    m_fuoco.data = testoData();
    SchermataMovimento::apriCalendario();
}

void GesMovim::scriviDataCalendario(const TestiData& t)
{
    // Month and year as numbers, without the leading zero the text of the date has.
    scrivi(m_txt[7], t.giorno);
    scrivi(m_txt[8], QString::number(t.mese.toInt()));
    scrivi(m_txt[9], QString::number(t.anno.toInt()));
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

// Asks its questions before anything is written. A No to the first returns to the day box; a No to
// the second still saves, with Extra left unticked.
void GesMovim::conferma()
{
    if (!datiPresenti()) return;
    const QString errati = QStringLiteral(" -DATI ERRATI");
    auto testo = [this](int n) { return m_txt[n]->text().trimmed(); };
    const int data = DataDaTesto(testoData());

    // Both conditions are needed: the product is in gProdottiVitariv, and MovimentiDelGiorno finds
    // at least one movement for this mandate and date.
    if (InListaCodici(gProdottiVitariv, testo(4)) && MovimentiDelGiorno(testo(2), data) > 0) {
        if (MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), MbPulsanti::YesNo, MbIcona::Domanda,
                   TitoloMessaggio(errati))
            != MbRisposta::Yes) {
            m_txt[7]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Not asked when Extra is already ticked or the product's category type is S.
    if (!m_extra->isChecked() && m_tipoCategoria != QLatin1Char('S')) {
        if (MsgBox(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"), MbPulsanti::YesNo,
                   MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -MOVIMENTO EXTRA")))
            == MbRisposta::Yes)
            m_extra->setChecked(true);
    }

    MovimentoDaSalvare m = movimentoDaiBox();
    m.codice = InteroDaValore(testo(1));
    m.extra = m_extra->isChecked();
    const EsitoSalvaMovimento r = SalvaMovimento(m);
    // A failed store leaves the screen open with the typed values in place and gDatiVariati
    // untouched.
    if (!r.db.ok) {
        erroreSalvataggio(r.db.errore);
        return;
    }
    m_modo = r.nuovo ? kNuovo : kCaricato;
    scrivi(m_txt[1], QString::number(r.codice));
    // Raised only after the database has accepted the change; NewMovim reads it once this screen
    // has closed, to decide whether to refill its list.
    gDatiVariati = true;
    done(1);
}

void GesMovim::elimina()
{
    if (!chiediCancellazione(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO"))) return;
    // Only the movement the screen loaded: a code typed into the unlocked box and never loaded
    // is not the one the advisor was shown.
    const EsitoEliminaMovimento r = EliminaMovimento(m_modo == kCaricato ? m_caricato : 0);
    if (!r.db.ok) {
        erroreCancellazione(r.db.errore);
        return;
    }
    gDatiVariati = true;
    done(1);
}
