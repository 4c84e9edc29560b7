#pragma once
// "Gestione cambi": the rates of the managed currencies at one date, typed and stored at once
// (modes 1 and 2), or the currency picker (mode 3). The opener sets gModoCambi, gDataIndice,
// gNumErrore (above 0: read only) and, in mode 3, gCodScelto = ""; after a pick gCodScelto holds
// the currency's code. The rows are reordered by dragging with Ctrl held.

#include "market/Cambi.h"
#include "platform/ui/Schermata.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TrascinaRighe;

class GesCambi : public Schermata {
    Q_OBJECT
public:
    explicit GesCambi(QWidget* parent = nullptr);
    ~GesCambi() override;

    // The load could not open TabCambi: the screen closes itself when activated.
    bool caricamentoFallito() const { return m_fallito; }
    int dataSchermo() const { return m_data; }
    const QVector<RigaCambio>& righe() const { return m_righe; }

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void caricaValute();
    void riempiCambi();
    void mostraRighe();
    void dimensiona();
    bool controllaData(int box);
    void spin(bool avanti);
    void conferma();
    void monete();
    void scegli();
    void spostaRiga(int da, int a);
    void cellaCambiata(int riga, int colonna);
    void scriviData(int data);

    QLineEdit* m_txt[4] = {};  // 1 day, 2 month, 3 year
    QWidget* m_spin = nullptr;
    QToolButton* m_spinSu = nullptr;
    QToolButton* m_spinGiu = nullptr;
    QPushButton* m_cmdRp[3] = {};
    QTableWidget* m_griglia = nullptr;
    QLabel* m_label2 = nullptr;
    std::unique_ptr<TrascinaRighe> m_trascina;

    QVector<RigaCambio> m_righe;
    int m_modo = 0;
    int m_data = 0;
    bool m_solaLettura = false;
    bool m_fallito = false;
    bool m_caricando = false;
    bool m_uscita = false;
    bool m_mostraRighe = false;
    bool m_posizionata = false;
    QString m_valoreEntrata[4];
    QWidget* m_boxErrore = nullptr;  // where the last failed date check sent the focus
    int m_altezzaMassima = 0;  // pixels from the grid's top to the bottom of the window at load
};
