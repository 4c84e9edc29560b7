/*
 * Keeps a map from screen name to factory; a name registered twice keeps the later factory.
 */
#include "platform/ui/RegistroSchermate.h"

#include <QMap>

namespace {
QMap<QString, FabbricaSchermata>& registro()
{
    // Built at the first call, so registrations run during static initialisation find it ready.
    static QMap<QString, FabbricaSchermata> r;
    return r;
}
} // namespace

bool RegistraSchermata(const QString& nome, FabbricaSchermata fabbrica)
{
    registro().insert(nome, std::move(fabbrica));
    return true;
}

QStringList SchermateRegistrate()
{
    return registro().keys();
}

QDialog* CreaSchermata(const QString& nome)
{
    const auto it = registro().constFind(nome);
    return it == registro().cend() ? nullptr : it.value()();
}
