#pragma once
// This computer's own IPv4 addresses on its networks, to tell the user where
// browsers find the page when it is served on every interface.

#include <string>
#include <vector>

namespace mfi {

// The addresses of the interfaces that are up, loopback left out, in the
// system's order; empty when the system does not tell.
std::vector<std::string> NetworkInterfaceAddresses();

}  // namespace mfi
