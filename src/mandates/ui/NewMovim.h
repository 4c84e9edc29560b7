#pragma once
// "ELENCO MOVIMENTI": the movements of gCodCliente between two visits (gDataDa to gDataA, both
// included), copied into MovCliInd and listed read-only, withdrawals in red. A double click
// opens the movement in GesMovim; the list is filled again when that changed data. Closing
// sets gDataDa and gDataA back to 0.

#include "platform/ui/Schermata.h"

#include <QtGlobal>

class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class StileGriglia;

class NewMovim : public Schermata {
    Q_OBJECT
public:
    explicit NewMovim(QWidget* parent = nullptr);
    ~NewMovim() override;

    QTableView* griglia() const { return TDBGrid1; }
    // Fills MovCliInd and the grid again.
    void riempiLista();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void apriMovimento(int riga);

    QLabel* Label1 = nullptr;
    QLabel* Label2[2] = {};
    QLabel* Label3 = nullptr;
    QTableView* TDBGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QSqlQueryModel* m_modello = nullptr;
    StileGriglia* m_stile = nullptr;
    qint32 m_cliente = 0;
    bool m_posizionata = false;
};
