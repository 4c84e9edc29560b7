/*
 * Lets the user search the causals, pick one for the opener, or add, change and delete them. Two
 * panels share one place: the search panel with its list, and the edit panel. cliccaRicerca loads
 * the chosen or typed code and passes from the first to the second, cliccaModifica writes or
 * deletes, and tornaAllaRicerca goes back and refills the list. The result travels in gCodScelto
 * and gDesScelta, which also carry the opener's initial search text, while m_bottoneRicerca and
 * the panel's list flag tell the focus handling when leaving a box must have no effect.
 */
#include "clients/ui/GesCaus.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/Causali.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace {
// The globals are cleared before the constructor runs because it uses them as the initial search
// text; a code left by an earlier use would otherwise filter the list.
const bool registrata = RegistraSchermata(QStringLiteral("GesCaus"), [] {
    gNomeTabella = QStringLiteral("TabCausali");
    gCodScelto.clear();
    gDesScelta.clear();
    return new GesCaus;
});
} // namespace

// Empties the combo first, so a repeated call does not double the entries.
void CaricaTipiCausale(QComboBox* combo)
{
    combo->clear();
    combo->addItems(TipiCausale());
}

// Offers the actions of one kind and hides both label and combo when that kind has none. Each
// entry carries its action number as item data, since its position in the combo need not equal
// that number. The first action is selected, and a caller that knows the stored one selects it
// afterwards.
void CaricaAzioniCausale(QComboBox* combo, const QString& tipo, QLabel* etichetta)
{
    etichetta->hide();
    combo->hide();
    combo->clear();
    // An empty kind is passed as a null character, because at(0) on an empty string is out of
    // range.
    const QVector<VoceAzione> voci = AzioniCausale(tipo.isEmpty() ? QChar() : tipo.at(0));
    for (const VoceAzione& v : voci) combo->addItem(v.testo, v.azione);
    if (!voci.isEmpty()) {
        etichetta->show();
        combo->show();
        combo->setCurrentIndex(0);
    }
    // Pending events are handled right here, so the combo changes on screen at once, but other
    // handlers may run before the caller continues.
    QCoreApplication::processEvents();
}

