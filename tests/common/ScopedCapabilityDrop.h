#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Tests run as root in some places (containers, CI): root may write into a
// read-only folder and raise any priority. This takes the named
// capabilities out of the calling thread's effective set for the life of
// the object, so the code under test meets the limits an ordinary user
// has; the destructor gives them back. Test code only; one thread.
class ScopedCapabilityDrop {
public:
    explicit ScopedCapabilityDrop(std::initializer_list<int> capabilities) {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int cap : capabilities)
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ScopedCapabilityDrop() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedCapabilityDrop(const ScopedCapabilityDrop&) = delete;
    ScopedCapabilityDrop& operator=(const ScopedCapabilityDrop&) = delete;

    // Whether the thread had `cap` before the drop.
    bool Had(int cap) const { return m_saved[cap / 32].effective & (1u << (cap % 32)); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
#endif
