#pragma once
// The page served to browsers as the command line asks, for the window's
// --web and for the run without a window alike.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "web/browser_server.h"

namespace mfi {

inline constexpr const char* kEveryInterface = "0.0.0.0";
inline constexpr const char* kLocalAddress = "127.0.0.1";

// Where the page is served: --web's address, else --listen's; else every
// interface when --web gives a port alone, as the window's build always
// did; and without --web (a run without a window) this computer alone,
// which raises no firewall prompt.
std::string PageAddress(const CommandLine& line);

// Serves the page, its files and its stream on `address` and `port` (0: any
// free one); nothing when it cannot, the reason told on stderr.
std::unique_ptr<BrowserServer> ServePage(const CommandLine& line, const std::string& address, std::uint16_t port);

// "http://HOST:PORT/" for each host browsers find the page at: this
// computer's own addresses, then 127.0.0.1, when it is served on every
// interface; the address it is served on otherwise.
std::vector<std::string> PageUrls(const std::string& address, std::uint16_t port);

// Tells them on stdout, one line each.
void TellPageUrls(const std::string& address, std::uint16_t port);

}  // namespace mfi
