#include "clients/ui/GesTabel.h"

#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");
const QString kGestisci = QStringLiteral("&GESTISCI");
const QString kInserisci = QStringLiteral("&INSERISCI");

QString senzaBlanchiFinali(const QString& t)
{
    int n = int(t.size());
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    return t.left(n);
}

void colora(QWidget* w, int r, int g, int b)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    w->setPalette(p);
}

void mostraErrore(const EsitoDb& e)
{
    MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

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
    colora(this, 255, 224, 192);

    // Search panel.
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    colora(m_picture1, 255, 224, 192);
    m_lcod = new QLabel(QStringLiteral("Codice"), m_picture1);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(m_picture1);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    m_ldesc = new QLabel(QStringLiteral("Descrizione"), m_picture1);
    m_ldesc->setObjectName(QStringLiteral("Ldesc"));
    m_descTab = new QLineEdit(m_picture1);
    m_descTab->setObjectName(QStringLiteral("DescTab"));
    m_lista = new QListWidget(m_picture1);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setSortingEnabled(true);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9);
    m_lista->setFont(fisso);
    const QString captions[3] = {QStringLiteral("&CONFERMA"), kSeleziona, QStringLiteral("&USCITA")};
    auto* bottoni1 = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmdRt[i] = new QPushButton(captions[i], m_picture1);
        Schermata::nomina(m_cmdRt[i], QStringLiteral("cmdRt"), i);
        m_cmdRt[i]->setAutoDefault(false);
        m_cmdRt[i]->installEventFilter(this);
        bottoni1->addWidget(m_cmdRt[i]);
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { cliccaRicerca(i); });
    }
    auto* l1 = new QGridLayout(m_picture1);
    l1->addWidget(m_lcod, 0, 0);
    l1->addWidget(m_codTab, 0, 1, Qt::AlignLeft);
    l1->addWidget(m_ldesc, 1, 0);
    l1->addWidget(m_descTab, 1, 1, Qt::AlignLeft);
    l1->addWidget(m_lista, 2, 0, 1, 2);
    l1->addLayout(bottoni1, 3, 0, 1, 2);

    // Editing panel.
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    colora(m_picture2, 192, 255, 192);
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

    for (QLineEdit* b : {m_codTab, m_descTab, m_des2}) InstallaFiltro(b, FiltraTastoMaiuscolo);
    for (QObject* o : {static_cast<QObject*>(m_codTab), static_cast<QObject*>(m_descTab),
                       static_cast<QObject*>(m_lista), static_cast<QObject*>(m_lista->viewport())})
        o->installEventFilter(this);
    connect(m_codTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricando && m_codTab->isVisible()) riempiLista();
    });
    connect(m_descTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricando && m_descTab->isVisible()) riempiLista();
    });
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });

    // Load.
    QString titolo = QStringLiteral("GESTIONE XXX");
    titolo.replace(QStringLiteral("XXX"), gNomeTabella.mid(3));
    setWindowTitle(titolo);
    m_caricando = true;
    m_listaAttiva = false;
    m_bottoneRicerca = false;
    m_modoPannello = 0;
    gEstraiTutto = 0;
    m_cmdRt[0]->hide();
    m_cmdRt[1]->hide();
    m_picture2->hide();

    ApriTabellaCodici(1);
    if (gStatoTabellaCodici == kTabellaChiusa) {
        gStatoTabellaCodici = kCaricamentoFallito;
        m_fallito = true;
        m_caricando = false;
        return;
    }
    const int lungDescrizioneCampo = LeggiLunghezzeCampi();
    m_codTab->setFixedWidth(PixelDaTwips(120 * gLungCodice + 120));
    m_codTab->setMaxLength(gLungCodice);
    m_descTab->setFixedWidth(PixelDaTwips(120 * gLungDescrizione + 120));
    m_descTab->setMaxLength(lungDescrizioneCampo);
    m_cod2->setFixedWidth(m_codTab->width());
    m_des2->setFixedWidth(m_descTab->width());
    m_des2->setMaxLength(gLungDescrizione);

    if (gDesScelta.isEmpty())
        mostraBox(true, gCodScelto);
    else
        mostraBox(false, gDesScelta);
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
    if (gStatoTabellaCodici != kCaricamentoFallito) ChiudiTabellaCodici();
    Schermata::done(r);
}

void GesTabel::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        if (!m_fallito) boxVisibile()->setFocus(Qt::OtherFocusReason);
    }
}

void GesTabel::attivata()
{
    m_modoPannello = 0;
}

bool GesTabel::perCodice() const
{
    return !m_descTab->isVisibleTo(m_picture1);
}

QLineEdit* GesTabel::boxVisibile() const
{
    return perCodice() ? m_codTab : m_descTab;
}

void GesTabel::mostraBox(bool codice, const QString& testo)
{
    const bool prima = m_caricando;
    m_caricando = true;
    m_lcod->setVisible(codice);
    m_codTab->setVisible(codice);
    m_ldesc->setVisible(!codice);
    m_descTab->setVisible(!codice);
    (codice ? m_codTab : m_descTab)->setText(testo);
    m_caricando = prima;
}

void GesTabel::boxEntrato(QLineEdit* box)
{
    m_entrata = true;
    m_listaAttiva = false;
    const bool codice = box == m_codTab;
    m_lcod->setVisible(codice);
    m_codTab->setVisible(codice);
    m_ldesc->setVisible(!codice);
    m_descTab->setVisible(!codice);
    SelezionaTesto(box);
    riempiLista();
}

