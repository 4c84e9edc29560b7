#pragma once
// "ELENCO CLIENTI": a plain list of clients filled by its opener, from which the user confirms
// one. Each row starts with the client code right-aligned in 6 characters. With gNumErrore 0
// the confirmed client is loaded whole, otherwise only gCodCliente is set.

#include "clients/ControlliCliente.h"
#include "platform/ui/Schermata.h"

class QListWidget;
class QPushButton;

class EleCli : public Schermata {
    Q_OBJECT
public:
    explicit EleCli(QWidget* parent = nullptr);
    ~EleCli() override;

    QListWidget* Lista1() const { return m_lista; }
    // Adds the third button Cmde(2) with the opener's caption: it hands back no client.
    QPushButton* aggiungiBottone(const QString& caption);
    // Whether the list was closed by the third button (a confirmed client that no longer
    // exists also leaves gCodCliente at 0).
    bool bottoneAggiuntoPremuto() const { return m_aggiuntoPremuto; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void conferma();

    QListWidget* m_lista = nullptr;
    QPushButton* m_cmde[3] = {};
    bool m_centrata = false;
    bool m_aggiuntoPremuto = false;
};

// Fills the list with the clients whose VAT number or fiscal code matches the text; returns
// how many other clients than gCodCliente it found (0, list emptied and the error shown, when
// the query failed).
qint16 CercaClientiPerCodice(const QString& testo, EleCli& lista);
