/*
 * Shows the holdings of one client over a period, in a grid that can be printed and opened by
 * double click. Leaving a header box queues lasciaCampo, which validates it and, if the client or
 * the period changed, calls EstraiDatiCliente and then CalcolaSituazione. The first fills a
 * working table for the period, the second values that table into m_situazione and the grid, so
 * the order matters. The client and the working table's name are globals shared with the windows
 * opened from here, which is why attivata sets the table again before it is used. A few flags keep
 * the focus events caused by buttons, messages and look-ups from starting checks of their own.
 */
#include "personalisation/ui/PersCliente.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "mandates/ui/EleMovCl.h"
#include "market/ProdottoCorrente.h"
#include "market/ui/EleCMProdotto.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTabella = QStringLiteral("MovPersCli");
const QString kTitolo = QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE");
constexpr int kTipoElenco = 4;  // the personalisation screens' list type

struct Colonna {
    const char* titolo;
    int larghezza;
};
// Column positions matter outside this table: doppioClic relies on 1 being the mandate and 3 the
// product, and StampaSituazione on 8 being the amount it prints as a number.
const Colonna kColonne[12] = {{"PRG", 360},           {" MANDATO ", 1000},     {"GP", 260},
                              {"       PRODOTTO", 3000}, {" % INIZ", 800},       {" % ATT.", 800},
                              {" IMPORTO INIZ", 1520}, {" QUOTE INIZ.", 1400},  {" IMPORTO ATT.", 1520},
                              {" QUOTE ATT.", 1400},   {" INDICE INIZ", 1400},  {" INDICE ATT.", 1400}};

// Takes the name from the client record loaded last, so it is meaningful only after a successful
// look-up.
QString nomeCliente() { return SenzaBlanchiFinali(QString(gCliente.CliRagsoc)); }

bool quattroCifre(const QString& t)
{
    if (t.size() != 4) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

// The header boxes are numbered from 1: 1 code, 2 name, 3 to 5 the day, month and year of the
// start, 6 to 8 those of the end. The same numbers serve as field numbers in the checks and error
// messages.
PersCliente::PersCliente(QWidget* parent) : SchermataFiglia(QStringLiteral("PersCliente"), false, parent)
{
    setWindowTitle(kTitolo);
    auto* corpo = new QWidget(this);
    auto* v = new QVBoxLayout(corpo);

    m_testa = new QWidget(corpo);
    auto* h = new QHBoxLayout(m_testa);
    h->setContentsMargins(0, 0, 0, 0);
    auto box = [&](int n, int lunghezza, int larghezza) {
        auto* b = new QLineEdit(m_testa);
        b->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        b->setMaxLength(lunghezza);
        b->setFixedWidth(PixelDaTwips(larghezza));
        m_txt[size_t(n)] = b;
        h->addWidget(b);
        return b;
    };
    h->addWidget(new QLabel(QStringLiteral("Cliente"), m_testa));
    box(1, 6, 900)->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 128); }"));
    box(2, 35, 3600);
    for (int lato = 0; lato < 2; ++lato) {
        h->addWidget(new QLabel(lato == 0 ? QStringLiteral("Dal ") : QStringLiteral("al "), m_testa));
        // lato is 0 for the start and 1 for the end; the three boxes of a date are primo, primo +
        // 1 and primo + 2.
        const int primo = lato == 0 ? 3 : 6;
        box(primo, 2, 400);
        box(primo + 1, 2, 400);
        box(primo + 2, 4, 600);
        m_cmdData[lato] = new QPushButton(QStringLiteral(">"), m_testa);
        m_cmdData[lato]->setObjectName(QStringLiteral("cmdData(%1)").arg(lato));
        m_cmdData[lato]->setFixedWidth(PixelDaTwips(300));
        h->addWidget(m_cmdData[lato]);
        connect(m_cmdData[lato], &QPushButton::clicked, this, [this, lato] { calendario(lato); });
    }
    m_check1 = new QCheckBox(QStringLiteral("marriage"), m_testa);
    m_check1->setObjectName(QStringLiteral("Check1"));
    h->addWidget(m_check1);
    h->addStretch(1);
    // Created in this order so that the print button stands to the left of the exit button and
    // comes first in the tab order.
    for (int i : {1, 0}) {
        m_cmdRp[i] = new QPushButton(i == 0 ? QStringLiteral("&USCITA") : QStringLiteral("&STAMPA"), m_testa);
        m_cmdRp[i]->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        m_cmdRp[i]->installEventFilter(this);
        h->addWidget(m_cmdRp[i]);
    }
    v->addWidget(m_testa);

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), corpo);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    v->addWidget(m_msgAspetta);
    m_grid1 = new FlexGrid(corpo);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->installEventFilter(this);
    v->addWidget(m_grid1, 1);
    m_statusBar = new StatusBar(5, corpo);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(m_statusBar);

    for (int n = 1; n <= 8; ++n) {
        QLineEdit* b = m_txt[size_t(n)];
        b->installEventFilter(this);
        InstallaFiltro(b, n == 2 ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        // textEdited fires for the user's typing and not for setText, so filling the boxes from
        // code does not hide the grid.
        connect(b, &QLineEdit::textEdited, this, [this, n] { campoVariato(n); });
    }
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        // Leaving by this button must not check the box that just lost the focus; lasciaCampo sees
        // the flag and stops.
        m_salta = true;
        if (auto* sotto = parentWidget(); sotto && sotto->inherits("QMdiSubWindow")) sotto->close();
        else close();
    });
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] { StampaSituazione(); });
    connect(m_check1, &QCheckBox::clicked, this, [this] { marriage(); });
    connect(m_grid1, &FlexGrid::cellaDoppioClic, this, [this](int r, int c, Qt::MouseButton) { doppioClic(r, c); });

    static_cast<QVBoxLayout*>(layout())->insertWidget(0, corpo, 1);
}

