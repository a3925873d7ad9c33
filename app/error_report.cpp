#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <algorithm>

namespace mfi {

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

void ShowErrorBox(QWidget* parent, std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, parent);
  box.exec();
}

void CloseErrorBoxes() {
  // Closing a box takes it off the stack of modal windows at once; one that
  // stays there (it refused to close) must not hold this loop.
  while (QWidget* box = QApplication::activeModalWidget()) {
    box->close();
    if (QApplication::activeModalWidget() == box) return;
  }
}

void ErrorReport::report(std::string_view message) {
  if (closed_) return;
  std::string text = WithFullStop(message);
  if (closedByTheUser_.contains(text)) return;
  // A fault that repeats while its box is open (a socket error on every read,
  // say) is shown once, not stacked.
  if (std::find(waiting_.begin(), waiting_.end(), text) == waiting_.end()) waiting_.push_back(std::move(text));
  if (open_) return;
  open_ = true;
  while (!waiting_.empty()) {
    const std::string next = waiting_.front();
    show_(next);
    if (closed_) break;
    if (shown_ == Shown::InABox) closedByTheUser_.insert(next);
    waiting_.pop_front();
  }
  open_ = false;
}

void ErrorReport::closeAll() {
  closed_ = true;
  waiting_.clear();
  if (open_ && close_) close_();
}

}  // namespace mfi
