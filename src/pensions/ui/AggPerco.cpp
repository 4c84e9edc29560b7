/*
 * Runs a small dialog that moves between two states. In the first the box is open for typing, the
 * browse buttons show and codiceEntrato has counted the paths; leaving the box or browsing looks a
 * path up. In the second mostraPercorso has locked the box on a found path and shows confirm,
 * delete and cancel in place of the browse buttons. reimposta leads back to the first state, also
 * after an insertion or a deletion. The table is tried in the constructor, and a dialog whose
 * table did not open closes itself when activated.
 */
#include "pensions/ui/AggPerco.h"

#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "pensions/Percorsi.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("AggPerco"), [] { return new AggPerco; });
const QString kTotali = QStringLiteral(" Record totali=");
} // namespace

AggPerco::AggPerco(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggPerco"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("GESTIONE PERCORSI DEI FONDI PENSIONE"));

    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Codice"), this));
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(kLungPercorso);
    QFont grassetto = m_cod1->font();
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    m_cod1->setFixedWidth(PixelDaTwips(2500));
    InstallaFiltro(m_cod1, FiltraTastoMaiuscolo);
    m_cod1->installEventFilter(this);
    registraControllo(m_cod1, [this] { return codiceLasciato(); });
    riga->addWidget(m_cod1);
    const QString navi[2] = {QStringLiteral("&+  >"), QStringLiteral("&-  <")};
    // Laid out from index 1, so "<" stands to the left of ">", while index 0 stays the forward
    // step that the click handler tests.
    for (int i : {1, 0}) {
        m_muoviti[i] = new QPushButton(navi[i], this);
        Schermata::nomina(m_muoviti[i], QStringLiteral("Muoviti"), i);
        m_muoviti[i]->setAutoDefault(false);
        riga->addWidget(m_muoviti[i]);
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] { muoviti(i == 0); });
    }
    riga->addStretch(1);

    const QString captions[4] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"), QStringLiteral("&ELIMINA"),
                                 QStringLiteral("&ANNULLA")};
    auto* bottoni = new QHBoxLayout;
    for (int i : {1, 2, 3, 0}) {
        m_cmdv[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmdv[i], QStringLiteral("Cmdv"), i);
        m_cmdv[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmdv[i]);
    }
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdv[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdv[2], &QPushButton::clicked, this, &AggPerco::elimina);
    connect(m_cmdv[3], &QPushButton::clicked, this, &AggPerco::reimposta);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // One line high: the room the window has to spare is not a panel of its own.
    m_statusBar->setSizePolicy(m_statusBar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    m_pannello = new QLabel(m_statusBar);
    Schermata::nomina(m_pannello, QStringLiteral("Panel"), 1);
    m_statusBar->addWidget(m_pannello, 1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(riga);
    l->addLayout(bottoni);
    l->addWidget(m_statusBar);
    setFixedSize(PixelDaTwips(4785), PixelDaTwips(1860));

    m_aperto = apriPercorsi();
    gNumErrore = 0;
    m_cod1->setText(QStringLiteral(" "));
    for (int i = 1; i <= 3; ++i) m_cmdv[i]->hide();
}

AggPerco::~AggPerco() = default;

// The count serves only as a trial read and is dropped. Each failure asks again, and the loop ends
// with a successful read or with any answer but Retry.
bool AggPerco::apriPercorsi()
{
    for (;;) {
        EsitoDb e;
        ContaPercorsi(&e);
        if (e) return true;
        gRisposta = int(MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'PERCORSI'\n") + QString::number(e.numero) +
                                   QStringLiteral(": ") + e.errore,
                               MbPulsanti::RetryCancel, MbIcona::Esclamazione, QStringLiteral("ERRORE IN APERTURA TABELLA")));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) return false;
    }
}

void AggPerco::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    CentraForm(this);
    if (!m_aperto) return;
    m_cod1->setFocus(Qt::OtherFocusReason);
    // A window that is not yet active gives the box no FocusIn, so the entry work is done here by
    // hand; the event that comes later with the activation is ignored by eventFilter.
    if (QApplication::focusWidget() != m_cod1) codiceEntrato();
}

