#pragma once
// The personalisation control screen "CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO": for one
// client and one period it builds the working copy "MovCkPersCli", runs the control analysis and
// shows it in the grids of GriglieAnalisi; from it the advisor moves through the personalised
// clients (CliCkPersCli) and opens the other screens on the same client and period. Closing it
// ends the run.
//
// The client-list panel PctGrdCli and the deviation panels pctScVarz and pctScSaldo are places
// that their own widgets fill; the list's routines (position, moves, counters, the batch) are
// the list panel's.

#include "personalisation/AnalisiPersonalizzazione.h"
#include "personalisation/ElencoClientiControllo.h"
#include "personalisation/ui/SchermataFiglia.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class ElencoClientiCkPers;
class GriglieAnalisi;
class PannelliScostamento;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class ScelteAnalisi;

class CkPersCl : public SchermataFiglia {
    Q_OBJECT
public:
    explicit CkPersCl(QWidget* parent = nullptr);
    void Load() override;

    // Each time the screen comes in front (shown, back from a screen opened from it).
    void Attivazione();

    // ---- the frame's routines -------------------------------------------------------------
    // Builds the working copy of the client of box 1 for the period of the boxes; false (after
    // the failed step's own message) when there is no client or the copy failed.
    bool EstraiDatiCliente();
    // AnalizzaPortafoglio: the control analysis of gCodCliente and what the screen shows of it.
    void AnalizzaPortafoglio();
    void LeggiPeriodo();
    void ImpostaDataInizio();
    // The check of box 1 to 8; true when it passed (gNumErrore 0).
    bool ControllaCampo(int box);
    void MostraErroreCampo();
    void MostraMenuCliente(bool visibile);
    void StampaControllo();
    void EsportaExcel();
    void CancellaPersonalizzazione();

    // ---- the list's routines, run by the list panel ---------------------------------------------
    void PosizioneCliente();
    void SpostaCliente(MossaCliente mossa);
    void ContaClientiOltreLimiti();
    int clientiInElenco() const { return m_clientiElenco; }
    bool elencoMostrato() const;

    // Places for the panels built apart: the client list and the two deviation panels.
    QFrame* postoElenco() const { return m_pctGrdCli; }
    QFrame* postoScostamentoVarianza() const { return m_pctScVarz; }
    QFrame* postoScostamentoSaldo() const { return m_pctScSaldo; }
    QTableView* grigliaClienti() const { return m_grigliaClienti; }
    GriglieAnalisi* griglie() const { return m_griglie; }
    // The client list with its breach flags and the two deviation panels placed there.
    ElencoClientiCkPers* elenco() const { return m_elenco; }
    PannelliScostamento* pannelli() const { return m_pannelli; }
    ScelteAnalisi* scelte() const { return m_scelte; }
    StatoAnalisiPersonalizzazione& statoAnalisi() { return m_stato; }

    // The batch and store-adjustment flags of the list's run.
    bool analisiAutomaticaInCorso() const { return m_analisiAutomatica; }
    bool memorizzaAdeguamento() const { return m_memorizza; }

    // The settings read at load.
    bool inCaricamento() const { return m_inCaricamento; }
    QString coloreSfondoRecenti() const { return m_coloreSfondo; }
    QString coloreTestoRecenti() const { return m_coloreTesto; }
    QString controlloAttivo(int i) const { return m_controlloAttivo[size_t(i)]; }
    double scostVarMin() const { return m_scostVarMin; }
    double scostVarMax() const { return m_scostVarMax; }
    double scostSaldoMin() const { return m_scostSaldoMin; }
    double scostSaldoMax() const { return m_scostSaldoMax; }
    int sceltaMandati() const { return m_sceltaMandati; }
    int periodoFrom() const { return m_dataDa; }
    int periodoTo() const { return m_dataA; }

protected:
    void Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void creaStriscia();
    void creaPannelli();
    void creaElenco();
    void creaMenu();
    // Places the client list and the deviation panels and joins them to the screen.
    void collegaElenco();
    QAction* voce(QMenu* menu, const QString& testo, const QString& nome, std::function<void()> f,
                  const QKeySequence& tasto = {});
    void dispone();

