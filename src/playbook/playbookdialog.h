#pragma once

#include "play/playbooklayout.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The choices of a playbook: which plays it holds, in their order, and for a PDF its paper and
// QR code. The plays are put in order by dragging them in the list (or with Move Up and Move
// Down), and come from files or from the plays selected in the library.
class PlaybookDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Pdf, WebPage };

    // librarySelection: the files of the plays selected in the library, in its order.
    PlaybookDialog(const QList<play::TitledPlay> &plays, const QStringList &librarySelection = {},
        Kind kind = Kind::Pdf, QWidget *parent = nullptr);

    // The plays as the list shows them, top to bottom.
    QList<play::TitledPlay> plays() const;
    QPageSize::PageSizeId paper() const;
    QListWidget *list() const { return playList; }
    // The QR code's text the coach typed (a PDF's), kept for the next playbook.
    play::PlaybookOptions options() const;

    void addPlays();
    void addLibrarySelection();
    void removePlay();
    void movePlayUp();
    void movePlayDown();

private:
    void addFiles(const QStringList &files);
    bool holdsFile(const QString &file) const;
    void append(const play::TitledPlay &play);
    void moveCurrent(int by);
    void updateButtons();

    // Every play added, by the index each list item holds: the list's order is the book's.
    QList<play::TitledPlay> added_;
    QStringList librarySelection_;
    QListWidget *playList;
    QPushButton *addButton;
    QPushButton *librarySelectionButton;
    QPushButton *removeButton;
    QPushButton *upButton;
    QPushButton *downButton;
    QComboBox *paperBox;
    QLineEdit *qrTextEdit;
    QPushButton *exportButton;
};
