#pragma once
// The display choices of the control screen's parameter panel ("PARAMETRI DI VISUALIZZAZIONE")
// that change what the analysis computes or shows, with the ini keys that remember them:
// cmbRend "Medio"/"Reale" (RendMedReal, Rendimento mode), cmbPercAss the divisor of the
// absolute % (shared PercAssC), Combo1 net or gross, optMand "Solo oltre i limiti"/"Tutti"
// (CHKTUTTI), optAdeg "Sui limiti base"/"Con adeguamento", chkVedi "Esponi Adeguamento"
// (VediAdeg, Performance mode); the menu entry Mcp_Alloc "Esponi &Allocation" (GestAlloc) and
// the client-list button cmdVediVal "VALORI" (shared ChVediVal), which the host places.
// A choice that needs a new analysis asks the grids' host through analisiRichiesta.

#include "personalisation/ui/GriglieAnalisi.h"

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableView;

class ScelteAnalisi : public QWidget {
    Q_OBJECT
public:
    ScelteAnalisi(GriglieAnalisi* griglie, QWidget* parent = nullptr);

    // Reads the stored choices and applies them, without writing or analysing but for the two
    // handlers that the load runs once (allocation and values), which write their key back.
    void carica();
    // While set, the change handlers neither write the ini nor ask for an analysis.
    void impostaCaricamento(bool si) { m_caricamento = si; }
    bool inCaricamento() const { return m_caricamento; }

    // The client list of the host (TDBGridCli), whose amount columns "VALORI" shows or hides.
    void impostaGrigliaClienti(QTableView* g) { m_grigliaClienti = g; }

    // The choices as the analysis reads them.
    QChar divisoreAss() const { return m_divisoreAss; }            // 'I' invested, 'V' paid in
    QChar letteraNettoLordo() const { return m_nettoLordo; }       // 'N' net, 'L' gross
    bool rendimentoReale() const;                                  // cmbRend "Reale"
    bool soloOltreLimiti() const;                                  // optMand(0)
    bool conAdeguamento() const;                                   // optAdeg(1)
    bool allocazioneEsposta() const { return m_griglie->allocazioneEsposta(); }
    QChar vediValori() const { return m_vediValori; }              // 'S' amounts shown

    QComboBox* cmbRend() const { return m_cmbRend; }
    QComboBox* cmbPercAss() const { return m_cmbPercAss; }
    QComboBox* combo1() const { return m_combo1; }
    QRadioButton* optMand(int i) const { return m_optMand[i]; }
    QRadioButton* optAdeg(int i) const { return m_optAdeg[i]; }
    QCheckBox* chkVedi() const { return m_chkVedi; }
    QAction* mcpAlloc() const { return m_mcpAlloc; }
    QPushButton* cmdVediVal() const { return m_cmdVediVal; }

    // The handlers, as a click on each control runs them.
    void cmbRendClick();
    void cmbPercAssClick();
    void cmbPercAssLasciato();
    void combo1Click();
    void optMandClick(int indice);
    void optAdegClick(int indice);
    void chkVediClick();
    void mcpAllocClick();
    void cmdVediValClick();

signals:
    void analisiRichiesta(RichiestaAnalisi r);
    // The allocation was shown or hidden: the host ticks or clears the client list's checks
    // "M" and "G" of the allocation and, with the list shown, its label and grid follow.
    void allocazioneCambiata(bool esposta);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    GriglieAnalisi* m_griglie;
    QComboBox* m_cmbRend = nullptr;
    QComboBox* m_cmbPercAss = nullptr;
    QComboBox* m_combo1 = nullptr;
    QRadioButton* m_optMand[2] = {};
    QRadioButton* m_optAdeg[2] = {};
    QCheckBox* m_chkVedi = nullptr;
    QWidget* m_pctRend = nullptr;
    QWidget* m_pctAdeg = nullptr;
    QAction* m_mcpAlloc = nullptr;
    QPushButton* m_cmdVediVal = nullptr;
    QTableView* m_grigliaClienti = nullptr;

    bool m_caricamento = false;
    QChar m_divisoreAss = QLatin1Char('I');
    QChar m_nettoLordo = QLatin1Char('N');
    QChar m_vediValori = QLatin1Char('S');
};
