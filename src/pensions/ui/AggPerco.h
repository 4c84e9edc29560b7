#pragma once
// "GESTIONE PERCORSI DEI FONDI PENSIONE": the list of the pension funds' paths. A path is found
// by its first letters when the box is left, stepped through in name order, added when new and
// deleted. Opened by the mandate characteristics' "&Percorso", which reads its list again after.

#include "platform/ui/Schermata.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class AggPerco : public Schermata {
    Q_OBJECT
public:
    explicit AggPerco(QWidget* parent = nullptr);
    ~AggPerco() override;

    bool percorsiAperto() const { return m_aperto; }

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;

private:
    bool apriPercorsi();
    void codiceEntrato();
    bool codiceLasciato();
    void mostraPercorso(const QString& nome);
    void muoviti(bool avanti);
    bool conferma();
    void elimina();
    void reimposta();

    QLineEdit* m_cod1 = nullptr;
    QPushButton* m_muoviti[2] = {};
    QPushButton* m_cmdv[4] = {};
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_pannello = nullptr;
    bool m_aperto = false;
    bool m_posizionata = false;
    int m_numeroPercorsi = 0;
};
