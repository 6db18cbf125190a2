#include "services/channels/channels.h"

#include <algorithm>
#include <new>
#include <variant>

#include "services/channels/drive_failure.h"
#include "services/channels/field_reader.h"
#include "services/channels/file_name.h"
#include "services/console/console.h"
#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr int highest_channel = 127;
constexpr int printer_channel_port = 1;

}  // namespace

Channels::Channels(Drives& drives, PrinterPorts& printers, Console& console,
                   EndRequests& end_requests)
    : drives_(drives),
      console_(console),
      end_requests_(end_requests),
      printers_(printers, end_requests) {}

void Channels::init_printer_channel() {
  printers_.initialise();
}

void Channels::open_for_output(int n, const Text& name, StepSite step) {
  at_step(step, [&] { open(n, name, Direction::output); });
}

void Channels::open_for_input(int n, const Text& name, StepSite step) {
  at_step(step, [&] { open(n, name, Direction::input); });
}

void Channels::open(int n, const Text& name, Direction direction) {
  const ResolvedName resolved = resolve_name(name);
  if (n < 1 || n > highest_channel) {
    fatal_error(error_code::bad_file_number);
  }
  if (find(n) != open_.end()) {
    fatal_error(error_code::file_already_open);
  }
  if (resolved.device) {
    const int port = printer_port(*resolved.device);
    check_device_opening(*resolved.device, direction, port != 0 && printers_.available(port));
  }
  // The channel's storage first, so that nothing on the drive is touched
  // when there is no room for it; a failed open leaves nothing behind.
  ChannelList made;
  try {
    made.emplace_back();
  } catch (const std::bad_alloc&) {
    fatal_error(error_code::out_of_memory);
  }
  // Filled in place: a channel cannot be moved, and clang before release 16
  // builds no aggregate from a parenthesised list.
  Channel& channel = made.front();
  channel.number = n;
  channel.direction = direction;
  if (resolved.device == Device::keyboard) {
    channel.target.emplace<KeyboardBytes>(console_);
  } else if (resolved.device) {
    channel.target = *resolved.device;
  } else if (direction == Direction::output) {
    create_file(channel, resolved.file);
  } else {
    open_file(channel, resolved.file);
  }
  open_.splice(open_.begin(), made);
}

void Channels::create_file(Channel& channel, const FileIdentity& file) {
  const bool written_elsewhere = std::ranges::any_of(open_, [&](const Channel& other) {
    const auto* disk = std::get_if<Channel::DiskFile>(&other.target);
    return disk && other.direction == Direction::output && disk->identity == file;
  });
  if (written_elsewhere) {
    fatal_error(error_code::file_already_open);
  }
  const DriveStatus removed = drives_.remove(file);
  if (removed != DriveStatus::ok && removed != DriveStatus::not_found) {
    raise_drive_failure(removed);
  }
  const OpenResult created = drives_.create(file);
  if (created.status != DriveStatus::ok) {
    raise_drive_failure(created.status);
  }
  channel.target.emplace<Channel::DiskFile>(file, drives_, created.handle, end_requests_);
}

void Channels::open_file(Channel& channel, const FileIdentity& file) {
  const OpenResult opened = drives_.open(file);
  if (opened.status != DriveStatus::ok) {
    raise_drive_failure(opened.status);
  }
  channel.target.emplace<Channel::DiskFile>(file, drives_, opened.handle, end_requests_)
      .records.read_record();
}

void Channels::write_line(int n, const Text& text, StepSite step) {
  at_step(step, [&] {
    const auto channel = find(n);
    if (channel == open_.end()) {
      fatal_error(error_code::bad_file_number);
    }
    if (channel->direction == Direction::input) {
      fatal_error(error_code::bad_file_mode);
    }
    // An output channel is on the screen, a printer port or a disk file.
    const Device* device = std::get_if<Device>(&channel->target);
    if (device && *device == Device::screen) {
      console_.print_line(text);
    } else if (device) {
      const int port = printer_port(*device);
      printers_.write(port, text, step);
      printers_.end_line(port, step);
      // A line is a statement of its own: a fault of a target written in
      // blocks is reported here, not at some later step.
      printers_.flush();
    } else {
      RecordFile& records = std::get<Channel::DiskFile>(channel->target).records;
      const auto put = [&](char byte) {
        const DriveStatus status = records.put(static_cast<std::uint8_t>(byte));
        if (status != DriveStatus::ok) {
          fail_write(channel, status);
        }
      };
      std::ranges::for_each(text, put);
      put('\r');
      put('\n');
    }
  });
}

Text Channels::read_text_field(int n, StepSite step) {
  return at_step(step, [&] {
    const auto channel = find(n);
    if (channel == open_.end()) {
      fatal_error(error_code::bad_file_number);
    }
    if (channel->direction == Direction::output) {
      fatal_error(error_code::input_past_end);
    }
    // An input channel is on the keyboard or a disk file.
    if (auto* keyboard = std::get_if<KeyboardBytes>(&channel->target)) {
      return read_field(*keyboard);
    }
    return read_field(std::get<Channel::DiskFile>(channel->target).records);
  });
}

void Channels::close_channel(int n, StepSite step) {
  at_step(step, [&] { close(n); });
}

void Channels::close(int n) {
  const auto channel = find(n);
  if (channel == open_.end()) {
    return;
  }
  DriveStatus closed = DriveStatus::ok;
  if (auto* disk = std::get_if<Channel::DiskFile>(&channel->target)) {
    if (channel->direction == Direction::output) {
      const DriveStatus finished = disk->records.finish();
      if (finished != DriveStatus::ok) {
        fail_write(channel, finished);
      }
    }
    closed = disk->records.close();
  }
  open_.erase(channel);
  if (closed != DriveStatus::ok) {
    raise_drive_failure(closed);
  }
}

std::optional<RunError> Channels::close_all_channels() {
  std::optional<RunError> first_failure;
  while (!open_.empty()) {
    const int n = open_.front().number;
    try {
      close(n);
    } catch (const RunError& failure) {
      first_failure = first_failure.value_or(failure);
      // Still there after a failure other than "Disk full": it goes all the
      // same, so that the others are still closed.
      if (!open_.empty() && open_.front().number == n) {
        open_.pop_front();
      }
    }
  }
  // The files are safe before the wait for a print job begins.
  const std::optional<RunError> printer_failure = printers_.end_open_jobs();
  return first_failure ? first_failure : printer_failure;
}

void Channels::printer_write(const Text& text, StepSite step) {
  at_step(step, [&] { printers_.write(printer_channel_port, text, step); });
}

void Channels::printer_end_line(StepSite step) {
  at_step(step, [&] { printers_.end_line(printer_channel_port, step); });
}

void Channels::printer_tab_to(int n, StepSite step) {
  at_step(step, [&] { printers_.tab_to(printer_channel_port, n, step); });
}

void Channels::printer_copy(PrinterCopy& copy, const std::function<void()>& emit) {
  printers_.send_copy(printer_channel_port, copy, emit);
}

void Channels::flush_printers() {
  printers_.flush();
}

void Channels::before_user_wait() {
  printers_.before_user_wait();
}

Channels::ChannelList::iterator Channels::find(int n) {
  return std::ranges::find(open_, n, &Channel::number);
}

void Channels::fail_write(ChannelList::iterator channel, DriveStatus status) {
  if (status == DriveStatus::disk_full) {
    // The file keeps the records written before; the buffer is lost.
    open_.erase(channel);
  }
  raise_drive_failure(status);
}

}  // namespace cassette
