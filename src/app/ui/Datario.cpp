/*
 * Lets the user pick a day, returned in gDataCalendario, and, in the main calendar, the period in
 * use, returned in gPeriodo and gAnnoPeriodo. These globals and Modo are read at the first show,
 * so they must be set before it. To pick a date for cmbDate or TDataRend the dialog opens a second
 * Datario over itself and reads the answer from the same gDataCalendario. m_inCarica marks changes
 * made by the code, and the handlers that test it then return at once. The dates and the last
 * choices are kept in the PARAMETRI section of the program's profile.
 */
#include "app/ui/Datario.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/Profilo.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QLocale>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kParametri = QStringLiteral("PARAMETRI");

QString Leggi(const QString& chiave)
{
    return GetPrivateProfileString(kParametri, chiave, QString(), gIniProgramma);
}

void Scrivi(const QString& chiave, const QString& valore)
{
    WritePrivateProfileString(kParametri, chiave, valore, gIniProgramma);
}

// The form with a two-digit year that goes into cmbDate and TDataRend, where DataDaTesto reads it
// back.
QString Breve(int data)
{
    return DaDataOle(data).toString(QStringLiteral("dd/MM/yy"));
}

// The start values are set before the dialog exists, because the constructor leaves them alone and
// carica reads them.
const bool registrata = RegistraSchermata(QStringLiteral("Datario"), [] {
    gDataCalendario = DataOle(Oggi());
    gPeriodo = gPeriodoDefault;
    return new Datario;
});
} // namespace

Datario::Datario(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("Datario"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* l = new QVBoxLayout(this);
    MsgData = new QLabel(this);
    MsgData->setObjectName(QStringLiteral("MsgData"));
    Orario = new QLabel(this);
    Orario->setObjectName(QStringLiteral("Orario"));
    auto* riga = new QHBoxLayout;
    riga->addWidget(MsgData, 1);
    riga->addWidget(Orario);
    l->addLayout(riga);
    Calendar1 = new QCalendarWidget(this);
    // The screens speak Italian whatever the system's language: month and day names too.
    Calendar1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGridVisible(true);
    l->addWidget(Calendar1);
    Cmd_oggi = new QPushButton(QStringLiteral("&OGGI"), this);
    Cmd_oggi->setObjectName(QStringLiteral("Cmd_oggi"));
    l->addWidget(Cmd_oggi);
    Frame1 = new QGroupBox(QStringLiteral("PERIODO UTILE"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    Option1 = new QButtonGroup(this);
    const QStringList voci{QStringLiteral("Apertura rapporto"), QStringLiteral("Ultimi 12 mesi"),
                           QStringLiteral("Dal 1/1 anno corr."), QStringLiteral("Anno "), QStringLiteral("Range di date"),
                           QStringLiteral("Dal"), QStringLiteral("Data Personalizza Portafoglio")};
    for (int i = 0; i < voci.size(); ++i) {
        auto* b = new QRadioButton(voci.at(i), Frame1);
        Schermata::nomina(b, QStringLiteral("Option1"), i);
        // The id is the position in voci and also the value stored in gPeriodo, and the grid row
        // follows it: Combo1 sits in row 3, cmbDate in 5, TDataRend in 6. Reordering the texts
        // would change the meaning of the codes.
        Option1->addButton(b, i);
        g->addWidget(b, i, 0);
    }
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    g->addWidget(Combo1, 3, 1);
    cmbDate = new QComboBox(Frame1);
    cmbDate->setObjectName(QStringLiteral("cmbDate"));
    cmbDate->setEditable(true);
    // Pressing Enter on a typed date does not add it to the list; new entries come in through
    // aggiungiData, which keeps the order.
    cmbDate->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(cmbDate, 5, 1);
    cmdData = new QPushButton(QStringLiteral(">"), Frame1);
    cmdData->setObjectName(QStringLiteral("cmdData"));
    g->addWidget(cmdData, 5, 2);
    TDataRend = new QLineEdit(Frame1);
    TDataRend->setObjectName(QStringLiteral("TDataRend"));
    g->addWidget(TDataRend, 6, 1);
    cmdDataPP = new QPushButton(QStringLiteral(">"), Frame1);
    cmdDataPP->setObjectName(QStringLiteral("cmdDataPP"));
    g->addWidget(cmdDataPP, 6, 2);
    l->addWidget(Frame1);
    Cmd_esci = new QPushButton(QStringLiteral("&USCITA"), this);
    Cmd_esci->setObjectName(QStringLiteral("Cmd_esci"));
    l->addWidget(Cmd_esci);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);

    connect(Timer1, &QTimer::timeout, this, [this] {
        const QString ora = QLocale().toString(QTime::currentTime(), QLocale::LongFormat);
        // The timer fires every 10 ms, so the label is touched only when the text really differs.
        if (Orario->text() != ora) Orario->setText(ora);
    });
    connect(Calendar1, &QCalendarWidget::clicked, this, [this](QDate d) {
        m_giorno = d.day();
        aggiorna();
    });
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_inCarica) return;
        m_giorno = Calendar1->selectedDate().day();
        aggiorna();
    });
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this](int anno, int mese) {
        // Moving between months keeps the remembered day selected.
        const QDate d(anno, mese, qMin(m_giorno, QDate(anno, mese, 1).daysInMonth()));
        // The former value is put back rather than false, because carica also changes the page and
        // its own guard must outlast this handler.
        const bool prima = m_inCarica;
        m_inCarica = true;
        Calendar1->setSelectedDate(d);
        m_inCarica = prima;
        aggiorna();
    });
    connect(Calendar1, &QCalendarWidget::activated, this, [this] { conferma(); });
    connect(Cmd_esci, &QPushButton::clicked, this, [this] { conferma(); });
    connect(Cmd_oggi, &QPushButton::clicked, this, [this] { oggi(); });
    // idClicked does not fire for setChecked, so marking the current option in carica does not run
    // opzione and confirm the dialog.
    connect(Option1, &QButtonGroup::idClicked, this, [this](int i) { opzione(i); });
    connect(Combo1, &QComboBox::activated, this, [this](int) {
        if (m_inCarica) return;
        gAnnoPeriodo = Combo1->currentText().toInt();
        gPeriodoVariato = true;
    });
    // Remembered because an emptied box no longer tells which entry it showed; testoDateCambiato
    // removes this one.
    connect(cmbDate, &QComboBox::activated, this, [this](int i) { m_ultimoCliccato = i; });
    connect(cmbDate, &QComboBox::editTextChanged, this, [this](const QString& t) { testoDateCambiato(t); });
    connect(cmdData, &QPushButton::clicked, this, [this] { aggiungiData(); });
    connect(cmdDataPP, &QPushButton::clicked, this, [this] { dataPersonalizza(); });
    registraControllo(TDataRend, [this] { return controllaDataRend(); });
    // The calendar checks its date box whatever takes the focus from it, a click included.
    impostaSaltoSuPressione(false);
}

