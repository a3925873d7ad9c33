#pragma once
// Cuts a TCP byte stream into telemetry lines: each "$" completes one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mfi {

class TcpLineFramer {
 public:
  // A line longer than this before its "$" is not telemetry: it is dropped,
  // and an unfinished one stops being kept, so memory stays bounded.
  static constexpr std::size_t kMaxPendingBytes = 8192;

  // Calls onLine(line) for every line that these bytes complete, in order. A
  // line is handed over with its "$" and without the CR/LF that may follow it.
  template <typename OnLine>
  void feed(std::string_view bytes, OnLine&& onLine);

  std::size_t pendingBytes() const { return pending_.size(); }
  // How many over-long lines were dropped, an unfinished one included.
  std::uint64_t overlongLines() const { return overlongLines_; }

 private:
  std::string pending_;
  std::uint64_t overlongLines_ = 0;
  bool skippingOverlong_ = false;
  bool atLineStart_ = true;
};

template <typename OnLine>
void TcpLineFramer::feed(std::string_view bytes, OnLine&& onLine) {
  while (!bytes.empty()) {
    if (atLineStart_) {
      // The sender's line end after "$" belongs to no line.
      const std::size_t first = bytes.find_first_not_of("\r\n");
      if (first == std::string_view::npos) return;
      bytes.remove_prefix(first);
      atLineStart_ = false;
    }
    const std::size_t dollar = bytes.find('$');
    if (dollar == std::string_view::npos) {
      if (!skippingOverlong_) {
        if (pending_.size() + bytes.size() > kMaxPendingBytes) {
          pending_.clear();
          skippingOverlong_ = true;
          ++overlongLines_;
        } else {
          pending_.append(bytes);
        }
      }
      return;
    }
    const std::string_view head = bytes.substr(0, dollar + 1);
    bytes.remove_prefix(dollar + 1);
    atLineStart_ = true;
    const bool overlong = skippingOverlong_ || pending_.size() + dollar > kMaxPendingBytes;
    if (overlong && !skippingOverlong_) ++overlongLines_;
    skippingOverlong_ = false;
    if (overlong) {
      pending_.clear();
    } else if (pending_.empty()) {
      onLine(head);
    } else {
      pending_.append(head);
      onLine(std::string_view(pending_));
      pending_.clear();
    }
  }
}

}  // namespace mfi
