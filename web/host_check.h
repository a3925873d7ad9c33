#pragma once
// Which requests the display answers, by the names they use for it. A web
// page elsewhere can make a browser send requests here under a name of its
// own (DNS rebinding), or open the stream from its own origin; neither may
// see or take a stream.

#include <string>
#include <string_view>
#include <vector>

namespace mfi {

class HostCheck {
 public:
  // Answers an address, "localhost", `computerName` and its ".local" name,
  // and each of `addedNames`; names compare without regard to case.
  HostCheck(std::string_view computerName, const std::vector<std::string>& addedNames);

  // Whether a request whose Host header is `host` ("name", "name:port",
  // "[v6 address]:port") is for this display.
  bool answers(std::string_view host) const;

  // Whether a stream opened with `origin` comes from the page served under
  // `host`: the same scheme, name and port.
  static bool sameOrigin(std::string_view origin, std::string_view host);

 private:
  std::vector<std::string> names_;
};

}  // namespace mfi
