#include "telemetry/asio/multicast_interface.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#else
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace mfi {
namespace {

// IPv4 membership of a group on an interface given by its index: Linux takes
// the index in ip_mreqn; Windows takes it in place of the interface's address
// (as 0.0.0.index), in ip_mreq.
class MembershipOnInterface {
 public:
  MembershipOnInterface(const boost::asio::ip::address_v4& group, unsigned interfaceIndex) : request_{} {
    request_.imr_multiaddr.s_addr = htonl(group.to_uint());
#if defined(_WIN32)
    request_.imr_interface.s_addr = htonl(interfaceIndex);
#else
    request_.imr_ifindex = static_cast<int>(interfaceIndex);
#endif
  }

  template <typename Protocol>
  int level(const Protocol&) const { return IPPROTO_IP; }
  template <typename Protocol>
  int name(const Protocol&) const { return IP_ADD_MEMBERSHIP; }
  template <typename Protocol>
  const void* data(const Protocol&) const { return &request_; }
  template <typename Protocol>
  std::size_t size(const Protocol&) const { return sizeof request_; }

 private:
#if defined(_WIN32)
  ip_mreq request_;
#else
  ip_mreqn request_;
#endif
};

}  // namespace

std::optional<unsigned> InterfaceIndexNamed(const std::string& name) {
  const unsigned index = ::if_nametoindex(name.c_str());
  if (index == 0) return std::nullopt;
  return index;
}

boost::system::error_code JoinGroupOnInterface(boost::asio::ip::udp::socket& socket,
                                               const boost::asio::ip::address_v4& group, unsigned interfaceIndex) {
  boost::system::error_code failure;
  socket.set_option(MembershipOnInterface(group, interfaceIndex), failure);
  return failure;
}

}  // namespace mfi
