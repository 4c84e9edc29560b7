#pragma once
// The product screen "GESTIONE PRODOTTI": the list panel (search by code or description, pick,
// choose for editing) and the product panel (one product with its split over categories, and
// its save, duplicate and delete). Opened with Azione(mode) then MostraModale:
//   0 pick, 1 manage, 2 pick and 3 manage closing after the first action of the panel.
// A pick hands back gCodScelto/gDesScelta.

#include "market/Prodotti.h"
#include "platform/ui/Schermata.h"

#include <optional>

class PannelloRicerca;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// Clears the list and adds the ten asset classes in class order.
void CaricaComboBuoniCattivi(QComboBox* lista);

class GesProd : public Schermata {
    Q_OBJECT
public:
    explicit GesProd(QWidget* parent = nullptr);
    ~GesProd() override;

    void Azione(qint16 modo);
    void ChiudiMerci();
    // False when the product table could not be opened and Cancel was chosen: do not show it.
    bool caricato() const { return !m_fallito; }

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void costruisciElenco();
    void costruisciProdotto();
    bool apriTabellaProdotti();
    void riempiListe();

    // List panel.
    void boxEntrato(QLineEdit* box);
    void boxLasciato(QLineEdit* box);
    void riempiLista();
    void aggiornaBottoni();
    void cliccaRicerca(int indice);
    void prendiRiga();
    void ordina(int colonna, bool discendente);

    // Product panel.
    void Reset();
    void apriProdotto(const QString& codice, bool esistente);
    // The product whose split the grid lists: the one opened, also while a duplicate's new code
    // is in Cod2 (its rows are copied only by the save); "" once the panel is emptied.
    QString codiceRipartizione() const;
    void caricaRipartizione();
    void aggiornaTotale();
    void aggiornaCompenso();
    void rigaRipartizioneCambiata(int riga, int colonna);
    void eliminaRigaRipartizione();
    bool controllaBox(int n);
    bool controllaNuovoCodice();
    bool regolaPeriodo();
    void categoriaLasciata();
    void apriValute();
    void apriCalendario(int indice);
    void cliccaProdotto(int indice);
    void conferma();
    void elimina();
    void duplica();
    void fineAzione();
    Prodotto prodottoDelPannello() const;

    // Controls of the list panel.
    PannelloRicerca* Picture1 = nullptr;  // CodTab, DescTab and cmdRt(0..2) are its own
    QCheckBox* Check1 = nullptr;
    QTableWidget* TDBGrid2 = nullptr;

    // Controls of the product panel.
    QWidget* Picture2 = nullptr;
    QLineEdit* txt[21] = {};  // 1 to 20
    QLineEdit* Cod2 = nullptr;
    QLineEdit* Des2 = nullptr;
    QLineEdit* TxtNC = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* cmbBuoniCattivi = nullptr;
    QComboBox* cmbIndici = nullptr;
    QComboBox* cmbInvEff = nullptr;
    QTableWidget* TDBGrid1 = nullptr;
    QLabel* lbTot = nullptr;
    QLabel* lbFee = nullptr;
    QPushButton* cmdData[3] = {};
    QPushButton* CmdT[4] = {};

    // State.
    int m_modo = 0;
    bool m_chiudiDopo = false;
    int m_colonna = 0;
    bool m_discendente = false;
    bool m_caricando = true;
    bool m_esistente = true;
    bool m_fallito = false;
    bool m_apertoProdotti = false;
    bool m_posizionata = false;
    bool m_entrata = false;
    bool m_rigaRifiutata = false;
    bool m_nuovoCodiceValido = false;
    QString m_origine;          // the product shown when DUPLICA was pressed
    QString m_codAperto, m_desAperto;
    QString m_categoria, m_gruppo;
    int m_classe = 0, m_noIndici = 0, m_dataCambi = 0;
    int m_lungCodice = 10, m_lungDescrizione = 30;
    std::optional<double> m_totale;
    Prodotto m_caricato;        // purchase date and price travel from load to save
};
