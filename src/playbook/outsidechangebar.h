#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The strip above the court that says another program changed or removed the play's file,
// and offers what can be done: reload the file, or keep the play as this window has it.
class OutsideChangeBar : public QFrame {
    Q_OBJECT

public:
    explicit OutsideChangeBar(QWidget *parent = nullptr);

    void showChanged(const QString &file, bool unsavedHere);
    void showRemoved(const QString &file);

signals:
    void reloadClicked();
    void keepClicked();

private:
    QLabel *message;
    QPushButton *reloadButton;
    QPushButton *keepButton;
};
