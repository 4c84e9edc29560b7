#pragma once
// The control screen's client list and its companions: the list panel PctGrdCli (TDBGridCli
// over CliCkPersCli, "CHI&UDI ELENCO", "&STAMPA", the headings "ALC" and "PRFM"/"ADEG"), the
// counters LbRec(0) to LbRec(2) with the navigation spins SbCli and SpinButton1(0), (1) of the
// top strip, and the parameters panel's client filter optCli, tick boxes chkCheCK(0) to (4)
// and "Marriage" Check1. The host screen places the three parts and answers through its hooks
// (the client boxes, the extraction and analysis, the client menus, the check-skip flag).

#include "personalisation/ElencoClientiControllo.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>

class GriglieAnalisi;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;
class SpinButton;
class StileGriglia;

// What the host does for the list.
struct GanciElencoClienti {
    // Txt(1) read as a number (ValoreNumerico).
    std::function<qint32()> codiceBox;
    // The code and the trimmed name into the client boxes, without their change handling.
    std::function<void(qint32 codice, const QString& nome)> mostraCliente;
    // Txt(2) emptied without change handling (a pick from the grid).
    std::function<void()> svuotaNome;
    // SpostaCliente step 5 on gCodCliente: ImpostaDataInizio, EstraiDatiCliente, AnalizzaPortafoglio.
    std::function<void()> analizza;
    // MostraMenuCliente.
    std::function<void(bool visibili)> mostraMenuCliente;
    // The screen's check-skip flag.
    std::function<void(bool)> saltaControllo;
    // DisponiGriglie (ContaClientiOltreLimiti step 1).
    std::function<void()> disponiGriglie;
    // The list panel opened (true) or closed (false): CmdEsci's caption ("X" / "&USCITA"), the
    // parameters panel hidden or given back its state, the focus.
    std::function<void(bool aperto)> elencoMostrato;
    // The main window's width in twips, when it is in its normal state.
    std::function<void(int twips)> larghezzaPrincipale;
    // The closing by "CHI&UDI ELENCO" or "&Elenco": the parameters panel back to its open state.
    std::function<void()> ridaiParametri;
    // The three from-date boxes emptied without change handling (the batch).
    std::function<void()> svuotaDataInizio;
    // The batch's progress label MsgNCli: its text, or hidden when empty.
    std::function<void(const QString&)> avanzamento;
    // "Analisi per Scostamento Saldo" ticked: "&STAMPA" prints the mandates inside the band.
    std::function<bool()> scostamentoSaldo;
    // The grid took the focus: no box of the screen is current.
    std::function<void()> grigliaAttivata;
};

class ElencoClientiCkPers : public QWidget {
    Q_OBJECT
public:
    // griglie: the analysis grids, whose width the closing takes again (may be null).
    ElencoClientiCkPers(GriglieAnalisi* griglie, bool rendimento, QWidget* parent = nullptr);

    void impostaGanci(GanciElencoClienti g) { m_ganci = std::move(g); }

    // The three parts the host places.
    QWidget* pannello() const { return m_pannello; }      // PctGrdCli
    QWidget* contatori() const { return m_contatori; }    // LbRec and the spins
    QWidget* parametri() const { return m_parametri; }    // optCli, chkCheCK, Check1

    QTableView* griglia() const { return m_griglia; }     // TDBGridCli
    QLabel* lbRec(int i) const { return m_lbRec[size_t(i)]; }
    QRadioButton* optCli(int i) const { return m_optCli[size_t(i)]; }
    QCheckBox* chkCheCK(int i) const { return m_chk[size_t(i)]; }
    QCheckBox* check1() const { return m_check1; }
    SpinButton* sbCli() const { return m_sbCli; }
    SpinButton* spinButton1(int i) const { return m_spin[size_t(i)]; }
    QPushButton* cmdGrdCli(int i) const { return m_cmd[size_t(i)]; }
    QLabel* lbAllloc() const { return m_lbAllloc; }

    // The host's own counters, client filter, tick boxes and "Marriage" take the place of the
    // ones this widget made (which go): their clicks then reach this widget.
    void usaControlli(const std::array<QLabel*, 3>& lbRec, const std::array<QRadioButton*, 2>& optCli,
                      const std::array<QCheckBox*, kTipiSforamento>& chkCheCK, QCheckBox* check1);

    // Load: the tick boxes from CHKPERS0 .. CHKPERS2 ("S" or blank ticks), sort by name, the
    // list rebuilt when empty, position 0 and the count.
    void carica();
    // While set, the tick boxes' clicks do nothing (the screen sets them itself).
    void impostaCaricamento(bool si) { m_caricamento = si; }

