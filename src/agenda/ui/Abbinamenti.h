#pragma once
// "ABBINAMENTI PER LE VISITE": the visit pairing of the current client (gCodCliente, with the
// visit months and hour the client record shows in gCliente). "&ABBINA" adds the client chosen
// in the combo, which takes over those months and hour; "&DISABBINA", a double click or Delete
// takes a member out. Each change writes AbbVisite and CliAbbinamento in one transaction;
// gCliente.CliAbbinamento follows the screen's own client.

#include "platform/Database.h"
#include "platform/ui/Schermata.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class Abbinamenti : public Schermata {
    Q_OBJECT
public:
    explicit Abbinamenti(QWidget* parent = nullptr);

    int numero() const { return m_numero; }
    void CaricaClienti();
    void CaricaAbbinati();
    void AbbinaCliente();
    void Disabbina();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void comando();
    void mostraErrore(const EsitoDb& e);

    QLabel* m_lbTitolo[3] = {};
    QComboBox* m_combo1 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPushButton* m_cmdI[2] = {};
    qint32 m_cliente = 0;
    int m_numero = 0;
    bool m_aperta = false;
};
