#include "platform/ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
Schermata::GestoreTasti& gestoreTasti()
{
    static Schermata::GestoreTasti g;
    return g;
}
Schermata::GestoreTasti& tastiComuni()
{
    static Schermata::GestoreTasti g;
    return g;
}
// The window of the program that is in front as the program sees it. Message boxes, menus,
// popups, dialogs of the system and other programs never change it, so the window system
// giving the focus back to it (at once, or only at the next click when no window manager
// runs) is no activation.
QPointer<QWidget> gInPrimoPiano;
// The screen under a screen that has just closed: its activation is delivered by the event
// loop, right after the code that showed the closed screen, whatever the window system does.
QPointer<Schermata> gInAttesa;

// The window the program goes back to when `chiusa` closes: the modal screen still open, or
// the window of its parent.
QWidget* finestraSotto(const QWidget* chiusa)
{
    QWidget* sotto = QApplication::activeModalWidget();
    if (sotto == chiusa) sotto = nullptr;
    if (!sotto && chiusa->parentWidget()) sotto = chiusa->parentWidget()->window();
    return sotto;
}
} // namespace

bool AttivazioneInterna(QWidget* finestra)
{
    if (gInAttesa == finestra || gInPrimoPiano == finestra || !finestra->isVisible()) return false;
    gInPrimoPiano = finestra;
    gInAttesa = nullptr;
    return true;
}

