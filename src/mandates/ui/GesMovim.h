#pragma once
// "GESTIONE MOVIMENTI": one real movement of Movimenti reviewed, corrected or deleted. The opener
// sets gCodMovimento to a stored movement and shows the screen modally; after a save or a delete
// gDatiVariati is set and the screen closes. The boxes are Txt(1) to Txt(15) with ValQuote and
// NumQuote; the units follow from the other values through CalcolaQuote.

#include "mandates/ui/BoxMovimento.h"

#include <QString>

class QCheckBox;
class QPushButton;

class GesMovim : public SchermataMovimento {
    Q_OBJECT
public:
    explicit GesMovim(QWidget* parent = nullptr);
    ~GesMovim() override;

    enum Modo { kVuoto = 0, kNuovo = 1, kCaricato = 2 };

    QCheckBox* extra() const { return m_extra; }
    QPushButton* cmdI(int i) const { return (i >= 0 && i < 4) ? m_cmdI[i] : nullptr; }
    int modo() const { return m_modo; }

    void CalcolaQuote();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisci();
    void mostraMovimento();
    bool CercaProdotto() override;
    void TipoProdotto() override;
    void prodottoVuoto() override;
    void mostraCambioImporto();
    bool controllaBox(int n, const QString& t) override;
    QString testoErrore(int n) const override;
    Ricerca ricercaPropria(int n, bool riempendoPrima) override;
    void apriCalendario() override;
    void scriviDataCalendario(const TestiData& t) override;
    void comando(int indice);
    void conferma();
    void elimina();

    QCheckBox* m_extra = nullptr;
    QPushButton* m_cmdI[4] = {};

    int m_modo = kVuoto;
    qint32 m_caricato = 0;  // the movement loaded: the only one "&ELIMINA" deletes
};
