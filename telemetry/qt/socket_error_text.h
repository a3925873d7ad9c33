#pragma once
// The listeners' error texts from what Qt's sockets tell of a failure: the
// text Qt gives and the system's error code it leaves behind.

#include <QString>

#include <string>

#include "telemetry/socket_error_text.h"

namespace mfi {

// As the plain SocketErrorText words it, with the system's text for `code`;
// `qtText` stands for it when the code is lost (0), and on Windows.
std::string SocketErrorText(const QString& qtText, int code, const char* api);

// The system's text for an error code; `qtText` when the code is lost (0).
std::string SystemErrorText(const QString& qtText, int code);

}  // namespace mfi
