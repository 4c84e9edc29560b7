#pragma once
// The client asset situation. Closing it shows the main menus again and ends the run.

#include "personalisation/ui/SchermataFiglia.h"

class PersCliente : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersCliente(QWidget* parent = nullptr);
    void Load() override;

protected:
    void Unload() override;
};
