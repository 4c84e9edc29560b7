#pragma once
// The product target table: performance or yield targets by product. Closing it shows the main menus again and ends the run.

#include "personalisation/ui/SchermataFiglia.h"

class GesPerformance : public SchermataFiglia {
    Q_OBJECT
public:
    explicit GesPerformance(QWidget* parent = nullptr);
    void Load() override;

protected:
    void Unload() override;
};
