/*
 * Lets the user pick a place by typing, lookup or stepping, then change, add or delete it. The
 * window is either in selection, with the place box open, or in detail, with that box locked and
 * the command buttons shown. Focus events caught by eventFilter drive it: entering the place box
 * resets to selection, leaving it searches m_rs and shows a row or offers an insertion. The gLoc
 * globals carry a place in and out, while m_ricercaInCorso and m_bottonePremuto hold back the
 * checks when focus moves for a lookup, a step or a command.
 */
#include "clients/ui/AggLocalita.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/Localita.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesLocalita.h"
#include "clients/ui/GesTabel.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {
const QString kScelta = QStringLiteral("GESTIONE DELLE LOCALITA' ITALIANE");
const QString kVariazione = QStringLiteral("VARIAZIONE LOCALITA'");
const QString kInserimento = QStringLiteral("INSERIMENTO LOCALITA' ITALIANE");
// Eleven blanks, as long as the " F4=Ricerca" hint they replace in the first panel.
const QString kUndiciBlank(11, QLatin1Char(' '));

// Opening through the registry empties the preset globals first, so the constructor finds no
// preset and the window stays open after a save. A caller that wants a preset place has to build
// the window itself, after filling them.
const bool registrata = RegistraSchermata(QStringLiteral("AggLocalita"), [] {
    gLocLocalita.clear();
    gLocCap.clear();
    return new AggLocalita;
});
} // namespace

