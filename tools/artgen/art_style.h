#pragma once
// The look shared by every picture: palette, fonts and the small drawing
// helpers that dials, scales and needles are made of.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include "display/artwork_catalogue.h"
#include "display/display_setup.h"

namespace mfi::art {

// Palette.
inline const QColor kScreenBackground(233, 233, 243);
inline const QColor kDialFace(240, 240, 248);
inline const QColor kScaleBacking(230, 230, 240);
inline const QColor kSky(134, 165, 219);
inline const QColor kGround(194, 159, 137);
inline const QColor kMarks(0, 0, 0);
inline const QColor kWarningRed(220, 0, 0);
// Needles and pointers: a dark edge round every shape so it reads on any face.
inline const QColor kNeedleEdge(20, 20, 24);
inline const QColor kWhiteMarks(255, 255, 255);

// A fully transparent picture, or an opaque one filled with `fill`.
QImage TransparentImage(int width, int height);
QImage OpaqueImage(int width, int height, const QColor& fill);

// A painter with antialiasing on for lines, shapes and text.
void PrepareAntialiased(QPainter& painter);

// A bold sans-serif face at a pixel size.
QFont NumeralFont(double pixelSize, bool bold = true);

// The point at `radius` from `centre`, `degreesFromUp` clockwise from straight up.
QPointF PointOnDial(QPointF centre, double radius, double degreesFromUp);

// A radial tick between two radii.
void DrawRadialTick(QPainter& painter, QPointF centre, double innerRadius, double outerRadius,
                    double degreesFromUp, double width, const QColor& colour = kMarks);

// Text centred on a point.
void DrawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font,
                     const QColor& colour = kMarks);

// --- Where marks go ----------------------------------------------------------
// Picture points are continuous coordinates: pixel (i, j) covers i..i+1, j..j+1.
// A "row r" or "column c" of a picture (as the calibrations count them) is the
// middle of that pixel, r + 0.5.
inline constexpr double kPixelCentre = 0.5;

// Where a picture lies on the screen when the flight page draws its sprite,
// with the sprite's position, pivot and scale from the start-up table. The
// offset is taken exactly: the drawn sprite snaps to whole pixels, so a mark
// placed for the exact offset is at most half a pixel from the drawn one.
class SpritePlacement {
 public:
  explicit SpritePlacement(const Sprite& sprite);

  // The screen point of a picture point with the sprite at `angle` degrees
  // (clockwise) and moved down by `offsetY`.
  QPointF ToScreen(QPointF picturePoint, double angle = 0, double offsetY = 0) const;
  // The picture point under a screen point; the inverse of ToScreen.
  QPointF ToPicture(QPointF screenPoint, double angle = 0, double offsetY = 0) const;
  // The pivot as a picture point.
  QPointF PivotInPicture() const;

 private:
  double left_, top_, width_, height_, pivotX_, pivotY_, scaleX_, scaleY_;
};

// The placement of the flight page's sprite that shows `picture`, read from
// its start-up table; std::invalid_argument when no sprite shows it.
SpritePlacement StartUpPlacement(std::string_view picture);

// A needle sprite turning about its pivot over a dial sprite that is drawn
// unturned: where on the dial picture the needle points at a given `Angle`.
class NeedleOverDial {
 public:
  // `needleTip` is the tip as a point of the needle's own picture.
  // `dial` and `needle` name the sprites' pictures.
  NeedleOverDial(std::string_view dial, std::string_view needle, QPointF needleTip);

  // The needle's pivot as a point of the dial picture.
  QPointF Centre() const { return centre_; }
  // The direction of the needle at `angle`, degrees clockwise from straight up on the dial picture.
  double Direction(double angle) const;

 private:
  SpritePlacement dial_;
  SpritePlacement needle_;
  QPointF needleTip_;
  QPointF centre_;
};

// --- Dial drawing ---------------------------------------------------------------
// The direction of `to` seen from `from`, degrees clockwise from straight up,
// between -180 and 180.
double DirectionFromUp(QPointF from, QPointF to);

// An open arc of a circle, swept from `fromDegrees` to `toDegrees` (clockwise
// from up; clockwise when `toDegrees` is the larger), as a polygon fine enough
// to pass for the circle.
QPainterPath ArcPath(QPointF centre, double radius, double fromDegrees, double toDegrees);

// An annulus sector as a closed path, swept like ArcPath.
QPainterPath AnnularSector(QPointF centre, double innerRadius, double outerRadius, double fromDegrees,
                           double toDegrees);

// An arc line of `width` pixels, flat-ended, swept like ArcPath.
void DrawArc(QPainter& painter, QPointF centre, double radius, double fromDegrees, double toDegrees,
             double width, const QColor& colour = kMarks);

// A needle or pointer: the shape filled with `fill` inside a dark edge of `edgeWidth` pixels.
void DrawEdgedShape(QPainter& painter, const QPainterPath& shape, const QColor& fill, double edgeWidth,
                    const QColor& edge = kNeedleEdge);

// A needle tapering from `baseHalfWidth` at `base` to a sharp point exactly at
// `tip`, with a rounded heel of that half width behind the base.
QPainterPath TaperedNeedle(QPointF base, QPointF tip, double baseHalfWidth);

}  // namespace mfi::art
