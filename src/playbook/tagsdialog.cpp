#include "playbook/tagsdialog.h"

#include "play/playfile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TagsDialog::TagsDialog(const QString &playName, const QStringList &tags, QWidget *parent)
    : QDialog(parent)
    , tagsEdit(new QPlainTextEdit(tags.join(QLatin1Char('\n')), this))
    , problemLabel(new QLabel(this))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Tags of %1").arg(playName));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(tr("&Tags, one a line:"), this);
    prompt->setBuddy(tagsEdit);
    tagsEdit->setAccessibleName(tr("Tags"));
    tagsEdit->setPlaceholderText(tr("Inbounds\nZone offence"));
    tagsEdit->setTabChangesFocus(true);
    tagsEdit->setMinimumWidth(360);
    tagsEdit->setFixedHeight(tagsEdit->fontMetrics().lineSpacing() * 6 + 12);
    problemLabel->setWordWrap(true);
    layout->addWidget(prompt);
    layout->addWidget(tagsEdit);
    layout->addWidget(problemLabel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tagsEdit, &QPlainTextEdit::textChanged, this, &TagsDialog::typeTags);
    typeTags();
}

QStringList TagsDialog::tags() const
{
    return parse(tagsEdit->toPlainText());
}

QStringList TagsDialog::parse(const QString &text)
{
    QStringList tags;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            tags.append(line);
    }
    return tags;
}

QString TagsDialog::check(const QStringList &tags)
{
    QString fault = play::checkTags(tags);
    if (fault.isEmpty())
        return {};
    fault[0] = fault[0].toUpper();
    return fault + QLatin1Char('.');
}

void TagsDialog::typeTags()
{
    const QString problem = check(tags());
    problemLabel->setText(problem);
    problemLabel->setVisible(!problem.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}
