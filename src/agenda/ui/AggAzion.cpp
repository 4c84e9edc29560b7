/*
 * Maintains the catalogue of interventions one code at a time, as a small state machine held in
 * m_modo. In Ricerca the code box is open; leaving it runs codiceLasciato, which resolves the text
 * to a stored code and goes to Modifica through MostraIntervento, or after a question to
 * Inserimento. In both of those the code box is disabled, so the key cannot change under the edit,
 * until conferma or annulla returns to Ricerca. The chosen colour lives in m_colore, because the
 * second field shows it only as the text colour of a fixed caption.
 */
#include "agenda/ui/AggAzion.h"

#include "agenda/Interventi.h"
#include "agenda/ui/GesAzioni.h"
#include "app/Comune.h"
#include "app/ui/SceltaColore.h"
#include "app/ui/Tasti.h"
#include "app/ui/PannelloRicerca.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("AggAzion"), [] { return new AggAzion; });

const QString kTestoColore = QStringLiteral("Colore dell'intervento");

// Unpacks a colour number whose lowest byte is red, then green, then blue; anything above bit 23
// is ignored. For example 255 gives pure red and 65280 (255 * 256) pure green. The unsigned cast
// keeps the shifts well defined for a negative number.
QColor coloreRgb(qint32 rgb)
{
    const quint32 v = quint32(rgb);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void avviso(const QString& testo, const QString& titolo) { MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, titolo); }
} // namespace

AggAzion::AggAzion(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggAzion"));
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(5);
    QFont grassetto = m_cod1->font();
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    InstallaFiltro(m_cod1, FiltraTastoMaiuscolo);
    ImpostaRicerca(m_cod1, [this] { apriSelettore(); });
    m_cod1->installEventFilter(this);
    const char* frecce[2] = {"&+  >", "&-  <"};
    for (int i = 0; i < 2; ++i) {
        m_muoviti[i] = new QPushButton(QString::fromUtf8(frecce[i]), this);
        Schermata::nomina(m_muoviti[i], QStringLiteral("Muoviti"), i);
        m_muoviti[i]->setAutoDefault(false);
        // Browsing never takes the focus from the code box: its check must not run.
        m_muoviti[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] { muovi(i == 0); });
    }
    for (int i = 1; i <= 2; ++i) {
        m_btxt[i] = new QLineEdit(this);
        Schermata::nomina(m_btxt[i], QStringLiteral("Btxt"), i);
        m_btxt[i]->installEventFilter(this);
    }
    m_btxt[1]->setMaxLength(25);
    InstallaFiltro(m_btxt[1], FiltraTastoMaiuscolo);
    InstallaTabSeCampoPieno(m_btxt[1]);
    m_btxt[2]->setReadOnly(true);
    m_btxt[2]->setFont(grassetto);
    const char* captions[4] = {"&USCITA", "&CONFERMA", "&ELIMINA", "&ANNULLA"};
    for (int i = 0; i < 4; ++i) {
        m_cmdv[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Schermata::nomina(m_cmdv[i], QStringLiteral("Cmdv"), i);
        // Without auto-default buttons Enter in a field does not press one, which leaves the key
        // to keyPreview.
        m_cmdv[i]->setAutoDefault(false);
    }
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdv[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdv[2], &QPushButton::clicked, this, [this] { elimina(); });
    connect(m_cmdv[3], &QPushButton::clicked, this, [this] { annulla(); });
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_pannello[i] = new QLabel(barra);
        m_pannello[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        barra->addWidget(m_pannello[i], i);
    }

    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Codice"), this), 0, 0);
    l->addWidget(m_cod1, 0, 1, Qt::AlignLeft);
    l->addWidget(m_muoviti[0], 0, 2);
    l->addWidget(m_muoviti[1], 0, 3);
    l->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 1, 0);
    l->addWidget(m_btxt[1], 1, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Colore"), this), 2, 0);
    l->addWidget(m_btxt[2], 2, 1, 1, 3);
    auto* bottoni = new QHBoxLayout;
    for (int i : {1, 2, 3, 0}) bottoni->addWidget(m_cmdv[i]);
    l->addLayout(bottoni, 3, 0, 1, 4);
    l->addWidget(barra, 4, 0, 1, 4);

    registraControllo(m_cod1, [this] { return codiceLasciato(); });

    // Opening: the catalogue must be readable.
    while (ContaInterventi() < 0) {
        // ContaInterventi reports a failure only as a negative count, so a read with an empty code
        // is made to obtain the error number and text for the message.
        EsitoDb e;
        LeggiIntervento(QString(), &e);
        const MbRisposta r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'AZIONI'\n") + QString::number(e.numero) +
                                        QStringLiteral(": ") + e.errore,
                                    MbPulsanti::RetryCancel, MbIcona::Esclamazione,
                                    QStringLiteral("ERRORE IN APERTURA TABELLA"));
        // The constructor runs on to its end even after a refusal; m_chiudi makes attivata close
        // the window once it is activated.
        if (r != MbRisposta::Retry) {
            m_btxt[2]->hide();
            m_chiudi = true;
            break;
        }
    }
    m_btxt[1]->clear();
    m_btxt[2]->clear();
    modoRicerca();
    PosizionaSottoMenu(this);
    m_cod1->setFocus(Qt::OtherFocusReason);
}

