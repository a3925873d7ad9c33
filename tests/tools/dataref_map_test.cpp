/*
 * Checks how a text table of rows turns simulator values into a FlightState. parseDatarefMap reads
 * rows of field, dataref, scale, offset and sense, and state() then takes one value per row, in
 * row order, and adds the rows of a field together. Bad tables must end in a MapError that names
 * the line and the reason. The last tests read the mapping that ships with the X-Plane connector,
 * so an edit to that file can fail here.
 */
#include "tools/send/dataref_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mfi::send {
namespace {

TEST(DatarefMap, ScalesOffsetsAddsUpAndTurnsEachFieldToTheDisplaysSense) {
  const DatarefMap map = parseDatarefMap(
      "# a comment line\n"
      "\n"
      "Altitude   sim/alt_ft   0.3048 0   as-is   # ft to m\r\n"
      "Heading    sim/hdg      1      0   ccw\n"
      "AdfBearing sim/adf_rel  1      0   ccw-from-nose\n"
      "Fuel1      sim/tank[0]  1      0   as-is\n"
      "Fuel1      sim/tank[1]  1      0   as-is\n"
      "Fuel2      -            1      12  as-is\n"
      "\tPressureSetting sim/baro 25.4 0 as-is\n",
      "map.txt");
  // The comment line and the blank line make no row, so seven of the nine lines count.
  ASSERT_EQ(map.rows().size(), 7u);
  EXPECT_EQ(map.rows()[3].dataref, "sim/tank[0]");
  // A "-" leaves the dataref empty, but the row still has its place among the values passed to
  // state().
  EXPECT_EQ(map.rows()[5].dataref, "");

  // Heading 30 clockwise; the beacon 80 to the right of the nose, so at 110 on the compass.
  const FlightState state = map.state({1000, 30, 80, 100, 250, 999, 29.92});
  EXPECT_NEAR(state.Altitude, 304.8, 1e-9);
  EXPECT_DOUBLE_EQ(state.Heading, 330);
  // The bearing from the nose is added to the heading before the turn to counter-clockwise: 30 +
  // 80 = 110, and 360 - 110 = 250.
  EXPECT_DOUBLE_EQ(state.AdfBearing, 250);
  EXPECT_DOUBLE_EQ(state.Fuel1, 350);
  // The 999 given for this row is ignored because it has no dataref; only the offset remains.
  // Scaled and added, it would give 1011.
  EXPECT_DOUBLE_EQ(state.Fuel2, 12);
  EXPECT_NEAR(state.PressureSetting, 759.968, 1e-9);
  // Fields without a row keep their start values.
  FlightState start;
  start.setStartValues();
  EXPECT_EQ(state.NormalLoad, start.NormalLoad);
  EXPECT_EQ(state.GlideslopeDeviation, start.GlideslopeDeviation);

  // Directions land in 0..360 whatever range the simulator uses.
  const FlightState wrapped = map.state({0, 0, -90, 0, 0, 0, 0});
  // A heading of 0 stays 0 when turned round and does not become 360.
  EXPECT_DOUBLE_EQ(wrapped.Heading, 0);
  EXPECT_DOUBLE_EQ(wrapped.AdfBearing, 90);
  // 350 + 20 is 370; turned round that is -10, which wraps to 350.
  EXPECT_DOUBLE_EQ(map.state({0, 350, 20, 0, 0, 0, 0}).AdfBearing, 350);
}

TEST(DatarefMap, ABadFileIsRefusedNamingTheLineAndTheReason) {
  struct Case {
    std::string content;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "m.txt: no rows"},
      {"# only a comment\n\n", "m.txt: no rows"},
      {"Altitude a 1 0\n", "m.txt:1: a row has 5 columns"},
      {"Altitude a 1 0 as-is extra\n", "m.txt:1: a row has 5 columns"},
      {"\nAltitud a 1 0 as-is\n", "m.txt:2: unknown field \"Altitud\""},
      {"Altitude a 1,5 0 as-is\n", "m.txt:1: scale \"1,5\" is not a number"},
      {"Altitude a 1 nan as-is\n", "m.txt:1: offset \"nan\" is not a number"},
      {"Altitude a 1 1e999 as-is\n", "m.txt:1: offset \"1e999\" is not a number"},
      {"Altitude a 1 0 clockwise\n", "m.txt:1: unknown sense \"clockwise\""},
      {"Altitude " + std::string(400, 'd') + " 1 0 as-is\n", "m.txt:1: dataref longer than 399 bytes"},
      {"Altitude sim/\x01x 1 0 as-is\n", "m.txt:1: dataref \"sim/\x01x\" holds a character"},
      {"Fuel1 a 1 0 as-is\nFuel1 b 1 0 ccw\n", "m.txt:2: the rows of Fuel1 disagree on the sense"},
      {"AdfBearing a 1 0 ccw-from-nose\n", "m.txt:1: ccw-from-nose needs Heading rows in sense ccw"},
      {"Heading h 1 0 as-is\nRmiBearing a 1 0 ccw-from-nose\n", "m.txt:2: ccw-from-nose needs Heading rows"},
      {"AdfBearing a 1 0 ccw-from-nose\nHeading h 1 0 ccw\n", "m.txt:1: ccw-from-nose needs Heading rows"},
      {"EngineRpmLeft sim/n2[16] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[16]\": an array element is name[i] with i from 0 to 15"},
      {"EngineRpmLeft sim/n2[-1] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[-1]\": an array element"},
      {"EngineRpmLeft sim/n2[99999999999] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[99999999999]\": an array element"},
      {"EngineRpmLeft sim/n2[] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[]\": an array element"},
      {"EngineRpmLeft sim/n2[1 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[1\": an array element"},
      {"EngineRpmLeft sim/n2]1 1 0 as-is\n", "m.txt:1: dataref \"sim/n2]1\": an array element"},
      {"EngineRpmLeft sim/n2[1]x 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[1]x\": an array element"},
      {"EngineRpmLeft sim/n2[0][1] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[0][1]\": an array element"},
      {"EngineRpmLeft sim/n2[+1] 1 0 as-is\n", "m.txt:1: dataref \"sim/n2[+1]\": an array element"},
  };
  for (const Case& test : cases) {
    try {
      parseDatarefMap(test.content, "m.txt");
      ADD_FAILURE() << "accepted: " << test.content;
    } catch (const MapError& error) {
      // rfind from position 0 can match only at the start, so an expected message may leave out
      // the end of the real one.
      EXPECT_EQ(std::string(error.what()).rfind(test.message, 0), 0u) << error.what();
    }
  }
}

