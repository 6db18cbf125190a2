#pragma once

#include "host/clock.h"
#include "host/display.h"
#include "host/drives.h"
#include "host/end_requests.h"
#include "host/keyboard.h"
#include "host/printer_ports.h"
#include "host/speaker.h"

namespace cassette {

// Every part of the machine that the program sees, as one host gives them.
struct HostParts {
  Display& display;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  EndRequests& end_requests;
  Drives& drives;
  PrinterPorts& printers;
};

}  // namespace cassette
