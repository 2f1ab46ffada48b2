/*
 * Builds the library pane: a search box, a New menu of templates, a folder menu, a message line
 * and the list of plays. The list shows the program's one LibraryModel through a LibraryFilter of
 * the pane's own. Actions on the current play go either to the model's file operations or, for a
 * play open in a window, to that window's PlayDocument. Deletions go on the pane's undo stack as
 * DeletePlay commands: the file is trashed before the command is pushed, and undo brings it back.
 * report() keeps the latest message, and updateMessage() weighs it against the folder's state
 * whenever the model, the filter or the history changes.
 */
#include "playbook/librarypane.h"

#include "play/courtgeometry.h"
#include "play/library.h"
#include "play/playfile.h"
#include "playbook/courtpreference.h"
#include "playbook/librarydelegate.h"
#include "playbook/librarymodel.h"
#include "playbook/playdocument.h"
#include "playbook/tagsdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Settings keys: the chosen folder, whether thumbnails show the last step rather than the first,
// and whether the list sorts by last change.
const QString kFolderKey = QStringLiteral("library/folder");
const QString kLastStepKey = QStringLiteral("library/thumbnailOfLastStep");
const QString kByChangeKey = QStringLiteral("library/sortByChange");

// A play moved to the trash, or kept in memory where the folder has no trash; undone, it
// goes back under its name.
class DeletePlay : public QUndoCommand {
public:
    // Made only after the file is trashed; trashed holds what restorePlayFile needs to put it back
    // under path.
    DeletePlay(LibraryModel &model, const QString &path, const play::TrashedPlay &trashed)
        : QUndoCommand(LibraryPane::tr("Delete %1").arg(QFileInfo(path).completeBaseName()))
        , model_(model)
        , path_(path)
        , trashed_(trashed)
    {
    }

    void undo() override
    {
        // refreshFile follows whether or not the restore worked, so the row matches the disk
        // either way.
        const QString error = play::restorePlayFile(trashed_, path_);
        // Only a file this undo brought back is trashed again by redo.
        restored_ = error.isEmpty();
        if (!restored_) {
            emit model_.failed(
                LibraryPane::tr("Cannot bring back %1: %2.").arg(QFileInfo(path_).completeBaseName(), error));
        }
        model_.refreshFile(path_);
    }

    void redo() override
    {
        // Done already when the command was made; done again only on a file this undid.
        if (!restored_)
            return;
        restored_ = false;
        // Redo does not ask again: true lets it fall back to keeping the play in memory where
        // there is no trash, which deletePlay allows only after asking.
        trashed_ = play::trashPlayFile(path_, true);
        if (!trashed_.ok()) {
            emit model_.failed(
                LibraryPane::tr("Cannot delete %1: %2.").arg(QFileInfo(path_).completeBaseName(), trashed_.error));
        }
        model_.refreshFile(path_);
    }

private:
    // The model whose row for path_ is refreshed and whose failed() signal carries errors to the
    // pane.
    LibraryModel &model_;
    QString path_;
    play::TrashedPlay trashed_;
    // False at first, so the redo that QUndoStack::push runs does nothing to a file already gone.
    bool restored_ = false;
};

