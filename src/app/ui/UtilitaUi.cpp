#include "app/ui/UtilitaUi.h"

#include "app/Utilita.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

void MostraGiornoSettimana(QLabel* etichetta, int data)
{
    if (!etichetta) return;
    const NomeGiorno g = GiornoSettimana(data);
    etichetta->setText(g.nome);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, QColor(int(g.colore & 0xFF), int((g.colore >> 8) & 0xFF), int((g.colore >> 16) & 0xFF)));
    etichetta->setPalette(p);
}
