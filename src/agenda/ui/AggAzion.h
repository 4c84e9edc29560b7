#pragma once
// "VARIAZIONE INTERVENTI SUI CLIENTI": the editor of the intervention catalogue. Search mode
// (the code box has the focus; the arrows browse, F4 opens the picker, leaving the box finds
// the first code that begins with the text typed or offers to insert it), edit mode (a row
// shown) and insert mode (a new code). "&CONFERMA" saves the row, "&ELIMINA" removes it after
// the in-use questions and marks its assignments and appointments deleted, all in one
// transaction.

#include "platform/ui/Schermata.h"

class QLabel;
class QLineEdit;
class QPushButton;

class AggAzion : public Schermata {
    Q_OBJECT
public:
    explicit AggAzion(QWidget* parent = nullptr);

    enum class Modo { Ricerca, Modifica, Inserimento };
    Modo modo() const { return m_modo; }
    qint32 colore() const { return m_colore; }

    void conferma();
    void elimina();
    void annulla();
    void muovi(bool avanti);
    void scegliColore();
    void apriSelettore();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool codiceLasciato();
    void MostraIntervento(const QString& codice);
    void modoRicerca();
    void mostraColore(qint32 colore);
    void aggiornaTotale();

    QLineEdit* m_cod1 = nullptr;
    QLineEdit* m_btxt[3] = {};  // 1 description, 2 colour
    QPushButton* m_muoviti[2] = {};
    QPushButton* m_cmdv[4] = {};
    QLabel* m_pannello[2] = {};  // the status bar's two panels
    Modo m_modo = Modo::Ricerca;
    qint32 m_colore = 0;
    bool m_chiudi = false;  // the catalogue could not be read: it closes on its activation
};
