#include "web/browser_server.h"

#include "web/server_core.h"

namespace mfi {

BrowserServer::BrowserServer(BrowserServerOptions options, ServedFiles files)
    : core_(std::make_unique<ServerCore>(std::move(options), std::move(files))) {}

BrowserServer::~BrowserServer() = default;

std::optional<std::string> BrowserServer::start() { return core_->start(); }

std::uint16_t BrowserServer::port() const { return core_->port(); }

void BrowserServer::publish(std::shared_ptr<const StreamFrame> frame) { core_->publish(std::move(frame)); }

int BrowserServer::streamCount() const { return core_->streamCount(); }

int BrowserServer::pageConnectionCount() const { return core_->pageConnectionCount(); }

}  // namespace mfi
