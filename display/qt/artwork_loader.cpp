/*
 * Produces the image for a catalogue entry, either decoded from a PNG or painted as a labelled
 * hatch. The two exported functions do not call each other: a failed read comes back as a null
 * image, and the caller must test for that before it asks for the substitute.
 */
#include "display/qt/artwork_loader.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QString>

namespace mfi {
namespace {

constexpr QRgb kPlaceholderWash = qRgba(255, 0, 255, 64);
constexpr QRgb kPlaceholderInk = qRgba(255, 0, 255, 255);
constexpr int kHatchSpacing = 12;
constexpr int kLabelPixelSize = 12;

QString pictureFile(const std::string& directory, std::string_view name) {
  return QString::fromStdString(directory) + '/' + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
         QStringLiteral(".png");
}

bool everyPixelOpaque(const QImage& premultiplied) {
  for (int row = 0; row < premultiplied.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(row));
    for (int column = 0; column < premultiplied.width(); ++column) {
      if (qAlpha(line[column]) != 255) return false;
    }
  }
  return true;
}

// Opaque pictures become RGB32: the raster engine copies those rows instead
// of blending them.
QImage drawable(const QImage& decoded) {
  QImage premultiplied = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The decoded image is asked, not the converted one, whose format has an alpha channel whatever
  // the file held.
  if (!decoded.hasAlphaChannel() || everyPixelOpaque(premultiplied)) {
    return premultiplied.convertToFormat(QImage::Format_RGB32);
  }
  return premultiplied;
}

}  // namespace

QImage readArtworkPicture(const ArtworkEntry& entry, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    const QString file = pictureFile(directory, entry.name);
    if (!QFileInfo::exists(file)) continue;
    QImageReader reader(file, "png");
    const QImage decoded = reader.read();
    // A broken file or one of the wrong size ends the search; later directories are not tried.
    if (decoded.isNull() || decoded.width() != entry.width || decoded.height() != entry.height) return {};
    return drawable(decoded);
  }
  return {};
}

QImage placeholderPicture(const ArtworkEntry& entry) {
  QImage picture(entry.width, entry.height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(entry.hasAlpha ? QColor::fromRgba(kPlaceholderWash) : QColor(Qt::white));
  {
    QPainter painter(&picture);
    const QColor ink = QColor::fromRgba(kPlaceholderInk);
    painter.setPen(QPen(ink, 1));
    // The lines fall at 45 degrees, so they start a full height left of the picture to reach its
    // lower left corner: for 100 x 50 the offsets run -50, -38 and so on up to 94.
    for (int offset = -entry.height; offset < entry.width; offset += kHatchSpacing) {
      painter.drawLine(offset, 0, offset + entry.height, entry.height);
    }
    // A one-pixel pen paints one pixel beyond the given width and height, hence the minus 1.
    painter.drawRect(0, 0, entry.width - 1, entry.height - 1);
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter,
                     QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  }
  return entry.hasAlpha ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace mfi
