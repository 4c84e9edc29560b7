/*
 * Shows, enters and checks one client's master record, held in the global gCliente under the code
 * gCodCliente, in numbered text boxes: 0 to 33 hold data, 34 to 45 the twelve months. Leaving box
 * 0 reads the client or starts an insertion, mostraCliente then copies the record into the boxes,
 * and leaving each later box runs its check through boxLasciato and controllo. Searches, pick
 * lists and other windows move the focus too, so m_salto, gSaltaControllo, gNumErrore and
 * m_listaAperta tell the focus handlers when to keep quiet. The first two are mostly one-shot:
 * whoever meets them clears them. The opening code is taken from gCodCliente in the constructor,
 * so the opener must set it before.
 */
#include "clients/ui/GesCliC.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/Localita.h"
#include "clients/RicercaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/EleCli.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesLocalita.h"
#include "clients/ui/GesTabel.h"
#include "clients/ui/ListeCliente.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// One data box. cifre picks both the key filter (digits or capitals) and the sample character used
// to size the box.
struct DefBox {
    const char* etichetta;
    int lunghezza;
    bool cifre;
};
// The index is the box number used everywhere in this class, so an entry can't be moved without
// touching the layout, the checks and the record table in mostraCliente. An empty label means that
// no QLabel is made: boxes 15 and 16 follow the day in box 14 as month and year.
const DefBox kBoxes[34] = {
    {"Codice", 7, true},        {"Cod. Fiscale", 16, false}, {"Part. IVA", 11, true},    {"Rag. Sociale", 35, false},
    {"", 6, false},             {"Indirizzo", 35, false},    {"Sesso", 1, false},        {"C.A.P.", 5, true},
    {"Localita'", 35, false},   {"Provincia", 2, false},     {"Stato", 3, false},        {"Agevolazione", 2, false},
    {"Telefono", 14, false},    {"Nato a", 35, false},       {"il", 2, false},           {"", 2, false},
    {"", 4, false},             {"Documento", 15, false},    {"tipo", 1, false},         {"Rilasciato da", 35, false},
    {"il", 10, false},          {"Conto Corrente", 13, false}, {"Ultima visita", 2, false}, {"", 2, false},
    {"", 4, false},             {"ora di visita", 5, false}, {"Telefoni:", 15, false},   {"", 15, false},
    {"Fax", 15, false},         {"Profilo rischio", 1, false}, {"Data effetto", 2, true}, {"", 2, true},
    {"", 4, true},              {"Buoni/Cattivi", 40, false},
};
const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
// Pick list -> its box: documents, nations, kinds, tax relief.
const int kBoxLista[4] = {18, 10, 6, 11};
// The numbered checks, in order of number.
const int kControlli[] = {1, 2, 3, 6, 9, 10, 11, 14, 15, 16, 18};

// A chosen month is bold on green, any other plain on grey.
void sfondoMese(QLineEdit* b, bool scelto)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, scelto ? QColor(0, 255, 0) : QColor(192, 192, 192));
    b->setPalette(p);
    QFont f = b->font();
    f.setBold(scelto);
    b->setFont(f);
}

// The clients sharing the code, for information: whatever is chosen, the caller puts back the
// client of the screen.
void mostraCondivisiPredefinito(QWidget* parent, const QString& testo, const QList<ClienteTrovato>&)
{
    // The list received is not used: the search is run again on the text to fill the dialog, which
    // is shown only if something was found.
    EleCli d(parent);
    if (CercaClientiPerCodice(testo, d) > 0) MostraModale(&d);
}

// Held in a function-local static, so it is built at first use and does not depend on the order in
// which the program's global objects are initialised.
GesCliC::MostraCondivisi& mostraCondivisi()
{
    static GesCliC::MostraCondivisi f = mostraCondivisiPredefinito;
    return f;
}

// The screen with its commands (save, delete, print, months, linked screens).
const bool registrata = RegistraSchermata(QStringLiteral("GesCliC"), [] {
    // Cleared before the screen is built because the constructor copies it into m_codiceApertura:
    // opened by name, the screen starts without a client.
    gCodCliente = 0;
    return NuovaGesCliC();
});
} // namespace

// Returns the handler that was in force, so that the caller can put it back later. An empty
// function restores the default one, hence the stored handler can be called without testing it.
GesCliC::MostraCondivisi GesCliC::impostaMostraCondivisi(MostraCondivisi f)
{
    MostraCondivisi prima = mostraCondivisi();
    mostraCondivisi() = f ? std::move(f) : MostraCondivisi(mostraCondivisiPredefinito);
    return prima;
}

