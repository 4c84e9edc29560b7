/*
 * Fills four list widgets with the fixed client entries, converting each stored size from twips to
 * pixels and leaving the lists hidden.
 */
#include "clients/ui/ListeCliente.h"

#include "clients/Clienti.h"
#include "platform/ui/Schermo.h"

#include <QListWidget>

namespace {
void carica(QListWidget* lista, const ListaCliente& voci)
{
    // A null list is skipped, so the other lists still load.
    if (!lista) return;
    lista->setVisible(false);
    lista->resize(PixelDaTwips(voci.larghezza), PixelDaTwips(voci.altezza));
    lista->clear();
    lista->addItems(voci.voci);
}
} // namespace

void CaricaListeCliente(QListWidget* documenti, QListWidget* nazioni, QListWidget* tipi, QListWidget* agevolazioni)
{
    const ListeCliente& l = ListeFisseCliente();
    carica(documenti, l.documenti);
    carica(nazioni, l.nazioni);
    carica(tipi, l.tipi);
    carica(agevolazioni, l.agevolazioni);
}
