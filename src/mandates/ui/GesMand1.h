#pragma once
// "GESTIONE CARATTERISTICHE DEI MANDATI": the characteristics of one mandate as held by one
// client, on three panels (main, PAC lines, coupon schedule), with the deletion of the mandate,
// the detachment of a co-holder and the removal of the real holder. The opener sets
// gCodMandato, gCodCliente with gCliente.CliRagsoc, gDataDa, gImportoAcquisto and gNumErrore
// (non-zero for a new mandate) before it creates the screen.

#include "mandates/Caratteristiche.h"
#include "platform/ui/Schermata.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class ModelloCedole;

class GesMand1 : public Schermata {
    Q_OBJECT
public:
    explicit GesMand1(QWidget* parent = nullptr);

    // Box n (1 to 84): a line box, or for the notes (32, 84) their text box.
    QLineEdit* txt(int n) const { return m_txt[n]; }
    QPlainTextEdit* nota(int n) const { return n == 32 ? m_nota[0] : n == 84 ? m_nota[1] : nullptr; }
    QString testo(int n) const;
    void scrivi(int n, const QString& t);
    QComboBox* cmbPeriodo() const { return m_cmbPeriodo; }
    QComboBox* cmbStato() const { return m_cmbStato; }
    QComboBox* cmbPercor() const { return m_cmbPercor; }
    QComboBox* cmbTipo(int i) const { return m_cmbTipo[i]; }
    QComboBox* cmbPac(int i) const { return m_cmbPac[i]; }
    QRadioButton* option1(int i) const { return m_option[i]; }
    QCheckBox* chkDAS() const { return m_das; }
    QPushButton* cmdI(int i) const { return m_cmdI[i]; }
    QPushButton* cmdCreaCedole() const { return m_creaCedole; }
    QWidget* picture1() const { return m_picture1; }
    QWidget* pctPAC() const { return m_pac; }
    QWidget* pctCedole() const { return m_cedole; }
    QLabel* lbCedole() const { return m_lbCedole; }
    QLineEdit* txtC(int i) const { return m_txtC[i]; }
    QPushButton* cmdCedole(int i) const { return m_cmdCedole[i]; }
    QTableView* griglia() const { return m_griglia; }
    QLabel* txtDescrProd() const { return m_descrProd; }
    int daData() const { return m_daData; }

    // The values of every box and list, as the save reads them.
    CampiMandato campi() const;
    // The characteristics' save ("&CONFERMA"); false when it stopped with the screen open.
    bool conferma();

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool keyPreviewPrima(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void carica();
    void mostraCampi(const CampiMandato& c, const int* boxes, int quanti);
    int numeroBox(const QObject* o) const;
    QWidget* box(int n) const;
    bool puoFuoco(int n) const;
    void vaiA(int n, bool avanti);
    void boxEntrato(int n);
    bool boxLasciato(int n);
    bool controllaCampo(int n);
    bool errore(int n, const QString& testo, int fuoco);
    bool controllaProdotto();
    void copiaDatiProdotto(const QString& t);
    bool controllaNomeMarriage();
    void ricercaCampo(int n);
    void nomeDaLista(int n);
    void aggiornaCreaCedole();
    void cambiaTipo(int tipo);
    bool controllaPeriodo();
    bool ricontrollaDate();
    void calendario(int i);
    void caricaPercorsi();
    void caricaTipiPrelievo();
    void selezionaTipoPrelievo(int i, const QString& descrizione);
    void tipiPrelievo();
    void percorso();
    void datiProdotto();
    void elimina();
    void eliminaMarriage();
    void creaCedole();
    void rigenera();
    void caricaCopia(int marcatura);
    bool dataPannelloLasciata(int i);
    void calendarioCedole();
    void proponiRata();

    QString m_mandato;
    qint32 m_cliente = 0;
    QString m_ultimoProdotto;
    int m_periodoCaricato = 0;
    int m_intestatari = 0;
    bool m_nuovo = false;
    bool m_quieto = false;
    bool m_inPeriodo = false;
    int m_controlliPeriodo = 0;
    bool m_passWdIlleggibile = false;
    int m_daData = 0;
    QString m_descrizioniPac[kLineePac];

    QLineEdit* m_txt[kBoxMandato + 1] = {};
    QPlainTextEdit* m_nota[2] = {};
    int m_limite[kBoxMandato + 1] = {};
    int (*m_filtro[kBoxMandato + 1])(int&) = {};
    QComboBox* m_cmbPeriodo = nullptr;
    QComboBox* m_cmbStato = nullptr;
    QComboBox* m_cmbPercor = nullptr;
    QComboBox* m_cmbTipo[kLineePac] = {};
    QComboBox* m_cmbPac[kLineePac] = {};
    QRadioButton* m_option[5] = {};
    QButtonGroup* m_tipi = nullptr;
    QCheckBox* m_das = nullptr;
    QPushButton* m_cmdI[4] = {};
    QPushButton* m_prodotto = nullptr;
    QPushButton* m_datiProd = nullptr;
    QPushButton* m_percorso = nullptr;
    QPushButton* m_cmdData[4] = {};
    QPushButton* m_creaCedole = nullptr;
    QPushButton* m_tipiPrel = nullptr;
    QLabel* m_lbMandato = nullptr;
    QLabel* m_lbMovim = nullptr;
    QLineEdit* m_codCli = nullptr;
    QLineEdit* m_nomeCli = nullptr;
    QLabel* m_descrProd = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_pac = nullptr;
    QWidget* m_cedole = nullptr;
    QLabel* m_lbCedole = nullptr;
    QLineEdit* m_txtC[4] = {};
    QPushButton* m_cmdDataC = nullptr;
    QPushButton* m_cmdCedole[2] = {};
    QTableView* m_griglia = nullptr;
    ModelloCedole* m_modello = nullptr;
};
