/*
 * Shows two clients side by side with their mandates and lets the user move mandates from one to
 * the other before writing both holders at once. Each code or name box is checked through
 * ControllaCampoCliente, which completes the other box of the pair and reloads the lists through
 * CaricaMandatiClienti. Moves change only the two list widgets until conferma passes their
 * contents to ScriviIntestatari. m_caricati remembers the code each list was read for, and
 * conferma refuses to write when it no longer matches the boxes. The screen works on a pair given
 * by the caller or, without one, on pairs typed in turn.
 */
#include "clients/ui/AggCoint.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/AggCoint.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ListaCli.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// The red part sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor colore(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
void sfondo(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}
// Same order as the strip colours below and as the action numbers in strisciaPremuta: all, invert,
// none.
const QString kAiuti[3] = {QStringLiteral("Seleziona tutto"), QStringLiteral("Inverti Selezione"),
                           QStringLiteral("Libera tutto")};
const char* kColoriStrisce[3] = {"#000080", "#808080", "#FFFFFF"};
} // namespace

AggCoint::AggCoint(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("AggCoint"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Aggiornamento rapido Intestatario"));

    auto* layout = new QVBoxLayout(this);
    m_pannello = new QWidget(this);
    m_pannello->setObjectName(QStringLiteral("Picture1"));
    auto* lp = new QHBoxLayout(m_pannello);
    const QString titoli[2] = {QStringLiteral("Primo Cliente"), QStringLiteral("Secondo Cliente")};
    for (int lato = 0; lato < 2; ++lato) {
        auto* g = new QGroupBox(titoli[lato], m_pannello);
        auto* lg = new QHBoxLayout(g);
        // Side 0 gets boxes 1 and 2, side 1 gets 3 and 4. Odd boxes hold codes and even ones
        // names; the checks, the colours and the focus moves rely on this numbering.
        const int c = 1 + lato * 2, n = 2 + lato * 2;
        m_txt[c] = new QLineEdit(g);
        m_txt[c]->setMaxLength(6);
        m_txt[c]->setFixedWidth(PixelDaTwips(900));
        m_txt[n] = new QLineEdit(g);
        m_txt[n]->setMaxLength(35);
        Schermata::nomina(m_txt[c], QStringLiteral("Txt"), c);
        Schermata::nomina(m_txt[n], QStringLiteral("Txt"), n);
        InstallaFiltro(m_txt[c], FiltraTastoCifre);
        InstallaFiltro(m_txt[n], FiltraTastoMaiuscolo);
        ImpostaRicerca(m_txt[c], [this, c] { ricerca(c); });
        lg->addWidget(m_txt[c]);
        lg->addWidget(m_txt[n], 1);
        lp->addWidget(g);
    }
    layout->addWidget(m_pannello);

    auto* liste = new QHBoxLayout;
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    for (int lato = 1; lato <= 2; ++lato) {
        auto* strisce = new QVBoxLayout;
        for (int k = 0; k < 3; ++k) {
            // Strips 1 to 3 belong to the first list and 4 to 6 to the second; side 2 with k = 1
            // gives 5.
            const int i = (lato - 1) * 3 + 1 + k;
            m_striscia[i] = new QFrame(this);
            Schermata::nomina(m_striscia[i], QStringLiteral("Picture2"), i);
            m_striscia[i]->setFixedSize(10, 40);
            m_striscia[i]->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(kColoriStrisce[k]));
            m_striscia[i]->setMouseTracking(true);
            m_striscia[i]->installEventFilter(this);
            strisce->addWidget(m_striscia[i]);
        }
        strisce->addStretch(1);
        m_lista[lato] = new QListWidget(this);
        Schermata::nomina(m_lista[lato], QStringLiteral("List1"), lato);
        m_lista[lato]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A moved line is placed in sorted order, so a row number is not a lasting handle on a
        // mandate.
        m_lista[lato]->setSortingEnabled(true);
        m_lista[lato]->setFont(courier);
        m_lista[lato]->setMinimumWidth(PixelDaTwips(4200));
        m_lista[lato]->installEventFilter(this);
        m_lista[lato]->viewport()->installEventFilter(this);
        if (lato == 1) {
            liste->addLayout(strisce);
            liste->addWidget(m_lista[lato], 1);
            m_sposta = new QPushButton(QStringLiteral("<-->"), this);
            m_sposta->setObjectName(QStringLiteral("SpostaGrp"));
            m_sposta->installEventFilter(this);
            liste->addWidget(m_sposta);
        } else {
            liste->addWidget(m_lista[lato], 1);
            liste->addLayout(strisce);
        }
    }
    layout->addLayout(liste);

    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("lbHelp"));
    m_help->hide();
    layout->addWidget(m_help);

    auto* comandi = new QHBoxLayout;
    const QString didascalie[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 3; ++i) {
        m_comando[i] = new QPushButton(didascalie[i], this);
        Schermata::nomina(m_comando[i], QStringLiteral("Command1"), i);
        m_comando[i]->installEventFilter(this);
        comandi->addWidget(m_comando[i]);
    }
    layout->addLayout(comandi);
    setMouseTracking(true);

    connect(m_sposta, &QPushButton::clicked, this, &AggCoint::sposta);
    connect(m_comando[0], &QPushButton::clicked, this, &AggCoint::conferma);
    // Undoes the unconfirmed moves by reading both lists again from the database.
    connect(m_comando[1], &QPushButton::clicked, this, [this] {
        gDatiVariati = false;
        CaricaMandatiClienti();
    });
    connect(m_comando[2], &QPushButton::clicked, this, [this] {
        gDatiVariati = false;
        close();
    });

    for (int i = 1; i <= 4; ++i) {
        m_txt[i]->installEventFilter(this);
        // The check is bound to the box number, which ControllaCampoCliente uses to choose between
        // code and name.
        registraControllo(m_txt[i], [this, i] { return ControllaCampoCliente(i); });
    }
    coloraBox(false);
}

