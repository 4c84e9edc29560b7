#pragma once
// "MOVIMENTI SIMULATI": one movement of a client's working set added, changed or deleted while a
// valuation is open. The opener names the working table in gTabTransitorio and sets
// gCodMovimento (0 for a new movement), gCodMandato, gCodCliente, gCodProdotto, gPianoMandato
// and gDataA. The panel "SIMULATI" writes the working table only, the panel "REALI" writes
// Movimenti and keeps the working set in step; after a write gDatiVariati is set and the screen
// closes. Boxes, keys and the shared checks are those of SchermataMovimento, as in GesMovim.

#include "mandates/ui/BoxMovimento.h"

#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
struct MovimentoDaSalvare;

class AggMovCl : public SchermataMovimento {
    Q_OBJECT
public:
    explicit AggMovCl(QWidget* parent = nullptr);
    ~AggMovCl() override;

    QPushButton* cmdI(int i) const { return (i >= 0 && i < 5) ? m_cmdI[i] : nullptr; }
    QListWidget* lista() const { return m_lista; }
    QLabel* ltipo() const { return m_ltipo; }
    // The working table could be opened: without it the screen closes at once.
    bool aperto() const { return m_aperto; }
    bool nuovo() const { return m_caricato == 0; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    // Each activation, the return from a picker or the calendar too, clears gDatiVariati.
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisci();
    void riempi();
    bool CercaProdotto() override;
    void TipoProdotto() override;
    QString testoCambio(double cambio) const override;
    bool serveCambio(const QString& moneta) const override;
    void LeggiProdottoMandato();
    int CaricaListaPerMandato(const QString& prefisso);
    void prendiRiga(QListWidgetItem* riga, bool conInvio);
    bool controllaBox(int n, const QString& t) override;
    QString testoErrore(int n) const override;
    bool boxLasciato(int n) override;
    Ricerca ricercaPropria(int n, bool riempendoPrima) override;
    void comando(int indice);
    MovimentoDaSalvare movimento() const;
    void confermaSimulato();
    void confermaReale();
    // The code written shown, then the screen closes.
    void salvato(qint32 codice);
    void elimina(bool reale);

    QLabel* m_lbTipo = nullptr;
    QPushButton* m_cmdI[5] = {};
    QListWidget* m_lista = nullptr;

    qint32 m_caricato = 0;  // the working row shown: the only one the buttons change or delete
    QString m_tipoMostrato = QStringLiteral(" ");
    bool m_modoLista = false;
    bool m_cointestatariMiei = false, m_mandatiMiei = false;
};
