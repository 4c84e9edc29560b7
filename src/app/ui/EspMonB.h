#pragma once
// The base-currency notice: a small borderless window with gValutaBase that closes itself
// after one second.

#include "platform/ui/Schermata.h"

class QLabel;
class QTimer;

class EspMonB : public Schermata {
    Q_OBJECT
public:
    explicit EspMonB(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_moneta = nullptr;
    QTimer* m_timer = nullptr;
};