    // ---- the routines of the list ----
    void CaricaElencoClienti();
    void FiltraElencoClienti();
    void ContaClientiOltreLimiti();
    void PosizioneCliente();
    // No client chosen after the list changed: position 1 on the first row, or 0 when empty.
    void DalPrimoCliente();
    void AggiornaNavigazione();
    void SpostaCliente(MossaCliente mossa);
    // AnalisiAutomatica after the confirmation; conAnnulla shows "&ANNULLA" (annulla) meanwhile.
    void AnalisiAutomatica(QPushButton* annulla = nullptr);
    void annulla() { m_annulla = true; }
    void StampaElencoClienti();
    // The balance-deviation print: "CkScSald.rpt" over ChkVarSaldi.
    static void StampaMandatiNeiLimiti();

    // The list panel: shown or hidden ("&Elenco"); chiudi(true) also gives back the
    // parameters panel and the client menus ("CHI&UDI ELENCO", "&Elenco").
    void apri();
    void chiudi(bool completo);
    bool aperto() const;

    // The allocation exposed or hidden: boxes 3 and 4 ticked with it, "ALC" shown with it.
    void impostaAllocazione(bool esposta);
    // The balance-deviation option: "Mandati" and "Saldo" ticked, "Gruppi" clear; cleared, the
    // states of CHKPERS0 .. CHKPERS2 back (no ini write, no count).
    void impostaScostamentoSaldo(bool si);

    // State the screen reads.
    SpunteControllo spunte() const;
    bool soloOltre() const;
    bool inBatch() const { return m_batch; }
    bool memorizzazione() const { return m_memorizza; }
    void impostaMemorizzazione(bool si) { m_memorizza = si; }
    int clientiElencati() const { return m_conteggio.totale; }
    int clientiOltre() const { return m_conteggio.oltre; }
    int posizione() const { return m_posizione.posizione; }
    const OrdineElencoClienti& ordine() const { return m_ordine; }
    // The state the batch runs on (the screen fills its choices before AnalisiAutomatica).
    StatoAnalisiPersonalizzazione* statoAnalisi = nullptr;
    int fineBatch = 0;  // the to-date of the screen

    // The keys Alt+arrows forwarded by the screen: true when taken.
    bool tastoAlt(int tasto);

signals:
    // A batch ended (the host restores its client and runs the "Marriage" handling).
    void batchFinito(const EsitoAnalisiTuttiClienti& esito);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void creaPannello();
    void creaContatori();
    void creaParametri();
    void optCliClick();
    void chkCheCKClick(int i);
    void check1Click();
    void navigazione(MossaCliente mossa);
    void scegliDallaGriglia();
    void premutaIntestazione(int colonna, Qt::MouseButton pulsante);
    SorgenteElencoClienti sorgente() const;
    void saltaControllo(bool si) const;

    GriglieAnalisi* m_griglie;
    bool m_rendimento;
    GanciElencoClienti m_ganci;

    QWidget* m_pannello = nullptr;
    QWidget* m_contatori = nullptr;
    QWidget* m_parametri = nullptr;
    QTableView* m_griglia = nullptr;
    QSqlQueryModel* m_modello = nullptr;
    StileGriglia* m_stile = nullptr;
    QLabel* m_lbAllloc = nullptr;
    QLabel* m_lbAlcPrf = nullptr;
    std::array<QPushButton*, 2> m_cmd{};
    std::array<QLabel*, 3> m_lbRec{};
    SpinButton* m_sbCli = nullptr;
    std::array<SpinButton*, 2> m_spin{};
    std::array<QRadioButton*, 2> m_optCli{};
    std::array<QCheckBox*, kTipiSforamento> m_chk{};
    QCheckBox* m_check1 = nullptr;

    // The current client's name as the list last gave it (a row that cannot be read keeps it).
    QString m_nomeCliente;
    bool m_colonneImpostate = false;
    bool m_caricamento = false;
    bool m_batch = false;
    bool m_annulla = false;
    bool m_memorizza = false;
    bool m_soloOltreVisibile = false;
    ConteggioElencoClienti m_conteggio;
    PosizioneElencoClienti m_posizione;
    OrdineElencoClienti m_ordine;
    int m_ultimaColonna = 1;
    Qt::MouseButton m_ultimoPulsante = Qt::LeftButton;
    Qt::MouseButton m_pulsante = Qt::LeftButton;
};
