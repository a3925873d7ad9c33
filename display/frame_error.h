#pragma once
// An error inside a frame: the frame stops where it was raised and the
// message goes to the error report; the next frame starts afresh.

#include <stdexcept>
#include <string>

namespace mfi {

class FrameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mfi
