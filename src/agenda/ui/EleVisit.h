#pragma once
// " ELENCO DELLE VISITE AI CLIENTI": the clients with their latest visits side by side, one group
// per visit, filtered by the latest visit's period, closed or open clients and clients never
// visited, with the latest visit's or the current balance; header sorting, a layout panel kept in
// [EleVisit], the print, and from a row the client situation, the client record or the visit record.

#include "agenda/ElencoVisite.h"
#include "platform/ui/Schermata.h"

#include <QList>

class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class EleVisit : public Schermata {
    Q_OBJECT
public:
    explicit EleVisit(QWidget* parent = nullptr);
    ~EleVisit() override;

    QCheckBox* chkChiusi() const { return m_chkChiusi; }
    QCheckBox* chkNonVisitati() const { return m_chkNonVisitati; }
    QCheckBox* chkMarry() const { return m_chkMarry; }
    QCheckBox* chkCol(int i) const { return m_chkCol[i]; }
    QRadioButton* optSaldo(int i) const { return m_optSaldo[i]; }
    QRadioButton* optSort(int i) const { return m_optSort[i]; }
    QLineEdit* txt(int n) const { return m_txt[n]; }
    QPushButton* command1(int i) const { return m_command1[i]; }
    QPushButton* cmdLayOut(int i) const { return m_cmdLayOut[i]; }
    QWidget* pctLayOut() const { return m_pctLayOut; }
    QGroupBox* fraPeriodo() const { return m_fraPeriodo; }
    FlexGrid* grid1() const { return m_grid1; }
    QLabel* lbMsg() const { return m_lbMsg; }
    int gruppi() const { return m_gruppi; }
    const QList<RigaElencoVisite>& righe() const { return m_righe; }

    void EstraiVisite();
    void RiempiGrigliaVisite();
    // A mouse press on the grid, as the grid reports it (row 0 the header).
    void grigliaPremuta(int riga, int colonna, Qt::MouseButton pulsante);

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool keyPreviewPrima(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ImpostaIntestazioni();
    void LeggiPeriodoVisite();
    int ControllaCampoData(int n);
    bool controllaBox(int n);
    void calendario(int bottone);
    void StampaElencoVisite();
    void confermaLayout();
    void suggerimento(int riga, int colonna);
    bool saldoAttuale() const;

    QCheckBox* m_chkChiusi = nullptr;
    QCheckBox* m_chkNonVisitati = nullptr;
    QCheckBox* m_chkMarry = nullptr;
    QGroupBox* m_fraPeriodo = nullptr;
    QLineEdit* m_txt[7] = {};
    QPushButton* m_cmdData[2] = {};
    QPushButton* m_command1[4] = {};
    FlexGrid* m_grid1 = nullptr;
    QWidget* m_picture1 = nullptr;
    QLabel* m_lbMsg = nullptr;
    QWidget* m_pctLayOut = nullptr;
    QCheckBox* m_chkCol[5] = {};
    QRadioButton* m_optSaldo[2] = {};
    QRadioButton* m_optSort[3] = {};
    QPushButton* m_cmdLayOut[2] = {};

    int m_gruppi = 1;
    int m_da = 0;
    int m_a = 0;
    int m_colonnaOrdine = 0;
    bool m_discendente = false;
    bool m_saldoEstrazione = false;  // the balance option of the last extraction
    bool m_riempimento = false;
    QList<RigaElencoVisite> m_righe;
};
