#pragma once
// The grid of the client situation with what hangs on it: the grid Grid1 laid out by the list
// layout "Sitxcli" and filled from the last valuation, the pie panel pctTorta with its legend,
// the information panel shown while the left button is held on a mandate, the right-button
// menu (notes, DAS flag, current-account balance), the notes panel, and the balance and price
// panel. It works on the situation's state, which the screen owns. The panels and the pie panel
// live on a host widget (the screen) so that disabling the screen's base panel leaves them
// usable; what the screen does around a fill (menus, the client name) it hears by signals.

#include "situation/GrigliaSituazione.h"
#include "situation/PannelliSituazione.h"
#include "situation/StatoSituazione.h"

#include <QWidget>

#include <array>

class FlexGrid;
class QAction;
class QChartView;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class GrigliaSituazioneVista : public QWidget {
    Q_OBJECT
public:
    explicit GrigliaSituazioneVista(StatoSituazione& stato, QWidget* parent = nullptr);

    // The widget over which the panels and the pie panel are placed (this widget by default).
    void impostaOspitePannelli(QWidget* ospite);

    // Reads the layout and prepares the grid's columns and header row.
    void ApplicaLayoutSituazione();
    // Rebuilds every row from MovimentiFinti; shows the notice when the client holds no listed
    // mandate in person.
    void RiempiGrigliaSituazione();
    // After a valuation: the layout read again, then the fill.
    void dopoValutazione();
    // The layout editor (GesColon); a confirmed or deleted layout is applied and filled.
    void CambiaLayoutSituazione();

    const GrigliaSituazioneDati& dati() const { return m_dati; }
    GrigliaSituazioneDati& dati() { return m_dati; }
    const LayoutSituazione& layout() const { return m_layout; }
    // The text of a cell as the prints read it (row 0 the header row).
    QString testoCella(int riga, int colonna) const;

    FlexGrid* grid1() const { return m_grid; }
    QFrame* pctTorta() const { return m_torta; }
    QPushButton* cmdNtorta() const { return m_cmdNtorta; }
    // The pie panel centred over the host, the base panel disabled until its "&USCITA".
    void MostraTorte();
    QLabel* lbCateg(int i) const { return m_lbCateg[size_t(i)]; }
    QLabel* lbPerc(int i) const { return m_lbPerc[size_t(i)]; }
    QChartView* torta(int g) const { return m_viste[size_t(g)]; }
    QFrame* pctVitariv() const { return m_pctVitariv; }
    QFrame* pctNoteMand() const { return m_pctNoteMand; }
    QFrame* pctSaldoCC() const { return m_pctSaldoCC; }
    QMenu* mpPopup() const { return m_menu; }
    QAction* mpNote() const { return m_mpNote; }
    QAction* mpSaldoCC() const { return m_mpSaldoCC; }
    QAction* mpDas() const { return m_mpDas; }
    // While the notes panel or the balance and price panel is open the screen's keys wait.
    bool pannelloAperto() const;

    // The mouse on the grid, in the grid's viewport coordinates (tests drive them directly too).
    void premuto(Qt::MouseButton pulsante, const QPoint& punto, QTableView* vista = nullptr);
    void rilasciato();
    void doppioClic(const QPoint& punto, QTableView* vista = nullptr);

signals:
    // A fill starts: the menu entries of the grid go disabled.
    void riempimentoIniziato();
    // A fill ended; with rows the menu entries are enabled again.
    void riempimentoFinito(bool conRighe);
    // The client holds none of the listed mandates in person: the name box turns red and bold.
    void avvisoMarriage();
    // The screen's base panel pctBase enabled or disabled while a panel is open.
    void baseAbilitata(bool abilitata);
    // The grid got the focus: the print and export panels hide.
    void grigliaFocus();
    // Home on the grid: the focus goes to the client or period box.
    void tastoHome();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisciPannelli();
    void disegnaTorte();
    // The mandate of the pressed row (its grid column), or kColonnaAssente.
    int mandatoDellaRiga();
    void pannelloInformazioni();
    void apriNote();
    void comandoNote(int indice);
    void chiudiNote();
    void cambiaDas();
    void apriSaldoConto();
    void apriPrezzoTitolo();
    void comandoSaldo(int indice);
    void scriviCellaMandato();
    void abilitaBase(bool abilitata);
    QPoint inOspite(const QPoint& nellaGriglia) const;
    QPoint posizioneSaldo() const;

    StatoSituazione& m_s;
    GrigliaSituazioneDati m_dati;
    LayoutSituazione m_layout;
    SegniMandatoSituazione m_segni;  // of the mandate the panels work on
    InfoMandatoSituazione m_info;
    PrezzoTitoloSituazione m_prezzo;

    QWidget* m_ospite = nullptr;
    FlexGrid* m_grid = nullptr;
    QTableView* m_fisse = nullptr;
    int m_rigaPremuta = -1;     // grid counting
    int m_colonnaPremuta = -1;
    QRect m_rettangoloRiga;     // the pressed row in the grid's coordinates

    QFrame* m_torta = nullptr;
    std::array<QChartView*, kTorteSituazione> m_viste{};
    std::array<QLabel*, kEtichetteTorta> m_lbCateg{};
    std::array<QLabel*, kEtichetteTorta> m_lbPerc{};

    QFrame* m_pctVitariv = nullptr;
    std::array<QLabel*, 2> m_lbVitariv{};
    QLabel* m_lbExtra = nullptr;
    QLabel* m_lbNote = nullptr;
    QLabel* m_lbCedola = nullptr;

    QMenu* m_menu = nullptr;
    QAction* m_mpNote = nullptr;
    QAction* m_mpSaldoCC = nullptr;
    QAction* m_mpDas = nullptr;
    QAction* m_mpEnd = nullptr;

    QFrame* m_pctNoteMand = nullptr;
    QLabel* m_lbNoteTit = nullptr;
    QPlainTextEdit* m_txtNoteMand = nullptr;
    std::array<QPushButton*, 4> m_cmdNoteMand{};

    QFrame* m_pctSaldoCC = nullptr;
    QLabel* m_lbMandatoCC = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_text2 = nullptr;
    std::array<QPushButton*, 2> m_cmdSaldoCC{};
    QPushButton* m_cmdNtorta = nullptr;
};
