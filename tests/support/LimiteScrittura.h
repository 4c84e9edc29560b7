#pragma once
// While alive, no file of the process may grow past the given number of bytes (zero: not one
// byte): a file opens but its writes stop there, as on a full disk. The signal the limit
// raises is ignored, so the write just fails (a write that crosses the limit comes back short,
// the next one fails with the system's reason).

#include <sys/resource.h>

class LimiteScrittura {
public:
    explicit LimiteScrittura(rlim_t byte = 0);
    ~LimiteScrittura();
    LimiteScrittura(const LimiteScrittura&) = delete;
    LimiteScrittura& operator=(const LimiteScrittura&) = delete;

private:
    rlimit m_prima{};
    void (*m_segnale)(int) = nullptr;
};
