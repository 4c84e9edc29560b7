// The pension screen's prints: the fund situation ("Pensioni") and the movement detail
// ("sitxclid"), with the print panel that chooses the kind of movement.
#include "pensions/ui/Pensioni.h"

#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Tasti.h"
#include "pensions/StampaPensioni.h"
#include "platform/Messaggi.h"
#include "clients/Layout.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MuoviPannello.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the panel once, as a child of the screen. The two radio buttons only hold state: index 0
// is the situation and index 1 the detail, which StampaFondiPensione reads back.
void Pensioni::costruisciPannelloStampa()
{
    auto* pannello = new QFrame(this);
    pannello->setFrameShape(QFrame::Box);
    pannello->setAutoFillBackground(true);
    m_picture1 = pannello;
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* colonna = new QVBoxLayout(m_picture1);
    m_lbStampe = new QLabel(QStringLiteral("Stampa Fondi Pensione"), m_picture1);
    m_lbStampe->setObjectName(QStringLiteral("lbStampe"));
    colonna->addWidget(m_lbStampe);
    AbilitaSpostamento(m_picture1, m_lbStampe);
    auto* riga = new QHBoxLayout;
    // The kind of print: set by the menu entries, never shown.
    m_option1[0] = new QRadioButton(QStringLiteral("EC"), m_picture1);
    m_option1[1] = new QRadioButton(QStringLiteral("Mov."), m_picture1);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(m_option1[i], QStringLiteral("Option1"), i);
        m_option1[i]->hide();
    }
    m_combo2 = new QComboBox(m_picture1);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->installEventFilter(this);
    riga->addWidget(m_combo2);
    colonna->addLayout(riga);
    auto* bottoni = new QHBoxLayout;
    m_prtSI = new QPushButton(QStringLiteral("&CONFERMA"), m_picture1);
    m_prtSI->setObjectName(QStringLiteral("PrtSI"));
    m_prtNO = new QPushButton(QStringLiteral("&USCITA"), m_picture1);
    m_prtNO->setObjectName(QStringLiteral("PrtNO"));
    bottoni->addWidget(m_prtSI);
    bottoni->addWidget(m_prtNO);
    colonna->addLayout(bottoni);
    connect(m_prtSI, &QPushButton::clicked, this, [this] { confermaStampa(); });
    // Leaving without printing must undo the lock that menuStampa puts on m_pctBase, or the screen
    // would stay disabled.
    connect(m_prtNO, &QPushButton::clicked, this, [this] {
        m_pctBase->setEnabled(true);
        m_picture1->hide();
    });
    // The entry chosen is what the box showed when it lost the focus.
    connect(m_combo2, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Text changed while the box has the focus is not taken here; confermaStampa reads it
        // itself if the focus is still in the box at that moment.
        if (!m_combo2->hasFocus()) m_voceTipo = t;
    });
}

// The situation needs no choice and goes straight to confermaStampa. The detail opens the panel,
// and printing waits for its confirm button.
void Pensioni::menuStampa(bool dettaglio)
{
    m_option1[dettaglio ? 1 : 0]->setChecked(true);
    if (!dettaglio) {
        confermaStampa();
        return;
    }
    m_lbStampe->setText(QStringLiteral("Dettaglio dei movimenti"));
    m_combo2->show();
    m_picture1->adjustSize();
    // Centres the panel after adjustSize has fixed its size: a 300 wide panel on a 1000 wide
    // screen starts at 350.
    m_picture1->move((width() - m_picture1->width()) / 2, (height() - m_picture1->height()) / 2);
    m_picture1->raise();
    m_picture1->show();
    // The screen below is locked while the panel is up; both confermaStampa and the exit button
    // unlock it.
    m_pctBase->setEnabled(false);
    m_prtSI->setFocus();
}

// Common end of both kinds of print. For the situation the panel was not opened by menuStampa, so
// enabling and hiding simply confirm the state.
void Pensioni::confermaStampa()
{
    if (m_combo2->hasFocus()) m_voceTipo = m_combo2->currentText();
    m_pctBase->setEnabled(true);
    m_picture1->hide();
    MostraClessidra();
    StampaFondiPensione();
    TogliClessidra();
}

// Fills the report data from m_s and starts the report. Only the heading's totals come from the
// last aggregation, which is why an empty grid prints nothing.
void Pensioni::StampaFondiPensione()
{
    gNumErrore = 0;
    if (m_grid1->Rows() <= 1 || m_griglia.righe.isEmpty()) return;
    const bool dettaglio = m_option1[1]->isChecked();
    TestaStampaPensioni testa;
    testa.codiceCliente = txt(1)->text();
    testa.nomeCliente = txt(2)->text();
    testa.totali = m_griglia.totali;
    const EsitoStampaPensioni r =
        RiempiStampaFondiPensione(m_s, dettaglio ? TipoStampaPensioni::Dettaglio : TipoStampaPensioni::Situazione,
                                  dettaglio ? FiltroTipoMovimento(m_voceTipo) : QString(), testa);
    // A phase other than 0 names the step that failed; it selects the message and stays in
    // gNumErrore.
    if (r.fase != 0) {
        gNumErrore = r.fase;
        // The wait cursor goes before the message opens, since the caller removes it only after
        // this method returns.
        TogliClessidra();
        MsgBox(MessaggioFaseStampaPensioni(r.fase) + QLatin1Char('\n') + r.esito.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // This outcome ends silently, while zero rows without it are reported to the user.
    if (r.vuoto) return;
    if (r.righe == 0) {
        TogliClessidra();
        MsgBox(QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"));
        return;
    }
    gChiaveElenco = kChiaveLayoutPensioni;
    // The situation uses the layout key as its report name, so gChiaveElenco must be set before
    // this line reads it.
    gFileReport = NomeFileReport(dettaglio ? kReportDettaglioPensioni : gChiaveElenco);
    // The extension is added only when the name holds none in either case: "x" becomes "x.rpt",
    // "x.RPT" stays.
    if (!gFileReport.contains(QStringLiteral(".RPT"), Qt::CaseInsensitive)) gFileReport += QStringLiteral(".rpt");
    Gstampe::Stampa();
}
