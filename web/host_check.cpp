/*
 * Decides from the Host and Origin headers whether a request is meant for this display. The
 * constructor stores the accepted names in lowercase, and answers() strips the port from the
 * header, then accepts an address or one of those names. sameOrigin() needs no stored names: it
 * compares the two headers with each other.
 */
#include "web/host_check.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace mfi {

namespace {

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may be.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool IsPort(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The name or address of a Host header without its port; none when the
// header is not one.
std::optional<std::string_view> NameOf(std::string_view host) {
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && !(rest.starts_with(':') && IsPort(rest.substr(1)))) return std::nullopt;
    // For "[::1]:8080" close is 4, so this takes the 3 characters "::1", without the brackets that
    // make_address would not accept here.
    return host.substr(1, close - 1);
  }
  const std::size_t colon = host.find(':');
  if (colon == std::string_view::npos) return host;
  // An IPv6 address without brackets fails here: "::1" splits at its first colon, and ":1" is not
  // a port.
  if (!IsPort(host.substr(colon + 1))) return std::nullopt;
  return host.substr(0, colon);
}

bool IsAddress(std::string_view name) {
  boost::system::error_code error;
  boost::asio::ip::make_address(std::string(name), error);
  return !error;
}

}  // namespace

HostCheck::HostCheck(std::string_view computerName, const std::vector<std::string>& addedNames) {
  names_.push_back("localhost");
  if (!computerName.empty()) {
    names_.push_back(Lowercase(computerName));
    names_.push_back(Lowercase(computerName) + ".local");
  }
  for (const std::string& name : addedNames) names_.push_back(Lowercase(name));
}

bool HostCheck::answers(std::string_view host) const {
  const std::optional<std::string_view> name = NameOf(host);
  if (!name || name->empty()) return false;
  // Any address will do, not just this computer's: DNS rebinding depends on a name, which the Host
  // header would then carry.
  if (IsAddress(*name)) return true;
  return std::find(names_.begin(), names_.end(), Lowercase(*name)) != names_.end();
}

bool HostCheck::sameOrigin(std::string_view origin, std::string_view host) {
  constexpr std::string_view kScheme = "http://";
  // A missing Origin arrives as empty text and never matches, since the right side begins with the
  // scheme.
  return !host.empty() && Lowercase(origin) == Lowercase(kScheme) + Lowercase(host);
}

}  // namespace mfi