// Application-wide filter: it sees a mouse press before Qt moves the focus, and every key
// before the control that has the focus.
class FiltroSchermate : public QObject {
public:
    static FiltroSchermate* istanza()
    {
        static FiltroSchermate* f = nullptr;
        if (!f && qApp) {
            f = new FiltroSchermate;
            f->setParent(qApp);
            qApp->installEventFilter(f);
        }
        return f;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            // Qt may give the focus at a press before the press itself arrives here.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                if (QLineEdit* box = boxAlClic(o)) m_entrataAlClic = box;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (o != m_entrataAlClic) m_entrataAlClic = nullptr;
            if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                if (auto* s = qobject_cast<Schermata*>(b->window()); s && s->pressioneComando(b)) return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A box entered by a click selects its text as one entered by the keys does: the
            // press put the caret where it fell, after any blank the box was cleared to. A
            // selection dragged by that press stays.
            // The box handles the release after this filter (it drops a selection clicked
            // into then), so the text is selected once it has.
            if (o == m_entrataAlClic) {
                QPointer<QLineEdit> box = m_entrataAlClic;
                m_entrataAlClic = nullptr;
                QMetaObject::invokeMethod(
                    box,
                    [box] {
                        if (box && box->hasFocus() && !box->hasSelectedText()) box->selectAll();
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (auto* w = qobject_cast<QWidget*>(o)) {
                auto* s = qobject_cast<Schermata*>(w->window());
                // Only once per key: at the widget that has the focus, or at the screen when
                // nothing inside it has the focus (a key a box ignores travels up to it).
                QWidget* f = QApplication::focusWidget();
                const bool qui = w == f || (w == s && (!f || f->window() != s));
                if (s && qui && e->type() == QEvent::KeyPress) return s->anteprima(static_cast<QKeyEvent*>(e));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The editable box that a click is giving the focus to.
    static QLineEdit* boxAlClic(QObject* o)
    {
        auto* box = qobject_cast<QLineEdit*>(o);
        return box && !box->isReadOnly() ? box : nullptr;
    }

    QPointer<QLineEdit> m_entrataAlClic;
};

Schermata::Schermata(QWidget* parent) : QDialog(parent)
{
    FiltroSchermate::istanza();
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Schermata::~Schermata() = default;

void Schermata::impostaGestoreTasti(GestoreTasti g)
{
    // The boxes of child screens that are no Schermata are seen from the start too.
    FiltroSchermate::istanza();
    gestoreTasti() = std::move(g);
}

void Schermata::impostaTastiComuni(GestoreTasti g)
{
    tastiComuni() = std::move(g);
}

void Schermata::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Schermata::nomina(QObject* o, const QString& nome, int indice)
{
    o->setObjectName(QStringLiteral("%1(%2)").arg(nome).arg(indice));
}

void Schermata::registraControllo(QWidget* box, std::function<bool()> controllo)
{
    m_controlli.append({box, std::move(controllo)});
    box->installEventFilter(this);
}

bool Schermata::eseguiControllo(QWidget* box)
{
    for (const auto& c : m_controlli) {
        if (c.box != box) continue;
        m_inControllo = true;
        m_rimanda = nullptr;
        const bool ok = c.controllo();
        if (!ok) {
            QWidget* dove = m_rimanda ? m_rimanda : box;
            m_rimanda = nullptr;
            // Still inside the check: the box the focus is taken from is not being left by
            // the user, so its own check must not run (nor chain on to further boxes).
            if (dove->isVisible() && dove->isEnabled()) dove->setFocus(Qt::OtherFocusReason);
        }
        m_inControllo = false;
        return ok;
    }
    return true;
}

bool Schermata::pressioneComando(const QObject* pulsante)
{
    // Without the skip rule the box just left is checked before the button acts.
    if (!saltoSuPressione(pulsante)) return !eseguiControlloInSospeso();
    // The focus leaves the box (if at all) while this press is delivered; a flag no focus
    // change consumed must not skip a later check.
    m_salta = true;
    QPointer<Schermata> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->m_salta = false;
    });
    return false;
}

bool Schermata::eseguiControlloInSospeso()
{
    QWidget* box = m_inSospeso;
    if (!box) return true;
    m_inSospeso = nullptr;
    if (m_sospesoEseguito) *m_sospesoEseguito = true;
    return eseguiControllo(box);
}

void Schermata::focusLasciato(QWidget* box)
{
    if (m_inControllo) return;
    if (m_salta) {
        m_salta = false;
        return;
    }
    // The check runs once the focus has settled, so that its message box does not fight the
    // focus change in progress.
    m_inSospeso = box;
    m_sospesoEseguito = std::make_shared<bool>(false);
    QPointer<Schermata> self(this);
    QPointer<QWidget> pbox(box);
    QTimer::singleShot(0, this, [self, pbox, eseguito = m_sospesoEseguito] {
        if (!self || *eseguito) return;
        self->m_inSospeso = nullptr;
        if (pbox && self->isVisible()) self->eseguiControllo(pbox);
    });
}

bool Schermata::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        // Leaving the window (another program, a message box, a popup) is not leaving the box.
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            if (auto* w = qobject_cast<QWidget*>(o)) {
                QWidget* nuovo = QApplication::focusWidget();
                // Qt gives the focus to a pressed button before anyone sees the press: the
                // focus reason tells it here, and that press skips the check as a press did.
                if (fe->reason() == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(nuovo) && saltoSuPressione(nuovo) &&
                    nuovo->window() == this) {
                    m_salta = false;
                } else if (!nuovo || nuovo->window() == this) {
                    focusLasciato(w);
                }
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool Schermata::anteprima(QKeyEvent* e)
{
    if (keyPreviewPrima(e)) return true;
    if (gestoreTasti() && gestoreTasti()(this, e)) return true;
    if (keyPreview(e)) return true;
    return tastiComuni() && tastiComuni()(this, e);
}

void Schermata::allargaAlContenuto()
{
    QLayout* l = layout();
    if (!l || isMaximized() || isFullScreen()) return;
    const QSize serve = l->totalMinimumSize();
    if (minimumWidth() >= serve.width() && minimumHeight() >= serve.height()) return;
    const QSize minimo = minimumSize().expandedTo(serve);
    if (minimumSize() == maximumSize()) {
        setFixedSize(minimo);
        return;
    }
    setMinimumSize(minimo);
    if (width() < minimo.width() || height() < minimo.height()) resize(size().expandedTo(minimo));
}

bool Schermata::event(QEvent* e)
{
    if (e->type() == QEvent::Show && m_aperturaRifiutata) QTimer::singleShot(0, this, [this] { reject(); });
    if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) {
        // A size set in twips smaller than what the layout needs would lay the controls over
        // one another (a longer text loaded, a wider font): the screen grows to fit them.
        const bool r = QDialog::event(e);
        allargaAlContenuto();
        return r;
    }
    if (e->type() == QEvent::WindowActivate) {
        const bool r = QDialog::event(e);
        if (AttivazioneInterna(this)) attivazione();
        return r;
    }
    if (e->type() == QEvent::Hide && !e->spontaneous() && gInPrimoPiano == this) {
        // Closed (or hidden) while in front: the screen under it is activated once the code
        // that showed this one has run.
        gInPrimoPiano = nullptr;
        auto* sotto = qobject_cast<Schermata*>(finestraSotto(this));
        if (sotto) {
            gInAttesa = sotto;
            QPointer<Schermata> p(sotto);
            QTimer::singleShot(0, sotto, [p] {
                if (!p || gInAttesa != p) return;
                gInAttesa = nullptr;
                const QWidget* modale = QApplication::activeModalWidget();
                if ((modale && modale != p) || !AttivazioneInterna(p)) return;
                // Without a window manager nobody gives it the keyboard back (its shortcuts
                // would wait for a click).
                if (!p->isActiveWindow()) p->activateWindow();
                p->attivazione();
            });
        }
    }
    return QDialog::event(e);
}

void Schermata::attivazione()
{
    // Back from a look-up that left the box without a focus change: the skip it was opened
    // with is spent, so the next leaving of the box is checked.
    m_salta = false;
    if (!m_aperturaRifiutata) attivata();
}
