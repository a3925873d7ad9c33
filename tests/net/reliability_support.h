#pragma once
// What the reliability tests need beside the listener fixture: frames of the
// flight page on the recording canvas, run and reported as the display's
// frame loop does; plain blocking loopback connections for sender threads;
// and the process's memory: its resident set and its heap in use.

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "display/display_setup.h"
#include "display/flight_page.h"
#include "app/frame_pace.h"
#include "display/frame.h"
#include "display/page_context.h"
#include "display/canvas.h"
#include "telemetry/flight_state.h"

namespace mfi::test {

enum class FrameOutcome {
  kComplete,  // ended, nothing reported
  kReported,  // stopped without an end and reported exactly one error
  kBroken,    // anything else
};

inline void PrintTo(FrameOutcome outcome, std::ostream* out) {
  switch (outcome) {
    case FrameOutcome::kComplete: *out << "complete"; return;
    case FrameOutcome::kReported: *out << "reported"; return;
    case FrameOutcome::kBroken: *out << "broken"; return;
  }
}

// The flight page as the display sets it up, listed on a canvas,
// with the display's pause before each frame only when the test wants the
// frames' pace.
class FrameRig {
 public:
  FrameRig(FlightState& state, bool pauses) : sprites_(startUp(canvas_)), page_{state, canvas_, sprites_},
                                                pauses_(pauses) {}

  // One frame; an error ends its list, as the frame loop passes it to the
  // error report.
  FrameOutcome run() {
    if (pauses_) std::this_thread::sleep_for(kFramePause);
    DrawFrame(page_, kFlightPage);
    return outcome();
  }

  const std::vector<DrawOp>& ops() const { return canvas_.list().ops; }

 private:
  static FlightPageSprites startUp(Canvas& canvas) {
    return StartFlightPage(canvas);
  }

  FrameOutcome outcome() const {
    const std::vector<DrawOp>& ops = canvas_.list().ops;
    std::size_t ends = 0;
    std::size_t reports = 0;
    for (const DrawOp& op : ops) {
      ends += std::holds_alternative<EndOp>(op) ? 1 : 0;
      reports += std::holds_alternative<ErrorOp>(op) ? 1 : 0;
    }
    if (ops.empty()) return FrameOutcome::kBroken;
    if (ends == 1 && reports == 0 && std::holds_alternative<EndOp>(ops.back())) return FrameOutcome::kComplete;
    if (ends == 0 && reports == 1 && std::holds_alternative<ErrorOp>(ops.back())) return FrameOutcome::kReported;
    return FrameOutcome::kBroken;
  }

  Canvas canvas_;
  FlightPageSprites sprites_;
  PageContext page_;
  bool pauses_;
};

// A blocking loopback TCP connection for a sender thread. Connecting and
// sending give up after a bounded time, so a stalled reader cannot hang a test.
class PlainConnection {
 public:
  static constexpr std::chrono::seconds kGiveUpAfter{10};

  explicit PlainConnection(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) return;
    // Linux applies the send timeout to connect() as well.
    const timeval limit{kGiveUpAfter.count(), 0};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  PlainConnection(PlainConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  PlainConnection(const PlainConnection&) = delete;
  PlainConnection& operator=(const PlainConnection&) = delete;
  PlainConnection& operator=(PlainConnection&&) = delete;
  ~PlainConnection() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool connected() const { return fd_ >= 0; }

  // Writes all of `bytes`; false when the connection failed or stalled.
  bool send(std::string_view bytes) {
    while (!bytes.empty() && fd_ >= 0) {
      const ssize_t written = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return bytes.empty();
  }

  // Ends the connection with a reset instead of an orderly close, as a sender that crashes does.
  void reset() {
    if (fd_ < 0) return;
    const linger abortive{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the heap bytes in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap bytes the process holds. The resident set does not tell them:
// the allocator keeps freed pages for reuse, and AddressSanitizer keeps
// freed blocks in a quarantine.
inline std::size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
}

// The most heap the process held at the samples since the last restart().
class HeapWatch {
 public:
  void restart() { start_ = peak_ = HeapBytesInUse(); }
  void sample() { peak_ = std::max(peak_, HeapBytesInUse()); }
  std::size_t start() const { return start_; }
  std::size_t peak() const { return peak_; }

 private:
  std::size_t start_ = 0;
  std::size_t peak_ = 0;
};

inline double Mebibytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace mfi::test
