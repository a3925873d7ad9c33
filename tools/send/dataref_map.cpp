/*
 * Parses the mapping text into rows and later turns the latest dataref values into a FlightState.
 * While parsing, each row is checked by a LineReader, which knows the file and line for its
 * messages, and then against the rows above it, so the order of rows in the file matters.
 * DatarefMap::state relies on those checks: it adds up the rows of each field first and applies
 * the field's sense to the finished sum.
 */
#include "tools/send/dataref_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "tools/send/angles.h"
#include "tools/send/rref_packets.h"

namespace mfi::send {
namespace {

constexpr std::size_t kMaxRows = 1000;
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr int kColumns = 5;
// X-Plane 12's arrays of engines and fuel tanks hold 16 elements, 11's 8.
constexpr int kLongestArray = 16;

struct SenseName {
  std::string_view name;
  Sense sense;
};
constexpr std::array<SenseName, 3> kSenseNames = {{
    {"as-is", Sense::AsIs},
    {"ccw", Sense::CounterClockwise},
    {"ccw-from-nose", Sense::CounterClockwiseFromNose},
}};

// The words are views into `line`, so they last only as long as the text behind it.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) return found;
    // The last word has no blank after it; the search then gives npos, which the minimum turns
    // into the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    found.push_back(line.substr(at, end - at));
    at = end;
  }
}

class LineReader {
 public:
  LineReader(const std::string& fileName, int line) : where_(fileName + ":" + std::to_string(line) + ": ") {}

  // Being noreturn, it lets the checks below end in a call to it without returning a value.
  [[noreturn]] void fail(const std::string& reason) const { throw MapError(where_ + reason); }

  int field(std::string_view name) const {
    const auto found = std::find_if(kFlightStateFields.begin(), kFlightStateFields.end(),
                                    [&](const FlightStateField& field) { return field.name == name; });
    if (found == kFlightStateFields.end()) fail("unknown field \"" + std::string(name) + "\"");
    // Fields count from 1, so the first entry of the table gives 1.
    return static_cast<int>(std::distance(kFlightStateFields.begin(), found)) + 1;
  }

  std::string dataref(std::string_view path) const {
    if (path == "-") return "";
    if (path.size() >= kRrefPathBytes) fail("dataref longer than " + std::to_string(kRrefPathBytes - 1) + " bytes");
    // Bytes above 126 fail whether char is signed or not: they are either negative or at least
    // 127.
    const bool printable = std::all_of(path.begin(), path.end(), [](char c) { return c > ' ' && c < 127; });
    if (!printable) fail("dataref \"" + std::string(path) + "\" holds a character that is not printable ASCII");
    arrayIndex(path);
    return std::string(path);
  }

  // An array element "name[i]" must name one that X-Plane has: i written in
  // decimal digits, below the longest arrays' length.
  void arrayIndex(std::string_view path) const {
    const std::size_t open = path.find('[');
    // A lone "]" goes on to the checks with an empty index and is refused there.
    if (open == std::string_view::npos && path.find(']') == std::string_view::npos) return;
    const std::string_view index = open == std::string_view::npos ? "" : path.substr(open + 1);
    // The size test comes first because it keeps "end() - 1" valid and refuses "name[]", whose
    // index part is just "]".
    const bool digits = index.size() >= 2 && index.back() == ']' &&
                        std::all_of(index.begin(), index.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
    // Starts at a refused value: from_chars leaves it untouched when the digits overflow an int,
    // so a huge index fails like 16 does.
    int value = kLongestArray;
    if (digits) std::from_chars(index.data(), index.data() + index.size() - 1, value);
    if (!digits || value >= kLongestArray) {
      fail("dataref \"" + std::string(path) + "\": an array element is name[i] with i from 0 to " +
           std::to_string(kLongestArray - 1));
    }
  }

  double number(std::string_view text, const char* what) const {
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "1.5x", is refused, and so are "inf" and "nan", which from_chars
    // itself accepts.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) {
      fail(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    }
    return value;
  }

  Sense sense(std::string_view name) const {
    for (const SenseName& known : kSenseNames) {
      if (known.name == name) return known.sense;
    }
    fail("unknown sense \"" + std::string(name) + "\" (as-is, ccw or ccw-from-nose)");
  }

 private:
  std::string where_;
};

// The sense every row of `field` gives, checked to agree.
std::optional<Sense> senseOf(const std::vector<DatarefRow>& rows, int field) {
  std::optional<Sense> sense;
  // The last matching row wins, which is as good as any once parseDatarefMap has made a field's
  // rows agree.
  for (const DatarefRow& row : rows) {
    if (row.field == field) sense = row.sense;
  }
  return sense;
}

// Counted from 1 like DatarefRow::field. It is a fixed position in the field table, so it has to
// follow if the table's order changes.
constexpr int kHeadingField = 15;

}  // namespace

