#include "app/termination_signals.h"

#if defined(__linux__)
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#elif defined(_WIN32)
#include <windows.h>

#include <QGuiApplication>
#include <QMetaObject>

#include <mutex>
#endif

namespace mfi {

#if defined(__linux__)

namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  descriptor_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  // Without the descriptor the signals must keep their usual effect.
  if (descriptor_ < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void TerminationSignals::watch(QObject* owner, std::function<void()> onSignal) {
  if (descriptor_ < 0) return;
  auto* notifier = new QSocketNotifier(descriptor_, QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner,
                   [descriptor = descriptor_, onSignal = std::move(onSignal)] {
                     signalfd_siginfo info;
                     bool received = false;
                     while (::read(descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) received = true;
                     if (received) onSignal();
                   });
}

#elif defined(_WIN32)

namespace {

// Takes a request to the GUI thread, where it closes the window.
class RequestReceiver : public QObject {
 public:
  RequestReceiver(QObject* owner, std::function<void()> onRequest);
  ~RequestReceiver() override;
  const std::function<void()> onRequest;
};

// The console calls its handler on a thread of its own and without a
// context: the receiver is found here, under the lock, while it lives.
std::mutex receiverLock;
RequestReceiver* receiver = nullptr;

// How long a closing console waits for the window to save before Windows ends the process.
constexpr DWORD kCloseGraceMilliseconds = 4000;

RequestReceiver::RequestReceiver(QObject* owner, std::function<void()> handler)
    : QObject(owner), onRequest(std::move(handler)) {
  const std::lock_guard lock(receiverLock);
  receiver = this;
}

RequestReceiver::~RequestReceiver() {
  const std::lock_guard lock(receiverLock);
  if (receiver == this) receiver = nullptr;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  {
    const std::lock_guard lock(receiverLock);
    if (receiver == nullptr) return FALSE;
    RequestReceiver* const target = receiver;
    QMetaObject::invokeMethod(target, [target] { target->onRequest(); }, Qt::QueuedConnection);
  }
  // After a close, log-off or shutdown event the process ends when the
  // handler returns: give the window its time to save first.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) ::Sleep(kCloseGraceMilliseconds);
  return TRUE;
}

}  // namespace

TerminationSignals::TerminationSignals() = default;

TerminationSignals::~TerminationSignals() { ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

void TerminationSignals::watch(QObject* owner, std::function<void()> onSignal) {
  auto* target = new RequestReceiver(owner, onSignal);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  // A window without a console learns of the session's end from Qt.
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, target, [target] { target->onRequest(); });
}

#else

// Elsewhere the signals keep their usual effect.
TerminationSignals::TerminationSignals() = default;
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::watch(QObject*, std::function<void()>) {}

#endif

}  // namespace mfi
