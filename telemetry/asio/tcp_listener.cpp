#include "telemetry/asio/tcp_listener.h"

#include <chrono>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "telemetry/socket_error_text.h"
#include "telemetry/tcp_line_framer.h"

namespace mfi {
namespace {

using boost::asio::ip::tcp;

constexpr int kListenBacklog = 5;
// What one turn takes from a connection. Lines are framed across reads, so a
// smaller read loses nothing, and a flooding sender waits for the next turn
// behind the frame timer and the other connections.
constexpr std::size_t kReadBytesPerTurn = 64 * 1024;
// How long accepting rests after a failure, such as running out of file
// descriptors, that would otherwise fail again at once.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

// The peer closed, orderly or with a reset, or the connection died on its
// way (Windows aborts one whose peer stopped answering): the connection ends
// without a word.
bool IsPeerClose(const boost::system::error_code& failure) {
  return failure == boost::asio::error::eof || failure == boost::asio::error::connection_reset ||
         failure == boost::asio::error::connection_aborted;
}

struct Connection {
  explicit Connection(tcp::socket accepted) : socket(std::move(accepted)) {}

  tcp::socket socket;
  TcpLineFramer framer;
};

}  // namespace

// The listening socket and its connections, for one time switched on. Every
// wait holds it, so that a wait that completes after the listener was
// switched off or destroyed finds its sockets closed and does nothing.
struct AsioTcpListener::Server : std::enable_shared_from_this<Server> {
  Server(boost::asio::io_context& io, ArrivalHandler onLineHandler, ErrorHandler onErrorHandler)
      : acceptor(io), retryTimer(io), onLine(std::move(onLineHandler)), onError(std::move(onErrorHandler)) {}

  void accept();
  void awaitBytes(const std::shared_ptr<Connection>& connection);
  void read(const std::shared_ptr<Connection>& connection);
  // A wait that failed: Windows reports a peer's reset there, before any read.
  void drop(const std::shared_ptr<Connection>& connection, const boost::system::error_code& failure);
  void release(const std::shared_ptr<Connection>& connection);
  void close();

  tcp::acceptor acceptor;
  boost::asio::steady_timer retryTimer;
  std::unordered_set<std::shared_ptr<Connection>> connections;
  // Copies: a handler may destroy the listener while it runs.
  ArrivalHandler onLine;
  ErrorHandler onError;
  // One buffer for every connection: each read is framed before the next.
  std::vector<char> readBuffer = std::vector<char>(kReadBytesPerTurn);
};

void AsioTcpListener::Server::accept() {
  acceptor.async_accept([self = shared_from_this()](const boost::system::error_code& failure, tcp::socket accepted) {
    if (!self->acceptor.is_open()) return;
    if (failure) {
      self->retryTimer.expires_after(kAcceptRetryPause);
      self->retryTimer.async_wait([self](const boost::system::error_code& cancelled) {
        if (!cancelled && self->acceptor.is_open()) self->accept();
      });
      return;
    }
    boost::system::error_code ignored;
    accepted.non_blocking(true, ignored);
    const auto connection = std::make_shared<Connection>(std::move(accepted));
    self->connections.insert(connection);
    self->awaitBytes(connection);
    self->accept();
  });
}

void AsioTcpListener::Server::awaitBytes(const std::shared_ptr<Connection>& connection) {
  connection->socket.async_wait(tcp::socket::wait_read,
                                [self = shared_from_this(), connection](const boost::system::error_code& failure) {
                                  if (!connection->socket.is_open()) return;
                                  if (failure) {
                                    self->drop(connection, failure);
                                    return;
                                  }
                                  self->read(connection);
                                });
}

void AsioTcpListener::Server::read(const std::shared_ptr<Connection>& connection) {
  boost::system::error_code failure;
  const std::size_t got = connection->socket.read_some(boost::asio::buffer(readBuffer), failure);
  if (failure == boost::asio::error::would_block) {
    awaitBytes(connection);
    return;
  }
  if (failure) {
    release(connection);
    if (!IsPeerClose(failure)) onError(SocketErrorText(failure.value(), "recv"));
    return;
  }
  connection->framer.feed(std::string_view(readBuffer.data(), got), [&](std::string_view line) {
    // A line's handler may have switched the listener off.
    if (connection->socket.is_open()) onLine(line);
  });
  if (connection->socket.is_open()) awaitBytes(connection);
}

void AsioTcpListener::Server::drop(const std::shared_ptr<Connection>& connection,
                                   const boost::system::error_code& failure) {
  release(connection);
  if (!IsPeerClose(failure)) onError(AsynchronousSocketErrorText(failure.value()));
}

void AsioTcpListener::Server::release(const std::shared_ptr<Connection>& connection) {
  boost::system::error_code ignored;
  connection->socket.close(ignored);
  connections.erase(connection);
}

void AsioTcpListener::Server::close() {
  boost::system::error_code ignored;
  acceptor.close(ignored);
  retryTimer.cancel();
  while (!connections.empty()) release(*connections.begin());
}

AsioTcpListener::AsioTcpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onLine,
                                 ErrorHandler onError, std::optional<std::string> address)
    : io_(io), port_(port), onLine_(std::move(onLine)), onError_(std::move(onError)), address_(std::move(address)) {}

AsioTcpListener::~AsioTcpListener() { setActive(false); }

bool AsioTcpListener::isActive() const { return server_ != nullptr; }

std::size_t AsioTcpListener::connectionCount() const { return server_ ? server_->connections.size() : 0; }

bool AsioTcpListener::setActive(bool active) {
  if (active == isActive()) return true;
  if (!active) {
    server_->close();
    server_.reset();
    return true;
  }
  auto server = std::make_shared<Server>(io_, onLine_, onError_);
  tcp::acceptor& acceptor = server->acceptor;
  boost::system::error_code failure;
  // Named by the call that failed, as the system's tools name it.
  const auto refuse = [&](const char* api) {
    onError_(SocketErrorText(failure.value(), api));
    return false;
  };
  boost::asio::ip::address_v4 address = boost::asio::ip::address_v4::any();
  if (address_) address = boost::asio::ip::make_address_v4(*address_, failure);
  if (failure) return refuse("bind");
  acceptor.open(tcp::v4(), failure);
  if (failure) return refuse("socket");
#if !defined(_WIN32)
  {
    // As servers here do: a port whose last connections are still closing
    // can be listened on again; without it, the bind tells. On Windows it
    // would let another program take the port beside this one.
    boost::system::error_code ignored;
    acceptor.set_option(tcp::acceptor::reuse_address(true), ignored);
  }
#endif
  acceptor.bind(tcp::endpoint(address, port_), failure);
  if (failure) return refuse("bind");
  acceptor.listen(kListenBacklog, failure);
  if (failure) return refuse("listen");
  server_ = std::move(server);
  server_->accept();
  return true;
}

}  // namespace mfi
