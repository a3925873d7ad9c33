// Counts what the display does, for the benchmark scripts, without changing
// it: loaded into `mfi` with LD_PRELOAD, it keeps three counters in the file
// named by MFI_PROBE_COUNTS (64-bit numbers the scripts read with od):
//   - frames: every frame draws at the start of its 33 ms pause and sleeps
//     for what is left of it, and nothing else in the display sleeps, so
//     each sleep of at most 45 ms is one frame (a frame whose drawing
//     outlasts its pause, as under valgrind, sleeps not at all and is not
//     counted);
//   - pictures: every window paint ends in one flush of the window's
//     backing store to the window system;
//   - pixels: what those flushes send to the X server (its image puts,
//     through shared memory or plainly).
// The calls are passed on unchanged; counting costs an atomic add.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

constexpr std::int64_t kLongestPauseNs = 45'000'000;

enum Counter { kFrames, kPictures, kPixels, kCounterCount };

std::uint64_t* counters = nullptr;

void count(Counter counter, std::uint64_t amount = 1) {
  if (counters != nullptr) std::atomic_ref<std::uint64_t>(counters[counter]).fetch_add(amount, std::memory_order_relaxed);
}

bool isFramePause(const timespec* duration) {
  if (duration == nullptr) return false;
  const std::int64_t ns = std::int64_t{duration->tv_sec} * 1'000'000'000 + duration->tv_nsec;
  return ns > 0 && ns <= kLongestPauseNs;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The X libraries come with Qt's platform plugin, loaded privately: they are
// not found after this library, only in their own files, already loaded by
// the time Qt calls them.
template <typename Function>
Function inLibrary(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  return handle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(handle, name));
}

__attribute__((constructor)) void openCounters() {
  const char* path = std::getenv("MFI_PROBE_COUNTS");
  if (path == nullptr) return;
  const int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) return;
  constexpr std::size_t kBytes = kCounterCount * sizeof(std::uint64_t);
  if (ftruncate(file, kBytes) == 0) {
    void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (mapped != MAP_FAILED) counters = static_cast<std::uint64_t*>(mapped);
  }
  close(file);
}

}  // namespace

extern "C" {

int nanosleep(const timespec* duration, timespec* remaining) {
  static const auto real = next<int (*)(const timespec*, timespec*)>("nanosleep");
  if (isFramePause(duration)) count(kFrames);
  return real(duration, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* duration, timespec* remaining) {
  static const auto real = next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
  if (flags == 0 && isFramePause(duration)) count(kFrames);
  return real(clock, flags, duration, remaining);
}

// As libxcb-shm and libxcb-image declare them.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t sourceX,
                                    std::uint16_t sourceY, std::uint16_t sourceWidth, std::uint16_t sourceHeight,
                                    std::int16_t x, std::int16_t y, std::uint8_t depth, std::uint8_t format,
                                    std::uint8_t sendEvent, std::uint32_t segment, std::uint32_t offset) {
  using Put = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, std::uint16_t, std::uint16_t,
                                    std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t,
                                    std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                    std::uint32_t);
  static const auto real = inLibrary<Put>("libxcb-shm.so.0", "xcb_shm_put_image");
  count(kPixels, std::uint64_t{sourceWidth} * sourceHeight);
  return real(connection, drawable, gc, totalWidth, totalHeight, sourceX, sourceY, sourceWidth, sourceHeight, x, y,
              depth, format, sendEvent, segment, offset);
}

// Only its first fields, as libxcb-image lays them out.
struct xcb_image_t {
  std::uint16_t width;
  std::uint16_t height;
};

xcb_void_cookie_t xcb_image_put(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                xcb_image_t* image, std::int16_t x, std::int16_t y, std::uint8_t leftPad) {
  using Put = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, xcb_image_t*, std::int16_t,
                                    std::int16_t, std::uint8_t);
  static const auto real = inLibrary<Put>("libxcb-image.so.0", "xcb_image_put");
  if (image != nullptr) count(kPixels, std::uint64_t{image->width} * image->height);
  return real(connection, drawable, gc, image, x, y, leftPad);
}

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&), called by
// Qt Widgets after each paint.
void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* store, const void* region, void* window,
                                                           const void* offset) {
  using Flush = void (*)(void*, const void*, void*, const void*);
  static const auto real = next<Flush>("_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
  count(kPictures);
  real(store, region, window, offset);
}

}  // extern "C"
