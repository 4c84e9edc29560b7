#pragma once
// "GESTIONE DELLE VISITE AI CLIENTI": the visits of gCodCliente over the work copy VisiteNBk,
// newest first, with the edit panel of one visit, the write-back at every confirmation (the moves
// handed on to the paired clients), the change between visits ("Relativi u.v."), the movements
// between two visits and the two prints. Hands back gNumErrore 1 when visits were written.

#include "agenda/RegistroVisite.h"
#include "platform/ui/Schermata.h"

#include <QList>
#include <QString>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;
class QWidget;
class StatusBar;

class GesVisit : public Schermata {
    Q_OBJECT
public:
    explicit GesVisit(QWidget* parent = nullptr);
    ~GesVisit() override;

    // False when the work copy could not be built: the screen was told so and must not be shown.
    bool caricata() const { return m_caricata; }

    QLineEdit* txt(int n) const { return m_txt[n]; }
    QPushButton* cmdCli(int i) const { return m_cmdCli[i]; }
    QPushButton* command1() const { return m_command1; }
    QPushButton* cmdData() const { return m_cmdData; }
    QPushButton* cmdDataSld() const { return m_cmdDataSld; }
    QRadioButton* option1(int i) const { return m_option[i]; }
    QTableView* griglia() const { return m_griglia; }
    FlexGrid* grid1() const { return m_grid1; }
    QWidget* pctModifica() const { return m_pctModifica; }
    QGroupBox* fraVista() const { return m_vista; }
    StatusBar* statusBar1() const { return m_status; }
    QLabel* lbCod() const { return m_lbCod; }
    QLabel* lbCliente() const { return m_lbCliente; }
    const QList<SpostamentoVisita>& spostamenti() const { return m_spostamenti; }
    const QList<RigaDifferenzeVisite>& differenze() const { return m_differenze; }

    // A double click on a row of the absolute grid (0 the newest) and of the relative one (1 the
    // first under the header).
    void apriVisita(int riga);
    void movimentiTraVisite(int riga);

    void done(int r) override;

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void attivata() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void costruisci();
    bool CopiaVisiteLavoro();
    void AggiornaGrigliaVisite();
    void svuotaBox();
    void riempiBox(int n, const QString& testo);
    int ControllaCampoVisita(int n);
    void MostraErroreVisita(int n);
    bool controllaBox(int n);
    bool ScriviVisitaModificata();
    bool SalvaVisite();
    void comando(int indice);
    void mostraPannello(bool si);
    void pulsantiModifica(bool modifica, bool elimina);
    void ripristina();
    void calendario(bool saldo);
    void sceltaVista(int indice);
    void CalcolaDifferenzeVisite();
    void StampaVisiteAssolute();
    void StampaVisiteRelative();
    int numeroBox(const QObject* o) const;
    void spostaBox(int n, bool avanti);
    int dataTesti(int primo) const;
    void scriviData(int primo, int data);
    void erroreDatabase(const QString& testo, const EsitoDb& e);

    QLabel* m_lbCod = nullptr;
    QLabel* m_lbCliente = nullptr;
    QGroupBox* m_vista = nullptr;
    QRadioButton* m_option[2] = {};
    QTableView* m_griglia = nullptr;
    QSqlQueryModel* m_modello = nullptr;
    FlexGrid* m_grid1 = nullptr;
    QWidget* m_pctModifica = nullptr;
    QLineEdit* m_txt[14] = {};
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdDataSld = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdCli[5] = {};
    StatusBar* m_status = nullptr;

    qint32 m_cliente = 0;
    int m_abbinamento = 0;
    int m_boxCorrente = 0;
    bool m_riempimento = false;
    bool m_uscita = false;
    bool m_caricata = true;
    bool m_daGriglia = false;       // the visit in the panel was opened from the grid
    bool m_scritte = false;         // the work copy was written back during the run
    int m_dataVisita = 0;
    int m_dataSaldo = 0;
    int m_periodoPrima = 0;
    bool m_posizionata = false;
    QList<SpostamentoVisita> m_spostamenti;
    QList<RigaDifferenzeVisite> m_differenze;
};

// Opens the visit record of gCodCliente modally; gNumErrore tells whether visits were written.
void ApriVisiteCliente(QWidget* padre);
