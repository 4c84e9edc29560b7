#pragma once
// "GESTIONE CAUSALI": the causal picker of the movement screens and the editor of TabCausali.
// The opener sets gNomeTabella = "TabCausali", gCodScelto and gDesScelta (start code or start
// of a description search, or ""); after "&CONFERMA" gCodScelto/gDesScelta hold the causal
// chosen, after "&USCITA" gCodScelto holds the code box's text (when it is visible).

#include "platform/ui/Schermata.h"

#include <QString>

class PannelloRicerca;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// Fills the type box with the six causal types.
void CaricaTipiCausale(QComboBox* combo);
// Fills the action box with the actions of the type letter and shows it with its label (first
// item selected); for a type without actions both stay hidden and the box empty.
void CaricaAzioniCausale(QComboBox* combo, const QString& tipo, QLabel* etichetta);

class GesCaus : public Schermata {
    Q_OBJECT
public:
    explicit GesCaus(QWidget* parent = nullptr);
    ~GesCaus() override;

    bool caricamentoFallito() const { return m_fallito; }
    // The list's sort: column 0 to 5 and direction.
    int colonnaOrdine() const { return m_colonna; }
    bool ordineDiscendente() const { return m_discendente; }

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void boxEntrato(QLineEdit* box);
    void boxLasciato(QLineEdit* box);
    void riempiLista();
    void aggiornaBottoni();
    void apriRiga();
    void cliccaRicerca(int indice);
    void cliccaModifica(int indice);
    void tornaAllaRicerca();
    bool controllaSegno();
    bool controllaLiquidazione();
    void tipoLasciato();
    int azioneScelta() const;

    PannelloRicerca* m_picture1 = nullptr;
    QWidget* m_picture2 = nullptr;
    QTableWidget* m_lista = nullptr;
    QLineEdit* m_cod2 = nullptr;
    QLineEdit* m_txt[4] = {};  // 1 description, 2 sign, 3 liquidation
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QLabel* m_lbAzione = nullptr;
    QPushButton* m_cmdT[3] = {};

    bool m_fallito = false;
    bool m_caricando = false;
    bool m_bottoneRicerca = false;
    bool m_posizionata = false;
    int m_modoPannello = 0;  // 0 none, 1 manage, 2 insert
    int m_colonna = 0;
    bool m_discendente = false;
    bool m_esiste = false;  // the causal of the editing panel is in the table
};