AggLocalita::AggLocalita(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggLocalita"));
    setWindowTitle(kScelta);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* l = new QGridLayout(this);
    auto* lcod = new QLabel(QStringLiteral("Località"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(50);
    QFont f = m_cod1->font();
    f.setBold(true);
    m_cod1->setFont(f);
    m_cod1->setMinimumWidth(PixelDaTwips(5000));
    ImpostaRicerca(m_cod1, [this] { ricercaLuogo(); });
    InstallaFiltro(m_cod1, FiltraTastoMaiuscolo);
    m_muoviti[1] = new QPushButton(QStringLiteral("&-  <"), this);
    m_muoviti[0] = new QPushButton(QStringLiteral("&+  >"), this);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(m_muoviti[i], QStringLiteral("Muoviti"), i);
        m_muoviti[i]->setAutoDefault(false);
        // Stepping is for the mouse (or Alt + and Alt -): Tab goes from the place to the region.
        m_muoviti[i]->setFocusPolicy(Qt::ClickFocus);
        m_muoviti[i]->installEventFilter(this);
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] {
            // Set before stepping so that the place box losing focus to this button is not taken
            // as a typed place to be searched. Entering the place, region or a detail box clears
            // it again.
            m_ricercaInCorso = true;
            muovi(i == 0);
        });
    }
    l->addWidget(lcod, 0, 0);
    l->addWidget(m_cod1, 0, 1, 1, 2);
    l->addWidget(m_muoviti[1], 0, 3);
    l->addWidget(m_muoviti[0], 0, 4);

    auto* lreg = new QLabel(QStringLiteral("Regione"), this);
    Schermata::nomina(lreg, QStringLiteral("Ldesc"), 0);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // The empty entry at index 0 stands for no region: pulisciBox selects it and mostraLocalita
    // falls back to it for an unknown region code.
    m_combo1->addItem(QString());
    for (const Regione& r : Regioni()) m_combo1->addItem(r.nome);
    l->addWidget(lreg, 1, 0);
    l->addWidget(m_combo1, 1, 1, 1, 2);

    // The three arrays start at 1 so that n is also the box number used everywhere else; the label
    // numbers follow their own order, so the province label is Ldesc 4 while its box is Btxt 2.
    // Width grows with length: 5 characters give 120 * 5 + 240 = 840 twips, 2 give 480.
    const char* etichette[4] = {"", "C.A.P.", "Provincia", "Prefisso telefonico"};
    const int indiceEtichetta[4] = {0, 1, 4, 2};
    const int lunghezze[4] = {0, 5, 2, 5};
    for (int n = 1; n <= 3; ++n) {
        auto* lab = new QLabel(QString::fromUtf8(etichette[n]), this);
        Schermata::nomina(lab, QStringLiteral("Ldesc"), indiceEtichetta[n]);
        m_btxt[n] = new QLineEdit(this);
        Schermata::nomina(m_btxt[n], QStringLiteral("Btxt"), n);
        m_btxt[n]->setMaxLength(lunghezze[n]);
        m_btxt[n]->setFixedWidth(PixelDaTwips(120 * lunghezze[n] + 240));
        m_btxt[n]->installEventFilter(this);
        InstallaFiltro(m_btxt[n], n == 2 ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        InstallaTabSeCampoPieno(m_btxt[n]);
        l->addWidget(lab, n + 1, 0);
        l->addWidget(m_btxt[n], n + 1, 1, Qt::AlignLeft);
    }
    ImpostaRicerca(m_btxt[2], [this] { ricercaProvincia(); });
    m_desProv = new QLabel(this);
    m_desProv->setObjectName(QStringLiteral("DesProv"));
    l->addWidget(m_desProv, 3, 2, 1, 3);

    const QString captions[4] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&ELIMINA"),
                                 QStringLiteral("&ANNULLA")};
    auto* bottoni = new QHBoxLayout;
    // Built in display order, exit last, which is also the order Tab follows; the index keeps its
    // meaning (0 exit, 1 confirm, 2 delete, 3 cancel) for the handlers and the event filter.
    for (int i : {1, 2, 3, 0}) {
        m_cmdv[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmdv[i], QStringLiteral("Cmdv"), i);
        m_cmdv[i]->setAutoDefault(false);
        m_cmdv[i]->installEventFilter(this);
        bottoni->addWidget(m_cmdv[i]);
    }
    // Leaving empties all three globals before closing, so the opener does not take a leftover
    // value for a chosen place.
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] {
        gLocCap.clear();
        gLocLocalita.clear();
        gLocProvincia.clear();
        reject();
    });
    connect(m_cmdv[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdv[2], &QPushButton::clicked, this, [this] { elimina(); });
    connect(m_cmdv[3], &QPushButton::clicked, this, [this] { annulla(); });
    l->addLayout(bottoni, 5, 0, 1, 5);

    m_stato = new QStatusBar(this);
    m_stato->setObjectName(QStringLiteral("StatusBar1"));
    m_stato->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_pannello[i] = new QLabel(this);
        Schermata::nomina(m_pannello[i], QStringLiteral("Panel"), i + 1);
        m_stato->addWidget(m_pannello[i], i);
    }
    l->addWidget(m_stato, 6, 0, 1, 5);
    // Fixed size that follows the buttons shown in each mode; sized here, because on X11 the
    // window otherwise opens at the default 640x480 with the rows spread over it.
    l->setSizeConstraint(QLayout::SetFixedSize);
    m_cod1->installEventFilter(this);
    m_combo1->installEventFilter(this);
    adjustSize();

    // Load.
    if (!ApriTabellaLocalita(m_rs)) {
        m_fallito = true;
        // Without the table the direct children are disabled except the exit button, which remains
        // the way out; showEvent then gives it the focus.
        for (QWidget* w : findChildren<QWidget*>())
            if (w != m_cmdv[0] && w->parentWidget() == this) w->setEnabled(false);
        return;
    }
    m_ricercaInCorso = m_bottonePremuto = false;
    gNumErrore = 0;
    m_boxCorrente = 0;
    // Read before anything can alter the globals, because conferma relies on it to decide between
    // closing and starting over. The test does not trim, so a single blank counts as a preset too,
    // although the copies below skip it.
    m_preimpostata = !gLocLocalita.isEmpty() || !gLocCap.isEmpty();
    // Has to come before the preset is copied in, since it blanks the postcode box.
    pulisciBox();
    if (!gLocCap.trimmed().isEmpty()) m_btxt[1]->setText(gLocCap);
    if (!gLocLocalita.trimmed().isEmpty()) m_cod1->setText(gLocLocalita);
    for (int i = 1; i <= 3; ++i) m_cmdv[i]->hide();
}

AggLocalita::~AggLocalita()
{
    m_rs.Close();
}

// Accept and reject both pass through here, so the recordset is closed as soon as the dialog ends,
// without waiting for the destructor.
void AggLocalita::done(int r)
{
    m_rs.Close();
    Schermata::done(r);
}

void AggLocalita::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (m_fallito) {
            m_cmdv[0]->setFocus();
        } else {
            m_cod1->setFocus(Qt::OtherFocusReason);
            // If the window is not active yet, setFocus delivers no FocusIn and the event filter
            // stays silent, so the selection state is set up by hand.
            if (QApplication::focusWidget() != m_cod1) luogoEntrato();
        }
    }
}

