#pragma once
// The base of every screen. It restores the order of events the screens rely on:
//  - key preview: every key reaches the shared key handler and the screen's keyPreview()
//    before the control that has the focus;
//  - checks on leaving a box: a box registered with a check is checked when the focus leaves
//    it, unless a command button was pressed with the mouse or a look-up was opened first
//    (the skip flag), in which case that one check is skipped;
//  - activation: attivata() runs when the screen comes in front from inside the program (its
//    showing, or the screen shown over it closed), not when the user comes back from another
//    program, a message box or a menu, nor when a click inside it gives it the focus back.

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

// True when the window comes in front from inside the program (first showing, or the screen
// over it closed): it then is the window in front until another screen of the program is.
// False for the window already in front, whatever the window system says about the focus.
bool AttivazioneInterna(QWidget* finestra);

class Schermata : public QDialog {
    Q_OBJECT
public:
    explicit Schermata(QWidget* parent = nullptr);
    ~Schermata() override;

    // Registers the check of a box. The check returns false after it has shown its message;
    // the focus then goes back to the box (or to the box that the check names with
    // rimandaFocus()).
    void registraControllo(QWidget* box, std::function<bool()> controllo);

    // Skip the check of the box being left (set before opening a look-up).
    void saltaControllo() { m_salta = true; }
    // Whether a mouse press on a command button skips the check of the box being left (on by
    // default: the data screens' rule). Turned off, the box is checked before the button acts,
    // and a press whose check fails never reaches the button.
    void impostaSaltoSuPressione(bool salta) { m_saltoSuPressione = salta; }
    // The same rule for one button, over the screen's (screens whose exit button alone skips).
    void impostaSaltoSuPressione(const QObject* pulsante, bool salta) { m_saltoPulsante.insert(pulsante, salta); }

    // Runs now the check that is waiting for the event loop, if any; false when it failed.
    bool eseguiControlloInSospeso();
    bool controlloSaltato() const { return m_salta; }

    // Runs the check of one box now (a save runs them one by one); false when it failed.
    bool eseguiControllo(QWidget* box);

    // The box that gets the focus back when the running check fails (default: the box checked).
    void rimandaFocus(QWidget* box) { m_rimanda = box; }

    // Shared key handler of the program (installed once at start); returns true when it used
    // the key. Screens see the key afterwards in keyPreview().
    using GestoreTasti = std::function<bool(Schermata*, QKeyEvent*)>;
    static void impostaGestoreTasti(GestoreTasti g);
    // The common manner of the screens' keys (Enter as Tab, ...), run after keyPreview().
    static void impostaTastiComuni(GestoreTasti g);

    // Gives a control its name with index, as the old control arrays were named: "cmdRt(0)".
    static void nomina(QObject* o, const QString& nome, int indice);

    // The screen does not open (its load told why): shown, it closes at its first turn of the
    // event loop, without an activation.
    void rifiutaApertura() { m_aperturaRifiutata = true; }
    bool aperturaRifiutata() const { return m_aperturaRifiutata; }

    // For tests and the event filter: the check that is waiting for the event loop, if any.
    bool controlloInSospeso() const { return m_inSospeso != nullptr; }

protected:
    // Key preview of the screen itself; return true to consume the key.
    virtual bool keyPreview(QKeyEvent*) { return false; }
    // A key the screen takes before the shared handler sees it (a panel that F2 closes while it
    // is open); return true to consume it.
    virtual bool keyPreviewPrima(QKeyEvent*) { return false; }
    // The screen became active from inside the program.
    virtual void attivata() {}

    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Escape does not close a screen (the old forms had no such key); screens that want it
    // handle it in keyPreview().
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class FiltroSchermate;
    // Never smaller than its layout needs.
    void allargaAlContenuto();
    void focusLasciato(QWidget* box);
    void attivazione();
    bool anteprima(QKeyEvent* e);
    // True when the press must not reach the button.
    bool pressioneComando(const QObject* pulsante);
    bool saltoSuPressione(const QObject* pulsante) const { return m_saltoPulsante.value(pulsante, m_saltoSuPressione); }

    struct Controllo {
        QWidget* box;
        std::function<bool()> controllo;
    };
    QList<Controllo> m_controlli;
    bool m_salta = false;
    bool m_saltoSuPressione = true;
    QHash<const QObject*, bool> m_saltoPulsante;
    // Set when the waiting check was run before its turn of the event loop came.
    std::shared_ptr<bool> m_sospesoEseguito;
    bool m_inControllo = false;
    QWidget* m_inSospeso = nullptr;
    QWidget* m_rimanda = nullptr;
    bool m_aperturaRifiutata = false;
};
