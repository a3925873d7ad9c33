/*
 * Runs the server's network work on one thread: it accepts connections, keeps the lists of pages
 * and streams, and hands streams the newest frame. Handlers run one after another on that thread,
 * so the lists need no lock. publish() comes from outside; it leaves the frame under a mutex and
 * posts takePublishedFrame(), which tells each live stream. The lists hold weak pointers, so being
 * listed does not keep a connection alive.
 */
#include "web/server_core.h"

#include <boost/asio/ip/host_name.hpp>

#include <algorithm>

#include "web/page_connection.h"
#include "web/socket_platform.h"
#include "web/stream_connection.h"

namespace mfi {

namespace {

// After the program ran out of descriptors, the next accept waits this long
// rather than failing again at once.
constexpr auto kAcceptPause = std::chrono::milliseconds(250);

// On failure the name is empty, and HostCheck then adds no name for this computer.
std::string ComputerName() {
  ErrorCode error;
  std::string name = asio::ip::host_name(error);
  return error ? std::string() : name;
}

template <typename Weak>
void DropExpired(std::vector<Weak>& list) {
  std::erase_if(list, [](const Weak& weak) { return weak.expired(); });
}

}  // namespace

// options is moved from first, so the others read options_, which must therefore be declared
// before hostCheck_ and keepAlive_.
ServerCore::ServerCore(BrowserServerOptions options, ServedFiles files)
    : options_(std::move(options)),
      files_(std::move(files)),
      hostCheck_(ComputerName(), options_.addedHostNames),
      keepAlive_(std::make_shared<const std::string>(options_.keepAliveMessage)) {}

// stop() lets a running handler finish and starts no more; join() then waits for it, so no handler
// touches members being destroyed. The thread is not joinable if start() failed or was never
// called.
ServerCore::~ServerCore() {
  context_.stop();
  if (thread_.joinable()) thread_.join();
}

std::optional<std::string> ServerCore::start() {
  ErrorCode error;
  const asio::ip::address address = asio::ip::make_address(options_.address, error);
  if (error) return "not an address: " + options_.address;
  const tcp::endpoint endpoint(address, options_.port);
  acceptor_.open(endpoint.protocol(), error);
  if (!error) {
    AllowListeningAgainAtOnce(acceptor_);
    acceptor_.bind(endpoint, error);
  }
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) return error.message();
  // Asked of the socket because port 0 in the options lets the system choose one.
  port_ = acceptor_.local_endpoint(error).port();
  accept();
  keepAliveLater();
  // Started last: run() returns at once when it has no work, so the first accept must already be
  // pending.
  thread_ = std::thread([this] { context_.run(); });
  return std::nullopt;
}

void ServerCore::publish(std::shared_ptr<const StreamFrame> frame) {
  std::lock_guard lock(publishedMutex_);
  published_ = std::move(frame);
  // One posted wake-up is enough however many frames arrive before it runs: of three published
  // meanwhile, the handler takes the third, and the other two are never sent.
  if (wakePosted_) return;
  wakePosted_ = true;
  asio::post(context_, [this] { takePublishedFrame(); });
}

void ServerCore::accept() {
  acceptor_.async_accept([this](ErrorCode error, tcp::socket socket) {
    // Only an aborted accept ends the chain; after any other outcome accept() is called again, at
    // once or after the pause.
    if (error == asio::error::operation_aborted) return;
    if (error) {
      acceptPause_.expires_after(kAcceptPause);
      acceptPause_.async_wait([this](ErrorCode paused) {
        if (!paused) accept();
      });
      return;
    }
    accepted(std::move(socket));
    accept();
  });
}

void ServerCore::accepted(tcp::socket socket) {
  // Returning here or on the next line destroys the socket, which closes the new connection
  // unanswered.
  if (LeavesTooFewDescriptors(socket.native_handle(), options_.descriptorReserve)) return;
  if (!makeRoomForPageConnection()) return;
  ErrorCode ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  auto connection = std::make_shared<PageConnection>(*this, std::move(socket));
  pageConnections_.push_back(connection);
  pageConnectionCount_ = static_cast<int>(pageConnections_.size());
  // The connection is listed before it starts because it keeps its own iterator. That is valid
  // while others come and go, as list iterators survive changes to other elements.
  connection->start(std::prev(pageConnections_.end()));
}

