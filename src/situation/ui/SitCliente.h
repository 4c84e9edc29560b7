#pragma once
// "SIT. MANDATI": the situation of one client by mandate. The opener sets gCodCliente (0: the
// advisor types a client), gDataDa and gDataA (0: the screen's defaults), gMarriage and
// gAncheChiusi and shows it modally. The screen keeps what it chose and what the engines
// computed in one StatoSituazione; each computation goes through ElaboraSituazione
// (extraction, valuation, then the grid fill). At close gDatiVariati tells the opener whether a
// screen opened from here changed data.

#include "app/BlocchiLavoro.h"
#include "platform/ui/Schermata.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/BuoniCattivi.h"
#include "situation/StatoSituazione.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class StileGriglia;
class GrigliaSituazioneVista;
class PannelloStampe;
class PannelloEsporta;

class PannelloMemoSituazione;

class SitCliente : public Schermata {
    Q_OBJECT
public:
    explicit SitCliente(QWidget* parent = nullptr);
    ~SitCliente() override;

    StatoSituazione& stato() { return m_stato; }
    const StatoSituazione& stato() const { return m_stato; }

    QLineEdit* txt(int i) const { return (i >= 1 && i <= 11) ? m_txt[i] : nullptr; }
    QPushButton* cmdData(int i) const { return (i >= 0 && i <= 2) ? m_cmdData[i] : nullptr; }
    QCheckBox* checkClose() const { return m_checkClose; }
    QCheckBox* chkMarry() const { return m_chkMarry; }
    QCheckBox* chkVisita() const { return m_chkVisita; }
    QComboBox* combo1() const { return m_combo1; }
    QPushButton* cmdVisite() const { return m_cmdVisite; }
    QPushButton* cmdRp() const { return m_cmdRp; }
    QPushButton* cmdSquad() const { return m_cmdSquad; }
    QPushButton* cmdEspSaldi() const { return m_cmdEspSaldi; }
    QListWidget* listSquad() const { return m_listSquad; }
    QTableView* tdbGrid1() const { return m_tdbGrid1; }
    QLabel* msgAspetta() const { return m_msgAspetta; }
    QLabel* lbAbbin() const { return m_lbAbbin; }
    QLabel* lbTeam() const { return m_lbTeam; }
    QMenuBar* barraMenu() const { return m_barra; }
    // A menu entry (or a menu's own entry) by its name: "Msc_gesCli", "Msc_Varie".
    QAction* voce(const QString& nome) const;

    // The place of the situation grid: a frame with an empty layout, hidden until the grid is
    // filled. The grid's widget goes into it and hands its fill to impostaRiempiGriglia.
    QFrame* postoGriglia() const { return m_postoGriglia; }
    void impostaRiempiGriglia(std::function<void()> riempi) { m_riempiGriglia = std::move(riempi); }
    // The grid with its totals, pies and mandate panels.
    GrigliaSituazioneVista* griglia() const { return m_griglia; }

    // Extracts the client's movements again (estrai) and values them; the grid is filled by the
    // valuation. The one way every handler of the screen computes.
    void ElaboraSituazione(bool estrai);
    // The grid filled again from the last valuation (a change of the base currency).
    void RiempiGrigliaSituazione();

    void MostraTitoloCliente();
    void MostraDatiCliente();
    void CaricaInterventiCliente();
    void AbilitaMenuSituazione();
    void PulisciSituazione();
    void EvidenziaDataVisita(const QString& flag);
    void ImpostaTipiCampo();

    // A panel of the screen that takes its keys while shown: all swallowed, or Enter as Tab.
    void aggiungiPannello(QWidget* pannello, bool invioComeTab);

    // The entries that open other screens with what they hand over.
    void ApriPensioni();
    void ApriCopiaMan(int modo);
    void ApriCopiaMov();
    void ApriAppuntamenti();
    void ApriVisite(bool conCliente);
    void ApriRendimentoAnnuo();
    // The visit snapshot of gCodCliente; saldoProprio: its own closing value in place of the
    // situation's total (a group member's snapshot).
    void RegistraFotografiaVisita(bool saldoProprio = false);

    // The statement or the movement details of the computed situation, by the print panel's
    // choices; the member loop of the group (1) or the pairing (2), each member computed first.
    void StampaEstrattoConto();
    void StampaPerComponenti(int genere);
    PannelloStampe* pannelloStampe() const { return m_pannelloStampe; }

    // The balance export: its settings, its panel and the three exports ("XLS", "CSV", "RDM");
    // the average yield with its checks (also after a typed client's first valuation).
    void LeggiParametriEsportazione();
    void ApriPannelloEsporta();
    void ChiudiPannelloEsporta();
    void ScegliFileEsportazione();
    void EsportaSaldi(const QString& modo);
    void CalcolaRendimento();
    PannelloEsporta* pannelloEsporta() const { return m_pannelloEsporta; }

