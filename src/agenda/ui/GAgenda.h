#pragma once
// "Gestione degli Appuntamenti ai Clienti": the appointments of a day (tdbgAgenda) or of its
// Monday-to-Sunday week (tdbgWeek) on half-hour slots, the moves between days, the appointment
// panel (pctGest) with its checks and the intervention picker, the pop-up menu (delete, cut,
// copy, new, paste, the states, memorise the date), and the two floating lists of the month's
// periodic templates and of the suspended appointments. What it writes goes through
// agenda/Agenda.h; an appointment open in the panel keeps its row until the confirmation
// writes the new one.

#include "agenda/Agenda.h"
#include "platform/ui/Schermata.h"

#include <QList>
#include <QStringList>

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSqlQueryModel;
class QTableView;
class QTableWidget;
class StileGriglia;

class GAgenda : public Schermata {
    Q_OBJECT
public:
    // Loads the screen on gDataDa (hidden): gNumErrore 9 when the appointments cannot be opened.
    explicit GAgenda(QWidget* parent = nullptr);
    ~GAgenda() override;

    // ---- What the tests and the opener read ----
    int giornoMostrato() const;
    QString oraScelta() const { return m_oraScelta; }
    double momentoScelto() const;
    bool vistaGiorno() const;
    int modoAppunti() const { return m_modo; }
    const AppuntamentoAgenda& appuntamento() const { return m_appuntamento; }
    const QList<QStringList>& celleSettimana() const { return m_celle; }
    bool pannelloAperto() const;
    FlexGrid* grigliaGiorno() const { return m_giorno; }
    FlexGrid* grigliaSettimana() const { return m_settimana; }
    QTableView* lista(int n) const { return m_tdbgExtra[n]; }
    QTableWidget* grigliaInterventi() const { return m_tdbg2; }
    QMenu* menuBase() const { return m_muaBase; }
    QMenu* menuExtra() const { return m_muaExtra; }
    const QList<AppuntamentoAgenda>& sospesiLetti() const { return m_sospesiLetti; }
    const OrdineListeAgenda& ordineListe() const { return m_ordine; }

