#pragma once
// The print panel of the client situation (pctStampe): opened over the screen by the entries
// "&1)" to "&7)" of "&Stampe...", it holds the print's options (statement or movement details,
// the movement type, three option boxes) and, for the asset-class report, its titles and
// amounts. "&CONFERMA" hands the print back to the screen; "&USCITA" only hides the panel.

#include <QFrame>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PannelloStampe : public QFrame {
    Q_OBJECT
public:
    // What the menu entry prepared: 0 the current client (or the group's combined situation),
    // 1 the members of the group, 2 the paired clients, 3 the asset-class report, 9 nothing.
    enum Genere : int { Cliente = 0, Gruppo = 1, Abbinati = 2, BuoniCattivi = 3, Nessuno = 9 };

    explicit PannelloStampe(QWidget* parent = nullptr);

    // The three set-ups of the menu entries; each shows the panel with the title given.
    void PreparaEstratto(Genere genere, const QString& titolo);
    void PreparaDettaglio(Genere genere, const QString& titolo);
    void PreparaBuoniCattivi(const QString& titolo);
    // Lays the panel out (0 plain, 1 asset-class report: titles from [BUONCATT]) and shows it.
    void PreparaPannelloStampe(int modo);

    // The confirm: checks the asset-class amounts, hides the panel and runs the print handed to
    // impostaStampa; GenereStampa then becomes 9.
    void Conferma();
    // "&USCITA": hides the panel; the kind prepared stays.
    void Esci();

    // The screen runs the print of the kind prepared; the panel is hidden by then.
    void impostaStampa(std::function<void(Genere)> stampa) { m_stampa = std::move(stampa); }
    // Shown and hidden together with the panel: the screen's main panel is disabled meanwhile.
    void impostaBase(QWidget* base) { m_base = base; }

    Genere genereStampa() const { return m_genere; }
    int tipoMovimentoScelto() const { return m_tipoMovimento; }
    bool dettaglio() const;
    bool opzione(int i) const;  // chkPar(1) to chkPar(3)
    // The asset-class boxes 0 to 10 and options.
    QString testoBox(int i) const;
    bool dueTotali() const;
    bool totalizza() const;
    // Every valuation blanks boxes 0 to 8.
    void PulisciImporti();

    QLabel* lbStampe() const { return m_lbStampe; }
    QRadioButton* option1(int i) const { return m_option[i & 1]; }
    QComboBox* combo2() const { return m_combo2; }
    QCheckBox* chkPar(int i) const { return (i >= 1 && i <= 3) ? m_chkPar[size_t(i)] : nullptr; }
    QLineEdit* btxt(int i) const { return (i >= 0 && i <= 10) ? m_btxt[size_t(i)] : nullptr; }
    QCheckBox* chk2Tot() const { return m_chk2Tot; }
    QCheckBox* chkSiTot() const { return m_chkSiTot; }
    QLabel* lbTit2T(int i) const { return (i >= 0 && i <= 2) ? m_lbTit2T[size_t(i)] : nullptr; }
    QPushButton* prtSI() const { return m_prtSI; }
    QPushButton* prtNO() const { return m_prtNO; }
    // The panel's height in twips as laid out.
    int altezzaTwips() const { return m_altezzaTwips; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra();
    void nascondi();
    // The kind and title, the type list hidden, the three option boxes captioned and ticked.
    void opzioni(Genere genere, const QString& titolo, const std::array<const char*, 3>& testi, bool spuntate);

    QLabel* m_lbStampe = nullptr;
    std::array<QRadioButton*, 2> m_option{};
    QComboBox* m_combo2 = nullptr;
    std::array<QCheckBox*, 4> m_chkPar{};
    std::array<QLineEdit*, 11> m_btxt{};
    std::array<QLabel*, 3> m_lbTit2T{};
    QCheckBox* m_chk2Tot = nullptr;
    QCheckBox* m_chkSiTot = nullptr;
    QPushButton* m_prtSI = nullptr;
    QPushButton* m_prtNO = nullptr;
    QWidget* m_base = nullptr;
    std::function<void(Genere)> m_stampa;
    Genere m_genere = Nessuno;
    int m_tipoMovimento = 0;
    int m_altezzaTwips = 0;
    bool m_inAggiornamento = false;
};
