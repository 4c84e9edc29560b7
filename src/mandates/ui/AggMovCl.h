#pragma once
// "MOVIMENTI SIMULATI": one movement of a client's working set added, changed or deleted while a
// valuation is open. The opener names the working table in gTabTransitorio and sets
// gCodMovimento (0 for a new movement), gCodMandato, gCodCliente, gCodProdotto, gPianoMandato
// and gDataA. The panel "SIMULATI" writes the working table only, the panel "REALI" writes
// Movimenti and keeps the working set in step; after a write gDatiVariati is set and the screen
// closes. Boxes, keys and checks follow the movement entry screen GesMovim.

#include "mandates/CalcoloQuote.h"
#include "mandates/ui/BoxMovimento.h"
#include "platform/ui/Schermata.h"

#include <QChar>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
struct MovimentoDaSalvare;

class AggMovCl : public Schermata {
    Q_OBJECT
public:
    explicit AggMovCl(QWidget* parent = nullptr);
    ~AggMovCl() override;

    static constexpr int kBox = kBoxMovimento;  // Txt(1) to Txt(15)

    QLineEdit* txt(int n) const { return (n >= 1 && n < kBox) ? m_txt[n] : nullptr; }
    QLineEdit* valQuote() const { return m_valQuote; }
    QLineEdit* numQuote() const { return m_numQuote; }
    QPushButton* cmdI(int i) const { return (i >= 0 && i < 5) ? m_cmdI[i] : nullptr; }
    QListWidget* lista() const { return m_lista; }
    QLabel* ltipo() const { return m_ltipo; }
    // The working table could be opened: without it the screen closes at once.
    bool aperto() const { return m_aperto; }
    bool nuovo() const { return m_caricato == 0; }
    double quote() const { return m_quote; }

    // The check of box n (ControllaCampo): gNumErrore 0 when accepted, else n.
    void ControllaCampo(int n);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    // Each activation, the return from a picker or the calendar too, clears gDatiVariati.
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int numeroBox(const QObject* o) const;
    void pulisci();
    void riempi();
    bool CercaProdotto();
    void TipoProdotto();
    void LeggiProdottoMandato();
    int CaricaListaPerMandato(const QString& prefisso);
    void prendiRiga(QListWidgetItem* riga, bool conInvio);
    void boxEntrato(QLineEdit* box, int n);
    bool boxLasciato(int n);
    void quoteLasciato();
    void messaggioErrore(int n);
    void calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco, const QString& precedente);
    CaselleQuote caselle() const;
    QString testoData() const;
    int dataMovimento() const;  // today when the boxes are no date
    void apriRicerca(int n);
    void apriCalendario();
    void spostaFocus(int da, bool avanti);
    void comando(int indice);
    bool presenti();
    MovimentoDaSalvare movimento() const;
    void confermaSimulato();
    void confermaReale();
    void eliminaSimulato();
    void eliminaReale();
    void scrivi(QLineEdit* b, const QString& testo);
    void bloccaQuote(bool blocca);

    QLineEdit* m_txt[kBox] = {};
    QLabel* m_etichette[kBox] = {};
    QLineEdit* m_valQuote = nullptr;
    QLineEdit* m_numQuote = nullptr;
    QLabel* m_lbValore = nullptr;
    QLabel* m_lbQuote = nullptr;
    QLabel* m_ltipo = nullptr;
    QLabel* m_lbTipo = nullptr;
    QLabel* m_lbCcli = nullptr;
    QLineEdit* m_merDes = nullptr;
    QLineEdit* m_cauDes = nullptr;
    QLineEdit* m_modDes = nullptr;
    QLabel* m_lbCmb = nullptr;
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdI[5] = {};
    QListWidget* m_lista = nullptr;

    int m_corrente = 1;
    double m_quote = 0;
    qint32 m_caricato = 0;  // the working row shown: the only one the buttons change or delete
    QString m_tipoMostrato = QStringLiteral(" ");
    QChar m_segno = QLatin1Char(' ');
    QChar m_tipoCategoria = QLatin1Char(' ');
    QString m_monetaProdotto;
    FuocoBoxMovimento m_fuoco;
    bool m_riempendo = false;
    bool m_modoLista = false;
    bool m_aperto = false;
    bool m_posizionata = false;
    bool m_cointestatariMiei = false, m_mandatiMiei = false;
};