// A play of the starting row: the point guard at the top with the ball, the other four in
// a row at the free-throw line, on the wings and beside the elbows, each marked by a defender
// on the basket's side. Placed by the rule set's own lines.
play::Play startingRowPlay(play::RuleSet ruleSet)
{
    // x runs along the court from the end line; y runs across it, with 0 in the middle, where the
    // point guard stands.
    play::Play result = play::newPlay(play::Court::Half, ruleSet);
    const play::CourtRules &rules = play::courtRules(ruleSet);
    const play::CourtGeometry &court = play::courtOf(result);
    const QPointF basket = court.baskets.value(0);
    const double endLine = court.playingCourt.left();
    // Where the rule set gives no positive three-point radius, 6.75 m is used.
    const double arc = rules.threePointRadius > 0 ? rules.threePointRadius : play::metres(6.75);
    // Half a metre beyond the free-throw line; wings stand 1.5 m in from the side lines, and
    // elbows 0.4 m outside the lane (for a lane 4.9 m wide, 2.85 m either side of the middle).
    const double row = rules.freeThrowLine + play::metres(0.5);
    const double wing = rules.width / 2 - play::metres(1.5);
    const double elbow = rules.laneWidth / 2 + play::metres(0.4);
    // Across the court as it is shown: the point guard, then from left to right.
    const QPointF allies[play::kPlayersPerSide] = { { basket.x() + arc + play::metres(1), 0 }, { endLine + row, wing },
        { endLine + row, -wing }, { endLine + row, elbow }, { endLine + row, -elbow } };
    play::Step &step = result.steps.first();
    for (int i = 0; i < play::kPlayersPerSide; ++i) {
        // Attackers take indices 0 to kPlayersPerSide-1 and their defenders the next
        // kPlayersPerSide, each clamped to the court.
        step.positions[i] = play::clampToCourt(result, allies[i]);
        // A quarter of the way from the attacker to the basket: an attacker 8 m out has a defender
        // 6 m out.
        step.positions[play::kPlayersPerSide + i] = play::clampToCourt(result, allies[i] + (basket - allies[i]) * 0.25);
    }
    // Player 0, the point guard, holds the ball, placed where heldBallPosition puts a held ball.
    step.ballHolder = 0;
    step.positions[play::kBall] = play::heldBallPosition(result, step.positions[0]);
    return result;
}

// title is the menu text with its & mnemonic, and name is the play name offered. Both are only
// marked for translation under LibraryPane and are translated where used with tr(). make builds
// the play for a rule set.
struct Template {
    const char *title;
    const char *name;
    play::Play (*make)(play::RuleSet rules);
};

// The index into this array is what the menu passes to newFromTemplate and createFromTemplate.
const Template kTemplates[] = {
    { QT_TRANSLATE_NOOP("LibraryPane", "Empty &Half Court"), QT_TRANSLATE_NOOP("LibraryPane", "Half court play"),
        [](play::RuleSet rules) { return play::newPlay(play::Court::Half, rules); } },
    { QT_TRANSLATE_NOOP("LibraryPane", "Empty &Whole Court"), QT_TRANSLATE_NOOP("LibraryPane", "Whole court play"),
        [](play::RuleSet rules) { return play::newPlay(play::Court::Whole, rules); } },
    { QT_TRANSLATE_NOOP("LibraryPane", "&Starting Row"), QT_TRANSLATE_NOOP("LibraryPane", "Starting row play"),
        startingRowPlay },
};

} // namespace

// Made on the first call and parented to qApp, so every later call and every pane shares it for
// the rest of the run.
LibraryModel &LibraryPane::programLibrary()
{
    static LibraryModel *library = nullptr;
    if (!library) {
        library = new LibraryModel(qApp);
        const QSettings settings;
        library->setThumbnailStep(
            settings.value(kLastStepKey).toBool() ? play::ThumbnailStep::Last : play::ThumbnailStep::First);
        const QString cache
            = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/thumbnails");
        library->setCacheFolder(cache);
        // Old thumbnails are pruned on the global pool with a cutoff sixty days before now,
        // without holding up the window.
        QThreadPool::globalInstance()->start(
            [cache] { play::pruneThumbnailCache(cache, QDateTime::currentDateTime().addDays(-60)); });
        // Listed once the first window is on the screen, not before.
        const QString folder = libraryFolder();
        // Queued, the listing starts on a later turn of the event loop; the folder is the one set
        // at the first call.
        QMetaObject::invokeMethod(
            library, [folder] { library->setFolder(folder); }, Qt::QueuedConnection);
    }
    return *library;
}

QString LibraryPane::defaultFolder()
{
    // The default library folder lies in the user's documents folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Hoopwright Plays"));
}

QString LibraryPane::libraryFolder()
{
    // The stored folder, or the default where none was ever chosen.
    return QSettings().value(kFolderKey, defaultFolder()).toString();
}

QString LibraryPane::teamRosterPath()
{
    return play::teamRosterPath(libraryFolder());
}