void Datario::showEvent(QShowEvent* e)
{
    // Loading waits for the first show since Modo is set after construction, and the flag keeps a
    // later show from filling the lists twice.
    if (!m_caricato) {
        m_caricato = true;
        carica();
    }
    Schermata::showEvent(e);
}

void Datario::carica()
{
    setWindowTitle(QStringLiteral("   ") + DataInLettere(Oggi()));
    const int annoOggi = Oggi().year();
    Option1->button(2)->setText(QStringLiteral("Dal 01/01/") + QString::number(annoOggi));
    m_inCarica = true;
    if (nidificato()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 255, 128));
        setPalette(p);
        setAutoFillBackground(true);
        Calendar1->setPalette(p);
    }
    // Day numbers below 2 count as no date and the calendar opens on today.
    const QDate inizio = gDataCalendario >= 2 ? DaDataOle(gDataCalendario) : Oggi();
    // Set before the page changes: the handler of currentPageChanged selects m_giorno in the new
    // month, and an older day would replace the one wanted.
    m_giorno = inizio.day();
    Calendar1->setSelectedDate(inizio);
    Calendar1->setCurrentPage(inizio.year(), inizio.month());
    // A negative Modo, such as the -55 of the second calendar, or a negative period leaves only
    // the calendar to choose from.
    if (gPeriodo < 0 || Modo < 0) {
        Frame1->hide();
    } else {
        for (int a = 1980; a <= annoOggi; ++a) Combo1->addItem(QString::number(a));
        if (gAnnoPeriodo <= 0) gAnnoPeriodo = gAnnoDefault;
        // A year before 1980 or after the current one is not found, and index -1 leaves the box
        // without a choice.
        Combo1->setCurrentIndex(Combo1->findText(QString::number(gAnnoPeriodo)));
        Combo1->setVisible(gPeriodo == 3);
        if (QAbstractButton* b = Option1->button(gPeriodo)) b->setChecked(true);
    }
    // Pieces that do not read as a date are dropped, so the loaded list holds dates only.
    for (const QString& pezzo : PezziDate(Leggi(QStringLiteral("Date"))))
        if (DataDaTesto(pezzo)) cmbDate->addItem(pezzo);
    bool ok = false;
    // An unreadable index becomes 0, a negative one the first entry if there is one, and one past
    // the end selects nothing: a stored 5 with three dates gives -1.
    int indice = Leggi(QStringLiteral("DataDefaultTmp")).toInt(&ok);
    if (!ok) indice = 0;
    if (indice < 0 && cmbDate->count() > 0) indice = 0;
    cmbDate->setCurrentIndex(indice < cmbDate->count() ? indice : -1);
    TDataRend->setText(gDataPersonalizza);
    // Cleared at the end of loading, so that afterwards it is true only if an option or a year was
    // chosen.
    gPeriodoVariato = false;
    m_inCarica = false;
    aggiorna();
    // Placed once its size is final (the period frame shown or not).
    adjustSize();
    if (nidificato()) {
        if (const QScreen* s = screen()) {
            const QRect r = s->geometry();
            // A twip is 1/1440 of an inch, so the second calendar sits a little under half an inch
            // below the centre.
            move(r.center().x() - width() / 2, r.center().y() + PixelDaTwips(700) - height() / 2);
        }
    } else {
        CentraForm(this);
    }
    Timer1->start();
}

