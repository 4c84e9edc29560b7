#pragma once
// The base of the two list screens of interventions (a client's interventions, a month's visit
// reasons): the list being edited and the catalogue in two grids, a double click on the
// catalogue adding to the list, "&USCITA", "&CONFERMA" and "&INTERVENTI", and the closing on
// the activation when the screen cannot work (gNumErrore 1).

#include "platform/Database.h"
#include "platform/ui/Schermata.h"

class QPushButton;
class QTableWidget;

class SchermataInterventi : public Schermata {
    Q_OBJECT
public:
    SchermataInterventi(QWidget* parent, const QString& nome, const QString& titolo);

    bool chiusuraRichiesta() const { return m_chiudi; }
    // A double click on catalogue row riga (negative: not on a row).
    virtual void aggiungi(int riga);
    virtual void conferma() = 0;
    virtual void interventi();
    // Re-reads the list being edited and what depends on it.
    virtual void aggiornaElenchi() = 0;

protected:
    // The end of the opening: the work table prepared (or the message and the closing).
    void apri(const EsitoDb& preparato);
    void rileggiCatalogo();
    // The empty-catalogue message and the closing; else the catalogue's first row current.
    void controllaCatalogo();
    // gNumErrore 1 and the screen closes at its activation, as a failed opening.
    void chiudiAllAttivazione();
    void attivata() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QTableWidget* m_griglia1 = nullptr;
    QTableWidget* m_griglia2 = nullptr;
    QPushButton* m_cmdCli[3] = {};

private:
    bool m_chiudi = false;
};
