/*
 * Manages the group of the current client: a list shows the members and a combo offers clients to
 * add. The constructor opens the data with ApriSquadre, reads gCodCliente once and fills both;
 * associa and disabbina make the change and then reload the members through caricaMembri. One
 * button serves both actions, and whichever of combo and list had the focus last decides which one
 * it performs.
 */
#include "clients/ui/GesTeam.h"

#include "app/Archivi.h"
#include "app/Principale.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/Gruppi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

namespace {
// Holds the client code beside each displayed row; the actions read it from here and do not parse
// the text.
constexpr int kRuoloCodice = Qt::UserRole + 1;
constexpr int kLarghezza = 9640;  // twips
constexpr int kAltezza = 3420;

const bool registrata = RegistraSchermata(QStringLiteral("GesTeam"), [] { return new GesTeam; });

QWidget* finestraPrincipale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}
} // namespace

GesTeam::GesTeam(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesTeam"));
    setWindowTitle(QStringLiteral("GESTIONE DI GRUPPI"));
    m_cliente = gCodCliente;

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    auto* l = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_titolo[i] = new QLabel(this);
        Schermata::nomina(m_titolo[i], QStringLiteral("LbTitolo"), i);
        l->addWidget(m_titolo[i], 0, i);
    }
    l->addWidget(new QLabel(QStringLiteral("CLIENTI "), this), 1, 0, 1, 3);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setFont(courier);
    m_combo->installEventFilter(this);
    l->addWidget(m_combo, 2, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("CLIENTI ASSOCIATI AL GRUPPO"), this), 3, 0, 1, 3);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setFont(courier);
    m_lista->installEventFilter(this);
    l->addWidget(m_lista, 4, 0, 1, 3);
    l->setRowStretch(4, 1);
    m_cmdI[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdI[1] = new QPushButton(QStringLiteral("&ASSOCIA"), this);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        m_cmdI[i]->setAutoDefault(false);
    }
    l->addWidget(m_cmdI[1], 5, 1);
    l->addWidget(m_cmdI[0], 5, 2);
    connect(m_cmdI[0], &QPushButton::clicked, this, &GesTeam::esci);
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] {
        // The caption tells which list the button works on.
        if (m_cmdI[1]->text() == QLatin1String("&DISABBINA"))
            disabbina();
        else
            associa();
    });
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { disabbina(); });

    resize(PixelDaTwips(kLarghezza), PixelDaTwips(kAltezza));
    setMinimumSize(PixelDaTwips(kLarghezza), PixelDaTwips(kAltezza));
    // With minimum and maximum width equal only the height can change, and the list takes the
    // extra.
    setMaximumWidth(PixelDaTwips(kLarghezza));
    const QWidget* p = finestraPrincipale();
    // Centred in twips: a screen 15360 wide gives (15360 - 9640) / 2 = 2860. The top edge lies 660
    // twips below that of the main window, or of the screen if no main window is visible.
    move(PixelDaTwips((gLarghezzaSchermo - kLarghezza) / 2), (p ? p->y() : 0) + PixelDaTwips(660));

    ApriSquadre();
    m_aperto = gApertoSquadre;
    // Without the data the screen stays empty, and m_aperto makes associa and disabbina do
    // nothing.
    if (!m_aperto) return;

    m_titolo[0]->setText(QString::number(m_cliente));
    m_titolo[1]->setText(gCliente.CliRagsoc.trimmed());
    m_gruppo = NumeroGruppoSchermata(m_cliente);
    m_titolo[2]->setText(QString::number(m_gruppo));
    for (const VoceGruppo& v : ElencoClientiGruppo()) {
        m_combo->addItem(v.riga);
        m_combo->setItemData(m_combo->count() - 1, v.codice, kRuoloCodice);
    }
    // Adding the first item to an empty combo makes it current; -1 undoes that, so associa needs a
    // real choice.
    m_combo->setCurrentIndex(-1);
    caricaMembri();
}

GesTeam::~GesTeam() { ChiudiSquadre(); }

void GesTeam::caricaMembri()
{
    m_lista->clear();
    for (const VoceGruppo& v : MembriGruppo(m_gruppo)) {
        auto* item = new QListWidgetItem(v.riga, m_lista);
        item->setData(kRuoloCodice, v.codice);
    }
    if (m_lista->count() > 0) m_lista->setCurrentRow(0);
    // The record follows what the table says of the screen's client.
    const int proprio = GruppoDelCliente(m_cliente);
    // A group number is kept as text, 12 as "12"; no group is one blank, not an empty text.
    gCliente.CliRagsocEstesa = proprio > 0 ? QString::number(proprio) : QStringLiteral(" ");
}

void GesTeam::associa()
{
    if (!m_aperto || m_combo->currentIndex() < 0) return;
    const qint32 scelto = m_combo->currentData(kRuoloCodice).toInt();
    if (scelto <= 0) return;
    // Any other outcome leaves the list and the record as they were.
    if (AssociaAlGruppo(scelto, m_cliente, m_gruppo) == EsitoGruppo::Fatto) caricaMembri();
}

void GesTeam::disabbina()
{
    QListWidgetItem* item = m_lista->currentItem();
    if (!m_aperto || !item) return;
    if (DisabbinaDalGruppo(item->data(kRuoloCodice).toInt()) == EsitoGruppo::Fatto) caricaMembri();
}

void GesTeam::esci()
{
    ChiudiSquadre();
    accept();
}

void GesTeam::attivata()
{
    // The focus chosen here also sets the button's caption, through eventFilter.
    if (m_lista->count() > 0)
        m_lista->setFocus();
    else
        m_combo->setFocus();
}

bool GesTeam::keyPreview(QKeyEvent* e)
{
    QWidget* f = QApplication::focusWidget();
    // The focus may sit on a child widget of the combo, so that counts as the combo too.
    const bool nelCombo = f == m_combo || (f && m_combo->isAncestorOf(f));
    if (nelCombo && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        associa();
        return true;
    }
    if (f == m_lista && e->key() == Qt::Key_Delete) {
        disabbina();
        return true;
    }
    return false;
}

bool GesTeam::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // The caption is also the state: the click handler compares it with "&DISABBINA", so a
        // changed text must change there too. The button taking the focus leaves it alone, which
        // keeps the last list visited as the target.
        if (o == m_combo) m_cmdI[1]->setText(QStringLiteral("&ASSOCIA"));
        if (o == m_lista) m_cmdI[1]->setText(QStringLiteral("&DISABBINA"));
    }
    return Schermata::eventFilter(o, e);
}
