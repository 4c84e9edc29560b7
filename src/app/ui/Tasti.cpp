/*
 * Key presses reach two handlers through hooks that InstallaGestoreTasti sets on Schermata:
 * GestisciTastiForm for the program-wide shortcuts and TastiComuniSchermata for moving between
 * boxes. Behaviour of a single box hangs on event filters that are children of the box, so Qt
 * deletes them with it. State passes through globals: the modifier flags, the text that
 * SelezionaTesto saves for Ctrl+R, and the window that MostraClessidra marks for TogliClessidra.
 * The placement routines calculate in twips and convert to pixels when they hand the result to Qt.
 */
#include "app/ui/Tasti.h"

#include "platform/Sistema.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "platform/Messaggi.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>

#include <algorithm>

namespace {
// A window's title bar and borders, in twips: what a screen's height leaves the window manager.
constexpr int kCorniceTwips = 600;

// Look-up boxes and their look-ups.
class FiltroRicerca : public QObject {
public:
    std::function<void()> apri;
    explicit FiltroRicerca(QObject* parent, std::function<void()> f) : QObject(parent), apri(std::move(f)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The double click is consumed, so the line edit does not also select the word under the
        // pointer.
        if (e->type() == QEvent::MouseButtonDblClick) {
            avvia(static_cast<QWidget*>(o));
            return true;
        }
        return false;
    }

public:
    // Shared by the double click and F4. The skip is requested before the look-up opens, because
    // opening it can take the focus from the box and so start the check. A box outside a Schermata
    // just opens its look-up.
    void avvia(QWidget* box)
    {
        if (auto* s = qobject_cast<Schermata*>(box->window())) s->saltaControllo();
        if (apri) apri();
    }
};

FiltroRicerca* ricercaDi(const QWidget* box)
{
    // No meta-object of its own: findChild would take any child for it.
    if (!box) return nullptr;
    for (QObject* c : box->children())
        if (auto* r = dynamic_cast<FiltroRicerca*>(c)) return r;
    return nullptr;
}

// Runs a character filter on each typed key. A changed character is sent to the box as a new key
// press, which passes through this same filter again, so a filter must leave its own result
// unchanged: 'a' (97) is resent as 'A' (65), and the second pass returns 65 and lets it through. A
// filter that kept changing its result would recurse without end.
class FiltroTasto : public QObject {
public:
    int (*filtro)(int&);
    FiltroTasto(QObject* parent, int (*f)(int&)) : QObject(parent), filtro(f) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys without text, such as the arrows, and Ctrl or Alt combinations bypass the filter
        // and reach the box as they are.
        if (k->text().size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        int codice = k->text().at(0).unicode();
        if (codice < 32) return false;  // Enter, BackSpace... keep their own meaning
        const int nuovo = filtro(codice);
        if (nuovo == 0) return true;
        // Compared with the event's own text and not with codice, which the filter may have
        // changed through its reference.
        if (nuovo == k->text().at(0).unicode()) return false;
        QKeyEvent cambiato(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(nuovo)));
        QCoreApplication::sendEvent(o, &cambiato);
        return true;
    }
};

bool boxDiImmissione(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The next (or previous) input box in the focus chain of the screen.
void spostaSuBox(QWidget* schermata, QWidget* da, bool avanti)
{
    QWidget* w = da;
    // The walk ends when the chain returns to the starting box; the limit of 1000 steps guards
    // against a chain that never comes back to it.
    for (int giri = 0; giri < 1000; ++giri) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == da) return;
        // A combo box's own line edit is part of the combo box.
        if (w->window() == schermata && boxDiImmissione(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !(qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))) {
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Sends a real Tab key to the focused widget, so its own Tab handling and the screen's tab order
// decide where the focus goes. Nothing happens when the focus is in another window.
void tab(QWidget* schermata, bool avanti = true)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != schermata) return;
    QKeyEvent e(QEvent::KeyPress, avanti ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &e);
}

QWidget* finestraPrincipale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

// Control codes that the filters below accept. All four are under 32, which FiltroTasto lets pass
// before it calls a filter, so they matter only when a filter is called directly.
bool conControlli(int t)
{
    return t == 3 || t == 22 || t == 18 || t == 8;
}
} // namespace

