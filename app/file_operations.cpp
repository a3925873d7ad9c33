#include "app/file_operations.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mfi {

#if defined(_WIN32)

namespace {

// The C runtime reads and writes at most INT_MAX bytes a call.
unsigned ChunkOf(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

int FileOperations::openForReading(const char* path) { return ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
int FileOperations::create(const char* path) {
  return ::_open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
std::int64_t FileOperations::read(int descriptor, char* data, std::size_t size) {
  return ::_read(descriptor, data, ChunkOf(size));
}
std::int64_t FileOperations::write(int descriptor, const char* data, std::size_t size) {
  return ::_write(descriptor, data, ChunkOf(size));
}
int FileOperations::sync(int descriptor) { return ::_commit(descriptor); }
int FileOperations::close(int descriptor) { return ::_close(descriptor); }
// std::rename does not replace an existing file on Windows.
int FileOperations::rename(const char* from, const char* to) {
  if (::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = EIO;  // Win32 errors have no errno of their own
  return -1;
}
int FileOperations::remove(const char* path) { return ::_unlink(path); }

#else

int FileOperations::openForReading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }
int FileOperations::create(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }
std::int64_t FileOperations::read(int descriptor, char* data, std::size_t size) {
  ssize_t count = 0;
  do {
    count = ::read(descriptor, data, size);
  } while (count < 0 && errno == EINTR);
  return count;
}
std::int64_t FileOperations::write(int descriptor, const char* data, std::size_t size) {
  return ::write(descriptor, data, size);
}
int FileOperations::sync(int descriptor) { return ::fsync(descriptor); }
int FileOperations::close(int descriptor) { return ::close(descriptor); }
int FileOperations::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOperations::remove(const char* path) { return ::unlink(path); }

#endif

bool FileOperations::isOtherThanAFile(const char* path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace mfi
