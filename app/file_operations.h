#pragma once
// The file system calls that reading and saving the settings go through, as
// the system offers them (-1 and errno on failure): POSIX calls, or the C
// runtime's and Win32's on Windows. Tests replace single calls to make them fail.

#include <cstddef>
#include <cstdint>

namespace mfi {

class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // Opens without waiting for a writer, so that a pipe cannot hold the caller.
  virtual int openForReading(const char* path);
  // Whether the open file is a plain file, not a directory, a device or a pipe.
  virtual bool isPlainFile(int descriptor);
  // Creates a file that did not exist: fails with EEXIST when anything,
  // a link included, has the name already.
  virtual int createNew(const char* path);
  // The bytes read, 0 at the end; EINTR is retried here.
  virtual std::int64_t read(int descriptor, char* data, std::size_t size);
  virtual std::int64_t write(int descriptor, const char* data, std::size_t size);
  // Writes the file's data out to the disk.
  virtual int sync(int descriptor);
  virtual int close(int descriptor);
  // Moves `from` over `to`, replacing it.
  virtual int rename(const char* from, const char* to);
  // Moves `from` to `to` unless `to` exists, which fails with EEXIST.
  virtual int moveAside(const char* from, const char* to);
  virtual int remove(const char* path);
  // Whether `path` names something other than a plain file (a directory, a
  // device, a pipe), following links; false when it names nothing.
  virtual bool isOtherThanAFile(const char* path);
};

}  // namespace mfi
