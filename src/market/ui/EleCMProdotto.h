#pragma once
// "ELENCO COSTO MEDIO PER PRODOTTO": the mandates holding one product whose average cost per
// unit lies in a band around a given cost, and their print "CmxProd". The opener may put the
// product in gCodProdotto.

#include "market/CostoMedio.h"
#include "platform/ui/Schermata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class EleCMProdotto : public Schermata {
    Q_OBJECT
public:
    explicit EleCMProdotto(QWidget* parent = nullptr);

    double valoreAttuale() const { return m_valoreAttuale; }
    const QList<RigaCostoMedio>& righe() const { return m_righe; }

    // "&?": computes the list. "&STAMPA": prints it.
    void elabora();
    void stampa();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool controllaBox(int n, bool mostraErrore = true);
    void errore(int n, const QString& testo);
    void apriRicerca();

    QLineEdit* m_txt[5] = {};  // 1 to 4
    QLabel* m_desMer = nullptr;
    QComboBox* m_combo1 = nullptr;
    QPushButton* m_elabora = nullptr;
    QPushButton* m_cmdRp[2] = {};
    QLabel* m_aspetta = nullptr;
    QTableWidget* m_griglia = nullptr;

    double m_valoreAttuale = 0;
    int m_primoBox = 1;
    QList<RigaCostoMedio> m_righe;
};
