#pragma once
// The three stacked analysis grids of the personalisation control (CkPersCl) and of the
// per-client setting (PersPort): TDBGrid1(2) the whole portfolio (the row "   z"), TDBGrid1(1)
// the product groups (keys below "   z"), TDBGrid1(0) the mandates (keys above it), only rows
// whose WkColore is a number, with the four title labels LbTitolo(0) to LbTitolo(3) above
// them. The widget is the screen's grid panel Picture1: the host screen places it, lays it out
// with DisponiGriglie and wires its requests for a new analysis to its own run.
//
// On the control screen the grids are read-only and coloured from WkColore, WkSfondo and the
// bands; on the setting screen the target cells are edited into the work table, with "-" and
// "+" for the open limits.

#include "personalisation/AnalisiPersonalizzazione.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>

class QLabel;
class QTableView;
class QTimer;
class ModelloAnalisi;
class StileGriglia;

// Which screen hosts the grids: the control (CkPersCl on WWkPersCli) or the per-client setting
// (PersPort on WkPersPortafoglio), as the analysis engine tells them apart.
using OspiteAnalisi = VarianteAnalisi;

// What the host is asked to do after a choice or a screen opened from the grids.
enum class RichiestaAnalisi {
    Analizza,            // analyse the current client again on its working copy
    AnalizzaEPosiziona,  // the same, then the client list moves to the current client
    SpostaCliente        // rebuild the working copy of the same client, then analyse it
};

// A cell's tip: its text (empty for none), its width in twips and whether it is anchored to the
// cell (else it follows the mouse).
struct SuggerimentoAnalisi {
    QString testo;
    int larghezza = 0;
    bool ancorato = true;
};

class GriglieAnalisi : public QWidget {
    Q_OBJECT
public:
    // rendimento: the "Rendimento" mode of the personalisation (gModoPersonalizzazione 1).
    GriglieAnalisi(OspiteAnalisi ospite, bool rendimento, QWidget* parent = nullptr);

    OspiteAnalisi ospite() const { return m_ospite; }
    bool rendimento() const { return m_rendimento; }
    // "WWkPersCli" or "WkPersPortafoglio".
    QString tabellaAnalisi() const;

    // TDBGrid1(i): 0 mandates, 1 groups, 2 whole portfolio.
    QTableView* griglia(int i) const { return m_griglie.at(i); }
    QLabel* titolo(int i) const { return m_titoli.at(i); }
    // The field shown in a column of TDBGrid1(griglia) ("" outside the grid).
    QString campo(int griglia, int colonna) const;

    // Reads the three grids again from the analysis table.
    void aggiorna();
    // Deletes every row of the analysis table and refreshes the grids; false (after a message)
    // when the table could not be emptied.
    bool SvuotaAnalisi();

    // The client code box of the host (Txt(1)), read at a double click.
    void impostaBoxCliente(std::function<QString()> testo) { m_boxCliente = std::move(testo); }
    // Recent-mandate text colour (CHKCOLORFORE), used where a row's text would vanish on its
    // recent-mandate background.
    void impostaColoreTestoRecenti(quint32 colore);

    // ---- control screen: columns and layout ---------------------------------------------
    // Column 10 ("ADEG.%") of the three grids shown (Performance mode and "Esponi Adeguamento").
    void mostraAdeguamento(bool si);
    // Columns 11 to 13 (weight, "MIN %", "MAX %") of the mandate and group grids and the
    // ALLOCATION titles shown.
    void mostraAllocazione(bool si);
    bool allocazioneEsposta() const { return m_allocEsposta; }
    // Back colour of column 10: "Con adeguamento" white in the mandate and group grids and the
    // design colour in the whole-portfolio grid; "Sui limiti base" light grey in all three.
    void impostaSfondoAdeguamento(bool conAdeguamento);
    // The client list's checks "Mandati", "Gruppi", "Saldo": which grids DisponiGriglie shows.
    void impostaGriglieControllate(bool mandati, bool gruppi, bool saldo);
    // Whether the host shows its client-list panel over the grids.
    void impostaElencoClientiMostrato(bool si) { m_elencoMostrato = si; }
    bool elencoClientiMostrato() const { return m_elencoMostrato; }

