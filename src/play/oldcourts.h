#pragma once

#include "play/courtrules.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The court pictures that play files of versions 1 to 4 placed their pieces on, and the way
// their positions come to the FIBA court. Those pictures were not to scale (the half court's
// depth drawn at two thirds of the scale of its width, the whole court's lane a third too
// wide), so no one scale carries them over: the pictures' own lines and spots do.
namespace play {

// Twips to a pixel of the old court pictures at their design size.
inline constexpr double kTwipsPerPicturePixel = 15;

// An old picture's size in twips; every position of an old file lay within it.
QSizeF oldPictureSize(Court court);

// Whether a point in twips lies on an old picture (its edges included; NaN nowhere).
bool isOnOldPicture(Court court, QPointF twips);

// A position on an old picture, in twips, at the same place of the FIBA half or whole court,
// in centimetres of its geometry: the pictures' lines (sidelines, end lines, the centre line
// and circle, the lane, the free-throw line, the three-point line) and its basket come to
// the FIBA court's, and what lies between them comes along with them, so that a player on
// the block, at an elbow or in a corner stands there still. A fixed triangulation of those
// places on each picture, each triangle mapped on to its FIBA counterpart.
QPointF fromOldPicture(Court court, QPointF twips);

// The triangles of a picture's mapping, each as its three corners on the picture (in
// pixels) and on the court (in centimetres), for the tests: none may turn over.
struct OldPictureTriangle {
    QPointF picture[3];
    QPointF court[3];
};
QList<OldPictureTriangle> oldPictureTriangles(Court court);

} // namespace play
