#pragma once
// "GESTIONE INDICI": the unit value of every product of one kind at one date, typed and stored
// in one transaction, carried values marked "#" in red, the order of the products set by
// dragging, and the export panel pctExport. The opener sets gCodFunzione: 10 dated indices of
// products of type N, any other value current prices of securities of type T (31/12/2199).
// gDatiVariati tells the opener that a value was written.

#include "market/Indici.h"
#include "platform/ui/Schermata.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TrascinaRighe;

class GesIndici : public Schermata {
    Q_OBJECT
public:
    explicit GesIndici(QWidget* parent = nullptr);
    ~GesIndici() override;

    bool caricamentoFallito() const { return m_fallito; }
    ModoIndici modo() const { return m_modo; }
    const QVector<RigaIndici>& righe() const { return m_righe; }
    bool inOrdinamento() const { return m_ordinamento; }

    // The full reload of an activation: missing order rows, rows in the saved order, values.
    void ricarica();

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void costruisciExport();
    void riempiRighe();
    void caricaValori(VarianteCarico variante);
    void mostraRighe();
    void mostraRiga(int r);
    void scriviData(int data, int primo);
    int dataDaiBox(int primo) const;
    bool controllaBox(int box);
    void erroreBox(int numero, const QString& testo, int focus);
    void spin(int indice, bool su);
    // A value (or currency) the user confirmed in a cell: rounded, shown and marked "M" when changed.
    void valoreDigitato(int riga, int colonna, const QString& testo);
    void statoNavigazione();
    void chiudiEditor();
    void conferma();
    void ripristina();
    void modificaTutti();
    void riordina();
    void nascondiExport();
    void prodotti();
    void valute();
    void perProdotto();
    void apriProdottoDellaRiga(int riga);
    void apriExport();
    void esporta();
    void chiudiExport();
    void scegliFile();
    void calendario(int indice);
    void sceltaProdotto();
    void scorri();

    QTableWidget* tdbgCambi = nullptr;
    QFrame* pctData = nullptr;
    QLineEdit* Txt[11] = {};  // 1-3 shown date, 4-6 first date, 7-9 last date, 10 product
    QLabel* LabData = nullptr;
    QPushButton* Cmdc[5] = {};
    QPushButton* CmdApp[2] = {};
    QPushButton* CmdExp = nullptr;
    QPushButton* cmdPerProd = nullptr;
    QLabel* LbOrdina = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    std::unique_ptr<TrascinaRighe> m_trascina;
    // Export panel.
    QFrame* pctExport = nullptr;
    QLabel* lbStampe = nullptr;
    QPushButton* cmdData[3] = {};
    QLineEdit* MerDes = nullptr;
    QPushButton* lbFilExp = nullptr;
    QPushButton* CmdExport[2] = {};

    QVector<RigaIndici> m_righe;
    ModoIndici m_modo = ModoIndici::Datati;
    int m_data = 0;
    bool m_fallito = false;
    bool m_ordinamento = false;
    bool m_saltaRicarica = false;
    bool m_uscita = false;
    bool m_caricando = false;
    bool m_posizionata = false;
    QString m_entrata[11];
    FileEsportazione m_file;
};
