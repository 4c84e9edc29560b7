#pragma once
// "GESTIONE DEGLI INTERVENTI SUI CLIENTI": the interventions planned for the current client
// (gCodCliente, gCliente) beside the catalogue. A double click on the catalogue adds one,
// "&ELIMINA" removes one, "&CONFERMA" writes the list back in one transaction, "&INTERVENTI"
// opens the catalogue editor. When it cannot work it sets gNumErrore to 1 and closes itself on
// its activation.

#include "agenda/ui/SchermataInterventi.h"

class QLabel;

class InsAzion : public SchermataInterventi {
    Q_OBJECT
public:
    explicit InsAzion(QWidget* parent = nullptr);

    // Re-reads the client's list, its count and the heights of both grids; checks that the
    // catalogue is not empty.
    void AggiornaElenchiInterventi();
    void aggiornaElenchi() override { AggiornaElenchiInterventi(); }
    void elimina();
    void conferma() override;
    void interventi() override;

private:
    QLabel* m_lbCod = nullptr;
    QLabel* m_lbNome = nullptr;
    QLabel* m_lbQta = nullptr;
    QPushButton* m_cmdDelete = nullptr;
};