// Takes two passes because a ccw-from-nose field needs the complete heading sum, which several
// rows may build up.
FlightState DatarefMap::state(const std::vector<double>& values) const {
  // Slot 0 stays unused so that field numbers index directly.
  std::array<double, FlightState::kFieldCount + 1> sums{};
  std::array<bool, FlightState::kFieldCount + 1> mapped{};
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const DatarefRow& row = rows_[i];
    // A row with no value yet counts as 0 and still adds its offset.
    const double value = row.dataref.empty() || i >= values.size() ? 0 : values[i];
    sums[static_cast<std::size_t>(row.field)] += value * row.scale + row.offset;
    mapped[static_cast<std::size_t>(row.field)] = true;
  }
  FlightState state;
  state.setStartValues();
  for (std::size_t field = 1; field < sums.size(); ++field) {
    // Leaves the start value in place, which a sum of 0 would overwrite.
    if (!mapped[field]) continue;
    const int index = static_cast<int>(field);
    switch (senseOf(rows_, index).value_or(Sense::AsIs)) {
      case Sense::AsIs:
        state.field(index) = sums[field];
        break;
      case Sense::CounterClockwise:
        // The wrap matters at north: 0 gives 360, which becomes 0, while 90 gives 270.
        state.field(index) = wrap360(360 - sums[field]);
        break;
      case Sense::CounterClockwiseFromNose:
        // Uses the heading as summed, not the turned value in the state: heading 90 and bearing 30
        // give 360 - 120 = 240.
        state.field(index) = wrap360(360 - (sums[kHeadingField] + sums[field]));
        break;
    }
  }
  return state;
}

DatarefMap parseDatarefMap(std::string_view content, const std::string& fileName) {
  std::vector<DatarefRow> rows;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t end = std::min(content.find('\n', at), content.size());
    std::string_view line = content.substr(at, end - at);
    // May land one past the end after a last line without LF, which simply ends the loop.
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Cuts at the first "#" wherever it stands, even inside a word.
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> columns = words(line);
    // Blank and comment lines are skipped only after being counted, so that messages name the line
    // an editor shows.
    if (columns.empty()) continue;
    const LineReader reader(fileName, lineNumber);
    if (columns.size() != kColumns) {
      reader.fail("a row has 5 columns (FIELD DATAREF SCALE OFFSET SENSE), this one " + std::to_string(columns.size()));
    }
    if (rows.size() == kMaxRows) reader.fail("more than " + std::to_string(kMaxRows) + " rows");
    // Braces evaluate from left to right, so the leftmost bad column is the one reported.
    DatarefRow row{reader.field(columns[0]), reader.dataref(columns[1]), reader.number(columns[2], "scale"),
                   reader.number(columns[3], "offset"), reader.sense(columns[4])};
    const std::optional<Sense> earlier = senseOf(rows, row.field);
    if (earlier && *earlier != row.sense) reader.fail("the rows of " + std::string(columns[0]) + " disagree on the sense");
    // With no Heading row above, senseOf gives none, which also differs from ccw. A Heading row
    // cannot itself be ccw-from-nose: it fails here as the first one and on the disagreement above
    // as a later one.
    if (row.sense == Sense::CounterClockwiseFromNose && senseOf(rows, kHeadingField) != Sense::CounterClockwise) {
      reader.fail("ccw-from-nose needs Heading rows in sense ccw above it");
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) throw MapError(fileName + ": no rows");
  return DatarefMap(std::move(rows));
}

DatarefMap readDatarefMap(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw MapError(path + ": cannot read");
  // One byte more than allowed is asked for, so that an oversized file shows itself without being
  // read whole.
  std::string content(kMaxFileBytes + 1, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(file.gcount()));
  // A file shorter than the buffer sets the end and fail flags but not bad, so only a real read
  // error stops here.
  if (file.bad()) throw MapError(path + ": cannot read");
  if (content.size() > kMaxFileBytes) throw MapError(path + ": larger than 1 MiB; not a mapping");
  return parseDatarefMap(content, path);
}

}  // namespace mfi::send