// Builds the widgets, connects them, then prepares the state. The preparation must stay last:
// pulisciSchermata touches boxes, month buttons, combos and commands, which must all exist by
// then. An opening code of 0 means that the user chooses the client here.
GesCliC::GesCliC(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesCliC"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    m_riempendo = true;
    m_codiceApertura = gCodCliente;
    gDatiVariati = false;

    // Boxes first, in number order: that is the focus order too.
    for (int i = 0; i < kBox; ++i) {
        m_txt[i] = new QLineEdit(this);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        if (i < 34) {
            m_txt[i]->setMaxLength(kBoxes[i].lunghezza);
            if (kBoxes[i].etichetta[0]) m_etichette[i] = new QLabel(QString::fromLatin1(kBoxes[i].etichetta), this);
            InstallaFiltro(m_txt[i], kBoxes[i].cifre ? FiltraTastoCifre : FiltraTastoMaiuscolo);
            QLineEdit* b = m_txt[i];
            connect(b, &QLineEdit::textEdited, this, [this, b] {
                if (!m_riempendo) TabSeCampoPieno(b);
            });
        } else {
            m_txt[i]->setText(QString::fromLatin1(kMesi[i - 34]));
            m_txt[i]->setReadOnly(true);
            m_txt[i]->setAlignment(Qt::AlignCenter);
        }
        m_txt[i]->installEventFilter(this);
    }
    m_txt[4]->setReadOnly(true);
    // The last visit date is filled from the record and can't be typed; being disabled, the three
    // boxes are also skipped by spostaFocus.
    for (int i : {22, 23, 24}) m_txt[i]->setEnabled(false);

    m_chiuso = new QCheckBox(QStringLiteral("Chiuso"), this);
    m_chiuso->setObjectName(QStringLiteral("chkChiuso"));
    m_finto = new QCheckBox(QStringLiteral("Finto"), this);
    m_finto->setObjectName(QStringLiteral("chkFinto"));
    // clicked comes only from the user, not from setChecked, so mostraCliente can set this check
    // from the record without overwriting box 6.
    connect(m_finto, &QCheckBox::clicked, this, [this](bool s) { m_txt[6]->setText(s ? QStringLiteral("X") : QStringLiteral(" ")); });
    m_cmbEta = new QComboBox(this);
    m_cmbEta->setObjectName(QStringLiteral("cmbEta"));
    // Row 0 is the blank for no age, then 50 is row 1 and 75 is row 26; mostraCliente relies on
    // this offset of 49.
    m_cmbEta->addItem(QStringLiteral(" "));
    for (int e = 50; e <= 75; ++e) m_cmbEta->addItem(QString::number(e));
    m_cmbAzioni = new QComboBox(this);
    m_cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    m_labAbb = new QLabel(this);
    m_labAbb->setObjectName(QStringLiteral("LabAbb"));
    for (int i = 0; i < 4; ++i) {
        m_lista[i] = new QListWidget(this);
        Schermata::nomina(m_lista[i], QStringLiteral("Lista"), i);
        m_lista[i]->installEventFilter(this);
        // Moving the focus to the box is enough to choose: the list loses it, and listaLasciata
        // writes the selected code.
        connect(m_lista[i], &QListWidget::itemDoubleClicked, this, [this, i] { vaiA(kBoxLista[i]); });
    }
    CaricaListeCliente(m_lista[0], m_lista[1], m_lista[2], m_lista[3]);

    const char* const comandi[5] = {"&CONFERMA", "&USCITA", "&ELIMINA", "&ANNULLA", "&STAMPA"};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        // With auto-default on, Enter in a box could press a button of the dialog, while here it
        // has to move to the next box.
        m_cmdI[i]->setAutoDefault(false);
        m_cmdI[i]->installEventFilter(this);
        bottoni->addWidget(m_cmdI[i]);
        connect(m_cmdI[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    const char* const laterali[kNumLaterali] = {"&GRUPPO", "A&BBINAMENTO", "&INTERVENTI", "A&PPUNTAMENTI", "?"};
    const char* const nomiLaterali[kNumLaterali] = {"cmdGruppo", "cmdAbbinamento", "cmdInterventi", "cmdAppuntamenti", "cmdVisite"};
    for (int i = 0; i < kNumLaterali; ++i) {
        m_laterali[i] = new QPushButton(QString::fromLatin1(laterali[i]), this);
        m_laterali[i]->setObjectName(QString::fromLatin1(nomiLaterali[i]));
        m_laterali[i]->setAutoDefault(false);
        if (i == kVisite) m_laterali[i]->installEventFilter(this);
        connect(m_laterali[i], &QPushButton::clicked, this, [this, i] { comandoLaterale(Laterale(i)); });
    }
    m_frameMesi = new QGroupBox(QStringLiteral("Visitare"), this);
    m_frameMesi->setObjectName(QStringLiteral("frameVisitare"));
    auto* mesi = new QGridLayout(m_frameMesi);
    // Months count from 1: month 3 is box 36 and button m_cmdCau[2], whose object name carries the
    // 3.
    for (int m = 1; m <= 12; ++m) {
        QLineEdit* b = m_txt[33 + m];
        b->setParent(m_frameMesi);
        b->setFixedWidth(PixelDaTwips(540));
        mesi->addWidget(b, 0, m - 1);
        m_cmdCau[m - 1] = new QPushButton(m_frameMesi);
        Schermata::nomina(m_cmdCau[m - 1], QStringLiteral("cmdCau"), m);
        m_cmdCau[m - 1]->setAutoDefault(false);
        m_cmdCau[m - 1]->setFixedWidth(PixelDaTwips(540));
        mesi->addWidget(m_cmdCau[m - 1], 1, m - 1);
        connect(m_cmdCau[m - 1], &QPushButton::clicked, this, [this, m] { comandoMese(m); });
    }

    // Layout: label and box pairs, by the lines of the old form.
    auto* g = new QGridLayout;
    int riga = 0;
    // Puts the label, if there is one, in the given column and the box in the next, over span
    // columns. It uses the current riga, so riga must be advanced after each line.
    auto coppia = [&](int n, int colonna, int span = 1) {
        if (m_etichette[n]) g->addWidget(m_etichette[n], riga, colonna);
        g->addWidget(m_txt[n], riga, colonna + 1, 1, span);
    };
    coppia(0, 0); g->addWidget(m_chiuso, riga, 2); g->addWidget(m_finto, riga, 3); ++riga;
    coppia(1, 0); coppia(2, 2); ++riga;
    coppia(3, 0, 2); g->addWidget(m_laterali[kGruppo], riga, 3); g->addWidget(m_txt[4], riga, 4); ++riga;
    coppia(5, 0, 2); coppia(6, 3); ++riga;
    coppia(7, 0); coppia(8, 2); coppia(9, 4); ++riga;
    coppia(10, 0); coppia(11, 2); coppia(12, 4); ++riga;
    coppia(13, 0, 2); coppia(14, 3); g->addWidget(m_txt[15], riga, 5); g->addWidget(m_txt[16], riga, 6); ++riga;
    coppia(17, 0); coppia(18, 2); ++riga;
    coppia(19, 0, 2); coppia(20, 3); ++riga;
    coppia(21, 0); coppia(22, 2); g->addWidget(m_txt[23], riga, 4); g->addWidget(m_txt[24], riga, 5);
    g->addWidget(m_laterali[kVisite], riga, 6); ++riga;
    coppia(25, 0); coppia(26, 2); g->addWidget(m_txt[27], riga, 4); coppia(28, 5); ++riga;
    coppia(29, 0); coppia(30, 2); g->addWidget(m_txt[31], riga, 4); g->addWidget(m_txt[32], riga, 5); ++riga;
    g->addWidget(new QLabel(QStringLiteral("Età pensionabile"), this), riga, 0);
    g->addWidget(m_cmbEta, riga, 1);
    g->addWidget(m_laterali[kAbbinamento], riga, 2);
    g->addWidget(m_labAbb, riga, 3);
    g->addWidget(m_laterali[kInterventi], riga, 4);
    g->addWidget(m_cmbAzioni, riga, 5);
    g->addWidget(m_laterali[kAppuntamenti], riga, 6); ++riga;
    coppia(33, 0, 4); ++riga;
    auto* liste = new QHBoxLayout;
    for (QListWidget* l : m_lista) liste->addWidget(l);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(liste);
    v->addWidget(m_frameMesi);
    v->addLayout(bottoni);

    // A box shows its whole length (a fiscal code is read at a glance), and what is hidden in
    // one state keeps its room, so that no box moves when the state changes.
    for (int i = 0; i < 34; ++i) {
        if (kBoxes[i].lunghezza > 16) continue;
        QLineEdit* b = m_txt[i];
        const QString campione(kBoxes[i].lunghezza, kBoxes[i].cifre ? QLatin1Char('0') : QLatin1Char('W'));
        // QLineEdit's size hint has room for about 17 letters x plus frame and margins. Taking
        // those letters away leaves the borders, to which the width of the box's own longest text
        // is added, with W as the widest capital.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(campione) + b->sizeHint().width() -
                           b->fontMetrics().horizontalAdvance(QString(17, QLatin1Char('x'))));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_laterali[0], m_laterali[1], m_laterali[2], m_laterali[3], m_laterali[4],
                                                      m_labAbb, m_cmdI[0], m_cmdI[1], m_cmdI[2], m_cmdI[3], m_cmdI[4]}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    for (QPushButton* b : m_cmdCau) {
        QSizePolicy sp = b->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
    }

    // The check answers true when the box may be left and false when the focus is being sent back.
    for (int n = 0; n < 34; ++n) registraControllo(m_txt[n], [this, n] { return boxLasciato(n); });
    ImpostaRicerca(m_txt[0], [this] { ricercaBox(0); });
    for (int n : {6, 7, 8, 9, 10, 11, 13, 18}) ImpostaRicerca(m_txt[n], [this, n] { ricercaBox(n); });
    for (int m = 1; m <= 12; ++m) m_txt[33 + m]->installEventFilter(this);

    // Preparation.
    if (!gApertoClienti) ApriClienti();
    // Without the archive attivata does nothing, so no box is filled or given the focus.
    m_archivioAperto = gApertoClienti;
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE"));
    gRicercaDaAnagrafica = false;
    gClienteSalvato = false;
    m_stato = Stato::Inattivo;
    // The notes box appears only if the setting is S. Its visibility also decides the window's
    // minimum height below and whether the arrows can reach it.
    const bool note = LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi")).trimmed().toUpper() == QStringLiteral("S");
    m_txt[33]->setVisible(note);
    m_etichette[33]->setVisible(note);
    // The old screen's size, or more when our fonts need it: boxes squeezed below their text
    // cannot be read.
    const QSize voluta = sizeHint();
    resize(std::max(PixelDaTwips(8445), voluta.width()), std::max(PixelDaTwips(note ? 6800 : 6350), voluta.height()));
    pulisciSchermata();
    if (m_codiceApertura != 0) {
        LeggiCliente(m_codiceApertura);
        // A failed read leaves gCodCliente at 0, as esciCodice also expects; the opening code is
        // put back so that it still agrees with box 0.
        if (gCodCliente == 0) gCodCliente = m_codiceApertura;
    }
    m_riempendo = false;
}

GesCliC::~GesCliC()
{
    delete m_ricerca;
}

void GesCliC::done(int r)
{
    // Closing the record screen unloads the search it kept.
    delete m_ricerca;
    // The pointer is cleared because the destructor deletes it too, for a screen destroyed without
    // passing through done.
    m_ricerca = nullptr;
    gRicercaDaAnagrafica = false;
    Schermata::done(r);
}

void GesCliC::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Placement and first activation happen once: showing the window again must not move it or
    // refill the boxes.
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        attivata();
    }
}

