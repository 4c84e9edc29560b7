#include "support/UtenteComune.h"

#include <QFile>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {
constexpr uid_t kNessuno = 65534;
}

UtenteComune::UtenteComune()
{
    // setfsuid acts on this thread alone, and leaving uid 0 drops the permission override.
    if (geteuid() == 0) m_precedente = setfsuid(kNessuno);
}

UtenteComune::~UtenteComune()
{
    if (m_precedente >= 0) setfsuid(uid_t(m_precedente));
}

void UtenteComune::apriCartella(const QString& cartella)
{
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
