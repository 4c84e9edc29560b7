#pragma once
// "PERSONALIZZAZIONE DEL PORTAFOGLIO": the targets of one client per mandate, product group and
// whole portfolio, edited in the analysis grids and saved with "&CONFERMA". Opened by start
// mode 4 or the main menu (with or without a client: without one it lists the personalised
// clients) and by the control screen beside itself for its current client. Closing it ends the
// run when the command line named a client or it was opened without a current client; the
// setting that the control screen opened just closes.

#include "personalisation/AnalisiPersonalizzazione.h"
#include "personalisation/ui/SchermataFiglia.h"

#include <QString>
#include <QtGlobal>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class GriglieAnalisi;
enum class RichiestaAnalisi;

class PersPort : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersPort(QWidget* parent = nullptr);
    ~PersPort() override;
    void Load() override;

    bool apertaSenzaCliente() const { return m_senzaCliente; }

    // Runs at every activation: the working table of the screen, the client boxes of a screen
    // opened with a client disabled, the data changed by a screen opened from here analysed.
    void attivata();

    // ---- For the screen's tests and its openers ----
    QLineEdit* txt(int n) const { return m_txt.at(size_t(n)); }
    QPushButton* command1(int i) const { return m_command1.at(size_t(i)); }
    QPushButton* cmdData(int i) const { return m_cmdData.at(size_t(i)); }
    QComboBox* combo1() const { return m_combo1; }
    QCheckBox* check1() const { return m_check1; }
    QListWidget* listCli() const { return m_listCli; }
    QLabel* lbRec(int i) const { return m_lbRec.at(size_t(i)); }
    QLabel* lbUltData() const { return m_lbUltData; }
    QWidget* picture3() const { return m_picture3; }
    GriglieAnalisi* griglie() const { return m_griglie; }
    // The two halves of a spin control: SbCli (0), SpinButton1(0) (1), SpinButton1(1) (2);
    // su false the down (left) half.
    QToolButton* spin(int i, bool su) const { return m_spin.at(size_t(i * 2 + (su ? 1 : 0))); }
    QAction* voce(const QString& nome) const;
    int dataDa() const { return m_da; }
    int dataA() const { return m_a; }
    QString sceltaNettoLordo() const { return m_sceltaNL; }

protected:
    void Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void costruisciControlli();
    void costruisciMenu();

    // ---- The steps of the screen ----
    void LeggiPeriodo();
    void ImpostaDataInizio();
    // The client's working copy; false (grids hidden, work table emptied, the error shown once)
    // when the copy or its opening rows failed.
    bool EstraiDatiCliente();
    void AnalizzaPersonalizzazione();
    // Extraction then analysis; a failed extraction analyses nothing.
    void estraiEAnalizza();
    void ControllaCampo(int n);
    void MostraErroreCampo();
    void CaricaElencoClienti();
    void MostraElencoClienti();
    void SpostaCliente(QChar verso);
    void ApriRicerca();
    void PulisciCampi();
    void CampoSuccessivo();
    void CampoPrecedente();
    void StampaPersonalizzazione();
    // false (after its message) when the save failed.
    bool SalvaPersonalizzazione();
    void CancellaPersonalizzazione();

    // ---- Handlers ----
    void entraCampo(int n);
    void lasciaCampo(int n);
    void listaLasciata();
    void calendario(int lato);
    void cambioNettoLordo();
    void clicMarriage();
    void richiestaGriglie(RichiestaAnalisi r);
    void conferma();
    void ripristina();
    void uscita();
    void chiudi();
    void gestioneAnagrafica();
    void situazioneCliente();
    void tipoElenco();
    void impostaTitolo();
    void dopoModale();
    bool campoAbilitato(int n) const;
    qint32 codiceBox() const;
    void scriviCliente(qint32 codice, const QString& nome);
    void disponi();
    void mostraClienteDaElenco();

    std::array<QLineEdit*, 9> m_txt{};
    std::array<QPushButton*, 2> m_cmdData{};
    std::array<QPushButton*, 3> m_command1{};
    std::array<QLabel*, 2> m_lbRec{};
    std::array<QToolButton*, 6> m_spin{};
    QComboBox* m_combo1 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_lbUltData = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QWidget* m_picture2 = nullptr;
    QWidget* m_picture3 = nullptr;
    QWidget* m_testa = nullptr;
    QListWidget* m_listCli = nullptr;
    GriglieAnalisi* m_griglie = nullptr;
    QAction* m_muPerson = nullptr;
    QMenu* m_mpfBase = nullptr;

    StatoAnalisiPersonalizzazione m_stato;
    int m_da = 0, m_a = 0;         // the period last read (day numbers)
    QString m_sceltaNL = QStringLiteral("N");
    bool m_senzaCliente = false;
    bool m_inCaricamento = false;  // the load is writing the boxes
    bool m_riempimento = false;    // the screen writes the header boxes itself
    bool m_salta = false;          // the next header box left skips its check
    bool m_flagLista = false;      // ListCli has the focus or was pressed
    int m_campoCorrente = 1;
    qint32 m_codiceAlFuoco = 0;
    int m_posizione = 0;           // position in ListCli (1 to the count, 0 none)
    bool m_chiusa = false;
};