// With gCodCliente already set, the client is fixed and the situation is computed at once; with 0
// the screen opens on the default period and waits for a client to be entered.
void PersCliente::Load()
{
    SchermataFiglia::Load();
    gTabTransitorio = kTabella;
    m_cmdRp[1]->hide();
    m_grid1->hide();
    m_msgAspetta->hide();
    PulisciCampi();
    m_grid1->setCols(12);
    // Row 0 holds the headings and row 1 stays as a blank row. Data starts at row 2, which is why
    // the loops and the double click use 2 as their lower limit.
    m_grid1->setRows(2);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    for (int c = 0; c < 12; ++c) {
        m_grid1->setTextMatrix(0, c, QString::fromLatin1(kColonne[c].titolo));
        m_grid1->setColWidth(c, kColonne[c].larghezza);
    }

    m_inCaricamento = true;
    if (gCodCliente != 0) {
        setWindowTitle(kTitolo + QStringLiteral("  (da altra funzione)"));
        m_txt[1]->setText(QString::number(gCodCliente));
        LeggiNomeCliente(gCodCliente);
        // Tested again after LeggiNomeCliente, which works on this same global: at 0 there is no
        // client whose name could be shown.
        if (gCodCliente != 0) m_txt[2]->setText(nomeCliente());
        // The first return from the movement list computes again, changed or not.
        gDatiVariati = true;
        // A client received from another function cannot be changed here. Home, F4 and the arrow
        // keys test for this state.
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, DataOle(Oggi()), kTipoElenco);
        m_inCaricamento = false;
        EstraiDatiCliente();
        CalcolaSituazione();
    } else {
        setWindowTitle(kTitolo);
        gPeriodo = gPeriodoDefault;
        gAnnoPeriodo = gAnnoDefault;
        ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, DataOle(Oggi()), kTipoElenco);
    }
    m_inCaricamento = false;
}

// Has to run after another window may have pointed the global at its own table, and before the
// table is filled or valued.
void PersCliente::attivata() { gTabTransitorio = kTabella; }

