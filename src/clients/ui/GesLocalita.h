#pragma once
// "Ricerca Localita'": the places picker. The caller sets gLocLocalita (the text of its place
// box), creates the screen, shows it only when gStatoTabellaCodici is below 99, and reads
// gLocLocalita, gLocCap and gLocProvincia back (MostraGesLocalita does all of that).

#include "app/Recordset.h"
#include "platform/ui/Schermata.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class GesLocalita : public Schermata {
    Q_OBJECT
public:
    explicit GesLocalita(QWidget* parent = nullptr);
    ~GesLocalita() override;

    // Refills the grid from the search box (nothing below two characters).
    void PopolaLocalita();
    bool caricamentoFallito() const { return m_fallito; }
    // Places listed (the grid's rows under the empty one).
    int localitaElencate() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // False when the current row is no place row or its place is no longer in the table.
    bool prendiLocalita();
    void conferma();

    QLineEdit* m_codTab = nullptr;
    QTableView* m_griglia = nullptr;
    QStandardItemModel* m_modello = nullptr;
    QPushButton* m_cmdRt[3] = {};
    Recordset m_rs;
    bool m_fallito = false;
    bool m_caricando = false;
    bool m_grigliaAttiva = false;
    bool m_uscitaPremuta = false;
    bool m_posizionata = false;
    bool m_attivata = false;
};

// The opening protocol of the picker: creates it, shows it modally unless its load failed,
// destroys it.
void MostraGesLocalita(QWidget* parent = nullptr);
