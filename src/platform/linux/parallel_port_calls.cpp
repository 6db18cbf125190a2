/*
 * Drives a printer's character device through system calls and hands their errors back as negative
 * errno values.
 */
#include "platform/linux/parallel_port_calls.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace cassette {

namespace {

constexpr long busy_wait_nanoseconds = 10'000'000;

int result_of(int returned) {
  return returned < 0 ? -errno : returned;
}

}  // namespace

int LinuxParallelPortCalls::open_port(const std::string& path) {
  return result_of(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
}

int LinuxParallelPortCalls::reset(int descriptor) {
  return result_of(::ioctl(descriptor, LPRESET));
}

int LinuxParallelPortCalls::write_byte(int descriptor, std::uint8_t byte) {
  for (;;) {
    const ssize_t written = ::write(descriptor, &byte, 1);
    if (written == 1) {
      return 1;
    }
    // Nothing taken without an error is reported as a busy printer.
    if (written == 0) {
      return -EAGAIN;
    }
    // An interrupted write took nothing, so repeating it cannot print the byte twice.
    if (errno != EINTR) {
      return -errno;
    }
  }
}

int LinuxParallelPortCalls::read_status(int descriptor) {
  int status = 0;
  // The bits come through the pointer; ioctl's own result only tells of failure.
  return ::ioctl(descriptor, LPGETSTATUS, &status) < 0 ? -errno : status;
}

bool LinuxParallelPortCalls::wait_while_busy() {
  // The lp driver offers no poll for room, so the printer is asked again
  // after a while.
  const timespec pause{0, busy_wait_nanoseconds};
  signals_.sleep(nullptr, 0, &pause, SignalFlags::Wakers::end_request);
  // Asks the flag because sleep returns 0 for a full pause and a skipped one alike.
  return !signals_.end_requested();
}

void LinuxParallelPortCalls::close_port(int descriptor) {
  ::close(descriptor);
}

}  // namespace cassette