// ---- Period and working copy ---------------------------------------------------------------------

std::pair<int, int> PersCliente::periodoDeiBox() const
{
    auto data = [&](int primo) {
        return DataDaTesti(TestiData{m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                                     m_txt[size_t(primo + 2)]->text().trimmed()});
    };
    int da = data(3);
    int a = data(6);
    // A blank or invalid start becomes 2 and a blank or invalid end becomes today, so an empty
    // period reads as {2, today}. lasciaCampo compares the pair with m_da and m_a to see whether
    // the period changed.
    if (da <= 0) da = 2;
    if (a <= 0) a = DataOle(Oggi());
    return {da, a};
}

// The flag gets its earlier value back instead of false, so a caller that had set it stays
// protected.
void PersCliente::LeggiPeriodo()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    LeggiPeriodoBox(m_txt, m_da, m_a);
    m_inCaricamento = prima;
}

// Writes the client's first date into the start boxes, without extracting anything. It must come
// before EstraiDatiCliente, which reads those boxes. With no client, with gPeriodo at 1 or more,
// or with no first date, the boxes keep their content.
void PersCliente::ImpostaDataInizio()
{
    if (gCodCliente == 0 || gPeriodo >= 1) return;
    const int prima = PrimaDataCliente(kTipoElenco);
    if (prima <= 0) return;
    const bool stato = m_inCaricamento;
    m_inCaricamento = true;
    const TestiData t = TestiDaData(prima);
    m_txt[3]->setText(t.giorno);
    m_txt[4]->setText(t.mese);
    m_txt[5]->setText(t.anno);
    m_inCaricamento = stato;
}

// Copies the client's movements for the period into the working table and adds the opening
// balances. The waiting label is left showing on return, because CalcolaSituazione follows and
// hides it. Without a client code nothing is touched.
bool PersCliente::EstraiDatiCliente()
{
    const qint32 codice = qint32(ValoreNumerico(m_txt[1]->text()));
    if (codice == 0) return false;
    m_grid1->hide();
    m_msgAspetta->show();
    QCoreApplication::processEvents();
    // Sets m_da and m_a, which both steps below take as their period.
    LeggiPeriodo();
    gCodCliente = codice;
    attivata();
    const bool congiunto = m_check1->isChecked();
    // Each step shows its own failure; a failed copy or opening balance leaves nothing to value.
    m_estrazioneFallita = GeneraTransitorio(true, congiunto, m_da, m_a, kTipoElenco) != 0
                          || InserisciSaldiIniziali(congiunto, m_da, 0, kTipoElenco) != 0;
    // Drops the previous client's figures, so that they cannot be mistaken for those of the
    // extraction that failed.
    if (m_estrazioneFallita) m_situazione = SituazionePatrimonialeCliente{};
    return !m_estrazioneFallita;
}

