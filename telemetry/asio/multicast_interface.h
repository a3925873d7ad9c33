#pragma once
// Joining a multicast group on one network interface named as the system
// names it ("lo", "eth0"; on Windows the interface's own name, such as
// "ethernet_32768"), where Asio joins only by an interface's address.

#include <optional>
#include <string>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

namespace mfi {

// The system's index of the interface named `name`; none when there is none.
std::optional<unsigned> InterfaceIndexNamed(const std::string& name);

// Joins `group` on the interface with `interfaceIndex`; the system's error
// when it cannot.
boost::system::error_code JoinGroupOnInterface(boost::asio::ip::udp::socket& socket,
                                               const boost::asio::ip::address_v4& group, unsigned interfaceIndex);

}  // namespace mfi