// Brings the date text and both buttons into line with the selected day; the handlers call it
// after each change. The today button is hidden while today is selected.
void Datario::aggiorna()
{
    const QDate d = Calendar1->selectedDate();
    MsgData->setText(d.isValid() ? QLocale(QLocale::Italian, QLocale::Italy).toString(d, QStringLiteral("dd MMMM yyyy")) : QString());
    Cmd_esci->setText(d.isValid() ? QStringLiteral("&CONFERMA") : QStringLiteral("&USCITA"));
    Cmd_oggi->setVisible(d != Oggi());
}

void Datario::conferma()
{
    // A wrong option-6 date is never stored: the box is checked first, however the dialog is
    // confirmed (a click, a double click on a day, an accelerator key).
    if (!eseguiControlloInSospeso()) return;
    // The date box counts only where its frame is shown, as a user could not correct a hidden one.
    // isVisibleTo asks whether the frame itself was hidden, whatever the state of the dialog.
    if (!nidificato() && Frame1->isVisibleTo(this) && !dataRendValida()) {
        eseguiControllo(TDataRend);
        return;
    }
    gDataCalendario = DataOle(Calendar1->selectedDate());
    // The second calendar hands back just the day. Its own boxes are hidden copies filled from the
    // stored values, and saving them would overwrite what is being edited in the first one.
    if (!nidificato()) {
        Scrivi(QStringLiteral("DataDefaultTmp"), QString::number(cmbDate->currentIndex()));
        Scrivi(QStringLiteral("datarendim"), TDataRend->text());
        gDataPersonalizza = TDataRend->text();
    }
    accept();
}

// Chooses today and closes in one step. It does not pass through conferma, so it sets
// gDataCalendario itself. m_giorno comes first for the same reason as in carica.
void Datario::oggi()
{
    m_giorno = Oggi().day();
    Calendar1->setSelectedDate(Oggi());
    Calendar1->setCurrentPage(Oggi().year(), Oggi().month());
    aggiorna();
    gDataCalendario = DataOle(Oggi());
    accept();
}

void Datario::opzione(int i)
{
    if (m_inCarica) return;
    gPeriodo = i;
    Combo1->setVisible(i == 3);
    if (i == 3) Combo1->setCurrentIndex(Combo1->findText(QString::number(gAnnoPeriodo)));
    gPeriodoVariato = true;
    // Option 3 still needs a year from Combo1, so the dialog stays open for it; the other options
    // confirm at once.
    if (i != 3) conferma();
}

void Datario::salvaDate()
{
    QString v;
    // Every entry is followed by "|", the last one too: two dates are stored as
    // "01/02/23|15/03/23|", and an empty list as an empty text.
    for (int i = 0; i < cmbDate->count(); ++i) v += cmbDate->itemText(i) + QLatin1Char('|');
    Scrivi(QStringLiteral("Date"), v);
}

