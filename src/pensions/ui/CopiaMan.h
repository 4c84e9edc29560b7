#pragma once
// "DUPLICA MANDATI PER SALDO / PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO": a client's mandates
// valued at a date (mode 0, from that day's movements and the opening balances) or at their
// invested amount (mode 1) in a grid where the advisor marks the ones to copy; "&DUPLICA" copies
// each marked mandate onto the client of box 6 or onto a new client named after the source with
// a suffix (Duplicazione.h). The opener gives the mode in gNumErrore and the client in
// gCodCliente; it puts its own gTabTransitorio back afterwards.

#include "pensions/Duplicazione.h"
#include "pensions/ui/BoxDuplicazione.h"
#include "app/BlocchiLavoro.h"
#include "platform/ui/Schermata.h"

#include <QList>
#include <QString>

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StatusBar;

class CopiaMan : public Schermata {
    Q_OBJECT
public:
    explicit CopiaMan(QWidget* parent = nullptr);
    ~CopiaMan() override;

    int modo() const { return m_modo; }
    QLineEdit* txt(int n) const { return m_txt[size_t(n)]; }
    FlexGrid* griglia() const { return m_grid1; }
    // The listed mandates, with the figures a copy writes.
    const QList<RigaCopiaMandati>& righe() const { return m_righe; }
    double totale() const { return m_totale; }

    void PreparaCopiaLavoro();
    void CaricaMandati();
    // "&DUPLICA".
    void Duplica();
    // Flips the mark of a grid row (1 = the first mandate).
    void invertiRiga(int riga);

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void carica();
    bool lasciaCampo(int n);
    int ControllaCampo(int n);
    void entraCampo(int n);
    void ricercaCliente();
    void calendario(bool registrazione);
    void sceltaNettoLordo();
    void segna(int come);  // 0 none, 1 all, 2 flip
    void apriMovimenti(int riga);
    int dataValutazione();
    int dataRegistrazione() const;
    void chiusura();

    int m_modo = kCopiaPerSaldo;
    bool m_lordoPrima = false;
    bool m_chiuso = false;
    bool m_aperto = false;
    bool m_scritturaPropria = false;
    int m_campoCorrente = 1;
    int m_dataValutazione = 0;
    int m_dataRiempimento = 0;  // the registration date the grid's rows were valued at
    double m_totale = 0;
    QList<RigaCopiaMandati> m_righe;
    BoxCopia m_txt{};
    std::array<QString, 12> m_testoFocus;
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdDataReg = nullptr;
    QPushButton* m_cmdCopia = nullptr;
    QPushButton* m_cmdRp = nullptr;
    QPushButton* m_cmdInverti = nullptr;
    QRadioButton* m_opt[3] = {};
    QComboBox* m_combo1 = nullptr;
    QCheckBox* m_marriage = nullptr;
    QLabel* m_lbPrimoMov = nullptr;
    QLabel* m_lbSul = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QWidget* m_pctNewCli = nullptr;
    FlexGrid* m_grid1 = nullptr;
    StatusBar* m_statusBar = nullptr;
    // The working table MovPersCli, held while the screen is open.
    BloccoLavoro m_blocco;
};
