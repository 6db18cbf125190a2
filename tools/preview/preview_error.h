// A failure the preview reports to its user and ends on: the message says what and why.
#pragma once

#include <stdexcept>

namespace cassette::preview {

class PreviewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cassette::preview
