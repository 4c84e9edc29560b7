#pragma once
// "GESTIONE MANDATI ED INTESTATARI": the register of who holds which mandate. It lists the
// mandates of a client or the holder rows of the mandates whose code begins with a typed text,
// registers a client as holder (creating a new mandate), opens the characteristics of a
// mandate, lists the jointly held mandates and opens the quick holder update. Opened with
// gCodMandato set; it keeps the held tables Mandati, Cointestatari and Clienti open while it
// lives, for the characteristics screen that works on them.

#include "mandates/RegistroMandati.h"
#include "platform/ui/Schermata.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

class GesMand : public Schermata {
    Q_OBJECT
public:
    explicit GesMand(QWidget* parent = nullptr);

    QLineEdit* txt(int i) const { return m_txt[i]; } // 1 to 3
    QCheckBox* check1() const { return m_check; }
    QPushButton* cmdRt(int i) const { return m_cmdRt[i]; }
    QListWidget* lista() const { return m_lista; }
    QLabel* lbTit() const { return m_lbTit; }
    QWidget* tip() const { return m_tip; }
    // "C", "M", or blank before the first fill.
    QString modoLista() const { return m_modo; }
    // False when a held table stayed closed: the screen is not set up.
    bool caricato() const { return m_caricato; }
    int corrente() const { return m_corrente; }

    // The list fill of the boxes as they stand.
    void CaricaIntestatari();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void testoCambiato(int i);
    void boxEntrato(int i);
    bool boxLasciato(int i);
    bool controllaCampo(int i);
    bool messaggioErrore(int n);
    void ricerca(int i);
    void scegliRiga(QListWidgetItem* item);
    void mostraPulsanti(bool gestisci);
    void prologo();
    void gestisci();
    void registra();
    void modificaIntestatario();
    void fineAzione();
    void cointestati();
    void scriviBox(int i, const QString& t);

    QLineEdit* m_txt[4] = {};
    QCheckBox* m_check = nullptr;
    QPushButton* m_cmdRt[4] = {};
    QListWidget* m_lista = nullptr;
    QLabel* m_lbTit = nullptr;
    QWidget* m_tip = nullptr;
    ColonneRegistroMandati m_colonne;
    QString m_modo;
    QString m_allIngresso[4];
    int m_corrente = 1;
    int m_selezionata = -1;
    int m_larghezzaIniziale = 0;
    bool m_caricato = false;
    bool m_marcaBottone = false;
    bool m_marcaLista = false;
    bool m_scrivo = false;
};