    // Box events.
    void rimandaFuoco(QLineEdit* box);
    void campoEntrato(int i);
    void campoLasciato(int i);
    bool tastoCampo(int i, QKeyEvent* k);
    void CampoPrecedente();
    void CampoSuccessivo();
    void cmdDataClick(int indice);
    void analisiRichiesta(int richiesta);

    // Menu and panel commands.
    qint32 codiceBox() const;
    void prendiCliente();
    void mcpElenco();
    void mcpParametri();
    void command1Click();
    void mcpAnalisiAutomatica();
    void cmdPPClick(int indice);
    void mcpMemorizza();
    void tipoElencoControllo();
    void tipoElencoSaldo();
    void sceltaColore(bool sfondo);
    void apriAppuntamenti();
    void apriInterventi();
    void apriAnagrafica();
    void apriSituazione();
    void apriImpostazione();
    void eseguiAnalisiAutomatica();
    void riempiStato();
    void aggiornaElenco();

    // Controls.
    QWidget* m_pctBase = nullptr;
    std::array<QLineEdit*, 9> m_txt{};  // Txt(1) to Txt(8); [0] unused
    std::array<QPushButton*, 2> m_cmdData{};
    QPushButton* m_cmdEsci = nullptr;
    std::array<QLabel*, 3> m_lbRec{};
    QWidget* m_area = nullptr;
    GriglieAnalisi* m_griglie = nullptr;
    ScelteAnalisi* m_scelte = nullptr;
    QFrame* m_pctParam = nullptr;
    QLabel* m_lbParam = nullptr;
    std::array<QRadioButton*, 2> m_optCli{};
    std::array<QCheckBox*, 5> m_chkCheCK{};
    QCheckBox* m_check1 = nullptr;      // "Marriage"
    QCheckBox* m_chkScSaldo = nullptr;  // "Analisi per Scostamento Saldo"
    QPushButton* m_command1 = nullptr;
    QFrame* m_pctPP = nullptr;
    QLabel* m_lbTitPP = nullptr;
    std::array<QRadioButton*, 2> m_optPP{};
    std::array<QPushButton*, 3> m_cmdPP{};
    QFrame* m_pctGrdCli = nullptr;
    QTableView* m_grigliaClienti = nullptr;
    ElencoClientiCkPers* m_elenco = nullptr;
    PannelliScostamento* m_pannelli = nullptr;
    QFrame* m_pctScVarz = nullptr;
    QFrame* m_pctScSaldo = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_msgNCli = nullptr;

    // Menus.
    QAction* m_mcpElenco = nullptr;
    QAction* m_mcpFoglio = nullptr;
    QAction* m_mcpScheda = nullptr;
    QMenu* m_mcpStampe = nullptr;
    QAction* m_mcpStampa = nullptr;
    QAction* m_mcpStampaLimiti = nullptr;
    QMenu* m_mcpVarie = nullptr;
    QAction* m_sepSituazione = nullptr;
    QAction* m_mcpSituazione = nullptr;
    QAction* m_mcpScVarz = nullptr;
    QAction* m_mcpScSaldo = nullptr;

    // State.
    StatoAnalisiPersonalizzazione m_stato;
    bool m_inCaricamento = false;
    bool m_salta = false;
    int m_campoCorrente = 0;
    qint32 m_clienteVideo = 0;
    int m_dataDa = 0, m_dataA = 0;
    bool m_parametriAperti = false;
    bool m_memorizza = false;
    bool m_analisiAutomatica = false;
    QString m_coloreSfondo = QStringLiteral("16777215");
    QString m_coloreTesto = QStringLiteral("0");
    std::array<QString, 3> m_controlloAttivo{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S")};
    int m_sceltaMandati = 0;
    double m_scostVarMin = 0, m_scostVarMax = 0, m_scostSaldoMin = 0, m_scostSaldoMax = 0;
    int m_clientiElenco = 0;
    bool m_primaAttivazione = true;
    QLineEdit* m_fuocoRimandato = nullptr;  // the box the focus is sent back to after a failed check
};
