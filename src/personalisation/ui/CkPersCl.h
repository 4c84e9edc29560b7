#pragma once
// The personalisation control screen: the personalised clients with their breach flags.
// Closing it ends the run.

#include "personalisation/ui/SchermataFiglia.h"

#include <QList>
#include <QtGlobal>

class CkPersCl : public SchermataFiglia {
    Q_OBJECT
public:
    explicit CkPersCl(QWidget* parent = nullptr);
    void Load() override;

    // The client chosen in the list (0 none).
    qint32 clienteScelto() const { return m_clienteScelto; }

protected:
    void Unload() override;

private:
    // The personalised clients of the list.
    QList<qint32> m_clienti;
    qint32 m_clienteScelto = 0;
};