void GesTabel::boxLasciato(QLineEdit* box, bool versoBottone, bool versoLista)
{
    if (m_bottoneRicerca || versoBottone || m_listaAttiva || versoLista) return;
    if (!box->text().trimmed().isEmpty() || !m_picture1->isVisible()) return;
    // A box left empty switches the search: code <-> description.
    QLineEdit* altro = box == m_codTab ? m_descTab : m_codTab;
    mostraBox(altro == m_codTab, QString());
    entraNelBox(altro);
}

void GesTabel::entraNelBox(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes: do what it would have done.
    if (QApplication::focusWidget() != box) boxEntrato(box);
}

void GesTabel::riempiLista()
{
    QLineEdit* box = boxVisibile();
    const ElencoCodici e = ElencoTabellaCodici(box->text(), !perCodice());
    if (!e.ok) return;
    m_lista->clear();
    m_lista->addItems(e.righe);
    aggiornaBottoni();
}

void GesTabel::aggiornaBottoni()
{
    const int n = m_lista->count();
    const QString testo = senzaBlanchiFinali(boxVisibile()->text());
    if (n == 0) {
        m_cmdRt[0]->hide();
        if (!testo.isEmpty() && perCodice()) {
            m_cmdRt[1]->setText(kInserisci);
            m_cmdRt[1]->show();
            m_modoPannello = 2;
        } else {
            m_cmdRt[1]->hide();
        }
    } else if (n == 1) {
        if (!testo.isEmpty()) {
            m_cmdRt[0]->show();
            m_cmdRt[1]->setText(kGestisci);
            m_cmdRt[1]->show();
            m_modoPannello = 1;
        } else {
            m_cmdRt[0]->hide();
            m_cmdRt[1]->setText(kSeleziona);
            m_cmdRt[1]->show();
        }
    } else {
        m_cmdRt[0]->hide();
        m_cmdRt[1]->setText(kSeleziona);
        m_cmdRt[1]->show();
    }
}

void GesTabel::prendiRiga()
{
    QListWidgetItem* it = m_lista->currentItem();
    if (!it || it->text().trimmed().isEmpty()) return;
    const bool codice = perCodice();
    QLineEdit* box = codice ? m_codTab : m_descTab;
    box->setText(it->text().left(codice ? gLungCodice : gLungDescrizione));
    entraNelBox(box);
}

void GesTabel::cliccaRicerca(int indice)
{
    m_bottoneRicerca = true;
    gCodScelto.clear();
    gDesScelta.clear();
    if (perCodice()) gCodScelto = senzaBlanchiFinali(m_codTab->text());
    if (indice == 2) {
        reject();
        return;
    }
    if (m_cmdRt[1]->text() == kSeleziona || m_cmdRt[1]->text() == kRicerca) {
        m_lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString didascalia = m_cmdRt[1]->text();
    if (m_lista->count() > 0 && !m_lista->item(0)->text().trimmed().isEmpty()) {
        const QString riga = m_lista->item(0)->text();
        gCodScelto = (perCodice() ? riga.left(gLungCodice) : riga.right(gLungCodice)).trimmed();
    }
    CercaCodice(gCodScelto, 1);
    if (!gCodTrovato.isEmpty()) gCodScelto = gCodTrovato;
    gDesScelta = gDesTrovata;
    if (indice == 0) {
        accept();
        return;
    }
    m_modoPannello = didascalia == kGestisci ? 1 : 2;
    m_picture1->hide();
    m_cod2->setText(gCodScelto);
    m_des2->setText(gDesScelta);
    m_picture2->show();
    m_cmdT[2]->setVisible(m_modoPannello == 1);
    m_des2->setFocus(Qt::OtherFocusReason);
    m_des2->selectAll();
}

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
    entraNelBox(boxVisibile());
}

bool GesTabel::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        // Coming back to the window is no entry into a box.
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (m_entrata && (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason))
            return Schermata::eventFilter(o, e);
        if (o == m_codTab || o == m_descTab) {
            boxEntrato(static_cast<QLineEdit*>(o));
        } else if (o == m_lista) {
            if (m_lista->count() == 0) {
                entraNelBox(boxVisibile());
            } else {
                m_listaAttiva = true;
                m_cmdRt[1]->setText(kRicerca);
                if (!m_lista->currentItem()) m_lista->setCurrentRow(0);
            }
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            QWidget* nuovo = QApplication::focusWidget();
            const bool mouse = fe->reason() == Qt::MouseFocusReason;
            if (o == m_codTab || o == m_descTab) {
                // A mouse press on a button or on the list comes before the box loses the focus.
                const bool versoBottone = mouse && (nuovo == m_cmdRt[0] || nuovo == m_cmdRt[1] || nuovo == m_cmdRt[2]);
                const bool versoLista = mouse && nuovo == m_lista;
                boxLasciato(static_cast<QLineEdit*>(o), versoBottone, versoLista);
            } else if (o == m_lista) {
                if (m_cmdRt[1]->text() == kRicerca) m_cmdRt[1]->setText(kSeleziona);
            }
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (o == m_lista->viewport()) m_listaAttiva = true;
        for (QPushButton* b : m_cmdRt)
            if (o == b) m_bottoneRicerca = true;
    }
    return Schermata::eventFilter(o, e);
}

bool GesTabel::keyPreview(QKeyEvent* e)
{
    const bool invio = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!invio) return false;
    if (m_listaAttiva && QApplication::focusWidget() == m_lista) {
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
