#include "telemetry/qt/socket_error_text.h"

#include <cstring>

namespace mfi {

std::string SystemErrorText(const QString& qtText, int code) {
  return code != 0 ? std::string(std::strerror(code)) : qtText.toStdString();
}

std::string SocketErrorText(const QString& qtText, int code, const char* api) {
#if defined(_WIN32)
  // The C library knows no Winsock code; Qt's text is the system's there.
  return SocketErrorText(qtText.toStdString(), code, api);
#else
  return SocketErrorText(SystemErrorText(qtText, code), code, api);
#endif
}

}  // namespace mfi
