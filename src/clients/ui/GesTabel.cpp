/*
 * Shows the rows of the code table named by gNomeTabella, lets the user pick one, and adds,
 * changes or deletes rows in the same window. Two panels share one layout cell and take turns:
 * m_picture1 searches by code or by description, m_picture2 edits. Typing refills the list through
 * riempiLista; cliccaRicerca closes with the choice in gCodScelto and gDesScelta or opens the
 * editing panel, and cliccaModifica writes and returns to the search. The table is opened in the
 * constructor, and gStatoTabellaCodici also tells the caller whether that failed.
 */
#include "clients/ui/GesTabel.h"

#include "app/Comune.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Rows the code list shows at a time.
constexpr int kRigheLista = 10;

void mostraErrore(const EsitoDb& e)
{
    MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// The registry has no caller to set the globals, so the screen opens on a fixed table with both
// start values empty, which means a search by code.
const bool registrata = RegistraSchermata(QStringLiteral("GesTabel"), [] {
    gNomeTabella = QStringLiteral("TabProvincie");
    gCodScelto.clear();
    gDesScelta.clear();
    return new GesTabel;
});
} // namespace

GesTabel::GesTabel(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesTabel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ColoraSfondo(this, 255, 224, 192);

    // Search panel.
    m_picture1 = new PannelloRicerca(this);
    ColoraSfondo(m_picture1, 255, 224, 192);
    m_picture1->costruisci(
        [this] {
            m_lista = new QListWidget(m_picture1);
            m_lista->setObjectName(QStringLiteral("Lista"));
            m_lista->setSortingEnabled(true);
            QFont fisso(QStringLiteral("Courier New"));
            fisso.setStyleHint(QFont::TypeWriter);
            fisso.setPointSizeF(9);
            m_lista->setFont(fisso);
            return m_lista;
        },
        2);
    m_picture1->alEntrare = [this](QLineEdit* box) { boxEntrato(box); };
    m_picture1->alCambiare = [this](QLineEdit* box) {
        if (!m_caricando && box->isVisible()) riempiLista();
    };
    m_picture1->alComando = [this](int i) { cliccaRicerca(i); };
    for (QPushButton* b : m_picture1->cmdRt) b->installEventFilter(this);

    // Editing panel.
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    ColoraSfondo(m_picture2, 192, 255, 192);
    auto* label1 = new QLabel(QStringLiteral("Codice"), m_picture2);
    label1->setObjectName(QStringLiteral("Label1"));
    m_cod2 = new QLineEdit(m_picture2);
    m_cod2->setObjectName(QStringLiteral("Cod2"));
    m_cod2->setEnabled(false);
    QFont grassetto = m_cod2->font();
    grassetto.setBold(true);
    m_cod2->setFont(grassetto);
    auto* label2 = new QLabel(QStringLiteral("Descrizione"), m_picture2);
    label2->setObjectName(QStringLiteral("Label2"));
    m_des2 = new QLineEdit(m_picture2);
    m_des2->setObjectName(QStringLiteral("Des2"));
    const QString captions2[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA"), QStringLiteral("&ELIMINA")};
    auto* bottoni2 = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmdT[i] = new QPushButton(captions2[i], m_picture2);
        Schermata::nomina(m_cmdT[i], QStringLiteral("CmdT"), i);
        m_cmdT[i]->setAutoDefault(false);
        bottoni2->addWidget(m_cmdT[i]);
        connect(m_cmdT[i], &QPushButton::clicked, this, [this, i] { cliccaModifica(i); });
    }
    auto* l2 = new QGridLayout(m_picture2);
    l2->addWidget(label1, 0, 0);
    l2->addWidget(m_cod2, 0, 1, Qt::AlignLeft);
    l2->addWidget(label2, 1, 0);
    l2->addWidget(m_des2, 1, 1, Qt::AlignLeft);
    l2->setRowStretch(2, 1);
    l2->addLayout(bottoni2, 3, 0, 1, 2);

    auto* l = new QGridLayout(this);
    l->addWidget(m_picture1, 0, 0);
    l->addWidget(m_picture2, 0, 0);

    InstallaFiltro(m_des2, FiltraTastoMaiuscolo);
    for (QObject* o : {static_cast<QObject*>(m_picture1->CodTab), static_cast<QObject*>(m_picture1->DescTab),
                       static_cast<QObject*>(m_lista), static_cast<QObject*>(m_lista->viewport())})
        o->installEventFilter(this);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });

    // Load.
    QString titolo = QStringLiteral("GESTIONE XXX");
    // Drops the first three characters of the name: "TabProvincie" gives "GESTIONE Provincie".
    titolo.replace(QStringLiteral("XXX"), gNomeTabella.mid(3));
    setWindowTitle(titolo);
    m_caricando = true;
    m_picture1->impostaListaAttiva(false);
    m_bottoneRicerca = false;
    m_modoPannello = 0;
    gEstraiTutto = 0;
    m_picture1->cmdRt[0]->hide();
    m_picture1->cmdRt[1]->hide();
    m_picture2->hide();

    ApriTabellaCodici(1);
    // A table still closed after the open call is the failure. The state moves to
    // kCaricamentoFallito, which MostraGesTabel tests, and the return skips the sizes and the
    // preset text.
    if (gStatoTabellaCodici == kTabellaChiusa) {
        gStatoTabellaCodici = kCaricamentoFallito;
        m_fallito = true;
        m_caricando = false;
        return;
    }
    const int lungDescrizioneCampo = LeggiLunghezzeCampi();
    m_picture1->CodTab->setFixedWidth(PixelDaTwips(120 * gLungCodice + 120));
    m_picture1->CodTab->setMaxLength(gLungCodice);
    m_picture1->DescTab->setFixedWidth(PixelDaTwips(120 * gLungDescrizione + 120));
    m_picture1->DescTab->setMaxLength(lungDescrizioneCampo);
    m_cod2->setFixedWidth(m_picture1->CodTab->width());
    m_des2->setFixedWidth(m_picture1->DescTab->width());
    m_des2->setMaxLength(gLungDescrizione);
    // The list shows whole rows, none cut by its bottom edge, and a whole row across.
    m_lista->ensurePolished();
    m_lista->addItem(RigaElencoCodici(QString(), QString(), false));
    const int riga = m_lista->sizeHintForRow(0);
    m_lista->clear();
    const int bordo = 2 * m_lista->frameWidth();
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is one M for each character of code and description plus 4, then the frame and the
    // scroll bar: lengths 5 and 30 give 39 characters. The height is ten rows plus the frame: rows
    // of 15 pixels and a frame of 1 give 152.
    m_lista->setFixedSize(QFontMetrics(m_lista->font()).horizontalAdvance(QString(gLungCodice + gLungDescrizione + 4, QLatin1Char('M'))) +
                              bordo + m_lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                          kRigheLista * riga + bordo);

    // A given description wins over a given code. Both globals are cleared once the box has the
    // text, because from here on they carry the result.
    if (gDesScelta.isEmpty())
        m_picture1->mostraBox(true, gCodScelto);
    else
        m_picture1->mostraBox(false, gDesScelta);
    gCodScelto.clear();
    gDesScelta.clear();
    m_caricando = false;
    l->setSizeConstraint(QLayout::SetFixedSize);
}

