#include "support/UtenteComune.h"

#include <QFile>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {
constexpr uid_t kNessuno = 65534;  // nobody, nogroup
}

UtenteComune::UtenteComune()
{
    // setfsuid acts on this thread alone, and leaving uid 0 drops the permission override; the
    // group goes too, or the root group's bits would still apply.
    if (geteuid() != 0) return;
    m_gruppo = setfsgid(kNessuno);
    m_precedente = setfsuid(kNessuno);
}

UtenteComune::~UtenteComune()
{
    if (m_precedente < 0) return;
    setfsuid(uid_t(m_precedente));
    setfsgid(gid_t(m_gruppo));
}

void UtenteComune::apriCartella(const QString& cartella)
{
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
