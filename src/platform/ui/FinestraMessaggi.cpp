/*
 * Shows a message request as a modal QMessageBox and turns the button pressed back into the
 * program's own answer value. InstallaFinestraMessaggi registers mostra as the handler; mostra
 * takes its buttons from vociDi and widens the box through AllargaPerTitolo before running it. The
 * list of entries and the list of created buttons run in parallel, so an index in one is valid in
 * the other.
 */
#include "platform/ui/FinestraMessaggi.h"

#include "platform/Messaggi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
struct Voce {
    MbRisposta risposta;
    // UTF-8 text, decoded with fromUtf8 when the button is made; "&" marks the shortcut letter.
    const char* testo;
    QMessageBox::ButtonRole ruolo;
};

// The order of each list fixes the numbering of the default button, counted from 1: for
// YesNoCancel, 2 is No. The place on screen follows the role and the desktop style instead.
QList<Voce> vociDi(MbPulsanti p)
{
    const Voce ok{MbRisposta::Ok, "OK", QMessageBox::AcceptRole};
    const Voce annulla{MbRisposta::Cancel, "Annulla", QMessageBox::RejectRole};
    const Voce si{MbRisposta::Yes, "&Sì", QMessageBox::YesRole};
    const Voce no{MbRisposta::No, "&No", QMessageBox::NoRole};
    const Voce riprova{MbRisposta::Retry, "&Riprova", QMessageBox::AcceptRole};
    const Voce interrompi{MbRisposta::Abort, "&Interrompi", QMessageBox::RejectRole};
    const Voce ignora{MbRisposta::Ignore, "&Ignora", QMessageBox::AcceptRole};
    switch (p) {
    case MbPulsanti::Ok: return {ok};
    case MbPulsanti::OkCancel: return {ok, annulla};
    case MbPulsanti::AbortRetryIgnore: return {interrompi, riprova, ignora};
    case MbPulsanti::YesNoCancel: return {si, no, annulla};
    case MbPulsanti::YesNo: return {si, no};
    case MbPulsanti::RetryCancel: return {riprova, annulla};
    }
    // A value outside the cases still gets one button, which mostra needs to pick a default.
    return {ok};
}

MbRisposta mostra(const MbRichiesta& r)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(r.testo);
    box.setWindowTitle(r.titolo.isEmpty() ? QApplication::applicationName().toUpper() : r.titolo);
    switch (r.icona) {
    case MbIcona::Nessuna: box.setIcon(QMessageBox::NoIcon); break;
    case MbIcona::Critica: box.setIcon(QMessageBox::Critical); break;
    case MbIcona::Domanda: box.setIcon(QMessageBox::Question); break;
    case MbIcona::Esclamazione: box.setIcon(QMessageBox::Warning); break;
    case MbIcona::Informazione: box.setIcon(QMessageBox::Information); break;
    }
    const auto voci = vociDi(r.pulsanti);
    QList<QPushButton*> bottoni;
    for (const auto& v : voci) bottoni << box.addButton(QString::fromUtf8(v.testo), v.ruolo);
    // Out-of-range requests are clamped: with two buttons, 3 gives index 1 and 0 gives index 0.
    const int def = qBound(1, r.pulsanteDefault, int(bottoni.size())) - 1;
    box.setDefaultButton(bottoni.at(def));
    // Escape answers Cancel or No when the box has one, as the Windows box did.
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].risposta == MbRisposta::Cancel || (voci[i].risposta == MbRisposta::No && r.pulsanti == MbPulsanti::YesNo))
            box.setEscapeButton(bottoni.at(i));
    // Comes after the title and the buttons, which it measures, and before exec, which shows the
    // box.
    AllargaPerTitolo(box);
    box.exec();
    // When the box closes without one of these buttons, the index is -1 and the request's default
    // answer is returned.
    const int i = bottoni.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return i >= 0 ? voci.at(i).risposta : RispostaDefault(r);
}
} // namespace

void AllargaPerTitolo(QMessageBox& box)
{
    // The title bar's own buttons and margins take about this much beside the text.
    constexpr int kBarra = 160;
    const int serve = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle()) + kBarra;
    // A box sizes itself at its show: only its layout's width holds it wider.
    auto* l = qobject_cast<QGridLayout*>(box.layout());
    if (!l) return;
    // An empty row under the last one, across all columns, forces the width without adding a
    // visible item. A title 300 pixels wide asks for 460. The layout takes ownership of the
    // spacer.
    l->addItem(new QSpacerItem(serve, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), l->rowCount(), 0, 1, l->columnCount());
}

void InstallaFinestraMessaggi()
{
    ImpostaGestoreMessaggi(mostra);
}