// Without a roster file the play comes back silently unchanged. An unreadable roster leaves it
// unchanged too and describes the problem where asked. Otherwise the roster's players and labels
// replace the play's.
play::Play LibraryPane::withTeamRoster(play::Play play, QString *problem)
{
    const QString path = teamRosterPath();
    if (!QFileInfo::exists(path))
        return play;
    const play::TeamRosterRead read = play::readTeamRoster(path);
    if (!read.ok()) {
        if (problem)
            *problem = tr("The team roster %1 cannot be read: %2.").arg(QDir::toNativeSeparators(path), read.error);
        return play;
    }
    play.roster = read.roster.players;
    play.labels = read.roster.labels;
    return play;
}

LibraryPane::LibraryPane(LibraryModel &model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , filter_(new LibraryFilter(this))
{
    searchEdit = new QLineEdit(this);
    searchEdit->setPlaceholderText(tr("Search plays"));
    searchEdit->setToolTip(tr("Finds the plays whose name, tags or notes hold every word typed (Ctrl+F)"));
    searchEdit->setAccessibleName(tr("Search the library"));
    searchEdit->setClearButtonEnabled(true);
    connect(searchEdit, &QLineEdit::textChanged, this, &LibraryPane::search);
    // Enter in the search goes to the first play found, for Enter again to open it.
    connect(searchEdit, &QLineEdit::returnPressed, this, &LibraryPane::goToPlays);
    // Down in the search box is caught by eventFilter and moves to the list.
    searchEdit->installEventFilter(this);

    templateMenu = new QMenu(this);
    for (int i = 0; i < int(std::size(kTemplates)); ++i)
        templateMenu->addAction(tr(kTemplates[i].title), this, [this, i] { newFromTemplate(i); });
    // The court the templates are drawn on, the one File > New draws on too.
    templateMenu->addSeparator();
    templateMenu->addMenu(courtpreference::newPlayRulesMenu(this));
    newButton = new QToolButton(this);
    newButton->setText(tr("New"));
    newButton->setToolTip(tr("A new play from a template, saved in the library's folder"));
    newButton->setMenu(templateMenu);
    newButton->setPopupMode(QToolButton::InstantPopup);

    auto *moreMenu = new QMenu(this);
    moreMenu->addAction(tr("&Choose Folder..."), this, &LibraryPane::chooseFolder);
    moreMenu->addSeparator();
    QAction *lastStepAction = moreMenu->addAction(tr("Thumbnails of the &Last Step"));
    lastStepAction->setCheckable(true);
    // Starts as the model has it; programLibrary set that from the settings.
    lastStepAction->setChecked(model_.thumbnailStep() == play::ThumbnailStep::Last);
    connect(lastStepAction, &QAction::toggled, this, [this](bool last) {
        model_.setThumbnailStep(last ? play::ThumbnailStep::Last : play::ThumbnailStep::First);
        QSettings().setValue(kLastStepKey, last);
    });
    QAction *byChangeAction = moreMenu->addAction(tr("Latest &Change First"));
    byChangeAction->setCheckable(true);
    // The stored order, given to the filter once it has its source.
    byChangeAction->setChecked(QSettings().value(kByChangeKey).toBool());
    connect(byChangeAction, &QAction::toggled, this, [this](bool latestFirst) {
        filter_->sortByChange(latestFirst);
        QSettings().setValue(kByChangeKey, latestFirst);
    });
    moreButton = new QToolButton(this);
    moreButton->setText(tr("Folder"));
    moreButton->setToolTip(tr("The library's folder and how it is shown"));
    moreButton->setMenu(moreMenu);
    moreButton->setPopupMode(QToolButton::InstantPopup);

    folderLabel = new QLabel(this);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLabel = new QLabel(this);
    messageLabel->setWordWrap(true);
    messageLabel->setTextFormat(Qt::RichText);
    connect(messageLabel, &QLabel::linkActivated, this, &LibraryPane::followLink);

    filter_->setSourceModel(&model_);
    filter_->sortByChange(byChangeAction->isChecked());
    playList = new QListView(this);
    playList->setAccessibleName(tr("Plays"));
    playList->setModel(filter_);
    playList->setItemDelegate(new LibraryDelegate(playList));
    playList->setUniformItemSizes(true);
    // Only the edit key starts renaming in place; activation (Enter or a double click) opens the
    // play.
    playList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    playList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Several plays may be picked, for a playbook; opening, renaming, duplicating, tagging
    // and deleting act on the current one, the one with the focus frame.
    playList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    playList->installEventFilter(this);
    connect(playList, &QListView::activated, this, &LibraryPane::openPlay);
    connect(playList, &QWidget::customContextMenuRequested, this, &LibraryPane::showContextMenu);

    openAction = new QAction(tr("&Open"), this);
    renameAction = new QAction(tr("&Rename"), this);
    renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    duplicateAction = new QAction(tr("D&uplicate"), this);
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    tagsAction = new QAction(tr("&Tags..."), this);
    tagsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    deleteAction = new QAction(tr("&Delete"), this);
    deleteAction->setShortcut(QKeySequence::Delete);
    connect(openAction, &QAction::triggered, this, &LibraryPane::openPlay);
    connect(renameAction, &QAction::triggered, this, &LibraryPane::renamePlay);
    connect(duplicateAction, &QAction::triggered, this, &LibraryPane::duplicatePlay);
    connect(tagsAction, &QAction::triggered, this, &LibraryPane::editTags);
    connect(deleteAction, &QAction::triggered, this, &LibraryPane::deletePlay);
    // The actions whose shortcuts eventFilter takes for the list; Open has no shortcut.
    keyActions = { renameAction, duplicateAction, tagsAction, deleteAction };
    undoAction = undoStack_.createUndoAction(this, tr("&Undo"));
    redoAction = undoStack_.createRedoAction(this, tr("&Redo"));

    auto *top = new QHBoxLayout;
    top->addWidget(searchEdit, 1);
    top->addWidget(newButton);
    top->addWidget(moreButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(folderLabel);
    layout->addWidget(messageLabel);
    layout->addWidget(playList, 1);

    connect(&model_, &LibraryModel::folderChanged, this, &LibraryPane::updateFolder);
    connect(&model_, &LibraryModel::problemChanged, this, [this] {
        // What the folder has become outranks what was said of an earlier action.
        lastMessage_.clear();
        updateMessage();
    });
    connect(&model_, &LibraryModel::failed, this, &LibraryPane::report);
    // A message about something Undo can bring back is cleared once the history moves.
    connect(&undoStack_, &QUndoStack::indexChanged, this, &LibraryPane::forgetUndoneMessage);
    connect(&model_, &LibraryModel::listingDone, this, &LibraryPane::updateMessage);
    // "No play matches" depends on the filter's count, so its changes recheck the message.
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &LibraryPane::updateMessage);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &LibraryPane::updateMessage);
    connect(filter_, &QAbstractItemModel::modelReset, this, &LibraryPane::updateMessage);
    // Actions follow the current play, not the selection.
    connect(playList->selectionModel(), &QItemSelectionModel::currentChanged, this, &LibraryPane::updateActions);
    updateFolder();
    updateActions();
}

