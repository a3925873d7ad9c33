#pragma once
// The listeners' error texts, worded as the display has always reported them.

#include <QString>

#include <string>

namespace mfi {

// "Windows socket error: <system text> (<code>), on API '<api>'"
std::string SocketErrorText(const QString& systemText, int code, const char* api);

// "Asynchronous socket error <code>"
std::string AsynchronousSocketErrorText(int code);

// The UDP listener's only report.
inline constexpr const char* kUdpBindErrorText = "Could not bind socket. Address and port are already in use.";

}  // namespace mfi
