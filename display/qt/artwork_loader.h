#pragma once
// Reading artwork pictures from disk, once at start, into the pixel format
// the surface composites fastest.

#include <QImage>

#include <string>
#include <vector>

#include "display/artwork_catalogue.h"

namespace mfi {

// The entry's picture from the first directory that holds "<Name>.png":
// RGB32 when every pixel is opaque (drawn as a plain copy), premultiplied
// ARGB32 otherwise. A null image when no directory holds it, when it cannot
// be decoded, or when its size differs from the catalogue's.
QImage readArtworkPicture(const ArtworkEntry& entry, const std::vector<std::string>& directories);

// A stand-in of the entry's size for a picture that could not be read: a
// magenta hatch with the entry's name, so that it is never taken for artwork.
// Opaque where the entry is opaque, translucent otherwise.
QImage placeholderPicture(const ArtworkEntry& entry);

}  // namespace mfi
