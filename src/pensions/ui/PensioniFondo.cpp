// The pension screen's fund data panel "Dati base del Fondo Pensione": the mandate's path,
// frequency, site and user name, whether a password is stored, its notes and the eight annuity
// and capital amounts, opened by a double click on a fund; the movement list on a position.
#include "pensions/ui/Pensioni.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/NonDisponibile.h"
#include "app/ui/Tasti.h"
#include "clients/Layout.h"
#include "mandates/Caratteristiche.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/EleMovCl.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kRigaIntestazione = 0;
constexpr int kPrimaRigaDati = 1;  // always a category row: a double click there does nothing

// Typing in the notes is upper case.
class MaiuscoleNote : public QObject {
public:
    using QObject::QObject;
    // Swallows a key whose text changes in upper case and inserts the converted text instead: "a"
    // is stopped and "A" inserted, while "A" or "7" passes untouched. Ctrl and Alt combinations
    // pass too, so shortcuts keep working. The cast requires that the filter be installed on a
    // QPlainTextEdit only.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || t == t.toUpper() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        static_cast<QPlainTextEdit*>(o)->insertPlainText(t.toUpper());
        return true;
    }
};

} // namespace

// Builds the panel once and fills m_txt[10] to m_txt[17]. The grid must exist before this runs,
// because its double click is connected at the end. The panel is a child of the screen, not of
// m_pctBase, so it stays usable while m_pctBase is disabled.
void Pensioni::costruisciPannelloFondo()
{
    auto* pannello = new QFrame(this);
    pannello->setFrameShape(QFrame::Box);
    pannello->setAutoFillBackground(true);
    m_pctNoteMand = pannello;
    m_pctNoteMand->setObjectName(QStringLiteral("pctNoteMand"));
    auto* g = new QGridLayout(m_pctNoteMand);
    m_lbNoteTit = new QLabel(QStringLiteral("Dati base del Fondo Pensione"), m_pctNoteMand);
    m_lbNoteTit->setObjectName(QStringLiteral("lbNoteTit"));
    QFont grassetto = m_lbNoteTit->font();
    grassetto.setBold(true);
    m_lbNoteTit->setFont(grassetto);
    g->addWidget(m_lbNoteTit, 0, 0, 1, 5);
    AbilitaSpostamento(m_pctNoteMand, m_lbNoteTit);

    const QString etichette[6] = {QStringLiteral("Sito:"),        QStringLiteral("UserName:"), QStringLiteral("PassWord:"),
                                  QStringLiteral("Data inizio:"), QStringLiteral("Percorso:"), QStringLiteral("Frazionam.:")};
    const char* nomi[6] = {"lbSito", "lbUserName", "lbPassWord", "lbDataInizio", "lbPercorso", "lbFrazionamento"};
    for (int i = 0; i < 6; ++i) {
        // Two label and value pairs per row: i = 0 goes to row 1, column 0, and i = 3 to row 2,
        // column 3, each with its value in the next column.
        const int riga = 1 + i / 2, colonna = (i % 2) * 3;
        g->addWidget(new QLabel(etichette[i], m_pctNoteMand), riga, colonna);
        m_lbFondo[i] = new QLabel(m_pctNoteMand);
        m_lbFondo[i]->setObjectName(QString::fromLatin1(nomi[i]));
        m_lbFondo[i]->setFrameShape(QFrame::Panel);
        g->addWidget(m_lbFondo[i], riga, colonna + 1, 1, i % 2 == 0 ? 2 : 2);
    }

    m_note = new QPlainTextEdit(m_pctNoteMand);
    Schermata::nomina(m_note, QStringLiteral("Txt"), 9);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setFixedHeight(PixelDaTwips(1000));
    m_note->installEventFilter(new MaiuscoleNote(m_note));
    g->addWidget(m_note, 4, 0, 1, 5);

    for (int c = 0; c < 4; ++c) g->addWidget(new QLabel(kOpzioniFondo[size_t(c)], m_pctNoteMand), 5, 1 + c, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("RENDITA :"), m_pctNoteMand), 6, 0);
    g->addWidget(new QLabel(QStringLiteral("CAPITALE:"), m_pctNoteMand), 7, 0);
    for (int i = 10; i <= 17; ++i) {
        auto* b = new QLineEdit(m_pctNoteMand);
        Schermata::nomina(b, QStringLiteral("Txt"), i);
        b->setMaxLength(12);
        b->setFixedWidth(PixelDaTwips(1200));
        b->setAlignment(Qt::AlignRight);
        m_txt[size_t(i)] = b;
        // Four boxes per row under the option headings: 10 to 13 fall in row 6, columns 1 to 4,
        // and 14 to 17 in row 7. So the first four are the annuity and the last four the capital.
        g->addWidget(b, 6 + (i - 10) / 4, 1 + (i - 10) % 4);
    }

    const QString captions[4] = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"), QStringLiteral("&MANDATO"),
                                 QStringLiteral("&USCITA")};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_cmdFondo[i] = new QPushButton(captions[i], m_pctNoteMand);
        Schermata::nomina(m_cmdFondo[i], QStringLiteral("cmdNote"), i);
        // Otherwise Enter in an amount box could press one of these buttons, as dialogs do with
        // auto-default ones.
        m_cmdFondo[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmdFondo[i]);
    }
    g->addLayout(bottoni, 8, 0, 1, 5);
    connect(m_cmdFondo[0], &QPushButton::clicked, this, [this] { confermaFondo(); });
    connect(m_cmdFondo[1], &QPushButton::clicked, this, [this] { ripristinaFondo(); });
    connect(m_cmdFondo[2], &QPushButton::clicked, this, [this] { mandatoFondo(); });
    // Leaves without writing. What was typed is dropped, as the next double click on a fund loads
    // the panel again.
    connect(m_cmdFondo[3], &QPushButton::clicked, this, [this] {
        chiudiPannelloFondo();
        m_grid1->setFocus();
    });
    m_pctNoteMand->adjustSize();

    connect(m_grid1, &FlexGrid::cellaDoppioClic, this,
            [this](int riga, int colonna, Qt::MouseButton) { doppioClicGriglia(riga, colonna); });
}