qint32 AggCoint::codice(int lato) const
{
    return InteroDaValore(m_txt[lato == 1 ? 1 : 3]->text().trimmed());
}

// Reads both sides again even if one code changed, so moves not yet confirmed are dropped. After
// each successful read m_caricati takes the code in the box, which conferma compares later.
bool AggCoint::CaricaMandatiClienti()
{
    for (int lato = 1; lato <= 2; ++lato) {
        m_lista[lato]->clear();
        EsitoDb e;
        const QList<MandatoIntestato> mandati = MandatiIntestati(codice(lato), &e);
        if (!e.ok) {
            // An empty list that was never read would close its client at the confirmation.
            m_lista[1]->clear();
            m_lista[2]->clear();
            // Marks both sides as not read, so that conferma goes back to checking and loading
            // instead of writing.
            m_caricati[1] = m_caricati[2] = -1;
            MsgBox(QStringLiteral("ERRORI IN FASE DI LETTURA") + QLatin1Char('\n') + e.errore);
            return false;
        }
        for (const MandatoIntestato& m : mandati) m_lista[lato]->addItem(RigaMandatoIntestato(m));
        m_caricati[lato] = codice(lato);
    }
    return true;
}

// The result is false in every case, so a check can report and fail in one return statement.
bool AggCoint::errore(int numero, const QString& testo, int box)
{
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(numero)));
    rimandaFocus(m_txt[box]);
    return false;
}

bool AggCoint::ControllaCampoCliente(int indice)
{
    // While an error is pending or a search dialog is open the box passes unchecked, or a second
    // message or list could appear on top of the first.
    if (gNumErrore > 0 || gSaltaControllo) return true;
    const bool ok = (indice % 2 == 1) ? controllaCodice(indice) : controllaNome(indice);
    if (ok) CaricaMandatiClienti();
    return ok;
}

// A blank or non-numeric text passes and leaves the name box alone. LeggiNomeCliente answers
// through gCodCliente, where 0 means no such client, and gCliente.
bool AggCoint::controllaCodice(int indice)
{
    const QString t = m_txt[indice]->text().trimmed();
    double n = 0;
    if (t.isEmpty() || !TestoNumerico(t, &n)) return true;
    LeggiNomeCliente(qint32(n));
    if (gCodCliente == 0)
        return errore(indice, QStringLiteral("CODICE CLIENTE %1 INESISTENTE").arg(indice == 1 ? 1 : 2), indice);
    m_txt[indice + 1]->setText(gCliente.NomeVideo);
    // Recorded as the entry text too, so that controllaNome sees an unchanged name and does not
    // search for it.
    m_allIngresso[indice + 1] = gCliente.NomeVideo;
    return true;
}

