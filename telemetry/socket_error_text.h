#pragma once
// The listeners' error texts, worded the same whichever sockets report them:
// on Windows as the display has always reported them, elsewhere as the
// system's own tools say them.

#include <string>
#include <string_view>

namespace mfi {

// "Windows socket error: <system text> (<code>), on API '<api>'" on Windows;
// elsewhere "<api>: <system text>", as perror says it.
std::string SocketErrorText(std::string_view systemText, int code, const char* api);
// The same with the system's own text for `code` (see SystemSocketErrorText).
std::string SocketErrorText(int code, const char* api);

// What the system says of socket error `code`, as UTF-8: on Windows
// FormatMessage's text in the user's language, without its closing full stop
// and line break; elsewhere strerror's. "Unknown error" when the system has
// no text for the code (the code itself is part of every report).
std::string SystemSocketErrorText(int code);

// "Asynchronous socket error <code>"
std::string AsynchronousSocketErrorText(int code);

// The UDP listener's report when its port cannot be had.
inline constexpr const char* kUdpBindErrorText = "Could not bind socket. Address and port are already in use.";

// "Could not join multicast group <group>: <reason>"
std::string MulticastJoinErrorText(std::string_view group, std::string_view reason);
// The reason when no interface has `name`.
std::string UnknownInterfaceText(std::string_view name);
// What to add to the system's reason when no route leads to `group`.
std::string NoRouteToGroupAdvice(std::string_view group);

}  // namespace mfi
