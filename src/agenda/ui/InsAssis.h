#pragma once
// "GESTIONE DELLE VISITE PERIODICHE AI CLIENTI": the reasons of the current client's periodic
// visit in the month handed in gNumErrore (1 to 12): the month's templates beside the
// catalogue. A double click on the catalogue adds a reason, Delete on the list removes one
// (gDatiVariati set), "&CONFERMA" rewrites the month's templates in one transaction.

#include "agenda/ui/SchermataInterventi.h"

class QLabel;

class InsAssis : public SchermataInterventi {
    Q_OBJECT
public:
    explicit InsAssis(QWidget* parent = nullptr);

    int mese() const { return m_mese; }
    void AggiornaElenchiMotivi();
    void aggiornaElenchi() override { AggiornaElenchiMotivi(); }
    void aggiungi(int riga) override;
    void togli();
    void conferma() override;

protected:
    bool keyPreview(QKeyEvent* e) override;

private:
    int m_mese = 0;
    QLabel* m_lbMese = nullptr;
};
