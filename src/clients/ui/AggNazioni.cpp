/*
 * Edits the table of nations one row at a time, moving between choosing a code and working on its
 * details. Leaving the code box runs codiceLasciato, which shows the first nation matching the
 * typed prefix or offers to insert a new one; either way the code is then locked. Saving, deleting
 * and cancelling all return through tornaAlCodice, which unlocks it. Beside the boxes,
 * m_codiceMostrato and m_postoMostrato remember the exchange value loaded with the shown nation,
 * because its box displays just S or N.
 */
#include "clients/ui/AggNazioni.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/Nazioni.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesTabel.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString kVuoto11 = QString(11, QLatin1Char(' '));

const bool registrata = RegistraSchermata(QStringLiteral("AggNazioni"), [] { return new AggNazioni; });
} // namespace

AggNazioni::AggNazioni(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggNazioni"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("GESTIONE DELLE NAZIONI"));

    auto* griglia = new QGridLayout;
    auto* lcod = new QLabel(QStringLiteral("Codice"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(3);
    QFont grassetto = m_cod1->font();
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    m_cod1->setFixedWidth(60);
    ImpostaRicerca(m_cod1, [this] { ricerca(); });
    griglia->addWidget(lcod, 0, 0);
    griglia->addWidget(m_cod1, 0, 1, Qt::AlignLeft);
    const QString navi[2] = {QStringLiteral("&+  >"), QStringLiteral("&-  <")};
    auto* nav = new QHBoxLayout;
    // The backward button is created first so that it stands on the left, while index 0 remains
    // the forward one.
    for (int i : {1, 0}) {
        m_muoviti[i] = new QPushButton(navi[i], this);
        Schermata::nomina(m_muoviti[i], QStringLiteral("Muoviti"), i);
        m_muoviti[i]->setAutoDefault(false);
        nav->addWidget(m_muoviti[i]);
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] { muoviti(i == 0); });
    }
    m_cmdv[3] = new QPushButton(QStringLiteral("&ANNULLA"), this);
    nav->addWidget(m_cmdv[3]);
    griglia->addLayout(nav, 0, 2);

    struct Dettaglio {
        const char* etichetta;
        const char* nomeEtichetta;
        int indiceEtichetta;
        int lunghezza;
    };
    // The empty first row makes the index equal to the box number. A label index of -1 marks a
    // label that gets a plain object name instead of a numbered one.
    const Dettaglio dettagli[6] = {{},
                                   {"Descrizione", "Ldesc", 0, 17},
                                   {"Cod. ISO", "Ldesc", 3, 2},
                                   {"Cod. ISTAT", "Label1", -1, 3},
                                   {"aderente EURO", "Ldesc", 5, 1},
                                   {"Gestione cambi", "Ldesc", 1, 1}};
    for (int n = 1; n <= 5; ++n) {
        auto* l = new QLabel(QLatin1String(dettagli[n].etichetta), this);
        if (dettagli[n].indiceEtichetta >= 0)
            Schermata::nomina(l, QLatin1String(dettagli[n].nomeEtichetta), dettagli[n].indiceEtichetta);
        else
            l->setObjectName(QLatin1String(dettagli[n].nomeEtichetta));
        m_btxt[n] = new QLineEdit(this);
        Schermata::nomina(m_btxt[n], QStringLiteral("Btxt"), n);
        m_btxt[n]->setMaxLength(dettagli[n].lunghezza);
        // Ten pixels a character plus 12, but at least 30: the 17 character description gets 182,
        // a one character box would get 22 and is raised to 30.
        m_btxt[n]->setFixedWidth(qMax(30, dettagli[n].lunghezza * 10 + 12));
        InstallaFiltro(m_btxt[n], FiltraTastoMaiuscolo);
        InstallaTabSeCampoPieno(m_btxt[n]);
        m_btxt[n]->installEventFilter(this);
        griglia->addWidget(l, n, 0);
        griglia->addWidget(m_btxt[n], n, 1, 1, 2, Qt::AlignLeft);
    }
    InstallaFiltro(m_cod1, FiltraTastoMaiuscolo);
    m_cod1->installEventFilter(this);
    // Leaving a box is handled through these registered checks, not in eventFilter. Description,
    // ISO and ISTAT codes have none here; the code box and the two S/N boxes do.
    registraControllo(m_cod1, [this] { return codiceLasciato(); });
    registraControllo(m_btxt[4], [this] { return controllaDettaglio(4); });
    registraControllo(m_btxt[5], [this] { return controllaDettaglio(5); });

    const QString captions[3] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&ELIMINA")};
    auto* bottoni = new QHBoxLayout;
    for (int i : {1, 2, 0}) {
        m_cmdv[i] = new QPushButton(captions[i], this);
        bottoni->addWidget(m_cmdv[i]);
    }
    // Naming waits until here because the cancel button was made earlier, in the navigation row,
    // and the other three just above.
    for (int i = 0; i < 4; ++i) {
        Schermata::nomina(m_cmdv[i], QStringLiteral("Cmdv"), i);
        m_cmdv[i]->setAutoDefault(false);
    }
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdv[1], &QPushButton::clicked, this, &AggNazioni::conferma);
    connect(m_cmdv[2], &QPushButton::clicked, this, &AggNazioni::elimina);
    connect(m_cmdv[3], &QPushButton::clicked, this, &AggNazioni::annulla);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_pannello[i] = new QLabel(kVuoto11, m_statusBar);
        Schermata::nomina(m_pannello[i], QStringLiteral("Panel"), i + 1);
        m_statusBar->addWidget(m_pannello[i], i);
    }

    // The code box leads to the details; the navigation buttons come last.
    QWidget* ordine[] = {m_cod1, m_btxt[1], m_btxt[2], m_btxt[3], m_btxt[4], m_btxt[5], m_cmdv[1],
                         m_cmdv[2], m_cmdv[3], m_cmdv[0], m_muoviti[1], m_muoviti[0]};
    // Each call places one widget after the previous one, so the pairs must be chained in this
    // order; the 12 widgets take 11 calls.
    for (int i = 0; i + 1 < int(std::size(ordine)); ++i) setTabOrder(ordine[i], ordine[i + 1]);

    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(bottoni);
    l->addWidget(m_statusBar);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    for (;;) {
        // Each Retry tests for the table again. Any other answer ends the constructor early with
        // m_fallito set, which also keeps showEvent from entering the code box.
        if (gDbOperativo.EsisteTabella(QStringLiteral("TabNazioni"))) break;
        gRisposta = int(MsgBox(QStringLiteral("3078: Impossibile trovare la tabella TabNazioni."), MbPulsanti::RetryCancel,
                               MbIcona::Esclamazione, QStringLiteral("ERRORE IN APERTURA TABELLA NAZIONI")));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) {
            // Without the table only the exit is offered.
            m_fallito = true;
            for (QWidget* w : findChildren<QWidget*>())
                if (w != m_cmdv[0] && qobject_cast<QLineEdit*>(w)) w->setEnabled(false);
            for (QPushButton* b : {m_cmdv[1], m_cmdv[2], m_cmdv[3], m_muoviti[0], m_muoviti[1]}) b->hide();
            return;
        }
    }
    gNumErrore = 0;
    pulisciDettagli();
    statoBottoni(false, false);
}

