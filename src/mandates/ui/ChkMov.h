#pragma once
// "RICERCA MOVIMENTI": the movement search of the movement entry screen's code look-up. The
// movements of a mandate or of mandates beginning with a text, of a holder, product, causal and
// date range are listed one row per holder, with totals in the status bar; the movement chosen
// (double click, or Enter in grid mode) is handed back in gCodMovimento, 0 after "&USCITA".

#include "mandates/RicercaMovimenti.h"
#include "platform/ui/Schermata.h"

class FlexGrid;
class QLineEdit;
class QListWidget;
class QPushButton;
class StatusBar;

class ChkMov : public Schermata {
    Q_OBJECT
public:
    explicit ChkMov(QWidget* parent = nullptr);

    // Boxes 1 to 4 and 6 to 11; nullptr for the others.
    QLineEdit* txt(int i) const { return (i >= 1 && i <= 11) ? m_txt[i] : nullptr; }
    QPushButton* cmdR(int i) const { return (i >= 0 && i <= 2) ? m_cmdR[i] : nullptr; }
    QPushButton* cmdData(int i) const { return (i == 0 || i == 1) ? m_cmdData[i] : nullptr; }
    FlexGrid* grid1() const { return m_griglia; }
    StatusBar* statusBar1() const { return m_stato; }
    QListWidget* lista() const { return m_lista; }
    const CriteriRicercaMovimenti& ultimaRicerca() const { return m_ultima; }

    // The search on the criteria as they stand.
    void EseguiRicerca();

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PulisciVideo();
    void intestazioni();
    void boxEntrato(int n);
    bool ControllaCampo(int n);
    bool MessaggioErrore(int n);
    void ApriRicerca(int n);
    void mostraLista();
    void CaricaListaPerMandato();
    void CaricaListaPerNome();
    void aggiungiVoce(const VoceListaTitolari& v, QString* precedente);
    void scegliVoce();
    void listaLasciata();
    void calendario(int i);
    void scegliRiga(int riga);
    void titoloPremuto(int colonna, Qt::MouseButton pulsante);
    void selezionaOGriglia();
    void esci();
    int dataDaiBox(int primo) const;

    QLineEdit* m_txt[12] = {};
    QPushButton* m_cmdR[3] = {};
    QPushButton* m_cmdData[2] = {};
    FlexGrid* m_griglia = nullptr;
    StatusBar* m_stato = nullptr;
    QListWidget* m_lista = nullptr;

    int m_corrente = 1;
    int m_chiaveOrdine = 0;
    bool m_discendente = false;
    bool m_modoGriglia = false;
    bool m_modoLista = false;
    int m_rigaScelta = -1;
    int m_mandatiLista = 0;
    bool m_scrivendo = false;
    CriteriRicercaMovimenti m_ultima;
};
