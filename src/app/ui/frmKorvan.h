#pragma once
// "KORVAN - CONTROLLO ATTIVITA' CLIENTI": the program information. A click on the name or the
// version runs the update check; a click on the maker opens InfZelta.

#include "platform/ui/Schermata.h"

class QLabel;
class QPushButton;

class frmKorvan : public Schermata {
    Q_OBJECT
public:
    explicit frmKorvan(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_nome = nullptr;
    QLabel* m_versione = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_produttore = nullptr;
};
