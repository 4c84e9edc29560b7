#pragma once
// "SITUAZIONE PER CLIENTE MEMORIZZATA": the stored situations of one client of one prefix
// ("SxC" from the client situation, "SfP" from the pension-fund screen), one shown in the grid
// as it was stored, deleted on request. The opener sets gCodCliente (0: the advisor names the
// client in the boxes), calls Tipo with the prefix and shows the screen modally; at close
// gCodCliente is the client the screen last read.

#include "platform/ui/Schermata.h"

#include <QString>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SitCliSt : public Schermata {
    Q_OBJECT
public:
    explicit SitCliSt(QWidget* parent = nullptr);

    // The prefix of the files listed; lists them again for the current client.
    void Tipo(const QString& prefisso);
    const QString& prefissoFile() const { return m_prefissoFile; }

    QLineEdit* txt(int i) const { return (i == 1 || i == 2) ? m_txt[i] : nullptr; }
    QComboBox* cmbNome() const { return m_cmbNome; }
    QPushButton* cmdRp(int i) const { return (i == 0 || i == 1) ? m_cmdRp[i] : nullptr; }
    QLabel* lbTxt(int i) const { return (i >= 0 && i <= 2) ? m_lbTxt[i] : nullptr; }
    QLabel* lbChk(int i) const { return (i == 0 || i == 1) ? m_lbChk[i] : nullptr; }
    FlexGrid* grid1() const { return m_grid; }
    // The file last looked at.
    const QString& fileCorrente() const { return m_file; }

    void ElencaSituazioniMemorizzate();
    void MostraSituazioneMemorizzata();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The caption, the period labels and the grid as at the opening: no situation shown.
    void svuota();
    void elimina();
    bool verificaCampoStorico(int i);
    void mostraErroreStorico(int n, int box);
    void cercaClienteStorico();
    void prendiCliente(qint32 codice);
    void boxSuccessivo(bool avanti);

    QString m_prefissoFile = QStringLiteral("SxC");
    QString m_file;
    QLineEdit* m_txt[3] = {};
    QString m_allIngresso[3];
    QComboBox* m_cmbNome = nullptr;
    QPushButton* m_cmdRp[2] = {};
    QLabel* m_lbTxt[3] = {};
    QLabel* m_lbChk[2] = {};
    FlexGrid* m_grid = nullptr;
    int m_campoCorrente = 1;   // the client box with the focus; 0 the list
    bool m_inCaricamento = false;
    bool m_saltaControllo = false;
    bool m_inMostra = false;
};
