#pragma once
// The program's general error report: each error's text in a modal message
// box. While a box is open the report counts as open, and the frame loop
// starts no frame; errors raised meanwhile wait for their own box. A report
// that shows no box (a line on stderr) is open only while it shows.
//
// A fault that stays (an absurd value held in the flight state fails every
// frame) would bring its box straight back each time it is closed, and hold
// the display: once closed, a box's message is not shown again until the
// fault is over, as the first frame that succeeds tells.

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>

class QWidget;

namespace mfi {

// The caption of the error report's message boxes.
inline constexpr const char* kApplicationTitle = "Зелвар МФИ";
// The caption of the message that ends a start-up that cannot go on.
inline constexpr const char* kStartupErrorCaption = "Error";

// The message as the report shows it: with a full stop at its end.
std::string WithFullStop(std::string_view message);

// A modal message box with the error icon and an OK button, over `parent`.
void ShowErrorBox(QWidget* parent, std::string_view caption, std::string_view text);
// Closes every modal message box that is open, as its OK button would.
void CloseErrorBoxes();

class ErrorReport {
 public:
  // `show` opens the box and returns when it has been closed.
  using Show = std::function<void(const std::string& message)>;
  // Closes the box that `show` opened, so that it returns.
  using Close = std::function<void()>;

  // How `show` shows a message: in a box the user closes, or as a line that
  // may come again at once, which has a limit of its own (ThrottledErrorLog).
  enum class Shown { InABox, AsALine };

  explicit ErrorReport(Show show, Close close = {}, Shown shown = Shown::InABox)
      : show_(std::move(show)), close_(std::move(close)), shown_(shown) {}

  void report(std::string_view message);
  bool isOpen() const { return open_; }

  // The faults behind the boxes closed so far are over (a frame has
  // succeeded): their messages may be shown again.
  void recovered() { closedByTheUser_.clear(); }

  // The program is ending: the open box is closed, those waiting are
  // dropped, and no box opens from now on.
  void closeAll();

 private:
  Show show_;
  Close close_;
  Shown shown_;
  // Messages whose box the user has closed since the last recovery.
  std::set<std::string> closedByTheUser_;
  bool open_ = false;
  bool closed_ = false;
  std::deque<std::string> waiting_;
};

}  // namespace mfi
