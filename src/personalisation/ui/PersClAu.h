#pragma once
// "Impostazione delle personalizzazioni in automatico": every client's holdings valued at
// today's unit values, and the mandate targets of each client whose balance reaches the minimum
// taken from the product defaults (PersonalizzazioneAutomatica.h). One run, then the screen
// closes; closing it shows the main menus again and ends the run.

#include "personalisation/ui/SchermataFiglia.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PersClAu : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersClAu(QWidget* parent = nullptr);
    void Load() override;

    double saldoMinimo() const { return m_saldoMinimo; }
    // The run; false when it was refused at its question (the screen then stays open).
    bool ElaboraClienti();

protected:
    void Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leggiSaldo();
    void elabora();
    void chiudi();

    QLabel* m_label1[3] = {};
    QLineEdit* m_txtSaldo = nullptr;
    QCheckBox* m_chkAgg = nullptr;
    QPushButton* m_command1[2] = {};
    QLabel* m_lbAttendi = nullptr;
    QLabel* m_lbelab[2] = {};
    double m_saldoMinimo = 0;
    bool m_uscita = false;         // "&USCITA" pressed: the box left is not read
    bool m_saldoInSospeso = false; // the box was left and is read on the next turn of the loop
};