    // ---- Commands ----
    void oggi();
    void cambiaVista();
    void SelezionaOra(const QString& ora);
    // A press of a mouse button on a grid, as the grids report it.
    void premutoGiorno(int riga, int colonna, Qt::MouseButton pulsante);
    void premutoSettimana(int riga, int colonna, Qt::MouseButton pulsante);
    void doppioClicGiorno(int riga, int colonna);
    void doppioClicSettimana(int riga, int colonna);
    void NuovoAppuntamento();
    void conferma();
    void annulla();
    void elimina();
    void sposta();
    void copia();
    void incolla();
    void cambiaStato(const QString& stato);
    void MemorizzaData();
    // The lists: a press on a row or a heading (riga -1), a double click, "&Nuovo ", "&CHIUDI".
    void premutoLista(int n, int riga, int colonna, Qt::MouseButton pulsante);
    void doppioClicLista(int n, int riga);
    void nuovoDaModello();
    void chiudiSospesi();
    void AggiornaAgenda();
    void CaricaListaAgenda(int n);

protected:
    bool keyPreviewPrima(QKeyEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void costruisciPannello();
    void costruisciInterventi();
    void costruisciListe();
    void costruisciMenu();
    bool ApriTabellaAppuntamenti();
    void ImpostaDataAgenda(int giorno);
    void CaricaGiorno();
    void CaricaSettimana();
    void coloraGiorno();
    void IntestaSettimana();
    void evidenziaColonna(int colonna);
    void ricaricaVista();
    bool LeggiRigaGiorno(int riga);
    bool LeggiCellaSettimana(int riga, int colonna);
    void ImpostaMenuAgenda();
    void mostraMenu(bool conAppuntamento, Qt::MouseButton pulsante, const QPoint& dove);
    void MostraPannello(bool mostra);
    void apriAppuntamento();
    void PulisciAppuntamento();
    bool VerificaCampoAgenda(int n);
    void SegnalaErroreAgenda(int n);
    bool LeggiIntervento();
    void RicercaCampoAgenda(int n);
    void boxEntrato(int n);
    bool dataLasciata(int n);
    void scegliIntervento(int riga);
    void riempiInterventi();
    void mostraEtichetteAppunti(const QString& modo, const QString& testo, qint32 colore);
    void mostraTips(int riga, int colonna);
    void collocaListe();
    void impostaModo(int modo);
    void mostraErroreScrittura(const EsitoDb& e);
    void scrittoAgenda();
    void mostraLista(int n, bool mostra);
    void scegliOpzione(int i);
    void salvaLarghezze();
    int numeroBox(const QObject* o) const;
    QString testoAllarme(double minuti, int* unita) const;

    // Main area.
    QWidget* m_pctAgenda = nullptr;
    QLineEdit* m_txt[12] = {};  // 1-3 the date, 6-11 the panel
    QPushButton* m_cmdData = nullptr;
    QComboBox* m_cmbOre = nullptr;
    QPushButton* m_cmdOggi = nullptr;
    QComboBox* m_cmbDate = nullptr;
    QPushButton* m_cmdWekDay = nullptr;
    QCheckBox* m_chkQuali[2] = {};
    QPushButton* m_cmdBase = nullptr;
    QLabel* m_label1 = nullptr;
    QScrollBar* m_hscroll = nullptr;
    QLabel* m_lbModo = nullptr;
    QLabel* m_lbCut = nullptr;
    QPushButton* m_cmdClosAll = nullptr;
    FlexGrid* m_giorno = nullptr;
    FlexGrid* m_settimana = nullptr;

    // Appointment panel.
    QFrame* m_pctGest = nullptr;
    QComboBox* m_cmbStato = nullptr;
    QComboBox* m_cmbAllarm = nullptr;
    QPushButton* m_cmdCli[2] = {};

    // Intervention picker.
    QFrame* m_pctAzioni = nullptr;
    QTableWidget* m_tdbg2 = nullptr;
    QPushButton* m_cmzAzioni[2] = {};

    // Lists.
    QFrame* m_pctExtra[2] = {};
    QLabel* m_lbTitExtra[2] = {};
    QPushButton* m_cmdClose[2] = {};
    QTableView* m_tdbgExtra[2] = {};
    QSqlQueryModel* m_datiExtra[2] = {};
    StileGriglia* m_stileExtra[2] = {};
    QLabel* m_lbSize[2] = {};
    QRadioButton* m_option1[3] = {};

    // Week tips.
    QFrame* m_pctTips = nullptr;
    QLabel* m_lbTip[7] = {};

    QMenu* m_muaBase = nullptr;
    QAction* m_voce[5] = {};  // Elimina, Sposta, Copia, Genera, Incolla
    QList<QAction*> m_voceStato;
    QMenu* m_muaExtra = nullptr;

    AppuntamentoAgenda m_appuntamento;
    // The key the panel was opened on: the row stays in the table until the confirmation.
    bool m_aperto = false;
    AppuntamentoAgenda m_originale;
    int m_modo = 0;
    QString m_oraScelta;
    int m_lunedi = 0;
    QList<QStringList> m_celle;
    QList<AppuntamentoAgenda> m_sospesiLetti;
    OrdineListeAgenda m_ordine;
    int m_boxCorrente = 0;
    bool m_caricando = false;
    bool m_confermando = false;
    // The intervention code box 8 held when it was last checked or filled: the confirm's check
    // of an unchanged code keeps the note typed since.
    QString m_interventoVerificato;
    bool m_notaDopoIntervento = false;  // the note typed since box 8 was last typed into
    bool m_ricercaInCorso = false;
    bool m_nessunaScelta = false;  // the name list closed without a choice
    int m_tipsAttivi = 0;
    int m_tipsRiga = -1;
    int m_tipsColonna = -1;
    int m_ultimaColonnaTips = -1;
    int m_ridimensiona = -1;  // the list whose bar is pressed
    bool m_tabellaAperta = false;
    qint32 m_clienteApertura = 0;
    int m_periodoApertura = 0;
    QStringList m_entrata;  // the texts of the boxes on entering (Ctrl+R)
};

// Opens the agenda on the day (as the planning list does): loaded hidden, dropped when the
// appointments could not be opened, otherwise shown modally. True when it wrote something, so
// that the opener refreshes.
bool ApriAgenda(int giorno, QWidget* parent = nullptr);
