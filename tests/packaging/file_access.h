#pragma once

// Root passes every file permission check, so a socket that refuses this
// user (mode 000) refuses nobody when the tests run as root. These helpers
// take away the two capabilities that override permission bits, so the
// permission check the kernel makes for an ordinary user applies to root
// as well.

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace vantrel::test {

namespace file_access_detail {

constexpr std::uint32_t kOverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

struct CapabilitySets {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

inline bool Get(CapabilitySets& sets) { return ::syscall(SYS_capget, &sets.header, sets.data) == 0; }
inline bool Set(CapabilitySets& sets) { return ::syscall(SYS_capset, &sets.header, sets.data) == 0; }

}  // namespace file_access_detail

// For its lifetime the calling thread (capabilities belong to a thread)
// has no permission-check override in its effective set; the destructor
// gives back what it had. Other threads, such as an in-process emulator's,
// keep theirs.
class ScopedPermissionChecks {
public:
    ScopedPermissionChecks() {
        active_ = file_access_detail::Get(saved_);
        if (!active_) return;
        file_access_detail::CapabilitySets reduced = saved_;
        reduced.data[0].effective &= ~file_access_detail::kOverrideBits;
        active_ = file_access_detail::Set(reduced);
    }
    ~ScopedPermissionChecks() {
        if (active_) file_access_detail::Set(saved_);
    }
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

    // False when the capabilities could not be changed.
    bool Active() const { return active_; }

private:
    file_access_detail::CapabilitySets saved_;
    bool active_ = false;
};

// For a forked child just before exec: the program it becomes gets no
// permission-check override, also when it runs as root (whose capabilities
// exec would otherwise restore up to the bounding set). Only calls that are
// safe between fork and exec. False when root's bounding set could not be
// reduced (no CAP_SETPCAP).
inline bool DropPermissionOverrideForExec() {
    if (::geteuid() == 0) {
        if (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0) return false;
        if (::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0) return false;
    }
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    file_access_detail::CapabilitySets sets;
    if (!file_access_detail::Get(sets)) return false;
    sets.data[0].effective &= ~file_access_detail::kOverrideBits;
    sets.data[0].permitted &= ~file_access_detail::kOverrideBits;
    sets.data[0].inheritable &= ~file_access_detail::kOverrideBits;
    return file_access_detail::Set(sets);
}

}  // namespace vantrel::test
