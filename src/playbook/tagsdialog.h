#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

// The category tags of a play, one a line: a tag is kept as it is typed, commas and spaces
// within it included.
class TagsDialog : public QDialog {
    Q_OBJECT

public:
    TagsDialog(const QString &playName, const QStringList &tags, QWidget *parent = nullptr);

    QStringList tags() const;

    // The tags of the text: one a line, as typed; blank lines are no tags.
    static QStringList parse(const QString &text);
    // What is wrong with a list of tags for a person (a play's limits, a tag there twice),
    // or an empty string.
    static QString check(const QStringList &tags);

private:
    void typeTags();

    QPlainTextEdit *tagsEdit;
    QLabel *problemLabel;
    QDialogButtonBox *buttons;
};
