/*
 * A name the registry does not know gives the message and a null pointer, so callers must test the
 * result; otherwise they own the screen returned.
 */
#include "app/ui/NonDisponibile.h"

#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"

void AvvisaNonDisponibile(const QString& nome)
{
    MsgBox(nome + QStringLiteral(": FUNZIONE NON ANCORA DISPONIBILE"), MbPulsanti::Ok, MbIcona::Informazione,
           TitoloMessaggio());
}

std::unique_ptr<QDialog> SchermataDisponibile(const QString& nome)
{
    std::unique_ptr<QDialog> s(CreaSchermata(nome));
    if (!s) AvvisaNonDisponibile(nome);
    return s;
}