// Values the working table as it stands, without extracting again. Grid and print button are
// hidden first and come back only when there are rows, so each early return leaves nothing to
// print.
void PersCliente::CalcolaSituazione()
{
    m_grid1->hide();
    m_cmdRp[1]->hide();
    double codice = 0;
    if (!TestoNumerico(m_txt[1]->text().trimmed(), &codice) || codice == 0) return;
    // The failed step has already shown its message, so the waiting label is simply taken away.
    if (m_estrazioneFallita) {
        m_msgAspetta->hide();
        return;
    }
    while (m_grid1->Rows() > 2) m_grid1->RemoveItem(m_grid1->Rows() - 1);
    m_msgAspetta->show();
    QCoreApplication::processEvents();
    attivata();
    // Held in a local until it is known to be good; m_situazione is replaced only by a result with
    // movements.
    SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(gCodCliente, gTabTransitorio, DataOle(Oggi()));
    if (!s.esito) {
        m_msgAspetta->hide();
        m_situazione = SituazionePatrimonialeCliente{};
        MsgBox(s.esito.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    if (!s.conMovimenti) {
        m_msgAspetta->hide();
        return;
    }
    m_situazione = s;
    // AddItem splits the text at the tabs and appends it below the blank row, so element i stands
    // in grid row i + 2.
    for (int i = 0; i < m_situazione.righe.size(); ++i)
        m_grid1->AddItem(CelleSituazionePatrimoniale(m_situazione, i).join(QLatin1Char('\t')));
    if (!m_situazione.righe.isEmpty()) {
        m_cmdRp[1]->show();
        m_grid1->show();
    }
    const QStringList pannelli = PannelliSituazionePatrimoniale(m_situazione);
    // The panels are numbered from 1 and the list from 0: element 0 goes to panel 1.
    for (int p = 0; p < pannelli.size(); ++p) m_statusBar->setPanelText(p + 1, pannelli[p]);
    m_msgAspetta->hide();
}

// ---- Print -----------------------------------------------------------------------------------------

void PersCliente::StampaSituazione()
{
    // The rows are taken from the grid and the totals from m_situazione, so the two must come from
    // the same calculation. CalcolaSituazione ensures it by showing the print button only after
    // filling both.
    const RigaStampa testa{{QStringLiteral("TCampo1"), m_txt[1]->text()}, {QStringLiteral("TCampo2"), m_txt[2]->text()}};
    QList<RigaStampa> corpo;
    for (int r = 2; r < m_grid1->Rows(); ++r) {
        RigaStampa riga;
        // Columns 0 to 7 become CCampo1 to CCampo8. Column 8 is passed as a number in CNumero1, so
        // the text fields resume with column 9 as CCampo9 and end with column 10 as CCampo10.
        for (int c = 0; c < 8; ++c) riga.append({QStringLiteral("CCampo%1").arg(c + 1), m_grid1->TextMatrix(r, c)});
        riga.append({QStringLiteral("CNumero1"), ValoreNumerico(m_grid1->TextMatrix(r, 8).trimmed())});
        riga.append({QStringLiteral("CCampo9"), m_grid1->TextMatrix(r, 9)});
        riga.append({QStringLiteral("CCampo10"), m_grid1->TextMatrix(r, 10)});
        corpo.append(riga);
    }
    const SituazionePatrimonialeCliente& s = m_situazione;
    // The fourth figure is the gain or loss on the invested amount: 12000 now against 10000
    // invested gives 2000, and 9000 gives -1000.
    const RigaStampa piede{{QStringLiteral("PNumero1"), s.totaleIniziale},
                           {QStringLiteral("PNumero2"), s.totaleInvestito},
                           {QStringLiteral("PNumero3"), s.totaleAttuale},
                           {QStringLiteral("PNumero4"), s.totaleAttuale - s.totaleInvestito}};
    // If the print tables cannot be filled, no report is started.
    if (!RiempiTabelleStampa(testa, corpo, piede)) return;
    gFileReport = NomeFileReport(QStringLiteral("PersCli"));
    Gstampe::Stampa();
}

// ---- Boxes -----------------------------------------------------------------------------------------

void PersCliente::PulisciCampi()
{
    m_inCaricamento = true;
    // An emptied box holds one blank, not an empty string, so the code that reads these boxes
    // trims the text first.
    for (int n = 1; n <= 8; ++n) m_txt[size_t(n)]->setText(QStringLiteral(" "));
    m_inCaricamento = false;
    gNumErrore = 0;
    m_salta = false;
    m_campoCorrente = 1;
    gCodMandato.clear();
}

// Records the state on entry: the number of the current box and its text, which lasciaCampo later
// compares to see whether a client box changed. It also clears the error number, without which the
// next check would be skipped.
void PersCliente::entraCampo(int n)
{
    if (m_salta) return;
    gSaltaControllo = false;
    gNumErrore = 0;
    m_campoCorrente = n;
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text();
    // Selected here, without the turn of the loop of SelezionaTesto: a focus handler that let
    // the window system in would see a pending activation move the focus again.
    m_txt[size_t(n)]->setSelection(0, 110);
    gValorePrecedente = m_txt[size_t(n)]->text().trimmed();
}

void PersCliente::campoVariato(int n)
{
    if (m_inCaricamento) return;
    // The figures no longer match what is being typed, so the grid goes until they are computed
    // again.
    m_grid1->hide();
    m_msgAspetta->hide();
    TabSeCampoPieno(m_txt[size_t(n)]);
}

// Validates one box and completes the other client box where it can. It sets m_inCaricamento and
// leaves it set for the caller to clear. gNumErrore holds n during the check and goes back to 0
// only on success, so a lasciaCampo arriving while the client list is open does nothing.
bool PersCliente::ControllaCampo(int n)
{
    m_inCaricamento = true;
    gNumErrore = n;
    const QString testo = m_txt[size_t(n)]->text().trimmed();
    bool ok = true;
    switch (n) {
    case 1: {
        // Cleared first, so a code still at 0 after the look-up means that the client was not
        // found. An empty box is accepted and leaves no client.
        gCodCliente = 0;
        double v = 0;
        if (!testo.isEmpty() && TestoNumerico(testo, &v)) {
            LeggiNomeCliente(qint32(v));
            if (gCodCliente == 0) ok = false;
            else m_txt[2]->setText(nomeCliente());
        }
        break;
    }
    // A name can match no client, which is an error, one client, which is taken directly, or
    // several, which opens the list to choose from.
    case 2: {
        gCodCliente = 0;
        if (testo.isEmpty()) break;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        gListaCliAttiva = false;
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) {
            ok = false;
            break;
        }
        if (trovati == 1) {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(nomeCliente());
            break;
        }
        QWidget* principale = gStartup ? static_cast<QWidget*>(gStartup) : window();
        // Places the list under the name box. With 15 twips to a pixel, a window at y 100, a box
        // 50 pixels down and 20 high give 170 pixels, or 2550 twips, and 360 more make 2910.
        gListaCliTop = TwipsDaPixel(principale->y() + m_txt[2]->mapTo(principale, QPoint(0, 0)).y() + m_txt[2]->height()) + 360;
        gListaCliLeft = TwipsDaPixel(principale->x());
        MostraModale(lista);
        if (gCodCliente <= 0) {
            // Closing the list without a choice is not an error: the code is emptied and the focus
            // goes back to the name.
            m_txt[1]->setText(QString());
            rimandaFocus(2);
        } else {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(gCliente.NomeVideo);
            if (m_cmdRp[1]->isVisible()) QTimer::singleShot(0, m_cmdRp[1], [b = m_cmdRp[1]] { b->setFocus(); });
        }
        break;
    }
    // Day and month are checked only for their own range, 0 included. Day 31 with month 2 passes
    // both checks, and the date as a whole is judged when the year box is left.
    case 3:
    case 6:
        ok = Arrotonda(ValoreNumerico(testo), 0) >= 0 && Arrotonda(ValoreNumerico(testo), 0) <= 31;
        break;
    case 4:
    case 7:
        ok = Arrotonda(ValoreNumerico(testo), 0) >= 0 && Arrotonda(ValoreNumerico(testo), 0) <= 12;
        break;
    case 5:
    case 8: {
        const TestiData t{m_txt[size_t(n - 2)]->text().trimmed(), m_txt[size_t(n - 1)]->text().trimmed(), testo};
        // Three empty boxes are accepted as an open limit; a date filled in only partly has to
        // convert like any other.
        ok = (t.giorno.isEmpty() && t.mese.isEmpty() && t.anno.isEmpty()) || DataDaTesti(t) > 0;
        break;
    }
    default:
        break;
    }
    if (ok) gNumErrore = 0;
    return ok;
}

// Relies on the number that a failed ControllaCampo left in gNumErrore. It stays set until the box
// is entered again, so no other box is checked in the meantime.
void PersCliente::MostraErroreCampo()
{
    const int n = gNumErrore;
    if (n < 1 || n > 8) return;
    gRisposta = int(MsgBox(MessaggioTestataClientePeriodo(n), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    rimandaFocus(n);
}

void PersCliente::rimandaFocus(int n)
{
    // Raised until the focus is back, so the box that loses it on the way is not checked. The move
    // waits for the next turn of the loop, after the focus change in progress has finished.
    m_rimandando = true;
    QTimer::singleShot(0, this, [this, n] {
        m_txt[size_t(n)]->setFocus();
        m_rimandando = false;
    });
}

// Runs one turn after the focus has left, when the next box has already been entered. It checks
// box n and recomputes only if the client or the period really changed.
void PersCliente::lasciaCampo(int n)
{
    if (m_salta) {
        // The flag is good for one departure only: the box that a button press left is not
        // checked, the next one is.
        m_salta = false;
        return;
    }
    // An error still waiting for its box, or a look-up in progress, suspends the check.
    if (gNumErrore > 0 || gSaltaControllo) return;
    const bool ok = ControllaCampo(n);
    m_inCaricamento = false;
    // The box that took the focus got it before this check wrote into it: it remembers what
    // the check left there, as if it had got the focus after.
    if (m_campoCorrente != n && m_txt[size_t(m_campoCorrente)]->hasFocus())
        m_testoFocus[size_t(m_campoCorrente)] = m_txt[size_t(m_campoCorrente)]->text();
    if (!ok) {
        MostraErroreCampo();
        return;
    }
    if (n >= 3) {
        // Compares dates, not texts: changing "1" to "01" gives the same period and starts no
        // extraction.
        if (periodoDeiBox() == std::pair<int, int>{m_da, m_a}) return;
    } else {
        if (m_txt[size_t(n)]->text() == m_testoFocus[size_t(n)]) return;
        // Only a change of client moves the start date; after a change of date it would overwrite
        // what the user has typed.
        ImpostaDataInizio();
    }
    EstraiDatiCliente();
    CalcolaSituazione();
}

void PersCliente::ApriRicerca()
{
    // The code box is drawn light yellow, not in the look-up colour: it offers the client
    // search all the same, as the other client boxes do.
    if (m_campoCorrente != 1 || !m_txt[1]->isEnabled()) return;
    // Opening the search takes the focus from the code box; the flag keeps that departure from
    // being checked.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    MostraChkCliC(this);
    gSaltaControllo = false;
    if (gCodCliente > 0) {
        m_inCaricamento = true;
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(gCliente.NomeVideo);
        m_inCaricamento = false;
        // Going on to the name box makes the code box count as left, so lasciaCampo checks the
        // chosen code and starts the extraction.
        m_txt[2]->setFocus();
    }
}

// The date travels through gDataCalendario in both directions: it is set before the calendar opens
// and compared afterwards. A blank or invalid date opens the calendar on today.
void PersCliente::calendario(int lato)
{
    const int primo = lato == 0 ? 3 : 6;
    int prima = DataDaTesti(TestiData{m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                                      m_txt[size_t(primo + 2)]->text().trimmed()});
    if (prima <= 0) prima = DataOle(Oggi());
    gDataCalendario = prima;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    m_inCaricamento = true;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], lato, 0, kTipoElenco);
    m_inCaricamento = false;
    // Closing the calendar on the same date, with no change of period, keeps the figures already
    // shown.
    if (gDataCalendario != prima || gPeriodoVariato) {
        EstraiDatiCliente();
        CalcolaSituazione();
    }
}

// The tick decides which movements GeneraTransitorio copies, so they have to be extracted again;
// valuing the present table would not be enough.
void PersCliente::marriage()
{
    ImpostaDataInizio();
    EstraiDatiCliente();
    CalcolaSituazione();
}

// Opens the movements from the mandate column and the average-cost list from the product column;
// the other columns do nothing.
void PersCliente::doppioClic(int riga, int colonna)
{
    if (riga < 2 || riga >= m_grid1->Rows()) return;
    if (colonna == 1) {
        gCodMandato = m_grid1->TextMatrix(riga, 1).trimmed();
        const QString codice = m_txt[1]->text().trimmed();
        if (!TestoNumerico(codice)) return;
        gCodCliente = qint32(ValoreNumerico(codice));
        {
            EleMovCl elenco(window());
            MostraModale(&elenco);
        }
        attivata();
        // Only the valuation is repeated, on the working table as it stands when the movement list
        // closes.
        if (gDatiVariati) CalcolaSituazione();
    } else if (colonna == 3) {
        // Only a product code of exactly four digits is a product of the average-cost list.
        const QString prodotto = m_grid1->TextMatrix(riga, 3).section(QLatin1Char('-'), 0, 0).trimmed();
        // The code is the part before the first hyphen: "1234-Fondo" gives "1234" and opens the
        // list, while "12345-Fondo" does not.
        if (!quattroCifre(prodotto)) return;
        gCodProdotto = prodotto;
        EleCMProdotto elenco(window());
        MostraModale(&elenco);
    }
}

// Goes round the eight boxes and skips disabled ones. With the client fixed, moving on from 8
// passes over 1 and 2 and stops at 3. Eight steps at most, so the loop ends even if no box is
// enabled.
void PersCliente::spostaCampo(bool avanti)
{
    int n = m_campoCorrente;
    for (int giro = 0; giro < 8; ++giro) {
        n = avanti ? (n % 8) + 1 : (n == 1 ? 8 : n - 1);
        if (!m_txt[size_t(n)]->isEnabled()) continue;
        m_txt[size_t(n)]->setFocus();
        return;
    }
}

// Handles focus, double click and keys of the header boxes, then the buttons and the grid. An
// event it consumes returns true; the rest goes on to the base class, whose filter also sees it.
bool PersCliente::eventFilter(QObject* o, QEvent* e)
{
    for (int n = 1; n <= 8; ++n) {
        if (o != m_txt[size_t(n)]) continue;
        if (e->type() == QEvent::FocusIn) entraCampo(n);
        const auto motivo = e->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
        // A message box, a menu or another window taking the focus leaves no box.
        if (e->type() == QEvent::FocusOut && !m_rimandando && motivo != Qt::ActiveWindowFocusReason
            && motivo != Qt::PopupFocusReason) {
            // Checked on the next turn of the loop, so that a press on a button that took the
            // focus has set the skip flag first.
            QTimer::singleShot(0, this, [this, n] { lasciaCampo(n); });
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            // Set here because ApriRicerca acts on the current box number and not on the box that
            // was clicked.
            m_campoCorrente = n;
            ApriRicerca();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (k->key() == Qt::Key_Home && k->modifiers() == Qt::NoModifier) {
                if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_F4) {
                ApriRicerca();
                return true;
            }
            if (invio && n == 8) {
                // Out of the header, as Tab goes.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // The event sent passes through this same filter, matches none of its keys and
                // reaches the box, which moves the focus as for a real Tab.
                QCoreApplication::sendEvent(m_txt[8], &tab);
                return true;
            }
            if (invio || k->key() == Qt::Key_Down) {
                spostaCampo(true);
                return true;
            }
            if (k->key() == Qt::Key_Up) {
                spostaCampo(false);
                return true;
            }
        }
        break;
    }
    // Seen before the button's click and before the queued check, which then finds the flag and
    // leaves the box unchecked.
    if ((o == m_cmdRp[0] || o == m_cmdRp[1]) && e->type() == QEvent::MouseButtonPress) m_salta = true;
    if (o == m_grid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Home) {
        if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
        return true;
    }
    return SchermataFiglia::eventFilter(o, e);
}

void PersCliente::Unload()
{
    // Without a start window there is no menu to bring back, and the program's closing step runs
    // all the same.
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
