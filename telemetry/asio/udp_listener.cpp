#include "telemetry/asio/udp_listener.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <span>
#include <string_view>
#include <utility>

#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>

#include "telemetry/asio/multicast_interface.h"
#include "telemetry/socket_error_text.h"

namespace mfi {
namespace {

using boost::asio::ip::udp;

constexpr std::size_t kMaxDatagramBytes = 8192;
// Room for a burst that arrives while a frame holds the thread.
constexpr int kReceiveBufferBytes = 1 << 20;
// One turn's share of the thread; the rest waits for the socket to be
// reported ready again, after what else is ready, so that frames keep their
// pace under a flood.
constexpr std::chrono::nanoseconds kTurnTime{2'000'000};
constexpr int kTurnDatagrams = 1000;

#if defined(_WIN32)
// Windows lets a socket that asks for it take a port bound without sharing;
// this one refuses to share its port at all.
using ExclusiveAddressUse = boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
#endif

// Takes the next waiting datagram into `buffer` and returns its length. One
// longer than the buffer must not pass for a whole one: Windows fails its
// receive (WSAEMSGSIZE), but Asio reports that as a success with a part of
// it, so there the system's own call is made. Elsewhere the part that fits
// is returned; a buffer one byte longer than any datagram taken shows that
// it was longer.
std::size_t ReceiveDatagram(udp::socket& socket, std::span<char> buffer, boost::system::error_code& failure) {
#if defined(_WIN32)
  const int capacity = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
  const int received = ::recv(socket.native_handle(), buffer.data(), capacity, 0);
  if (received == SOCKET_ERROR) {
    failure.assign(WSAGetLastError(), boost::system::system_category());
    return 0;
  }
  failure.clear();
  return static_cast<std::size_t>(received);
#else
  return socket.receive(boost::asio::buffer(buffer.data(), buffer.size()), 0, failure);
#endif
}

}  // namespace

// Owns the bound socket. Every wait holds it, so that a wait that completes
// after the listener was switched off or destroyed finds the socket closed
// and does nothing.
struct AsioUdpListener::Receiver : std::enable_shared_from_this<Receiver> {
  Receiver(boost::asio::io_context& io, ArrivalHandler handler) : socket(io), onDatagram(std::move(handler)) {}

  void awaitDatagrams();
  void turn();

  udp::socket socket;
  // A copy: the handler may destroy the listener while it runs.
  ArrivalHandler onDatagram;
  // One byte more than a datagram may hold, so that a longer one shows.
  std::array<char, kMaxDatagramBytes + 1> buffer{};
};

void AsioUdpListener::Receiver::awaitDatagrams() {
  socket.async_wait(udp::socket::wait_read, [self = shared_from_this()](const boost::system::error_code& failure) {
    if (!failure && self->socket.is_open()) self->turn();
  });
}

void AsioUdpListener::Receiver::turn() {
  const auto end = std::chrono::steady_clock::now() + kTurnTime;
  for (int taken = 0; taken < kTurnDatagrams && std::chrono::steady_clock::now() < end; ++taken) {
    if (!socket.is_open()) return;
    boost::system::error_code failure;
    const std::size_t size = ReceiveDatagram(socket, buffer, failure);
    if (failure == boost::asio::error::would_block) break;
    // A failed receive or an oversized datagram is dropped without a word.
    if (failure || size > kMaxDatagramBytes) continue;
    onDatagram(std::string_view(buffer.data(), size));
  }
  if (socket.is_open()) awaitDatagrams();
}

AsioUdpListener::AsioUdpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onDatagram,
                                 ErrorHandler onError, std::optional<std::string> address)
    : io_(io), port_(port), onDatagram_(std::move(onDatagram)), onError_(std::move(onError)),
      address_(std::move(address)) {}

AsioUdpListener::AsioUdpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onDatagram,
                                 ErrorHandler onError, const MulticastGroup& group)
    : io_(io), port_(port), onDatagram_(std::move(onDatagram)), onError_(std::move(onError)), group_(group) {}

AsioUdpListener::~AsioUdpListener() { setActive(false); }

bool AsioUdpListener::isActive() const { return receiver_ != nullptr; }

bool AsioUdpListener::setActive(bool active) {
  if (active == isActive()) return true;
  if (!active) {
    boost::system::error_code ignored;
    receiver_->socket.close(ignored);
    receiver_.reset();
    return true;
  }
  receiver_ = bind();
  if (receiver_ == nullptr) return false;
  receiver_->awaitDatagrams();
  return true;
}

std::shared_ptr<AsioUdpListener::Receiver> AsioUdpListener::bind() {
  auto receiver = std::make_shared<Receiver>(io_, onDatagram_);
  udp::socket& socket = receiver->socket;
  boost::system::error_code failure;
  boost::asio::ip::address_v4 address = boost::asio::ip::address_v4::any();
  if (address_) address = boost::asio::ip::make_address_v4(*address_, failure);
  if (!failure) socket.open(udp::v4(), failure);
  // Sharing the port would let a second listener bind beside the first one;
  // members of a group share it on purpose, each receiving every datagram.
  if (!failure && group_) socket.set_option(udp::socket::reuse_address(true), failure);
#if defined(_WIN32)
  if (!failure && !group_) socket.set_option(ExclusiveAddressUse(true), failure);
#endif
  if (!failure) socket.bind(udp::endpoint(address, port_), failure);
  if (!failure) socket.non_blocking(true, failure);
  if (failure) {
    onError_(kUdpBindErrorText);
    return nullptr;
  }
  // A smaller buffer than asked for still receives; the system may cap it.
  boost::system::error_code ignored;
  socket.set_option(udp::socket::receive_buffer_size(kReceiveBufferBytes), ignored);
  if (!group_) return receiver;

  const auto refuse = [&](const std::string& reason) -> std::shared_ptr<Receiver> {
    onError_(MulticastJoinErrorText(group_->address, reason));
    return nullptr;
  };
  const boost::asio::ip::address_v4 groupAddress = boost::asio::ip::make_address_v4(group_->address, failure);
  if (failure) return refuse(failure.message());
  if (group_->interfaceName.empty()) {
    socket.set_option(boost::asio::ip::multicast::join_group(groupAddress), failure);
    if (!failure) return receiver;
    std::string reason = failure.message();
    if (failure == boost::asio::error::no_such_device) reason += NoRouteToGroupAdvice(group_->address);
    return refuse(reason);
  }
  const std::optional<unsigned> interfaceIndex = InterfaceIndexNamed(group_->interfaceName);
  if (!interfaceIndex) return refuse(UnknownInterfaceText(group_->interfaceName));
  failure = JoinGroupOnInterface(socket, groupAddress, *interfaceIndex);
  if (failure) return refuse(failure.message());
  return receiver;
}

}  // namespace mfi
