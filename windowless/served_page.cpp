/*
 * Works out where the page is served, starts the server there and tells the user its addresses.
 * ServePage gathers the files before it makes the server, and passes the server on only once it
 * has started. PageUrls and TellPageUrls know nothing of that server: they repeat the address and
 * port they are given, so after serving on port 0 they need the port really in use.
 */
#include "windowless/served_page.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "display/artwork_directories.h"
#include "display/bezel_screen.h"
#include "platform/interface_addresses.h"
#include "web/display_files.h"
#include "web/list_frame.h"

namespace mfi {

std::string PageAddress(const CommandLine& line) {
  // A --web without an address of its own falls through to the --listen address.
  if (line.web && line.web->address) return *line.web->address;
  if (line.listenAddress) return *line.listenAddress;
  return line.web ? kEveryInterface : kLocalAddress;
}

std::unique_ptr<BrowserServer> ServePage(const CommandLine& line, const std::string& address, std::uint16_t port) {
  ServedFiles files;
  if (const std::optional<std::string> failure = AddDisplayFiles(files, DefaultArtworkDirectories())) {
    std::fprintf(stderr, "mfi: cannot serve browsers: %s\n", failure->c_str());
    return nullptr;
  }
  BrowserServerOptions options;
  options.address = address;
  options.port = port;
  options.streamLimit = line.webClients;
  options.addedHostNames = line.webHostNames;
  options.keepAliveMessage = UnchangedListMessage();
  // Every browser shows what the display says, so that a tablet behind a
  // hardware frame needs no setting of its own.
  if (line.screenOnly) options.shownArea = {kBezelScreen.x, kBezelScreen.y, kBezelScreen.width, kBezelScreen.height};
  auto server = std::make_unique<BrowserServer>(std::move(options), std::move(files));
  // On failure the unique_ptr destroys the server on return, so a caller holds either a started
  // server or nothing.
  if (const std::optional<std::string> failure = server->start()) {
    std::fprintf(stderr, "mfi: cannot serve browsers on port %u: %s\n", port, failure->c_str());
    return nullptr;
  }
  return server;
}

std::vector<std::string> PageUrls(const std::string& address, std::uint16_t port) {
  std::vector<std::string> hosts;
  if (address == kEveryInterface) {
    hosts = NetworkInterfaceAddresses();
    hosts.push_back(kLocalAddress);
  } else {
    hosts.push_back(address);
  }
  std::vector<std::string> urls;
  for (const std::string& host : hosts) urls.push_back("http://" + host + ":" + std::to_string(port) + "/");
  return urls;
}

void TellPageUrls(const std::string& address, std::uint16_t port) {
  for (const std::string& url : PageUrls(address, port)) std::printf("mfi: browsers find the display at %s\n", url.c_str());
  // Stdout into a pipe or file is usually buffered in blocks; without the flush a reader might not
  // see the addresses while the display runs.
  std::fflush(stdout);
}

}  // namespace mfi
