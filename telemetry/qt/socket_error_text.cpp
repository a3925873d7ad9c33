#include "telemetry/qt/socket_error_text.h"

#include <cstring>

namespace mfi {

std::string SystemErrorText(const QString& qtText, int code) {
  return code != 0 ? std::string(std::strerror(code)) : qtText.toStdString();
}

std::string SocketErrorText(const QString& qtText, int code, const char* api) {
#if defined(_WIN32)
  return "Windows socket error: " + qtText.toStdString() + " (" + std::to_string(code) + "), on API '" + api + "'";
#else
  return std::string(api) + ": " + SystemErrorText(qtText, code);
#endif
}

std::string AsynchronousSocketErrorText(int code) { return "Asynchronous socket error " + std::to_string(code); }

}  // namespace mfi
