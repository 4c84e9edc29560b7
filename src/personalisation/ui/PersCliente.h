#pragma once
// "SITUAZIONE PATRIMONIALE PER CLIENTE": a client's mandates still holding units over a period,
// what each started with and what it is worth at today's unit values, with its shares and the
// totals (SituazionePatrimoniale.h), and their print "PersCli". Opened with a current client
// it computes at once with the client boxes locked. Closing it shows the main menus again and
// ends the run.

#include "personalisation/SituazionePatrimoniale.h"
#include "personalisation/ui/SchermataFiglia.h"

#include <QString>

#include <array>

class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusBar;

class PersCliente : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersCliente(QWidget* parent = nullptr);
    void Load() override;

    QLineEdit* txt(int n) const { return m_txt[size_t(n)]; }
    FlexGrid* griglia() const { return m_grid1; }
    StatusBar* barraStato() const { return m_statusBar; }
    const SituazionePatrimonialeCliente& situazione() const { return m_situazione; }
    int dataDa() const { return m_da; }
    int dataA() const { return m_a; }

    // The working copy of the client and period in the boxes ("MovPersCli"); false when it
    // failed (the message was shown; the computation then shows nothing).
    bool EstraiDatiCliente();
    // Fills the grid and the status bar from the working copy.
    void CalcolaSituazione();
    void StampaSituazione();

protected:
    void Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LeggiPeriodo();
    // The period the date boxes give, read as LeggiPeriodo reads it, without writing them.
    std::pair<int, int> periodoDeiBox() const;
    void ImpostaDataInizio();
    void PulisciCampi();
    bool ControllaCampo(int n);
    void MostraErroreCampo();
    void ApriRicerca();
    void entraCampo(int n);
    void lasciaCampo(int n);
    void campoVariato(int n);
    void calendario(int lato);
    void marriage();
    void doppioClic(int riga, int colonna);
    void spostaCampo(bool avanti);
    void rimandaFocus(int n);
    // Its working table is the one in use (at every computation and return from a list).
    void attivata();

    std::array<QLineEdit*, 9> m_txt{};
    std::array<QString, 9> m_testoFocus;
    QPushButton* m_cmdData[2] = {};
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_cmdRp[2] = {};
    FlexGrid* m_grid1 = nullptr;
    StatusBar* m_statusBar = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QWidget* m_testa = nullptr;

    SituazionePatrimonialeCliente m_situazione;
    int m_da = 0;
    int m_a = 0;
    int m_campoCorrente = 1;
    bool m_salta = false;         // the next box left skips its check
    bool m_inCaricamento = false; // the screen writes into its boxes
    bool m_rimandando = false;    // the focus goes back to a failed box: the box left is not checked
    bool m_estrazioneFallita = false;
};
