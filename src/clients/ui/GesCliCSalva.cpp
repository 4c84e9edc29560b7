/*
 * Saves, deletes and prints the client on the screen, handles its twelve visit months and opens
 * the linked screens. Data passes through the shared globals gCodCliente and gCliente: a save
 * reads the boxes back into gCliente before storing it, while a linked screen may leave changes in
 * gCliente, from which the affected boxes are then refreshed. gNumErrore carries a month into one
 * modal screen and a refusal out of another. A screen opened for a given client closes after a
 * save or deletion; otherwise it is cleared and control may go back to the search screen.
 */
#include "clients/ui/GesCliCSalva.h"

#include "agenda/ui/Abbinamenti.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/GesVisit.h"
#include "agenda/ui/InsAssis.h"
#include "agenda/ui/InsAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Gstampe.h"
#include "clients/Clienti.h"
#include "clients/EliminaCliente.h"
#include "clients/RicercaClienti.h"
#include "clients/SalvaCliente.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/CkDelCli.h"
#include "clients/ui/GesTeam.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// n must be 0 to 45: txt() gives null outside that range and the result is dereferenced here.
QString box(const GesCliC* s, int n) { return s->txt(n)->text(); }

void messaggioSemplice(const QString& testo) { MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio()); }
} // namespace

GesCliC* NuovaGesCliC(QWidget* parent) { return new GesCliCSalva(parent); }

// Month m sits in box 33 + m, so the filter goes on boxes 34 to 45. Qt moves a filter installed
// twice on one object instead of running it twice, so a click toggles a month once even if the
// base class installs the same filter.
GesCliCSalva::GesCliCSalva(QWidget* parent) : GesCliC(parent)
{
    // A click on a month box chooses or drops the month.
    for (int m = 1; m <= 12; ++m) txt(33 + m)->installEventFilter(this);
}

// ---- Months ----------------------------------------------------------------------------------

bool GesCliCSalva::meseScelto(int mese) const { return txt(33 + mese)->font().bold(); }

// The bold font is what records a chosen month on the screen: meseScelto() reads it back, and the
// mask and the save are built from it. Changing the font of these boxes elsewhere would change the
// client's months; the colour is for display.
void GesCliCSalva::segnaMese(int mese, bool scelto)
{
    QLineEdit* b = txt(33 + mese);
    QPalette p = b->palette();
    p.setColor(QPalette::Base, scelto ? QColor(0, 255, 0) : QColor(192, 192, 192));
    b->setPalette(p);
    QFont f = b->font();
    f.setBold(scelto);
    b->setFont(f);
    cmdCau(mese)->setVisible(scelto);
}

QString GesCliCSalva::mascheraMesi() const
{
    // Position m - 1 stands for month m. With January and March chosen the result is "S", a blank,
    // "S" and nine blanks.
    QString r;
    for (int m = 1; m <= 12; ++m) r += meseScelto(m) ? QLatin1Char('S') : QLatin1Char(' ');
    return r;
}

void GesCliCSalva::mostraMesi()
{
    // A month is chosen by the client's mask, or by a live template of the month.
    for (int m = 1; m <= 12; ++m) {
        const QString azione = AzioneVisitaPeriodica(m);
        // A month with a template is marked even if the client's mask leaves it out; the save
        // takes the months from the boxes, so it then counts as chosen.
        const bool scelto = MeseVisita(gCliente.CliVisite, m) || !azione.isEmpty();
        segnaMese(m, scelto);
        cmdCau(m)->setText(azione);
    }
}

