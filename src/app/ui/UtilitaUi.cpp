#include "app/ui/UtilitaUi.h"

#include "app/Utilita.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

QColor ColoreRgb(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void MostraGiornoSettimana(QLabel* etichetta, int data)
{
    if (!etichetta) return;
    const NomeGiorno g = GiornoSettimana(data);
    etichetta->setText(g.nome);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, ColoreRgb(g.colore));
    etichetta->setPalette(p);
}
