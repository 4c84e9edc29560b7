// The pension screen's commands that leave the pension view: the client's card, the two
// mandate duplications, the movement duplication, the personalisation run, the planning list,
// the client record and the client situation, each with what it hands over.
#include "agenda/ui/EleAppun.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ProgrammiEsterni.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/GesCliCSalva.h"
#include "mandates/Transitorio.h"
#include "pensions/ui/CopiaMan.h"
#include "pensions/ui/CopiaMov.h"
#include "pensions/ui/Pensioni.h"
#include "platform/DataOle.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermo.h"
#include "situation/CaricamentoSituazione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <memory>

// Wires the "S&cheda" entry and the entries of the "&Varie..." menu. Both menus must already be
// built. Call it once per screen, since a second call would connect each action again and run
// every command twice.
void Pensioni::collegaComandi()
{
    // "S&cheda" is an entry of the bar with no menu under it: opening it runs the command.
    connect(m_mnuScheda, &QMenu::aboutToShow, this, [this] {
        // aboutToShow fires before the menu is on screen, so hiding it here directly would do
        // nothing. The zero timer hides it once control is back in the event loop.
        QTimer::singleShot(0, m_mnuScheda, &QMenu::hide);
        ApriScheda();
    });
    struct Voce {
        const char* titolo;
        const char* nome;
        std::function<void()> azione;
    };
    const Voce voci[] = {
        {"&Duplica Mandati x Saldo", "mnuDuplicaSaldo", [this] { DuplicaMandati(kCopiaPerSaldo); }},
        {"&Duplica Mandati x Investito", "mnuDuplicaInvestito", [this] { DuplicaMandati(kCopiaPerInvestito); }},
        {"&Duplica Movimenti", "mnuDuplicaMovimenti", [this] { DuplicaMovimenti(); }},
        {"&Controllo personalizz. portaf.", "mnuPersonalizzazione", [this] { ControlloPersonalizzazione(); }},
        {"Imposta &Appuntamento", "mnuAppuntamento", [this] { ImpostaAppuntamento(); }},
        {"&Gestione Anagrafica", "mnuAnagrafica", [this] { GestioneAnagrafica(); }},
        {"&Situazione Cliente", "mnuSituazione", [this] { SituazioneCliente(); }},
    };
    // Entries are matched by their full caption, ampersand included. A caption changed in the menu
    // but not in the table above gets neither object name nor action, and nothing reports it.
    for (QAction* a : m_mnuVarie->actions()) {
        for (const Voce& v : voci) {
            if (a->text() != QLatin1String(v.titolo)) continue;
            a->setObjectName(QLatin1String(v.nome));
            connect(a, &QAction::triggered, this, v.azione);
        }
    }
}

bool Pensioni::tastoComando(int tasto)
{
    // With the menu hidden the keys are declined, so the caller can go on handling them.
    if (!m_mnuVarie->menuAction()->isVisible()) return false;
    switch (tasto) {
    case Qt::Key_F3: ControlloPersonalizzazione(); return true;
    case Qt::Key_F6: ImpostaAppuntamento(); return true;
    case Qt::Key_F9: GestioneAnagrafica(); return true;
    case Qt::Key_F11:
        // Hidden when the client situation opened this screen: that one is still open below.
        if (!m_actSituazione->isVisible()) return false;
        SituazioneCliente();
        return true;
    default: return false;
    }
}

// The client goes over in gCodCliente. A positive gNumErrore left by the card is cleared here, so
// that a later command doesn't take it for its own.
void Pensioni::ApriScheda()
{
    gCodCliente = m_s.cliente;
    ApriSchedaCliente();
    if (gNumErrore > 0) gNumErrore = 0;
}

// The copy mode travels in gNumErrore, which is therefore set last, after the client's name is
// read, and zeroed once the dialog is gone. Only the end date of the period is handed over.
void Pensioni::DuplicaMandati(int modo)
{
    const QString tabella = gTabTransitorio;
    gCodCliente = m_s.cliente;
    if (gCodCliente != 0) LeggiNomeCliente(gCodCliente);
    gDataA = m_s.dataFine;
    gNumErrore = modo;
    {
        CopiaMan copia(this);
        MostraModale(&copia);
    }
    gNumErrore = 0;
    // The table this screen was working on, whatever the duplication left.
    gTabTransitorio = tabella;
}

// Works like DuplicaMandati, but hands over both ends of the period and no mode.
void Pensioni::DuplicaMovimenti()
{
    const QString tabella = gTabTransitorio;
    gCodCliente = m_s.cliente;
    if (gCodCliente != 0) LeggiNomeCliente(gCodCliente);
    gDataDa = m_s.dataInizio;
    gDataA = m_s.dataFine;
    {
        CopiaMov copia(this);
        MostraModale(&copia);
    }
    gTabTransitorio = tabella;
}

void Pensioni::ControlloPersonalizzazione()
{
    AvviaPersonalizzazioneCliente(m_s.cliente, TwipsDaPixel(x()), TwipsDaPixel(y()));
}

// Overwrites the global dates with today and an open end (0). The screen's own period stays in
// m_s, from which the other commands set the dates they need again.
void Pensioni::ImpostaAppuntamento()
{
    gDataDa = DataOle(Oggi());
    gDataA = 0;
    gCodCliente = m_s.cliente;
    ::ApriAppuntamenti(this);
}

void Pensioni::GestioneAnagrafica()
{
    gCodCliente = m_s.cliente;
    if (gCodCliente == 0) return;
    {
        std::unique_ptr<GesCliC> scheda(NuovaGesCliC(this));
        MostraModale(scheda.get());
    }
    // The age is taken from gCliente after the dialog closes, so a birth date corrected there
    // shows at once.
    m_lbEta->setText(QString::number(gCliente.CliEta));
}

// Passes client and period through the globals. The inner block destroys the dialog before the
// work table name is put back, so its destructor can't change the name afterwards.
void Pensioni::SituazioneCliente()
{
    const QString tabella = gTabTransitorio;
    gCodCliente = m_s.cliente;
    gDataDa = m_s.dataInizio;
    gDataA = m_s.dataFine;
    {
        SitCliente situazione(this);
        MostraModale(&situazione);
    }
    gTabTransitorio = tabella;
}