// Emptying the box deletes the entry last picked from the list. If none was picked, nothing is
// deleted and the box goes to the first date.
void Datario::testoDateCambiato(const QString& testo)
{
    if (m_inCarica) return;
    if (!testo.trimmed().isEmpty()) return;
    // Removing and selecting entries changes the text and would call this slot again from within.
    m_inCarica = true;
    if (m_ultimoCliccato >= 0 && m_ultimoCliccato < cmbDate->count()) {
        cmbDate->removeItem(m_ultimoCliccato);
        // Forgotten after use, because another date now stands at that position and the next
        // emptying would delete it.
        m_ultimoCliccato = -1;
        salvaDate();
    }
    if (cmbDate->count() > 0) cmbDate->setCurrentIndex(0);
    m_inCarica = false;
}

void Datario::aggiungiData()
{
    const int d = DataDaTesto(cmbDate->currentText());
    // The second calendar opens on the date in the box, or on today when the text is no date.
    gDataCalendario = d ? d : DataOle(Oggi());
    Datario secondo(this);
    secondo.Modo = -55;
    MostraModale(&secondo);
    const int scelta = gDataCalendario;
    m_inCarica = true;
    // The search relies on dates in ascending order: the new one goes before the first later date,
    // or at the end. With 01/02/23 and 10/05/23 in the list, 15/03/23 gets position 1. A date
    // already present is not added again.
    int dove = int(cmbDate->count());
    bool uguale = false;
    for (int i = 0; i < cmbDate->count(); ++i) {
        const int x = DataDaTesto(cmbDate->itemText(i));
        if (x == scelta) {
            uguale = true;
            break;
        }
        if (x > scelta) {
            dove = i;
            break;
        }
    }
    if (!uguale) {
        cmbDate->insertItem(dove, Breve(scelta));
        salvaDate();
    }
    if (cmbDate->count() > 0) cmbDate->setCurrentIndex(0);
    m_inCarica = false;
}

void Datario::dataPersonalizza()
{
    const int d = DataDaTesto(TDataRend->text());
    gDataCalendario = d ? d : DataOle(Oggi());
    Datario secondo(this);
    secondo.Modo = -55;
    MostraModale(&secondo);
    // Only the box changes here; gDataPersonalizza follows when the dialog is confirmed.
    TDataRend->setText(Breve(gDataCalendario));
}

bool Datario::dataRendValida() const
{
    const QString t = TDataRend->text();
    // A blank box is accepted and means that no personal date is set.
    return t.trimmed().isEmpty() || DataDaTesto(t);
}

bool Datario::controllaDataRend()
{
    if (dataRendValida()) {
        // A valid text reaches the profile as soon as the box is checked, without waiting for
        // conferma.
        Scrivi(QStringLiteral("datarendim"), TDataRend->text());
        return true;
    }
    MsgBox(QStringLiteral("DATA PERSONALIZZA PORTAFOGLIO ERRATA"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    return false;
}

void ImpostaDatePeriodo(QLineEdit* daGiorno, QLineEdit* daMese, QLineEdit* daAnno, QLineEdit* aGiorno, QLineEdit* aMese,
                        QLineEdit* aAnno, int bottone, int dataFissa, int tipoElenco)
{
    // All six boxes are read before any is written, so the calculation works on what the user had
    // entered. None of the pointers may be null.
    const TestiData inizio{daGiorno->text(), daMese->text(), daAnno->text()};
    const TestiData fine{aGiorno->text(), aMese->text(), aAnno->text()};
    // The list and the index come from the profile as salvaDate and conferma last wrote them, not
    // from an open calendar.
    const EsitoPeriodo r = CalcolaDatePeriodo(inizio, fine, bottone, dataFissa, tipoElenco, Leggi(QStringLiteral("Date")),
                                              Leggi(QStringLiteral("DataDefaultTmp")), Leggi(QStringLiteral("DataDefault")));
    daGiorno->setText(r.da.giorno);
    daMese->setText(r.da.mese);
    daAnno->setText(r.da.anno);
    aGiorno->setText(r.a.giorno);
    aMese->setText(r.a.mese);
    aAnno->setText(r.a.anno);
    // The six boxes are enabled or disabled together, as the calculated period says.
    for (QLineEdit* b : {daGiorno, daMese, daAnno, aGiorno, aMese, aAnno}) b->setEnabled(r.abilitate);
    gDataCalendario = r.dataCalendario;
}
