#include <windows.h>

#include "windowless/detached_process.h"
#include "windowless/windows_command_line.h"
#include "platform/windows_text.h"

namespace mfi {

std::optional<std::string> StartDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "no program to start";
  const std::string& program = arguments.front();
  const std::optional<std::string> line =
      WindowsCommandLine(program, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (!line) return program + " cannot be started: a program's path holds no quote";
  const std::wstring wideProgram = WideText(program);
  // CreateProcessW may write into the command line it is given.
  std::wstring wideLine = WideText(*line);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // No handles inherited, no console of the display's, a process group of
  // its own (Ctrl+C in the display's console does not reach it), and the
  // program named by its path alone, never searched for.
  const DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
  if (!CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                      &process)) {
    return program + " cannot be started: Windows error " + std::to_string(GetLastError());
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return std::nullopt;
}

}  // namespace mfi
