#pragma once
// The parts the bezel is assembled from, drawn in this order: the housing
// with its screen, the push-buttons and knobs, the labels of the top buttons,
// and last the see-through windows with the marks printed round them.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <array>

#include "display/artwork_catalogue.h"

namespace mfi::art {

inline constexpr int kBezelWidth = CatalogueEntry("Main_minus_ADI").width;
inline constexpr int kBezelHeight = CatalogueEntry("Main_minus_ADI").height;
// The screen: pixels x 77 to 950, y 71 to 570.
inline const QRectF kBezelScreen(77, 71, 874, 500);

// Push-buttons: ten along the top and the bottom, seven down each side.
inline constexpr int kButtonsAcross = 10;
inline constexpr int kButtonsDown = 7;
// The centre of top button `index` (0 at the left); its label stands below it.
QPointF TopButtonCentre(int index);

// The housing: body, bevels, grain and the recess round the screen, which is
// filled with the screen colour.
void DrawHousing(QImage& image);
// The 24 push-buttons and the 4 corner knobs.
void DrawControls(QPainter& painter);
// The page labels along the top of the screen.
void DrawTopLabels(QPainter& painter);
// The four see-through windows, the attitude window's bank marks and its triangle.
void DrawWindows(QPainter& painter);

}  // namespace mfi::art
