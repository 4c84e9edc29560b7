#include "platform/ui/Modale.h"

#include <QDialog>
#include <QPointer>

namespace {
InterceptoreModale& interceptore()
{
    static InterceptoreModale f;
    return f;
}
} // namespace

int MostraModale(QDialog* schermata)
{
    if (!interceptore()) return schermata->exec();
    // Tests: the handler may install a further interceptor for screens opened from this one.
    InterceptoreModale f = interceptore();
    QPointer<QDialog> p(schermata);
    schermata->setModal(true);
    schermata->show();
    const int esito = f(schermata);
    if (p && p->isVisible()) p->done(esito);
    return p ? p->result() : esito;
}

InterceptoreModale ImpostaInterceptoreModale(InterceptoreModale f)
{
    InterceptoreModale prima = interceptore();
    interceptore() = std::move(f);
    return prima;
}
