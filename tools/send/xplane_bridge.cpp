/*
 * Runs one loop that keeps X-Plane subscribed and passes its values on. Each turn sends the
 * requests that are due and a finished line if there is one, then sleeps until the session's next
 * due time or an arrival, and feeds what arrived back into the session. The session decides on
 * timing and content; this code does the input and output.
 */
#include "tools/send/xplane_bridge.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/send/xplane_map_path.h"
#include "tools/send/line_sender.h"
#include "tools/send/rref_packets.h"
#include "tools/send/send_modes.h"
#include "tools/send/socket_io.h"
#include "platform/stop_request.h"
#include "tools/send/xplane_session.h"

namespace mfi::send {
namespace {

using Clock = XPlaneSession::Clock;

// More than a UDP datagram can carry, so none is cut short.
constexpr std::size_t kMaxDatagramBytes = 65536;
// Datagrams read in one turn, so that a flood cannot starve the sending.
constexpr int kReadsPerTurn = 64;

}  // namespace

void runXPlaneBridge(const SendOptions& options) {
  const std::string mapFile = options.mapFile.empty() ? defaultXPlaneMap().string() : options.mapFile;
  XPlaneSession session(readDatarefMap(mapFile));
  if (session.datarefs().empty()) throw MapError(mapFile + ": no row names a dataref");
  // Without --seconds the loop has no end of its own, though the sender below still gets a
  // deadline.
  const std::optional<Clock::time_point> end =
      options.seconds ? std::optional(giveUpWaitingAt(options)) : std::nullopt;
  LineSender sender(options.transport, options.destinations, giveUpWaitingAt(options));
  const NetworkAddress xplane = resolve(options.xplane.host, options.xplane.port);
  const Socket socket = openUdpSocket(xplane);
  CatchStopRequests();
  std::fprintf(stderr, "mfi-send: asking X-Plane at %s for %zu datarefs from %s; Ctrl+C stops\n", xplane.text.c_str(),
               session.datarefs().size(), mapFile.c_str());

  std::array<char, kMaxDatagramBytes> buffer{};
  bool heard = false;
  while (!StopRequested() && (!end || Clock::now() < *end)) {
    const std::vector<std::string> requests = session.requestsDue(Clock::now());
    if (!requests.empty() && heard) std::fprintf(stderr, "mfi-send: X-Plane is silent; subscribing again\n");
    if (!requests.empty()) heard = false;
    for (const std::string& request : requests) sendDatagram(socket, xplane, request);
    if (const std::optional<std::string> line = session.lineDue(Clock::now())) sender.send(*line);

    const Clock::time_point wakeAt = end ? std::min(session.nextDue(), *end) : session.nextDue();
    // Rounded up, as 0.4 ms cut to 0 would make the loop spin until the due time.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now());
    if (!waitReadable({&socket}, wait)[0]) continue;
    for (int i = 0; i < kReadsPerTurn; ++i) {
      const Received received = receiveSome(socket, buffer);
      if (received.status != Received::Status::Bytes) break;
      session.receive(std::string_view(buffer.data(), received.size), Clock::now());
      if (!heard) std::fprintf(stderr, "mfi-send: X-Plane answers\n");
      heard = true;
    }
  }
  // A rate of 0 ends a subscription; the indexes must be the ones it was made with.
  for (std::size_t index = 0; index < session.datarefs().size(); ++index) {
    sendDatagram(socket, xplane, rrefRequest(0, static_cast<std::int32_t>(index), session.datarefs()[index]));
  }
}

}  // namespace mfi::send
