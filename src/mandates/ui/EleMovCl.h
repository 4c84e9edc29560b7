#pragma once
// "ELENCO MOVIMENTI PER MANDATO": the movements of one mandate in the working table of the
// valuation screen that opened it, with the running average cost, the value and the gain at the
// valuation date. From it the advisor enters or changes working-set movements (AggMovCl), opens
// the mandate register (GesMand) and prints the list ("Elemov"). Inputs: gCodMandato,
// gCodCliente, gDataA, gTabTransitorio, gLordo, gCostoMedioPositivi; on exit gDatiVariati says
// whether anything changed.

#include "mandates/ElencoMovimenti.h"
#include "platform/ui/Schermata.h"

class FlexGrid;
class QComboBox;
class QLabel;
class QPushButton;
class StatusBar;

class EleMovCl : public Schermata {
    Q_OBJECT
public:
    explicit EleMovCl(QWidget* parent = nullptr);

    QPushButton* cmdR(int i) const { return (i >= 0 && i <= 2) ? m_cmdR[i] : nullptr; }
    FlexGrid* grid1() const { return m_griglia; }
    StatusBar* statusBar1() const { return m_stato; }
    const EsitoElencoMovimenti& ultimaLettura() const { return m_esito; }
    bool variato() const { return m_variato; }

    // Reads the list again in the current order.
    void RiempiLista();
    // A press on the heading of a column (the grid's own column numbers).
    void titoloPremuto(int colonna, Qt::MouseButton pulsante);
    void Stampa();

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void intestazione();
    void mostraProdotto();
    void apriMovimento(qint32 codice, bool nuovo);
    void apriMandato();
    void rigaScelta(int riga);
    void esci();

    QLabel* m_lNome = nullptr;
    QLabel* m_lMandato = nullptr;
    QLabel* m_lbCoin = nullptr;
    QComboBox* m_cmbCoin = nullptr;
    QLabel* m_lMarriage = nullptr;
    QLabel* m_lbCli = nullptr;
    QLabel* m_lbMerce = nullptr;
    QLabel* m_lbMon = nullptr;
    QLabel* m_lbCmb = nullptr;
    QLabel* m_lbNL = nullptr;
    QLabel* m_lbData = nullptr;
    QLabel* m_lbIndice = nullptr;
    QLabel* m_lbContraente = nullptr;
    QLabel* m_lbAssicurato = nullptr;
    QWidget* m_contraenti = nullptr;
    QPushButton* m_cmdR[3] = {};
    FlexGrid* m_griglia = nullptr;
    StatusBar* m_stato = nullptr;

    QString m_mandato;
    qint32 m_cliente = 0;
    qint32 m_titolare = 0;
    int m_data = 0;
    OrdineElencoMovimenti m_ordine;
    EsitoElencoMovimenti m_esito;
    bool m_variato = false;
};