// Resets the details to blanks rather than empty text, which is why readers of these boxes trim
// before testing for emptiness. The place box is left alone: a saved place stays visible, while
// cancel and delete blank it themselves.
void AggLocalita::pulisciBox()
{
    m_btxt[1]->setText(QStringLiteral(" "));
    m_btxt[3]->setText(QStringLiteral(" "));
    m_btxt[2]->setText(QStringLiteral("  "));
    m_combo1->setCurrentIndex(0);
    m_desProv->clear();
}

void AggLocalita::statoPannelli(bool ricerca)
{
    m_pannello[0]->setText(ricerca ? QStringLiteral(" F4=Ricerca") : kUndiciBlank);
}

// Brings back the selection state whatever went before: flags cleared, command buttons hidden,
// step buttons shown, and the count read again because a save or deletion may have changed it.
void AggLocalita::luogoEntrato()
{
    m_boxCorrente = 0;
    m_bottonePremuto = false;
    m_ricercaInCorso = false;
    setWindowTitle(kScelta);
    for (int i = 1; i <= 3; ++i) m_cmdv[i]->hide();
    m_muoviti[0]->show();
    m_muoviti[1]->show();
    statoPannelli(true);
    m_pannello[1]->setText(QStringLiteral(" Record totali=") + QString::number(ContaLocalita()));
    SelezionaTesto(m_cod1);
}

// Resolves what was typed. A found row goes to mostraLocalita; otherwise the user may start an
// insertion, and on refusal or empty text the focus returns to the place box.
void AggLocalita::luogoLasciato()
{
    statoPannelli(false);
    m_pannello[1]->setText(QStringLiteral(" Record totali=") + QString::number(ContaLocalita()));
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    gLocLocalita = m_cod1->text().trimmed();
    if (gLocLocalita.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UNA LOCALITA'"), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio(QStringLiteral(" -CODICE")));
        m_cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString testo = m_cod1->text();
    // The search lands on the first row at or after the text, which need not match it, hence the
    // prefix test. With "ROM" typed, a first row "ROMA" is shown, while "ROVIGO" is rejected and
    // insertion is offered. The row is read only after a successful search.
    if (CercaLocalita(m_rs, QStringLiteral(">="), testo, QString()) &&
        RigaCorrente(m_rs).localita.startsWith(testo, Qt::CaseInsensitive)) {
        mostraLocalita();
        return;
    }
    gRisposta = int(MsgBox(QStringLiteral("LOCALITA' INESISTENTE: INSERISCI"), MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" -INSERIMENTO")), 2));
    if (MbRisposta(gRisposta) == MbRisposta::Yes) {
        m_cmdv[1]->show();
        m_cmdv[3]->show();
        m_cmdv[2]->hide();
        setWindowTitle(kInserimento);
        m_btxt[1]->clear();
        // Noted before disabling, because Qt moves the focus away from a widget that gets
        // disabled. Focus goes to the region only if it was here or nowhere, so a box the user
        // clicked keeps it.
        const bool aveva = m_cod1->hasFocus();
        m_cod1->setEnabled(false);
        if (aveva || QApplication::focusWidget() == nullptr) m_combo1->setFocus(Qt::TabFocusReason);
    } else {
        m_cod1->setFocus(Qt::OtherFocusReason);
    }
}

// Fills the window from the current row of m_rs, so a successful CercaLocalita must come first.
// The place box is then locked, which keeps the name stable for stepping, saving and deleting.
void AggLocalita::mostraLocalita()
{
    const RigaLocalita r = RigaCorrente(m_rs);
    m_cod1->setText(r.localita);
    const int i = m_combo1->findText(NomeRegione(r.regione));
    m_combo1->setCurrentIndex(NomeRegione(r.regione).isEmpty() || i < 0 ? 0 : i);
    m_btxt[1]->setText(r.cap.trimmed());
    m_btxt[2]->setText(r.provincia.trimmed());
    // The description comes back in gDesTrovata, so it has to be read before another lookup
    // overwrites it.
    DescrizioneProvincia(r.provincia.trimmed());
    m_desProv->setText(gDesTrovata);
    m_btxt[3]->setText(r.prefisso.trimmed().isEmpty() ? QStringLiteral(" ") : r.prefisso.trimmed());
    for (int k = 1; k <= 3; ++k) m_cmdv[k]->show();
    setWindowTitle(kVariazione);
    const bool aveva = m_cod1->hasFocus();
    m_cod1->setEnabled(false);
    if (aveva) m_combo1->setFocus(Qt::TabFocusReason);
}

