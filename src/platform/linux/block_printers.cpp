#include "platform/linux/block_printers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

extern char** environ;

namespace cassette {

namespace {

using std::chrono::steady_clock;

constexpr std::size_t block_size = 64 * 1024;
// How long a command that is ended gets for each step: after SIGTERM, and
// after SIGKILL.
constexpr auto end_grace = std::chrono::milliseconds(250);
// What is kept of a spooler's messages, so that a chatty one cannot fill
// the memory.
constexpr std::size_t messages_kept = 64 * 1024;

timespec timespec_of(steady_clock::duration length) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::nanoseconds(length - seconds).count())};
}

// The bytes waiting in a pipe or FIFO, whichever end the descriptor is; -1
// for anything else.
int queued_bytes(int descriptor) {
  int queued = 0;
  return ::ioctl(descriptor, FIONREAD, &queued) == 0 ? queued : -1;
}

// A reader of a pipe is stalled only when it has read nothing at all for the
// stall time: a full pipe gets room only once a whole page of it has been
// read, which a slow reader takes long to do, so what is left in the pipe is
// compared at each wake-up, and at the latest once per stall time.
class ReadProgress {
 public:
  ReadProgress(int descriptor, std::chrono::milliseconds stall_time)
      : descriptor_(descriptor),
        stall_time_(stall_time),
        since_(steady_clock::now()),
        left_(queued_bytes(descriptor)) {}
  // Takes a look after a wake-up; false once the reader has stalled.
  bool reading() {
    const int left = queued_bytes(descriptor_);
    if (left < left_) {
      since_ = steady_clock::now();
      left_ = left;
    }
    return steady_clock::now() < since_ + stall_time_;
  }
  // How long to sleep before the next look.
  timespec until_next_look() const {
    return timespec_of(
        std::max(since_ + stall_time_ - steady_clock::now(), steady_clock::duration{}));
  }

 private:
  int descriptor_;
  std::chrono::milliseconds stall_time_;
  steady_clock::time_point since_;
  int left_ = 0;
};

void close_descriptor(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

}  // namespace

PrinterStatus BlockPrinter::send(std::uint8_t byte) {
  return send_bytes({&byte, 1}).status;
}

SentBytes BlockPrinter::send_bytes(std::span<const std::uint8_t> bytes) {
  // As byte after byte: each block is written once it is full.
  SentBytes result;
  while (result.sent < bytes.size()) {
    if (output() < 0) {
      return {result.sent + 1, {.error = true}};
    }
    const std::size_t taken = std::min(block_size - held_.size(), bytes.size() - result.sent);
    held_.append(reinterpret_cast<const char*>(bytes.data() + result.sent), taken);
    result.sent += taken;
    if (held_.size() >= block_size) {
      result.status = flush();
      if (result.status != PrinterStatus{}) {
        break;
      }
    }
  }
  return result;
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

BlockPrinter::Outcome BlockPrinter::write_all(int descriptor, std::string_view bytes) {
  // Measured from the first write that finds no room, and again after each
  // that finds some: a plain file, which always has room, is never asked.
  std::optional<ReadProgress> progress;
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      progress.reset();
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written == 0 || errno != EAGAIN) {
      return Outcome::failed;
    }
    if (!progress) {
      progress.emplace(descriptor, stall_time_);
    }
    // Woken by room in the pipe, by the watched ones, or for the next look
    // at what the reader has taken.
    const std::span<pollfd> others = also_watched();
    std::vector<pollfd> watched{{descriptor, POLLOUT, 0}};
    watched.insert(watched.end(), others.begin(), others.end());
    const timespec wait = progress->until_next_look();
    const int ready =
        signals_.sleep(watched.data(), watched.size(), &wait, SignalFlags::Wakers::end_request);
    if (signals_.end_requested()) {
      return Outcome::stalled;
    }
    if (ready > 0) {
      std::copy(watched.begin() + 1, watched.end(), others.begin());
      if (!on_watched_ready()) {
        return Outcome::failed;
      }
    }
    if (!progress->reading()) {
      return Outcome::stalled;
    }
  }
  return Outcome::written;
}

CaptureFilePrinter::~CaptureFilePrinter() {
  close_descriptor(descriptor_);
}

int CaptureFilePrinter::output() {
  if (descriptor_ < 0) {
    // Not blocking on a pipe without a reader.
    descriptor_ =
        ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  }
  return descriptor_;
}

SpoolerPrinter::~SpoolerPrinter() {
  // Only when the run ends without ending its jobs.
  close_job();
}

int SpoolerPrinter::output() {
  if (input_ < 0 && !job_failed_ && !start_job()) {
    job_failed_ = true;
  }
  return input_;
}

