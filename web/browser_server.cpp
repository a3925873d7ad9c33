/*
 * Passes each public call straight to the ServerCore built in the constructor, after adding the
 * shown area to the served files as a small JSON file that the page fetches like the others.
 */
#include "web/browser_server.h"

#include <string>

#include "web/server_core.h"

namespace mfi {

namespace {

// {"shown": {"x": X, "y": Y, "width": W, "height": H}}, as web/page/display.js reads it.
std::string ShownAreaJson(const SurfaceArea& area) {
  return "{\"shown\": {\"x\": " + std::to_string(area.x) + ", \"y\": " + std::to_string(area.y) +
         ", \"width\": " + std::to_string(area.width) + ", \"height\": " + std::to_string(area.height) + "}}\n";
}

ServedFiles WithShownArea(ServedFiles files, const SurfaceArea& area) {
  files.add(kShownAreaPath, "application/json", ShownAreaJson(area), Caching::kRevalidate);
  return files;
}

}  // namespace

// options is copied, not moved, because the same call also reads options.shownArea, and the order
// in which arguments are evaluated is not fixed.
BrowserServer::BrowserServer(BrowserServerOptions options, ServedFiles files)
    : core_(std::make_unique<ServerCore>(options, WithShownArea(std::move(files), options.shownArea))) {}

// Defined here, where ServerCore is a complete type, as unique_ptr needs to delete it.
BrowserServer::~BrowserServer() = default;

std::optional<std::string> BrowserServer::start() { return core_->start(); }

std::uint16_t BrowserServer::port() const { return core_->port(); }

void BrowserServer::publish(std::shared_ptr<const StreamFrame> frame) { core_->publish(std::move(frame)); }

int BrowserServer::streamCount() const { return core_->streamCount(); }

int BrowserServer::pageConnectionCount() const { return core_->pageConnectionCount(); }

}  // namespace mfi
