/*
 * Answers the browser search from the process environment and the file system; the lambdas fill
 * BrowserLookups by position, so they must keep its order.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "windowless/browser_location.h"

namespace mfi {

BrowserLookups SystemLookups() {
  return {
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      [](const std::string& path) {
        struct stat status {};
        // Directories can carry the execute bit too, hence the regular-file test; stat follows
        // symbolic links, so a link to a program counts.
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
      },
      // No registry here.
      [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
  };
}

}  // namespace mfi
