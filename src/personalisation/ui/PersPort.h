#pragma once
// The per-client personalisation setting. Closing it ends the run when the command line named
// a client or it was opened without a current client; the setting that the control screen
// opens beside itself for its current client just closes.

#include "personalisation/ui/SchermataFiglia.h"

class PersPort : public SchermataFiglia {
    Q_OBJECT
public:
    explicit PersPort(QWidget* parent = nullptr);
    void Load() override;

    bool apertaSenzaCliente() const { return m_senzaCliente; }

protected:
    void Unload() override;

private:
    bool m_senzaCliente = false;
};
