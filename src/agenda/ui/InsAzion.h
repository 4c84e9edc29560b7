#pragma once
// "GESTIONE DEGLI INTERVENTI SUI CLIENTI": the interventions planned for the current client
// (gCodCliente, gCliente) beside the catalogue. A double click on the catalogue adds one,
// "&ELIMINA" removes one, "&CONFERMA" writes the list back in one transaction, "&INTERVENTI"
// opens the catalogue editor. When it cannot work it sets gNumErrore to 1 and closes itself on
// its activation.

#include "platform/ui/Schermata.h"

class QLabel;
class QPushButton;
class QTableWidget;

class InsAzion : public Schermata {
    Q_OBJECT
public:
    explicit InsAzion(QWidget* parent = nullptr);

    // Re-reads the client's list, its count and the heights of both grids; checks that the
    // catalogue is not empty.
    void AggiornaElenchiInterventi();
    void aggiungi(int riga);
    void elimina();
    void conferma();
    void interventi();
    bool chiusuraRichiesta() const { return m_chiudi; }

protected:
    void attivata() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void rileggiCatalogo();

    QLabel* m_lbCod = nullptr;
    QLabel* m_lbNome = nullptr;
    QLabel* m_lbQta = nullptr;
    QTableWidget* m_griglia1 = nullptr;
    QTableWidget* m_griglia2 = nullptr;
    QPushButton* m_cmdCli[3] = {};
    QPushButton* m_cmdDelete = nullptr;
    bool m_chiudi = false;  // it cannot work: it closes on its activation
};
