#pragma once
// One browser's stream. It is sent the newest frame whenever its connection
// can take it: a browser that falls behind skips the frames it missed and is
// never sent a backlog. It may send only a few small messages; one that says
// more, sends frames too large or sends control frames in a flood is cut off.

#include <chrono>
#include <memory>
#include <optional>

#include "web/beast_types.h"
#include "web/server_core.h"

namespace mfi {

// Counts what a browser sends in each second against a bound.
class EventsPerSecond {
 public:
  explicit EventsPerSecond(int bound) : bound_(bound) {}
  // Counts one more; false once the current second has had more than the bound.
  bool count(std::chrono::steady_clock::time_point now) {
    if (now - secondStarted_ >= std::chrono::seconds(1)) {
      secondStarted_ = now;
      counted_ = 0;
    }
    return ++counted_ <= bound_;
  }

 private:
  int bound_;
  std::chrono::steady_clock::time_point secondStarted_{};
  int counted_ = 0;
};

class StreamConnection : public std::enable_shared_from_this<StreamConnection> {
 public:
  StreamConnection(ServerCore& server, tcp::socket socket);
  ~StreamConnection();

  // Completes the WebSocket handshake `request` asked for.
  void start(http::request<http::empty_body> request);

  // A newer frame was published.
  void frameReady();
  // Sends the keep-alive when nothing was sent for its interval.
  void keepAliveIfQuiet(std::chrono::steady_clock::time_point now);

 private:
  void accepted(ErrorCode error);
  void refuse();
  void readFromBrowser();
  void messageRead(ErrorCode error);
  void controlFrameArrived();
  // Cuts the connection off, without a closing handshake (its browser is
  // not one that takes part in it), once Beast's reading has returned.
  void cutOffSoon();
  void sendWhatIsDue();
  void write(OutgoingMessage message);
  // Whether the connection holds more than its bound of bytes not yet sent.
  bool backedUp();

  ServerCore& server_;
  websocket::stream<TcpStream> socket_;
  beast::flat_buffer received_;
  std::shared_ptr<const StreamFrame> lastSent_;
  std::optional<OutgoingMessage> writing_;
  bool fed_ = false;
  bool waitingToDrain_ = false;
  bool ending_ = false;
  bool cutOffPosted_ = false;
  std::chrono::steady_clock::time_point lastWrite_;
  EventsPerSecond controlFrames_;
};

}  // namespace mfi