// Reloads the panel from the mandate in gCodMandato, overwriting whatever is in the boxes, even
// when nothing is found. The start date is not touched here: it comes from the grid row, in
// apriPannelloFondo.
bool Pensioni::LeggiDatiFondo()
{
    m_fondo = ::LeggiDatiFondo(gCodMandato);
    m_note->setPlainText(m_fondo.note);
    m_lbFondo[0]->setText(m_fondo.sito);
    m_lbFondo[1]->setText(m_fondo.userId);
    // Only whether one is stored: the password itself is never read here.
    m_lbFondo[2]->setText(m_fondo.password ? Mascherato(QStringLiteral("*")) : QString());
    m_lbFondo[4]->setText(m_fondo.percorso);
    m_lbFondo[5]->setText(m_fondo.frazionamento);
    LeggiImportiFondo();
    return m_fondo.trovato;
}

// Amount i belongs to box 10 + i, the same pairing confermaFondo uses to save. Without stored
// amounts each box gets a single space.
void Pensioni::LeggiImportiFondo()
{
    for (int i = 0; i < kImportiFondo; ++i)
        m_txt[size_t(10 + i)]->setText(m_fondo.conImporti ? TestoImportoFondo(m_fondo.importi[size_t(i)])
                                                          : QStringLiteral(" "));
}

// More than a lookup: on a mandate's row it also sets gCodMandato and loads the panel, which
// doppioClicGriglia relies on afterwards. A mandate that can't be found gives 99, so neither the
// movements nor the panel open.
int Pensioni::ColonnaDoppioClic(int riga, int colonna)
{
    int esito = 99;
    // A column left out of the layout has the position kColonnaPensioniAssente. The second test
    // keeps a cell carrying that same value from matching it.
    if (colonna == m_layout.colonnaMandato && colonna != kColonnaPensioniAssente) esito = 0;
    else if (colonna == m_layout.colonnaProdotto && colonna != kColonnaPensioniAssente) esito = 1;
    if (esito == 99) return 99;
    // The last grid column holds the mandate code, whatever the layout. Rows where it is blank
    // belong to no mandate and are ignored.
    const QString mandato = m_grid1->TextMatrix(riga, m_grid1->Cols() - 1).trimmed();
    if (mandato.isEmpty()) return 99;
    gCodMandato = mandato;
    return LeggiDatiFondo() ? esito : 99;
}

