#pragma once
// "GESTIONE APPUNTAMENTI": the planning list. For a period it lists the appointments and the
// periodic visits of the months chosen on its strip, with the clients paired to them, in one
// grid over the work table WprtAppunt; in client mode for the current client at the opening,
// in all mode for every client by province and place. From its rows the advisor changes,
// deletes and re-states appointments, turns periodic visits into appointments in the panel
// pctGest, opens the agenda, the client record and the client situation, and exports and prints
// the list. Which columns and kinds of rows show, and the row colours, are the layout settings.
// Opened only through ApriAppuntamenti.

#include "agenda/AzioniAppuntamenti.h"
#include "agenda/ElencoAppuntamenti.h"
#include "agenda/LayoutAppuntamenti.h"
#include "platform/ui/Schermata.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;
class StileGriglia;

// Loads the planning list on gCodCliente (0: all clients) and shows it modally when its load
// left gNumErrore at 0; otherwise drops it and clears gNumErrore.
void ApriAppuntamenti(QWidget* padre = nullptr);

class EleAppun : public Schermata {
    Q_OBJECT
public:
    explicit EleAppun(QWidget* parent = nullptr);
    ~EleAppun() override;

    enum class ModoPannello { Nuovo, Definizione, Modifica };

    QLineEdit* txt(int i) const { return i >= 1 && i <= 18 ? m_txt[i] : nullptr; }
    QLabel* lbMese(int i) const { return i >= 1 && i <= 12 ? m_lbMese[i] : nullptr; }
    QCheckBox* chkQuali(int i) const { return i >= 0 && i < 4 ? m_chkQuali[i] : nullptr; }
    QTableView* griglia() const { return m_griglia; }
    QFrame* pctGest() const { return m_pctGest; }
    QFrame* pctColonne() const { return m_pctColonne; }
    QFrame* pctAzioni() const { return m_pctAzioni; }
    QTableView* griglia2() const { return m_griglia2; }
    QWidget* pctBase() const { return m_base; }
    QComboBox* cmbTipo() const { return m_cmbTipo; }
    QComboBox* cmbStato() const { return m_cmbStato; }
    QMenu* menuAppuntamento() const { return m_menuApp; }
    QMenu* menuVisita() const { return m_menuVis; }
    QMenuBar* barraMenu() const { return m_barra; }

    qint32 clienteElenco() const { return m_cliente; }
    bool selezionato(int etichetta) const { return m_mesiSel[size_t(etichetta)]; }
    // The calendar month of label i (1 to 12).
    int meseEtichetta(int i) const;
    int righe() const { return m_righe; }
    const QString& codiceLayout() const { return m_codice; }
    const QString& colonne() const { return m_colonne; }
    const QString& quali() const { return m_quali; }
    const OrdineElencoAppuntamenti& ordine() const { return m_ordine; }
    quint32 colore(int i) const { return m_colori[size_t(i)]; }
    ModoPannello modoPannello() const { return m_modo; }

