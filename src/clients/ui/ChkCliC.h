#pragma once
// "RICERCA ANAGRAFICHE": the client search by any criterion. The opener may put a name into
// gCliente.CliRagsoc and a fiscal code or VAT number into gCliente.CliCodiceFiscale, shows the
// screen modally and reads the chosen client from gCodCliente (above 0) and gCliente. With
// gRicercaDaAnagrafica set (the client record screen) the screen is kept hidden between uses.

#include "clients/RicercaClienti.h"
#include "platform/ui/Schermata.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ModelloPagine;

class ChkCliC : public Schermata {
    Q_OBJECT
public:
    static constexpr int kColonne = 17;
    explicit ChkCliC(QWidget* parent = nullptr);
    ~ChkCliC() override;

    QLineEdit* btxt(int i) const { return (i >= 1 && i <= 20) ? m_btxt[i] : nullptr; }
    QTableView* griglia() const { return m_griglia; }
    // The grid as tests and other screens read it: row 0 the header, row 1 the spacer, the
    // found clients from row 2 on.
    int righeGriglia() const;
    QString testoGriglia(int riga, int colonna) const;
    QComboBox* cmbAzioni() const { return m_cmbAzioni; }
    QPushButton* cmdR(int i) const { return (i >= 0 && i < 5) ? m_cmdR[i] : nullptr; }

    // Runs the search on the criteria as they stand and fills the grid.
    void EseguiRicerca();
    // The criteria of the boxes, the month, the intervention and the flags.
    CriteriRicerca criteri() const;
    // Clients listed (grid rows from row 2 on).
    int clientiElencati() const;
    // The chosen visit month (1 to 12), 0 none.
    int meseScelto() const { return m_mese; }
    const IstruzioneRicerca& ultimaRicerca() const { return m_ultima; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    bool ordineDiscendente() const { return m_tastoOrdine != 1; }

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int numeroBox(const QObject* o) const;
    void boxEntrato(int n);
    void boxLasciato(int n, bool versoComando, bool versoAltro);
    void cliccaMese(int mese);
    void coloraMese(int mese, bool verde);
    void ricercaBox(int n);
    void apriLista(int i);
    void listaEntrata(int i);
    void listaLasciata(int i);
    void prendiVoceLista(int i);
    void scegliRiga(int riga);
    void clicIntestazione(const QPoint& pos, Qt::MouseButton tasto);
    void comando(int i);
    void esci();
    void stampa(bool etichette);
    void vaiA(int n);
    void intestazioni();

    QLineEdit* m_btxt[21] = {};
    QComboBox* m_cmbAzioni = nullptr;
    QCheckBox* m_chiuso = nullptr;
    QCheckBox* m_abbin = nullptr;
    QCheckBox* m_team = nullptr;
    QListWidget* m_lista[3] = {};  // 1 nations, 2 kinds
    QTableView* m_griglia = nullptr;
    ModelloPagine* m_modello = nullptr;  // the header, the spacer and the found clients, read as the grid shows them
    QPushButton* m_cmdR[5] = {};

    int m_corrente = 1;
    int m_colonnaOrdine = 0;
    int m_tastoOrdine = 1;
    int m_listaAperta = 0;
    int m_mese = 0;
    bool m_inGriglia = false;
    bool m_caricando = false;
    int m_topScelta = 0;
    int m_rigaScelta = 0;
    int m_colScelta = 0;
    IstruzioneRicerca m_ultima;
    QString m_entrata[21];
};

// Creates the search, shows it modally and destroys it (the openers other than the record
// screen).
void MostraChkCliC(QWidget* parent = nullptr);