void LibraryPane::showEvent(QShowEvent *event)
{
    // Each showing gives the model the delegate's size and this widget's scale at that moment.
    model_.setThumbnailSize(LibraryDelegate::thumbnailSize(), devicePixelRatioF());
    QWidget::showEvent(event);
}

bool LibraryPane::eventFilter(QObject *watched, QEvent *event)
{
    // Eaten here, so the search box does nothing more with it.
    if (watched == searchEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        goToPlays();
        return true;
    }
    // The list's own keys win over the window's shortcuts while it has the keyboard (F2
    // renames the play here, not the court's player).
    if (watched == playList && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && playList->hasFocus()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keys that move through the list move through the plays, not the open play's
        // steps, whose shortcuts they also are.
        static constexpr Qt::Key kListKeys[] = { Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
            Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
        // Accepting the override makes Qt deliver the key to the list as a key press instead of
        // firing the window's shortcut. Shift (extending the selection) and keypad keys still
        // count; other modifiers pass.
        if (event->type() == QEvent::ShortcutOverride
            && std::find(std::begin(kListKeys), std::end(kListKeys), key->key()) != std::end(kListKeys)
            && (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            event->accept();
            return true;
        }
        // A shortcut of keyActions is taken even while its action is disabled, so it never reaches
        // the window; it is triggered only on the press that follows the override.
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : std::as_const(keyActions)) {
            if (action->shortcut() != pressed)
                continue;
            event->accept();
            if (event->type() == QEvent::KeyPress && action->isEnabled())
                action->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryPane::focusSearch()
{
    // A hidden parent is shown first, so the search box can take the focus.
    if (QWidget *dock = parentWidget(); dock && dock->isHidden())
        dock->show();
    searchEdit->setFocus(Qt::ShortcutFocusReason);
    searchEdit->selectAll();
}

void LibraryPane::goToPlays()
{
    // The best match of the search is the first; with nothing found the list still takes
    // the keys, Undo among them.
    if (filter_->rowCount() > 0)
        playList->setCurrentIndex(filter_->index(0, 0));
    playList->setFocus(Qt::ShortcutFocusReason);
}

QModelIndex LibraryPane::currentPlay() const
{
    return filter_->mapToSource(playList->currentIndex());
}

void LibraryPane::selectPlay(const QString &path)
{
    // A path not in the model, or hidden by the search, maps to an invalid index and leaves the
    // current play as it is.
    const QModelIndex index = filter_->mapFromSource(model_.indexOf(path));
    if (index.isValid())
        playList->setCurrentIndex(index);
}

QStringList LibraryPane::selectedPlays() const
{
    QModelIndexList rows = playList->selectionModel()->selectedRows();
    // Sorted by the filter's rows, so the paths come in the order shown.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex &row : std::as_const(rows))
        paths.append(row.data(LibraryModel::PathRole).toString());
    return paths;
}

void LibraryPane::updateActions()
{
    const bool any = currentPlay().isValid();
    for (QAction *action : { openAction, renameAction, duplicateAction, tagsAction, deleteAction })
        action->setEnabled(any);
}

void LibraryPane::showContextMenu(const QPoint &position)
{
    QMenu menu(this);
    // Play actions appear only over a row; Undo, Redo and New always do.
    if (playList->indexAt(position).isValid()) {
        menu.addAction(openAction);
        menu.addAction(renameAction);
        menu.addAction(duplicateAction);
        menu.addAction(tagsAction);
        menu.addAction(deleteAction);
        menu.addSeparator();
    }
    menu.addAction(undoAction);
    menu.addAction(redoAction);
    menu.addSeparator();
    menu.addMenu(templateMenu)->setText(tr("&New Play"));
    menu.exec(playList->viewport()->mapToGlobal(position));
}

void LibraryPane::openPlay()
{
    const QModelIndex index = currentPlay();
    if (index.isValid())
        emit openRequested(index.data(LibraryModel::PathRole).toString());
}

void LibraryPane::renamePlay()
{
    // The delegate's editor opens; committing it calls the model's setData, which renames the
    // file.
    if (playList->currentIndex().isValid())
        playList->edit(playList->currentIndex());
}

void LibraryPane::duplicatePlay()
{
    const QModelIndex index = currentPlay();
    if (!index.isValid())
        return;
    // Stays empty unless a copy was made; report is given the result even when empty, which clears
    // an earlier message.
    QString copy;
    // A play open in a window is copied as the window shows it.
    if (const PlayDocument *document = PlayDocument::openAt(index.data(LibraryModel::PathRole).toString()))
        report(model_.createPlay(document->play(), tr("%1 copy").arg(index.data().toString()), &copy));
    else
        report(model_.duplicate(index, &copy));
    if (!copy.isEmpty())
        selectPlay(copy);
}

void LibraryPane::editTags()
{
    const QModelIndex index = currentPlay();
    if (!index.isValid())
        return;
    const QString path = index.data(LibraryModel::PathRole).toString();
    const QString name = index.data().toString();
    // A play open in a window takes its tags there, on its history, so that the window's
    // next save keeps them; its file follows at once where the window has nothing unsaved.
    if (PlayDocument *document = PlayDocument::openAt(path)) {
        TagsDialog dialog(name, document->play().tags, this);
        // The dialog ran its own event loop: the window may have closed or moved to another file
        // meanwhile.
        if (dialog.exec() != QDialog::Accepted || PlayDocument::openAt(path) != document)
            return;
        // Read before setTags, which adds to the window's history.
        const bool saved = document->undoStack()->isClean();
        if (!document->setTags(dialog.tags()))
            return;
        if (saved)
            document->requestSave();
        else
            report(tr("The tags of %1 are changed in its window; save it there to keep them.").arg(name));
        return;
    }
    // Not open anywhere: the tags are edited as the file lists them.
    TagsDialog dialog(name, index.data(LibraryModel::TagsRole).toStringList(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran its own event loop: the play is found again by its file.
    const QModelIndex now = model_.indexOf(path);
    // Nothing is written where the file went away or the tags did not change.
    if (now.isValid() && dialog.tags() != now.data(LibraryModel::TagsRole).toStringList())
        report(model_.setTags(now, dialog.tags()));
}

void LibraryPane::deletePlay()
{
    const QModelIndex index = currentPlay();
    if (!index.isValid())
        return;
    const QString path = index.data(LibraryModel::PathRole).toString();
    const QString name = index.data().toString();
    // First without the in-memory fallback, to learn whether the folder has a trash.
    play::TrashedPlay trashed = play::trashPlayFile(path, false);
    // A read-only folder is refused outright rather than asking to delete for good.
    if (!trashed.ok() && !model_.folderWritable()) {
        report(tr("Cannot delete %1: the folder is read-only.").arg(name));
        return;
    }
    if (!trashed.ok()) {
        const auto answer = QMessageBox::question(this, tr("Delete Play"),
            tr("The folder of %1 has no trash. Delete it for good? Until you quit, Undo brings it back.").arg(name));
        if (answer != QMessageBox::Yes)
            return;
        trashed = play::trashPlayFile(path, true);
        if (!trashed.ok()) {
            report(tr("Cannot delete %1: %2.").arg(name, trashed.error));
            return;
        }
    }
    // The push's redo is a no-op; the file is already trashed or kept.
    undoStack_.push(new DeletePlay(model_, path, trashed));
    // The row goes now instead of waiting on the folder watch.
    model_.refreshFile(path);
    // Its window keeps the play, now unsaved work: closing it asks to save it.
    if (PlayDocument *document = PlayDocument::openAt(path)) {
        document->markUnsaved();
        // Held only while the undo history stays at this point.
        reportUndoable(tr("Deleted %1. Its window keeps it open, unsaved; Undo here brings the file back.").arg(name));
        return;
    }
    reportUndoable(tr("Deleted %1. Undo brings it back.").arg(name));
}

void LibraryPane::newFromTemplate(int index)
{
    // The play is named first, as it will be listed: the name asked again until it will do.
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("New Play"));
    dialog.setInputMode(QInputDialog::TextInput);
    // The offered name is fresh in the folder, based on the template's.
    dialog.setTextValue(play::freshPlayName(model_.folder(), tr(kTemplates[index].name)));
    QString prompt = tr("Name of the new play:");
    // The same dialog comes back with what was typed still in it and the reason above. Typing an
    // existing play's name, say Zone, asks again with "already has a play named Zone".
    while (true) {
        dialog.setLabelText(prompt);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString name = dialog.textValue().trimmed();
        if (const QString fault = play::checkPlayName(name); !fault.isEmpty())
            prompt = tr("That name will not do: %1.\nName of the new play:").arg(fault);
        else if (QFileInfo::exists(play::playPath(model_.folder(), name)))
            prompt = tr("The library already has a play named %1.\nName of the new play:").arg(name);
        else
            break;
    }
    createFromTemplate(index, dialog.textValue().trimmed());
}

void LibraryPane::createFromTemplate(int index, const QString &name)
{
    QString path;
    QString problem;
    // The roster problem is reported after the creation, so a successful creation's empty result
    // does not clear it.
    const play::Play fresh = withTeamRoster(kTemplates[index].make(courtpreference::defaultRuleSet()), &problem);
    report(model_.createPlay(fresh, name, &path));
    if (!problem.isEmpty())
        report(problem);
    // An empty path means no play was saved; its error is already reported.
    if (path.isEmpty())
        return;
    selectPlay(path);
    emit openRequested(path);
}

void LibraryPane::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Library Folder"), model_.folder());
    // A cancelled dialog gives an empty folder and changes nothing.
    if (folder.isEmpty())
        return;
    // Stored before the model is told, so the next run opens the same folder.
    QSettings().setValue(kFolderKey, folder);
    model_.setFolder(folder);
}

void LibraryPane::followLink(const QString &link)
{
    // The links come from updateMessage's problem text.
    if (link == QLatin1String("choose")) {
        chooseFolder();
    } else if (link == QLatin1String("create")) {
        if (!QDir().mkpath(model_.folder()))
            report(tr("Cannot make the folder %1.").arg(QDir::toNativeSeparators(model_.folder())));
        // Listed again whether or not the folder could be made, so the problem shown follows the
        // disk.
        model_.rescan();
    }
}

void LibraryPane::search(const QString &text)
{
    filter_->setSearch(text);
    updateMessage();
}

void LibraryPane::updateFolder()
{
    const QString folder = QDir::toNativeSeparators(model_.folder());
    folderLabel->setToolTip(folder);
    // Cut in the middle to 280 pixels; the whole path stays in the tooltip.
    folderLabel->setText(folderLabel->fontMetrics().elidedText(folder, Qt::ElideMiddle, 280));
    // What was said of the earlier folder no longer holds.
    lastMessage_.clear();
    updateMessage();
}

void LibraryPane::report(const QString &message)
{
    lastMessage_ = message;
    // -1 ties the message to no point in the history, so it stays until another replaces it.
    messageUndoIndex_ = -1;
    updateMessage();
}

void LibraryPane::reportUndoable(const QString &message)
{
    report(message);
    // Set after report(), which resets it. A delete pushed at index 3 keeps its message until Undo
    // moves the index to 2.
    messageUndoIndex_ = undoStack_.index();
}

void LibraryPane::forgetUndoneMessage()
{
    // A message about what Undo brings back holds only until the history moves.
    if (messageUndoIndex_ >= 0 && undoStack_.index() != messageUndoIndex_)
        report(QString());
}

QString LibraryPane::message() const
{
    // The plain text shown, or empty while the label is hidden; link markup is stripped.
    return messageLabel->isHidden() ? QString() : QTextDocumentFragment::fromHtml(messageLabel->text()).toPlainText();
}

void LibraryPane::updateMessage()
{
    QString text;
    // The default folder not made yet is a first run: it gets a welcome, not the problem's links.
    const bool firstUse = model_.folder() == QDir(defaultFolder()).absolutePath() && model_.folderMissing();
    // The cases are taken in order and the first one that holds decides; text left empty hides the
    // label.
    if (model_.folder().isEmpty()) {
        // Not chosen yet.
    } else if (!lastMessage_.isEmpty()) {
        // Escaped, as the label shows rich text.
        text = lastMessage_.toHtmlEscaped();
    } else if (!model_.listed()) {
        // Not listed yet.
    } else if (firstUse) {
        text = tr("No plays yet. New makes one from a template.");
    } else if (!model_.problem().isEmpty()) {
        text = tr("%1 <a href=\"create\">Make the folder</a> or <a href=\"choose\">choose another</a>.")
                   .arg(model_.problem().toHtmlEscaped());
    } else if (model_.readOnly()) {
        text = tr("This folder is read-only: its plays open, but cannot be changed here.");
    } else if (model_.rowCount() == 0) {
        text = tr("No plays in this folder yet. New makes one from a template.");
    } else if (filter_->rowCount() == 0) {
        text = tr("No play matches the search.");
    }
    messageLabel->setText(text);
    messageLabel->setHidden(text.isEmpty());
}
