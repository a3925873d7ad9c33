/*
 * Carries out the file calls with one set of definitions for Windows and another for POSIX, chosen
 * at compile time. A descriptor from openForReading or createNew is passed to the calls that
 * check, read, write or sync it, and the caller must hand it to close. Nothing is remembered
 * between calls, so errno has to be read before a later call changes it.
 */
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
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mfi {

#if defined(_WIN32)

namespace {

// The C runtime reads and writes at most INT_MAX bytes a call.
unsigned ChunkOf(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

// Binary mode keeps the runtime from turning CR LF into LF and from taking Ctrl-Z as the end, so
// the bytes arrive as stored.
int FileOperations::openForReading(const char* path) { return ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
bool FileOperations::isPlainFile(int descriptor) {
  struct _stat64 status {};
  return ::_fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}
int FileOperations::createNew(const char* path) {
  return ::_open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
std::int64_t FileOperations::read(int descriptor, char* data, std::size_t size) {
  return ::_read(descriptor, data, ChunkOf(size));
}
// May take fewer bytes than asked: of 3 GiB, one call takes at most 2147483647, so the caller must
// go on from the count returned.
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
int FileOperations::moveAside(const char* from, const char* to) {
  if (::MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH)) return 0;
  const DWORD error = ::GetLastError();
  // Only a taken name becomes EEXIST, so a caller can tell it from every other failure.
  errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : EIO;
  return -1;
}
int FileOperations::remove(const char* path) { return ::_unlink(path); }

#else

// With O_NONBLOCK a pipe opens at once even without a writer; isPlainFile can then tell it apart
// by its descriptor.
int FileOperations::openForReading(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool FileOperations::isPlainFile(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}
int FileOperations::createNew(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
std::int64_t FileOperations::read(int descriptor, char* data, std::size_t size) {
  ssize_t count = 0;
  // A signal that arrives before any byte is read gives EINTR. The count is tested first, since
  // errno means nothing after a success.
  do {
    count = ::read(descriptor, data, size);
  } while (count < 0 && errno == EINTR);
  return count;
}
// Unlike read, this does not retry: EINTR and short counts go to the caller.
std::int64_t FileOperations::write(int descriptor, const char* data, std::size_t size) {
  return ::write(descriptor, data, size);
}
int FileOperations::sync(int descriptor) { return ::fsync(descriptor); }
int FileOperations::close(int descriptor) { return ::close(descriptor); }
int FileOperations::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOperations::moveAside(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // EINVAL leads to the fallback below; any other error, EEXIST among them, is the caller's
  // answer.
  if (errno != EINVAL) return -1;
  // A file system that cannot rename without replacing: a second name that
  // cannot replace anything, then the first one taken away.
  if (::link(from, to) != 0) return -1;
  // If this fails, both names stay and refer to the same file, and the result is -1.
  return ::unlink(from);
}
int FileOperations::remove(const char* path) { return ::unlink(path); }

#endif

bool FileOperations::isOtherThanAFile(const char* path) {
  std::error_code error;
  // The error_code overload does not throw; a missing path gives a status for which exists is
  // false.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace mfi