// Searches only when the name differs from the text the box had on entry. No match is an error,
// one match fills both boxes, and several open the list for a choice; that last case returns false
// even after a good choice, because it places the focus itself.
bool AggCoint::controllaNome(int indice)
{
    const QString nome = m_txt[indice]->text().trimmed();
    if (nome.isEmpty() || m_txt[indice]->text() == m_allIngresso[indice]) return true;
    const int box = indice - 1;
    // Cleared before the search, so that a value above 0 afterwards can only come from it or from
    // the list.
    gCodCliente = 0;
    gListaCliAttiva = false;
    ListaCli* lista = ListaCliIstanza();
    lista->ancheChiusi()->setChecked(false);
    const int trovati = lista->CercaNomi(nome);
    if (trovati == 0)
        return errore(indice, QStringLiteral("CLIENTE %1 NON CODIFICATO").arg(indice == 2 ? 1 : 2), indice);
    if (trovati == 1) {
        m_txt[box]->setText(QString::number(gCodCliente));
        m_txt[indice]->setText(gCliente.NomeVideo);
        m_allIngresso[indice] = m_txt[indice]->text();
        return true;
    }
    // Places the list below the name box; the pixel sum is converted because these globals are in
    // twips.
    gListaCliTop = TwipsDaPixel(y() + m_txt[indice]->mapTo(this, QPoint(0, 0)).y() + m_txt[indice]->height()) + 360;
    gListaCliLeft = TwipsDaPixel(x());
    MostraModale(lista);
    if (gCodCliente > 0) {
        m_txt[box]->setText(QString::number(gCodCliente));
        m_txt[indice]->setText(gCliente.NomeVideo);
        m_allIngresso[indice] = m_txt[indice]->text();
        // Needed here because ControllaCampoCliente reloads only when the check returns true.
        CaricaMandatiClienti();
        rimandaFocus(m_txt[indice == 2 ? 4 : 2]);
        // The focus goes to the other client's name box, not back to this one.
        return false;
    }
    // No choice was made: the old code must not stay beside a name it does not belong to.
    m_txt[box]->clear();
    rimandaFocus(m_txt[indice]);
    return false;
}

void AggCoint::ricerca(int indice)
{
    // Held for as long as the dialog is up, since opening it takes the focus from the box and
    // would start the check of a half-typed code. It must be lowered again on every path.
    gSaltaControllo = true;
    gCodScelto = m_txt[indice]->text().trimmed();
    gDesScelta.clear();
    gCodCliente = 0;
    std::unique_ptr<QDialog> d(CreaSchermata(QStringLiteral("ChkCliC")));
    if (d) MostraModale(d.get());
    gSaltaControllo = false;
    if (gCodCliente > 0) {
        m_txt[indice]->setText(QString::number(gCodCliente));
        m_txt[indice + 1]->setText(gCliente.NomeVideo);
        m_allIngresso[indice + 1] = gCliente.NomeVideo;
    }
    // The box being left was just filled from the dialog, so its check is skipped for this change
    // of focus. The lists are not read here; conferma notices a changed code through m_caricati.
    saltaControllo();
    m_txt[indice == 1 ? 3 : 1]->setFocus();
}

// Here gDataDa and gDataA carry the codes of the first and second client, not dates. With gDataDa
// at 0 or below the screen stays empty for typing. A failed check stops before the lists are read.
void AggCoint::attivata()
{
    if (gDataDa <= 0) return;
    m_txt[1]->setText(QString::number(gDataDa));
    m_txt[3]->setText(QString::number(gDataA));
    if (!controllaCodice(1)) return;
    if (!controllaCodice(3)) return;
    CaricaMandatiClienti();
    // Focus on a list disables the client boxes through eventFilter, so the given pair stays fixed
    // while mandates are moved.
    m_lista[1]->setFocus();
}

// Works in both directions in one press: with A selected on the left and B on the right, the two
// change places. It does nothing until both codes are filled in.
void AggCoint::sposta()
{
    if (m_txt[1]->text().trimmed().isEmpty() || m_txt[3]->text().trimmed().isEmpty()) return;
    for (int lato = 1; lato <= 2; ++lato) {
        QListWidget* da = m_lista[lato];
        QListWidget* a = m_lista[3 - lato];
        // Runs backwards, because taking a row out shifts the rows after it.
        for (int r = da->count() - 1; r >= 0; --r) {
            QListWidgetItem* item = da->item(r);
            if (!item->isSelected()) continue;
            // A new item is made from the text and starts unselected. Were the selection carried
            // over, the second pass would send the lines just moved back again.
            a->addItem(item->text());
            // takeItem hands the item to the caller, so it must be deleted here.
            delete da->takeItem(r);
        }
    }
}

void AggCoint::strisciaPremuta(int i)
{
    if (m_txt[1]->text().trimmed().isEmpty() || m_txt[3]->text().trimmed().isEmpty()) return;
    QListWidget* l = m_lista[i <= 3 ? 1 : 2];
    // Strip 5 gives the second list and action 1, which inverts the selection.
    const int tipo = (i - 1) % 3;
    for (int r = 0; r < l->count(); ++r) {
        QListWidgetItem* item = l->item(r);
        item->setSelected(tipo == 0 ? true : tipo == 1 ? !item->isSelected() : false);
    }
    l->setFocus();
}