// Gives -1 for anything that is not a box, a null pointer included; keyPreview uses this to leave
// keys alone when a button or combo has the focus.
int GesCliC::numeroBox(const QObject* o) const
{
    for (int i = 0; i < kBox; ++i)
        if (o == m_txt[i]) return i;
    return -1;
}

// Brings the screen back to its opening state, with m_codiceApertura in box 0 and in gCodCliente.
// It neither reads the client nor moves the focus: the caller does that, as comando does by
// calling attivata next. m_riempendo gets its former value back instead of false, because the
// constructor calls this while still filling.
void GesCliC::pulisciSchermata()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    gNumErrore = 0;
    m_salto = false;
    gSaltaControllo = false;
    m_corrente = 0;
    bottoniLaterali(false);
    m_txt[0]->setEnabled(true);
    // Stops before 34: the month boxes keep their names and only lose their colour.
    for (int i = 0; i < 34; ++i) m_txt[i]->clear();
    m_labAbb->clear();
    m_chiuso->setChecked(false);
    m_finto->setChecked(false);
    for (int m = 1; m <= 12; ++m) {
        sfondoMese(m_txt[33 + m], false);
        m_cmdCau[m - 1]->hide();
    }
    PulisciCliente();
    m_cmbAzioni->clear();
    m_cmbEta->setCurrentIndex(0);
    m_cmdI[2]->hide();
    m_cmdI[4]->hide();
    // An empty screen is no insertion nor change: caption and save button say so.
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE"));
    m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
    m_txt[0]->setText(QString::number(m_codiceApertura));
    gCodCliente = m_codiceApertura;
    m_riempendo = prima;
}