bool GestisciTastiForm(QKeyEvent* e, QWidget* schermata)
{
    const auto m = e->modifiers();
    // Refreshed at every key that arrives here, used or not, so other code can read the modifiers
    // of the latest one.
    gTastoShift = m & Qt::ShiftModifier;
    gTastoCtrl = m & Qt::ControlModifier;
    gTastoAlt = m & Qt::AltModifier;
    const int k = e->key();
    if (k == Qt::Key_F && gTastoCtrl) {
        if (gApriRicercaFile) gApriRicercaFile(schermata, RadiceUnita());
        return true;
    }
    // Must stay ahead of the F2 test below, which ignores the modifiers and would otherwise take
    // this key as well.
    if (k == Qt::Key_F2 && gTastoCtrl && gTastoAlt) {
        gRisposta = int(MsgBox(QStringLiteral("FINE DI KORVAN?"), MbPulsanti::YesNo, MbIcona::Esclamazione,
                               QStringLiteral("USCITA FORZATA"), 2));
        if (MbRisposta(gRisposta) == MbRisposta::Yes) {
            if (gChiudiProgramma) gChiudiProgramma();
            else QApplication::closeAllWindows();
        }
        return true;
    }
    if (k == Qt::Key_F2) {
        // Alt+U: the control whose accelerator is U, as a rule the "&USCITA" button.
        const auto bottoni = schermata->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : bottoni) {
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == QKeySequence(Qt::ALT | Qt::Key_U)) {
                b->click();
                return true;
            }
        }
        // F2 counts as used even when no button matched.
        return true;
    }
    if (k == Qt::Key_C && gTastoCtrl && gTastoShift && !gTastoAlt) {
        if (gLanciaModuloOpzionale) gLanciaModuloOpzionale(ModuloCompagno::Calcolatrice);
        return true;
    }
    if (k == Qt::Key_S && gTastoCtrl && gTastoShift && !gTastoAlt) {
        if (gLanciaModuloOpzionale) gLanciaModuloOpzionale(ModuloCompagno::Sveglia);
        return true;
    }
    // Toggles the caption between the screen's title and its class name. The trailing exclamation
    // mark tells which one is showing, so the next Ctrl+F8 restores gTitoloForm. A frameless
    // screen has no title bar to show it, so the key is only consumed.
    if (k == Qt::Key_F8 && gTastoCtrl && !gTastoShift && !gTastoAlt) {
        if (schermata->windowFlags() & Qt::FramelessWindowHint) return true;
        const QString titolo = schermata->windowTitle();
        if (!titolo.endsWith(QLatin1Char('!'))) {
            gTitoloForm = titolo;
            schermata->setWindowTitle(QString::fromLatin1(schermata->metaObject()->className()) + QStringLiteral(" !"));
        } else {
            schermata->setWindowTitle(gTitoloForm);
        }
        return true;
    }
    return false;
}

bool TastiComuniSchermata(QKeyEvent* e, QWidget* schermata)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != schermata) return false;
    const int k = e->key();
    // Qt marks the keypad's Enter with KeypadModifier; without removing it, that key would fail
    // the NoModifier tests below.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    // For a line edit inside a combo box the combo box itself is taken. Enter still moves on, but
    // Up and Down fail the QLineEdit test and stay with the combo box to change its choice.
    QWidget* box = f;
    if (qobject_cast<QLineEdit*>(f) && qobject_cast<QComboBox*>(f->parentWidget())) box = f->parentWidget();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m == Qt::NoModifier && boxDiImmissione(box)) {
        tab(schermata);
        return true;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && m == Qt::NoModifier && qobject_cast<QLineEdit*>(box)) {
        spostaSuBox(schermata, box, k == Qt::Key_Down);
        return true;
    }
    if (k == Qt::Key_F4 && m == Qt::NoModifier) {
        if (auto* r = ricercaDi(box)) {
            r->avvia(box);
            return true;
        }
        return false;
    }
    if (k == Qt::Key_R && m == Qt::ControlModifier) {
        if (auto* le = qobject_cast<QLineEdit*>(box); le && !le->isReadOnly()) {
            // setText does not emit textEdited, so putting back a text of full length does not
            // trigger the jump set by InstallaTabSeCampoPieno.
            le->setText(gValorePrecedente);
            le->selectAll();
            return true;
        }
    }
    return false;
}

