#include "playbook/outsidechangebar.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

OutsideChangeBar::OutsideChangeBar(QWidget *parent)
    : QFrame(parent)
    , message(new QLabel(this))
    , reloadButton(new QPushButton(tr("&Reload"), this))
    , keepButton(new QPushButton(tr("&Keep This Version"), this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf3, 0xc4));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(message, 1);
    layout->addWidget(reloadButton);
    layout->addWidget(keepButton);
    connect(reloadButton, &QPushButton::clicked, this, [this] {
        hide();
        emit reloadClicked();
    });
    connect(keepButton, &QPushButton::clicked, this, [this] {
        hide();
        emit keepClicked();
    });
    setAccessibleName(tr("File changed outside"));
    hide();
}

void OutsideChangeBar::showChanged(const QString &file, bool unsavedHere)
{
    message->setText(unsavedHere
            ? tr("Another program changed %1. Reload it, and lose the changes made here, or keep this version "
                 "and save over the other when you save.")
                  .arg(QDir::toNativeSeparators(file))
            : tr("Another program changed %1. Reload it, or keep this version and save over the other when you "
                 "save.")
                  .arg(QDir::toNativeSeparators(file)));
    reloadButton->show();
    show();
}

void OutsideChangeBar::showRemoved(const QString &file)
{
    message->setText(tr("Another program deleted or moved %1. The play is still open here; save it to keep it.")
                         .arg(QDir::toNativeSeparators(file)));
    reloadButton->hide();
    show();
}
