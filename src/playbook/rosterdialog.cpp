#include "playbook/rosterdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The choices of what jerseys show, in the order of play::JerseyLabel.
const char *const kLabelChoices[] = {
    QT_TRANSLATE_NOOP("RosterDialog", "Numbers"),
    QT_TRANSLATE_NOOP("RosterDialog", "Names"),
    QT_TRANSLATE_NOOP("RosterDialog", "Positions"),
    QT_TRANSLATE_NOOP("RosterDialog", "X1 to X5"),
};

// The positions' words in the list, in the order of play::Position.
const char *const kPositionChoices[] = {
    QT_TRANSLATE_NOOP("RosterDialog", "None"),
    QT_TRANSLATE_NOOP("RosterDialog", "PG (point guard)"),
    QT_TRANSLATE_NOOP("RosterDialog", "SG (shooting guard)"),
    QT_TRANSLATE_NOOP("RosterDialog", "SF (small forward)"),
    QT_TRANSLATE_NOOP("RosterDialog", "PF (power forward)"),
    QT_TRANSLATE_NOOP("RosterDialog", "C (centre)"),
};

int firstPlayer(play::Side side)
{
    return side == play::Side::Ally ? 0 : play::kPlayersPerSide;
}

} // namespace

RosterDialog::RosterDialog(const play::Play &play, const QString &teamRosterPath, int player, QWidget *parent)
    : QDialog(parent)
    , teamRosterPath_(teamRosterPath)
{
    setWindowTitle(tr("Roster"));
    // Made in the order Tab goes through them: row after row, then the buttons.
    auto *tables = new QHBoxLayout;
    tables->addWidget(sideTable(play::Side::Ally, alliesLabels));
    tables->addWidget(sideTable(play::Side::Opponent, opponentsLabels));
    sharedLabel = new QLabel(this);
    teamLabel = new QLabel(this);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    useTeamButton = new QPushButton(tr("Use &Team Roster"), this);
    saveTeamButton = new QPushButton(tr("&Save as Team Roster"), this);

    sharedLabel->setWordWrap(true);
    sharedLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    teamLabel->setWordWrap(true);
    useTeamButton->setToolTip(tr("Fill the table with the team's roster, kept in the library's folder"));
    saveTeamButton->setToolTip(
        tr("Keep this table as the team's roster in the library's folder; new plays start with it"));
    buttons->addButton(useTeamButton, QDialogButtonBox::ActionRole);
    buttons->addButton(saveTeamButton, QDialogButtonBox::ActionRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tables);
    layout->addWidget(sharedLabel);
    layout->addWidget(teamLabel);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(useTeamButton, &QPushButton::clicked, this, &RosterDialog::useTeamRoster);
    connect(saveTeamButton, &QPushButton::clicked, this, &RosterDialog::saveAsTeamRoster);

    fill(play.roster, play.labels);
    updateTeamButton();
    player = std::clamp(player, 0, play::kPlayerCount - 1);
    rows_[player].number->setFocus();
    rows_[player].number->selectAll();
}

QWidget *RosterDialog::sideTable(play::Side side, QComboBox *&labels)
{
    const bool allies = side == play::Side::Ally;
    auto *box = new QGroupBox(allies ? tr("Allies (red)") : tr("Opponents (blue)"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(tr("Number"), box), 0, 1);
    grid->addWidget(new QLabel(tr("Name"), box), 0, 2);
    grid->addWidget(new QLabel(tr("Position"), box), 0, 3);
    for (int i = 0; i < play::kPlayersPerSide; ++i) {
        const int player = firstPlayer(side) + i;
        const QString who = play::pieceLabel(player);
        Row &row = rows_[player];
        row.number = new QSpinBox(box);
        row.number->setRange(0, play::kMaxNumber);
        row.number->setAccessibleName(tr("Number of %1").arg(who));
        row.name = new QLineEdit(box);
        row.name->setPlaceholderText(tr("No name"));
        row.name->setAccessibleName(tr("Name of %1").arg(who));
        row.name->setMinimumWidth(row.name->fontMetrics().averageCharWidth() * 16);
        row.position = new QComboBox(box);
        row.position->setAccessibleName(tr("Position of %1").arg(who));
        for (const char *choice : kPositionChoices)
            row.position->addItem(tr(choice));
        row.sharedMark = new QLabel(box);
        const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize);
        row.sharedMark->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon, icon));
        row.sharedMark->setFixedWidth(icon);
        // Keeps its room while hidden, so that the table does not shift as marks come and go.
        QSizePolicy policy = row.sharedMark->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        row.sharedMark->setSizePolicy(policy);
        auto *name = new QLabel(who, box);
        name->setBuddy(row.number);
        grid->addWidget(name, i + 1, 0);
        grid->addWidget(row.number, i + 1, 1);
        grid->addWidget(row.name, i + 1, 2);
        grid->addWidget(row.position, i + 1, 3);
        grid->addWidget(row.sharedMark, i + 1, 4);
        connect(row.number, &QSpinBox::valueChanged, this, &RosterDialog::markSharedNumbers);
        connect(row.name, &QLineEdit::textChanged, this, [this, player] { typeName(player); });
    }
    labels = new QComboBox(box);
    for (int i = 0; i < int(std::size(kLabelChoices)); ++i) {
        if (allies && i == int(play::JerseyLabel::X))
            continue;
        labels->addItem(tr(kLabelChoices[i]), i);
    }
    labels->setAccessibleName(allies ? tr("What the allies' jerseys show") : tr("What the opponents' jerseys show"));
    auto *labelsRow = new QHBoxLayout;
    auto *prompt = new QLabel(allies ? tr("&Jerseys show:") : tr("J&erseys show:"), box);
    prompt->setBuddy(labels);
    labelsRow->addWidget(prompt);
    labelsRow->addWidget(labels);
    labelsRow->addStretch();
    grid->addLayout(labelsRow, play::kPlayersPerSide + 1, 0, 1, 5);
    grid->setColumnStretch(2, 1);
    return box;
}

