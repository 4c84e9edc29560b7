#pragma once
// Drives screens shown through MostraModale: each modal screen is handed to the next scripted
// handler, which types and clicks on it and returns its result (or closes it itself).

#include "platform/ui/Modale.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class ModaleScriptata {
public:
    using Passo = std::function<int(QDialog*)>;
    ModaleScriptata();
    ~ModaleScriptata();

    ModaleScriptata& poi(Passo passo);
    // Names (objectName or class name) of the screens shown, in order.
    const QStringList& mostrate() const { return m_mostrate; }
    int rimasti() const { return int(m_passi.size()); }

private:
    QList<Passo> m_passi;
    QStringList m_mostrate;
    InterceptoreModale m_prima;
};
