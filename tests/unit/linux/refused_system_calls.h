#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace cassette::testing {

// Answers the system calls with `answer` (a SECCOMP_RET_ action) in this
// process from now on; for a child process of a death test, since the filter
// cannot be taken back. Whether the filter is in place.
inline bool filter_system_calls(std::initializer_list<long> numbers, unsigned answer) {
  std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const long number : numbers) {
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Makes the system calls fail with ENOSYS, as on a kernel that predates them
// or under a container's seccomp filter.
inline bool refuse_system_calls(std::initializer_list<long> numbers) {
  return filter_system_calls(numbers, SECCOMP_RET_ERRNO | ENOSYS);
}

// Kills the process at the first of the system calls, for a test that they
// are never made.
inline bool forbid_system_calls(std::initializer_list<long> numbers) {
  return filter_system_calls(numbers, SECCOMP_RET_KILL_PROCESS);
}

}  // namespace cassette::testing
