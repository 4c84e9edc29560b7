#pragma once
// "GESTIONE MOVIMENTI": one real movement of Movimenti reviewed, corrected or deleted. The opener
// sets gCodMovimento to a stored movement and shows the screen modally; after a save or a delete
// gDatiVariati is set and the screen closes. The boxes are Txt(1) to Txt(15) with ValQuote and
// NumQuote; the units follow from the other values through CalcolaQuote.

#include "mandates/CalcoloQuote.h"
#include "mandates/ui/BoxMovimento.h"
#include "platform/ui/Schermata.h"

#include <QChar>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class GesMovim : public Schermata {
    Q_OBJECT
public:
    explicit GesMovim(QWidget* parent = nullptr);
    ~GesMovim() override;

    enum Modo { kVuoto = 0, kNuovo = 1, kCaricato = 2 };
    static constexpr int kBox = kBoxMovimento;  // Txt(1) to Txt(15)

    QLineEdit* txt(int n) const { return (n >= 1 && n < kBox) ? m_txt[n] : nullptr; }
    QLineEdit* valQuote() const { return m_valQuote; }
    QLineEdit* numQuote() const { return m_numQuote; }
    QCheckBox* extra() const { return m_extra; }
    QPushButton* cmdI(int i) const { return (i >= 0 && i < 4) ? m_cmdI[i] : nullptr; }
    int modo() const { return m_modo; }
    double quote() const { return m_quote; }

    // The check of box n (ControllaCampo): gNumErrore 0 when accepted, else n.
    void ControllaCampo(int n);
    void CalcolaQuote();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int numeroBox(const QObject* o) const;
    void pulisci();
    void mostraMovimento();
    bool CercaProdotto();
    void TipoProdotto();
    void mostraCambioImporto();
    void boxEntrato(QLineEdit* box, int n);
    bool boxLasciato(int n);
    bool lasciaBox(int n, bool rimanda);
    void quoteLasciato();
    void valoreLasciato();
    void messaggioErrore(int n);
    void calcolaQuote(const QString& prodottoAlFuoco, const QString& dataAlFuoco, const QString& precedente);
    CaselleQuote caselle() const;
    QString testoData() const;
    int dataMovimento() const;  // today when the boxes are no date
    void apriRicerca(int n);
    void apriCalendario();
    void spostaFocus(int da, bool avanti);
    void comando(int indice);
    void conferma();
    void elimina();
    void scrivi(QLineEdit* b, const QString& testo);

    QLineEdit* m_txt[kBox] = {};
    QLabel* m_etichette[kBox] = {};
    QLineEdit* m_valQuote = nullptr;
    QLineEdit* m_numQuote = nullptr;
    QLabel* m_lbValore = nullptr;
    QLabel* m_lbQuote = nullptr;
    QCheckBox* m_extra = nullptr;
    QLabel* m_ltipo = nullptr;
    QLabel* m_lbCcli = nullptr;
    QLineEdit* m_merDes = nullptr;
    QLineEdit* m_cauDes = nullptr;
    QLineEdit* m_modDes = nullptr;
    QLabel* m_lbCmbMon = nullptr;
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdI[4] = {};

    int m_modo = kVuoto;
    int m_corrente = 1;
    double m_quote = 0;
    qint32 m_caricato = 0;  // the movement loaded: the only one "&ELIMINA" deletes
    QChar m_segno = QLatin1Char(' ');
    QChar m_tipoCategoria = QLatin1Char(' ');
    QString m_monetaProdotto;
    FuocoBoxMovimento m_fuoco;
    bool m_riempendo = false;
    bool m_aperto = false;
    bool m_posizionata = false;
};