void RosterDialog::fill(const play::Roster &roster, const play::JerseyLabels &labels)
{
    for (int player = 0; player < play::kPlayerCount; ++player) {
        rows_[player].number->setValue(roster[player].number);
        rows_[player].name->setText(roster[player].name);
        rows_[player].position->setCurrentIndex(int(roster[player].position));
    }
    alliesLabels->setCurrentIndex(alliesLabels->findData(int(labels.allies)));
    opponentsLabels->setCurrentIndex(opponentsLabels->findData(int(labels.opponents)));
    markSharedNumbers();
}

play::Roster RosterDialog::roster() const
{
    play::Roster roster;
    for (int player = 0; player < play::kPlayerCount; ++player) {
        roster[player].number = rows_[player].number->value();
        roster[player].name = rows_[player].name->text().trimmed();
        roster[player].position = play::Position(std::max(0, rows_[player].position->currentIndex()));
    }
    return roster;
}

play::JerseyLabels RosterDialog::labels() const
{
    return { play::JerseyLabel(alliesLabels->currentData().toInt()),
        play::JerseyLabel(opponentsLabels->currentData().toInt()) };
}

QString RosterDialog::message() const
{
    QStringList lines;
    for (const QLabel *label : { sharedLabel, teamLabel }) {
        if (!label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join(QLatin1Char('\n'));
}

void RosterDialog::typeName(int player)
{
    // The longest name in characters as a person counts them, as the play file counts them
    // (QLineEdit's own limit counts UTF-16 units, half as many emoji).
    QLineEdit *edit = rows_[player].name;
    const QString text = edit->text();
    if (play::characterCount(text) <= play::kMaxNameLength)
        return;
    const int cursor = edit->cursorPosition();
    const QString kept = play::leftCharacters(text, play::kMaxNameLength);
    edit->setText(kept);
    edit->setCursorPosition(std::min(cursor, int(kept.size())));
}

void RosterDialog::markSharedNumbers()
{
    const play::Roster shown = roster();
    const QList<int> shared = play::sharedNumbers(shown);
    QStringList sentences;
    for (int player = 0; player < play::kPlayerCount; ++player) {
        const bool twice = shared.contains(player);
        rows_[player].sharedMark->setVisible(twice);
        rows_[player].sharedMark->setToolTip(
            twice ? tr("Another player of this side wears %1 too").arg(shown[player].number) : QString());
        // One sentence a number worn twice, said at its first wearer.
        const bool first = twice && std::none_of(shared.begin(), shared.end(), [&](int other) {
            return other < player && play::sideOf(other) == play::sideOf(player)
                && shown[other].number == shown[player].number;
        });
        if (first) {
            sentences.append(play::sideOf(player) == play::Side::Ally
                    ? tr("Two allies wear number %1.").arg(shown[player].number)
                    : tr("Two opponents wear number %1.").arg(shown[player].number));
        }
    }
    sharedLabel->setText(sentences.join(QLatin1Char(' ')));
    sharedLabel->setHidden(sentences.isEmpty());
}

void RosterDialog::updateTeamButton()
{
    useTeamButton->setEnabled(QFileInfo::exists(teamRosterPath_));
    teamLabel->setHidden(teamLabel->text().isEmpty());
}

void RosterDialog::useTeamRoster()
{
    const play::TeamRosterRead read = play::readTeamRoster(teamRosterPath_);
    if (!read.ok()) {
        teamLabel->setText(tr("The team roster cannot be read: %1.").arg(read.error));
    } else {
        fill(read.roster.players, read.roster.labels);
        teamLabel->setText(tr("The table holds the team roster; OK gives it to this play."));
    }
    updateTeamButton();
}

void RosterDialog::saveAsTeamRoster()
{
    const QString folder = QFileInfo(teamRosterPath_).absolutePath();
    QString error;
    if (!QDir().mkpath(folder))
        error = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
    else
        error = play::writeTeamRoster({ roster(), labels() }, teamRosterPath_);
    if (error.isEmpty())
        teamLabel->setText(tr("Saved as the team roster: new plays start with it."));
    else
        teamLabel->setText(tr("The team roster cannot be saved: %1.").arg(error));
    updateTeamButton();
}