void AggPerco::attivata()
{
    // Closing is put off to the event loop, so the dialog is not rejected in the middle of its own
    // activation.
    if (!m_aperto) QTimer::singleShot(0, this, [this] { reject(); });
}

void AggPerco::codiceEntrato()
{
    for (int i = 1; i <= 3; ++i) m_cmdv[i]->hide();
    m_muoviti[0]->show();
    m_muoviti[1]->show();
    m_numeroPercorsi = ContaPercorsi();
    m_pannello->setText(kTotali + QString::number(m_numeroPercorsi));
    m_cod1->selectAll();
}

// The result says whether the box may be left. A text that begins an existing path is completed to
// it: "FON" with "FONDO A" on file shows "FONDO A". An insertion is offered only when the search
// finds nothing.
bool AggPerco::codiceLasciato()
{
    // A locked box holds a path already shown. (A press on a browse button skips the check
    // through the base's rule for buttons pressed with the mouse.)
    if (!m_cod1->isEnabled()) return true;
    gNumErrore = 0;
    m_pannello->setText(kTotali + QString::number(m_numeroPercorsi));
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    const QString t = m_cod1->text().trimmed();
    if (t.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UN PERCORSO"), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio(QStringLiteral(" -CODICE")));
        return false;
    }
    const QString trovato = PercorsoCheIniziaCon(t);
    if (!trovato.isEmpty()) {
        mostraPercorso(trovato);
        return true;
    }
    gRisposta = int(MsgBox(QStringLiteral("PERCORSO INESISTENTE: INSERISCI"), MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" -INSERIMENTO")), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return false;
    return conferma();  // added: the reset gave the box the focus again
}

// The box is disabled last: Qt moves the focus off a disabled widget, and by then the buttons just
// shown can take it.
void AggPerco::mostraPercorso(const QString& nome)
{
    m_cod1->setText(nome);
    for (int i = 1; i <= 3; ++i) m_cmdv[i]->show();
    m_muoviti[0]->hide();
    m_muoviti[1]->hide();
    m_cod1->setEnabled(false);
}

// Steps from whatever the box holds, typed or blank. When the name that comes back is empty the
// screen stays as it is.
void AggPerco::muoviti(bool avanti)
{
    const QString t = m_cod1->text().trimmed();
    const QString p = avanti ? PercorsoSuccessivo(t) : PercorsoPrecedente(t);
    if (!p.isEmpty()) mostraPercorso(p);
}

bool AggPerco::conferma()
{
    const EsitoDb e = AggiungiPercorso(m_cod1->text());
    if (!e) {
        // Nothing was written: say why and keep the name.
        MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return false;
    }
    reimposta();
    return true;
}

// The name is taken before reimposta blanks the box. A failed deletion is reported, and the dialog
// resets and counts again either way.
void AggPerco::elimina()
{
    const QString nome = m_cod1->text().trimmed();
    gRisposta = int(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL PERCORSO"), MbPulsanti::YesNo, MbIcona::Domanda,
                           TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE")), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return;
    if (!EliminaPercorso(nome)) MsgBox(QStringLiteral("NON CANCELLO ") + nome);
    reimposta();
}

void AggPerco::reimposta()
{
    m_cod1->setText(QStringLiteral(" "));
    // A disabled box cannot take the focus, so it is enabled first. codiceEntrato is called as
    // well because a box that already has the focus gets no new FocusIn; running it twice gives
    // the same state.
    m_cod1->setEnabled(true);
    m_cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

bool AggPerco::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cod1 && e->type() == QEvent::FocusIn) {
        // Coming back from another window or a context menu is no new entry: it would otherwise
        // select the text again and recount.
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) codiceEntrato();
    }
    return Schermata::eventFilter(o, e);
}

// Enter works as Tab, on the buttons too: in the box it sets off the leave check, on a button it
// does not click.
bool AggPerco::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        focusNextChild();
        return true;
    }
    return false;
}
