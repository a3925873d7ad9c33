#include "app/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

namespace mfi {
namespace {

#if QT_CONFIG(xcb)

// The X connection of a window that has a native window on X11; null elsewhere.
xcb_connection_t* X11Connection(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr && window.internalWinId() != 0 ? x11->connection() : nullptr;
}

xcb_window_t X11Window(const QWidget& window) { return static_cast<xcb_window_t>(window.internalWinId()); }

// xcb's replies are malloc'ed.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
  static constexpr char kName[] = "_NET_FRAME_EXTENTS";
  const ReplyPointer<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An extent no frame could have is no extent.
int Extent(std::uint32_t value) { return value <= 32767 ? static_cast<int>(value) : 0; }

QMargins PublishedFrameExtents(xcb_connection_t* connection, const QWidget& window) {
  // The window has one connection all its life.
  static const xcb_atom_t atom = FrameExtentsAtom(connection);
  if (atom == XCB_ATOM_NONE) return {};
  // Asked for anew on each call (a round trip; its callers keep what they
  // learn): a window manager may redecorate the window at any time.
  const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, X11Window(window), atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != 4 * 4) {
    return {};
  }
  // Left, right, top, bottom.
  const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {Extent(extents[0]), Extent(extents[2]), Extent(extents[1]), Extent(extents[3])};
}

// X sizes are 16-bit and never 0.
std::uint32_t XSize(int size) { return static_cast<std::uint32_t>(std::clamp(size, 1, 32767)); }

#endif

enum class Side { Width, Height };

void RequestClientSide(QWidget& window, Side side, int size) {
#if QT_CONFIG(xcb)
  if (xcb_connection_t* connection = X11Connection(window)) {
    // Qt learns the new size from the server's answer, as when the user resizes.
    const std::uint32_t value = XSize(size);
    xcb_configure_window(connection, X11Window(window), side == Side::Width ? XCB_CONFIG_WINDOW_WIDTH : XCB_CONFIG_WINDOW_HEIGHT,
                         &value);
    xcb_flush(connection);
    return;
  }
#endif
  window.resize(side == Side::Width ? QSize(size, window.height()) : QSize(window.width(), size));
}

}  // namespace

QMargins FrameExtents(const QWidget& window) {
#if QT_CONFIG(xcb)
  if (xcb_connection_t* connection = X11Connection(window)) return PublishedFrameExtents(connection, window);
#endif
  const QWindow* native = window.windowHandle();
  return native != nullptr ? native->frameMargins() : QMargins();
}

void RequestClientWidth(QWidget& window, int width) { RequestClientSide(window, Side::Width, width); }
void RequestClientHeight(QWidget& window, int height) { RequestClientSide(window, Side::Height, height); }

}  // namespace mfi
