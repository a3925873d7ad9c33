/*
 * Delivers each line to a list of displays, as datagrams or over one TCP connection each. A TCP
 * display moves from Idle through Connecting to Connected in keepConnecting, and a failed write
 * sends it back to Idle through lose. The constructor repeats that step until a display is reached
 * or time runs out; afterwards send repeats it without waiting before each line. Reconnecting
 * therefore has no thread of its own and advances only while lines are being sent.
 */
#include "tools/send/line_sender.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace mfi::send {
namespace {

// Counted from the start of an attempt, not from its failure: one that took longer than this to
// fail is repeated at the next call.
constexpr std::chrono::milliseconds kConnectRetry{500};
// How long the start waits for a connection under way to be settled, so that
// displays that listen from the start all receive the first line.
constexpr std::chrono::milliseconds kSettleWait{50};
constexpr std::chrono::milliseconds kSettlePatience{1000};
constexpr std::string_view kTcpLineEnd = "\r\n";

}  // namespace

LineSender::LineSender(Transport transport, const std::vector<Destination>& destinations, Clock::time_point giveUpAt)
    : transport_(transport) {
  for (const Destination& destination : destinations) {
    Display& display = displays_.emplace_back();
    display.address = resolve(destination.host, destination.port);
    if (transport == Transport::Udp) {
      display.socket = openUdpSocket(display.address);
    } else if (isMulticastGroup(display.address)) {
      throw IoError(display.address.text + " is a multicast group, which only UDP reaches: send with --udp");
    }
  }
  if (transport == Transport::Udp) return;
  const Clock::time_point start = Clock::now();
  bool told = false;
  while (true) {
    const Clock::time_point now = Clock::now();
    for (Display& display : displays_) keepConnecting(display, now, kSettleWait);
    // A refused display is Idle again and counts as settled. With one display connected and one
    // refused, the first round ends the wait; only attempts still pending use up the patience.
    const bool settled = count(Link::Connecting) == 0 || Clock::now() - start >= kSettlePatience;
    if (count(Link::Connected) > 0 && settled) break;
    if (now >= giveUpAt) {
      if (count(Link::Connected) > 0) break;
      throw IoError("nothing listens on TCP " + notConnected() + "; is the display running, with this port and transport?");
    }
    if (count(Link::Connecting) > 0) continue;  // the next round waits for the attempts under way
    if (!told) {
      std::fprintf(stderr, "mfi-send: waiting for a display to listen on TCP %s\n", notConnected().c_str());
      told = true;
    }
    // The check above leaves giveUpAt after now, so the sleep is positive, and capping it puts the
    // last round at the deadline.
    std::this_thread::sleep_for(std::min<Clock::duration>(kConnectRetry, giveUpAt - now));
  }
  for (Display& display : displays_) {
    if (display.link != Link::Connected && !display.missing) {
      std::fprintf(stderr, "mfi-send: no display listens on TCP %s yet; sending to the others\n",
                   display.address.text.c_str());
      display.missing = true;
    }
  }
}

void LineSender::send(std::string_view line) {
  if (transport_ == Transport::Udp) {
    bool sent = true;
    // sendDatagram stands before the && so that a failure at one display does not skip the rest.
    // The line is then counted once, however many displays it failed for.
    for (Display& display : displays_) sent = sendDatagram(display.socket, display.address, line) && sent;
    if (!sent) ++tooLongForADatagram_;
    return;
  }
  const Clock::time_point now = Clock::now();
  for (Display& display : displays_) {
    keepConnecting(display, now, std::chrono::milliseconds(0));
    if (display.link == Link::Connected) write(display, line);
  }
}

void LineSender::keepConnecting(Display& display, Clock::time_point now, std::chrono::milliseconds wait) {
  if (display.link == Link::Connected) return;
  if (display.link == Link::Idle) {
    if (now < display.attemptStarted + kConnectRetry) return;
    display.socket = startConnecting(display.address);
    display.link = Link::Connecting;
    display.attemptStarted = now;
  }
  switch (connectProgress(display.socket, wait)) {
    case ConnectProgress::Pending:
      return;
    case ConnectProgress::Failed:
      display.socket = Socket();
      display.link = Link::Idle;
      return;
    case ConnectProgress::Connected:
      display.link = Link::Connected;
      // A rest from the former connection would start the new one in the middle of a line.
      display.unsent.clear();
      if (display.missing) std::fprintf(stderr, "mfi-send: TCP %s listens; sending to it\n", display.address.text.c_str());
      display.missing = false;
      return;
  }
}

void LineSender::write(Display& display, std::string_view line) {
  try {
    if (!display.unsent.empty()) {
      // The rest of the earlier line must go first, or two lines would be mixed in the stream.
      display.unsent.erase(0, sendSome(display.socket, display.unsent, display.address.text));
      // Still behind: this line is skipped rather than queued, so a display
      // that stopped reading holds no one up and costs no memory.
      if (!display.unsent.empty()) return;
    }
    std::string whole(line);
    whole += kTcpLineEnd;
    // If 60 bytes of a 102-byte line are taken, the last 42 wait here for the next call; if all
    // are taken, this becomes empty.
    display.unsent = whole.substr(sendSome(display.socket, whole, display.address.text));
  } catch (const IoError& lost) {
    // The exception ends here, so losing one display does not keep send from reaching those after
    // it.
    lose(display, lost.what());
  }
}

void LineSender::lose(Display& display, const std::string& reason) {
  std::fprintf(stderr, "mfi-send: %s; connecting again\n", reason.c_str());
  display.socket = Socket();
  display.link = Link::Idle;
  display.unsent.clear();
  display.missing = true;
  display.attemptStarted = Clock::time_point{};  // the first attempt at once: the display may be back already
}

std::string LineSender::notConnected() const {
  std::string names;
  for (const Display& display : displays_) {
    if (display.link != Link::Connected) names += (names.empty() ? "" : ", ") + display.address.text;
  }
  return names;
}

int LineSender::count(Link link) const {
  return static_cast<int>(std::count_if(displays_.begin(), displays_.end(),
                                        [link](const Display& display) { return display.link == link; }));
}

}  // namespace mfi::send