AggNazioni::~AggNazioni() = default;

void AggNazioni::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (!m_fallito) {
            m_cod1->setFocus(Qt::OtherFocusReason);
            // In a window that is not active yet setFocus sends no FocusIn, so the entry work is
            // done directly.
            if (QApplication::focusWidget() != m_cod1) codiceEntrato();
        }
    }
}

// Blanks the details but not the code, which the callers handle: after a save it stays, after a
// deletion or cancel it is blanked.
void AggNazioni::pulisciDettagli()
{
    for (int n = 1; n <= 5; ++n) m_btxt[n]->setText(QStringLiteral(" "));
    m_btxt[2]->setText(QStringLiteral("  "));
}

// Confirm and cancel appear together; delete depends on a stored row. Selection uses (false,
// false), insertion (true, false) and editing (true, true).
void AggNazioni::statoBottoni(bool dettaglio, bool elimina)
{
    m_cmdv[1]->setVisible(dettaglio);
    m_cmdv[3]->setVisible(dettaglio);
    m_cmdv[2]->setVisible(elimina);
}

// Sets up the selection state. It can run twice in a row, from FocusIn and from tornaAlCodice, and
// the second run just repeats the same settings.
void AggNazioni::codiceEntrato()
{
    setWindowTitle(QStringLiteral("GESTIONE DELLE NAZIONI"));
    statoBottoni(false, false);
    m_muoviti[0]->show();
    m_muoviti[1]->show();
    m_pannello[0]->setText(QStringLiteral(" F4=Ricerca"));
    m_pannello[1]->setText(QStringLiteral(" Record totali=") + QString::number(ContaNazioni()));
    m_cod1->selectAll();
    gValorePrecedente = m_cod1->text().trimmed();
}

