#pragma once

#include "play/playbooklayout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The choices of a playbook: which plays it holds, in their order, and for a PDF its paper.
class PlaybookDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Pdf, WebPage };

    PlaybookDialog(const QList<play::TitledPlay> &plays, Kind kind = Kind::Pdf, QWidget *parent = nullptr);

    QList<play::TitledPlay> plays() const { return plays_; }
    QPageSize::PageSizeId paper() const;
    // The QR code's text the coach typed (a PDF's), kept for the next playbook.
    play::PlaybookOptions options() const;

private:
    void addPlays();
    void removePlay();
    void updateButtons();

    QList<play::TitledPlay> plays_;
    QListWidget *playList;
    QPushButton *addButton;
    QPushButton *removeButton;
    QComboBox *paperBox;
    QLineEdit *qrTextEdit;
    QPushButton *exportButton;
};
