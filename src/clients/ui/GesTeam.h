#pragma once
// "GESTIONE DI GRUPPI": the group of the current client. Shows the client's group (or the
// number a new group would get), its members, and adds or removes members. On return
// gCliente.CliRagsocEstesa holds the client's group number, or one blank.

#include "platform/ui/Schermata.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class GesTeam : public Schermata {
    Q_OBJECT
public:
    explicit GesTeam(QWidget* parent = nullptr);
    ~GesTeam() override;

    int gruppo() const { return m_gruppo; }
    // False when Squadre could not be opened: the screen shows nothing and can only be left.
    bool aperto() const { return m_aperto; }

    // "&ASSOCIA": the client of the selected combo entry joins the group.
    void associa();
    // "&DISABBINA": the selected member leaves the group.
    void disabbina();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void caricaMembri();
    void esci();

    QLabel* m_titolo[3] = {};
    QComboBox* m_combo = nullptr;
    QListWidget* m_lista = nullptr;
    QPushButton* m_cmdI[2] = {};
    qint32 m_cliente = 0;
    int m_gruppo = 0;
    bool m_aperto = false;
};