// Returns false when the code is missing or the insertion is declined, true when the focus may
// move on. A shown or inserted nation leaves the box locked, so a later call returns true at once
// without searching again.
bool AggNazioni::codiceLasciato()
{
    // Stepping with the navigation buttons keeps the code box as it is.
    QWidget* f = QApplication::focusWidget();
    if (f == m_muoviti[0] || f == m_muoviti[1] || !m_cod1->isEnabled()) return true;
    m_pannello[0]->setText(kVuoto11);
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    const QString testo = m_cod1->text().trimmed();
    if (testo.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UNA NAZIONE"), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio(QStringLiteral(" -CODICE")));
        return false;
    }
    const auto n = PrimaNazioneDa(testo);
    // The nation found may lie beyond the typed text, so its prefix is tested: "IT" accepts a
    // first row "ITA", but a first row "LUX" leads to the insertion question. An accepted prefix
    // is replaced by the full code.
    if (n && n->codice.startsWith(testo, Qt::CaseInsensitive)) {
        mostraNazione(*n);
        // f was taken on entry, before the code box was locked. The description gets the focus
        // only if it was nowhere, still on the code or on a disabled widget, so a box chosen by
        // the user is respected.
        if (!f || f == m_cod1 || !f->isEnabled()) m_btxt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    gRisposta = int(MsgBox(QStringLiteral("NAZIONE INESISTENTE: INSERISCI"), MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" -INSERIMENTO")), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return false;
    // A new nation must not carry over the exchange value of the one shown before, since conferma
    // passes both members on when saving.
    m_codiceMostrato.clear();
    m_postoMostrato = 0;
    statoBottoni(true, false);
    setWindowTitle(QStringLiteral("INSERIMENTO NAZIONI"));
    m_cod1->setText(testo);
    m_cod1->setEnabled(false);
    m_btxt[1]->clear();
    if (!f || f == m_cod1 || !f->isEnabled()) m_btxt[1]->setFocus(Qt::OtherFocusReason);
    return true;
}

void AggNazioni::mostraNazione(const Nazione& n)
{
    pulisciDettagli();
    m_cod1->setText(n.codice);
    m_btxt[1]->setText(n.descrizione);
    m_btxt[2]->setText(n.codiceIso);
    m_btxt[3]->setText(n.codiceIstat);
    const QString tipo = n.tipoNaz.trimmed().toUpper();
    // Anything but S or N, after trimming and upper casing, is shown as N, so a stored row always
    // meets the rule of controllaDettaglio: " s" becomes "S", an empty value "N".
    m_btxt[4]->setText(tipo == QLatin1String("S") || tipo == QLatin1String("N") ? tipo : QStringLiteral("N"));
    m_codiceMostrato = n.codice;
    m_postoMostrato = n.gesCmb;
    // Reduces the number to a yes or no: 3 shows S, 0 shows N. The number itself survives in
    // m_postoMostrato.
    m_btxt[5]->setText(n.gesCmb > 0 ? QStringLiteral("S") : QStringLiteral("N"));
    statoBottoni(true, true);
    setWindowTitle(QStringLiteral("VARIAZIONE NAZIONI"));
    m_cod1->setEnabled(false);
}

void AggNazioni::dettaglioEntrato(int n)
{
    gNumErrore = 0;
    // The step buttons remain visible after a step, so the user can keep going; they disappear
    // once a detail box is entered.
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    m_pannello[0]->setText(kVuoto11);
    m_btxt[n]->selectAll();
    gValorePrecedente = m_btxt[n]->text().trimmed();
}

// Accepts S or N alone. The blanks left by pulisciDettagli fail, so on an insertion both boxes
// have to be filled before they can be left.
bool AggNazioni::controllaDettaglio(int n)
{
    if (gNumErrore > 0) return true;
    const QString t = m_btxt[n]->text().trimmed();
    if (t == QLatin1String("S") || t == QLatin1String("N")) return true;
    // Set while the message is open, because its event loop can move the focus and call this check
    // again; the test at the top then lets that inner call through without a second message. It
    // returns to 0 once the message is closed.
    gNumErrore = n;
    gMessaggio = n == 4 ? QStringLiteral("INDICARE SE ADERENTE ALL'EURO (S/N)") : QStringLiteral("INDICARE SE SOGGETTA A CAMBIO");
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    gNumErrore = 0;
    return false;
}

// Steps from the code in the box, typed or shown. When there is no neighbour on that side the
// window is left unchanged.
void AggNazioni::muoviti(bool avanti)
{
    const QString codice = m_cod1->text().trimmed();
    const auto n = avanti ? NazioneDopo(codice) : NazionePrima(codice);
    if (n) mostraNazione(*n);
}

void AggNazioni::conferma()
{
    Nazione n;
    n.codice = m_cod1->text().trimmed();
    n.descrizione = m_btxt[1]->text();
    n.codiceIso = m_btxt[2]->text();
    n.codiceIstat = m_btxt[3]->text();
    n.tipoNaz = m_btxt[4]->text();
    // The box holds just S or N, so the value to store is worked out from the answer, the code
    // being saved, and the code and value loaded earlier.
    n.gesCmb = PostoCambioDaSalvare(m_btxt[5]->text(), n.codice, m_codiceMostrato, m_postoMostrato);
    const EsitoDb e = SalvaNazione(n);
    if (!e) {
        // Nothing was written: say why and keep what was typed.
        MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    tornaAlCodice();
}

void AggNazioni::elimina()
{
    const QString codice = m_cod1->text().trimmed();
    gRisposta = int(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE"), MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return;
    // A nonzero result means the nation was not deleted. After the message the window goes back to
    // the code box all the same.
    if (EliminaNazione(codice) != 0) MsgBox(QStringLiteral("NON CANCELLO ") + codice);
    m_cod1->setText(QStringLiteral(" "));
    tornaAlCodice();
}

void AggNazioni::annulla()
{
    m_cod1->setText(QStringLiteral(" "));
    tornaAlCodice();
}

// Forgets the shown nation and reopens the code box. Enabling has to come before setFocus, which a
// disabled widget ignores.
void AggNazioni::tornaAlCodice()
{
    m_codiceMostrato.clear();
    m_postoMostrato = 0;
    m_cod1->setEnabled(true);
    pulisciDettagli();
    m_cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggNazioni::ricerca()
{
    gCodScelto = m_cod1->text().trimmed();
    gDesScelta.clear();
    gNomeTabella = QStringLiteral("TabNazioni");
    MostraGesTabel(this);
    if (!gCodScelto.trimmed().isEmpty()) m_cod1->setText(gCodScelto);
    // Written even if no code comes back; gDesScelta was emptied before the lookup, so a
    // description from an earlier one cannot turn up here.
    m_btxt[1]->setText(gDesScelta);
}

bool AggNazioni::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another window or a popup does not count as entering a box, or closing
        // a message would reset the state and select the text again.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == m_cod1) codiceEntrato();
            for (int n = 1; n <= 5; ++n)
                if (o == m_btxt[n]) dettaglioEntrato(n);
        }
    }
    return Schermata::eventFilter(o, e);
}

bool AggNazioni::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QWidget* f = QApplication::focusWidget();
    int n = 0;
    for (int i = 1; i <= 5; ++i)
        if (f == m_btxt[i]) n = i;
    if (invio) {
        // Enter moves from boxes 1 to 4 to the next detail; from box 5 or any other widget it
        // follows the tab order.
        if (n >= 1 && n <= 4)
            m_btxt[n + 1]->setFocus(Qt::TabFocusReason);
        else
            focusNextChild();
        return true;
    }
    if (n && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        // Arrows wrap around the five details: Up from 1 gives 0 and becomes 5, Down from 5 gives
        // 6 and becomes 1.
        int altro = k == Qt::Key_Up ? n - 1 : n + 1;
        if (altro < 1) altro = 5;
        if (altro > 5) altro = 1;
        m_btxt[altro]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}
