#include "display/canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "display/frame_error.h"

namespace mfi {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> jsonOf(const DrawList& list) {
  std::vector<std::string> json;
  for (const DrawOp& op : list.ops) json.push_back(OpToJson(op));
  return json;
}

// Each text carries the colour its renderer had when it was drawn; a font
// set resets the colour and lands in the table the renderers read.
TEST(Canvas, ListsTextsWithTheColourTheyWereDrawnInAndKeepsTheFonts) {
  Canvas canvas;
  canvas.SetFont(TextRenderer::SmallFigures, "Arial", 13, FontStyle::Underline);
  canvas.DrawText(TextRenderer::SmallFigures, 1, 2, "a");
  canvas.SetTextColour(TextRenderer::SmallFigures, ColourFromRgba(1, 2, 3, 255));
  canvas.DrawText(TextRenderer::SmallFigures, 3, 4, "b");
  canvas.StartList();  // the colour holds from frame to frame
  canvas.DrawText(TextRenderer::SmallFigures, 5, 6, "c");
  EXPECT_EQ(jsonOf(canvas.list()),
            (std::vector<std::string>{R"({"op":"text","font":"OmegaFont5","x":5,"y":6,"colour":"FF010203","text":"c"})"}));
  EXPECT_EQ(canvas.Fonts()[RendererIndex(TextRenderer::SmallFigures)], (TextFont{"Arial", 13, FontStyle::Underline}));
  EXPECT_FALSE(canvas.Fonts()[RendererIndex(TextRenderer::Spare)].has_value());
  canvas.SetFont(TextRenderer::SmallFigures, "Arial", 13, FontStyle::Bold);
  EXPECT_EQ(canvas.TextColour(TextRenderer::SmallFigures), ColourFromRgba(255, 255, 255, 255));
}

// An operation the renderer could not draw raises where it is drawn and is
// not listed; the list says how the frame ended and what its fade was.
TEST(Canvas, RefusesWhatCannotBeDrawnAndTellsHowTheFrameEnded) {
  Canvas canvas;
  canvas.ClearFrame(255, 255, 255, 255);
  canvas.BeginFrame();
  EXPECT_EQ(canvas.list().opacity(), std::nullopt);
  canvas.SetOpacity(200);
  Sprite turned;
  turned.Image = canvas.FindImage("AOA_arrow");
  turned.Angle = 30;
  turned.PivotX = static_cast<float>(kNaN);
  EXPECT_THROW(canvas.DrawSprite(turned), FrameError);
  EXPECT_THROW(canvas.FillSector(0xFF000000u, 1, 100, 100, kNaN, 0, 90), FrameError);
  EXPECT_THROW(canvas.FillRect(0xFF000000u, 1e10, 0, 4, 4), FrameError);
  EXPECT_EQ(canvas.list().ops.size(), 3u);
  EXPECT_EQ(canvas.list().opacity(), 200);
  EXPECT_EQ(canvas.list().error(), std::nullopt);
  canvas.BreakOff("Range check error");
  EXPECT_EQ(canvas.list().error(), "Range check error");
  canvas.StartList();
  canvas.EndFrame();
  EXPECT_EQ(canvas.list().error(), std::nullopt);
}

TEST(Canvas, FindsOnlyPicturesTheFlightPageDraws) {
  const Canvas canvas;
  ASSERT_NE(canvas.FindImage("Engine_Left_Arrow_Red"), nullptr);
  EXPECT_EQ(canvas.FindImage("Engine_Left_Arrow_Red")->width, 252);
  EXPECT_EQ(canvas.FindImage("Tactic_Fon"), nullptr);
  EXPECT_EQ(canvas.FindImage("ppi"), nullptr);
}

}  // namespace
}  // namespace mfi
