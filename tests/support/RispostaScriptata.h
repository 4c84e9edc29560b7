#pragma once
// Scripted answers to message boxes: every box is recorded; each one takes the next scripted
// answer. A box with no answer left fails the test and answers the default button; so does a
// box shown while a transaction level is open (it would hold the files' write lock).

#include "platform/Messaggi.h"

#include <QList>
#include <QString>

class RispostaScriptata {
public:
    RispostaScriptata();
    ~RispostaScriptata();

    // The next box gets this answer. With a text, the box's text must contain it.
    RispostaScriptata& poi(MbRisposta risposta, const QString& testoAtteso = QString());

    const QList<MbRichiesta>& mostrati() const { return m_mostrati; }
    int quanti() const { return int(m_mostrati.size()); }
    const MbRichiesta& ultimo() const { return m_mostrati.last(); }
    // True when some box shown contains the text.
    bool mostrato(const QString& testo) const;
    int rimasti() const { return int(m_risposte.size()); }
    void azzera();

    // Boxes without a scripted answer are accepted with their default button (no failure).
    void rispondiDefault(bool si) { m_default = si; }

private:
    struct Risposta {
        MbRisposta risposta;
        QString testo;
    };
    QList<Risposta> m_risposte;
    QList<MbRichiesta> m_mostrati;
    MbGestore m_prima;
    bool m_default = false;
};