void AggLocalita::dettaglioEntrato(int n)
{
    if (m_bottonePremuto) return;
    m_ricercaInCorso = false;
    // Clearing the error number here re-arms the checks that controlla suspended when it reported
    // a fault.
    gNumErrore = 0;
    m_boxCorrente = n;
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    statoPannelli(n == 2);
    SelezionaTesto(m_btxt[n]);
}

// Decides whether leaving a box deserves a check: not when a command button took the focus, an
// error is still open or a lookup is running. The pressed flag is used up here, so the next
// departure is checked normally.
void AggLocalita::dettaglioLasciato(int n, bool versoComando)
{
    if (m_bottonePremuto || versoComando) {
        m_bottonePremuto = false;
        return;
    }
    if (gNumErrore > 0 || m_ricercaInCorso) return;
    // The check runs once the focus has settled in the next box.
    QTimer::singleShot(0, this, [this, n] {
        // The window may have been closed before the timer fires, hence the visibility test. Using
        // this as context also drops the call if the window is destroyed.
        if (isVisible() && !controlla(n)) m_btxt[n]->setFocus(Qt::OtherFocusReason);
    });
}

// Box 3 has no rule and passes. A province needs both a typed code and a match in the table.
bool AggLocalita::controlla(int n)
{
    QString messaggio;
    if (n == 1 && CapNonValido(m_btxt[1]->text())) messaggio = QStringLiteral("C.A.P. FORMALMENTE ERRATO O NON INDICATO");
    if (n == 2) {
        DescrizioneProvincia(m_btxt[2]->text());
        if (gCodTrovato.isEmpty() || m_btxt[2]->text().trimmed().isEmpty())
            messaggio = QStringLiteral("PROVINCIA INESISTENTE");
        else
            m_desProv->setText(gDesTrovata);
    }
    if (messaggio.isEmpty()) return true;
    // Stays set until a detail box is entered. Leaving box 1 for box 2 with a bad postcode sets 1;
    // when the focus is sent back, box 2 sees 1 > 0 and skips its own check, then box 1 resets it
    // to 0.
    gNumErrore = n;
    gRisposta = int(MsgBox(messaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    return false;
}

void AggLocalita::conferma()
{
    RigaLocalita r;
    r.localita = m_cod1->text();
    r.cap = m_btxt[1]->text();
    r.provincia = m_btxt[2]->text();
    r.prefisso = m_btxt[3]->text();
    r.regione = CodiceRegione(m_combo1->currentText());
    const EsitoDb esito = SalvaLocalita(r);
    if (!esito) {
        // Nothing was written: say why and keep what was typed.
        MsgBox(QString::number(esito.numero) + QStringLiteral(": ") + esito.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    gLocCap = m_btxt[1]->text().trimmed().isEmpty() ? QStringLiteral(" ") : m_btxt[1]->text();
    gLocLocalita = m_cod1->text();
    gLocProvincia = m_btxt[2]->text().trimmed().isEmpty() ? QStringLiteral(" ") : m_btxt[2]->text();
    // The opener reads the result from the globals, so this path must not go through concludi,
    // which empties them.
    if (m_preimpostata) {
        accept();
        return;
    }
    concludi();
}

void AggLocalita::elimina()
{
    gRisposta = int(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA LOCALITA'"), MbPulsanti::YesNo,
                           MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return;
    // A nonzero result means the place was not deleted and is reported; in both cases the window
    // returns to selection with a blank place.
    if (EliminaLocalita(m_cod1->text(), m_btxt[1]->text()) != 0)
        MsgBox(QStringLiteral("NON CANCELLO ") + m_cod1->text(), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    m_cod1->setText(QStringLiteral(" "));
    concludi();
}

void AggLocalita::annulla()
{
    m_cod1->setText(QStringLiteral(" "));
    concludi();
}

void AggLocalita::concludi()
{
    // Must precede setFocus, since a disabled box cannot take the focus.
    m_cod1->setEnabled(true);
    gLocCap.clear();
    gLocLocalita.clear();
    gLocProvincia.clear();
    pulisciBox();
    m_cod1->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != m_cod1) luogoEntrato();
}

void AggLocalita::muovi(bool avanti)
{
    // Place and postcode together locate the current row, so rows with the same name can be told
    // apart. Past the first or last row nothing is found and the window stays as it is.
    if (CercaLocalita(m_rs, avanti ? QStringLiteral(">") : QStringLiteral("<"), m_cod1->text(), m_btxt[1]->text()))
        mostraLocalita();
}

void AggLocalita::ricerca()
{
    if (m_boxCorrente == 0) ricercaLuogo();
    else if (m_boxCorrente == 2) ricercaProvincia();
}

void AggLocalita::ricercaLuogo()
{
    // Once a place is shown or being inserted its name is locked, so a lookup must not replace it.
    if (!m_cod1->isEnabled()) return;
    gCodScelto.clear();
    gDesScelta.clear();
    // The lookup window takes the focus; the flag stops that from counting as leaving the box.
    m_ricercaInCorso = true;
    gLocLocalita = m_cod1->text().trimmed();
    MostraGesLocalita(this);
    if (!gLocLocalita.trimmed().isEmpty()) {
        m_cod1->setText(gLocLocalita);
        m_btxt[1]->setText(gLocCap);
        m_btxt[2]->setText(gLocProvincia);
    }
    m_ricercaInCorso = false;
}

void AggLocalita::ricercaProvincia()
{
    gCodScelto.clear();
    gDesScelta.clear();
    m_ricercaInCorso = true;
    // gNomeTabella and gCodScelto are the input of the lookup and must be set before it opens; the
    // choice comes back in gCodScelto and gDesScelta, and an empty code leaves the boxes
    // unchanged.
    gNomeTabella = QStringLiteral("TabProvincie");
    gCodScelto = m_btxt[2]->text().trimmed();
    MostraGesTabel(this);
    if (!gCodScelto.trimmed().isEmpty()) {
        m_btxt[2]->setText(gCodScelto);
        m_desProv->setText(gDesScelta);
    }
    m_ricercaInCorso = false;
}

bool AggLocalita::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    const bool comando = o == m_cmdv[0] || o == m_cmdv[1] || o == m_cmdv[2] || o == m_cmdv[3];
    if (tipo == QEvent::MouseButtonPress && comando) m_bottonePremuto = true;
    if (tipo == QEvent::MouseButtonPress && (o == m_muoviti[0] || o == m_muoviti[1])) m_ricercaInCorso = true;
    if (tipo == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Focus changes caused by switching windows or opening a popup are ignored, or returning
        // from a message box would reset the window or repeat a check.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == m_cod1) luogoEntrato();
            else if (o == m_combo1) {
                m_boxCorrente = 4;
                m_bottonePremuto = false;
                m_ricercaInCorso = false;
            } else if (o == m_muoviti[0] || o == m_muoviti[1]) {
                m_ricercaInCorso = true;
            } else {
                for (int n = 1; n <= 3; ++n)
                    if (o == m_btxt[n]) dettaglioEntrato(n);
            }
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            QWidget* nuovo = QApplication::focusWidget();
            const bool mouse = fe->reason() == Qt::MouseFocusReason;
            // Qt moves the focus before the button receives its press, so m_bottonePremuto is not
            // set yet at this point; the new focus widget tells that a command was clicked.
            const bool versoComando = mouse && (nuovo == m_cmdv[0] || nuovo == m_cmdv[1] || nuovo == m_cmdv[2] ||
                                                nuovo == m_cmdv[3]);
            const bool versoMuoviti = nuovo == m_muoviti[0] || nuovo == m_muoviti[1];
            if (o == m_cod1) {
                if (!m_ricercaInCorso && !m_bottonePremuto && !versoComando && !versoMuoviti && m_cod1->isEnabled())
                    luogoLasciato();
            } else if (o == m_muoviti[0] || o == m_muoviti[1]) {
                m_ricercaInCorso = false;
            } else {
                for (int n = 1; n <= 3; ++n)
                    if (o == m_btxt[n]) dettaglioLasciato(n, versoComando);
            }
        }
    }
    return Schermata::eventFilter(o, e);
}

bool AggLocalita::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool libero = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    QWidget* f = QApplication::focusWidget();
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        if (f == m_btxt[i]) n = i;
    if (k == Qt::Key_F4 && libero) {
        saltaControllo();
        ricerca();
        return true;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && libero) {
        // Enter types nothing: on the postcode and province boxes it goes to the next detail box.
        if (n == 1 || n == 2) m_btxt[n + 1]->setFocus(Qt::TabFocusReason);
        else focusNextChild();
        return true;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && libero && n > 0) {
        // Arrows circle through the three detail boxes: Down from 3 gives (3 % 3) + 1 = 1, Up from
        // 1 gives (2 % 3) + 1 = 3. Elsewhere n is 0 and the key is left to the focused widget,
        // such as the region list.
        const int prossimo = k == Qt::Key_Down ? (n % 3) + 1 : ((n + 1) % 3) + 1;
        m_btxt[prossimo]->setFocus(k == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}
