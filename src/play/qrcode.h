#pragma once

#include <QPainterPath>
#include <QString>

// A QR code of a short text (the place where a team keeps its shared files, say), made with
// libqrencode, as a vector drawing: sharp on paper at any size.
namespace play {

// The longest text a playbook's QR code takes, in characters: longer ones make modules too
// small to scan at the size the playbook prints them.
inline constexpr int kMaxQrTextLength = 200;

// The dark modules of the text's code as one path, a module a unit, its quiet zone (four
// modules) around them: the path's square is 0,0 to size x size, size given back. An empty
// path when the text is empty or cannot be encoded.
QPainterPath qrCodePath(const QString &text, int *size);

} // namespace play
