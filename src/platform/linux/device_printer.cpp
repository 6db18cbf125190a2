#include "platform/linux/device_printer.h"

#include <cerrno>

namespace cassette {

DevicePrinter::~DevicePrinter() {
  if (descriptor_ >= 0) {
    calls_.close_port(descriptor_);
  }
}

void DevicePrinter::initialise() {
  descriptor_ = calls_.open_port(path_);
  if (descriptor_ >= 0) {
    static_cast<void>(calls_.reset(descriptor_));
  }
}

PrinterStatus DevicePrinter::send(std::uint8_t byte) {
  if (descriptor_ < 0) {
    // The device was busy or refused at start; it may take us now.
    descriptor_ = calls_.open_port(path_);
    if (descriptor_ < 0) {
      return {.error = true};
    }
  }
  int written = calls_.write_byte(descriptor_, byte);
  for (int tries = 1; written == -EAGAIN && tries < busy_tries && calls_.wait_while_busy();
       ++tries) {
    written = calls_.write_byte(descriptor_, byte);
  }
  PrinterStatus flags{.error = written < 0 && written != -EAGAIN, .time_out = written == -EAGAIN};
  const int status = calls_.read_status(descriptor_);
  if (status >= 0) {
    flags.paper_out = (status & lp_status_paper_out) != 0;
    flags.error = flags.error || (status & lp_status_no_error) == 0;
  } else if (status != -ENOTTY && status != -EINVAL) {
    // A device without a printer's status (a plain character device) has
    // no flags to report; one whose status cannot be read has failed.
    flags.error = true;
  }
  return flags;
}

}  // namespace cassette