GesCaus::GesCaus(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesCaus"));
    setWindowTitle(QStringLiteral("GESTIONE CAUSALI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    m_picture1 = new PannelloRicerca(this);
    m_picture1->costruisci(
        [this] {
            m_lista = new QTableWidget(0, 6, m_picture1);
            m_lista->setObjectName(QStringLiteral("TDBGrid2"));
            m_lista->setHorizontalHeaderLabels({QStringLiteral("COD"), QStringLiteral("DESCRIZIONE"), QStringLiteral("Segno"),
                                                QStringLiteral("Liquidazione"), QStringLiteral("Tipo"), QStringLiteral("Az")});
            m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
            m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
            m_lista->verticalHeader()->hide();
            // Headings are not clickable for Qt because eventFilter handles presses on them
            // itself, to tell the mouse buttons apart.
            m_lista->horizontalHeader()->setSectionsClickable(false);
            // Every column in view, none narrower than its caption.
            const int larghezze[6] = {600, 4000, 600, 0, 600, 400};
            int totale = m_lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
            for (int c = 0; c < 6; ++c) {
                m_lista->setColumnWidth(c, std::max(PixelDaTwips(larghezze[c]), m_lista->horizontalHeader()->sectionSizeHint(c)));
                totale += m_lista->columnWidth(c);
            }
            // The preset widths add up to 6200 twips, so the 9000 minimum applies unless the
            // captions need more. The Liquidazione column is preset to 0 and therefore takes the
            // width of its heading.
            m_lista->setMinimumWidth(std::max(PixelDaTwips(9000), totale));
            return m_lista;
        },
        2);
    m_picture1->alEntrare = [this](QLineEdit* box) { boxEntrato(box); };
    // Text set while the constructor is still loading must not start a query.
    m_picture1->alCambiare = [this](QLineEdit*) {
        if (!m_caricando) riempiLista();
    };
    m_picture1->alComando = [this](int i) { cliccaRicerca(i); };
    for (QPushButton* b : m_picture1->cmdRt) b->installEventFilter(this);

    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    ColoraSfondo(m_picture2, 192, 255, 192);
    auto* l2 = new QGridLayout(m_picture2);
    auto etichetta = [this](const char* testo, const char* nome) {
        auto* l = new QLabel(QLatin1String(testo), m_picture2);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    m_cod2 = new QLineEdit(m_picture2);
    m_cod2->setObjectName(QStringLiteral("Cod2"));
    // The code is the key of the record: the edit panel shows it but does not let it be changed.
    // Another code is reached through the search panel.
    m_cod2->setEnabled(false);
    QFont grassetto = m_cod2->font();
    grassetto.setBold(true);
    m_cod2->setFont(grassetto);
    l2->addWidget(etichetta("Codice", "Label1"), 0, 0);
    l2->addWidget(m_cod2, 0, 1, Qt::AlignLeft);
    for (int i = 1; i <= 3; ++i) {
        m_txt[i] = new QLineEdit(m_picture2);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        InstallaFiltro(m_txt[i], FiltraTastoMaiuscolo);
        m_txt[i]->installEventFilter(this);
    }
    m_txt[2]->setMaxLength(1);
    m_txt[3]->setMaxLength(1);
    m_txt[2]->setFixedWidth(30);
    m_txt[3]->setFixedWidth(30);
    l2->addWidget(etichetta("Descrizione", "Label2"), 1, 0);
    l2->addWidget(m_txt[1], 1, 1, 1, 2, Qt::AlignLeft);
    l2->addWidget(etichetta("Segno", "Label3"), 2, 0);
    l2->addWidget(m_txt[2], 2, 1, Qt::AlignLeft);
    l2->addWidget(etichetta("(+/-)", "Label4"), 2, 2);
    l2->addWidget(etichetta("Liquidazione", "Label6"), 3, 0);
    l2->addWidget(m_txt[3], 3, 1, Qt::AlignLeft);
    l2->addWidget(etichetta("(S/N)", "Label5"), 3, 2);
    auto* label7 = new QLabel(QStringLiteral("Tipo"), m_picture2);
    Schermata::nomina(label7, QStringLiteral("Label7"), 0);
    m_combo1 = new QComboBox(m_picture2);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->installEventFilter(this);
    l2->addWidget(label7, 4, 0);
    l2->addWidget(m_combo1, 4, 1, 1, 2, Qt::AlignLeft);
    m_lbAzione = etichetta("Azione", "lbAzione");
    m_combo2 = new QComboBox(m_picture2);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    l2->addWidget(m_lbAzione, 5, 0);
    l2->addWidget(m_combo2, 5, 1, 1, 2, Qt::AlignLeft);
    const QString captions2[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA"), QStringLiteral("&ELIMINA")};
    auto* bottoni2 = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmdT[i] = new QPushButton(captions2[i], m_picture2);
        Schermata::nomina(m_cmdT[i], QStringLiteral("CmdT"), i);
        m_cmdT[i]->setAutoDefault(false);
        bottoni2->addWidget(m_cmdT[i]);
        connect(m_cmdT[i], &QPushButton::clicked, this, [this, i] { cliccaModifica(i); });
    }
    l2->addLayout(bottoni2, 6, 0, 1, 3);
    registraControllo(m_txt[2], [this] { return controllaSegno(); });
    registraControllo(m_txt[3], [this] { return controllaLiquidazione(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // cliccaRicerca has to load the actions itself when it selects the kind.
    connect(m_combo1, &QComboBox::activated, this, [this] {
        CaricaAzioniCausale(m_combo2, m_combo1->currentText().left(1), m_lbAzione);
    });

    auto* l = new QGridLayout(this);
    // Both panels occupy the same cell, so one must be hidden before the other is shown.
    l->addWidget(m_picture1, 0, 0);
    l->addWidget(m_picture2, 0, 0);

    for (QLineEdit* b : {m_picture1->CodTab, m_picture1->DescTab}) b->installEventFilter(this);
    m_lista->installEventFilter(this);
    // Mouse presses reach the viewports rather than the table or its header, so these need the
    // filter as well.
    m_lista->viewport()->installEventFilter(this);
    m_lista->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_lista, &QTableWidget::cellDoubleClicked, this, [this] { apriRiga(); });

    // Load.
    m_caricando = true;
    gEstraiTutto = 0;
    m_picture1->cmdRt[0]->hide();
    m_picture1->cmdRt[1]->hide();
    m_picture2->hide();
    m_lbAzione->hide();
    m_combo2->hide();
    ApriTabellaCodici(1);
    // If the table did not open, the screen stops loading here. The failed state tells the
    // destructor not to close the table, and m_fallito keeps showEvent from entering a box and
    // querying.
    if (gStatoTabellaCodici == kTabellaChiusa) {
        gStatoTabellaCodici = kCaricamentoFallito;
        m_fallito = true;
        m_caricando = false;
        return;
    }
    CaricaTipiCausale(m_combo1);
    // The lengths must be read before the boxes are sized and filled. A code length of 3 gives a
    // box of 120 * 3 + 120 = 480 twips, and a maximum length set later could cut text already in
    // the box.
    LeggiLunghezzeCampi();
    m_picture1->CodTab->setFixedWidth(PixelDaTwips(120 * gLungCodice + 120));
    m_picture1->CodTab->setMaxLength(gLungCodice);
    m_picture1->DescTab->setFixedWidth(PixelDaTwips(120 * gLungDescrizione + 120));
    m_picture1->DescTab->setMaxLength(gLungDescrizione);
    m_cod2->setFixedWidth(m_picture1->CodTab->width());
    m_txt[1]->setFixedWidth(m_picture1->DescTab->width());
    m_txt[1]->setMaxLength(gLungDescrizione);
    // Opened from the main window alone: the empty code box.
    const bool soloConPrincipale = !parent;
    // A description left by the opener wins over a code: with both set, the search opens on the
    // description box.
    if (soloConPrincipale && gCodScelto.isEmpty() && gDesScelta.isEmpty())
        m_picture1->mostraBox(true, QString());
    else if (gDesScelta.isEmpty())
        m_picture1->mostraBox(true, gCodScelto);
    else
        m_picture1->mostraBox(false, gDesScelta);
    m_colonna = 0;
    m_discendente = false;
    // The opener's values have served as the search text; from here on the globals hold what the
    // user chooses.
    gCodScelto.clear();
    gDesScelta.clear();
    m_caricando = false;
    // The window follows the size of the visible panel as they alternate, and the user cannot
    // resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

// Closes the table unless loading failed. cliccaRicerca may have closed it already, so
// ChiudiTabellaCodici can be called more than once in the life of the screen.
GesCaus::~GesCaus()
{
    if (gStatoTabellaCodici != kCaricamentoFallito) ChiudiTabellaCodici();
}

void GesCaus::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Position and first focus are set on the first show, and a later show leaves them alone.
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (!m_fallito) m_picture1->entraNelBox(m_picture1->boxVisibile());
    }
}

void GesCaus::attivata()
{
    m_modoPannello = 0;
}

// Entering a search box makes it the active filter again and refills the list from its text, so
// the rows match the box even if the other one was used before.
void GesCaus::boxEntrato(QLineEdit* box)
{
    m_picture1->impostaListaAttiva(false);
    box->selectAll();
    riempiLista();
}

// Completes a typed code or swaps the boxes when the user leaves one. Nothing happens when the
// focus goes to the list, when a command was pressed or when the panel is hidden, since those
// moves must keep the search as it stands.
void GesCaus::boxLasciato(QLineEdit* box)
{
    if (m_picture1->listaAttiva() || m_bottoneRicerca || !m_picture1->isVisible()) return;
    const QString testo = box->text().trimmed();
    QLineEdit* codTab = m_picture1->CodTab;
    if (box == codTab && !testo.isEmpty()) {
        // Codes are padded to three characters: "7" becomes "007". The text is set just when it
        // differs, to avoid a needless change.
        const QString nuovo = RiempiConZeri(testo, 3);
        if (nuovo != codTab->text()) codTab->setText(nuovo);
        return;
    }
    if (!testo.isEmpty()) return;
    // An empty box is taken as a wish to search the other way, so Enter or Tab on an empty code
    // leads to the description and back.
    m_picture1->scambiaBox(box);
}

// Reads the table again with the visible box as filter, by code or by description, in the order of
// the last heading pressed. After a failed query the earlier rows stay in the grid and the buttons
// are not updated.
void GesCaus::riempiLista()
{
    EsitoDb e;
    const QVector<Causale> righe =
        ElencoCausali(m_picture1->boxVisibile()->text(), !m_picture1->perCodice(), m_colonna, m_discendente, &e);
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    QList<QStringList> testi;
    // The order of the fields fixes the column numbers: apriRiga and cliccaRicerca take the code
    // from column 0, and m_colonna passes the same numbers to the sort.
    for (const Causale& c : righe)
        testi.append({c.codice, c.descrizione, c.segno, c.liquidazione, c.tipo, QString::number(c.azione)});
    RiempiGriglia(m_lista, testi);
    aggiornaBottoni();
}

void GesCaus::aggiornaBottoni()
{
    // A result of 0 means no mode is offered and leaves the previous one in place.
    if (const int modo = ModoOfferto(m_picture1->aggiornaBottoni())) m_modoPannello = modo;
}

// Opens the current row for editing, from a double click or Enter. It first turns the search into
// one by that code, so that on return the list is still filtered on it.
void GesCaus::apriRiga()
{
    const int r = m_lista->currentRow();
    if (r < 0 || !m_lista->item(r, 0)) return;
    // Copied before the refill, which replaces the items of the grid.
    const QString codice = m_lista->item(r, 0)->text();
    m_picture1->mostraBox(true, QString());
    m_picture1->CodTab->setText(codice);  // filters on the codes beginning with it
    riempiLista();
    // The filter can also match longer codes, such as "10" for "1", so the exact one is looked
    // for; if it is missing the first row is used.
    const int riga = [&] {
        for (int i = 0; i < m_lista->rowCount(); ++i)
            if (m_lista->item(i, 0)->text() == codice) return i;
        return 0;
    }();
    m_lista->setCurrentCell(riga, 0);
    // cliccaRicerca decides by this caption, so it must be set before the call.
    m_picture1->cmdRt[1]->setText(kCaptionGestisci);
    cliccaRicerca(1);
}

// Handles the search buttons: 0 hands the causal back to the opener, 1 depends on its caption, and
// 2 leaves. For the first two it finds the code, loads the record into the edit fields and then
// closes the table, before accepting or changing panel.
void GesCaus::cliccaRicerca(int indice)
{
    m_bottoneRicerca = true;
    gCodScelto.clear();
    gDesScelta.clear();
    gCodScelto = m_picture1->codiceScritto();
    // On leaving, gCodScelto holds what codiceScritto returned and gDesScelta is empty.
    if (indice == 2) {
        reject();
        return;
    }
    const QString didascalia = m_picture1->cmdRt[1]->text();
    // With these captions the button just leads into the list, where the user picks a row; nothing
    // is loaded yet.
    if (indice == 1 && (didascalia == kCaptionSeleziona || didascalia == kCaptionRicerca)) {
        m_lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without a current row the first one is taken, and -1 means the list is empty. In that case
    // the typed code is used, which is how a new causal gets its code.
    const int r = m_lista->currentRow() >= 0 ? m_lista->currentRow() : (m_lista->rowCount() > 0 ? 0 : -1);
    QString codice = r >= 0 ? m_lista->item(r, 0)->text().trimmed() : QString();
    if (codice.isEmpty()) codice = m_picture1->CodTab->text().trimmed();
    gCodScelto = codice;
    // Starting values for a code that does not exist: a blank sign and N. A record found below
    // replaces them.
    m_txt[2]->setText(QStringLiteral(" "));
    m_txt[3]->setText(QStringLiteral("N"));
    const auto c = LeggiCausale(codice);
    m_esiste = c.has_value();
    if (c) {
        gCodScelto = c->codice;
        gDesScelta = c->descrizione;
        m_txt[2]->setText(c->segno);
        m_txt[3]->setText(c->liquidazione);
        const QString tipo = c->tipo.trimmed().left(1).toUpper();
        // Selects the first kind whose text begins with the stored letter. An empty or unknown
        // kind leaves -1, so the combo shows nothing rather than a wrong kind.
        int posto = -1;
        for (int i = 0; i < m_combo1->count() && !tipo.isEmpty(); ++i)
            if (m_combo1->itemText(i).startsWith(tipo)) {
                posto = i;
                break;
            }
        m_combo1->setCurrentIndex(posto);
        CaricaAzioniCausale(m_combo2, tipo, m_lbAzione);
        int azione = PostoAzione(c->azione);
        // For kind P the two code lists decide over the stored action: membership of list 1
        // selects position 2, of list 0 position 1. List 1 is tested first, so it wins for a code
        // present in both.
        if (tipo == QLatin1String("P")) {
            if (InListaCodici(LeggiListaCausali(1), c->codice))
                azione = 2;
            else if (InListaCodici(LeggiListaCausali(0), c->codice))
                azione = 1;
        }
        // A position beyond the loaded actions clears the selection; with two entries, position 2
        // becomes -1.
        m_combo2->setCurrentIndex(azione < m_combo2->count() ? azione : -1);
    }
    ChiudiTabellaCodici();
    if (indice == 0) {
        accept();
        return;
    }
    // Mode 1 is the management of an existing row, 2 any other caption that reaches this point.
    m_modoPannello = didascalia == kCaptionGestisci ? 1 : 2;
    m_picture1->hide();
    m_cod2->setText(gCodScelto);
    // For a new code the description is empty, because gDesScelta was cleared at the start of this
    // method.
    m_txt[1]->setText(gDesScelta);
    m_picture2->show();
    // Deleting is offered just for a record that was found.
    m_cmdT[2]->setVisible(m_esiste);
    m_txt[1]->setFocus(Qt::OtherFocusReason);
    m_txt[1]->selectAll();
}

// Gives the action number stored with the entry, not its position, and 0 when the kind has no
// actions or none is selected. Visibility is asked relative to the panel, so the answer does not
// depend on the panel itself being shown.
int GesCaus::azioneScelta() const
{
    if (!m_combo2->isVisibleTo(m_picture2) || m_combo2->currentIndex() < 0) return 0;
    return m_combo2->currentData().toInt();
}

// Handles the edit buttons: 0 saves, 1 goes back without writing, 2 deletes after a confirmation.
// The in-memory code lists are changed after the database has accepted the operation, so a failed
// write leaves them as they were.
void GesCaus::cliccaModifica(int indice)
{
    m_bottoneRicerca = false;
    if (indice == 1) {
        tornaAllaRicerca();
        return;
    }
    const QString codice = m_cod2->text().trimmed();
    // Read again at the click, so a deletion depends on the record as it is now and not on
    // m_esiste from when the panel was opened.
    const auto esistente = LeggiCausale(codice);
    EsitoDb e;
    if (indice == 2) {
        if (esistente) {
            gRisposta = int(MsgBox(QStringLiteral("Elimino il codice ") + codice + QStringLiteral(" ?"), MbPulsanti::YesNo,
                                   MbIcona::Esclamazione, QStringLiteral("ELIMINAZIONE RECORD"), 2));
            // Any answer but Yes leaves the edit panel open with its contents.
            if (MbRisposta(gRisposta) != MbRisposta::Yes) return;
            e = EliminaCausale(codice);
            // A deleted causal leaves both lists; an answer of No changes nothing.
            if (e) TogliDalleListeCausali(codice);
        }
    } else {
        Causale c;
        c.codice = codice;
        c.descrizione = m_txt[1]->text();
        // An empty sign is stored as one blank, the same value a new causal starts with.
        c.segno = m_txt[2]->text().isEmpty() ? QStringLiteral(" ") : m_txt[2]->text();
        c.liquidazione = m_txt[3]->text();
        c.tipo = m_combo1->currentText().left(1);
        c.azione = azioneScelta();
        e = SalvaCausale(c);
        if (e) AggiornaListeCausali(codice, c.azione);
    }
    if (!e) {
        // Nothing was written: say why and keep what was typed.
        MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_cod2->clear();
    m_txt[1]->clear();
    m_txt[2]->clear();
    tornaAllaRicerca();
}

// The one way back to the search panel, after a write, a deletion or the exit button. Clearing
// m_bottoneRicerca makes boxLasciato work again, since it ignores a box while a command counts as
// pressed.
void GesCaus::tornaAllaRicerca()
{
    m_picture2->hide();
    m_picture1->show();
    m_bottoneRicerca = false;
    m_picture1->entraNelBox(m_picture1->boxVisibile());
    // The list shows the table as it is now even when the box had the focus already.
    riempiLista();
}

// Accepts +, - or N after trimming. The blank a new causal starts with is refused, and so is a
// lower-case n, because the comparison is exact.
bool GesCaus::controllaSegno()
{
    const QString t = m_txt[2]->text().trimmed();
    if (t == QLatin1String("+") || t == QLatin1String("-") || t == QLatin1String("N")) return true;
    gMessaggio = QStringLiteral("SEGNO ERRATO O ESISTENTE");
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(2)));
    return false;
}

// Accepts S or N in capitals. Returning false reports the box as wrong to the check registered in
// the constructor.
bool GesCaus::controllaLiquidazione()
{
    const QString t = m_txt[3]->text().trimmed();
    if (t == QLatin1String("S") || t == QLatin1String("N")) return true;
    gMessaggio = QStringLiteral("INDICAZIONE SE LIQUIDAZIONE ERRATA O NON INDICATA");
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(3)));
    return false;
}

// On leaving the kind, a P causal whose code is in list 0 gets the action at position 1, in
// agreement with what cliccaRicerca selects when it loads the record.
void GesCaus::tipoLasciato()
{
    const QString codice = m_cod2->text().trimmed();
    if (m_combo1->currentText().startsWith(QLatin1Char('P')) && !codice.isEmpty() &&
        InListaCodici(LeggiListaCausali(0), codice))
        m_combo2->setCurrentIndex(1);
}

// Turns focus changes and mouse presses into the search panel's steps. A press is noted here as
// well as the focus change, because a move to the list or to a command must not pad the code or
// swap the boxes.
bool GesCaus::eventFilter(QObject* o, QEvent* e)
{
    PannelloRicerca* p = m_picture1;
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another window, such as a message box, or from a popup is not an entry
        // into the field; treating it as one would refill the list and reselect the text.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == p->CodTab || o == p->DescTab) {
                // Back in a search box, no command counts as pressed any more and boxLasciato acts
                // again.
                m_bottoneRicerca = false;
                boxEntrato(static_cast<QLineEdit*>(o));
            } else if (o == m_lista) {
                p->listaEntrata();
            } else {
                for (int i = 1; i <= 3; ++i)
                    if (o == m_txt[i]) m_txt[i]->selectAll();
            }
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            // Qt has already moved the focus when this event arrives, so this is the widget being
            // entered, or null if there is none.
            QWidget* nuovo = QApplication::focusWidget();
            const bool mouse = fe->reason() == Qt::MouseFocusReason;
            if (o == p->CodTab || o == p->DescTab) {
                if (!p->versoRicerca(nuovo, mouse)) boxLasciato(static_cast<QLineEdit*>(o));
            } else if (o == m_lista) {
                p->impostaListaAttiva(false);
                p->listaLasciata();
            } else if (o == m_combo1) {
                tipoLasciato();
            }
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (o == m_lista->viewport()) p->impostaListaAttiva(true);
        if (p->eComando(o)) m_bottoneRicerca = true;
        if (o == m_lista->horizontalHeader()->viewport()) {
            // A click on a heading sorts by its column: left button ascending, any other descending.
            auto* me = static_cast<QMouseEvent*>(e);
            const int c = m_lista->horizontalHeader()->logicalIndexAt(me->position().toPoint());
            // Below 0 the press was beyond the last column. A right click on DESCRIZIONE, for
            // example, sets column 1 descending and refills the list.
            if (c >= 0) {
                m_colonna = c;
                m_discendente = me->button() != Qt::LeftButton;
                riempiLista();
            }
            // Consumed, so the header does not also start a column resize or another action of its
            // own.
            return true;
        }
    }
    return Schermata::eventFilter(o, e);
}

