/*
 * Turns outer sizes into the client sizes that resize takes, by subtracting the difference between
 * frameGeometry and the widget's own size.
 */
#include "app/outer_size.h"

#include <QWidget>

namespace mfi {

int OuterSize::width() const { return window_.frameGeometry().width(); }

void OuterSize::setWidth(int outerWidth) {
  window_.resize(outerWidth - (window_.frameGeometry().width() - window_.width()), window_.height());
  widthToReach_ = outerWidth;
}

void OuterSize::reachWidth() {
  if (!widthToReach_) return;
  const int frameExtra = window_.frameGeometry().width() - window_.width();
  // Zero means no frame yet; the width stays stored for a later call. With 10 of frame, 1024 gives
  // a client width of 1014.
  if (frameExtra == 0) return;
  window_.resize(*widthToReach_ - frameExtra, window_.height());
  widthToReach_.reset();
}

void OuterSize::setHeight(int outerHeight) {
  const int frameExtra = window_.frameGeometry().height() - window_.height();
  const int clientHeight = outerHeight - frameExtra;
  if (clientHeight != window_.height()) window_.resize(window_.width(), clientHeight);
}

}  // namespace mfi
