#pragma once

#include "play/playfile.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The roster of a play in one table: all ten players' numbers, names and positions, and what
// each side's jerseys show. Every row is its own set of fields, so what is typed in one row
// stays there while another is filled in; nothing reaches the play until OK. The team's
// roster, kept in the library's folder, fills the table or is saved from it.
class RosterDialog : public QDialog {
    Q_OBJECT

public:
    // player: the row that has the keyboard first.
    RosterDialog(const play::Play &play, const QString &teamRosterPath, int player = 0, QWidget *parent = nullptr);

    play::Roster roster() const;
    play::JerseyLabels labels() const;

    // The fields of a row, for tests as for the keyboard.
    QSpinBox *numberBox(int player) const { return rows_[player].number; }
    QLineEdit *nameEdit(int player) const { return rows_[player].name; }
    QComboBox *positionBox(int player) const { return rows_[player].position; }
    QComboBox *alliesLabelBox() const { return alliesLabels; }
    QComboBox *opponentsLabelBox() const { return opponentsLabels; }
    // What the dialog says under the table: numbers worn twice, the team roster loaded or saved.
    QString message() const;

    void useTeamRoster();
    void saveAsTeamRoster();

private:
    struct Row {
        QSpinBox *number = nullptr;
        QLineEdit *name = nullptr;
        QComboBox *position = nullptr;
        QLabel *sharedMark = nullptr;
    };

    // A side's rows and its choice of labels, made in the order the keyboard goes through them.
    QWidget *sideTable(play::Side side, QComboBox *&labels);
    void fill(const play::Roster &roster, const play::JerseyLabels &labels);
    void markSharedNumbers();
    void typeName(int player);
    void updateTeamButton();

    QString teamRosterPath_;
    std::array<Row, play::kPlayerCount> rows_;
    QComboBox *alliesLabels = nullptr;
    QComboBox *opponentsLabels = nullptr;
    QLabel *sharedLabel = nullptr;
    QLabel *teamLabel = nullptr;
    QPushButton *useTeamButton = nullptr;
    QPushButton *saveTeamButton = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