    // The user's entries, as the screen's controls call them.
    void CostruisciElencoAppuntamenti();
    void OrdinaElencoAppuntamenti();
    void cliccaMese(int etichetta, Qt::KeyboardModifiers tasti);
    void titoloPremuto(int colonna, Qt::MouseButton pulsante);
    // A press on data row r (0 = the first shown) at grid column c.
    void rigaPremuta(int riga, int colonna, Qt::MouseButton pulsante);
    void doppioClic();
    void ApriPannelloAppuntamento(ModoPannello modo);
    void confermaPannello();
    void EsportaElencoAppuntamenti();
    void StampaElencoAppuntamenti();
    void apriAgenda(bool daMenu);
    void apriLayout();
    void confermaLayout();
    void abbandonaLayout();
    void scegliColore(int i);
    void scegliLayout(const QString& codice);

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void attivata() override;
    void done(int r) override;

private:
    void costruisciPannelloGestione();
    void costruisciPannelloColonne();
    void costruisciPannelloAzioni();
    QWidget* frecce(const QString& nome, const std::function<void(bool)>& su);
    void impostaModo();
    void selezioneIniziale();
    void captionMesi();
    void mostraMesi();
    void dateDaMesi();
    void spin(int bottone, bool avanti);
    void calendario(int bottone);
    void ricercaFiltro(int box);
    void ricercaCliente();
    void apriPicker();
    void prendiAzione();
    void chiudiPicker();
    void spostaBox(QLineEdit* da, bool avanti);
    bool ControllaCampoAppuntamenti(int n);
    bool errore(int n, int box);
    void ApplicaLayoutAppuntamenti(bool conTitolo);
    void RiempiLayoutAppuntamenti();
    void leggiStati();
    void cambiaStato(const QString& codice);
    void cancellaAppuntamento();
    void cancellaAssistenza();
    void opzioneCambiata(int i);
    void chiudiPannello();
    void datiCliente();
    void grigliaFuoco();
    bool cancellaLayout();
    bool apriSchermata(const QString& nome);
    QLineEdit* boxDelFocus() const;
    int numeroBox(const QObject* o) const;
    ChiaveAppuntamento chiaveRiga() const;
    int dataBox(int primo) const;
    void scriviData(int primo, int data);

    // Controls.
    QMenuBar* m_barra = nullptr;
    QWidget* m_base = nullptr;
    QLineEdit* m_txt[19] = {};
    QWidget* m_spin[2] = {};
    QPushButton* m_cmdData[2] = {};
    QPushButton* m_cmdR[2] = {};
    QPushButton* m_cmdAna = nullptr;
    QLabel* m_lbCliCod = nullptr;
    QLabel* m_lbCliNom = nullptr;
    QLabel* m_lbMese[13] = {};
    QCheckBox* m_chkQuali[4] = {};
    QPushButton* m_cmdColor[4] = {};
    QTableView* m_griglia = nullptr;
    QSqlQueryModel* m_modello = nullptr;
    StileGriglia* m_stile = nullptr;
    QMenu* m_menuApp = nullptr;
    QMenu* m_menuVis = nullptr;
    QList<QAction*> m_azioniStato;
    QAction* m_cancellaAssistenza = nullptr;
    QAction* m_menuAgenda = nullptr;
    // The appointment panel.
    QFrame* m_pctGest = nullptr;
    QLabel* m_lbGesApp = nullptr;
    QLabel* m_lbGweek = nullptr;
    QComboBox* m_cmbStato = nullptr;
    QPushButton* m_cmdCli[2] = {};
    QPushButton* m_cmdDataA = nullptr;
    // The intervention picker.
    QFrame* m_pctAzioni = nullptr;
    QTableView* m_griglia2 = nullptr;
    QSqlQueryModel* m_modelloAzioni = nullptr;
    QPushButton* m_cmzAzioni[2] = {};
    // The layout panel.
    QFrame* m_pctColonne = nullptr;
    QComboBox* m_cmbTipo = nullptr;
    QCheckBox* m_chkColonna[kColonneLayoutAppuntamenti] = {};
    QPushButton* m_command1[2] = {};

    // State.
    qint32 m_cliente = 0;
    QString m_prefisso;
    int m_dal = 0, m_al = 0;
    int m_primoMese = 1;
    std::array<bool, 13> m_mesiSel{};
    int m_righe = 0;
    QString m_codice, m_colonne, m_quali;
    QString m_codicePrima, m_colonnePrima, m_qualiPrima;
    std::array<quint32, 4> m_colori{};
    bool m_layoutDisponibili = false;
    OrdineElencoAppuntamenti m_ordine;
    ClausoleElencoAppuntamenti m_clausole;
    // The row last pressed.
    struct RigaElenco {
        qint32 cliente = 0;
        QString tipo;
        double data = 0;
        QString codice, testo, stato, colore;
        int riga = -1, colonna = -1;
    } m_riga;
    int m_dataProposta = 0;
    ModoPannello m_modo = ModoPannello::Nuovo;
    qint32 m_clientePannello = 0;
    QString m_allIngresso[19];
    bool m_caricamento = false;
    bool m_chiudi = false;
    bool m_pressoInterventi = false;
};
