#pragma once
// The listeners' error texts: on Windows worded as the display has always
// reported them, elsewhere as the system's own tools say them.

#include <QString>

#include <string>

namespace mfi {

// "Windows socket error: <system text> (<code>), on API '<api>'" on Windows;
// elsewhere "<api>: <the system's text for the code>", as perror says it.
// `qtText` stands for the system's text when the code is lost (0).
std::string SocketErrorText(const QString& qtText, int code, const char* api);

// The system's text for an error code; `qtText` when the code is lost (0).
std::string SystemErrorText(const QString& qtText, int code);

// "Asynchronous socket error <code>"
std::string AsynchronousSocketErrorText(int code);

// The UDP listener's only report.
inline constexpr const char* kUdpBindErrorText = "Could not bind socket. Address and port are already in use.";

}  // namespace mfi
