#pragma once
// "Cancellazione clienti": the mandates a client to be deleted holds, with the movements of
// each, and the confirmation. After the load gNumErrore holds the number of the client's holder
// rows (1 and letto() false when they could not be read); after the screen closes 0 means
// "delete", any other value "do not delete".

#include "platform/ui/Schermata.h"

class QLabel;
class QListWidget;
class QPushButton;

class CkDelCli : public Schermata {
    Q_OBJECT
public:
    // codice and nome as the client screen's code and name boxes show them.
    CkDelCli(const QString& codice, const QString& nome, QWidget* parent = nullptr);

    QListWidget* lista() const { return m_lista; }
    // False when the mandates could not be read: the error was shown, gNumErrore is 1 (do not
    // delete) and the screen must not be shown.
    bool letto() const { return m_letto; }

private:
    QListWidget* m_lista = nullptr;
    bool m_letto = true;
    QPushButton* m_cancella = nullptr;
    QPushButton* m_nonCancellare = nullptr;
    QPushButton* m_uscita = nullptr;
};
