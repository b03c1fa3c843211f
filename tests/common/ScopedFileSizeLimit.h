#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// A full disk without a small file system to fill: for the life of the
// object no file of this process can grow beyond `bytes` (RLIMIT_FSIZE),
// and a write that would go beyond fails with EFBIG instead of raising
// SIGXFSZ. Files already larger stay as they are. Needs no privileges (the
// soft limit goes back up to the hard one); test code only, and only around
// the save under test, since the limit holds for every thread.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        if (m_active) {
            rlimit lowered = m_saved;
            lowered.rlim_cur = bytes;
            m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    ~ScopedFileSizeLimit() {
        if (m_active)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
    void (*m_oldHandler)(int) = SIG_DFL;
};
#endif