void InstallaGestoreTasti()
{
    Schermata::impostaGestoreTasti([](Schermata* s, QKeyEvent* e) { return GestisciTastiForm(e, s); });
    Schermata::impostaTastiComuni([](Schermata* s, QKeyEvent* e) { return TastiComuniSchermata(e, s); });
}

void ImpostaRicerca(QLineEdit* box, std::function<void()> apri)
{
    // A repeated call replaces the action in the existing filter. With a second filter the two
    // ways in would disagree: Qt runs the newest filter first for a double click, while F4 takes
    // the first one found among the children.
    if (auto* r = ricercaDi(box)) {
        r->apri = std::move(apri);
    } else {
        box->installEventFilter(new FiltroRicerca(box, std::move(apri)));
    }
    QPalette p = box->palette();
    // The colour is packed with red in the low byte: 0x80FFFF gives red 255, green 255 and blue
    // 128.
    const quint32 c = gColoreRicerca;
    p.setColor(QPalette::Base, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    box->setPalette(p);
}

bool BoxConRicerca(const QWidget* box)
{
    return ricercaDi(box) != nullptr;
}

// Shifts only a to z, by 32: 'a' (97) becomes 'A' (65). Accented letters and all other codes come
// back unchanged.
int FiltraTastoMaiuscolo(int& t)
{
    if (t >= 'a' && t <= 'z') t -= 'a' - 'A';
    return t;
}

int FiltraTastoCifre(int& t)
{
    if (!(t >= '0' && t <= '9') && !conControlli(t)) t = 0;
    return t;
}

// The swap comes first so that either key gives the separator in use: with a comma as separator,
// '.' (46) becomes ',' (44) and is accepted, where otherwise it would be thrown away as no digit.
int FiltraTastoDecimale(int& t)
{
    const QChar sep = SeparatoreDecimale();
    if (sep == QLatin1Char(',') && t == '.') t = ',';
    else if (sep == QLatin1Char('.') && t == ',') t = '.';
    if (t == sep.unicode() || conControlli(t) || t == '-') return t;
    if (t < '0' || t > '9') t = 0;
    return t;
}

int FiltraTastoData(int& t)
{
    if (!(t >= '0' && t <= '9') && !conControlli(t) && t != '/') t = 0;
    return t;
}

int FiltraTastoPercento(int& t)
{
    if (!(t >= '0' && t <= '9') && !conControlli(t) && t != '%' && t != '.') t = 0;
    return t;
}

void InstallaFiltro(QLineEdit* box, int (*filtro)(int&))
{
    box->installEventFilter(new FiltroTasto(box, filtro));
}

// Pending events are handled first, so that a click or focus change still in the queue does not
// undo the selection. The length of 110 is cut to the text's own length.
void SelezionaTesto(QLineEdit* box)
{
    QCoreApplication::processEvents();
    box->setSelection(0, 110);
    gValorePrecedente = box->text().trimmed();
}

void TabSeCampoPieno(QLineEdit* box)
{
    // 32767 is a box without a length of its own.
    const int max = box->maxLength();
    if (max > 0 && max < 32767 && box->text().size() == max) tab(box->window());
}

// textEdited fires for the user's editing and not for setText, so filling the box from code never
// moves the focus. With a maximum of 5, the fifth character moves it on.
void InstallaTabSeCampoPieno(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { TabSeCampoPieno(box); });
}

int InvioComeTab(int tasto)
{
    if (tasto == 13) {
        if (QWidget* f = QApplication::focusWidget()) tab(f->window());
    }
    return tasto;
}

// Places the form 660 twips below and 85 to the right of the main window's corner, or of the
// screen's when there is none. A form that would pass the limit is pushed back to end 120 twips
// before it: with a limit of 11520 and a height of 11000, 660 + 11000 is too much, so top becomes
// 400.
void PosizionaSottoMenu(QWidget* form)
{
    const QWidget* p = finestraPrincipale();
    const int altezza = TwipsDaPixel(form->height());
    const int larghezza = TwipsDaPixel(form->width());
    int top = (p ? TwipsDaPixel(p->y()) : 0) + 660;
    if (top + altezza > gAltezzaSchermo) top = gAltezzaSchermo - altezza - 120;
    int left = (p ? TwipsDaPixel(p->x()) : 0) + 85;
    if (left + larghezza > gLarghezzaSchermo) left = gLarghezzaSchermo - larghezza - 120;
    form->move(PixelDaTwips(left), PixelDaTwips(top));
}