void AggCoint::conferma()
{
    // Becomes true only after a successful write, so the caller can rely on it when the screen
    // closes.
    gDatiVariati = false;
    if (m_caricati[1] != codice(1) || m_caricati[2] != codice(2)) {
        // A code was changed after its list was read (a mouse press on this button skips the
        // check of the box being left): check the codes now and show their lists instead of
        // giving one client's mandates to another.
        for (int box : {1, 3})
            if (!controllaCodice(box)) {
                m_txt[box]->setFocus();
                return;
            }
        CaricaMandatiClienti();
        return;
    }
    QStringList mandati[3];
    // The mandate is taken back out of the displayed line, so a change to the format of
    // RigaMandatoIntestato must be matched in MandatoDaRiga.
    for (int lato = 1; lato <= 2; ++lato)
        for (int r = 0; r < m_lista[lato]->count(); ++r) mandati[lato] << MandatoDaRiga(m_lista[lato]->item(r)->text());
    const EsitoDb e = ScriviIntestatari(codice(1), mandati[1], codice(2), mandati[2]);
    if (!e.ok) {
        MsgBox(QStringLiteral("ERRORI IN FASE DI AGGIORNAMENTO") + QLatin1Char('\n') + e.errore);
        // After a failed write the lists return to what the database holds, and the moves must be
        // made again.
        CaricaMandatiClienti();
        return;
    }
    gDatiVariati = true;
    // A pair given by the caller ends the screen; otherwise the boxes are emptied for the next
    // pair.
    if (gDataDa > 0) {
        accept();
        return;
    }
    svuota();
}

void AggCoint::svuota()
{
    for (int i = 1; i <= 4; ++i) {
        m_txt[i]->clear();
        m_allIngresso[i].clear();
    }
    m_lista[1]->clear();
    m_lista[2]->clear();
    m_caricati[1] = m_caricati[2] = 0;
    // Enabled before the focus is set below, since a disabled box cannot take it.
    m_pannello->setEnabled(true);
    coloraBox(false);
    saltaControllo();
    m_txt[1]->setFocus();
}

// Grey shows that the boxes are locked while a list has the focus; otherwise the code boxes take
// the search colour and the name boxes are white.
void AggCoint::coloraBox(bool grigi)
{
    for (int i = 1; i <= 4; ++i)
        sfondo(m_txt[i], grigi ? QColor(224, 224, 224) : (i % 2 == 1 ? colore(gColoreRicerca) : QColor(Qt::white)));
}

void AggCoint::mostraAiuto(const QString& testo)
{
    if (testo.isEmpty()) {
        m_help->hide();
    } else {
        m_help->setText(testo);
        m_help->show();
    }
}

bool AggCoint::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    int corrente = 0;
    for (int i = 1; i <= 4; ++i)
        if (QApplication::focusWidget() == m_txt[i]) corrente = i;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Goes round the four boxes: 1 leads to 2, and 4 % 4 + 1 leads back to 1.
        if (corrente > 0) m_txt[corrente % 4 + 1]->setFocus();
        // Returned even when no box has the focus, so Enter is reported as handled on the lists
        // and buttons too.
        return true;
    }
    if (corrente > 0 && m_pannello->isEnabled() && e->modifiers() == Qt::NoModifier) {
        if (k == Qt::Key_Down) {
            m_txt[corrente % 4 + 1]->setFocus();
            return true;
        }
        if (k == Qt::Key_Up) {
            m_txt[corrente == 1 ? 4 : corrente - 1]->setFocus();
            return true;
        }
    }
    return false;
}

// Only watches: each event still goes on to the base class, so the widgets react as usual.
bool AggCoint::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 6; ++i) {
        if (o != m_striscia[i]) continue;
        if (e->type() == QEvent::MouseButtonPress) strisciaPremuta(i);
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) mostraAiuto(kAiuti[(i - 1) % 3]);
    }
    if (o == m_sposta && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove))
        mostraAiuto(QStringLiteral("Sposta i mandati selezionati"));
    if (e->type() == QEvent::Enter &&
        (o == m_lista[1] || o == m_lista[2] || o == m_comando[0] || o == m_comando[1] || o == m_comando[2]))
        mostraAiuto(QString());
    for (int i = 1; i <= 4; ++i) {
        if (o != m_txt[i]) continue;
        // The text on entry is what controllaNome compares with to decide whether a name was
        // edited.
        if (e->type() == QEvent::FocusIn) m_allIngresso[i] = m_txt[i]->text();
        if (e->type() == QEvent::Enter) mostraAiuto(QString());
    }
    for (int lato = 1; lato <= 2; ++lato) {
        if (o != m_lista[lato]) continue;
        if (e->type() == QEvent::FocusIn) {
            // The codes cannot be edited while a list has the focus, so the mandates on show keep
            // belonging to the clients in the boxes. Losing the focus unlocks them.
            m_pannello->setEnabled(false);
            coloraBox(true);
        } else if (e->type() == QEvent::FocusOut) {
            m_pannello->setEnabled(true);
            coloraBox(false);
        }
    }
    return Schermata::eventFilter(o, e);
}

namespace {
// The initializer runs at program start and registers the factory under the screen's name.
const bool registrata = RegistraSchermata(QStringLiteral("AggCoint"), [] { return new AggCoint; });
}