bool SpoolerPrinter::start_job() {
  int input[2];
  int messages[2];
  if (::pipe2(input, O_CLOEXEC) != 0) {
    return false;
  }
  if (::pipe2(messages, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, messages[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
  // Nothing else of ours, such as a label file and its lock, goes with it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  // Ignored here, so that a closed pipe is an error of its write; the
  // command gets it back as it should be.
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
      ::posix_spawn(&command_pid_, "/bin/sh", &actions, &attributes, arguments, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(messages[1]);
  unread_ = input[0];
  input_ = input[1];
  watched_[1].fd = messages[0];
  if (!started) {
    command_pid_ = -1;
    close_job();
    return false;
  }
  // Only our own ends wait for nothing: the command's stay blocking, so that
  // one that writes faster than we read is slowed down, not failed.
  for (const int own : {input_, watched_[1].fd}) {
    ::fcntl(own, F_SETFL, ::fcntl(own, F_GETFL) | O_NONBLOCK);
  }
  // The command is our child and not yet waited for, so its pid is still its
  // own. (The C library's own pidfd_open is not declared for C++ here.)
  // Where there is no pidfd_open (before Linux 5.3, under a seccomp filter
  // that refuses it), SIGCHLD tells of the exit instead.
  exit_descriptor_ = static_cast<int>(::syscall(SYS_pidfd_open, command_pid_, 0));
  watched_[0].fd = exit_descriptor_ >= 0 ? exit_descriptor_ : signals_.child_changes();
  if (watched_[0].fd < 0) {
    close_job();
    return false;
  }
  return true;
}

std::optional<siginfo_t> SpoolerPrinter::exit_seen() {
  if (command_pid_ < 0) {
    return std::nullopt;
  }
  if (exit_descriptor_ < 0) {
    // Emptied before the look, so that a later exit wakes the next sleep.
    signals_.drain_child_changes();
  }
  siginfo_t ended{};
  // Not yet waited for: its exit is for the job's end to take.
  if (::waitid(P_PID, static_cast<id_t>(command_pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      ended.si_pid != command_pid_) {
    return std::nullopt;
  }
  return ended;
}

PrinterStatus SpoolerPrinter::flush() {
  PrinterStatus status = BlockPrinter::flush();
  take_messages();
  // A command that is gone already is not waited for till the job's end.
  status.error = status.error || (status == PrinterStatus{} && ended_badly());
  job_failed_ = job_failed_ || status != PrinterStatus{};
  return status;
}

bool SpoolerPrinter::ended_badly() {
  const std::optional<siginfo_t> ended = exit_seen();
  return ended &&
         (ended->si_code != CLD_EXITED || ended->si_status != 0 || queued_bytes(unread_) != 0);
}

bool SpoolerPrinter::on_watched_ready() {
  take_messages();
  // Gone while the job still had bytes for it.
  return !exit_seen();
}

PrinterStatus SpoolerPrinter::end_job() {
  PrinterStatus status = flush();
  if (command_pid_ < 0) {
    // The command could not be started.
    status.error = job_failed_;
    job_failed_ = false;
    return status;
  }
  close_descriptor(input_);
  const Exit exit = job_failed_ ? Exit::failed : await_exit();
  close_job();
  job_failed_ = false;
  return {.error = exit == Exit::failed || status.error,
          .time_out = exit == Exit::stalled || status.time_out};
}

SpoolerPrinter::Exit SpoolerPrinter::await_exit() {
  // The command still has until it stops reading what is left of its input.
  ReadProgress progress(unread_, stall_time_);
  while (!exit_seen()) {
    const timespec wait = progress.until_next_look();
    const int ready =
        signals_.sleep(watched_.data(), watched_.size(), &wait, SignalFlags::Wakers::end_request);
    if (signals_.end_requested()) {
      return Exit::stalled;
    }
    if (ready > 0) {
      take_messages();
    }
    if (!progress.reading()) {
      return Exit::stalled;
    }
  }
  int status = 0;
  const pid_t waited = ::waitpid(command_pid_, &status, 0);
  command_pid_ = -1;
  take_messages();
  const bool read_all = queued_bytes(unread_) == 0;
  return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_all ? Exit::done
                                                                                 : Exit::failed;
}

bool SpoolerPrinter::exit_within(std::chrono::milliseconds grace) {
  const auto deadline = steady_clock::now() + grace;
  while (!exit_seen()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // A wait of its own: the sleep of the waits skips at an end request.
    pollfd exit = watched_[0];
    ::poll(&exit, 1, static_cast<int>(left.count()));
  }
  return true;
}

void SpoolerPrinter::end_command() {
  if (command_pid_ <= 0) {
    return;
  }
  // Still running after its job has ended: it and what it started, in its
  // process group, are asked to end, then made to. Not yet waited for, its
  // pid names no one else.
  if (!exit_seen()) {
    ::kill(-command_pid_, SIGTERM);
    if (!exit_within(end_grace)) {
      ::kill(-command_pid_, SIGKILL);
      exit_within(end_grace);
    }
  }
  ::waitpid(command_pid_, nullptr, WNOHANG);
  command_pid_ = -1;
}

void SpoolerPrinter::take_messages() {
  int& descriptor = watched_[1].fd;
  char chunk[4096];
  while (descriptor >= 0) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return;
    }
    if (got == 0) {
      close_descriptor(descriptor);
      return;
    }
    const std::size_t room = messages_kept - std::min(messages_kept, messages_.size());
    messages_.append(chunk, std::min(room, static_cast<std::size_t>(got)));
    if (!messages_cut_ && static_cast<std::size_t>(got) > room) {
      messages_cut_ = true;
      messages_ += "\n(the rest of this output was not kept)\n";
    }
  }
}

void SpoolerPrinter::close_job() {
  close_descriptor(input_);
  end_command();
  take_messages();
  close_descriptor(unread_);
  close_descriptor(exit_descriptor_);
  watched_[0].fd = -1;
  close_descriptor(watched_[1].fd);
}

}  // namespace cassette