void AggAzion::attivata()
{
    // The flag is cleared first so that a second activation does not queue another close; the zero
    // timer runs reject from the event loop, after this activation has returned.
    if (m_chiudi) {
        m_chiudi = false;
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    if (m_modo == Modo::Ricerca) m_cod1->setFocus(Qt::OtherFocusReason);
}

void AggAzion::aggiornaTotale()
{
    m_pannello[1]->setText(QStringLiteral(" Record totali=") + QString::number(qMax(0, ContaInterventi())));
}

// Restores the title, buttons, arrows and hint of the search state. It neither enables the code
// box nor clears the fields: conferma and annulla do that themselves before calling it.
void AggAzion::modoRicerca()
{
    m_modo = Modo::Ricerca;
    setWindowTitle(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    for (int i : {1, 2, 3}) m_cmdv[i]->hide();
    for (QPushButton* b : m_muoviti) b->show();
    m_pannello[0]->setText(QStringLiteral(" F4=Ricerca"));
    aggiornaTotale();
    m_cod1->selectAll();
}

void AggAzion::mostraColore(qint32 colore)
{
    m_colore = colore;
    m_btxt[2]->setText(kTestoColore);
    QPalette p = m_btxt[2]->palette();
    p.setColor(QPalette::Text, coloreRgb(colore));
    m_btxt[2]->setPalette(p);
}

void AggAzion::MostraIntervento(const QString& codice)
{
    const VoceIntervento v = LeggiIntervento(codice);
    if (v.codice.isEmpty()) return;
    m_btxt[1]->clear();
    m_btxt[2]->clear();
    m_cod1->setText(v.codice);
    m_btxt[1]->setText(v.descrizione.trimmed());
    mostraColore(v.colore);
    for (int i : {1, 2, 3}) m_cmdv[i]->show();
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    // The mode changes before the code box is disabled: disabling a focused widget makes Qt move
    // the focus, and a check run at that moment must find the search over and return true.
    m_modo = Modo::Modifica;
    m_cod1->setEnabled(false);
    m_btxt[1]->setFocus(Qt::OtherFocusReason);
}

// Decides what leaving the code box means; false refuses it. The arrows and the F4 hint are taken
// away first, so each refusal calls modoRicerca to bring them back.
bool AggAzion::codiceLasciato()
{
    if (m_modo != Modo::Ricerca || !m_cod1->isEnabled()) return true;
    m_pannello[0]->clear();
    for (QPushButton* b : m_muoviti) b->hide();
    const QString testo = m_cod1->text().trimmed();
    if (testo.isEmpty()) {
        avviso(QStringLiteral("INDICARE UN INTERVENTO"), TitoloMessaggio(QStringLiteral(" -CODICE")));
        modoRicerca();
        return false;
    }
    const QString trovato = InterventoDaPrefisso(testo);
    if (!trovato.isEmpty()) {
        MostraIntervento(trovato);
        return true;
    }
    const MbRisposta r = MsgBox(QStringLiteral("INTERVENTO INESISTENTE: INSERISCI"), MbPulsanti::YesNo, MbIcona::Nessuna,
                                TitoloMessaggio(QStringLiteral(" -INSERIMENTO")), 2);
    if (r != MbRisposta::Yes) {
        modoRicerca();
        return false;
    }
    m_modo = Modo::Inserimento;
    setWindowTitle(QStringLiteral("INSERIMENTO INTERVENTI SUI CLIENTI"));
    m_cod1->setText(testo);
    m_btxt[1]->clear();
    mostraColore(0);
    m_cmdv[1]->show();
    m_cmdv[3]->show();
    m_cmdv[2]->hide();
    m_cod1->setEnabled(false);
    m_btxt[1]->setFocus(Qt::OtherFocusReason);
    return true;
}

void AggAzion::muovi(bool avanti)
{
    // The search starts from the code now in the box, and MostraIntervento puts the found one
    // there, so repeated clicks walk along the catalogue. An empty result leaves the screen
    // unchanged.
    const QString codice = InterventoVicino(m_cod1->text().trimmed(), avanti);
    if (codice.isEmpty()) return;
    MostraIntervento(codice);
}

void AggAzion::scegliColore()
{
    if (m_cod1->text().trimmed().isEmpty()) return;
    // The agenda draws the intervention's text in this colour on white.
    const QString scelto = ScegliColore(this, true);
    if (scelto.isEmpty()) return;
    mostraColore(qint32(scelto.trimmed().toLongLong()));
}

void AggAzion::apriSelettore()
{
    // The picker takes the focus from the code box, so the check registered for it is skipped
    // beforehand; otherwise an unfinished code would raise its questions.
    saltaControllo();
    // The picker is given its table and the present code in globals, and its choice is read from
    // gCodScelto and gDesScelta once it has closed. A blank code leaves the typed one in place.
    gNomeTabella = QStringLiteral("TabAzioni");
    gCodScelto = m_cod1->text().trimmed();
    gDesScelta.clear();
    {
        GesAzioni selettore(this);
        MostraModale(&selettore);
    }
    if (!gCodScelto.trimmed().isEmpty()) m_cod1->setText(gCodScelto);
    m_btxt[1]->setText(gDesScelta);
    m_cod1->setFocus(Qt::OtherFocusReason);
}

void AggAzion::conferma()
{
    const QString codice = m_cod1->text().trimmed();
    if (codice.isEmpty()) return;
    const EsitoDb e = SalvaIntervento({codice, m_btxt[1]->text(), m_colore});
    if (!e) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA DELL'INTERVENTO ") + codice + QStringLiteral("\n") +
                   QString::number(e.numero) + QStringLiteral(": ") + e.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // The box must be enabled again before setFocus, since a disabled widget cannot take the
    // focus. The saved code stays in it, selected by modoRicerca, so the next typing replaces it.
    m_cod1->setEnabled(true);
    m_btxt[1]->clear();
    m_btxt[2]->clear();
    modoRicerca();
    m_cod1->setFocus(Qt::OtherFocusReason);
}

// Asks up to three times before deleting: in general, then if clients hold the intervention, then
// if appointments use it. The counts only word the questions and decide whether they are put;
// EliminaIntervento does the whole removal.
void AggAzion::elimina()
{
    const QString codice = m_cod1->text().trimmed();
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'INTERVENTO"), MbPulsanti::YesNo, MbIcona::Domanda,
               TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")), 2) != MbRisposta::Yes)
        return;
    const qint64 assegnati = ContaAssegnazioniIntervento(codice);
    if (assegnati > 0) {
        const QString chi = assegnati == 1 ? QStringLiteral("Esiste un Cliente ")
                                           : QStringLiteral("Esistono ") + QString::number(assegnati) +
                                                 QStringLiteral(" Clienti ");
        if (MsgBox(chi + QStringLiteral("con questa Azione\n\nCONFERMI LA CANCELLAZIONE"), MbPulsanti::YesNo,
                   MbIcona::Domanda, QStringLiteral("AZIONE ATTIVA")) != MbRisposta::Yes)
            return;
    }
    const qint64 clienti = ContaClientiAppuntamentiIntervento(codice);
    if (clienti > 0) {
        const QString chi = clienti == 1 ? QStringLiteral("Esiste un Cliente ")
                                         : QStringLiteral("Esistono  ") + QString::number(clienti) +
                                               QStringLiteral("  Clienti ");
        if (MsgBox(chi + QStringLiteral("con Appuntamenti per questa Azione\nSe cancello l'Azione Cancello anche gli "
                                        "Appuntamenti\n\nCONFERMI LA CANCELLAZIONE"),
                   MbPulsanti::YesNo, MbIcona::Nessuna, QStringLiteral("AZIONE ATTIVA")) != MbRisposta::Yes)
            return;
    }
    const EsitoDb e = EliminaIntervento(codice);
    if (!e) {
        // Nothing was changed: the row, its assignments and appointments are as they were.
        MsgBox(QStringLiteral("NON CANCELLO ") + codice + QStringLiteral("\n") + e.errore, MbPulsanti::Ok,
               MbIcona::Nessuna, TitoloMessaggio());
        return;
    }
    // The deleted code must not stay in the box, so annulla is used here and not the reset of
    // conferma, which keeps it.
    annulla();
}

void AggAzion::annulla()
{
    // The single blank is trimmed wherever the box is read, so it counts as no code; modoRicerca
    // selects it and the first key typed replaces it.
    m_cod1->setText(QStringLiteral(" "));
    m_cod1->setEnabled(true);
    m_btxt[1]->clear();
    m_btxt[2]->clear();
    modoRicerca();
    m_cod1->setFocus(Qt::OtherFocusReason);
}

bool AggAzion::keyPreview(QKeyEvent* e)
{
    // The colour field is read-only, so Enter there opens the colour choice; in the description
    // Enter moves on to the colour.
    if (TastoInvio(e) && focusWidget() == m_btxt[2]) {
        scegliColore();
        return true;
    }
    if (TastoInvio(e) && focusWidget() == m_btxt[1]) {
        m_btxt[2]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool AggAzion::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_btxt[2] && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        scegliColore();
        return true;
    }
    // Returning to the code box refreshes arrows, hint and total, but only while searching:
    // modoRicerca would otherwise drop an edit in progress back to the search.
    if (o == m_cod1 && e->type() == QEvent::FocusIn && m_modo == Modo::Ricerca) modoRicerca();
    return Schermata::eventFilter(o, e);
}
