#pragma once
// "SITUAZIONE FONDI PENSIONE": a client's pension funds over a period. Opened by the client
// situation with its client and period ("  (da altra funzione)", client boxes locked) or alone,
// maximised, waiting for a client. Every computation is the build of the working copy
// "MovPensione" (only when the client or the period changed) and the aggregation per fund into
// MovimentiFinti (CalcoloPensioni.h); changing Netto/Lordo or "chiusi" aggregates again only.

#include "pensions/DatiFondo.h"
#include "pensions/GrigliaPensioni.h"
#include "pensions/StatoPensioni.h"
#include "app/BlocchiLavoro.h"
#include "platform/ui/Schermata.h"

#include <QString>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class FlexGrid;
class PannelloMemoSituazione;

class Pensioni : public Schermata {
    Q_OBJECT
public:
    explicit Pensioni(QWidget* parent = nullptr);
    ~Pensioni() override;

    // The state the engines work on (client, period, options, results).
    const StatoPensioni& stato() const { return m_s; }
    bool fondiPensioneAperto() const { return m_fondiAperto; }
    int campoCorrente() const { return m_campoCorrente; }
    // The shared ini's [PARAMETRI] PesoIEoGen, for the percentages of the grid.
    double pesoSuSaldo() const { return m_pesoSuSaldo; }
    QLineEdit* txt(int n) const { return m_txt[size_t(n)]; }
    QMenu* menu(const QString& nome) const;

    // Build (when the client or period changed) and aggregate; the aggregation alone.
    void PreparaECalcola();
    void CalcolaFondi();
    void AggiornaDopoVariazioni();
    void ImpostaMenu();
    void CaricaInterventi();
    void LeggiPeriodo();
    void ImpostaPeriodoCliente();

    // The commands that leave the pension view (PensioniComandi.cpp).
    void ApriScheda();
    void DuplicaMandati(int modo);
    void DuplicaMovimenti();
    void ControlloPersonalizzazione();
    void ImpostaAppuntamento();
    void GestioneAnagrafica();
    void SituazioneCliente();

    // The grid (PensioniGriglia.cpp): columns of the layout in use, rows from MovimentiFinti, the
    // layout editor, the base-currency switch.
    void ApplicaLayout();
    void RiempiGrigliaFondi();
    void ScegliLayout();
    void CambiaValuta();
    int PosizioneColonna(int codice) const;
    const LayoutPensioni& layoutInUso() const { return m_layout; }
    const GrigliaFondi& ultimoRiempimento() const { return m_griglia; }
    FlexGrid* griglia() const { return m_grid1; }

    // The fund data panel (PensioniFondo.cpp), on gCodMandato.
    bool LeggiDatiFondo();
    void LeggiImportiFondo();
    // 0 the position cell of a mandate's row, 1 its fund cell, 99 anything else.
    int ColonnaDoppioClic(int riga, int colonna);
    const DatiFondoPensione& datiFondo() const { return m_fondo; }

    // The prints (PensioniStampa.cpp).
    void StampaFondiPensione();

    // The stored situations (PensioniMemoria.cpp): the grid as an "SfP" file under the name typed.
    void MemorizzaSituazioneFondi(const QString& nome);

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void carica();
    void costruisciControlli();
    void costruisciMenu(QMenuBar* barra);
    void pulisciVideo();
    bool lasciaCampo(int n);
    void verificaCampo(int n);
    void segnalaErrore();
    void entraCampo(int n);
    void apriRicercaCliente();
    void calendario(int lato);
    void sceltaNettoLordo();
    void cambiaChiusi();
    void interventi();
    void spostaCampo(bool avanti);
    bool campoDisponibile(int n) const;
    // The day, month and year of the two dates into the six period boxes.
    void scriviPeriodo(int da, int a);
    void testiDaRiquadri();
    // The client, the options and the period boxes into the state.
    void statoDaVideo();
    void riquadriDaTesti();
    void chiusura();
    void collegaComandi();
    // F3, F6, F9 and F11 while the "&Varie..." menu is shown; true when the key was used.
    bool tastoComando(int tasto);
    void costruisciPannelloFondo();
    void costruisciPannelloStampa();
    void doppioClicGriglia(int riga, int colonna);
    void apriPannelloFondo(int riga);
    void chiudiPannelloFondo();
    void confermaFondo();
    void ripristinaFondo();
    void mandatoFondo();
    void menuStampa(bool dettaglio);
    void confermaStampa();
    void apriMemoria();
    void richiamaSituazioni();

    StatoPensioni m_s;
    std::array<QLineEdit*, 18> m_txt{};
    std::array<QString, 18> m_testoFocus;
    QWidget* m_pctBase = nullptr;
    QWidget* m_pctNoteMand = nullptr;
    QLabel* m_lbNoteTit = nullptr;
    QLabel* m_lbFondo[6] = {};  // site, user name, password, start date, path, frequency
    QPlainTextEdit* m_note = nullptr;
    QPushButton* m_cmdFondo[4] = {};  // CONFERMA, RIPRISTINA, MANDATO, USCITA
    QLabel* m_lbStampe = nullptr;
    QAction* m_actStampa[2] = {};     // "&Situazione Fondi", "&Dettaglio movimenti"
    QString m_voceTipo = QStringLiteral("GLOBALE");
    LayoutPensioni m_layout;
    GrigliaFondi m_griglia;
    DatiFondoPensione m_fondo;
    QWidget* m_picture1 = nullptr;
    PannelloMemoSituazione* m_pctMemo = nullptr;
    QLineEdit* m_text1 = nullptr;
    QRadioButton* m_option1[2] = {};
    QComboBox* m_combo2 = nullptr;
    QPushButton* m_prtSI = nullptr;
    QPushButton* m_prtNO = nullptr;
    QPushButton* m_cmdData[2] = {};
    QComboBox* m_combo1 = nullptr;
    QCheckBox* m_checkClose = nullptr;
    QLabel* m_lbEta = nullptr;
    QPushButton* m_cmdRp = nullptr;
    FlexGrid* m_grid1 = nullptr;
    QTableWidget* m_tdbGrid1 = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QMenu* m_mnuScheda = nullptr;
    QMenu* m_mnuFoglio = nullptr;
    QMenu* m_mnuStorico = nullptr;
    QMenu* m_mnuStampe = nullptr;
    QMenu* m_mnuVarie = nullptr;
    QMenu* m_mnuLayout = nullptr;
    QAction* m_actSituazione = nullptr;

    bool m_fondiAperto = false;
    bool m_inCaricamento = false;
    bool m_calcoloIniziale = false;
    bool m_datiVariatiFigli = false;
    bool m_chiuso = false;
    bool m_nomeNonPreso = false;
    int m_campoCorrente = 1;
    int m_periodoScelto = 0;
    double m_pesoSuSaldo = 0;
    // The situation's work tables (MovPensione, MovimentiFinti), held while the screen is open.
    BloccoLavoro m_blocco;
};
