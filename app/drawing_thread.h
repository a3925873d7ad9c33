#pragma once
// A thread of its own for the drawing of a frame. Each frame holds the GUI
// thread for its pause, and nothing the frame reads can change while it is
// held, so the picture can be drawn during the pause instead of after it:
// the frame then ends when its pause does, and telemetry waits a drawing's
// time less. The GUI thread hands over one job and waits for it; the two
// never work at once, so the data the job touches needs no lock.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace mfi {

class DrawingThread {
 public:
  DrawingThread();
  // Waits for a job still running, then ends the thread.
  ~DrawingThread();
  DrawingThread(const DrawingThread&) = delete;
  DrawingThread& operator=(const DrawingThread&) = delete;

  // Starts `job` on the drawing thread. The previous job must have been
  // waited for; `job` must stay alive until it is.
  void start(const std::function<void()>& job);
  // Waits until the job has ended; what it threw, or nothing.
  std::exception_ptr wait();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* job_ = nullptr;
  bool running_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace mfi
