/*
 * Reads a regular file through the caller's FileOperations in pieces of at most 4096 bytes and
 * reports how that went as an outcome, with errno kept where a call failed.
 */
#include "app/plain_file_text.h"

#include <array>
#include <cerrno>
#include <cstdint>

namespace mfi {
namespace {

constexpr std::size_t kReadChunk = 4096;

}  // namespace

PlainFileText ReadPlainFileText(const std::string& path, FileOperations& files,
                                const std::function<bool(std::string_view received)>& enough) {
  PlainFileText file;
  const int descriptor = files.openForReading(path.c_str());
  if (descriptor < 0) {
    file.error = errno;
    file.outcome = file.error == ENOENT ? PlainFileText::Outcome::Missing : PlainFileText::Outcome::CannotOpen;
    return file;
  }
  if (!files.isPlainFile(descriptor)) {
    files.close(descriptor);
    file.outcome = PlainFileText::Outcome::NotAFile;
    return file;
  }
  std::array<char, kReadChunk> chunk{};
  for (bool done = false; !done;) {
    const std::int64_t count = files.read(descriptor, chunk.data(), chunk.size());
    // Taken before the close below, which may change errno. A count of 0 is the end of the file:
    // it leaves error at 0, and so the outcome at Read.
    if (count < 0) file.error = errno;
    if (count <= 0) break;
    const std::string_view received(chunk.data(), static_cast<std::size_t>(count));
    file.text += received;
    done = enough(received);
  }
  files.close(descriptor);
  if (file.error != 0) file.outcome = PlainFileText::Outcome::CannotRead;
  return file;
}

}  // namespace mfi
