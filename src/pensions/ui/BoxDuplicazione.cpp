#include "pensions/ui/BoxDuplicazione.h"

#include "app/Avvio.h"
#include "app/Periodo.h"
#include "clients/ClienteCorrente.h"
#include "clients/ListaClienti.h"
#include "clients/ui/ListaCli.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"

#include <QCheckBox>
#include <QLineEdit>

QLineEdit* NuovoBoxDuplicazione(QWidget* parent, int n, int lunghezza, int larghezzaTwips)
{
    auto* b = new QLineEdit(parent);
    Schermata::nomina(b, QStringLiteral("Txt"), n);
    b->setMaxLength(lunghezza);
    if (larghezzaTwips > 0) b->setFixedWidth(PixelDaTwips(larghezzaTwips));
    return b;
}

void SfondoRicercaDuplicazione(QLineEdit* b)
{
    const quint32 v = quint32(gColoreRicerca);
    QPalette p = b->palette();
    p.setColor(QPalette::Base, QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
    b->setPalette(p);
}

int DataDaBoxDuplicazione(const QLineEdit* giorno, const QLineEdit* mese, const QLineEdit* anno)
{
    return DataDaTesti({giorno->text().trimmed(), mese->text().trimmed(), anno->text().trimmed()});
}

bool BoxVuotiDuplicazione(const QLineEdit* giorno, const QLineEdit* mese, const QLineEdit* anno)
{
    return giorno->text().trimmed().isEmpty() && mese->text().trimmed().isEmpty() && anno->text().trimmed().isEmpty();
}

void ScriviDataDuplicazione(QLineEdit* giorno, QLineEdit* mese, QLineEdit* anno, int data)
{
    const TestiData t = TestiDaData(data);
    giorno->setText(t.giorno);
    mese->setText(t.mese);
    anno->setText(t.anno);
}

RicercaNomeDuplicazione CercaClienteDuplicazione(QWidget* schermata, QLineEdit* boxNome)
{
    gCodCliente = 0;
    gListaCliAttiva = false;
    ListaCli* lista = ListaCliIstanza();
    lista->ancheChiusi()->setChecked(false);
    const int trovati = lista->CercaNomi(boxNome->text().trimmed());
    if (trovati == 0) return RicercaNomeDuplicazione::NessunCliente;
    if (trovati > 1) {
        gListaCliTop = TwipsDaPixel(schermata->y() + boxNome->mapTo(schermata, QPoint(0, 0)).y() + boxNome->height()) + 360;
        gListaCliLeft = TwipsDaPixel(schermata->x());
        MostraModale(lista);
    }
    return gCodCliente > 0 ? RicercaNomeDuplicazione::Preso : RicercaNomeDuplicazione::NessunaScelta;
}
