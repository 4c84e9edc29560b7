#pragma once
// The search panel "Picture1" of the pickers that search a table by code or by description
// (code tables, causals, products): the code box CodTab and the description box DescTab, one
// shown at a time with its label, the list of matches (made by the screen) and the commands
// cmdRt(0) "&CONFERMA", cmdRt(1) (its caption follows the matches) and cmdRt(2) "&USCITA".
// The screen keeps its own event filter on the boxes and the list and calls these pieces from
// it; what the screens do differently around them stays in each screen.

#include "app/Utilita.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Captions of cmdRt(1).
inline const QString kCaptionSeleziona = QStringLiteral("&X SELEZIONA");
inline const QString kCaptionRicerca = QStringLiteral("&X RICERCA");
inline const QString kCaptionGestisci = QStringLiteral("&GESTISCI");
inline const QString kCaptionInserisci = QStringLiteral("&INSERISCI");
inline const QString kCaptionConferma = QStringLiteral("&CONFERMA");

// Paints the background of a panel or screen.
void ColoraSfondo(QWidget* w, int r, int g, int b);
// Enter (or the keypad's Enter) without Ctrl or Alt.
bool TastoInvio(const QKeyEvent* e);
// Puts the rows in the grid, one text a cell; rows beyond the new count go, rows kept are
// rewritten (the current cell stays where it was when still there).
void RiempiGriglia(QTableWidget* griglia, const QList<QStringList>& righe);

class PannelloRicerca : public QWidget {
public:
    // What aggiornaBottoni showed.
    enum class Bottoni { Nessuno, Inserisci, Gestisci, Seleziona };

    explicit PannelloRicerca(QWidget* parent);

    // What the screen does: its entry into a box (run by entraNelBox when no focus event
    // comes), its search after a text typed in the box shown, its command cmdRt(i).
    std::function<void(QLineEdit*)> alEntrare;
    std::function<void(QLineEdit*)> alCambiare;
    std::function<void(int)> alComando;

    // Makes the boxes, then the list through creaLista (a child of this panel, made between
    // the boxes and the commands so that the focus goes box, list, commands) and the commands,
    // and lays them out over `colonne` grid columns.
    void costruisci(const std::function<QAbstractItemView*()>& creaLista, int colonne);

    QLabel* Lcod = nullptr;
    QLabel* Ldesc = nullptr;
    QLineEdit* CodTab = nullptr;
    QLineEdit* DescTab = nullptr;
    QAbstractItemView* lista = nullptr;
    QPushButton* cmdRt[3] = {};

    QGridLayout* griglia() const { return m_griglia; }

    // The search is by code while the description box is hidden.
    bool perCodice() const;
    QLineEdit* boxVisibile() const;
    // Shows the code box (or the description box) with its label and hides the other.
    void mostra(bool codice);
    // Shows one box with the text given, without the refill a typed text causes.
    void mostraBox(bool codice, const QString& testo);
    // True while mostraBox writes a box: a text change then is no search.
    bool scrivendo() const { return m_scrivendo; }
    // Gives the box the focus; without an active window no focus event comes, so the entry
    // into the box runs here.
    void entraNelBox(QLineEdit* box);
    // A box left empty switches the search: code <-> description.
    void scambiaBox(QLineEdit* box);
    // The code typed (trailing blanks cut) while the search is by code, else "".
    QString codiceScritto() const;

    int righe() const;
    bool listaAttiva() const { return m_listaAttiva; }
    void impostaListaAttiva(bool attiva) { m_listaAttiva = attiva; }
    // The list got the focus: with no rows the focus goes back to the box; else the list is
    // active, cmdRt(1) says "&X RICERCA" and a row is current.
    void listaEntrata();
    // The list lost the focus: cmdRt(1) says "&X SELEZIONA" again.
    void listaLasciata();
    // A mouse press on one of the commands.
    bool eComando(const QObject* o) const;
    // A mouse press on the list or a command moves the focus before the box sees it leave:
    // true when the focus went from a box to one of them by the mouse.
    bool versoRicerca(const QWidget* nuovo, bool mouse) const;

    // Captions and visibility of cmdRt(0) and cmdRt(1) after a search: no row gives
    // "&INSERISCI" for a code typed, or neither command; one row of a text typed gives
    // "&CONFERMA" and "&GESTISCI"; otherwise "&X SELEZIONA" alone.
    Bottoni aggiornaBottoni();

private:
    QGridLayout* m_griglia = nullptr;
    bool m_scrivendo = false;
    bool m_listaAttiva = false;
};

// The editing the commands offer: 1 manage the row found, 2 insert the code typed, 0 neither.
int ModoOfferto(PannelloRicerca::Bottoni b);
