/*
 * Hands one job at a time to a lasting thread and carries its exception back to the waiter. One
 * mutex and one condition variable serve both directions, so each wait tests its own flag.
 */
#include "app/drawing_thread.h"

namespace mfi {

DrawingThread::DrawingThread() : thread_([this] { run(); }) {}

DrawingThread::~DrawingThread() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !running_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void DrawingThread::start(const std::function<void()>& job) {
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    // Set here, not in run(), so a wait() that comes before the thread wakes still blocks.
    running_ = true;
    error_ = nullptr;
  }
  changed_.notify_all();
}

std::exception_ptr DrawingThread::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !running_; });
  return std::exchange(error_, nullptr);
}

void DrawingThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
    if (stopping_) return;
    // Emptying job_ keeps the next turn from running it again.
    const std::function<void()>* job = std::exchange(job_, nullptr);
    lock.unlock();
    std::exception_ptr error;
    try {
      (*job)();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    error_ = error;
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace mfi
