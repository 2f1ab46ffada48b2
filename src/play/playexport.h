#pragma once

#include "play/playbooklayout.h"
#include "play/playpainter.h"

#include <QImage>
#include <QPageSize>
#include <QString>

// Plays written out for people: the PDF playbook, and a step as a picture (PNG or SVG).
// Each file is written whole or not at all: a failure (a full disk, a folder that cannot
// be written) leaves no file behind and returns the reason, for a person; success returns
// an empty string.
namespace play {

inline constexpr int kMinPictureWidth = 64;
inline constexpr int kMaxPictureWidth = 8192;
inline constexpr int kDefaultPictureWidth = 1600;

// The size of a step's picture a width wide, in the proportions of the play's court.
QSize pictureSize(const Play &play, int width);

// A step drawn on a white picture a width wide (clamped to the limits above). The pictures
// leave the court's maker's mark off unless drawn for the Screen.
QImage stepPicture(const Play &play, int step, int width, Medium medium = Medium::Picture);

// An SVG's pixel, in centimetres of the court: a FIBA half court comes out 950 x 900.
inline constexpr double kSvgCentimetresPerPixel = 2;

// The step as an SVG document, a pixel for every kSvgCentimetresPerPixel; every mark a
// vector, but for a step whose lines would take the painter too long to stroke (drawActions),
// whose lines come as one picture.
QByteArray stepSvg(const Play &play, int step, Medium medium = Medium::Picture);

QString writePlaybookPdf(const QString &path, const QList<TitledPlay> &plays, QPageSize::PageSizeId paper,
    const PlaybookOptions &options = {});
QString writeStepPng(const QString &path, const Play &play, int step, int width, Medium medium = Medium::Picture);
QString writeStepSvg(const QString &path, const Play &play, int step, Medium medium = Medium::Picture);

} // namespace play
