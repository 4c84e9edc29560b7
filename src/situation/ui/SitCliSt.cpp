/*
 * Shows the situations stored on file for one client and can delete them. Tipo sets the file
 * prefix and fills the combo, and activation shows the selected entry; the prefix is needed before
 * the list can be built. A new client from the boxes or from the search rebuilds the list and
 * shows its first file, and a change in the combo shows another. m_inCaricamento keeps filling the
 * combo from triggering a display, and m_inMostra stops a display from starting inside another.
 */
#include "situation/ui/SitCliSt.h"

#include "app/Avvio.h"
#include "app/Principale.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/ListaCli.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "situation/SituazioniMemorizzate.h"
#include "situation/ui/ErroriClienteSituazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kChiave = QStringLiteral("SitCliSt");
const QString kTitolo = QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA");

// The value is not read further on; initialising it registers the factory before the program needs
// the screen.
const bool registrata = RegistraSchermata(kChiave, [] { return new SitCliSt; });

void avviso(const QString& testo)
{
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

void avvisoFileMancante(const QString& file)
{
    avviso(QStringLiteral("IL FILE \n") + file.toUpper() + QStringLiteral("\nNON ESISTE!"));
}

// A check field of line 2 shows its label when it is a number other than 0.
bool spuntato(const QStringList& campi, int i)
{
    // The size test lets a short header line count as not ticked instead of reading past its end.
    return i < campi.size() && ValoreNumerico(campi.at(i).trimmed()) != 0;
}

} // namespace

SitCliSt::SitCliSt(QWidget* parent) : Schermata(parent)
{
    setObjectName(kChiave);
    setWindowTitle(kTitolo);
    auto* esterno = new QVBoxLayout(this);
    auto* riga1 = new QHBoxLayout;
    auto etichetta = [this](const QString& nome, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        return l;
    };
    riga1->addWidget(etichetta(QStringLiteral("Label1"), QStringLiteral("Cliente")));
    for (int i = 1; i <= 2; ++i) {
        m_txt[i] = new QLineEdit(this);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->setMaxLength(i == 1 ? 7 : 35);
        m_txt[i]->setFixedWidth(PixelDaTwips(i == 1 ? 900 : 4000));
        riga1->addWidget(m_txt[i]);
    }
    riga1->addWidget(etichetta(QStringLiteral("Label2"), QStringLiteral("Data")));
    m_cmbNome = new QComboBox(this);
    m_cmbNome->setObjectName(QStringLiteral("cmbNome"));
    m_cmbNome->setMinimumWidth(PixelDaTwips(2400));
    riga1->addWidget(m_cmbNome);
    riga1->addStretch(1);
    m_cmdRp[1] = new QPushButton(QStringLiteral("&ELIMINA"), this);
    m_cmdRp[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    // &ELIMINA is placed before &USCITA, while the indices 1 and 0 remain those used by the
    // connections and the event filter.
    for (int i : {1, 0}) {
        Schermata::nomina(m_cmdRp[i], QStringLiteral("CmdRp"), i);
        riga1->addWidget(m_cmdRp[i]);
    }
    esterno->addLayout(riga1);

    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("Picture1"));
    auto* riga2 = new QHBoxLayout(pannello);
    riga2->setContentsMargins(0, 0, 0, 0);
    const QString prima[3] = {QStringLiteral("Dal "), QStringLiteral("al "), QStringLiteral("sul")};
    for (int i = 0; i < 3; ++i) {
        riga2->addWidget(etichetta(QStringLiteral("Label%1").arg(3 + i), prima[i]));
        m_lbTxt[i] = etichetta(QString(), QString());
        Schermata::nomina(m_lbTxt[i], QStringLiteral("lbTxt"), i);
        m_lbTxt[i]->setMinimumWidth(PixelDaTwips(1100));
        riga2->addWidget(m_lbTxt[i]);
    }
    for (int i : {1, 0}) {
        m_lbChk[i] = etichetta(QString(), i == 1 ? QStringLiteral("Chiusi") : QStringLiteral("Married"));
        Schermata::nomina(m_lbChk[i], QStringLiteral("lbChk"), i);
        riga2->addWidget(m_lbChk[i]);
    }
    riga2->addStretch(1);
    esterno->addWidget(pannello);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    // Two rows, one of them fixed, is the smallest shape this screen uses. svuota returns to it,
    // and the filling code relies on the spare row 1.
    m_grid->setCols(2);
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    esterno->addWidget(m_grid, 1);

    ImpostaRicerca(m_txt[1], [this] { cercaClienteStorico(); });
    InstallaFiltro(m_txt[1], FiltraTastoCifre);
    InstallaFiltro(m_txt[2], FiltraTastoMaiuscolo);
    for (int i = 1; i <= 2; ++i) {
        QLineEdit* b = m_txt[i];
        InstallaTabSeCampoPieno(b);
        b->installEventFilter(this);
        registraControllo(b, [this, i] { return verificaCampoStorico(i); });
    }
    m_cmbNome->installEventFilter(this);
    // Only the two buttons skip the check of the box being left.
    impostaSaltoSuPressione(false);
    for (QPushButton* b : m_cmdRp) {
        impostaSaltoSuPressione(b, true);
        b->installEventFilter(this);
    }
    connect(m_cmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdRp[1], &QPushButton::clicked, this, &SitCliSt::elimina);
    // currentIndexChanged is also emitted when the combo is cleared or gets its first entry, so
    // the flag has to filter out changes made by the code.
    connect(m_cmbNome, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_inCaricamento) MostraSituazioneMemorizzata();
    });
    setMinimumSize(PixelDaTwips(10400), PixelDaTwips(4400));

    // Load.
    m_inCaricamento = true;
    // gCodCliente is tested again after the read because LeggiCliente can set it to 0 for a code
    // it does not find. In that case the boxes stay open for input.
    if (gCodCliente != 0 && LeggiCliente(gCodCliente) && gCodCliente != 0) {
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
        // The single blank disappears when the text is trimmed, so the checks treat these boxes as
        // empty.
        m_txt[1]->setText(QStringLiteral(" "));
        m_txt[2]->setText(QStringLiteral(" "));
    }
    m_lbChk[0]->clear();
    m_lbChk[1]->clear();
    // No list is built here, because the file prefix arrives later through Tipo.
    m_inCaricamento = false;
}

