#pragma once
// The update check and its result window Aggiorna. No newer version is looked for anywhere:
// the check reports the version in use as the latest; the result codes 0 (show even when not
// asked) and -2 (never show) are where another result would act.

#include "platform/ui/Schermata.h"

class QLabel;
class QPushButton;

// The update check has run in this run of the program.
inline bool gAggiornamentoFatto = false;
// Result of the last check: -1 the version in use is the latest, 0 show the window also when
// the user did not ask, -2 never show it.
inline int gEsitoAggiornamento = 0;

class Aggiorna : public Schermata {
    Q_OBJECT
public:
    explicit Aggiorna(QWidget* parent = nullptr);
    // The user asked for the check (kept, not used).
    void setAgInforma(bool v) { m_informa = v; }
    bool agInforma() const { return m_informa; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_informa = false;
};

// The update check: without a request it runs once per run and shows nothing; asked for, it
// shows its result.
void VerificaAggiornamenti(bool richiesta);

// The hourglass on the main window and the active screen (errors ignored).
void MostraClessidraForm();
void TogliClessidraForm();
