#pragma once
// The calendar dialog: takes a date in gDataCalendario and gives the chosen one back in it; on
// the valuation screens it also offers the seven period options ("PERIODO UTILE").

#include "platform/ui/Schermata.h"

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Datario : public Schermata {
    Q_OBJECT
public:
    explicit Datario(QWidget* parent = nullptr);

    // -55: a second calendar opened from this one's ">" buttons (no period frame, no ini writes).
    int Modo = 0;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carica();
    void aggiorna();
    void conferma();
    void oggi();
    void opzione(int i);
    void salvaDate();
    void aggiungiData();
    void dataPersonalizza();
    bool dataRendValida() const;
    bool controllaDataRend();
    void testoDateCambiato(const QString& testo);
    bool nidificato() const { return Modo == -55; }

    QLabel* MsgData;
    QLabel* Orario;
    QTimer* Timer1;
    QPushButton* Cmd_esci;
    QPushButton* Cmd_oggi;
    QCalendarWidget* Calendar1;
    QGroupBox* Frame1;
    QButtonGroup* Option1;
    QComboBox* Combo1;
    QComboBox* cmbDate;
    QPushButton* cmdData;
    QLineEdit* TDataRend;
    QPushButton* cmdDataPP;
    bool m_caricato = false;
    bool m_inCarica = false;
    int m_giorno = 1;
    int m_ultimoCliccato = -1;
};

// Fills the six period boxes by gPeriodo and sets gDataCalendario. bottone 0 is the start
// date's button, any other the end date's; dataFissa above 0 fixes the end date.
void ImpostaDatePeriodo(QLineEdit* daGiorno, QLineEdit* daMese, QLineEdit* daAnno, QLineEdit* aGiorno, QLineEdit* aMese,
                        QLineEdit* aAnno, int bottone, int dataFissa, int tipoElenco = 9);
