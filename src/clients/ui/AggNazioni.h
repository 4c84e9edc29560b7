#pragma once
// "GESTIONE DELLE NAZIONI": shows a nation, steps through the nations in code order, adds,
// changes and deletes them, and marks a currency as managed by the exchange-rate screen.
// Takes no hand-over and returns none.

#include "platform/ui/Schermata.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class AggNazioni : public Schermata {
    Q_OBJECT
public:
    explicit AggNazioni(QWidget* parent = nullptr);
    ~AggNazioni() override;

    bool caricamentoFallito() const { return m_fallito; }

protected:
    void showEvent(QShowEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisciDettagli();
    void codiceEntrato();
    bool codiceLasciato();
    void mostraNazione(const struct Nazione& n);
    bool controllaDettaglio(int n);
    void dettaglioEntrato(int n);
    void muoviti(bool avanti);
    void conferma();
    void elimina();
    void annulla();
    void tornaAlCodice();
    void ricerca();
    void statoBottoni(bool dettaglio, bool elimina);

    QLineEdit* m_cod1 = nullptr;
    QLineEdit* m_btxt[6] = {};  // 1 to 5
    QPushButton* m_muoviti[2] = {};
    QPushButton* m_cmdv[4] = {};
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_pannello[2] = {};

    bool m_fallito = false;
    bool m_posizionata = false;
    QString m_codiceMostrato;  // "" while no existing nation is shown
    int m_postoMostrato = 0;
};
