/*
 * Loads the catalogue pictures marked as drawn and works out their coverage once, so that drawing
 * only looks them up. load keeps one slot for each catalogue entry, in catalogue order, and of
 * finds the slot from the entry's address, so a copy of an entry is not found.
 */
#include "display/qt/artwork_pictures.h"

#include <functional>
#include <stdexcept>

#include "display/qt/artwork_loader.h"
#include "display/qt/row_bands.h"

namespace mfi {

void ArtworkPictures::load(const std::vector<std::string>& directories, bool placeholders) {
  // This destroys the pictures loaded before, so references obtained from of end here.
  pictures_.clear();
  pictures_.resize(kArtworkCatalogue.size());
  for (std::size_t index = 0; index < kArtworkCatalogue.size(); ++index) {
    const ArtworkEntry& entry = kArtworkCatalogue[index];
    if (!entry.drawn) continue;
    QImage pixels = readArtworkPicture(entry, directories);
    if (pixels.isNull()) {
      if (!placeholders) throw std::runtime_error("Error creating texture " + std::string(entry.name));
      pixels = placeholderPicture(entry);
    }
    QRegion opaque = OpaqueBlocks(pixels);
    const QRect visible = VisiblePixels(pixels);
    std::vector<std::vector<ColumnSpan>> spans =
        VisibleSpansByBand(pixels, kBandRows, kNarrowestSkippedGap, kNarrowestCopiedRun);
    std::vector<QRect> parts = ResampledParts(pixels, kLeastPartSaving);
    QPolygonF outline = VisibleOutline(pixels, visible);
    // Takes its copy of the image before the next statement moves pixels away.
    ResampledPicture resampled{pixels, std::move(parts)};
    pictures_[index] = std::make_unique<LoadedPicture>(LoadedPicture{
        &entry, std::move(pixels), std::move(opaque), visible, std::move(spans), std::move(resampled), std::move(outline)});
  }
}

const LoadedPicture& ArtworkPictures::of(const ArtworkEntry& entry) const {
  const ArtworkEntry* first = kArtworkCatalogue.data();
  const ArtworkEntry* end = first + kArtworkCatalogue.size();
  // std::less orders even pointers into different arrays, which a plain < need not do; the
  // subtraction below is defined only inside the catalogue.
  const bool inCatalogue = !std::less<const ArtworkEntry*>()(&entry, first) && std::less<const ArtworkEntry*>()(&entry, end);
  const std::size_t index = inCatalogue ? static_cast<std::size_t>(&entry - first) : pictures_.size();
  if (index >= pictures_.size() || !pictures_[index]) {
    throw std::invalid_argument("The picture " + std::string(entry.name) + " was not loaded");
  }
  return *pictures_[index];
}

}  // namespace mfi
