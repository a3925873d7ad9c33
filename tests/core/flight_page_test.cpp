#include <gtest/gtest.h>

#include <algorithm>

#include "display/flight_page.h"
#include "page_fixture.h"

namespace mfi {
namespace {

using FlightPageTest = PageFixture;

// The altimeter, navigation, engine and flaps-gear items of a whole page, in
// the page's painter's order; the other instruments' items fall between them.
TEST_F(FlightPageTest, SecondHalfInstrumentsDrawAtTheirStepsInPageOrder) {
  state.GearDown = 1;
  DrawFlightPage(page);
  const std::vector<std::string> expected = {
      // step 4: temperature sectors, under the bezel
      "sector FF00FF00 550,188 r 300 end 60",
      "sector FF00FF00 1120,188 r 300 end 135",
      "text OmegaFont4 657,325 FF323232 0",                // 17 altitude
      "text OmegaFont7 645,535 FF5F8168 0p",               // 18 radar altitude
      "box 655,326,715,345 filled 0 thickness 2 000000",   // 20 altitude box
      "sprite Alt",                                        // 23
      "text OmegaFont5 570,475 FF323C32 P760.0",           // 24 pressure
      "text OmegaFont4 547,425 FF323232 0",                // 25 kilometres
      "box 540,426,574,445 filled 0 thickness 2 000000",   // 26
      "sprite Alt_KM",                                     // 27
      "sprite Alt_M",
      "sprite HSI_fon",                                    // 28
      "rect FF000000",                                     // 29 course bar
      "rect FF000000",                                     // 30 glide-slope bar
      "sprite HSI_compass",                                // 31
      "sprite ADF",
      "sprite RMI",
      "sprite Slide_ball",                                 // 32
      "sprite Ball",
      "text OmegaFont2 460,543 FF323232 Д 0.0 км",         // 33
      "text OmegaFont9 769,115 FF000000 0",                // 34
      "text OmegaFont9 858,115 FF000000 0",
      "box 765,115,800,137 filled 0 thickness 2 000000",   // 35
      "box 855,115,890,137 filled 0 thickness 2 000000",
      "text OmegaFont6 797,361 FF323232 Топливо:",         // 36
      "text OmegaFont5 797,381 FFFF0000 0 кг",
      "sprite Engine_Fon",                                 // 37
      "sprite Engine_Right_Arrow",
      "sprite Engine_Left_Arrow",
      "text OmegaFont4 748,209 FF323232 T",                // 38
      "text OmegaFont4 893,209 FF323232 T",
      "text OmegaFont4 720,235 FF323232 0",
      "text OmegaFont4 900,235 FF323232 0",
      "box 712,230,760,257 filled 0 thickness -2 000000",  // 39
      "box 892,230,940,257 filled 0 thickness -2 000000",
      "sprite PPI",                                        // 40
      "box 749,499,785,499 filled 1 thickness 0 00FF00",   // 41
      "box 884,499,920,499 filled 1 thickness 0 00FF00",
      "box 826,430,845,430 filled 1 thickness 0 00FF00",   // 42
      "box 829,515,840,535 filled 1 thickness -2 00FF00",  // 43
      "box 799,548,810,568 filled 1 thickness -2 00FF00",
      "box 860,548,871,568 filled 1 thickness -2 00FF00",
  };
  std::vector<std::string> ours;
  for (const std::string& drawn : signatures()) {
    if (std::find(expected.begin(), expected.end(), drawn) != expected.end()) ours.push_back(drawn);
  }
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(signatures().back(), expected.back());  // the gear lamps end the page
}

}  // namespace
}  // namespace mfi