GesTabel::~GesTabel()
{
    // Unloading closes whatever is open; a failed load leaves its state to the caller.
    if (gStatoTabellaCodici != kCaricamentoFallito) ChiudiTabellaCodici();
}

void GesTabel::done(int r)
{
    // Closes the table before the dialog ends; the destructor repeats the test for a screen
    // deleted without being shown.
    if (gStatoTabellaCodici != kCaricamentoFallito) ChiudiTabellaCodici();
    Schermata::done(r);
}

void GesTabel::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (!m_fallito) m_picture1->boxVisibile()->setFocus(Qt::OtherFocusReason);
    }
}

void GesTabel::attivata()
{
    m_modoPannello = 0;
}

void GesTabel::boxEntrato(QLineEdit* box)
{
    // From now on eventFilter ignores focus that comes back with the window. The first entry
    // counts whatever its reason, since it is what first fills the list.
    m_entrata = true;
    m_picture1->impostaListaAttiva(false);
    m_picture1->mostra(box == m_picture1->CodTab);
    SelezionaTesto(box);
    riempiLista();
}

// An empty box that loses the focus gives way to the other one, so Tab or Enter on an empty code
// box leads to the search by description, and the other way round. A mouse move to a button or to
// the list does not swap them, nor does leaving a box whose panel is hidden.
void GesTabel::boxLasciato(QLineEdit* box, bool versoBottone, bool versoLista)
{
    if (m_bottoneRicerca || versoBottone || m_picture1->listaAttiva() || versoLista) return;
    if (!box->text().trimmed().isEmpty() || !m_picture1->isVisible()) return;
    m_picture1->scambiaBox(box);
}

void GesTabel::riempiLista()
{
    const ElencoCodici e = ElencoTabellaCodici(m_picture1->boxVisibile()->text(), !m_picture1->perCodice());
    // On a failed read the old rows and buttons stay.
    if (!e.ok) return;
    m_lista->clear();
    m_lista->addItems(e.righe);
    aggiornaBottoni();
}

void GesTabel::aggiornaBottoni()
{
    if (const int modo = ModoOfferto(m_picture1->aggiornaBottoni())) m_modoPannello = modo;
}

void GesTabel::prendiRiga()
{
    QListWidgetItem* it = m_lista->currentItem();
    if (!it || it->text().trimmed().isEmpty()) return;
    QLineEdit* box = m_picture1->boxVisibile();
    // A row starts with what is being searched: the code in a search by code, the description
    // otherwise. Setting the text refills the list through alCambiare, so picking a row narrows
    // the search and does not close the screen.
    box->setText(it->text().left(m_picture1->perCodice() ? gLungCodice : gLungDescrizione));
    m_picture1->entraNelBox(box);
}

