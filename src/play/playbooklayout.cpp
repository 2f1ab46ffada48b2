/*
 * Lays out plays as printed pages, each play beginning on its own page with a heading (name, tags
 * and, when there is one, a QR code at the right), then its steps in rows of two columns, each a
 * step label, the court drawn for paper and the step's note wrapped to the column. PlaybookPages
 * keeps one vertical position across calls, moving it down after each heading, row and run of note
 * lines, and turns to a new page with a "continued" heading when a row's notes run past the
 * bottom. drawPlaybook opens a painter on the device, hands every play in order to a single
 * PlaybookPages and ends the painter. paperFor and playbookPageLayout pick Letter or A4 and the
 * margins.
 */
#include "play/playbooklayout.h"

#include "play/playpainter.h"
#include "play/qrcode.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace play {

namespace {

// The measures of the page, in points (1/72 inch).
constexpr int kColumns = 2;
constexpr double kColumnGap = 16;
constexpr double kRowGap = 14;
constexpr double kTitleSize = 18;
constexpr double kTagsSize = 10;
constexpr double kStepSize = 10;
constexpr double kNoteSize = 9;
constexpr double kNoteLeading = 2;
constexpr double kAfterCourt = 4;
constexpr double kQrSize = 62; // about 22 mm, which a phone reads from an arm's length
const QColor kTagsColour(0x55, 0x55, 0x55);

// Sizes text in device pixels: the points times the units a point, rounded and kept at least 1;
// for example 10 points at 1200 dpi (about 16.67 units a point) gives 167 pixels.
QFont pageFont(double points, double unitsPerPoint, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, qRound(points * unitsPerPoint)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A step's note broken into lines a column wide.
struct Note {
    // The layout is owned through a unique pointer, so a Note can be moved into a vector without
    // copying the layout.
    std::unique_ptr<QTextLayout> layout;
    int next = 0; // the first line not drawn yet

    int remaining() const { return layout->lineCount() - next; }
};

// Draws on one device page after page, keeping the place where the next thing goes.
class PlaybookPages {
public:
    // The initialisers run in the members' declared order, so pt_ is known before noteFont_,
    // lineHeight_ and columnWidth_ use it; a column is half the width less one gap, e.g. (1000 -
    // 16) / 2 = 492 units at one unit a point.
    PlaybookPages(QPagedPaintDevice &device, QPainter &painter, const PlaybookOptions &options)
        : device_(device)
        , painter_(painter)
        , pt_(device.logicalDpiY() / 72.0)
        , width_(device.width())
        , height_(device.height())
        , noteFont_(pageFont(kNoteSize, pt_))
        , lineHeight_(QFontMetricsF(noteFont_).height() + kNoteLeading * pt_)
        , columnWidth_((width_ - (kColumns - 1) * kColumnGap * pt_) / kColumns)
    {
        // qrCodePath sets qrModules_ to the code's side, which drawHeading checks before drawing
        // any code.
        qrCode_ = qrCodePath(leftCharacters(options.qrText, kMaxQrTextLength), &qrModules_);
    }

    void drawPlay(const TitledPlay &entry)
    {
        // Every play after the first starts a new page.
        if (!first_)
            device_.newPage();
        first_ = false;
        y_ = 0;
        drawHeading(entry, false);
        const Play &play = entry.play;
        const QSizeF shown = shownCourtSize(play);
        const double courtHeight = columnWidth_ * shown.height() / shown.width();
        const double stepHeight = QFontMetricsF(pageFont(kStepSize, pt_, true)).height();
        // The fixed part of a row above its notes: the step label, the court scaled to the
        // column's width and a small gap.
        const double head = stepHeight + courtHeight + kAfterCourt * pt_;

        for (int row = 0; row < play.steps.size(); row += kColumns) {
            // The last row holds a single step when the play has an odd number of them.
            const int count = std::min<int>(kColumns, play.steps.size() - row);
            std::vector<Note> notes;
            int lines = 0;
            for (int column = 0; column < count; ++column) {
                notes.push_back(layOut(play.steps.at(row + column).note));
                // The row's height in lines is set by its longer note.
                lines = std::max(lines, notes.back().remaining());
            }
            // A row goes whole on the next page when it does not fit the rest of this one; a
            // row too tall for any page keeps its courts with the first lines of its notes
            // and goes on with the rest overleaf.
            if (y_ + head + lines * lineHeight_ > height_ && !freshPage()) {
                // When nothing is drawn yet under this page's heading, a new page would be no
                // better, so the row starts here and its notes spill over instead.
                nextPage(entry);
            }
            drawStepHeads(play, row, count, stepHeight, courtHeight);
            y_ += head;
            while (true) {
                // The lines that still fit below y_, never negative; e.g. a height of 700 with y_
                // at 650 and lines of 12 leaves 4.
                const int fit = std::max(0, int((height_ - y_) / lineHeight_));
                drawNoteLines(notes, fit);
                if (std::none_of(notes.begin(), notes.end(), [](const Note &n) { return n.remaining() > 0; }))
                    break;
                // Notes left over go on under a continued heading, with no courts repeated.
                nextPage(entry);
            }
            y_ += kRowGap * pt_;
        }
    }

private:
    // True when y_ has not moved below the current heading.
    bool freshPage() const { return y_ <= pageTop_; }

    void nextPage(const TitledPlay &entry)
    {
        device_.newPage();
        y_ = 0;
        drawHeading(entry, true);
    }

    void drawHeading(const TitledPlay &entry, bool continued)
    {
        // The QR code at the right of a play's first heading, the name and tags beside it.
        const bool qr = !continued && qrModules_ > 0;
        const double qrSide = kQrSize * pt_;
        const double top = y_;
        // Title and tags keep clear of the QR code and one column gap.
        const double width = qr ? width_ - qrSide - kColumnGap * pt_ : width_;
        if (qr) {
            painter_.save();
            painter_.translate(width_ - qrSide, y_);
            // The path is in modules; scaling makes the whole code qrSide across, e.g. 62 units
            // over 31 modules is 2 units a module.
            painter_.scale(qrSide / qrModules_, qrSide / qrModules_);
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(Qt::black);
            painter_.drawPath(qrCode_);
            painter_.restore();
        }
        const QFont titleFont = pageFont(continued ? kTagsSize : kTitleSize, pt_, true);
        // A continuation heading is the name at tag size in grey, with no tags or code.
        const QString title
            = continued ? QCoreApplication::translate("play", "%1 (continued)").arg(entry.name) : entry.name;
        painter_.setFont(titleFont);
        painter_.setPen(continued ? kTagsColour : QColor(Qt::black));
        const QFontMetricsF titleMetrics(titleFont);
        painter_.drawText(QRectF(0, y_, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(title, Qt::ElideRight, width));
        y_ += titleMetrics.height();
        if (!continued && !entry.play.tags.isEmpty()) {
            const QFont tagsFont = pageFont(kTagsSize, pt_);
            const QFontMetricsF tagsMetrics(tagsFont);
            painter_.setFont(tagsFont);
            painter_.setPen(kTagsColour);
            const QString tags = entry.play.tags.join(QStringLiteral(" \u00b7 "));
            painter_.drawText(QRectF(0, y_, width, tagsMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                tagsMetrics.elidedText(tags, Qt::ElideRight, width));
            y_ += tagsMetrics.height();
        }
        // When the code is taller than the name and tags, the rule goes under the code.
        if (qr)
            y_ = std::max(y_, top + qrSide);
        y_ += 3 * pt_;
        painter_.setPen(QPen(kTagsColour, 0.5 * pt_));
        painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
        y_ += 8 * pt_;
        // freshPage compares against this to know whether anything was drawn on the page.
        pageTop_ = y_;
    }

    // Column 1 begins one column width and one gap to the right of column 0.
    double columnLeft(int column) const { return column * (columnWidth_ + kColumnGap * pt_); }

    void drawStepHeads(const Play &play, int row, int count, double stepHeight, double courtHeight)
    {
        const QFont stepFont = pageFont(kStepSize, pt_, true);
        for (int column = 0; column < count; ++column) {
            const int step = row + column;
            const double left = columnLeft(column);
            painter_.setFont(stepFont);
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(left, y_, columnWidth_, stepHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QCoreApplication::translate("play", "Step %1").arg(step + 1));
            const QRectF court(left, y_ + stepHeight, columnWidth_, courtHeight);
            painter_.save();
            // The clip keeps each court inside its own cell; the court's transform is combined
            // with the painter's current one.
            painter_.setClipRect(court);
            painter_.setTransform(fitCourt(play, court), true);
            drawStep(painter_, play, step, Medium::Paper);
            painter_.restore();
        }
    }

    Note layOut(const QString &text) const
    {
        // A note's own line breaks stay: a text layout breaks lines at line separators.
        QString lines = text;
        // Without this a newline would not break the line, as the layout only breaks at line
        // separators.
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        Note note { std::make_unique<QTextLayout>(lines, noteFont_) };
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        note.layout->setTextOption(option);
        note.layout->setCacheEnabled(true);
        note.layout->beginLayout();
        // Every line gets the column's width; the layout gives each one its own y, measured from
        // the top of the note.
        for (QTextLine line = note.layout->createLine(); line.isValid(); line = note.layout->createLine())
            line.setLineWidth(columnWidth_);
        note.layout->endLayout();
        return note;
    }

    // Up to `fit` more lines of each note, side by side, from y_ down.
    void drawNoteLines(std::vector<Note> &notes, int fit)
    {
        painter_.setPen(Qt::black);
        int drawn = 0;
        for (size_t column = 0; column < notes.size(); ++column) {
            Note &note = notes[column];
            const int count = std::min(fit, note.remaining());
            for (int i = 0; i < count; ++i) {
                const QTextLine line = note.layout->lineAt(note.next + i);
                // Subtracting the line's own y places line i at y_ + i * lineHeight_, wherever it
                // sat in the layout, so both columns keep one spacing.
                line.draw(&painter_, QPointF(columnLeft(int(column)), y_ + i * lineHeight_ - line.y()));
            }
            note.next += count;
            drawn = std::max(drawn, count);
        }
        // y_ goes down by the longer of the runs just drawn.
        y_ += drawn * lineHeight_;
    }

    QPagedPaintDevice &device_;
    QPainter &painter_;
    const double pt_; // device units a point
    const double width_;
    const double height_;
    const QFont noteFont_;
    const double lineHeight_;
    const double columnWidth_;
    QPainterPath qrCode_;
    int qrModules_ = 0; // the code's side in modules, quiet zone included; 0 for no code
    double y_ = 0;
    double pageTop_ = 0; // where the steps of a page begin, under its heading
    bool first_ = true;
};

} // namespace

QPageSize::PageSizeId paperFor(const QLocale &locale)
{
    // The countries whose paper is Letter: the United States and Canada, Mexico, Central
    // America's and a few of South America's, and the Philippines.
    static const QLocale::Territory letter[] = { QLocale::UnitedStates, QLocale::Canada, QLocale::Mexico,
        QLocale::Belize, QLocale::Chile, QLocale::Colombia, QLocale::CostaRica, QLocale::ElSalvador, QLocale::Guatemala,
        QLocale::Nicaragua, QLocale::Panama, QLocale::Philippines, QLocale::PuertoRico, QLocale::Venezuela };
    // Any territory not in the list gets A4.
    return std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter) ? QPageSize::Letter
                                                                                                   : QPageSize::A4;
}

QPageLayout playbookPageLayout(QPageSize::PageSizeId paper)
{
    // The margins are 15 mm on all four sides of a portrait page.
    constexpr double kMarginMm = 15;
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
        QPageLayout::Millimeter);
}

bool drawPlaybook(QPagedPaintDevice &device, const QList<TitledPlay> &plays, const PlaybookOptions &options)
{
    QPainter painter;
    // When the painter cannot start on the device, nothing is drawn and false is returned.
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PlaybookPages pages(device, painter, options);
    for (const TitledPlay &entry : plays)
        pages.drawPlay(entry);
    // The result is painter.end()'s, so the pages' success is reported from that call.
    return painter.end();
}

} // namespace play
