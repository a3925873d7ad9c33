#include "app/termination_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace mfi {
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

}  // namespace mfi
