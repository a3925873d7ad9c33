#pragma once
// The server that feeds browser displays: the page and the files it loads,
// and the stream of frames it draws. It runs on a thread of its own; the
// frame loop hands it each finished frame and never waits for it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/drawing_values.h"
#include "web/served_files.h"
#include "web/stream_frame.h"

namespace mfi {

// The path of the stream the page opens as a WebSocket.
inline constexpr const char* kFrameStreamPath = "/stream";

// Where the page says which part of the surface it shows.
inline constexpr const char* kShownAreaPath = "/view.json";

// A part of the drawing surface, in its pixels.
struct SurfaceArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct BrowserServerOptions {
  std::string address = "0.0.0.0";
  std::uint16_t port = 0;  // 0: any free port
  // Browsers fed at once; one more is told why it is not and closed.
  int streamLimit = 16;
  // Connections that are not streams (browsers loading the page and its
  // files); past it the one idle longest makes way.
  int pageConnectionLimit = 64;
  // How long a connection that is not a stream may wait for its next
  // request, and how long a response may take to go out.
  std::chrono::milliseconds idleTimeout{15'000};
  std::chrono::milliseconds responseTimeout{60'000};
  // A stream whose browser sends nothing for this long, not even the answer
  // to a ping sent half-way, is closed.
  std::chrono::milliseconds streamSilenceTimeout{30'000};
  // Sent to a browser that was sent nothing for `keepAliveInterval`, so it
  // can tell a still picture from a lost connection; empty: nothing.
  std::string keepAliveMessage;
  std::chrono::milliseconds keepAliveInterval{1'000};
  // A browser whose connection holds more than this, not sent yet, is sent
  // nothing more until it drains; then it gets the newest frame.
  std::size_t unsentBytesLimit = 4'096;
  // Off by default: compressing each browser's stream of its own cost the
  // display about twice the CPU each browser adds, where a real flight's
  // lists take only about 22 kB a second uncompressed.
  bool compressStream = false;
  // Host names answered beside addresses, "localhost" and this computer's.
  std::vector<std::string> addedHostNames;
  // Descriptors left to the rest of the program, however many connect.
  std::size_t descriptorReserve = 64;
  // The part of the surface every browser shows, letterboxed to its own
  // proportions: the whole surface, or the screen inside the bezel alone.
  SurfaceArea shownArea{0, 0, kSurfaceWidth, kSurfaceHeight};
};

class ServerCore;

class BrowserServer {
 public:
  // Serves `files`, and at kShownAreaPath the shown area as the page reads it.
  BrowserServer(BrowserServerOptions options, ServedFiles files);
  // Closes every connection and ends the server's thread.
  ~BrowserServer();

  BrowserServer(const BrowserServer&) = delete;
  BrowserServer& operator=(const BrowserServer&) = delete;

  // Listens and starts serving (once); the reason when it cannot listen.
  std::optional<std::string> start();

  // The port served on, once started.
  std::uint16_t port() const;

  // Makes `frame` the newest; each browser is sent it as soon as its
  // connection can take it. Returns at once, from any thread.
  void publish(std::shared_ptr<const StreamFrame> frame);

  // Browsers fed now, and connections that are not streams.
  int streamCount() const;
  int pageConnectionCount() const;

 private:
  std::unique_ptr<ServerCore> core_;
};

}  // namespace mfi
