#pragma once
// The joint-holder notice of the client situation: a small borderless dark red window with
// "MARRIAGE" that closes itself after one second, shown when the client holds none of the
// listed mandates in person.

#include "platform/ui/Schermata.h"

class QTimer;

class EspMarry : public Schermata {
    Q_OBJECT
public:
    explicit EspMarry(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTimer* m_timer = nullptr;
};
