#pragma once

#include "play/playbooklayout.h"
#include "play/playpainter.h"

class QWidget;

// The File and Edit menus' ways out of the editor: the PDF playbook, pictures of a step,
// printing and the clipboard. Each asks for what it needs (its choices, then a file's
// name), draws through the play library, and says so when it cannot write the file.
namespace exports {

// `folder` is where the file dialogs start: the play's own folder, or the documents.
// librarySelection: the files of the plays selected in the library, which the playbook's
// choices offer to add.
void exportPlaybook(QWidget *parent, const QList<play::TitledPlay> &plays, const QString &folder,
    const QStringList &librarySelection = {});
// A web page of the plays (this one, and others the user adds) that plays them in a browser.
void exportWebPage(QWidget *parent, const QList<play::TitledPlay> &plays, const QString &folder,
    const QStringList &librarySelection = {});
void exportPng(QWidget *parent, const play::TitledPlay &play, int step, const QString &folder);
void exportSvg(QWidget *parent, const play::TitledPlay &play, int step, const QString &folder);
void print(QWidget *parent, const QList<play::TitledPlay> &plays);

void copyStepPicture(const play::Play &play, int step);

// Whether pictures of a play (PNG, SVG, GIF, the clipboard) show the court's maker's mark, a
// preference kept in the settings: off unless asked, so that a coach's pictures carry the
// court alone. Pictures are drawn for the medium it gives.
bool makersMarkInPictures();
void setMakersMarkInPictures(bool shown);
play::Medium pictureMedium();
void copyText(const play::TitledPlay &play);

} // namespace exports
