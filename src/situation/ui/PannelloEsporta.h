#pragma once
// The balance export panel of the client situation (pctExcel): the file to export to with its
// kind ("XLS" or "CSV"), the export, the settings screen, the average yield and the exit. The
// screen runs what the buttons ask through the handlers it sets.

#include <QFrame>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

class PannelloEsporta : public QFrame {
    Q_OBJECT
public:
    explicit PannelloEsporta(QWidget* parent = nullptr);

    QRadioButton* optTipo(int i) const { return m_optTipo[size_t(i & 1)]; }
    QLabel* lbTitxls() const { return m_lbTitxls; }
    QLabel* lbFilxls() const { return m_lbFilxls; }
    QPushButton* cmdExcel(int i) const { return (i >= 0 && i <= 3) ? m_cmdExcel[size_t(i)] : nullptr; }

    // cmdExcel(0) "&USCITA", (1) "&ESPORTA", (2) "&PARAMETRI", (3) "&CALCOLA REND.".
    void impostaComando(int i, std::function<void()> azione) { m_azioni[size_t(i)] = std::move(azione); }
    // A click on either file label.
    void impostaSceltaFile(std::function<void()> azione) { m_sceltaFile = std::move(azione); }
    // An option chosen (true for "XLS").
    void impostaTipo(std::function<void(bool)> azione) { m_tipo = std::move(azione); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::array<QRadioButton*, 2> m_optTipo{};
    QLabel* m_lbTitxls = nullptr;
    QLabel* m_lbFilxls = nullptr;
    std::array<QPushButton*, 4> m_cmdExcel{};
    std::array<std::function<void()>, 4> m_azioni;
    std::function<void()> m_sceltaFile;
    std::function<void(bool)> m_tipo;
};