// Disabling the frame also takes boxes 34 to 45 out of the focus round, since puoFocus refuses
// them.
void GesCliC::bottoniLaterali(bool accesi)
{
    for (QPushButton* b : m_laterali) b->setVisible(accesi);
    m_frameMesi->setEnabled(accesi);
}

// Writes day, month and year into three boxes in a row starting at primo. Zero leaves them blank;
// a negative number does so only with soloPositiva, otherwise it is converted like any other date.
void GesCliC::riempiData(int primo, int data, bool soloPositiva)
{
    const bool vuota = soloPositiva ? data < 1 : data == 0;
    m_txt[primo]->setText(vuota ? QString() : GiornoData(data));
    m_txt[primo + 1]->setText(vuota ? QString() : MeseData(data));
    m_txt[primo + 2]->setText(vuota ? QString() : AnnoData(data));
}

// Copies gCliente to the screen without reading it from the archive, so gCliente and gCodCliente
// must already belong to the same client.
void GesCliC::mostraCliente()
{
    const bool prima = m_riempendo;
    m_riempendo = true;
    const RecordCliente& c = gCliente;
    setWindowTitle(m_stato == Stato::Nuovo ? QStringLiteral("INSERIMENTO ANAGRAFICHE") : QStringLiteral("VARIAZIONE ANAGRAFICHE"));
    m_cmdI[4]->setVisible(m_stato != Stato::Nuovo);
    // Asked of the table because the state is not enough: a typed code that was not found and is
    // being inserted stays in Stato::Modifica, yet there is nothing to delete.
    m_cmdI[2]->setVisible(gCodCliente > 0 && gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = ?"),
                                                                  {gCodCliente}, 0).toInt() > 0);
    bottoniLaterali(true);
    m_labAbb->show();
    m_txt[0]->setText(QString::number(gCodCliente));
    // The position is the box number. A null entry leaves its box as it is: 14 to 16, 22 to 24 and
    // 30 to 32 are dates, written by riempiData below.
    const QString testi[34] = {QString(), c.CliCodiceFiscale, c.CliPartitaIva, c.CliRagsoc, c.CliRagsocEstesa, c.CliIndirizzo,
                               c.CliSesso, c.CliCap, c.CliLocalita, c.CliProvincia, c.CliNazione, c.CliAgevolazione,
                               c.CliTelefono, c.CliNatoA, {}, {}, {}, c.CliDocumento, c.CliDocumTipo, c.CliDocRilascA,
                               c.CliDocRilascIl, c.CliContoCo, {}, {}, {}, c.CliOraVisita, c.CliTelefono1, c.CliTelefono2,
                               c.CliTelefono3, c.CliRischio, {}, {}, {}, c.CliNote};
    for (int i = 1; i < 34; ++i)
        if (!testi[i].isNull()) m_txt[i]->setText(testi[i].trimmed());
    m_finto->setChecked(c.CliSesso.trimmed() == QStringLiteral("X"));
    riempiData(14, c.CliNatoIl, false);
    riempiData(22, c.CliUltimaVisita, true);
    riempiData(30, c.CliRischioData, false);
    // Age 62 gives row 13; an age outside 50 to 75 falls back to the blank row.
    m_cmbEta->setCurrentIndex(c.CliEta >= 50 && c.CliEta <= 75 ? c.CliEta - 49 : 0);
    m_chiuso->setChecked(c.CliCategoria.trimmed() == kCategoriaChiuso);
    m_labAbb->setText(QString::number(c.CliAbbinamento));
    mostraMesi();
    m_cmbAzioni->clear();
    m_cmbAzioni->addItems(InterventiCliente(gCodCliente));
    if (m_cmbAzioni->count() > 0) m_cmbAzioni->setCurrentIndex(0);
    m_riempendo = prima;
}

