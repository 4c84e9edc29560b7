#pragma once
// The places editor: shows a place, steps through Localita in key order, adds, changes and
// deletes places. Opened with gLocLocalita (and gLocCap) preset it inserts that place, closes
// after the save and leaves it in gLocLocalita, gLocCap and gLocProvincia.

#include "app/Recordset.h"
#include "platform/ui/Schermata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class AggLocalita : public Schermata {
    Q_OBJECT
public:
    explicit AggLocalita(QWidget* parent = nullptr);
    ~AggLocalita() override;

    bool caricamentoFallito() const { return m_fallito; }
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisciBox();
    void luogoEntrato();
    void luogoLasciato();
    void mostraLocalita();
    void dettaglioEntrato(int n);
    void dettaglioLasciato(int n, bool versoComando);
    bool controlla(int n);
    void conferma();
    void elimina();
    void annulla();
    void concludi();
    void muovi(bool avanti);
    void ricerca();
    void ricercaLuogo();
    void ricercaProvincia();
    void statoPannelli(bool ricerca);

    QLineEdit* m_cod1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_btxt[4] = {};  // 1 postcode, 2 province, 3 prefix
    QLabel* m_desProv = nullptr;
    QPushButton* m_muoviti[2] = {};
    QPushButton* m_cmdv[4] = {};
    QStatusBar* m_stato = nullptr;
    QLabel* m_pannello[2] = {};
    Recordset m_rs;
    bool m_fallito = false;
    int m_boxCorrente = 0;  // 0 place box, 4 region box, 1..3 detail boxes
    bool m_ricercaInCorso = false;
    bool m_bottonePremuto = false;
    bool m_preimpostata = false;
    bool m_posizionata = false;
};
