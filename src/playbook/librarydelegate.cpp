#include "playbook/librarydelegate.h"

#include "playbook/librarymodel.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int kMargin = 6;
// How far a conflicted copy is set in under its play.
constexpr int kCopyIndent = 16;

int indentOf(const QModelIndex &index)
{
    return index.data(LibraryModel::ConflictOfRole).toString().isEmpty() ? 0 : kCopyIndent;
}

} // namespace

LibraryDelegate::LibraryDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString LibraryDelegate::dateText(const QDateTime &modified)
{
    const QLocale locale;
    // Isolated in its own direction: a date of a right-to-left format (Arabic digits, a time
    // of day in words) would otherwise be laid out in the window's order and read wrongly.
    const QChar isolate = locale.textDirection() == Qt::RightToLeft ? QChar(0x2067) : QChar(0x2066);
    return isolate + locale.toString(modified.toLocalTime(), QLocale::ShortFormat) + QChar(0x2069);
}

QRect LibraryDelegate::thumbnailRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect box(option.rect.left() + kMargin + indentOf(index),
        option.rect.top() + (option.rect.height() - thumbnailSize().height()) / 2, thumbnailSize().width(),
        thumbnailSize().height());
    return QStyle::visualRect(option.direction, option.rect, box);
}

QRect LibraryDelegate::textRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int left = option.rect.left() + kMargin + indentOf(index) + thumbnailSize().width() + kMargin;
    const QRect lines(
        left, option.rect.top() + kMargin, option.rect.right() - kMargin - left, option.rect.height() - 2 * kMargin);
    return QStyle::visualRect(option.direction, option.rect, lines);
}

void LibraryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : option.state & QStyle::State_Active                                  ? QPalette::Active
                                                                               : QPalette::Inactive;
    // A selected row in the palette's own pair, highlighted text on the highlight: some styles
    // paint a pale selection of their own, on which the highlighted text (white) is lost.
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    painter->save();
    const QRect box = thumbnailRect(option, index);
    const QString error = index.data(LibraryModel::ErrorRole).toString();
    if (!error.isEmpty()) {
        const QIcon broken = style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, widget);
        const int side = std::min(box.width(), box.height()) * 2 / 3;
        broken.paint(painter, QRect(box.center() - QPoint(side / 2, side / 2), QSize(side, side)));
    } else {
        const QImage thumbnail = index.data(LibraryModel::ThumbnailRole).value<QImage>();
        if (thumbnail.isNull()) {
            // Still being drawn: a quiet box where it will be.
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Midlight));
            painter->drawRoundedRect(box.adjusted(4, 4, -4, -4), 3, 3);
        } else {
            painter->drawImage(box, thumbnail);
        }
    }

    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor quiet = text;
    quiet.setAlphaF(0.7);
    const Qt::Alignment align = QStyle::visualAlignment(option.direction, Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect lines = textRect(option, index);
    QFont nameFont = option.font;
    nameFont.setBold(true);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics metrics(option.font);
    int y = lines.top();
    painter->setFont(nameFont);
    painter->setPen(text);
    painter->drawText(QRect(lines.left(), y, lines.width(), nameMetrics.height()), align,
        nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, lines.width()));
    y += nameMetrics.height() + 2;

    painter->setFont(option.font);
    QRect second(lines.left(), y, lines.width(), metrics.height());
    if (!index.data(LibraryModel::ConflictOfRole).toString().isEmpty()) {
        // The mark of a conflicted copy, a framed word before its tags.
        const QString mark = tr("conflicted copy");
        // Room to spare: the advance is rounded, and a word a pixel too wide is elided.
        const int width = std::min(second.width(), metrics.horizontalAdvance(mark) + 12);
        const QRect frame = option.direction == Qt::RightToLeft
            ? QRect(lines.right() - width + 1, y, width, metrics.height())
            : QRect(lines.left(), y, width, metrics.height());
        painter->setPen(text);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->drawText(frame, Qt::AlignCenter, metrics.elidedText(mark, Qt::ElideRight, width - 6));
        second = option.direction == Qt::RightToLeft ? second.adjusted(0, 0, -(width + 6), 0)
                                                     : second.adjusted(width + 6, 0, 0, 0);
    }
    painter->setPen(quiet);
    const QStringList tags = index.data(LibraryModel::TagsRole).toStringList();
    const QString tagLine = !error.isEmpty() ? tr("Cannot be read") : tags.join(QStringLiteral(", "));
    if (!tagLine.isEmpty() && second.width() > 0)
        painter->drawText(second, align, metrics.elidedText(tagLine, Qt::ElideRight, second.width()));
    y += metrics.height() + 2;
    const QDateTime modified = index.data(LibraryModel::ModifiedRole).toDateTime();
    painter->drawText(QRect(lines.left(), y, lines.width(), metrics.height()), align,
        metrics.elidedText(dateText(modified), Qt::ElideRight, lines.width()));
    painter->restore();
}

QSize LibraryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QFont bold = option.font;
    bold.setBold(true);
    const int text = QFontMetrics(bold).height() + 2 * QFontMetrics(option.font).height() + 4;
    return QSize(thumbnailSize().width() + 3 * kMargin + 120, std::max(thumbnailSize().height(), text) + 2 * kMargin);
}

void LibraryDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The name is typed where it stands.
    QFont bold = option.font;
    bold.setBold(true);
    const QRect lines = textRect(option, index);
    editor->setGeometry(lines.left() - 2, lines.top() - 2, lines.width() + 4, QFontMetrics(bold).height() + 6);
}