// Fills the list without showing anything; the display follows from attivata or from a later
// choice.
void SitCliSt::Tipo(const QString& prefisso)
{
    m_prefissoFile = prefisso;
    ElencaSituazioniMemorizzate();
}

void SitCliSt::ElencaSituazioniMemorizzate()
{
    // The previous value is put back rather than false, so a caller that has already set the guard
    // does not lose it.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    m_cmbNome->clear();
    double codice = 0;
    // Blank or non-numeric text gives client 0.
    const qint32 cliente = TestoNumerico(m_txt[1]->text().trimmed(), &codice) ? qint32(codice) : 0;
    // The leading :: picks the free function; without it the name would resolve to this member.
    // The file path travels as item data behind the visible text.
    for (const VoceSituazioneMemorizzata& v : ::ElencaSituazioniMemorizzate(m_prefissoFile, cliente))
        m_cmbNome->addItem(v.testo, v.file);
    if (m_cmbNome->count() > 0) m_cmbNome->setCurrentIndex(0);
    m_inCaricamento = prima;
}

// Clears the screen, then checks client, list, file and content in that order. A failure at one of
// these steps leaves the cleared screen, with a message except when there is no client.
void SitCliSt::MostraSituazioneMemorizzata()
{
    // The pointer routines let events through: an activation then must not show it again
    // inside this showing.
    if (m_inMostra) return;
    m_inMostra = true;
    // The destructor resets the flag on each of the early returns; one forgotten reset would block
    // later displays.
    struct Fine {
        bool& f;
        ~Fine() { f = false; }
    } fine{m_inMostra};
    // Nothing of the situation shown before stays under another client or file.
    svuota();
    gCodCliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    if (gCodCliente == 0) return;
    if (m_cmbNome->count() == 0) {
        avviso(kMessaggioNessunaSituazione);
        return;
    }
    m_file = m_cmbNome->currentData().toString();
    if (m_file.isEmpty() || !QFile::exists(m_file)) {
        avvisoFileMancante(m_file);
        return;
    }
    MostraClessidra();
    SituazioneMemorizzata s;
    // A read error leaves on screen what was read before it.
    LeggiSituazioneMemorizzata(m_file, &s);
    const GrigliaSituazioneMemorizzata g = GrigliaDaSituazioneMemorizzata(s);
    // Tested before the title, labels or grid are touched, so a damaged file does not appear in
    // part. The hourglass is removed on this exit too.
    if (!g.integra) {
        TogliClessidra();
        MsgBox(kMessaggioSituazioneDanneggiata + QLatin1Char('\n') + m_file, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    setWindowTitle(s.titolo);
    const QStringList& c = s.intestazione;
    // value() gives an empty string for a missing field, so a short header leaves a label blank.
    m_lbTxt[0]->setText(c.value(2));
    m_lbTxt[1]->setText(c.value(3));
    m_lbTxt[2]->setText(c.value(7));
    m_lbChk[0]->setText(spuntato(c, 5) ? QStringLiteral("Married") : QString());
    m_lbChk[1]->setText(spuntato(c, 6) ? QStringLiteral("Chiusi") : QString());
    // Columns are set before the fixed columns and widths that refer to them. With no columns in
    // the file the current layout stays.
    if (g.colonne > 0) {
        m_grid->setCols(g.colonne);
        m_grid->setFixedCols(g.colonneFisse);
        for (int i = 0; i < g.larghezze.size(); ++i) m_grid->setColWidth(i, g.larghezze.at(i));
    }
    // Row 0 fills the heading and later rows are appended after the spare row 1. With three rows
    // they land in 0, 2 and 3, aggiunte is 2, and removing row 1 leaves 0, 1 and 2. With a heading
    // alone the spare row stays.
    int aggiunte = 0;
    for (int r = 0; r < g.righe.size(); ++r) {
        const QStringList& celle = g.righe.at(r);
        int riga = 0;
        if (r > 0) {
            riga = m_grid->Rows();
            m_grid->setRows(riga + 1);
            ++aggiunte;
        }
        // Cells beyond the last column are dropped.
        for (int k = 0; k < celle.size() && k < m_grid->Cols(); ++k) m_grid->setTextMatrix(riga, k, celle.at(k));
    }
    if (aggiunte > 0) m_grid->RemoveItem(1);
    // Fits the window to the rows, in twips. With the grid at 900, rows of 240 and 10 rows added,
    // the height is 900 + 255 * 11 + 710 = 4415. It is applied only if the window would still end
    // above the bottom of the screen, and not below the minimum height.
    if (!isMaximized() && m_grid->rowCount() > 1) {
        const int altezzaRiga = TwipsDaPixel(m_grid->rowHeight(std::min(1, m_grid->rowCount() - 1)));
        const int altezza = TwipsDaPixel(m_grid->y()) + (altezzaRiga + 15) * (aggiunte + 1) + 710;
        if (TwipsDaPixel(y()) + altezza < gAltezzaSchermo) resize(width(), std::max(minimumHeight(), PixelDaTwips(altezza)));
    }
    TogliClessidra();
}

// Rows are removed from the end down to two, then the remaining cells are cleared. The combo is
// left alone, since the display that follows reads its selection.
void SitCliSt::svuota()
{
    setWindowTitle(kTitolo);
    for (QLabel* l : m_lbTxt) l->clear();
    for (QLabel* l : m_lbChk) l->clear();
    while (m_grid->Rows() > 2) m_grid->RemoveItem(m_grid->Rows() - 1);
    m_grid->Clear();
}

void SitCliSt::elimina()
{
    // The press on this button set the flag; left on, it would let the next real box check pass
    // unseen.
    m_saltaControllo = false;
    if (m_cmbNome->count() == 0) return;
    const QString file = m_cmbNome->currentData().toString();
    if (file.isEmpty() || !QFile::exists(file)) {
        avvisoFileMancante(file);
        return;
    }
    // The entry text is cut by position: characters 0 to 7 go after "del" and those from 11 on
    // between the quotes. A text like "01/02/24 - ABC" would give 'ABC' and 01/02/24.
    const QString voce = m_cmbNome->currentText();
    const QString testo = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n") + QString(14, QLatin1Char(' ')) +
                          QLatin1Char('\'') + voce.mid(11) + QStringLiteral("'  del  ") + voce.left(8);
    const MbRisposta r = MsgBox(testo, MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("ELIMINAZIONE"));
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return;
    // If the removal fails, the list and the display stay as they are.
    if (!QFile::remove(file)) {
        MsgBox(QStringLiteral("IMPOSSIBILE ELIMINARE IL FILE\n") + file, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // Refilling the combo is guarded and shows nothing, so the display is called explicitly. If
    // that was the last file, it clears the screen and says there are none.
    ElencaSituazioniMemorizzate();
    MostraSituazioneMemorizzata();
}

// Takes the name from gCliente, so the record of this code must have been loaded before the call.
void SitCliSt::prendiCliente(qint32 codice)
{
    m_txt[1]->setText(QString::number(codice));
    m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
}

// Returns true to let the box go and false after sending focus back. Unlike a display, it acts
// only on text that differs from the text at entry.
bool SitCliSt::verificaCampoStorico(int i)
{
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return true;
    }
    if (gNumErrore > 0 || m_inCaricamento) return true;
    const QString testo = m_txt[i]->text().trimmed();
    const bool cambiato = testo != m_allIngresso[i];
    // An unchanged or empty box passes with the global at 0; the next display sets it again from
    // the code box.
    gCodCliente = 0;
    if (!cambiato || testo.isEmpty()) return true;
    // Keeps nested checks out while the lookup and its dialogs run. Each exit below has to lift
    // it, or later checks and combo choices would be ignored.
    m_inCaricamento = true;
    if (i == 1) {
        LeggiCliente(qint32(ValoreNumerico(testo)));
        if (gCodCliente == 0) {
            m_inCaricamento = false;
            mostraErroreStorico(1, 1);
            return false;
        }
        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
        m_saltaControllo = true;
    } else {
        gListaCliAttiva = false;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) {
            m_inCaricamento = false;
            mostraErroreStorico(2, 2);
            return false;
        }
        if (trovati == 1) {
            // Copied first because LeggiCliente writes gCodCliente itself. The read makes gCliente
            // match the code before prendiCliente uses it.
            const qint32 codice = gCodCliente;
            LeggiCliente(codice);
            prendiCliente(codice);
        } else {
            gListaCliLeft = TwipsDaPixel(x());
            gListaCliTop = TwipsDaPixel(y() + m_txt[2]->mapTo(this, QPoint(0, 0)).y() + m_txt[2]->height()) + 360;
            MostraModale(lista);
            if (gCodCliente > 0) {
                const qint32 codice = gCodCliente;
                LeggiCliente(codice);
                prendiCliente(codice);
            } else {
                // Closing the list without a choice drops the old code, so the combo is rebuilt
                // for client 0 and does not keep another client's files.
                m_txt[1]->clear();
                m_inCaricamento = false;
                rimandaFocus(m_txt[2]);
                ElencaSituazioniMemorizzate();
                return false;
            }
        }
    }
    m_inCaricamento = false;
    // Both texts become the baseline, so leaving either box again unchanged does not reload the
    // file.
    m_allIngresso[1] = m_txt[1]->text().trimmed();
    m_allIngresso[2] = m_txt[2]->text().trimmed();
    ElencaSituazioniMemorizzate();
    MostraSituazioneMemorizzata();
    return true;
}

void SitCliSt::mostraErroreStorico(int n, int box)
{
    gNumErrore = n;
    MostraErroreClienteSituazione(n);
    gNumErrore = 0;
    rimandaFocus(m_txt[box]);
}

void SitCliSt::cercaClienteStorico()
{
    if (!m_txt[1]->isEnabled()) return;
    // The dialog takes focus away from a code that may be half typed, so the check of the box is
    // skipped.
    saltaControllo();
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    {
        ChkCliC ricerca(this);
        MostraModale(&ricerca);
    }
    if (gCodCliente <= 0) return;
    const qint32 codice = gCodCliente;
    prendiCliente(codice);
    // The search bypasses the box check, so the baseline, the list and the display are updated
    // here.
    m_allIngresso[1] = m_txt[1]->text().trimmed();
    m_allIngresso[2] = m_txt[2]->text().trimmed();
    ElencaSituazioniMemorizzate();
    MostraSituazioneMemorizzata();
    m_txt[2]->setFocus(Qt::OtherFocusReason);
}

void SitCliSt::attivata()
{
    MostraSituazioneMemorizzata();
}

void SitCliSt::boxSuccessivo(bool avanti)
{
    int c = m_campoCorrente;
    // Two tries cover both boxes, wrapping round; a disabled box is passed over.
    for (int giri = 0; giri < 2; ++giri) {
        c = avanti ? (c >= 2 ? 1 : c + 1) : (c <= 1 ? 2 : c - 1);
        if (m_txt[c]->isEnabled()) {
            m_txt[c]->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool SitCliSt::keyPreview(QKeyEvent* e)
{
    // With the combo current (0) the keys are left to it, so the arrows still move through the
    // stored files.
    if (m_campoCorrente == 0 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    QWidget* f = QApplication::focusWidget();
    if (f != m_txt[1] && f != m_txt[2]) return false;
    const int k = e->key();
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Enter on the name goes on as Tab, towards the combo, whereas Enter on the code moves to the
    // name box below.
    if (invio && f == m_txt[2]) {
        InvioComeTab(13);
        return true;
    }
    if (k == Qt::Key_F4) {
        if (f == m_txt[1]) cercaClienteStorico();
        return true;
    }
    if (invio || k == Qt::Key_Down || k == Qt::Key_Up) {
        boxSuccessivo(k != Qt::Key_Up);
        return true;
    }
    return false;
}

bool SitCliSt::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 2; ++i) {
            if (o != m_txt[i]) continue;
            m_campoCorrente = i;
            gSaltaControllo = false;
            m_allIngresso[i] = m_txt[i]->text().trimmed();
            QLineEdit* b = m_txt[i];
            QMetaObject::invokeMethod(b, [b] { b->selectAll(); }, Qt::QueuedConnection);
        }
        if (o == m_cmbNome) m_campoCorrente = 0;
    } else if (e->type() == QEvent::MouseButtonPress && (o == m_cmdRp[0] || o == m_cmdRp[1])) {
        // Lets the next box check pass once for either button; elimina clears the flag again
        // because the screen stays open.
        m_saltaControllo = true;
    }
    return Schermata::eventFilter(o, e);
}
