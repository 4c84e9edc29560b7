#pragma once
// "CATEGORIE PER TIPO ELENCO": creates, fills, empties and deletes the list-type category sets
// and chooses the current set of one report context. The opener puts the context (0 to 8)
// in gNumErrore; on close gNumErrore is 1 when a set was chosen, 0 otherwise.

#include "clients/TipiElenco.h"
#include "platform/ui/Schermata.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class GesTipEC : public Schermata {
    Q_OBJECT
public:
    explicit GesTipEC(QWidget* parent = nullptr);

    int contesto() const { return m_contesto; }
    // The set box's name (first 10 characters, trimmed).
    QString nomeTipo() const;

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aggiorna();
    void riempiCategorie();
    void marcaTutte(bool si);
    void inverti();
    void marca(int riga, bool si);
    void ordinaPer(int colonna, bool ascendente);
    void aggiungi();
    void rimuovi();
    void elimina();
    void seleziona();
    void testoCambiato(const QString& testo);

    QComboBox* m_cmbTipo = nullptr;
    QTableWidget* m_griglia2 = nullptr;
    QTableWidget* m_griglia1 = nullptr;
    QPushButton* m_seleziona = nullptr;
    QPushButton* m_elimina = nullptr;
    QPushButton* m_uscita = nullptr;
    QPushButton* m_aggiungi = nullptr;
    QPushButton* m_inverti = nullptr;
    QRadioButton* m_opzioni[3] = {};

    int m_contesto = 0;
    OrdineCategorie m_ordine = OrdineCategorie::Codice;
    bool m_ascendente = false;
    bool m_caricando = false;
};