void GesCliC::mostraMesi()
{
    for (int m = 1; m <= 12; ++m) {
        const bool scelto = MeseVisita(gCliente.CliVisite, m);
        sfondoMese(m_txt[33 + m], scelto);
        m_cmdCau[m - 1]->setText(scelto ? AzioneVisitaPeriodica(m) : QString());
        m_cmdCau[m - 1]->setVisible(scelto);
    }
}

// Decides from box 0 what the screen shows: with 0 the user is put on the code, otherwise the
// client in gCliente is displayed and the code locked. An activation with m_salto set is
// swallowed, otherwise coming back from a search window would rewrite the boxes from the record
// and lose the value just picked.
void GesCliC::attivata()
{
    if (m_salto) {
        m_salto = false;
        return;
    }
    if (!m_archivioAperto) return;
    if (InteroDaValore(m_txt[0]->text()) == 0) {
        m_txt[0]->setEnabled(true);
        vaiA(0);
        bottoniLaterali(false);
    } else {
        m_stato = Stato::Modifica;
        mostraCliente();
        m_txt[0]->setEnabled(false);
        vaiA(1);
        bottoniLaterali(true);
    }
    // A screen opened on a given client has no cancel button, as there is no other code to go back
    // to.
    m_cmdI[3]->setVisible(m_codiceApertura == 0);
}

// While the window is not active, setFocus only notes the wish and no FocusIn arrives, so the
// entry work is done by hand.
void GesCliC::vaiA(int n)
{
    m_txt[n]->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != m_txt[n]) boxEntrato(n);
}

