#include "telemetry/qt/udp_listener.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>

#include <array>
#include <cerrno>
#include <utility>

#include "telemetry/qt/socket_error_text.h"

namespace mfi {
namespace {

constexpr qint64 kMaxDatagramBytes = 8192;
// Room for a burst that arrives while a frame holds the GUI thread.
constexpr int kReceiveBufferBytes = 1 << 20;
// One turn's share of the GUI thread; the rest waits for the next turn so
// that frames keep their pace under a flood.
constexpr qint64 kTurnNanoseconds = 2'000'000;
constexpr int kTurnDatagrams = 1000;

}  // namespace

struct UdpListener::Impl {
  UdpListener* owner;
  QHostAddress address;
  quint16 port;
  ArrivalHandler onDatagram;
  ErrorHandler onError;
  std::optional<MulticastGroup> group;
  QUdpSocket* socket = nullptr;
  bool turnQueued = false;
  // One byte more than a datagram may hold, so that a longer one shows.
  std::array<char, kMaxDatagramBytes + 1> buffer{};

  void turn();
  void queueTurn();
  // A bound socket, or null when the port or the group cannot be had (the
  // reason reported).
  QUdpSocket* bind();
};

UdpListener::UdpListener(quint16 port, ArrivalHandler onDatagram, ErrorHandler onError, const QHostAddress& address,
                         QObject* parent)
    : QObject(parent), impl_(new Impl{this, address, port, std::move(onDatagram), std::move(onError), std::nullopt}) {}

UdpListener::UdpListener(quint16 port, ArrivalHandler onDatagram, ErrorHandler onError, const MulticastGroup& group,
                         QObject* parent)
    : QObject(parent),
      impl_(new Impl{this, QHostAddress(QHostAddress::AnyIPv4), port, std::move(onDatagram), std::move(onError), group}) {}

UdpListener::~UdpListener() { delete impl_; }

bool UdpListener::isActive() const { return impl_->socket != nullptr; }

bool UdpListener::setActive(bool active) {
  if (active == isActive()) return true;
  if (!active) {
    impl_->socket->disconnect(this);
    impl_->socket->close();
    // It may be in the middle of a turn's handler call.
    impl_->socket->deleteLater();
    impl_->socket = nullptr;
    return true;
  }
  QUdpSocket* socket = impl_->bind();
  if (socket == nullptr) return false;
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
  impl_->socket = socket;
  connect(socket, &QUdpSocket::readyRead, this, [this] {
    if (!impl_->turnQueued) impl_->turn();
  });
  return true;
}

QUdpSocket* UdpListener::Impl::bind() {
  auto* socket = new QUdpSocket(owner);
  // Sharing the port would let a second listener bind beside the first one;
  // members of a group share it on purpose, each receiving every datagram.
  const QAbstractSocket::BindMode mode =
      group ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint : QAbstractSocket::DontShareAddress;
  if (!socket->bind(address, port, mode)) {
    delete socket;
    onError(kUdpBindErrorText);
    return nullptr;
  }
  if (!group) return socket;
  const auto refuse = [&](const std::string& reason) -> QUdpSocket* {
    delete socket;
    onError(MulticastJoinErrorText(group->address, reason));
    return nullptr;
  };
  const QHostAddress groupAddress(QString::fromStdString(group->address));
  if (group->interfaceName.empty()) {
    errno = 0;
    if (socket->joinMulticastGroup(groupAddress)) return socket;
    // Qt tells this one as an unknown error; the system's code says what it is.
    const int code = errno;
    std::string reason = SystemErrorText(socket->errorString(), code);
    if (code == ENODEV) reason += NoRouteToGroupAdvice(group->address);
    return refuse(reason);
  }
  const QNetworkInterface networkInterface = QNetworkInterface::interfaceFromName(QString::fromStdString(group->interfaceName));
  if (!networkInterface.isValid()) return refuse(UnknownInterfaceText(group->interfaceName));
  errno = 0;
  if (!socket->joinMulticastGroup(groupAddress, networkInterface)) {
    return refuse(SystemErrorText(socket->errorString(), errno));
  }
  return socket;
}

void UdpListener::Impl::turn() {
  QElapsedTimer elapsed;
  elapsed.start();
  for (int taken = 0; taken < kTurnDatagrams && elapsed.nsecsElapsed() < kTurnNanoseconds; ++taken) {
    if (socket == nullptr) return;
    // Read until nothing waits, which Qt tells as a temporary error without
    // asking the system again: it announces the next datagram only after a
    // read has followed its last announcement.
    const qint64 size = socket->readDatagram(buffer.data(), static_cast<qint64>(buffer.size()));
    if (size < 0 && socket->error() == QAbstractSocket::TemporaryError) return;
    // A failed receive or an oversized datagram is dropped without a word.
    if (size < 0 || size > kMaxDatagramBytes) continue;
    onDatagram(std::string_view(buffer.data(), static_cast<std::size_t>(size)));
  }
  if (socket != nullptr && socket->hasPendingDatagrams()) queueTurn();
}

void UdpListener::Impl::queueTurn() {
  if (turnQueued) return;
  turnQueued = true;
  QMetaObject::invokeMethod(
      owner,
      [this] {
        turnQueued = false;
        turn();
      },
      Qt::QueuedConnection);
}

}  // namespace mfi
