#pragma once
// The window's outer size, its frame and title bar included, as the settings
// give its width and the frame loop locks its height. The window manager's
// frame is known only some time after the window is shown; until then a
// width asked for is kept and reached once it is.

#include <optional>

class QWidget;

namespace mfi {

class OuterSize {
 public:
  explicit OuterSize(QWidget& window) : window_(window) {}

  int width() const;
  // Sizes the client area for `outerWidth` with the frame known now, and
  // keeps the width for reachWidth.
  void setWidth(int outerWidth);
  // Once the frame is known, gives the window the outer width last set.
  void reachWidth();
  // Changes the client height only when the outer height differs.
  void setHeight(int outerHeight);

 private:
  QWidget& window_;
  std::optional<int> widthToReach_;
};

}  // namespace mfi
