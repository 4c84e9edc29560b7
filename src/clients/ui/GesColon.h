#pragma once
// "LAYOUT ELENCHI": the column editor of the lists that have layouts. The opener sets
// gChiaveElenco and gNomeLayout; on close gNomeLayout holds the layout box's name and
// gLayoutCambiato tells whether the list must rebuild its columns.

#include "clients/Layout.h"
#include "platform/ui/Schermata.h"

#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class GesColon : public Schermata {
    Q_OBJECT
public:
    explicit GesColon(QWidget* parent = nullptr);

    // The selected columns in display order.
    QStringList colonneSelezionate() const { return m_selezionate; }

    // Drag positions: no target, over the grid but on no row.
    static constexpr int kNessuno = -99;
    static constexpr int kGrigliaSenzaRiga = -1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Bersaglio { Nessuno, Riga, GrigliaVuota, Lista };

    void riempi();
    void caricaLayout(const QString& nome);
    void applica(const QString& campi, int colonneFisse);
    void mostraSelezionate();
    void aggiungiColonna(const QString& nome);
    void conferma();
    void elimina();
    void testoCambiato(const QString& testo);

    Bersaglio bersaglio(const QPoint& globale, int* riga) const;
    void inizioTrascinamento(int riga);
    void durante(const QPoint& globale);
    void rilascio(const QPoint& globale);
    void avviso(const QString& testo);

    QString chiave() const { return gChiaveElenco; }

    TabellaColonne m_tabella;
    QStringList m_selezionate;

    QComboBox* m_cmbLayout = nullptr;
    QLineEdit* m_text1 = nullptr;
    QListWidget* m_list1 = nullptr;
    QTableWidget* m_griglia2 = nullptr;
    QPushButton* m_tutto = nullptr;
    QPushButton* m_comandi[3] = {};
    QFrame* m_ldrag2 = nullptr;
    QLabel* m_avviso = nullptr;

    int m_trascinata = kNessuno;  // the row picked up
    int m_sotto = kNessuno;       // the row under the mouse during a drag
    int m_ultimaPassata = kNessuno;
    bool m_riempita = false;
    bool m_caricando = false;
};
