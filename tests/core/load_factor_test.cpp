/*
 * Checks how a load value becomes a pointer offset and a two-part text. DrawScaleAndPointer stores
 * the offset in the arrow sprite and DrawReadout takes its height from there, so a test that runs
 * both draws the pointer first. Tests of the readout alone write the offset by hand. Results are
 * read back from the canvas's recorded operations, or a FrameError is expected where a position
 * cannot be drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "display/frame_error.h"
#include "display/load_factor.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

class LoadFactor : public PageFixture {
 protected:
  // The two texts the readout draws for one reading: whole part and tenths.
  using ReadoutTexts = std::pair<std::string, std::string>;

  // Draws the readout alone for one load. StartList drops what earlier calls recorded, and the
  // zero offset keeps the height drawable. Unless exactly two texts were recorded the pair comes
  // back empty, which fails the caller's comparison instead of indexing past the end.
  ReadoutTexts readoutTexts(double normalLoad) {
    canvas.StartList();
    state.NormalLoad = normalLoad;
    sprites.loadFactor.G_meter_arrow.OffsetY = 0;
    load_factor::DrawReadout(loadFactorPage);
    const std::vector<TextOp> texts = recorded<TextOp>();
    if (texts.size() != 2) return {};
    return {texts[0].text, texts[1].text};
  }
};

constexpr int kTenthsX = 103;  // the tenths digit's place for readings of zero and above

// The two texts of the load factor readout, whole part first.
void expectLoadFactorReadout(const std::vector<TextOp>& texts, const char* whole, int wholeY, const char* tenths,
                             int tenthsY, int tenthsX = kTenthsX) {
  // ASSERT leaves only this helper, before the indexing below; the calling test goes on.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Signature(texts[0]), TextSignature(TextRenderer::LoadFactorWholePart, 83, wholeY, kGrey, whole));
  EXPECT_EQ(Signature(texts[1]), TextSignature(TextRenderer::SmallFigures, tenthsX, tenthsY, kDigitGreen, tenths));
}

TEST_F(LoadFactor, PointerSlidesAndTheReadoutRidesWithIt) {
  // The whole part's y is the offset rounded to a pixel plus 71, and the tenths sit 6 lower: load
  // 1 gives 143.38, so 143 + 71 = 214, then 220. A load of -0.0 shows no minus.
  const struct {
    double normalLoad;
    double offsetY;
    const char* whole;
    int wholeY;
    const char* tenths;
    int tenthsY;
    int tenthsX;
  } cases[] = {
      {1, 143.38, "1.", 214, "0", 220, kTenthsX},
      {0, 159.00, "0.", 230, "0", 236, kTenthsX},
      {9, 19.36, "9.", 90, "0", 96, kTenthsX},
      {1.29, 138.94, "1.", 210, "2", 216, kTenthsX},
      {5.55, 74.29, "5.", 145, "5", 151, kTenthsX},
      {-0.0, 159.00, "0.", 230, "0", 236, kTenthsX},
      // Below zero the digit follows the whole part's text, past its point.
      {-1.3, 180.58, "-1.", 252, "3", 258, 111},
      {-0.5, 167.09, "-0.", 238, "5", 244, 111},
      {-0.4, 165.46, "-0.", 236, "4", 242, 111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "NormalLoad " << c.normalLoad);
    canvas.StartList();
    // The readout's small digits are recoloured every frame, whatever a later readout left.
    canvas.SetTextColour(TextRenderer::SmallFigures, ColourFromRgba(255, 0, 0, 255));
    state.NormalLoad = c.normalLoad;
    // Must run before the readout, which reads the offset this call leaves in the sprite.
    load_factor::DrawScaleAndPointer(loadFactorPage);
    load_factor::DrawReadout(loadFactorPage);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"G_meter", "G_meter_arrow"}));
    const Sprite pointer = drawn("G_meter_arrow");
    EXPECT_NEAR(pointer.OffsetY, c.offsetY, kCurveTolerance);
    EXPECT_EQ(pointer.Y, 90);
    expectLoadFactorReadout(recorded<TextOp>(), c.whole, c.wholeY, c.tenths, c.tenthsY, c.tenthsX);
  }
}

// Every one-decimal reading from -3.0 to 9.9 shows its own tenths digit, also
// where the binary fraction falls just short of it (2.4, 4.6, 7.3, -2.4).
TEST_F(LoadFactor, EveryOneDecimalReadingShowsItsTenths) {
  for (int tenthsOfG = -30; tenthsOfG <= 99; ++tenthsOfG) {
    const double normalLoad = tenthsOfG / 10.0;
    // Integer division drops towards zero, so -5 gives 0 and loses its sign; the next line
    // restores it for "-0." and "5". For -24 the whole part is already -2.
    const int whole = tenthsOfG / 10;
    const std::string sign = tenthsOfG < 0 && whole == 0 ? "-" : "";
    EXPECT_EQ(readoutTexts(normalLoad),
              ReadoutTexts(sign + std::to_string(whole) + ".", std::to_string(std::abs(tenthsOfG) % 10)))
        << normalLoad;
  }
}

TEST_F(LoadFactor, TenthsAreTruncatedNotRounded) {
  // Digits are cut towards zero on both sides, so 2.39 and -2.39 both show 3. Beyond the signed
  // 64-bit range the whole part stays at that range's limit.
  const struct {
    double normalLoad;
    const char* whole;
    const char* tenths;
  } cases[] = {
      {2.39, "2.", "3"},   {4.69, "4.", "6"},  {2.4, "2.", "4"},    {9.99, "9.", "9"},
      {-2.39, "-2.", "3"}, {-0.05, "-0.", "0"}, {0.0999, "0.", "0"}, {1.0000001, "1.", "0"},
      // Far out: ten times the reading still held exactly, then readings that are whole.
      {562949953421312.5, "562949953421312.", "5"}, {4503599627370497.0, "4503599627370497.", "0"},
      {1e300, "9223372036854775807.", "0"}, {-std::numeric_limits<double>::max(), "-9223372036854775808.", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readoutTexts(c.normalLoad), ReadoutTexts(c.whole, c.tenths))
        << c.normalLoad;
  }
}

TEST_F(LoadFactor, ReadoutRidesOnTheStoredOffsetRoundedHalfToEven) {
  // Ties go to the even pixel: 142.5 becomes 142 and gives 213, while 143.5 becomes 144 and gives
  // 215.
  const struct {
    float offsetY;
    int wholeY;
  } cases[] = {{142.5f, 213}, {143.5f, 215}, {-0.5f, 71}, {142.49f, 213}};
  state.NormalLoad = 1;
  for (const auto& c : cases) {
    canvas.StartList();
    sprites.loadFactor.G_meter_arrow.OffsetY = c.offsetY;
    load_factor::DrawReadout(loadFactorPage);
    expectLoadFactorReadout(recorded<TextOp>(), "1.", c.wholeY, "0", c.wholeY + 6);
  }
}

TEST_F(LoadFactor, ReadoutOffTheIntegerScreenStopsTheFrame) {
  // A 32-bit int ends near 2.147e9, so 3e9 does not fit with either sign. The throw has to come
  // before the first text is recorded.
  for (const float offsetY : {3e9f, -3e9f, std::numeric_limits<float>::max()}) {
    canvas.StartList();
    sprites.loadFactor.G_meter_arrow.OffsetY = offsetY;
    EXPECT_THROW(load_factor::DrawReadout(loadFactorPage), FrameError) << offsetY;
    EXPECT_TRUE(recorded<TextOp>().empty());
  }
}

TEST_F(LoadFactor, FarOutOfRangeStopsAtThePointerWhileTheReadoutSaturates) {
  state.NormalLoad = 1e300;
  EXPECT_THROW(load_factor::DrawScaleAndPointer(loadFactorPage), FrameError);
  // The scale is recorded before the pointer's position fails, and the arrow is not.
  EXPECT_EQ(drawnPictures(), std::vector<std::string>{"G_meter"});

  const struct {
    double normalLoad;
    const char* whole;
    int tenthsX;
  } cases[] = {{1e300, "9223372036854775807.", kTenthsX}, {-1e300, "-9223372036854775808.", 345}};
  for (const auto& c : cases) {
    canvas.StartList();
    // A zero offset fixes the heights at 71 and 77, so the huge load shows only in the texts and
    // the tenths' x.
    sprites.loadFactor.G_meter_arrow.OffsetY = 0;
    state.NormalLoad = c.normalLoad;
    load_factor::DrawReadout(loadFactorPage);
    expectLoadFactorReadout(recorded<TextOp>(), c.whole, 71, "0", 77, c.tenthsX);
  }
}

}  // namespace
}  // namespace mfi
