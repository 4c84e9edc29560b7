#pragma once
// "SITUAZIONE PER ANNO DEL CLIENTE": the yearly return of one client (RendimentoAnnuo.h) in a
// grid over PrtCorpo, printed with the report "SitAnnua". Opened modally with gCodCliente set
// (the client boxes are then disabled) or without a client (the advisor names one). While open
// it changes gMarriage and gAncheChiusi ("Chiusi" starts ticked) and puts them back at close;
// the Netto/Lordo choice stays in gNettoLordo.

#include "platform/ui/Schermata.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class StileGriglia;

class SitAnnua : public Schermata {
    Q_OBJECT
public:
    explicit SitAnnua(QWidget* parent = nullptr);

    QLineEdit* txt(int i) const { return (i == 1 || i == 2) ? m_txt[i] : nullptr; }
    QCheckBox* check1() const { return m_check1; }
    QCheckBox* checkClose() const { return m_checkClose; }
    QComboBox* combo1() const { return m_combo1; }
    QPushButton* cmdRp(int i) const { return (i >= 0 && i <= 2) ? m_cmdRp[i] : nullptr; }
    QTableView* tdbGrid1() const { return m_grid; }
    QLabel* msgAspetta() const { return m_msgAspetta; }
    int primaData() const { return m_primaData; }
    int ultimaData() const { return m_ultimaData; }

    void ImpostaAnniCliente();
    void CalcolaRendimentoAnnuo();
    void StampaRendimentoAnnuo();

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void impostaTitolo();
    bool verificaCampoAnnuo(int i);
    void mostraErroreAnnuo(int n, int box);
    void cercaClienteAnnuo();
    void nettoLordo();
    void tipoElenco();
    void spostaBox(bool avanti);

    QLineEdit* m_txt[3] = {};
    QString m_allIngresso[3];
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_checkClose = nullptr;
    QComboBox* m_combo1 = nullptr;
    QPushButton* m_cmdRp[3] = {};
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_modello = nullptr;
    StileGriglia* m_stile = nullptr;
    QLabel* m_msgAspetta = nullptr;
    int m_primaData = 0;
    int m_ultimaData = 0;
    bool m_marriagePrima = false;
    bool m_chiusiPrima = false;
    int m_campoCorrente = 1;  // 1 code box, 2 name box, 0 the combo
    bool m_inCaricamento = false;
    bool m_saltaControllo = false;
};
