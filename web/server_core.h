#pragma once
// The browser server's insides, all on its one thread: the listening
// socket, the connections, and the newest frame with the messages that
// bring each browser to it. Connections reach one another only through here.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "web/beast_types.h"
#include "web/browser_server.h"
#include "web/host_check.h"

namespace mfi {

class PageConnection;
class StreamConnection;

// A message's bytes and what keeps them alive while they are written.
struct OutgoingMessage {
  std::shared_ptr<const void> owner;
  std::string_view bytes;
};

class ServerCore {
 public:
  using PageConnections = std::list<std::weak_ptr<PageConnection>>;

  ServerCore(BrowserServerOptions options, ServedFiles files);
  ~ServerCore();

  std::optional<std::string> start();
  std::uint16_t port() const { return port_; }
  void publish(std::shared_ptr<const StreamFrame> frame);
  int streamCount() const { return streamCount_.load(); }
  int pageConnectionCount() const { return pageConnectionCount_.load(); }

  // For the connections, on the server's thread.
  const BrowserServerOptions& options() const { return options_; }
  const ServedFiles& files() const { return files_; }
  const HostCheck& hostCheck() const { return hostCheck_; }

  // Whether a browser whose stream has just opened may be fed.
  bool admitStream(const std::shared_ptr<StreamConnection>& stream);
  void forgetStream(const StreamConnection* stream);
  // The place of a connection that is not a stream in the order of their
  // last activity; it leaves that order when it ends.
  void markActive(PageConnections::iterator place);
  void forgetPageConnection(PageConnections::iterator place);

  // Whether a browser last sent `shown` has a newer frame to get.
  bool hasNewerThan(const std::shared_ptr<const StreamFrame>& shown) const { return latest_ && shown != latest_; }
  const std::shared_ptr<const StreamFrame>& latest() const { return latest_; }
  // What brings a browser last sent `shown` (null: nothing) to the newest
  // frame; none when it would look the same.
  std::optional<OutgoingMessage> messageBringing(const std::shared_ptr<const StreamFrame>& shown);
  std::optional<OutgoingMessage> keepAliveMessage() const;

 private:
  void accept();
  void accepted(tcp::socket socket);
  // Makes room for one more connection that is not a stream; false when
  // every one there is busy.
  bool makeRoomForPageConnection();
  void takePublishedFrame();
  // The streams, held while they are told something: one may end meanwhile.
  std::vector<std::shared_ptr<StreamConnection>> liveStreams() const;
  void keepAliveLater();

  BrowserServerOptions options_;
  ServedFiles files_;
  HostCheck hostCheck_;
  std::shared_ptr<const std::string> keepAlive_;

  // Before the I/O context: connections it destroys with their handlers
  // still leave these lists and counts.
  PageConnections pageConnections_;
  std::vector<std::weak_ptr<StreamConnection>> streams_;
  std::shared_ptr<const StreamFrame> latest_;
  // Change messages to `latest_`, one for each frame some browser was last sent.
  std::vector<std::pair<std::shared_ptr<const StreamFrame>, std::shared_ptr<const std::optional<std::string>>>>
      changesToLatest_;

  std::atomic<int> streamCount_{0};
  std::atomic<int> pageConnectionCount_{0};
  // The newest frame published and not taken yet by the server's thread,
  // which is woken once for however many arrive meanwhile.
  std::mutex publishedMutex_;
  std::shared_ptr<const StreamFrame> published_;
  bool wakePosted_ = false;

  asio::io_context context_{1};
  tcp::acceptor acceptor_{context_};
  asio::steady_timer acceptPause_{context_};
  asio::steady_timer keepAliveTimer_{context_};
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace mfi
