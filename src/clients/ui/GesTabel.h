#pragma once
// "GESTIONE XXX": picker and editor of a code table in one. The caller sets gNomeTabella,
// gCodScelto (start code) and gDesScelta ("" or the start of a search by description), creates
// the screen, shows it only when gStatoTabellaCodici is below 99, and reads gCodScelto and
// gDesScelta back (MostraGesTabel does all of that).

#include "platform/ui/Schermata.h"

class PannelloRicerca;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class GesTabel : public Schermata {
    Q_OBJECT
public:
    explicit GesTabel(QWidget* parent = nullptr);
    ~GesTabel() override;

    // The load could not open the table (state 99): the screen must not be shown.
    bool caricamentoFallito() const { return m_fallito; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void boxEntrato(QLineEdit* box);
    void boxLasciato(QLineEdit* box, bool versoBottone, bool versoLista);
    void riempiLista();
    void aggiornaBottoni();
    void prendiRiga();
    void cliccaRicerca(int indice);
    void cliccaModifica(int indice);
    void tornaAllaRicerca();

    PannelloRicerca* m_picture1 = nullptr;
    QWidget* m_picture2 = nullptr;
    QListWidget* m_lista = nullptr;
    QLineEdit* m_cod2 = nullptr;
    QLineEdit* m_des2 = nullptr;
    QPushButton* m_cmdT[3] = {};

    bool m_fallito = false;
    bool m_caricando = false;
    bool m_bottoneRicerca = false;
    int m_modoPannello = 0;  // 0 none, 1 manage an existing row, 2 insert a new code
    bool m_posizionata = false;
    bool m_entrata = false;  // a search box has had the focus once
};

// The opening protocol of the picker: creates GesTabel on gNomeTabella, gCodScelto and
// gDesScelta, shows it modally unless its load failed, and destroys it.
void MostraGesTabel(QWidget* parent = nullptr);
