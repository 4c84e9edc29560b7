/*
 * Builds the confirmation shown before a client and its mandates are deleted, with the whole work
 * done in the constructor. It reads the mandates of gCodCliente into the list while counting them
 * in gNumErrore, and the button handlers then turn that same global into the answer the opener
 * reads. The code and name passed in are just displayed, so gCodCliente must already be the client
 * they describe. After construction the opener checks letto() before showing the screen.
 */
#include "clients/ui/CkDelCli.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/EliminaCliente.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs at program start, but gCodCliente is read when the lambda creates the screen, so the client
// must be set by then. The name label stays empty on this path.
const bool registrata = RegistraSchermata(QStringLiteral("CkDelCli"), [] {
    return new CkDelCli(QString::number(gCodCliente), QString());
});

QLabel* rossa(const QString& testo, QWidget* padre, bool grassetto = false)
{
    // The palette and font are copied, changed and set back, so the label keeps the rest of its
    // inherited look.
    auto* l = new QLabel(testo, padre);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
} // namespace

CkDelCli::CkDelCli(const QString& codice, const QString& nome, QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("CkDelCli"));
    setWindowTitle(QStringLiteral("Cancellazione clienti"));
    // Fixed size and no close box: the screen is left through its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* l = new QVBoxLayout(this);
    auto* attenzione = rossa(QStringLiteral("ATTENZIONE"), this, true);
    attenzione->setObjectName(QStringLiteral("Label2"));
    attenzione->setAlignment(Qt::AlignCenter);
    l->addWidget(attenzione);
    auto* riga = new QHBoxLayout;
    auto* il = new QLabel(QStringLiteral("Il Cliente"), this);
    il->setObjectName(QStringLiteral("Label1"));
    auto* lbCod = new QLabel(codice, this);
    lbCod->setObjectName(QStringLiteral("lbCod"));
    auto* lbNome = new QLabel(nome, this);
    lbNome->setObjectName(QStringLiteral("lbNome"));
    riga->addWidget(il);
    riga->addWidget(lbCod);
    riga->addWidget(lbNome, 1);
    l->addLayout(riga);
    auto* l3 = rossa(QStringLiteral("ha abbinati i seguenti mandati e relativi movimenti"), this);
    l3->setObjectName(QStringLiteral("Label3"));
    l->addWidget(l3);

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    // The second caption starts at character gLungMaxMandato + 3: with a length of 10, seven
    // letters and six blanks put it after 13 characters. Below a length of 4 the padding stays at
    // zero. The columns line up because heading and list share the fixed-pitch font.
    auto* testa = new QLabel(QStringLiteral("MANDATI") + QString(qMax(0, gLungMaxMandato - 4), QLatin1Char(' ')) +
                                 QStringLiteral("MOVIM."),
                             this);
    testa->setObjectName(QStringLiteral("Label5"));
    testa->setFont(fisso);
    l->addWidget(testa);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setFont(fisso);
    // The width grows with the longest mandate code: a length of 10 gives 10 * 120 + 1320 = 2520
    // twips.
    m_lista->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 1320));
    l->addWidget(m_lista, 0, Qt::AlignHCenter);
    auto* l4 = rossa(QStringLiteral("conferma la loro cancellazione"), this);
    l4->setObjectName(QStringLiteral("Label4"));
    l4->setAlignment(Qt::AlignCenter);
    l->addWidget(l4);

    m_cancella = new QPushButton(QStringLiteral("&CANCELLA"), this);
    Schermata::nomina(m_cancella, QStringLiteral("Command1"), 0);
    m_nonCancellare = new QPushButton(QStringLiteral("&NON CANCELLARE"), this);
    Schermata::nomina(m_nonCancellare, QStringLiteral("Command1"), 1);
    m_uscita = new QPushButton(QStringLiteral("&U"), this);
    m_uscita->setObjectName(QStringLiteral("Command2"));
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {m_cancella, m_nonCancellare, m_uscita}) {
        // Otherwise Qt could make the first button, the one that deletes, the dialog's default for
        // Enter.
        b->setAutoDefault(false);
        bottoni->addWidget(b);
    }
    l->addLayout(bottoni);

    // Starts from zero because the global may hold an earlier result; three mandates leave 3.
    gNumErrore = 0;
    EsitoDb lettura;
    for (const MandatoDelCliente& m : MandatiDelCliente(gCodCliente, &lettura)) {
        ++gNumErrore;
        m_lista->addItem(VoceMandatoCliente(m));
    }
    if (!lettura) {
        // An unreadable list is not an empty one: the client may hold mandates.
        m_letto = false;
        gNumErrore = 1;
        MsgBox(QStringLiteral("ERRORE IN LETTURA DEI MANDATI DEL CLIENTE\n") + QString::number(lettura.numero) +
                   QStringLiteral(": ") + lettura.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    }
    // "&NON CANCELLARE" leaves gNumErrore at the number of holder rows.
    connect(m_cancella, &QPushButton::clicked, this, [this] {
        gNumErrore = 0;
        accept();
    });
    connect(m_nonCancellare, &QPushButton::clicked, this, &QDialog::reject);
    // Sets 1 explicitly, so leaving this way refuses the deletion even when the count was 0.
    connect(m_uscita, &QPushButton::clicked, this, [this] {
        gNumErrore = 1;
        reject();
    });
    // The size is settled after the list is filled and before centring, which needs the final
    // size.
    adjustSize();
    setFixedSize(sizeHint());
    CentraForm(this);
}
