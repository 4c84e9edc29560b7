#pragma once
// "INDICI PER PRODOTTO": a searchable, sortable product list and, for the product chosen, the
// grid of its dated index rows, corrected in place (IndValore and IndValoreMon apart). Ctrl+F6
// rounds every stored index to 6 decimals. "&CONFERMA" hands back gCodScelto/gDesScelta.

#include "market/Indici.h"
#include "market/Prodotti.h"
#include "platform/ui/Schermata.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class IndXprod : public Schermata {
    Q_OBJECT
public:
    explicit IndXprod(QWidget* parent = nullptr);
    ~IndXprod() override;

    bool pannelloIndici() const;
    QString prodottoAperto() const { return m_prodotto; }

protected:
    void attivata() override;
    void showEvent(QShowEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    bool perCodice() const;
    QLineEdit* boxVisibile() const;
    void mostraBox(bool codice);
    void riempiLista();
    void aggiornaBottoni();
    void boxLasciato(QLineEdit* box);
    void cliccaRt(int indice);
    void scegliProdotto();
    void apriIndici();
    void caricaIndici();
    void tornaAllaLista();
    void cellaIndiceCambiata(int riga, int colonna);
    void arrotonda();

    QLabel* Lcod = nullptr;
    QLabel* Ldesc = nullptr;
    QLineEdit* CodTab = nullptr;
    QLineEdit* DescTab = nullptr;
    QTableWidget* TDBGrid2 = nullptr;
    QPushButton* cmdRt[3] = {};
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    QTableWidget* TDBGrid1 = nullptr;
    QPushButton* CmdT[2] = {};

    QList<RigaElencoProdotti> m_elenco;
    QList<IndiceProdotto> m_indici;
    QString m_prodotto;
    int m_colonna = 0;
    bool m_discendente = false;
    bool m_caricando = false;
    bool m_uscita = false;
    bool m_posizionata = false;
};
