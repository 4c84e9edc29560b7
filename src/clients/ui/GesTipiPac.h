#pragma once
// "TIPI PAC": the editable grid of the PAC types. The mandate screen sets PlLeft and PlTop
// (twips) before showing it, and reads the types again when it closes.

#include "platform/ui/Schermata.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class GesTipiPac : public Schermata {
    Q_OBJECT
public:
    explicit GesTipiPac(QWidget* parent = nullptr);

    // Wanted left and top edges in twips; PlTop 0 asks for the usual place under the menu.
    int PlLeft = 0;
    int PlTop = 0;

    // For tests and the opener: whether the table could be read at load.
    bool aperturaFallita() const { return m_fallita; }

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;

private:
    void carica();
    void aggiungiRigaNuova();
    void rigaModificata(QTableWidgetItem* item);
    void eliminaRigaCorrente();
    void posiziona();

    QTableWidget* m_griglia = nullptr;
    QPushButton* m_uscita = nullptr;
    bool m_fallita = false;
    bool m_caricando = false;
    bool m_posizionata = false;
};