void GesTabel::cliccaRicerca(int indice)
{
    m_bottoneRicerca = true;
    gCodScelto.clear();
    gDesScelta.clear();
    gCodScelto = m_picture1->codiceScritto();
    if (indice == 2) {
        reject();
        return;
    }
    QPushButton* scelta = m_picture1->cmdRt[1];
    // While the second button still shows one of these two captions, both it and the first button
    // only send the focus to the list.
    if (scelta->text() == kCaptionSeleziona || scelta->text() == kCaptionRicerca) {
        m_lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString didascalia = scelta->text();
    // The first row listed wins over the typed text. The code is the start of the row in a search
    // by code and its end in a search by description: with a code length of 2, a row ending in
    // "RM" gives "RM". An empty list keeps the typed code, and so does a lookup that finds
    // nothing, which leaves it ready to be inserted.
    if (m_lista->count() > 0 && !m_lista->item(0)->text().trimmed().isEmpty()) {
        const QString riga = m_lista->item(0)->text();
        gCodScelto = (m_picture1->perCodice() ? riga.left(gLungCodice) : riga.right(gLungCodice)).trimmed();
    }
    CercaCodice(gCodScelto, 1);
    if (!gCodTrovato.isEmpty()) gCodScelto = gCodTrovato;
    gDesScelta = gDesTrovata;
    if (indice == 0) {
        accept();
        return;
    }
    // Mode 1 edits the row found and shows "&ELIMINA"; mode 2 inserts, with no row yet to delete,
    // so that button is hidden.
    m_modoPannello = didascalia == kCaptionGestisci ? 1 : 2;
    m_picture1->hide();
    m_cod2->setText(gCodScelto);
    m_des2->setText(gDesScelta);
    m_picture2->show();
    m_cmdT[2]->setVisible(m_modoPannello == 1);
    m_des2->setFocus(Qt::OtherFocusReason);
    m_des2->selectAll();
}

// Index 0 saves, 2 deletes and 1 leaves without writing. The result globals are cleared in each
// case: a row just edited is not yet a choice, and the user still has to confirm it in the search
// panel.
void GesTabel::cliccaModifica(int indice)
{
    m_bottoneRicerca = false;
    gCodScelto.clear();
    gDesScelta.clear();
    if (indice == 0 || indice == 2) {
        const EsitoDb r = indice == 0 ? SalvaCodiceTabella(m_cod2->text(), m_des2->text())
                                      : EliminaCodiceTabella(m_cod2->text());
        if (!r) {
            // The row was not written: say why and keep what was typed.
            ChiudiTabellaCodici();
            mostraErrore(r);
            m_des2->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_cod2->clear();
        m_des2->clear();
    }
    tornaAllaRicerca();
}

void GesTabel::tornaAllaRicerca()
{
    m_picture2->hide();
    m_picture1->show();
    // The panel has to be shown first, because a box in a hidden panel cannot take the focus.
    m_picture1->entraNelBox(m_picture1->boxVisibile());
}

bool GesTabel::eventFilter(QObject* o, QEvent* e)
{
    PannelloRicerca* p = m_picture1;
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        // Coming back to the window is no entry into a box.
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (m_entrata && (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason))
            return Schermata::eventFilter(o, e);
        if (o == p->CodTab || o == p->DescTab)
            boxEntrato(static_cast<QLineEdit*>(o));
        else if (o == m_lista)
            p->listaEntrata();
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            // The new focus widget matters only for mouse moves: going to a button with Tab still
            // counts as leaving an empty box.
            QWidget* nuovo = QApplication::focusWidget();
            const bool mouse = fe->reason() == Qt::MouseFocusReason;
            if (o == p->CodTab || o == p->DescTab)
                boxLasciato(static_cast<QLineEdit*>(o), mouse && p->eComando(nuovo), mouse && nuovo == m_lista);
            else if (o == m_lista)
                p->listaLasciata();
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (o == m_lista->viewport()) p->impostaListaAttiva(true);
        // Raised on the press, before the click reaches cliccaRicerca, so that boxLasciato leaves
        // an empty box in place; cliccaModifica lowers it.
        if (p->eComando(o)) m_bottoneRicerca = true;
    }
    return Schermata::eventFilter(o, e);
}

bool GesTabel::keyPreview(QKeyEvent* e)
{
    if (!TastoInvio(e)) return false;
    if (m_picture1->listaAttiva() && QApplication::focusWidget() == m_lista) {
        prendiRiga();
        return true;
    }
    // Enter types nothing and moves on as Tab does.
    focusNextChild();
    return true;
}

void MostraGesTabel(QWidget* parent)
{
    auto* s = new GesTabel(parent);
    if (gStatoTabellaCodici < kCaricamentoFallito) MostraModale(s);
    delete s;
}
