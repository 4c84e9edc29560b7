#pragma once
// The boxes the two movement entry screens (GesMovim on Movimenti, AggMovCl on a working set)
// share: Txt(1) to Txt(15) with their labels, lengths and key kinds, the unit value ValQuote and
// the units NumQuote, the steps that read and write them alike on both screens, and the base
// class of the two screens, SchermataMovimento.

#include "mandates/CalcoloQuote.h"
#include "platform/ui/Schermata.h"

#include <QChar>
#include <QString>

#include <optional>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;
struct MovimentoDaSalvare;
struct MovimentoSalvato;
struct TestiData;

inline constexpr int kBoxMovimento = 16;  // Txt(1) to Txt(15); 0 unused

// Creates the boxes on the parent, named, limited, filtered and aligned; the labels of those
// that have one (etichette[n] stays null otherwise).
void CreaBoxMovimento(QWidget* parent, QLineEdit* txt[kBoxMovimento], QLabel* etichette[kBoxMovimento],
                      QLineEdit** valQuote, QLineEdit** numQuote);

// A change of the box recomputes the units (the product, 7 to 15).
bool BoxPrezzato(int n);

// Puts the outcome of the unit computation on the screen: the boxes and the units written with
// the screen's filling flag set, the shown rate, gNumErrore, then the message, after which the
// focus goes to the product box when the outcome says so.
void MostraCalcoloQuote(const EsitoCalcoloQuote& r, Schermata* schermata, bool& riempendo,
                        QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote, QLineEdit* numQuote,
                        QLabel* cambio, double& quote);

// The movement's date text: day "/" month "/" year, each trimmed.
QString TestoDataBox(QLineEdit* const txt[kBoxMovimento]);
// The box texts as the unit computation reads them (the values held are the screen's).
CaselleQuote CaselleDaBox(QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote, const QLineEdit* numQuote);
// Writes back the currencies, amounts, index rate and unit value the computation returned.
void ScriviCaselleQuote(const CaselleQuote& d, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote);

// Moves the focus from box da to the next (or previous) box that is open and shown, round the
// array.
void SpostaFocusBox(QLineEdit* const txt[kBoxMovimento], const QWidget* schermata, int da, bool avanti);

// The number of the array box o (1 to 15), -1 when o is none of them.
int NumeroBox(QLineEdit* const txt[kBoxMovimento], const QObject* o);

// What the boxes saw at their focus: the product code and date text when the last array box got
// it, and for each box (0 ValQuote, 1 to 15, 16 NumQuote) its text with that product and date,
// since a box's check runs after the next box took the focus.
struct FuocoBoxMovimento {
    QString prodotto, data;
    QString entrata[kBoxMovimento + 1];
    QString prodottoEntrata[kBoxMovimento + 1];
    QString dataEntrata[kBoxMovimento + 1];

    // Box n (1 to 15; -1 for ValQuote and NumQuote) got the focus: its text is selected and kept
    // in gValorePrecedente, gSaltaControllo and gNumErrore are cleared.
    void entra(QLineEdit* box, int n, QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote);
};

// The box a FocusIn event enters, with its number in n (-1 for ValQuote and NumQuote): null for
// another event or widget, and when the focus only comes back with the window or from a popup.
QLineEdit* BoxEntrato(QObject* o, QEvent* e, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                      QLineEdit* numQuote, int* n);

// The keys of the boxes, without modifiers: Enter moves to the next open box, Up and Down to the
// previous and next one; ValQuote and NumQuote stand for the array box last at the focus
// (corrente). After box 15 and from ValQuote Enter leaves the array (Esci: the screen moves the
// focus on).
enum class TastoBox { Ignorato, Preso, Esci };
TastoBox TastoBoxMovimento(QKeyEvent* e, QWidget* fuoco, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                           QLineEdit* numQuote, int corrente, const QWidget* schermata);

// The question for a date more than 180 days from today: nothing when it is nearer, else
// whether the advisor said Yes.
std::optional<bool> ChiediDataVecchia(int data);

// The look-up of box 15: the rate of the index currency at the date, "#0.000000", when above
// 0; with whether it differs from the text the box had at its focus.
struct CambioIndiceRicerca {
    QString testo;
    bool cambiato = false;
};
std::optional<CambioIndiceRicerca> CambioIndiceDaRicerca(const QString& monetaIndice, int data, const QString& precedente);

// The base of the two movement entry screens: the boxes with their layout, what each box saw at
// its focus, the keys that move between the boxes, the checks, look-ups and calendar they share,
// the unit computation written back and the required data of a save. A screen adds its loading,
// its own checks and look-ups and its buttons.
class SchermataMovimento : public Schermata {
    Q_OBJECT
public:
    static constexpr int kBox = kBoxMovimento;  // Txt(1) to Txt(15)

    QLineEdit* txt(int n) const { return (n >= 1 && n < kBox) ? m_txt[n] : nullptr; }
    QLineEdit* valQuote() const { return m_valQuote; }
    QLineEdit* numQuote() const { return m_numQuote; }
    double quote() const { return m_quote; }

