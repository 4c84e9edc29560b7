#pragma once
// The control screen's deviation panels and their check box: "SCOSTAMENTO VARIANZA"
// (pctScVarz: the default lower and upper deviation of the variance, varmin and varmax, with
// the band drawn on a white strip and nine spin buttons), "SCOSTAMENTO SALDO" (pctScSaldo: the
// balance band sldmin to sldmax) and chkScSaldo "Analisi per Scostamento Saldo". The panels
// float over the screen, dragged by their titles; the host places chkScSaldo on its
// parameters panel and answers through the hooks.

#include "personalisation/Scostamento.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class ElencoClientiCkPers;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SpinButton;

struct GanciScostamento {
    // The header panel pctBase and the grid panel Picture1 enabled (a panel closed) or not.
    std::function<void(bool)> abilitaBase;
    // SpostaCliente for the same client ("&CONFERMA").
    std::function<void()> spostaStesso;
    // chkScSaldo clicked: the host, with its loading flag set, puts the mandate filter on "Tutti"
    // (ticked) or back to CHKTUTTI of the load, shows or hides "&Stampa Mandati nei limiti",
    // then takes gCodCliente from the code box and runs the analysis.
    std::function<void(bool ticked)> scostamentoSaldo;
};

class PannelliScostamento : public QObject {
    Q_OBJECT
public:
    // parent: the screen the panels float over.
    explicit PannelliScostamento(QWidget* parent);

    void impostaGanci(GanciScostamento g) { m_ganci = std::move(g); }
    // The client list, whose "Controllo su:" checks the balance analysis switches.
    void impostaElenco(ElencoClientiCkPers* e) { m_elenco = e; }

    // The host's own check box takes the place of the one made here (which goes).
    void usaChkScSaldo(QCheckBox* c);

    // Reads "varmin", "varmax", "sldmin", "sldmax" of the program ini (blank or no number: 0).
    void carica();
    double varmin() const { return m_varmin; }
    double varmax() const { return m_varmax; }
    double sldmin() const { return m_sldmin; }
    double sldmax() const { return m_sldmax; }
    bool scostamentoSaldo() const;

    // The menus "% Scostamento &Varianza" and "% Scostamento &Saldo".
    void apriVarianza();
    void apriSaldo();
    // The band from both boxes; a refused pair gives the boxes the last accepted one.
    void DisegnaScostamento();
    // A spin arrow: the boxes changed, then the band redrawn.
    void premi(PulsanteScostamento p, bool giu);

    QWidget* pctScVarz() const { return m_pctScVarz; }
    QWidget* pctScSaldo() const { return m_pctScSaldo; }
    QCheckBox* chkScSaldo() const { return m_chkScSaldo; }
    QLineEdit* txtScVarz(int i) const { return m_txtScVarz[size_t(i - 1)]; }
    QLineEdit* txtScSaldo(int i) const { return m_txtScSaldo[size_t(i - 1)]; }
    QPushButton* cmdScVarz(int i) const { return m_cmdScVarz[size_t(i)]; }
    QPushButton* cmdScSld(int i) const { return m_cmdScSld[size_t(i)]; }
    SpinButton* pulsante(PulsanteScostamento p) const { return m_spin[size_t(p)]; }
    QFrame* shpScost() const { return m_shpScost; }
    QFrame* lineRend() const { return m_lineRend; }
    QFrame* lineVar(int i) const { return m_lineVar[size_t(i - 1)]; }
    // The band drawn last, in twips.
    const BandaScostamento& banda() const { return m_disegno.banda(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void creaVarianza(QWidget* parent);
    void creaSaldo(QWidget* parent);
    void chiudi(QWidget* pannello);
    void confermaVarianza();
    void confermaSaldo();
    void chkScSaldoClick();

    GanciScostamento m_ganci;
    ElencoClientiCkPers* m_elenco = nullptr;
    double m_varmin = 0, m_varmax = 0, m_sldmin = 0, m_sldmax = 0;
    ScostamentoVarianza m_disegno;

    QWidget* m_pctScVarz = nullptr;
    QWidget* m_pctScSaldo = nullptr;
    QCheckBox* m_chkScSaldo = nullptr;
    std::array<QLineEdit*, 2> m_txtScVarz{};
    std::array<QLineEdit*, 2> m_txtScSaldo{};
    std::array<QPushButton*, 3> m_cmdScVarz{};
    std::array<QPushButton*, 3> m_cmdScSld{};
    std::array<SpinButton*, 9> m_spin{};
    QFrame* m_striscia = nullptr;
    QFrame* m_shpScost = nullptr;
    QFrame* m_lineRend = nullptr;
    std::array<QFrame*, 2> m_lineVar{};
};
