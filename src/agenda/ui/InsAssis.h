#pragma once
// "GESTIONE DELLE VISITE PERIODICHE AI CLIENTI": the reasons of the current client's periodic
// visit in the month handed in gNumErrore (1 to 12): the month's templates beside the
// catalogue. A double click on the catalogue adds a reason, Delete on the list removes one
// (gDatiVariati set), "&CONFERMA" rewrites the month's templates in one transaction.

#include "platform/ui/Schermata.h"

class QLabel;
class QPushButton;
class QTableWidget;

class InsAssis : public Schermata {
    Q_OBJECT
public:
    explicit InsAssis(QWidget* parent = nullptr);

    int mese() const { return m_mese; }
    void AggiornaElenchiMotivi();
    void aggiungi(int riga);
    void togli();
    void conferma();
    void interventi();
    bool chiusuraRichiesta() const { return m_chiudi; }

protected:
    void attivata() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;

private:
    void rileggiCatalogo();

    int m_mese = 0;
    QLabel* m_lbMese = nullptr;
    QTableWidget* m_griglia1 = nullptr;
    QTableWidget* m_griglia2 = nullptr;
    QPushButton* m_cmdCli[3] = {};
    bool m_chiudi = false;
};
