#include "tools/send/line_sender.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "free_port.h"

namespace mfi::send {
namespace {

// Applies to each single wait, not to a whole read.
constexpr std::chrono::milliseconds kPatience{5000};

// The bytes that arrive on `socket` until `wanted` of them have come or nothing more comes.
std::string readUpTo(const Socket& socket, std::size_t wanted) {
  std::string bytes;
  std::array<char, 256> buffer{};
  // One receive may bring more than is still wanted, and the surplus is kept, so the result can be
  // longer than `wanted`. After a timeout it is shorter.
  while (bytes.size() < wanted && waitReadable({&socket}, kPatience)[0]) {
    const Received received = receiveSome(socket, buffer);
    // A closed connection stays readable, so without this the loop would not end.
    if (received.status == Received::Status::Closed) break;
    bytes.append(buffer.data(), received.size);
  }
  return bytes;
}

TEST(LineSender, SendsEachLineToEveryDisplayOverUdp) {
  const int first = freePort(SOCK_DGRAM);
  const int second = freePort(SOCK_DGRAM);
  const Socket left = listeningUdpSocket(first);
  const Socket right = listeningUdpSocket(second);
  // One address is numeric and the other a name, so resolving names is covered too.
  LineSender sender(Transport::Udp, {{"127.0.0.1", first}, {"localhost", second}}, LineSender::Clock::now());
  sender.send("1 2 $");
  for (const Socket* display : {&left, &right}) EXPECT_EQ(readUpTo(*display, 5), "1 2 $");
}

TEST(LineSender, SendsEachLineWithItsLineEndToEveryDisplayOverTcp) {
  const int first = freePort(SOCK_STREAM);
  const int second = freePort(SOCK_STREAM);
  const Socket left = listeningTcpSocket(first);
  const Socket right = listeningTcpSocket(second);
  // The system completes a connection to a listening socket before it is accepted, so the sender
  // can connect and send although acceptConnection comes later.
  LineSender sender(Transport::Tcp, {{"127.0.0.1", first}, {"127.0.0.1", second}}, LineSender::Clock::now());
  sender.send("1 2 $");
  sender.send("3 $");
  for (const Socket* listener : {&left, &right}) {
    ASSERT_TRUE(waitReadable({listener}, kPatience)[0]);
    const std::optional<Socket> connection = acceptConnection(*listener);
    ASSERT_TRUE(connection);
    EXPECT_EQ(readUpTo(*connection, 10), "1 2 $\r\n3 $\r\n");
  }
}

TEST(LineSender, GivesUpNamingTheDisplaysWhenNoneListens) {
  const int first = freePort(SOCK_STREAM);
  const int second = freePort(SOCK_STREAM);
  try {
    LineSender(Transport::Tcp, {{"127.0.0.1", first}, {"127.0.0.1", second}}, LineSender::Clock::now());
    FAIL() << "no display listens";
  } catch (const IoError& error) {
    const std::string message = error.what();
    for (const int port : {first, second}) {
      EXPECT_NE(message.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << message;
    }
  }
}

// A display of the test over TCP: its listening port and the connection the
// sender made to it.
class TcpDisplay {
 public:
  TcpDisplay() : port_(freePort(SOCK_STREAM)) { listen(); }

  int port() const { return port_; }
  void listen() { listener_ = listeningTcpSocket(port_); }
  // Closes the connection and stops listening, as a display that quits.
  void quit() {
    connection_.reset();
    listener_.reset();
  }
  // Takes the sender's connection once it is there; false when none comes.
  bool accept() {
    if (!listener_ || !waitReadable({&*listener_}, std::chrono::milliseconds(0))[0]) return false;
    connection_ = acceptConnection(*listener_);
    return connection_.has_value();
  }
  bool connected() const { return connection_.has_value(); }
  // What has arrived on the connection so far.
  std::string received() {
    std::array<char, 65536> buffer{};
    while (connection_) {
      const Received bytes = receiveSome(*connection_, buffer);
      if (bytes.status != Received::Status::Bytes) break;
      text_.append(buffer.data(), bytes.size);
    }
    return std::exchange(text_, "");
  }

 private:
  int port_;
  std::optional<Socket> listener_;
  std::optional<Socket> connection_;
  std::string text_;
};

// Sends numbered lines a few milliseconds apart, the right display reading
// each as it comes, until `done` or patience runs out.
class NumberedLines {
 public:
  NumberedLines(LineSender& sender, TcpDisplay& reader) : sender_(sender), reader_(reader) {}

  template <typename Done>
  bool sendUntil(Done done) {
    const auto giveUpAt = LineSender::Clock::now() + kPatience;
    while (LineSender::Clock::now() < giveUpAt) {
      sendOne();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string sendOne() {
    const std::string line = std::to_string(++number_) + " $";
    sender_.send(line);
    read_ += reader_.received();
    return line + "\r\n";
  }

  int number() const { return number_; }
  const std::string& read() const { return read_; }

 private:
  LineSender& sender_;
  TcpDisplay& reader_;
  int number_ = 0;
  std::string read_;
};

TEST(LineSender, EachTcpDisplayIsLostAndConnectedAgainOnItsOwn) {
  TcpDisplay left;
  TcpDisplay right;
  TcpDisplay late;
  late.quit();  // not there yet when the sender starts
  LineSender sender(Transport::Tcp,
                    {{"127.0.0.1", left.port()}, {"127.0.0.1", right.port()}, {"127.0.0.1", late.port()}},
                    LineSender::Clock::now() + std::chrono::seconds(60));
  ASSERT_TRUE(left.accept());
  ASSERT_TRUE(right.accept());
  NumberedLines lines(sender, right);

  // The left display quits; the right one misses no line meanwhile.
  left.quit();
  for (int i = 0; i < 20; ++i) lines.sendOne();
  // A display that was not there at the start joins when it comes, and
  // the left one when it listens on its port again.
  late.listen();
  ASSERT_TRUE(lines.sendUntil([&] { return late.accept(); }));
  left.listen();
  ASSERT_TRUE(lines.sendUntil([&] { return left.accept(); }));
  late.received();
  left.received();
  const std::string last = lines.sendOne();
  EXPECT_EQ(left.received(), last);
  EXPECT_EQ(late.received(), last);

  std::string every;
  for (int k = 1; k <= lines.number(); ++k) every += std::to_string(k) + " $\r\n";
  EXPECT_EQ(lines.read(), every);
}

TEST(LineSender, ADisplayThatStopsReadingHoldsUpNoOther) {
  TcpDisplay stalled;
  TcpDisplay reading;
  LineSender sender(Transport::Tcp, {{"127.0.0.1", stalled.port()}, {"127.0.0.1", reading.port()}},
                    LineSender::Clock::now() + std::chrono::seconds(60));
  ASSERT_TRUE(stalled.accept());
  ASSERT_TRUE(reading.accept());
  // Far more than both ends of the stalled connection buffer.
  const std::string line = std::string(1000, '7') + " $";
  constexpr std::size_t kLines = 50000;
  std::size_t received = 0;
  for (std::size_t i = 0; i < kLines; ++i) {
    sender.send(line);
    received += reading.received().size();
  }
  EXPECT_EQ(received, kLines * (line.size() + 2));
}

TEST(LineSender, AMulticastGroupIsReachedOverUdpOnly) {
  const auto start = LineSender::Clock::now();
  try {
    // With a minute allowed, the check against kPatience below tells an immediate refusal from one
    // that came after waiting.
    LineSender(Transport::Tcp, {{"239.255.50.83", 20081}}, start + std::chrono::seconds(60));
    FAIL() << "TCP to a multicast group was taken";
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find("--udp"), std::string::npos) << error.what();
  }
  EXPECT_LT(LineSender::Clock::now() - start, kPatience) << "it waited for a group to accept a connection";
  // No socket joins the group: UDP needs no receiver, so what counts is that sending does not
  // throw.
  LineSender sender(Transport::Udp, {{"239.255.50.83", freePort(SOCK_DGRAM)}}, start);
  EXPECT_NO_THROW(sender.send("1 2 $"));
}

}  // namespace
}  // namespace mfi::send
