#pragma once

#include "play/play.h"

#include <QDialog>

class QLabel;
class QSpinBox;

// The size of a step's picture: its width, the height following the court's proportions.
class PictureDialog : public QDialog {
    Q_OBJECT

public:
    // For a picture of the play's court, which it shows in its proportions.
    PictureDialog(const play::Play &play, int width, QWidget *parent = nullptr);

    int pictureWidth() const;

private:
    void showHeight();

    play::Play court_; // the play's court alone
    QSpinBox *widthBox;
    QLabel *heightLabel;
};