TEST(DatarefMap, TakesEveryArrayElementXPlaneHas) {
  // Both ends of the index range, an index with leading zeros and a plain name. The row keeps the
  // dataref as written, so [007] is not shortened to [7].
  for (const char* dataref : {"sim/n2[0]", "sim/n2[15]", "sim/n2[007]", "sim/plain"}) {
    const DatarefMap map = parseDatarefMap(std::string("EngineRpmLeft ") + dataref + " 1 0 as-is\n", "m.txt");
    EXPECT_EQ(map.rows()[0].dataref, dataref);
  }
}

TEST(DatarefMap, TooManyRowsOrAMissingFileAreRefused) {
  std::string many;
  // This makes 1001 rows, d0 to d1000. They can share one field because repeated rows add up, so
  // the number of rows is what gets them refused.
  for (int i = 0; i <= 1000; ++i) many += "Spare6 d" + std::to_string(i) + " 1 0 as-is\n";
  EXPECT_THROW(parseDatarefMap(many, "m.txt"), MapError);
  EXPECT_THROW(readDatarefMap(testing::TempDir() + "no_such_map.txt"), MapError);
}

TEST(DatarefMap, TheShippedMappingReadsAndMapsEveryShownField) {
  const DatarefMap map = readDatarefMap(MFI_SOURCE_ASSETS_DIR "/../connectors/xplane/datarefs.txt");
  // Fields are numbered from 1, so the extra element lets a field number serve as the index;
  // element 0 stays unused. kFlightStateFields starts at 0, hence the field - 1 below.
  std::vector<bool> mapped(FlightState::kFieldCount + 1, false);
  for (const DatarefRow& row : map.rows()) mapped[static_cast<std::size_t>(row.field)] = true;
  for (int field = 1; field <= FlightState::kFieldCount; ++field) {
    // Field 6 is the one field that may go without a row.
    if (field != 6) {
      EXPECT_TRUE(mapped[static_cast<std::size_t>(field)]) << kFlightStateFields[field - 1].name;
    }
  }
}

// The arrays' sizes in X-Plane's own dataref lists, the smaller of 11.40's
// and 12's: the engine arrays grew from 8 to 16 in 12, the others did not.
TEST(DatarefMap, TheShippedMappingIndexesEveryArrayWithinItsSize) {
  const std::map<std::string, int> arraySizes = {
      {"sim/cockpit2/engine/indicators/N2_percent", 8},
      {"sim/cockpit2/engine/indicators/engine_speed_rpm", 8},
      {"sim/flightmodel2/engines/EGT_deg_C", 8},
      {"sim/cockpit2/fuel/fuel_quantity", 9},
      {"sim/flightmodel2/gear/deploy_ratio", 10},
  };
  const DatarefMap map = readDatarefMap(MFI_SOURCE_ASSETS_DIR "/../connectors/xplane/datarefs.txt");
  for (const DatarefRow& row : map.rows()) {
    const std::size_t bracket = row.dataref.find('[');
    if (bracket == std::string::npos) continue;
    const std::string array = row.dataref.substr(0, bracket);
    // stoi stops at the closing bracket, so "1]" reads as 1.
    const int index = std::stoi(row.dataref.substr(bracket + 1));
    const auto size = arraySizes.find(array);
    // This must stop the test, because the next line dereferences the iterator. An array newly
    // used in the mapping needs its size added to the table above.
    ASSERT_NE(size, arraySizes.end()) << "no known size for " << row.dataref;
    EXPECT_LT(index, size->second) << row.dataref;
  }
}

// Two public instruments move their ball left for a positive slip_deg; the
// display's ball goes right for a positive Slip.
TEST(DatarefMap, TheShippedMappingMovesTheBallLeftForAPositiveSlipDeg) {
  const DatarefMap map = readDatarefMap(MFI_SOURCE_ASSETS_DIR "/../connectors/xplane/datarefs.txt");
  // One value per row in the order of rows(), so index i here belongs to row i. The rows left at 0
  // keep the state complete.
  std::vector<double> values(map.rows().size(), 0);
  bool found = false;
  for (std::size_t i = 0; i < map.rows().size(); ++i) {
    if (map.rows()[i].dataref == "sim/cockpit2/gauges/indicators/slip_deg") {
      values[i] = 6;
      found = true;
    }
  }
  ASSERT_TRUE(found);
  // The tolerance lets the file write its factor as a rounded decimal: -0.083333 times 6 is off by
  // 0.000002 and passes, while -0.08333 is off by 0.00002 and fails.
  EXPECT_NEAR(map.state(values).Slip, -0.5, 1e-5);
}

}  // namespace
}  // namespace mfi::send
