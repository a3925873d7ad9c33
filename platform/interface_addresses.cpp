/*
 * Lists the IPv4 addresses of this computer's active, non-loopback interfaces, with one
 * implementation for Windows and one for the other systems. Both walk a linked list owned by the
 * system call's result, filter it by state and family, and turn each address into text through
 * AddressText. A failed query gives an empty list, not an error.
 */
#include "platform/interface_addresses.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

#include <array>
#include <cstdint>
#include <memory>

namespace mfi {
namespace {

std::string AddressText(const in_addr& address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  return inet_ntop(AF_INET, &address, text.data(), text.size()) != nullptr ? std::string(text.data()) : std::string();
}

}  // namespace

#ifdef _WIN32
std::vector<std::string> NetworkInterfaceAddresses() {
  // Enough for a few dozen adapters; the system says when it needs more.
  ULONG size = 16 * 1024;
  std::unique_ptr<std::uint8_t[]> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // A buffer that is too small makes the call write the needed size into `size`, which the next
  // round allocates. Adapters can appear between two calls, so one retry may not be enough; after
  // three attempts the result is an empty list.
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer = std::make_unique<std::uint8_t[]>(size);
    result = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                  nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
  }
  std::vector<std::string> addresses;
  if (result != NO_ERROR) return addresses;
  // The entries and the addresses they point to lie inside `buffer`, which must therefore live
  // until the walk ends.
  for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()); adapter != nullptr; adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != AF_INET) continue;
      const std::string text = AddressText(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
      if (!text.empty()) addresses.push_back(text);
    }
  }
  return addresses;
}
#else
std::vector<std::string> NetworkInterfaceAddresses() {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs gives an entry for each address of an interface, in other families too, and
    // ifa_addr may be null.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const std::string text = AddressText(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
    if (!text.empty()) addresses.push_back(text);
  }
  // Frees the whole list; the texts collected above are copies.
  freeifaddrs(interfaces);
  return addresses;
}
#endif

}  // namespace mfi
