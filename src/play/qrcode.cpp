#include "play/qrcode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace play {

namespace {

constexpr int kQuietZone = 4;

} // namespace

QPainterPath qrCodePath(const QString &text, int *size)
{
    *size = 0;
    if (text.isEmpty())
        return {};
    // Level M (15% of the code can be lost), the whole text as bytes of UTF-8. A text beyond
    // ASCII says so first (the ECI for UTF-8), or readers may take its bytes for Shift JIS;
    // an ASCII text (an address) goes without, which the oldest readers read too.
    const QByteArray bytes = text.toUtf8();
    constexpr unsigned kUtf8Eci = 26;
    const std::unique_ptr<QRinput, void (*)(QRinput *)> input(QRinput_new2(0, QR_ECLEVEL_M), QRinput_free);
    if (!input)
        return {};
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
    if ((!ascii && QRinput_appendECIheader(input.get(), kUtf8Eci) != 0)
        || QRinput_append(
               input.get(), QR_MODE_8, int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()))
            != 0)
        return {};
    const std::unique_ptr<QRcode, void (*)(QRcode *)> code(QRcode_encodeInput(input.get()), QRcode_free);
    if (!code)
        return {};
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const int width = code->width;
    for (int y = 0; y < width; ++y) {
        // A row's runs of dark modules, each one rectangle.
        for (int x = 0; x < width;) {
            if (!(code->data[y * width + x] & 1)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (code->data[y * width + x] & 1))
                ++x;
            path.addRect(start + kQuietZone, y + kQuietZone, x - start, 1);
        }
    }
    *size = width + 2 * kQuietZone;
    return path.simplified();
}

} // namespace play
