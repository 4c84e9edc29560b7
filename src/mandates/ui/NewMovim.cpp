/*
 * Lists one client's movements between two dates in a read-only grid and opens the double-clicked
 * one for editing. riempiLista has them copied into a work table, queries that table and gives the
 * result to ModelloMovCliInd, which formats the numbers; StileGriglia sits between that model and
 * the view and colours the rows. The period arrives in gDataDa and gDataA, which have to be set
 * before construction and stay put while the screen is open, because each refill reads them again.
 */
#include "mandates/ui/NewMovim.h"

#include "app/ui/Griglie.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MovimentiVisite.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/GesMovim.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These values are positions in the result of SqlElencoMovCliInd and indices into kTitoli, so the
// query, the enum and the titles have to change together. kColonne stays last because it is the
// count.
enum Colonna {
    kCodice, kMandato, kProdotto, kData, kSegno, kImporto, kIndice, kQuote, kCausale, kSpese, kCommissioni, kValuta,
    kImportoMon, kTipo, kColonne
};
const char* const kTitoli[kColonne] = {"Codice", "Mandato", "Prodotto", "Data", "Segno", "Importo", "Indice",
                                       "Quote", "Causale", "Spese", "Commissioni", "Val.", "Importo", "MovTipo"};

// The numbers of the list as the program writes amounts, unit values and units.
class ModelloMovCliInd : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        const QVariant v = QSqlQueryModel::data(i, ruolo);
        if (ruolo == Qt::TextAlignmentRole && numerica(i.column()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // A null is returned as it is, so its cell stays blank; converted to a number it would
        // read 0.00.
        if (ruolo != Qt::DisplayRole || !numerica(i.column()) || v.isNull()) return v;
        const double n = v.toDouble();
        switch (i.column()) {
        case kIndice: return FormattaNumero(n, gFormatoNumeri);
        case kQuote: return FormattaNumero(n, QStringLiteral("#,###,###,##0.000"));
        default: return FormattaNumero(n, QStringLiteral("#,###,###,##0.00"));
        }
    }

private:
    static bool numerica(int c)
    {
        // kCodice is left out, so its text carries no separators and apriMovimento can read it
        // with toInt.
        return c == kImporto || c == kIndice || c == kQuote || c == kSpese || c == kCommissioni || c == kImportoMon;
    }
};

const bool registrata = RegistraSchermata(QStringLiteral("NewMovim"), [] {
    // The launcher's stand-in for the visits list: the current client, the last year up to today.
    const int oggi = DataOle(Oggi());
    // The end date is settled first because the start is derived from it: with gDataA at 45000 and
    // no start, gDataDa becomes 44635.
    if (gDataA <= 0) gDataA = oggi;
    if (gDataDa <= 0) gDataDa = gDataA - 365;
    return new NewMovim;
});

} // namespace

NewMovim::NewMovim(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("NewMovim"));
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Copied once, so that refills keep to this client even after GesMovim has zeroed gCodCliente.
    m_cliente = gCodCliente;

    Label1 = new QLabel(QStringLiteral("Movimenti effettuati tra la visita del"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("ed il"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(this);
        Schermata::nomina(Label2[i], QStringLiteral("Label2"), i);
    }
    Label2[0]->setText(DaDataOle(gDataDa).toString(QStringLiteral("dd/MM/yyyy")));
    Label2[1]->setText(DaDataOle(gDataA).toString(QStringLiteral("dd/MM/yyyy")));

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(PixelDaTwips(255));
    m_modello = new ModelloMovCliInd(this);
    m_stile = new StileGriglia(this);
    m_stile->setSourceModel(m_modello);
    // Withdrawals in red.
    m_stile->impostaStileRiga([](const QAbstractItemModel& m, int riga) {
        StileCellaGriglia s;
        // A row counts as a withdrawal when the text of its sign cell, without outer blanks, ends
        // in a minus.
        s.testo = TestoCellaGriglia(m, riga, kSegno).trimmed().endsWith(QLatin1Char('-')) ? QColor(255, 0, 0) : QColor(0, 0, 0);
        return s;
    });
    TDBGrid1->setModel(m_stile);
    // Product names and causals are shown whole.
    AdattaColonneGriglia(TDBGrid1);
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { apriMovimento(i.row()); });

    Command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { done(0); });

    auto* testa = new QHBoxLayout;
    testa->addWidget(Label1);
    testa->addWidget(Label2[0]);
    testa->addWidget(Label3);
    testa->addWidget(Label2[1]);
    testa->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(testa);
    v->addWidget(TDBGrid1, 1);
    v->addWidget(Command1);

    // Filled last, since riempiLista needs the model created above.
    riempiLista();
    resize(PixelDaTwips(10960), PixelDaTwips(6480));
}

NewMovim::~NewMovim() = default;

// The period is cleared on closing, so the next opener has to set its own dates or take the
// defaults of the registration.
void NewMovim::done(int r)
{
    gDataDa = 0;
    gDataA = 0;
    Schermata::done(r);
}

void NewMovim::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    int l = 10960, a = 6480;
    AllargaForm(this, l, a);
    CentraForm(this);
}

void NewMovim::resizeEvent(QResizeEvent* e)
{
    Schermata::resizeEvent(e);
    // The smallest window that still shows the button and a few rows.
    const int minimaL = TwipsDaPixel(Command1->x()) + 1000;
    // One side is corrected per event. The resize brings a further event, in which the width
    // passes and the height gets its turn.
    if (TwipsDaPixel(width()) < minimaL) resize(PixelDaTwips(minimaL), height());
    else if (TwipsDaPixel(height()) < 3800) resize(width(), PixelDaTwips(3800));
}

// Rebuilds the work table, then the grid. If either step fails, the model is not given a new query
// and the message appears.
void NewMovim::riempiLista()
{
    MostraClessidra();
    const EsitoDb e = RiempiMovCliInd(m_cliente, gDataDa, gDataA);
    QCoreApplication::processEvents();
    bool ok = e.ok;
    if (ok) {
        QSqlQuery q(Workspace::predefinito().connessione());
        ok = q.exec(SqlElencoMovCliInd());
        if (ok) {
            m_modello->setQuery(std::move(q));
            // Titles come after setQuery because the model refuses a header for a column it does
            // not have yet.
            for (int c = 0; c < kColonne; ++c) m_modello->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kTitoli[c]));
        }
    }
    // The hourglass goes before the message, so it does not cover a box waiting for an answer.
    TogliClessidra();
    if (!ok) MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliInd"));
}

void NewMovim::apriMovimento(int riga)
{
    // The row number comes from the view, which shows m_stile, but is used on m_modello; this
    // holds only while the style layer keeps the row order.
    const qint32 codice = TestoCellaGriglia(*m_modello, riga, kCodice).trimmed().toInt();
    if (codice <= 0) return;
    gCodMovimento = codice;
    // GesMovim resets gCodCliente when it is built, so the value is saved here and put back after
    // the inner block has destroyed that screen.
    const qint32 cliente = gCodCliente;
    {
        GesMovim movimento(this);
        MostraModale(&movimento);
    }
    gCodCliente = cliente;
    if (gDatiVariati) riempiLista();
}
