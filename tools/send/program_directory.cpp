/*
 * Asks the operating system where the running executable lies and derives the default X-Plane
 * mapping path from that folder.
 */
#include "tools/send/program_directory.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace mfi::send {

std::filesystem::path programDirectory() {
#ifdef _WIN32
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the name was cut, so the buffer doubles (260, 520,
    // 1040) until the name fits.
    if (length < name.size()) return std::filesystem::path(name.data()).parent_path();
    name.resize(name.size() * 2);
  }
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
#endif
}

std::filesystem::path defaultXPlaneMap() {
  const std::filesystem::path directory = programDirectory();
  const std::filesystem::path installed = directory / "../share/zelvar-mfi/xplane/datarefs.txt";
  const std::filesystem::path buildTree = directory / "connectors/xplane/datarefs.txt";
  std::error_code error;
  // The build tree's file is chosen only when the installed one is not found; the error code form
  // keeps a failed check from throwing.
  if (!std::filesystem::exists(installed, error) && std::filesystem::exists(buildTree, error)) return buildTree;
  return installed.lexically_normal();
}

}  // namespace mfi::send