    // The check of box n (ControllaCampo): gNumErrore 0 when accepted, else n.
    void ControllaCampo(int n);

protected:
    // modo: the unit computation of the screen's table; nomeCambio: the name of the label that
    // shows the rate of the amount's currency.
    SchermataMovimento(QWidget* parent, ModoCalcoloQuote modo, const QString& nomeCambio);

    // Makes the description boxes and the calendar button and lays the boxes out, accanto (and
    // oltre) beside the code box; called after the screen made the controls that come before
    // the calendar button in the focus order. The buttons go below, in the layout returned.
    QVBoxLayout* disponiBox(QWidget* accanto, QWidget* oltre);
    // At the load: the mandate box as long as the longest code, the product currency the base one.
    void preparaBox();
    // Posts the focus to the first open box (the code box is locked once a movement is shown).
    void fuocoAlPrimoBox();

    // The checks of the screen's own boxes: true when it took box n (gNumErrore set as
    // ControllaCampo says), false for the shared ones.
    virtual bool controllaBox(int n, const QString& testo) = 0;
    // The message of error n: the screen's own text, else the shared one.
    virtual QString testoErrore(int n) const;
    void messaggioErrore(int n);
    // The check registered on box n.
    virtual bool boxLasciato(int n) { return lasciaBox(n, true); }
    // rimanda: on a failed check the base gives the focus back (false: set here at once).
    bool lasciaBox(int n, bool rimanda);
    void quoteLasciato();

    // The look-ups of the screen's own boxes, opened with the box's text in gCodScelto.
    enum class Ricerca { Comune, Presa, Finita };  // Finita: the screen did all, the base nothing
    virtual Ricerca ricercaPropria(int n, bool riempendoPrima)
    {
        Q_UNUSED(n);
        Q_UNUSED(riempendoPrima);
        return Ricerca::Comune;
    }
    void apriRicerca(int n);
    virtual void apriCalendario();
    // The boxes of the date the calendar chose.
    virtual void scriviDataCalendario(const TestiData& t);

    // Box 4 looked up: its description and currency shown, false when it is not coded; then its
    // category read.
    virtual bool CercaProdotto() = 0;
    virtual void TipoProdotto() = 0;
    // Box 4 emptied and accepted (the working-set screen keeps the description shown).
    virtual void prodottoVuoto() {}
    // The category and currency of the product in box 4; a product without units has their
    // boxes locked at 1, and true is returned for it. The currency goes to boxes 10 and 14 when
    // the movement is new (caricato false) or they are empty.
    bool leggiTipoProdotto(bool caricato);
    // The rate of the amount's currency as the label beside it shows it.
    virtual QString testoCambio(double cambio) const { return TestoCambioMostrato(cambio); }
    // Whether the amount's currency is refused without a rate at the movement's date.
    virtual bool serveCambio(const QString& moneta) const
    {
        Q_UNUSED(moneta);
        return true;
    }
    // The boxes of the units and their labels open (false for a product without units).
    void abilitaQuote(bool abilita);
    // Causal code c: its description shown and its sign kept; false when it is not coded.
    bool mostraCausale(const QString& c);
    // The description of payment method c as the code table gives it, with whether c is coded.
    static QString cercaModalita(const QString& c, bool* trovata = nullptr);
    // The amounts, index currency and rate, units and unit value of a stored movement.
    void mostraImporti(const MovimentoSalvato& m);

    void calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco, const QString& precedente);
    CaselleQuote caselle() const;
    QString testoData() const;
    int dataMovimento() const;  // today when the boxes are no date
    int numeroBox(const QObject* o) const { return NumeroBox(m_txt, o); }
    void spostaFocus(int da, bool avanti) { SpostaFocusBox(m_txt, this, da, avanti); }
    void scrivi(QLineEdit* b, const QString& testo);

    // The mandate, client, product, causal and date a save needs: false after the message, the
    // focus on the box that lacks.
    bool datiPresenti();
    // The movement of the boxes, without its code.
    MovimentoDaSalvare movimentoDaiBox() const;
    // The message of a failed save or delete.
    static void erroreSalvataggio(const QString& errore);
    // The delete question: true when the advisor said Yes.
    static bool chiediCancellazione(const QString& domanda);
    static void erroreCancellazione(const QString& errore);

    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QLineEdit* m_txt[kBox] = {};
    QLabel* m_etichette[kBox] = {};
    QLineEdit* m_valQuote = nullptr;
    QLineEdit* m_numQuote = nullptr;
    QLabel* m_lbValore = nullptr;
    QLabel* m_lbQuote = nullptr;
    QLabel* m_ltipo = nullptr;
    QLabel* m_lbCcli = nullptr;
    QLabel* m_lbCambio = nullptr;  // the rate of the amount's currency
    QLineEdit* m_merDes = nullptr;
    QLineEdit* m_cauDes = nullptr;
    QLineEdit* m_modDes = nullptr;
    QPushButton* m_cmdData = nullptr;

    int m_corrente = 1;
    double m_quote = 0;
    QChar m_segno = QLatin1Char(' ');
    QChar m_tipoCategoria = QLatin1Char(' ');
    QString m_monetaProdotto;
    FuocoBoxMovimento m_fuoco;
    bool m_riempendo = false;
    bool m_aperto = false;
    bool m_posizionata = false;

private:
    void boxEntrato(QLineEdit* box, int n);

    const ModoCalcoloQuote m_modoQuote;
};
