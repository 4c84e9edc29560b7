/*
 * Installs a callback that judges statements by their text: the exclusions come first, then the
 * soloSu() filter, and only a text that passes both advances the count.
 */
#include "support/GuastoIstruzione.h"

#include "platform/Database.h"

#include <cstring>

GuastoIstruzione::GuastoIstruzione(int n) : m_n(n)
{
    Workspace::predefinito().impostaGuasto([this](const char* testo) {
        for (const QByteArray& f : m_esclusi)
            if (std::strstr(testo, f.constData())) return false;
        if (!m_solo.isEmpty() && !std::strstr(testo, m_solo.constData())) return false;
        // The equality makes the fault fire once: with n = 3 the third counted statement fails and
        // the fourth runs.
        if (++m_contate != m_n) return false;
        m_scattato = true;
        m_fallita = testo;
        return true;
    });
}

GuastoIstruzione::~GuastoIstruzione()
{
    Workspace::predefinito().impostaGuasto({});
}