void GesCliCSalva::cambiaMese(int mese)
{
    // The mouse and the Enter key both end here, so this one guard covers them both.
    if (mese < 1 || mese > 12 || !frameVisitare()->isEnabled()) return;
    if (!meseScelto(mese)) {
        // The month stays marked even when nothing is entered in the screen that comandoMese()
        // opens, since only the button text is refreshed afterwards.
        segnaMese(mese, true);
        cmdCau(mese)->setText(AzioneVisitaPeriodica(mese));
        comandoMese(mese);
        return;
    }
    // The question is asked only when the button carries a visit text; a month chosen by the mask
    // alone is dropped without one. Answering No, or a failed deletion, leaves the month marked.
    // The visits are deleted at once, while the dropped month reaches the client's record only
    // with a save.
    if (cmdCau(mese)->isVisible() && !cmdCau(mese)->text().trimmed().isEmpty()) {
        const MbRisposta r = MsgBox(QStringLiteral("ESISTONO DELLE VISITE PROGRAMMATE PER ") + gNomiMesi[mese] +
                                        QStringLiteral("\nCANCELLO LE VISITE PERIODICHE DEL MESE?"),
                                    MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("CANCELLAZIONE VISITE MENSILI"), 2);
        gRisposta = int(r);
        if (r != MbRisposta::Yes) return;
        const EsitoDb e = CancellaVisiteMese(gCodCliente, mese);
        if (!e) {
            MsgBox(QStringLiteral("ERRORE NELLA CANCELLAZIONE DELLE VISITE\n") + QString::number(e.numero) +
                       QStringLiteral(": ") + e.errore,
                   MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return;
        }
    }
    segnaMese(mese, false);
}

void GesCliCSalva::invioMese(int mese) { cambiaMese(mese); }

void GesCliCSalva::comandoMese(int mese)
{
    // The skip flag is raised before the modal screen and again after it, because an activation or
    // box exit in between may already have used it up.
    impostaSalto(true);
    // The month travels in gNumErrore, 4 for April. It goes back to 0 afterwards because elimina()
    // reads values above 0 in the same variable as a refusal.
    gNumErrore = mese;
    {
        InsAssis motivi(this);
        MostraModale(&motivi);
    }
    gNumErrore = 0;
    cmdCau(mese)->setText(AzioneVisitaPeriodica(mese));
    impostaSalto(true);
}

bool GesCliCSalva::eventFilter(QObject* o, QEvent* e)
{
    // The press is not consumed: once the month has changed, the base class still receives the
    // event.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int m = 1; m <= 12; ++m)
            if (o == txt(33 + m)) cambiaMese(m);
    return GesCliC::eventFilter(o, e);
}

// ---- Commands --------------------------------------------------------------------------------

void GesCliCSalva::comando(int indice)
{
    // Both flags are set before the dispatch. salva() and elimina() raise gClienteSalvato only
    // after succeeding, so a refused or failed command leaves it false.
    gSaltaControllo = true;
    gClienteSalvato = false;
    switch (indice) {
    case 0: salva(); break;
    case 2: elimina(); break;
    case 4: stampa(); break;
    default: GesCliC::comando(indice); break;
    }
}

void GesCliCSalva::leggiBoxInCliente()
{
    // Texts are copied as typed, without trimming. The month boxes are not read as text: their
    // state comes from meseScelto().
    RecordCliente& c = gCliente;
    c.CliCodiceFiscale = box(this, 1);
    c.CliPartitaIva = box(this, 2);
    c.CliRagsoc = box(this, 3);
    c.CliRagsocEstesa = box(this, 4);
    c.CliIndirizzo = box(this, 5);
    c.CliSesso = box(this, 6);
    c.CliCap = box(this, 7);
    c.CliLocalita = box(this, 8);
    c.CliProvincia = box(this, 9);
    c.CliNazione = box(this, 10);
    c.CliAgevolazione = box(this, 11);
    c.CliTelefono = box(this, 12);
    c.CliNatoA = box(this, 13);
    c.CliDocumento = box(this, 17);
    c.CliDocumTipo = box(this, 18);
    c.CliDocRilascA = box(this, 19);
    c.CliDocRilascIl = box(this, 20);
    c.CliContoCo = box(this, 21);
    c.CliOraVisita = box(this, 25);
    c.CliTelefono1 = box(this, 26);
    c.CliTelefono2 = box(this, 27);
    c.CliTelefono3 = box(this, 28);
    c.CliRischio = box(this, 29);
    c.CliNote = box(this, 33);
    // Each date is spread over three consecutive boxes; 22 to 24 hold day, month and year, the
    // order in which comandoLaterale() fills them.
    c.CliNatoIl = DataDaTesti(box(this, 14), box(this, 15), box(this, 16));
    c.CliUltimaVisita = DataDaTesti(box(this, 22), box(this, 23), box(this, 24));
    c.CliRischioData = DataDaTesti(box(this, 30), box(this, 31), box(this, 32));
    // The list position is stored with an offset of 49: the first entry gives 49, the fourth 52.
    // With nothing selected the index is -1, which qMax raises to 0, so 49 is stored.
    c.CliEta = quint8(qMax(0, cmbEta()->currentIndex()) + 49);
    bool numerico = false;
    // The label is where the pairing is kept on the screen; an empty or non-numeric text counts as
    // 0.
    const int abb = labAbb()->text().trimmed().toInt(&numerico);
    c.CliAbbinamento = numerico ? abb : 0;
    c.CliCategoria = chkChiuso()->isChecked() ? kCategoriaChiuso : QStringLiteral(" ");
    QList<bool> mesi;
    for (int m = 1; m <= 12; ++m) mesi << meseScelto(m);
    c.CliVisite = MascheraVisite(mesi);
}

void GesCliCSalva::salva()
{
    if (stato() == Stato::Inattivo || stato() == Stato::Eliminato) return;
    // The record's checks run at the save too: boxes never visited are checked as well.
    if (!controllaTutto()) return;
    gCodCliente = InteroDaValore(box(this, 0));
    leggiBoxInCliente();
    // A client not stored when shown must not overwrite one stored meanwhile under its code.
    const bool nuovo = cmdI(2)->isHidden();
    // In state Nuovo an occupied code asks for the next free one, in any other state for a
    // refusal. The stored code can therefore differ from box 0, which is why it is read back from
    // the result.
    const EsitoSalvataggioCliente r = SalvaCliente(
        gCodCliente, gCliente, nuovo,
        stato() == Stato::Nuovo ? SeCodiceOccupato::ProssimoLibero : SeCodiceOccupato::Rifiuta);
    if (!r) {
        if (r.stato == StatoSalvataggio::Errore) txt(3)->setFocus(Qt::OtherFocusReason);
        return;
    }
    gCodCliente = r.codice;
    // ritornoRicerca() comes last on the path that stays open, because it may load another client
    // into the boxes just cleared.
    if (codiceApertura() != 0) {
        gDatiVariati = true;
        done(1);
        return;
    }
    gClienteSalvato = true;
    impostaStato(Stato::Inattivo);
    pulisciSchermata();
    txt(0)->setFocus(Qt::OtherFocusReason);
    ritornoRicerca();
}

void GesCliCSalva::elimina()
{
    const MbRisposta r = MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE ") + QString::number(gCodCliente),
                                MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -CANCELLAZIONE")));
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return;
    {
        CkDelCli conferma(box(this, 0).trimmed(), box(this, 3).trimmed(), this);
        impostaSalto(true);
        // gNumErrore is tested once CkDelCli is built and again after it closes. A value still at
        // 1 or more stops the deletion; that includes the case where letto() is false and the
        // dialog is not shown at all.
        if (gNumErrore > 0 && conferma.letto()) MostraModale(&conferma);
        impostaSalto(false);
    }
    if (gNumErrore >= 1) {
        gNumErrore = 0;
        messaggioSemplice(QStringLiteral("Cancellazione non effettuata"));
        return;
    }
    const EsitoEliminazione e = EliminaCliente(gCodCliente);
    if (!e) {
        MostraErroreEliminazione(e);
        messaggioSemplice(QStringLiteral("Cancellazione non effettuata"));
        gNumErrore = 0;
        return;
    }
    impostaStato(Stato::Eliminato);
    gClienteSalvato = true;
    if (codiceApertura() != 0) {
        gDatiVariati = true;
        done(1);
        return;
    }
    pulisciSchermata();
    if (!gRicercaDaAnagrafica) txt(0)->setFocus(Qt::OtherFocusReason);
    ritornoRicerca();
}

void GesCliCSalva::stampa()
{
    // The card shows the stored row: changes not saved yet are not printed.
    if (!RiempiSchedaCliente(gCodCliente)) return;
    gFileReport = NomeFileReport(QStringLiteral("Cliente1"));
    Gstampe::Stampa();
    gNumErrore = 0;
    ritornoRicerca();
}

void GesCliCSalva::ritornoRicerca()
{
    ChkCliC* r = ricerca();
    if (!gRicercaDaAnagrafica || !r) return;
    // After a deletion, a search listing one client or none is hidden and its flag lowered; with
    // two or more it is shown again.
    if (stato() == Stato::Eliminato && r->clientiElencati() <= 1) {
        r->hide();
        gRicercaDaAnagrafica = false;
        gClienteSalvato = false;
        return;
    }
    impostaSalto(true);
    // Zeroing the code first makes the choice detectable: 1 or more after the modal screen means a
    // client was picked.
    gCodCliente = 0;
    MostraModale(r);
    gSaltaControllo = false;
    if (gCodCliente >= 1) {
        impostaSalto(false);
        impostaStato(Stato::Modifica);
        txt(0)->setText(QString::number(gCodCliente));
        txt(0)->setEnabled(false);
        cmdI(0)->setText(QStringLiteral("&CONFERMA"));
        mostraCliente();
        txt(1)->setFocus(Qt::OtherFocusReason);
    } else if (stato() == Stato::Modifica || stato() == Stato::Nuovo) {
        // Left without a choice after a print: the client on the screen stays the current one
        // (its own fiscal code is no duplicate at the next save).
        gCodCliente = InteroDaValore(txt(0)->text());
    } else {
        gCodCliente = codiceApertura();
    }
}

void GesCliCSalva::done(int r)
{
    // salva() and elimina() also close through done(), so ChiudiClienti() runs on those paths too.
    ChiudiClienti();
    GesCliC::done(r);
}

// ---- Side buttons ----------------------------------------------------------------------------

void GesCliCSalva::comandoLaterale(Laterale l)
{
    switch (l) {
    case kGruppo: {
        impostaSalto(true);
        bool visibili[4];
        for (int i = 0; i < 4; ++i) {
            // isHidden() gives a button's own state whatever its parents do, so the four come back
            // as they were. This matters for button 2: salva() takes its being hidden as the sign
            // of a client not yet stored.
            visibili[i] = !cmdI(i)->isHidden();
            cmdI(i)->hide();
        }
        {
            GesTeam gruppi(this);
            MostraModale(&gruppi);
        }
        for (int i = 0; i < 4; ++i) cmdI(i)->setVisible(visibili[i]);
        const QSignalBlocker blocco(txt(4));
        txt(4)->setText(gCliente.CliRagsocEstesa.trimmed());
        break;
    }
    case kAbbinamento: {
        impostaSalto(true);
        // The pairing takes the months and hour as the record shows them now.
        gCliente.CliVisite = mascheraMesi();
        gCliente.CliOraVisita = box(this, 25);
        {
            Abbinamenti abbinamenti(this);
            MostraModale(&abbinamenti);
        }
        labAbb()->setText(QString::number(gCliente.CliAbbinamento));
        break;
    }
    case kInterventi: {
        impostaSalto(true);
        InsAzion interventi(this);
        MostraModale(&interventi);
        break;
    }
    case kAppuntamenti: {
        impostaSalto(true);
        // The list works on the record's client and may leave another one current.
        const qint32 cliente = gCodCliente;
        gDataDa = 0;
        gDataA = 0;
        ApriAppuntamenti(this);
        gCodCliente = cliente;
        // Read again because the list may have left another client's data in gCliente; without a
        // client there is nothing to read.
        if (cliente > 0) LeggiCliente(cliente);
        break;
    }
    case kVisite: {
        impostaSalto(true);
        bool numerico = false;
        const qint32 codice = box(this, 0).trimmed().toInt(&numerico);
        gCodCliente = numerico ? codice : 0;
        ApriVisiteCliente(this);
        gNumErrore = 0;
        // The record shows the latest visit the visit record left, blank when none.
        const int ultima = gCliente.CliUltimaVisita;
        for (int k = 0; k < 3; ++k) {
            const QSignalBlocker blocco(txt(22 + k));
            // k = 0, 1, 2 fills boxes 22, 23, 24 with day, month and year; a date below 1 empties
            // all three.
            txt(22 + k)->setText(ultima < 1 ? QString() : k == 0 ? GiornoData(ultima) : k == 1 ? MeseData(ultima) : AnnoData(ultima));
        }
        break;
    }
    default: break;
    }
}
