#pragma once
// The mapping from X-Plane's datarefs to the line's thirty fields, read from a
// text file a user may edit: one row a line, "FIELD DATAREF SCALE OFFSET
// SENSE". A field's value is the sum over its rows of value × SCALE + OFFSET,
// then turned by the field's SENSE:
//   as-is          sent as it is
//   ccw            a compass direction sent counter-clockwise: 360 − value
//   ccw-from-nose  a bearing from the nose sent as a counter-clockwise card
//                  direction: 360 − (heading + value), with the heading of
//                  the Heading rows (which must be ccw)
// DATAREF "-" is no dataref: the row adds its OFFSET. Fields without a row
// are sent at their start values. "#" starts a comment; blank lines are
// skipped.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/flight_state.h"

namespace mfi::send {

// A mapping that cannot be read; the message says "FILE:LINE: reason", or
// "FILE: reason" for the file as a whole.
class MapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Sense { AsIs, CounterClockwise, CounterClockwiseFromNose };

struct DatarefRow {
  int field = 0;         // 1..30
  std::string dataref;   // empty for a constant row
  double scale = 1;
  double offset = 0;
  Sense sense = Sense::AsIs;
};

class DatarefMap {
 public:
  explicit DatarefMap(std::vector<DatarefRow> rows) : rows_(std::move(rows)) {}

  const std::vector<DatarefRow>& rows() const { return rows_; }

  // The line's values from the latest value of each row's dataref
  // (`values[i]` for row i; a constant row's value is not read).
  FlightState state(const std::vector<double>& values) const;

 private:
  std::vector<DatarefRow> rows_;
};

// Reads a mapping strictly: any line that is not a good row is an error.
DatarefMap parseDatarefMap(std::string_view content, const std::string& fileName);

// Reads the file and parses it.
DatarefMap readDatarefMap(const std::string& path);

}  // namespace mfi::send
