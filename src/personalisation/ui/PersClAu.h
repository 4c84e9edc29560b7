#pragma once
// The automatic personalisation. Closing it shows the main menus again and ends the run.

#include "personalisation/ui/SchermataFiglia.h"

class PersClAu : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersClAu(QWidget* parent = nullptr);
    void Load() override;

protected:
    void Unload() override;
};