// Moves through the fields with the keyboard: Enter goes forward, and Up and Down circle among the
// three text boxes. Returning true consumes the key, and the rest is left to the widget that has
// the focus.
bool GesCaus::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool invio = TastoInvio(e);
    QWidget* f = QApplication::focusWidget();
    if (invio && f == m_lista) {
        apriRiga();
        return true;
    }
    // Stays 0 when the focus is outside the three text boxes, so the arrow keys keep their usual
    // use in the combos and the list.
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        if (f == m_txt[i]) n = i;
    if (invio) {
        // The first two boxes name their successor; from the third, or from other widgets, Enter
        // follows the tab order.
        if (n == 1 || n == 2)
            m_txt[n + 1]->setFocus(Qt::TabFocusReason);
        else
            focusNextChild();
        return true;
    }
    if (n && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        int altro = n;
        // The circle is closed: Up from 1 goes to 3 and Down from 3 to 1. Boxes that are disabled
        // or hidden are passed over, and three steps lead back to the starting box, so the loop
        // ends even if no other can be entered.
        for (int passo = 0; passo < 3; ++passo) {
            altro = k == Qt::Key_Up ? (altro == 1 ? 3 : altro - 1) : (altro == 3 ? 1 : altro + 1);
            if (m_txt[altro]->isEnabled() && m_txt[altro]->isVisible()) break;
        }
        m_txt[altro]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}