// The list runs from least to most recently active, so the first idle entry from the front has
// waited longest. When none is idle, the newcomer is turned away rather than a request cut short.
bool ServerCore::makeRoomForPageConnection() {
  if (pageConnections_.size() < static_cast<std::size_t>(options_.pageConnectionLimit)) return true;
  const auto idlest = std::find_if(pageConnections_.begin(), pageConnections_.end(),
                                   [](const std::weak_ptr<PageConnection>& weak) {
                                     const std::shared_ptr<PageConnection> connection = weak.lock();
                                     return connection && connection->idle();
                                   });
  if (idlest == pageConnections_.end()) return false;
  // close() removes the entry before it returns, so with a limit of 64 the list is at 63 when the
  // newcomer is added. idlest is invalid afterwards.
  idlest->lock()->close();
  return true;
}

void ServerCore::markActive(PageConnections::iterator place) {
  // splice moves the node itself, so the iterator the connection holds stays valid.
  pageConnections_.splice(pageConnections_.end(), pageConnections_, place);
}

void ServerCore::forgetPageConnection(PageConnections::iterator place) {
  pageConnections_.erase(place);
  pageConnectionCount_ = static_cast<int>(pageConnections_.size());
}

bool ServerCore::admitStream(const std::shared_ptr<StreamConnection>& stream) {
  // Streams already gone must not take up places under the limit.
  DropExpired(streams_);
  if (streams_.size() >= static_cast<std::size_t>(options_.streamLimit)) return false;
  streams_.push_back(stream);
  streamCount_ = static_cast<int>(streams_.size());
  return true;
}

void ServerCore::forgetStream(const StreamConnection* stream) {
  std::erase_if(streams_, [stream](const std::weak_ptr<StreamConnection>& weak) {
    // A stream being destroyed has already expired and can no longer be matched by its pointer, so
    // expired entries go too.
    return weak.expired() || weak.lock().get() == stream;
  });
  streamCount_ = static_cast<int>(streams_.size());
}

// Returns owning pointers in a list of their own, so a stream that ends while the caller loops can
// be erased from streams_ without upsetting the loop.
std::vector<std::shared_ptr<StreamConnection>> ServerCore::liveStreams() const {
  std::vector<std::shared_ptr<StreamConnection>> live;
  for (const std::weak_ptr<StreamConnection>& weak : streams_) {
    if (std::shared_ptr<StreamConnection> stream = weak.lock()) live.push_back(std::move(stream));
  }
  return live;
}

void ServerCore::takePublishedFrame() {
  {
    std::lock_guard lock(publishedMutex_);
    latest_ = std::move(published_);
    wakePosted_ = false;
  }
  // The cached changes lead to the previous frame and would be wrong for the new one.
  changesToLatest_.clear();
  for (const std::shared_ptr<StreamConnection>& stream : liveStreams()) stream->frameReady();
}

// Gives what takes a browser from shown to the newest frame: nothing if it has it, the whole
// message if it has no frame yet, otherwise the change. Changes are cached by starting frame, so
// ten browsers showing the same one cost one encoding. Each entry holds its starting frame, so
// that address cannot be reused by another frame while cached.
std::optional<OutgoingMessage> ServerCore::messageBringing(const std::shared_ptr<const StreamFrame>& shown) {
  if (!latest_ || shown == latest_) return std::nullopt;
  if (!shown) return OutgoingMessage{latest_, latest_->wholeMessage()};
  auto cached = std::find_if(changesToLatest_.begin(), changesToLatest_.end(),
                             [&shown](const auto& entry) { return entry.first == shown; });
  if (cached == changesToLatest_.end()) {
    changesToLatest_.emplace_back(shown, std::make_shared<const std::optional<std::string>>(latest_->changeMessage(*shown)));
    cached = std::prev(changesToLatest_.end());
  }
  const std::shared_ptr<const std::optional<std::string>>& change = cached->second;
  // The frames differ as objects but draw the same; this result is cached as well.
  if (!*change) return std::nullopt;
  return OutgoingMessage{change, **change};
}

std::optional<OutgoingMessage> ServerCore::keepAliveMessage() const {
  if (keepAlive_->empty()) return std::nullopt;
  return OutgoingMessage{keepAlive_, *keepAlive_};
}

// Starts the timer again after each check. An interval of 1000 ms gives a check every 250 ms; with
// no message set, the timer never starts.
void ServerCore::keepAliveLater() {
  if (options_.keepAliveMessage.empty()) return;
  // Checked four times an interval, so none is quiet much past it.
  keepAliveTimer_.expires_after(options_.keepAliveInterval / 4);
  keepAliveTimer_.async_wait([this](ErrorCode error) {
    if (error) return;
    const auto now = std::chrono::steady_clock::now();
    for (const std::shared_ptr<StreamConnection>& stream : liveStreams()) stream->keepAliveIfQuiet(now);
    keepAliveLater();
  });
}

}  // namespace mfi
