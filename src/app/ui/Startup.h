#pragma once
// The main window: where every run begins (Initialize, Load, Activate) and ends
// (ChiudiProgramma). It holds the menu and the area in which the five personalisation
// screens open as its children; every other screen is shown modally.

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;
class SchermataFiglia;

// How the program was started. Empty fields take the running program's own values.
struct OpzioniAvvio {
    QString rigaComando;       // the program's arguments joined by blanks
    QString cartellaProgramma; // default: the executable's folder
    QString nomeEseguibile;    // default: the executable's name ("tarsendo")
    QSize schermoTwips;        // default: the primary screen, measured
};

class Startup : public QMainWindow {
    Q_OBJECT
public:
    // Builds the controls, then runs Initialize.
    explicit Startup(const OpzioniAvvio& opzioni = {}, QWidget* parent = nullptr);
    ~Startup() override;

    // The second start event: settings, databases, print engine, appearance. Does nothing
    // once the run has ended.
    void Load();
    // The third: runs at every activation from inside the program (also called by it).
    void Activate();

    // The members of the window.
    QString RigaComando;
    int ModoAvvio = 9;
    bool AvvioFallito = false;

    // The run has ended (the end-of-run routine was reached) and with which code.
    bool finito() const { return m_finito; }
    int codiceUscita() const { return m_codiceUscita; }
    void segnaFinito(int codice);

    QString nomeEseguibile() const { return m_nomeEseguibile; }
    QMdiArea* area() const { return m_area; }
    QLabel* aspetta() const { return m_aspetta; }

    // The child screen of a start mode (0 to 4): opened when it is not open yet, otherwise
    // brought to the front. The control screen opens the per-client setting (4) this way.
    SchermataFiglia* apriFiglio(int indice);
    // The open child screen of that index, or nullptr.
    SchermataFiglia* figlio(int indice) const;

    // Shows or hides the menus Mu_end, Mu_Base and Mu_tipo.
    void mostraMenu(bool visibili);

    // Menu commands.
    void Mu_PersPort_Click(int index);
    void Mu_Perf_Click();
    void Mu_Rend_Click();
    void Mu_end_Click();
    void Mu_hlpexe_Click();
    void Mu_newexe_Click();

    // Place and size in twips (left and top of the frame, width and height of the window).
    int leftTwips() const;
    int topTwips() const;
    int widthTwips() const;
    int heightTwips() const;
    void spostaTwips(int left, int top);
    void massimizza();
    void dimensionaTwips(int width, int height);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void creaMenu();
    void Initialize();
    bool apriDatabasi();
    void applicaSfondo();
    void applicaPersonalizzazione();
    void mostraTipo(bool rendimento);
    void applicaSituazioneCliente();
    void fine(int codice);

    OpzioniAvvio m_opzioni;
    QString m_nomeEseguibile;
    QString m_cartellaProgramma;
    bool m_finito = false;
    int m_codiceUscita = 0;

    QMdiArea* m_area = nullptr;
    QWidget* m_picture1 = nullptr;
    QLabel* m_aspetta = nullptr;
    QAction* m_muEnd = nullptr;
    QMenu* m_muBase = nullptr;
    QMenu* m_muTipo = nullptr;
    QMenu* m_muHelp = nullptr;
    std::array<QAction*, 5> m_muPersPort{};
    QAction* m_muRend = nullptr;
    QAction* m_muPerf = nullptr;
    QAction* m_muHlpexe = nullptr;
    QAction* m_muNewexe = nullptr;
    std::array<QPointer<SchermataFiglia>, 5> m_figli;
};

// The main window of the run (nullptr while there is none).
inline Startup* gStartup = nullptr;

// The exit routine: stores the window's place (under the executables KORVAN and KORVANF),
// tells when the suite's reminder program still runs, closes the print engine and the
// databases, and ends the run. Reached once per run; later calls do nothing.
void ChiudiProgramma();

// Ending the run. The program closes its windows and leaves the event loop with the code;
// tests install a recorder. Returns the previous handler.
using GestoreFine = std::function<void(int codice)>;
GestoreFine ImpostaGestoreFine(GestoreFine gestore);
void FineEsecuzione(int codice);

// Shows the screen registered under that name modally (the information windows); false when
// no such screen is registered.
bool MostraSchermataRegistrata(const QString& nome);
