#pragma once
// What every transport's listener offers: switched on, it hands each arrival
// of telemetry text to its handler on the thread that runs its event loop
// (the GUI thread in the window, an io_context's thread without it), one at
// a time and in order, and reports its errors; switched off, it receives
// nothing.

#include <functional>
#include <string>
#include <string_view>

namespace mfi {

// A multicast group a UDP listener joins: its IPv4 address, and the name of
// the network interface to join it on (empty: the interface the system's
// routes choose for the group).
struct MulticastGroup {
  std::string address;
  std::string interfaceName;
};

class Listener {
 public:
  using ArrivalHandler = std::function<void(std::string_view arrival)>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  virtual ~Listener() = default;

  // Switching to the state it is in does nothing. Switching on binds the
  // listener's port; a failure is reported and returns false.
  virtual bool setActive(bool active) = 0;
  virtual bool isActive() const = 0;
};

}  // namespace mfi
