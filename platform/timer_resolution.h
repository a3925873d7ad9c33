#pragma once
// The display's frames are paced to the millisecond (a 33 ms pause, a frame
// every 33.3 ms). Windows wakes sleeping threads on its clock's tick, 15.6 ms
// unless a program asks for finer: without asking, a 33 ms pause would last
// 46.9 ms and the display would draw 21 frames a second instead of 30.

namespace mfi {

// Asks for a 1 ms timer resolution while it lives; nothing to do elsewhere,
// whose sleeps already end on time.
class FineTimerResolution {
 public:
  FineTimerResolution();
  ~FineTimerResolution();
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

 private:
  bool granted_ = false;
};

}  // namespace mfi
