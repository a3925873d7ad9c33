#pragma once
// How the window's pixels reach an X server; chosen before the application
// object exists, which is when Qt reads the choice.

#include <QByteArray>
#include <QtGlobal>

namespace mfi {

// Qt hands a window's changed pixels to the X server through shared memory
// and, before painting over pixels it handed before, waits for the server to
// say it has read them: a round trip, and a wake-up of Qt's event thread, in
// every frame in flight. Sent through the connection, the few thousand
// pixels a frame changes cost less than that wait: flying the demo, about a
// tenth less of the display's CPU, and no more of the X server's. A user who
// sets the variable has chosen already (any value leaves shared memory off).
inline void SendPixelsThroughTheConnection() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace mfi