// Remembers the text the box had on entry, which Ctrl+R and ripristinaPrecedente put back. After a
// search gSaltaControllo is used up here and the older remembered text stays, so the user can
// still undo the value picked.
void GesCliC::boxEntrato(int n)
{
    if (m_listaAperta >= 0 || m_salto) return;
    m_corrente = n;
    if (gSaltaControllo) {
        gSaltaControllo = false;
        return;
    }
    gNumErrore = 0;
    // As SelezionaTesto, without letting events run: the check of the box just left is waiting
    // in the queue and must run after this focus change, not inside it.
    m_txt[n]->setSelection(0, 110);
    gValorePrecedente = m_txt[n]->text().trimmed();
    m_entrata[n] = gValorePrecedente;
}

// True lets the focus go. An error already raised, an open list or a search under way silence the
// check, so one mistake does not produce a chain of messages. Box 0 always answers true because
// esciCodice places the focus itself.
bool GesCliC::boxLasciato(int n)
{
    if (m_listaAperta >= 0 || gNumErrore > 0 || gSaltaControllo) return true;
    if (m_salto) {
        m_salto = false;
        return true;
    }
    if (n == 0) {
        esciCodice();
        return true;
    }
    const int esito = controllo(n);
    if (esito == 0) return true;
    rimandaFocus(m_txt[FocusControllo(esito)]);
    return false;
}

