#pragma once

#include <QStyledItemDelegate>

class QDateTime;

// A play of the library as a row: its thumbnail (or the mark of a play that cannot be read),
// its name, its tags and its last change; a sync tool's conflicted copy is set in under its
// play and marked as such. The row follows the view's layout direction, and the name is
// edited in place.
class LibraryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LibraryDelegate(QObject *parent = nullptr);

    // The thumbnail's box in logical pixels.
    static QSize thumbnailSize() { return { 96, 60 }; }
    // A last change as the row shows it: in the regional format, laid out in that format's own
    // direction whatever the window's.
    static QString dateText(const QDateTime &modified);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Where the thumbnail and the lines of text go, in the view's direction.
    QRect thumbnailRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QRect textRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
