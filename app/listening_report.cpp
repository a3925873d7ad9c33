/*
 * Puts together single lines of text about telemetry listeners and returns them without a line
 * break; printing them is left to the caller.
 */
#include "app/listening_report.h"

#include "app/settings_file.h"
#include "telemetry/telemetry_input.h"

namespace mfi {
namespace {

std::string AddressText(const std::optional<std::string>& address) { return address.value_or("0.0.0.0"); }

}  // namespace

std::string ListeningLine(Transport transport, const std::optional<std::string>& address, std::uint16_t port,
                          const std::optional<MulticastGroup>& group) {
  std::string line = "mfi: listening for telemetry on " + std::string(SettingsWord(transport)) + " " +
                     AddressText(address) + " port " + std::to_string(port);
  // A group given along with TCP is left out, as multicast goes with UDP only.
  if (transport == Transport::Udp && group) line += ", multicast group " + group->address;
  return line;
}

std::string CannotListenLine(Transport transport, std::uint16_t port, const std::optional<std::string>& address,
                             const std::string& reason) {
  return "mfi: cannot listen on " + std::string(SettingsWord(transport)) + " port " + std::to_string(port) + " at " +
         AddressText(address) + ": " + reason;
}

// The word comes from the file as the user wrote it, so it goes through QuotedSettingsText before
// it joins the message.
std::string UnknownTransportLine(const std::string& settingsPath, const std::string& word) {
  return "mfi: settings file " + settingsPath + ", line 5: unknown transport " + QuotedSettingsText(word) +
         " (tcp or udp, in small letters); TCP is used";
}

}  // namespace mfi