// Uses the same 660 as PosizionaSottoMenu, so a form grown here still fits at that place. With a
// limit of 11520 and the main window at 0, the height becomes 11520 - 120 - 660 - 600 = 10140. A
// form that is already taller is left alone.
void AltezzaSottoMenu(QWidget* form)
{
    const QWidget* p = finestraPrincipale();
    const int top = (p ? TwipsDaPixel(p->y()) : 0) + 660;
    const int altezza = gAltezzaSchermo - 120 - top - kCorniceTwips;
    if (altezza > TwipsDaPixel(form->height())) form->resize(form->width(), PixelDaTwips(altezza));
}

void CentraForm(QWidget* form)
{
    const int schermoL = LarghezzaSchermoTwips();
    const int schermoA = AltezzaSchermoTwips();
    int larghezza = TwipsDaPixel(form->width());
    int altezza = TwipsDaPixel(form->height());
    // A screen size of 0 or less means no usable measure, and the form then keeps its size.
    if (schermoL > 0 && larghezza > schermoL) larghezza = schermoL;
    if (schermoA > 0 && altezza > schermoA) altezza = schermoA;
    form->resize(PixelDaTwips(larghezza), PixelDaTwips(altezza));
    form->move(PixelDaTwips((gLarghezzaSchermo - larghezza) / 2), PixelDaTwips((gAltezzaSchermo - altezza) / 2));
}

// The two arguments are also results: the caller gets its request back cut to the screen limits.
// The form only grows, so it can stay larger than those values: a request of 20000 with a limit of
// 15360 returns 15360, while a form 16000 wide keeps its width.
void AllargaForm(QWidget* form, int& larghezza, int& altezza)
{
    larghezza = std::min(larghezza, gLarghezzaSchermo);
    altezza = std::min(altezza, gAltezzaSchermo);
    const int l = std::max(TwipsDaPixel(form->width()), larghezza);
    const int a = std::max(TwipsDaPixel(form->height()), altezza);
    form->resize(PixelDaTwips(l), PixelDaTwips(a));
}

void PosizionaSuServizi(QWidget* form)
{
    const QWidget* servizi = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->objectName() == QLatin1String("Servizi")) servizi = w;
    if (!servizi) return;
    const int altezza = TwipsDaPixel(form->height());
    const int larghezza = TwipsDaPixel(form->width());
    const int sTop = TwipsDaPixel(servizi->y());
    const int sLeft = TwipsDaPixel(servizi->x());
    const int sLarghezza = TwipsDaPixel(servizi->width());
    const int top = sTop + altezza > gAltezzaSchermo ? gAltezzaSchermo - altezza : sTop;
    // The overflow test uses the anchor's left edge, not the centred place. An anchor at 1000 and
    // 8000 wide puts a form of 6000 at 2000; if 1000 + 6000 passed the limit, the form would end
    // at the limit instead.
    const int left =
        sLeft + larghezza > gLarghezzaSchermo ? gLarghezzaSchermo - larghezza : sLeft + (sLarghezza - larghezza) / 2;
    form->move(PixelDaTwips(left), PixelDaTwips(top));
}

void MostraClessidra()
{
    gFormInAttesa = QApplication::activeWindow();
    if (gFormInAttesa) gFormInAttesa->setCursor(Qt::WaitCursor);
    // Lets the cursor change take effect before the caller's long work blocks the event loop.
    QCoreApplication::processEvents();
}

// The active window may have changed since MostraClessidra, so the marked, the main and the active
// window are all reset. The marked one is held by a QPointer, which is null if it was destroyed
// meanwhile. Override cursors stack, hence the loop.
void TogliClessidra()
{
    if (gFormInAttesa) gFormInAttesa->unsetCursor();
    if (QWidget* p = finestraPrincipale()) p->unsetCursor();
    if (QWidget* a = QApplication::activeWindow()) a->unsetCursor();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
}
