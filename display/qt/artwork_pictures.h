#pragma once
// The artwork pictures as the renderer draws them: every picture the flight
// page draws, decoded once at start in the surface's pixel format, with what
// its pixels cover worked out once.

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <memory>
#include <string>
#include <vector>

#include "display/artwork_catalogue.h"
#include "display/qt/picture_coverage.h"
#include "display/qt/quarter_turn.h"

namespace mfi {

// A transparent gap narrower than this many columns in a band of a picture
// is drawn through rather than skipped: each part drawn apart is a draw call
// of its own, with a cost of its own.
inline constexpr int kNarrowestSkippedGap = 32;
// A run of opaque columns narrower than this is blended with the pixels
// around it: copied apart, it would cost a draw call more than it saves.
inline constexpr int kNarrowestCopiedRun = 128;
// A resampled picture is drawn in separate parts only where each part added
// leaves out at least this many of its pixels: about what a draw call costs.
inline constexpr int kLeastPartSaving = 1024;

struct LoadedPicture {
  const ArtworkEntry* entry = nullptr;
  QImage pixels;         // premultiplied ARGB32, or RGB32 when opaque throughout
  QRegion opaque;        // blocks of the picture whose every pixel is opaque
  QRect visible;         // the pixels that are not fully transparent; elsewhere drawing changes nothing
  // For each band of rows from its top, the columns that hold its pixels
  // that are not fully transparent: drawn unturned and unscaled, only these.
  std::vector<std::vector<ColumnSpan>> visibleSpans;
  // Drawn turned or scaled, these pixels, only these parts, each on its own.
  ResampledPicture resampled;
  QPolygonF visibleOutline;  // holds the visible pixels and the neighbours resampling spreads them to
};

class ArtworkPictures {
 public:
  // Reads every picture the flight page draws from the first of
  // `directories` that holds it. Throws std::runtime_error("Error creating
  // texture " + name) for one that cannot be read, unless `placeholders`
  // lets a marked stand-in take its place (tests, tools and benchmarks only).
  void load(const std::vector<std::string>& directories, bool placeholders);

  // The catalogue entry's picture; std::invalid_argument for one not loaded.
  const LoadedPicture& of(const ArtworkEntry& entry) const;

 private:
  // By catalogue index; none for a picture nothing draws.
  std::vector<std::unique_ptr<LoadedPicture>> pictures_;
};

}  // namespace mfi