    // Sums of the visible columns' widths of the mandate grid (twips): all, and 0 to 10.
    void ricalcolaLarghezze();
    int larghezzaTutte() const { return m_larghezzaTutte; }
    int larghezzaBase() const { return m_larghezzaBase; }
    int larghezzaNecessaria() const { return m_larghezzaNecessaria; }
    // While the client list is not shown: the width the analysis needs, with or without the
    // allocation columns.
    void LarghezzaAnalisi();
    // The whole-portfolio grid as wide as its visible columns.
    void AdattaGrigliaTotale();
    // Places the title labels over their columns (at load, after a column change).
    void posizionaTitoli();
    // Lays the panel out in the host's inner area (twips); the panel's own top stays.
    void DisponiGriglie(int larghezzaInterna, int altezzaInterna);
    // The same in the inner area of the last layout.
    void DisponiGriglie();

    // ---- both screens -----------------------------------------------------------------------
    // The tip of a cell of TDBGrid1(griglia), as the grid shows it after 500 ms.
    SuggerimentoAnalisi suggerimento(int griglia, int riga, int colonna) const;
    // Commits the cell being edited in each grid: mandates, groups, whole portfolio.
    void confermaModifiche();
    // Whether a cell of TDBGrid1(griglia) takes a new target (setting screen only).
    bool cellaModificabile(int griglia, int colonna) const;

signals:
    // The host runs the analysis asked for.
    void analisiRichiesta(RichiestaAnalisi r);
    // A target cell took a value other than the one it had (the host shows "&RIPRISTINA").
    void valoreVariato();
    // A grid got the focus: no header box of the host is current.
    void grigliaAttivata();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void creaGriglia(int i);
    void impostaColonne();
    void impostaStili(int i);
    void doppioClic(int griglia);
    void mostraSuggerimento();
    int larghezzaColonne(int griglia, int da, int a) const;
    // A column's width in twips: as shown, or its design width while it is hidden.
    int larghezzaColonna(int griglia, int colonna) const;

    OspiteAnalisi m_ospite;
    bool m_rendimento;
    std::array<QTableView*, 3> m_griglie{};
    std::array<ModelloAnalisi*, 3> m_modelli{};
    std::array<StileGriglia*, 3> m_stili{};
    std::array<QLabel*, 4> m_titoli{};
    std::array<QList<int>, 3> m_larghezzeProgetto;
    std::function<QString()> m_boxCliente;

    quint32 m_testoRecenti = 0;
    // Back colour of column 10 per grid (16777215 white by default).
    std::array<quint32, 3> m_sfondoAdegua{};
    quint32 m_sfondoAdeguaTotale = 0;
    bool m_allocEsposta = false;
    bool m_griglieMandati = true, m_griglieGruppi = true, m_grigliaSaldo = true;
    bool m_elencoMostrato = false;
    int m_larghezzaTutte = 0, m_larghezzaBase = 0, m_larghezzaNecessaria = 0;
    // Design tops (twips) of LbTitolo(2), LbTitolo(1) and TDBGrid1(1).
    int m_topTitolo2 = 0, m_topTitolo1 = 0, m_topGruppi = 0;

    // The host's inner area of the last layout (twips), for the layouts the choices ask for.
    int m_larghezzaInterna = 0, m_altezzaInterna = 0;

    // The cell under the mouse and the timer that shows its tip after 500 ms.
    QTimer* m_timerSuggerimento = nullptr;
    int m_grigliaSotto = -1;
    QPoint m_puntoSotto;
};

// A colour number as the old program kept it (red in the low byte) as a QColor.
QColor ColoreDaNumero(quint32 colore);
// The value a target cell of the setting grids takes before it is stored: a blank "LOSE %"
// (column 8) or "INF" (12) becomes "-", a blank "EARN %" (9) or "SUP" (13) "+"; then "-" stands
// for the open lower limit -99999 and "+" for the open upper one 99999.
QString ValoreObiettivoAnalisi(int colonna, const QString& testo);
