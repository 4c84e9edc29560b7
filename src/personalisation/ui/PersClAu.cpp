/*
 * Runs the automatic personalisation of clients from a small form with a minimum balance and an
 * optional refresh of values already set. The balance is not read while it is typed: leaving the
 * box marks a read as pending, and leggiSaldo carries it out on the next turn of the event loop,
 * or at once when the run starts. ElaboraClienti then asks for confirmation if the minimum is 0,
 * calls the calculation with a progress callback and reports the outcome. The screen closes after
 * the run unless the question was answered no.
 */
#include "personalisation/ui/PersClAu.h"

#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "personalisation/PersonalizzazioneAutomatica.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Builds the form once; the first label is left unfinished, with an open quotation mark, until
// Load knows the mode.
PersClAu::PersClAu(QWidget* parent) : SchermataFiglia(QStringLiteral("PersClAu"), false, parent)
{
    setWindowTitle(QStringLiteral("Impostazione delle personalizzazioni in automatico"));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    const char* const testi[3] = {"Personalizzazione del portafoglio in base ai parametri inseriti nella funzione \"Imposta ",
                                  "Saldo minimo",
                                  "Elabora tutti i Clienti con saldo superiore o uguale all'importo indicato:"};
    for (int i = 0; i < 3; ++i) {
        m_label1[i] = new QLabel(QString::fromUtf8(testi[i]), corpo);
        m_label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    m_txtSaldo = new QLineEdit(corpo);
    m_txtSaldo->setObjectName(QStringLiteral("TxtSaldo"));
    m_txtSaldo->setMaxLength(11);
    InstallaFiltro(m_txtSaldo, FiltraTastoCifre);
    m_txtSaldo->installEventFilter(this);
    m_chkAgg = new QCheckBox(QStringLiteral("Aggiorna i valori già impostati"), corpo);
    m_chkAgg->setObjectName(QStringLiteral("chkAgg"));
    m_lbAttendi = new QLabel(QStringLiteral("Estrazione dei Clienti in corso ..."), corpo);
    m_lbAttendi->setObjectName(QStringLiteral("lbAttendi"));
    for (int i = 0; i < 2; ++i) {
        m_lbelab[i] = new QLabel(i == 0 ? QStringLiteral("Elaboro Cliente") : QString(), corpo);
        m_lbelab[i]->setObjectName(QStringLiteral("Lbelab(%1)").arg(i));
        m_command1[i] = new QPushButton(i == 0 ? QStringLiteral("&ELABORA") : QStringLiteral("&USCITA"), corpo);
        m_command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_command1[i]->installEventFilter(this);
    }
    // The labels are not placed in index order: the sentence of index 2 stands above the short
    // caption of index 1, which sits beside the box.
    g->addWidget(m_label1[0], 0, 0, 1, 3);
    g->addWidget(m_label1[2], 1, 0, 1, 3);
    g->addWidget(m_label1[1], 2, 0);
    g->addWidget(m_txtSaldo, 2, 1);
    g->addWidget(m_chkAgg, 3, 0, 1, 2);
    g->addWidget(m_lbAttendi, 4, 0, 1, 2);
    g->addWidget(m_lbelab[0], 5, 0);
    g->addWidget(m_lbelab[1], 5, 1);
    g->addWidget(m_command1[0], 6, 1);
    g->addWidget(m_command1[1], 6, 2);
    g->setRowStretch(7, 1);
    connect(m_command1[0], &QPushButton::clicked, this, [this] { elabora(); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] { chiudi(); });
    // The cast is unchecked: it relies on the base class having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, corpo, 1);
}

void PersClAu::Load()
{
    SchermataFiglia::Load();
    m_lbelab[0]->hide();
    m_lbelab[1]->hide();
    m_lbAttendi->hide();
    const bool rend = obiettiviRendimento();
    // Appends to the text already there, so Load is meant to run once per screen: "Imposta "
    // becomes "Imposta Rendimenti" or "Imposta Performance", followed by the closing quotation
    // mark.
    m_label1[0]->setText(m_label1[0]->text() + (rend ? QStringLiteral("Rendimenti") : QStringLiteral("Performance"))
                         + QLatin1Char('"'));
    // In the Performance mode existing targets are never refreshed.
    m_chkAgg->setChecked(false);
    m_chkAgg->setVisible(rend);
    // 0 stands for no minimum, and makes ElaboraClienti ask before it takes in every client.
    m_saldoMinimo = 0;
}

void PersClAu::leggiSaldo()
{
    if (!m_saldoInSospeso) return;
    // Cleared before anything else, so the timer and elabora cannot both carry out the same read.
    m_saldoInSospeso = false;
    if (m_uscita) return;
    m_saldoMinimo = ValoreNumerico(m_txtSaldo->text());
}

// A true result means that the run was started, not that it succeeded: it also covers a failed run
// and one without movements, and in these cases the caller closes the screen.
bool PersClAu::ElaboraClienti()
{
    if (m_saldoMinimo == 0) {
        const MbRisposta r = MsgBox(QStringLiteral("Per tutti i clienti?"), MbPulsanti::YesNo, MbIcona::Domanda,
                                    QStringLiteral("Personalizzazione"));
        if (r != MbRisposta::Yes) {
            m_txtSaldo->setFocus();
            return false;
        }
    }
    MostraClessidra();
    m_lbAttendi->show();
    m_lbAttendi->repaint();
    QCoreApplication::processEvents();
    // With the box hidden in the Performance mode, this is false there whatever its tick.
    const bool aggiorna = obiettiviRendimento() && m_chkAgg->isChecked();
    bool primo = true;
    const EsitoPersonalizzazioneAutomatica r =
        ElaboraClientiAutomatico(m_saldoMinimo, aggiorna, DataOle(Oggi()), [&](qint32 cliente) {
            // The first client reported marks the end of the extraction, so the waiting label
            // gives way to the progress labels only then. With no client reported, they never
            // appear.
            if (primo) {
                primo = false;
                m_lbAttendi->hide();
                m_lbelab[0]->show();
                m_lbelab[1]->show();
                QCoreApplication::processEvents();
            }
            m_lbelab[1]->setText(QString::number(cliente));
            // Painted at once, because the loop over the clients does not return to the event loop
            // between one number and the next.
            m_lbelab[1]->repaint();
        });
    // Before the messages, so that they are not shown under the hourglass.
    TogliClessidra();
    // A failure shows its error and then goes on to the closing message below; only a run without
    // movements skips it.
    if (!r.esito) MsgBox(MessaggioErrorePersonalizzazione(r), MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // No movements at all: the run ends silently.
    else if (!r.conMovimenti) return true;
    MsgBox(MessaggioFinePersonalizzazione(r), MbPulsanti::Ok, MbIcona::Nessuna, QStringLiteral("Fine Personalizzazione"));
    return true;
}

void PersClAu::elabora()
{
    // Carries out a pending read now, in case the timer set on leaving the box has not fired yet.
    leggiSaldo();
    if (ElaboraClienti()) chiudi();
}

void PersClAu::chiudi()
{
    // Inside an MDI area the frame around the screen is what has to close, not just its contents.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) sotto->close();
    else close();
}

bool PersClAu::eventFilter(QObject* o, QEvent* e)
{
    // The press is noted while it is still on its way to the button, ahead of the click that
    // closes the screen.
    if (o == m_command1[1] && e->type() == QEvent::MouseButtonPress) m_uscita = true;
    if (o == m_txtSaldo && e->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a menu is not leaving the box, so neither starts
        // a read.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // Read on the next turn of the loop, once a press on "&USCITA" has been seen.
            m_saldoInSospeso = true;
            // Passing this as the context drops the call if the screen is destroyed first.
            QTimer::singleShot(0, this, [this] { leggiSaldo(); });
        }
    }
    if (o == m_txtSaldo && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Moving the focus is also what triggers the read: the box gets its FocusOut just as
            // with Tab.
            focusNextChild();
            return true;
        }
    }
    return SchermataFiglia::eventFilter(o, e);
}

void PersClAu::Unload()
{
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