// Three ways out. No code starts a new client with the next free number; a known code loads its
// record; an unknown one is inserted under that same number if the user agrees, otherwise the
// focus returns to box 0 and the side buttons stay hidden.
void GesCliC::esciCodice()
{
    bottoniLaterali(false);
    PulisciCliente();
    const QString digitato = m_txt[0]->text().trimmed();
    gCodCliente = InteroDaValore(digitato);
    if (gCodCliente != 0) {
        m_stato = Stato::Modifica;
        // Kept aside because gCodCliente becomes 0 when the read finds nothing, and the insertion
        // needs the number typed.
        const qint32 codice = gCodCliente;
        LeggiCliente(codice);
        if (gCodCliente != 0) {
            bottoniLaterali(true);
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
        } else {
            gRisposta = int(MsgBox(QStringLiteral("CODICE  ") + digitato + QStringLiteral("  INESISTENTE: LO VUOI INSERIRE"),
                                   MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -ERRORE"))));
            if (MbRisposta(gRisposta) != MbRisposta::Yes) {
                m_stato = Stato::Inattivo;
                m_txt[0]->setEnabled(true);
                vaiA(0);
                return;
            }
            gCodCliente = codice;
            m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
        }
    } else {
        m_stato = Stato::Nuovo;
        gCodCliente = ProssimoCodiceCliente();
        m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
    }
    QCoreApplication::processEvents();
    mostraCliente();
    m_txt[0]->setEnabled(false);
    vaiA(1);
}

// When changing a client the value goes back to the one in the record, otherwise to what the box
// held on entry.
void GesCliC::ripristinaPrecedente(int n, const QString& memorizzato)
{
    m_txt[n]->setText(m_stato == Stato::Modifica ? memorizzato.trimmed() : m_entrata[n]);
}

// Runs the check of one box and returns 0 if it passes, or a result that FocusControllo turns into
// the box to correct. Boxes without a case pass.
int GesCliC::controllo(int n)
{
    auto testo = [this](int i) { return m_txt[i]->text(); };
    int esito = 0;
    auto condivisi = [this, n](const QList<ClienteTrovato>& clienti) {
        // The list is for information: the client on the screen stays the current one.
        gSaltaControllo = true;
        const qint32 codice = gCodCliente;
        // A full copy, since the list may load another client into the globals. Both are restored
        // before ripristinaPrecedente, which takes the old value from gCliente.
        const RecordCliente record = gCliente;
        mostraCondivisi()(this, m_txt[n]->text(), clienti);
        gCodCliente = codice;
        gCliente = record;
        ripristinaPrecedente(n, n == 1 ? QString(gCliente.CliCodiceFiscale) : QString(gCliente.CliPartitaIva));
    };
    switch (n) {
    case 1: esito = ControllaCodiceFiscale(testo(1), gCodCliente, condivisi); break;
    case 2: esito = ControllaPartitaIva(testo(2), gCodCliente, condivisi); break;
    case 3:
        esito = ControllaRagioneSociale(testo(3), gCodCliente);
        if (esito == kCtrlOmonimo) ripristinaPrecedente(3, gCliente.CliRagsoc);
        break;
    case 6: esito = ControllaSesso(testo(6)); break;
    case 9: esito = ControllaProvincia(testo(9)); break;
    case 10: esito = ControllaNazione(testo(10)); break;
    case 11: esito = ControllaAgevolazione(testo(11)); break;
    case 14: esito = ControllaGiornoNascita(testo(14)); break;
    case 15: esito = ControllaMeseNascita(testo(15)); break;
    case 16: esito = ControllaAnnoNascita(testo(14), testo(15), testo(16)); break;
    case 18: esito = ControllaTipoDocumento(testo(18)); break;
    default: break;
    }
    return esito;
}

// The immediate form of the check: it moves the focus at once instead of through rimandaFocus, and
// only to a box that can receive it. The result is false even when the focus can't move.
bool GesCliC::controllaBox(int n)
{
    if (n < 1 || n > 33) return true;
    const int esito = controllo(n);
    if (esito == 0) return true;
    QLineEdit* dove = m_txt[FocusControllo(esito)];
    if (dove->isVisible() && dove->isEnabled()) dove->setFocus(Qt::OtherFocusReason);
    return false;
}

// Stops at the first box that fails, so the user corrects one at a time. The flags are cleared
// before each box, because a check may itself set gSaltaControllo when it shows the shared
// clients.
bool GesCliC::controllaTutto()
{
    for (int n : kControlli) {
        gNumErrore = 0;
        gSaltaControllo = false;
        m_salto = false;
        if (!controllaBox(n)) return false;
    }
    return true;
}

// gSaltaControllo stays on while the search is open, as the box then loses the focus with a text
// that may be incomplete. The cases that open a list return with it still on; listaLasciata turns
// it off.
void GesCliC::ricercaBox(int n)
{
    gSaltaControllo = true;
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    switch (n) {
    case 0: ricercaCliente(); break;
    case 6: apriLista(2); return;
    case 10: apriLista(1); return;
    case 11: apriLista(3); return;
    case 18: apriLista(0); return;
    case 7:
    case 8:
    case 13: ricercaLocalita(n); break;
    case 9:
        gCodScelto.clear();
        gDesScelta.clear();
        gNomeTabella = QStringLiteral("TabProvincie");
        m_salto = true;
        MostraGesTabel(this);
        // Leaving the picker without a code keeps the province already typed.
        if (!gCodScelto.trimmed().isEmpty()) m_txt[9]->setText(gCodScelto.trimmed());
        break;
    default: break;
    }
    gSaltaControllo = false;
}

// The search window is created once and reused until done deletes it. gCodCliente is zeroed first,
// so that a value from 1 up afterwards means a choice was made; without one the opening code
// returns and m_salto stays on to skip the next activation.
void GesCliC::ricercaCliente()
{
    gRicercaDaAnagrafica = true;
    m_salto = true;
    if (!m_ricerca) m_ricerca = new ChkCliC(this);
    gCodCliente = 0;
    MostraModale(m_ricerca);
    if (gCodCliente >= 1) {
        // The activation that follows shows the same client: nothing to skip.
        m_salto = false;
        m_stato = Stato::Modifica;
        m_txt[0]->setText(QString::number(gCodCliente));
        m_txt[0]->setEnabled(false);
        m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
        mostraCliente();
        vaiA(1);
    } else {
        gCodCliente = m_codiceApertura;
    }
}

// The search goes by postal code from box 7 and by name from boxes 8 and 13. ROMA in box 8 sets
// gLocLocalita to ROMA and leaves gLocCap empty, while an empty box sets gLocCap to a single dot,
// which is therefore refused as a result. Box 13 takes back only the name, the others also postal
// code and province.
void GesCliC::ricercaLocalita(int n)
{
    const QString t = m_txt[n]->text().trimmed();
    if (n == 7) {
        gLocCap = t.isEmpty() ? QStringLiteral(".") : t;
        gLocLocalita.clear();
    } else {
        gLocLocalita = t;
        gLocCap = t.isEmpty() ? QStringLiteral(".") : QString();
    }
    gLocProvincia.clear();
    m_salto = true;
    MostraGesLocalita(this);
    if (n == 13) {
        if (!gLocLocalita.trimmed().isEmpty()) m_txt[13]->setText(gLocLocalita.trimmed());
        return;
    }
    if (!gLocLocalita.trimmed().isEmpty()) m_txt[8]->setText(gLocLocalita.trimmed());
    if (!gLocCap.trimmed().isEmpty() && gLocCap.trimmed() != QStringLiteral(".")) m_txt[7]->setText(gLocCap.trimmed());
    if (!gLocProvincia.trimmed().isEmpty()) m_txt[9]->setText(gLocProvincia.trimmed());
}

void GesCliC::apriLista(int i)
{
    m_lista[i]->show();
    m_lista[i]->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != m_lista[i]) listaEntrata(i);
}

// Marks the list as open, which silences the box handlers, then selects the row whose code equals
// the box's text, ignoring case. An empty or unknown text selects nothing, so leaving the list at
// once does not change the box.
void GesCliC::listaEntrata(int i)
{
    m_listaAperta = i;
    const int box = kBoxLista[i];
    const QString t = m_txt[box]->text().trimmed();
    const int larghezza = m_txt[box]->maxLength();
    int scelta = -1;
    for (int r = 0; r < m_lista[i]->count() && scelta < 0 && !t.isEmpty(); ++r)
        if (CodiceVoceLista(m_lista[i]->item(r)->text(), larghezza).compare(t, Qt::CaseInsensitive) == 0) scelta = r;
    m_lista[i]->setCurrentRow(scelta);
    if (scelta < 0) m_lista[i]->clearSelection();
}

// Qt sends FocusOut before the next FocusIn, so the chosen code is already written and the flags
// cleared when boxEntrato runs for the box. The first test ignores a list that is not the open
// one, such as a second notice caused by hiding it.
void GesCliC::listaLasciata(int i)
{
    if (m_listaAperta != i) return;
    const int box = kBoxLista[i];
    QListWidgetItem* it = m_lista[i]->currentItem();
    if (it && it->isSelected()) m_txt[box]->setText(CodiceVoceLista(it->text(), m_txt[box]->maxLength()));
    m_lista[i]->hide();
    m_listaAperta = -1;
    gSaltaControllo = false;
}

bool GesCliC::puoFocus(int n) const
{
    const QLineEdit* b = m_txt[n];
    // isVisibleTo asks whether the box would show along with the screen, so the answer holds even
    // while the window itself is hidden.
    if (!b->isEnabled() || !b->isVisibleTo(const_cast<GesCliC*>(this))) return false;
    if (n >= 34 && !m_frameMesi->isEnabled()) return false;
    return true;
}

// Goes round boxes 1 to 45, never stopping on the code. Forward from 21 it passes over the
// disabled 22, 23 and 24 and lands on 25; after 45 comes 1. The count of attempts ends the search
// when no box can take the focus.
void GesCliC::spostaFocus(int da, bool avanti)
{
    int n = da;
    for (int giri = 0; giri < kBox; ++giri) {
        if (avanti) n = n >= 45 ? 1 : n + 1;
        else n = n <= 1 ? 45 : n - 1;
        if (puoFocus(n)) {
            vaiA(n);
            return;
        }
    }
}

// True means the key has been used. While a list is open only Enter is taken, so that the arrows
// keep moving inside the list.
bool GesCliC::keyPreview(QKeyEvent* e)
{
    if (m_listaAperta >= 0) {
        const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (invio) {
            vaiA(kBoxLista[m_listaAperta]);
            return true;
        }
        return false;
    }
    const int n = numeroBox(QApplication::focusWidget());
    if (n < 0) return false;
    const int k = e->key();
    // The keypad flag is dropped, otherwise the keypad's Enter would count as a key with a
    // modifier and be ignored.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (k == Qt::Key_R && m == Qt::ControlModifier) {
        if (!m_txt[m_corrente]->isReadOnly()) {
            m_txt[m_corrente]->setText(m_entrata[m_corrente]);
            m_txt[m_corrente]->selectAll();
        }
        return true;
    }
    if (m != Qt::NoModifier) return false;
    if (k == Qt::Key_Home) {
        vaiA(1);
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // The last month leaves the round of boxes towards the widget that follows in tab order;
        // spostaFocus would go back to box 1.
        if (n == 45) {
            focusNextChild();
            return true;
        }
        if (n >= 34) invioMese(n - 33);
        spostaFocus(n, true);
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        spostaFocus(n, k == Qt::Key_Down);
        return true;
    }
    return false;
}

bool GesCliC::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup is not an entry or exit: handling it
        // would close the open list or replace the remembered text.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            for (int i = 0; i < 4; ++i) {
                if (o != m_lista[i]) continue;
                if (tipo == QEvent::FocusIn) listaEntrata(i);
                else listaLasciata(i);
            }
            const int n = numeroBox(o);
            if (n >= 0 && tipo == QEvent::FocusIn) boxEntrato(n);
        }
    }
    // A press on a command button skips the check of the box left through the screen base.
    return Schermata::eventFilter(o, e);
}

void GesCliC::comando(int indice)
{
    if (indice == 1) {
        done(0);
    } else if (indice == 3) {
        // pulisciSchermata must come before attivata, which reads box 0 to decide whether to ask
        // for a code or show a client.
        m_stato = Stato::Inattivo;
        pulisciSchermata();
        attivata();
    }
}

void GesCliC::comandoLaterale(Laterale) {}

// The argument is the month from 1 to 12, not the index in m_cmdCau.
void GesCliC::comandoMese(int) {}

// keyPreview calls this on Enter before moving the focus on, with the box number less 33: box 36
// gives month 3.
void GesCliC::invioMese(int) {}
