#pragma once
// "VERSIONE WINDOWS": the system's version over a panel on which coloured dots keep being
// drawn until the window closes. A timer draws the dots, so the window stays responsive.

#include "platform/ui/Schermata.h"

#include <QImage>

class QLabel;
class QPushButton;
class QTimer;

class DOSWIN : public Schermata {
    Q_OBJECT
public:
    explicit DOSWIN(QWidget* parent = nullptr);

    bool animazioneAttiva() const;
    int puntiDisegnati() const { return m_punti; }
    const QImage& disegno() const { return m_disegno; }

protected:
    void attivata() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void disegnaPunto();
    void ferma();

    QWidget* m_picture1 = nullptr;
    QLabel* m_vwin = nullptr;
    QPushButton* m_uscita = nullptr;
    QTimer* m_timer = nullptr;
    QImage m_disegno;
    int m_punti = 0;
    bool m_attiva = false;
};
