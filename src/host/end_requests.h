#pragma once

namespace cassette {

// Whether the host asked the run to end: an end signal (SIGTERM, SIGHUP and
// the like), or the terminal gone. Every wait and every turn of long work
// looks at it, so it must cost no more than a flag's look.
class EndRequests {
 public:
  virtual ~EndRequests() = default;
  virtual bool end_requested() = 0;
};

}  // namespace cassette
