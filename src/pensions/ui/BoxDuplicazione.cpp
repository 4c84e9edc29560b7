/*
 * Keeps the eleven numbered boxes of a duplication screen working alike: building them, reading
 * and writing dates spread over three of them, checking them and moving the focus among them. The
 * functions hold no state of their own; the client search reports through the global gCodCliente,
 * which the screen reads after it. A check gives back the box number it was passed as the error
 * number, 0 meaning accepted.
 */
#include "pensions/ui/BoxDuplicazione.h"

#include "app/Avvio.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "clients/ListaClienti.h"
#include "clients/ui/ListaCli.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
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
    // The colour number keeps red in the lowest byte, then green, then blue: 0xC0FFFF would give
    // red 255, green 255, blue 192.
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
    // Cleared first, so a positive value at the end can only come from this search. With a single
    // hit no picker is shown and the result rests on what CercaNomi left here.
    gCodCliente = 0;
    gListaCliAttiva = false;
    ListaCli* lista = ListaCliIstanza();
    lista->ancheChiusi()->setChecked(false);
    const int trovati = lista->CercaNomi(boxNome->text().trimmed());
    if (trovati == 0) return RicercaNomeDuplicazione::NessunCliente;
    if (trovati > 1) {
        // mapTo gives the box's place in the screen even when it sits in an inner panel; the
        // pixels are summed and turned into twips before the 360 are added.
        gListaCliTop = TwipsDaPixel(schermata->y() + boxNome->mapTo(schermata, QPoint(0, 0)).y() + boxNome->height()) + 360;
        gListaCliLeft = TwipsDaPixel(schermata->x());
        MostraModale(lista);
    }
    return gCodCliente > 0 ? RicercaNomeDuplicazione::Preso : RicercaNomeDuplicazione::NessunaScelta;
}

void StileAggiuntaDuplicazione(QLineEdit* b)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Text, Qt::red);
    b->setPalette(p);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
}

QLabel* NuovaAttesaDuplicazione(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), parent);
    l->setObjectName(QStringLiteral("MsgAspetta"));
    QFont f = l->font();
    f.setPointSize(12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

int ControlloGiornoDuplicazione(const QLineEdit* b, int n)
{
    // Only the upper limit is tested. Day 31 in month 2 passes this check and the month's, and is
    // stopped by ControlloDataDuplicazione, which judges the three boxes together.
    return ValoreNumerico(b->text().trimmed()) > 31 ? n : 0;
}

int ControlloMeseDuplicazione(const QLineEdit* b, int n)
{
    return ValoreNumerico(b->text().trimmed()) > 12 ? n : 0;
}

int ControlloDataDuplicazione(const BoxCopia& box, int primo, int n)
{
    const QLineEdit* g = box[size_t(primo)];
    const QLineEdit* m = box[size_t(primo + 1)];
    const QLineEdit* a = box[size_t(primo + 2)];
    return (BoxVuotiDuplicazione(g, m, a) || DataDaBoxDuplicazione(g, m, a) > 0) ? 0 : n;
}

void SpostaBoxDuplicazione(const QWidget* schermata, const BoxCopia& box, int corrente, bool avanti)
{
    int n = corrente;
    // The eleventh step is back at the starting box, so the loop ends even when no box is usable.
    // corrente must be 1 to 11: forward from 11 gives (11 % 11) + 1 = 1, backward from 1 gives 11.
    for (int giro = 0; giro < 11; ++giro) {
        n = avanti ? (n % 11) + 1 : (n == 1 ? 11 : n - 1);
        QLineEdit* b = box[size_t(n)];
        // isVisibleTo also takes account of a hidden parent panel, so the boxes inside it are
        // passed over.
        if (!b->isVisibleTo(schermata) || !b->isEnabled()) continue;
        b->setFocus();
        return;
    }
}

TastoDuplicazione TastoBoxDuplicazione(QKeyEvent* e, const QWidget* schermata, const BoxCopia& box, int corrente,
                                       const std::function<void()>& ricerca)
{
    QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco || std::find(box.begin() + 1, box.end(), fuoco) == box.end()) return TastoDuplicazione::NonUsato;
    const int k = e->key();
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (k == Qt::Key_Home) {
        if (box[1]->isEnabled()) box[1]->setFocus();
        return TastoDuplicazione::Usato;
    }
    if (k == Qt::Key_F4) {
        if (fuoco == box[1]) ricerca();
        return TastoDuplicazione::Usato;
    }
    // Tested before the general move, which would wrap from 11 to 1. Up on box 11 still goes
    // backward.
    if ((invio || k == Qt::Key_Down) && corrente == 11) return TastoDuplicazione::OltreUltimo;
    if (invio || k == Qt::Key_Down || k == Qt::Key_Up) {
        SpostaBoxDuplicazione(schermata, box, corrente, k != Qt::Key_Up);
        return TastoDuplicazione::Usato;
    }
    return TastoDuplicazione::NonUsato;
}
