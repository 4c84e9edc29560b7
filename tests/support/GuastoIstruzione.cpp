#include "support/GuastoIstruzione.h"

#include "platform/Database.h"

GuastoIstruzione::GuastoIstruzione(int n) : m_n(n)
{
    Workspace::predefinito().impostaGuasto([this](const char* testo) {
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
