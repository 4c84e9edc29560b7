#pragma once
// The one message-box routine. Logic asks the user through it; the program installs the
// window implementation at start, tests install a scripted responder.

#include <QString>

#include <functional>

enum class MbPulsanti { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MbIcona { Nessuna, Critica, Domanda, Esclamazione, Informazione };
// Values as the Windows answers, so code comparing with them reads as the old program did.
enum class MbRisposta { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MbRichiesta {
    QString testo;
    MbPulsanti pulsanti = MbPulsanti::Ok;
    MbIcona icona = MbIcona::Nessuna;
    QString titolo;
    int pulsanteDefault = 1; // 1, 2 or 3: which button is the default
};

using MbGestore = std::function<MbRisposta(const MbRichiesta&)>;

// Shows a message box and returns the answer. Without an installed handler it answers the
// default button, so a program without windows never blocks.
MbRisposta MsgBox(const QString& testo, MbPulsanti pulsanti = MbPulsanti::Ok, MbIcona icona = MbIcona::Nessuna,
                  const QString& titolo = QString(), int pulsanteDefault = 1);

// Installs the handler; returns the previous one.
MbGestore ImpostaGestoreMessaggi(MbGestore gestore);

// The answer a box gives when the user just presses Enter.
MbRisposta RispostaDefault(const MbRichiesta& r);
