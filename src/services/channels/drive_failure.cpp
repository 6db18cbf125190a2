#include "services/channels/drive_failure.h"

#include "services/runtime/run_error.h"

namespace cassette {

int drive_error_code(DriveStatus status) {
  switch (status) {
    case DriveStatus::not_found:
      return error_code::file_not_found;
    case DriveStatus::disk_full:
      return error_code::disk_full;
    case DriveStatus::too_many_files:
      return error_code::too_many_files;
    case DriveStatus::write_protected:
      return error_code::disk_write_protect;
    case DriveStatus::not_ready:
      return error_code::disk_not_ready;
    case DriveStatus::io_error:
      return error_code::device_io_error;
    case DriveStatus::in_use:
      return error_code::file_already_open;
    case DriveStatus::ok:
    case DriveStatus::media_error:
      break;
  }
  return error_code::disk_media_error;
}

void raise_drive_failure(DriveStatus status, StepSite where) {
  fatal_error(drive_error_code(status), where);
}

}  // namespace cassette
