#pragma once
// "DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO": the movements a client has in a period,
// on every mandate or on one, listed in a grid; "&DUPLICA" copies all of them onto the client of
// box 9, onto a new client named from box 2 and box 11, or, with one mandate chosen, appends them
// to a mandate of the append list (Duplicazione.h). The summary replaces the grid.

#include "pensions/Duplicazione.h"
#include "pensions/ui/BoxDuplicazione.h"
#include "platform/ui/Schermata.h"

#include <QString>

#include <array>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusBar;

class CopiaMov : public Schermata {
    Q_OBJECT
public:
    explicit CopiaMov(QWidget* parent = nullptr);
    ~CopiaMov() override;

    QLineEdit* txt(int n) const { return m_txt[size_t(n)]; }
    FlexGrid* griglia() const { return m_grid1; }
    QComboBox* mandati() const { return m_cmbMandati; }
    QComboBox* accoda() const { return m_cmbNewMand; }
    const SelezioneCopiaMovimenti& selezione() const { return m_selezione; }

    void CaricaMandatiCliente();
    void CaricaMovimentiDaCopiare();
    // "&DUPLICA".
    void Duplica();

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void carica();
    bool lasciaCampo(int n);
    int ControllaCampoCopia(int n);
    void MostraErroreCopia(int n);
    void entraCampo(int n);
    void ricercaCliente();
    void calendario(int lato);
    void aggiornaAggiunta();
    void chiusura();

    BoxCopia m_txt{};
    std::array<QString, 12> m_testoFocus;
    QPushButton* m_cmdData[2] = {};
    QComboBox* m_cmbMandati = nullptr;
    QComboBox* m_cmbNewMand = nullptr;
    QWidget* m_pctNewCli = nullptr;
    QLabel* m_lbCoda = nullptr;
    QPushButton* m_cmdCopia = nullptr;
    QPushButton* m_cmdRp = nullptr;
    FlexGrid* m_grid1 = nullptr;
    QLabel* m_msgAspetta = nullptr;
    StatusBar* m_statusBar = nullptr;

    SelezioneCopiaMovimenti m_selezione;
    bool m_aperto = false;
    bool m_chiuso = false;
    bool m_scritturaPropria = false;
    int m_campoCorrente = 1;
    int m_periodoPrima = 0;
    int m_annoPrima = 0;
};
