/*
 * Ignores SIGXFSZ before lowering the soft file-size limit and undoes both in reverse order; the
 * unchanged hard limit lets the destructor raise the soft one again.
 */
#include "support/LimiteScrittura.h"

#include <csignal>

LimiteScrittura::LimiteScrittura(rlim_t byte)
{
    getrlimit(RLIMIT_FSIZE, &m_prima);
    m_segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = m_prima;
    limite.rlim_cur = byte;
    setrlimit(RLIMIT_FSIZE, &limite);
}

LimiteScrittura::~LimiteScrittura()
{
    setrlimit(RLIMIT_FSIZE, &m_prima);
    std::signal(SIGXFSZ, m_segnale);
}