void Pensioni::doppioClicGriglia(int riga, int colonna)
{
    if (riga <= kPrimaRigaDati || riga == kRigaIntestazione || !gApertoMandati) return;
    switch (ColonnaDoppioClic(riga, colonna)) {
    case 0: {
        {
            // The inner block destroys the list before the figures are refreshed, so the refresh
            // runs with the dialog gone.
            EleMovCl elenco(this);
            MostraModale(&elenco);
        }
        AggiornaDopoVariazioni();
        m_grid1->setFocus();
        break;
    }
    case 1: apriPannelloFondo(riga); break;
    default: break;
    }
}

// Expects ColonnaDoppioClic to have just set gCodMandato and loaded the fields. Only the title and
// the start date are taken from the clicked row.
void Pensioni::apriPannelloFondo(int riga)
{
    const int colProdotto = m_layout.colonnaProdotto;
    m_lbNoteTit->setText(QStringLiteral("Fondo  ") + TestoInColonna(gCodMandato, 15) + QStringLiteral("  ") +
                         m_grid1->TextMatrix(riga, colProdotto).trimmed());
    // The start date is the column with code 21. When the layout in use lacks it, the box is left
    // empty.
    const int colData = m_layout.colonnaDi(21);
    m_lbFondo[3]->setText(colData == kColonnaPensioniAssente ? QString() : m_grid1->TextMatrix(riga, colData).trimmed());
    m_pctNoteMand->adjustSize();
    // Below the clicked row, or above it when it would leave the screen.
    const int sopraRiga = m_grid1->mapTo(this, QPoint(0, m_grid1->rowViewportPosition(riga - 1))).y();
    const int altezzaRiga = m_grid1->rowHeight(riga - 1);
    // With the row at 300, 20 high, the panel starts just below 320. If it is 250 high in a screen
    // of 500 it would overrun, so it moves to 300 - 250 = 50. If that were negative, it goes to a
    // fixed height near the top, possibly over the row.
    int top = sopraRiga + altezzaRiga + PixelDaTwips(40);
    if (top + m_pctNoteMand->height() > height()) top = sopraRiga - m_pctNoteMand->height();
    if (top < 0) top = PixelDaTwips(900);
    m_pctNoteMand->move(PixelDaTwips(90), top);
    m_pctNoteMand->raise();
    m_pctNoteMand->show();
    // Held disabled until chiudiPannelloFondo, so every way out of the panel has to go through
    // that method.
    m_pctBase->setEnabled(false);
    m_note->setFocus();
}

void Pensioni::chiudiPannelloFondo()
{
    m_pctNoteMand->hide();
    m_pctBase->setEnabled(true);
}

// gDatiVariati becomes true only after a successful save. On failure the panel stays open, and the
// figures are not refreshed.
void Pensioni::confermaFondo()
{
    gDatiVariati = false;
    gNumErrore = 0;
    std::array<QString, kImportiFondo> testi;
    for (int i = 0; i < kImportiFondo; ++i) testi[size_t(i)] = m_txt[size_t(10 + i)]->text();
    const EsitoDb e = SalvaDatiFondo(gCodMandato, m_note->toPlainText(), testi);
    if (!e) {
        // Nothing was written: say why and keep what was typed.
        MsgBox(QStringLiteral("DATI DEL FONDO NON SALVATI\n") + QString::number(e.numero) + QStringLiteral(": ") + e.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        m_note->setFocus();
        return;
    }
    gDatiVariati = true;
    // Closing comes before the focus call below, because a disabled widget can't take the focus.
    chiudiPannelloFondo();
    AggiornaDopoVariazioni();
    m_grid1->setFocus();
}

// Discards the edits by reading the stored data again. The panel stays open on the same mandate.
void Pensioni::ripristinaFondo()
{
    gDatiVariati = false;
    gNumErrore = 0;
    LeggiDatiFondo();
    m_note->setFocus();
}

void Pensioni::mandatoFondo()
{
    gDatiVariati = false;
    gNumErrore = 0;
    // Kept because the mandate screen and the refresh work through globals. The code is put back
    // at the end so that the panel, still open, reloads and later saves its own fund.
    const QString mandato = gCodMandato;
    ApriCointestatari();
    if (!gApertoCointestatari) return;
    gDataDa = 0;
    gImportoAcquisto = 0;
    {
        // The screen may not be available, in which case the pointer is null and only the refresh
        // and the reload take place.
        std::unique_ptr<QDialog> s = SchermataDisponibile(QStringLiteral("GesMand1"));
        if (s) MostraModale(s.get());
    }
    AggiornaDopoVariazioni();
    ChiudiCointestatari();
    gCodMandato = mandato;
    LeggiDatiFondo();
}
