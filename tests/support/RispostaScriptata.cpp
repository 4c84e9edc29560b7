/*
 * Stands in for the message box handler while it lives: requests are recorded, then answered from
 * a queue that must be empty at destruction.
 */
#include "support/RispostaScriptata.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

RispostaScriptata::RispostaScriptata()
{
    m_prima = ImpostaGestoreMessaggi([this](const MbRichiesta& r) {
        // Recording comes before the checks, so mostrato() also finds a box that fails the test.
        m_mostrati.append(r);
        // A box shown inside a transaction holds the files' write lock while it waits.
        if (const int livello = Workspace::predefinito().livelloTransazione(); livello > 0)
            ADD_FAILURE() << "message box shown inside an open transaction (level " << livello << "): ["
                          << r.titolo.toStdString() << "] " << r.testo.toStdString();
        if (m_risposte.isEmpty()) {
            if (!m_default)
                ADD_FAILURE() << "message box without a scripted answer: [" << r.titolo.toStdString() << "] "
                              << r.testo.toStdString();
            // The default answer is returned even after the failure above, so the code under test
            // can run on to its end.
            return RispostaDefault(r);
        }
        const Risposta a = m_risposte.takeFirst();
        // The expected text is a fragment, and an empty one accepts any box. A mismatch is
        // reported, but the scripted answer is still given.
        if (!a.testo.isEmpty())
            EXPECT_TRUE(r.testo.contains(a.testo))
                << "box text '" << r.testo.toStdString() << "' lacks '" << a.testo.toStdString() << "'";
        return a.risposta;
    });
}

RispostaScriptata::~RispostaScriptata()
{
    ImpostaGestoreMessaggi(m_prima);
    EXPECT_TRUE(m_risposte.isEmpty()) << m_risposte.size() << " scripted answers were not used";
}

RispostaScriptata& RispostaScriptata::poi(MbRisposta risposta, const QString& testoAtteso)
{
    m_risposte.append({risposta, testoAtteso});
    return *this;
}

bool RispostaScriptata::mostrato(const QString& testo) const
{
    for (const auto& m : m_mostrati)
        if (m.testo.contains(testo)) return true;
    return false;
}

// Dropping the pending answers also means the destructor will not report them as unused; the
// handler stays installed.
void RispostaScriptata::azzera()
{
    m_risposte.clear();
    m_mostrati.clear();
}
