/*
 * Formats only what the caller passes in and never reads errno, so the code must be saved
 * beforehand.
 */
#include "telemetry/qt/socket_error_text.h"

namespace mfi {

std::string SocketErrorText(const QString& systemText, int code, const char* api) {
  return "Windows socket error: " + systemText.toStdString() + " (" + std::to_string(code) + "), on API '" + api +
         "'";
}

std::string AsynchronousSocketErrorText(int code) { return "Asynchronous socket error " + std::to_string(code); }

}  // namespace mfi
