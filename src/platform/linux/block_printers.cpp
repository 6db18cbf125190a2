#include "platform/linux/block_printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

extern char** environ;

namespace cassette {

namespace {

constexpr std::size_t block_size = 8192;
constexpr int stalled_milliseconds = 10'000;
constexpr int finish_waits = 500;
constexpr long finish_wait_nanoseconds = 10'000'000;

enum class Outcome { written, failed, stalled };

Outcome write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd ready{descriptor, POLLOUT, 0};
      const int polled = ::poll(&ready, 1, stalled_milliseconds);
      if (polled == 0) {
        return Outcome::stalled;
      }
      if (polled < 0 && errno != EINTR) {
        return Outcome::failed;
      }
    } else if (written == 0 || errno != EINTR) {
      return Outcome::failed;
    }
  }
  return Outcome::written;
}

}  // namespace

PrinterStatus BlockPrinter::send(std::uint8_t byte) {
  if (output() < 0) {
    return {.error = true};
  }
  held_ += static_cast<char>(byte);
  return held_.size() >= block_size ? flush() : PrinterStatus{};
}

PrinterStatus BlockPrinter::flush() {
  if (held_.empty()) {
    return {};
  }
  const int descriptor = output();
  const Outcome outcome = descriptor < 0 ? Outcome::failed : write_all(descriptor, held_);
  held_.clear();
  return {.error = outcome == Outcome::failed, .time_out = outcome == Outcome::stalled};
}

CaptureFilePrinter::~CaptureFilePrinter() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

int CaptureFilePrinter::output() {
  if (descriptor_ < 0) {
    // Not blocking on a pipe without a reader.
    descriptor_ =
        ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  }
  return descriptor_;
}

void SpoolerPrinter::initialise() {
  // A spooler that has gone away must be a failed write, not the end of us.
  struct sigaction pipe_action {};
  if (::sigaction(SIGPIPE, nullptr, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL) {
    ::signal(SIGPIPE, SIG_IGN);
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string name = "sh";
  std::string option = "-c";
  char* arguments[] = {name.data(), option.data(), command_.data(), nullptr};
  const bool started =
      ::posix_spawn(&spooler_, "/bin/sh", &actions, &attributes, arguments, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (!started) {
    spooler_ = -1;
    ::close(ends[1]);
    return;
  }
  pipe_ = ends[1];
  ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
}

SpoolerPrinter::~SpoolerPrinter() {
  if (pipe_ >= 0) {
    ::close(pipe_);
  }
  if (spooler_ <= 0) {
    return;
  }
  const timespec pause{0, finish_wait_nanoseconds};
  for (int wait = 0; wait < finish_waits; ++wait) {
    if (::waitpid(spooler_, nullptr, WNOHANG) != 0) {
      return;
    }
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace cassette