    // The grid's cells to "expsxc" + client + ".csv"; the pies (the panel, or "torta.csv" with
    // the chart workbook for a single pie).
    void EsportaGriglia();
    void Torte();
    void EsportaTorta();
    // "S&torico...": the name panel of "&Memorizza", the store of the grid, the viewer of
    // "&Richiama".
    void ApriMemorizza();
    void MemorizzaSituazione(const QString& nome);
    void ApriStorico();
    PannelloMemoSituazione* pctMemo() const { return m_pctMemo; }

    // The related clients: "S" the members of the client's group, any other kind the clients
    // paired with it; a member picked becomes the client, "&GRUPPO" values the whole group.
    void ElencoClientiGruppo(const QString& tipo);
    void CalcolaSituazioneGruppo();
    QFrame* pctSquad() const { return m_pctSquad; }

    // The asset-class report ("&7)"): StampaBuoniCattivi() with the print panel's choices, or
    // with the choices given.
    void StampaBuoniCattivi();
    void StampaBuoniCattivi(ParametriBuoniCattivi p);

    // Prints of the computed situation without the print panel.
    void StampaInteressiMedi();
    void StampaMandatiProdotti();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void creaControlli();
    void creaMenu();
    QAction* nuovaVoce(QMenu* menu, const QString& nome, const QString& testo, std::function<void()> azione,
                       int tasto = 0);
    void carica();
    void impostaGanci();
    void collegaGriglia();

    // The boxes into the state and back (the engines read and write the state's date texts).
    void statoDaiBox();
    void boxDalloStato();
    qint32 codiceBox() const;
    // A screen opened from here reported changed data: valued again on the same working table.
    void ricalcolaSeVariato();
    // No valued situation on view (the boxes do not show its period, or its copy failed).
    void NascondiSituazione();

    void entraInCampo(int i);
    void focusEntrato(int i);
    bool focusLasciato(int i);
    bool verificaCampo(int i);
    bool mostraErroreCampo();
    void nuovoCliente(bool daCodice);
    void campoSuccessivo();
    void campoPrecedente();
    void apriRicercaCampo();
    void calendario(int indice);
    void nettoLordo();
    bool pannelloAperto(bool* invioComeTab) const;
    void cambiaValuta();
    // Entries "&1)" to "&6)" of "&Stampe...": the print panel set up for the kind of print.
    void vocePannelloStampe(int voce);
    // The last-visit boxes are in red: a visit is being set.
    bool visitaInImpostazione() const;
    void EsportaSaldiRendimentoMedio(const QString& file, std::vector<SaldoProdottoExpo>& saldi);
    void apriSquadra();
    void scegliCointestatario(const QString& riga);

    // Menu and button handlers.
    void visita();
    void appuntamento();
    void intervento();
    void gestioneAnagrafica();
    void tipoElenco();
    void indiciTitoli();
    void visite();
    void personalizzazione();

    StatoSituazione m_stato;
    QLineEdit* m_txt[12] = {};
    QString m_allIngresso[12];  // each box's text when it got the focus
    QPushButton* m_cmdData[3] = {};
    QCheckBox* m_checkClose = nullptr;
    QCheckBox* m_chkMarry = nullptr;
    QCheckBox* m_chkVisita = nullptr;
    QComboBox* m_combo1 = nullptr;
    QPushButton* m_cmdVisite = nullptr;
    QPushButton* m_cmdRp = nullptr;
    QPushButton* m_cmdSquad = nullptr;
    QPushButton* m_cmdEspSaldi = nullptr;
    QListWidget* m_listSquad = nullptr;
    QFrame* m_pctSquad = nullptr;
    QTableView* m_tdbGrid1 = nullptr;
    QSqlQueryModel* m_interventi = nullptr;
    StileGriglia* m_stileInterventi = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_lbAbbin = nullptr;
    QLabel* m_lbTeam = nullptr;
    QFrame* m_postoGriglia = nullptr;
    GrigliaSituazioneVista* m_griglia = nullptr;
    PannelloStampe* m_pannelloStampe = nullptr;
    PannelloEsporta* m_pannelloEsporta = nullptr;
    ParametriEsportazioneSaldi m_parametriEsportazione;
    PannelloMemoSituazione* m_pctMemo = nullptr;
    QWidget* m_pctBase = nullptr;
    QMenuBar* m_barra = nullptr;
    QList<QAction*> m_voci;
    std::function<void()> m_riempiGriglia;
    struct Pannello {
        QPointer<QWidget> widget;
        bool invioComeTab = false;
    };
    QList<Pannello> m_pannelli;
    bool m_conCliente = false;  // opened with a current client
    bool m_grigliaConRighe = false;  // the last computation filled the grid with rows
    bool m_periodoRifiutato = false;  // hidden after a refused date: the next date taken values again
    // The situation's work tables, held while the screen is open.
    BloccoLavoro m_blocco;
};
