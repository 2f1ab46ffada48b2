/*
 * The main editing window for one basketball play. Each window owns a PlayDocument and builds the
 * court, the step strip, the note and library docks, and the menus and toolbars around it; nearly
 * every control acts through the document, and the window redraws itself from the document's
 * signals. Playback is a second path: Playback emits times, and the window maps each time to a
 * step and a point within it for the court and the slider. The recent-files list is one QSettings
 * entry shared by every open PlaybookWindow, and each change to it refreshes all of their menus.
 * Opening and saving go through openInWindow, openFile and saveTo, which keep the file watcher,
 * the outside-change bar, autosave and the library pane in step with the file on disk.
 */
#include "playbook/playbookwindow.h"

#include "play/motion.h"
#include "play/playfile.h"
#include "playbook/actionicons.h"
#include "playbook/animationexportdialog.h"
#include "playbook/autosave.h"
#include "playbook/courtpreference.h"
#include "playbook/courtview.h"
#include "playbook/exports.h"
#include "playbook/filewatch.h"
#include "playbook/legenddialog.h"
#include "playbook/librarymodel.h"
#include "playbook/librarypane.h"
#include "playbook/outsidechangebar.h"
#include "playbook/playback.h"
#include "playbook/playdocument.h"
#include "playbook/presentationwindow.h"
#include "playbook/rosterdialog.h"
#include "playbook/stepstrip.h"
#include "playbook/tagsdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number of hidden Open Recent slots each window makes; rememberRecentFile trims the stored
// list to this length, and updateRecentFileMenus indexes recentFileActions up to it, so the two
// must agree.
constexpr int kMaxRecentFiles = 8;
// One settings key read and written by every window, so the list is shared across windows and kept
// between runs.
const QString kRecentFilesKey = QStringLiteral("recentFiles");

// Filter for the open and save dialogs: the first entry matches the play file suffix, and the
// second lets any file be picked.
QString fileFilter()
{
    return PlaybookWindow::tr("Hoopwright plays (*.%1);;All files (*)").arg(QLatin1String(play::kFileSuffix));
}

// Uses the desktop theme's icon by its standard name, and actionIcon's built-in picture where the
// theme has none.
QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), actionIcon(fallback));
}

// The playback's slider: a click on its groove jumps there, as a media player's does,
// rather than a page towards it, and the handle then drags from there.
class TimeSlider : public QSlider {
public:
    explicit TimeSlider(QWidget *parent)
        : QSlider(Qt::Horizontal, parent)
    {
    }

protected:
    // Off the handle, the click is turned into a value before the base class sees the press.
    // Example: groove at x 0 and 300 px wide, handle 20 px, range 0 to 14000 ms, click at x 160:
    // position 160 - 0 - 10 = 150 over a span of 280, giving 7500. The handle now sits under the
    // pointer, so the base class's press grabs it and a drag goes on from there.
    void mousePressEvent(QMouseEvent *event) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // Only a left click away from the handle jumps; a click on the handle, or with another
        // button, goes straight to the base class unchanged.
        if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
            const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            // Subtracting half the handle's width centres the handle on the clicked point rather
            // than putting its left edge there.
            const int position = event->position().toPoint().x() - groove.x() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(
                minimum(), maximum(), position, groove.width() - handle.width(), option.upsideDown));
        }
        // Always called, so that the press still starts a drag and the base class still emits its
        // own signals.
        QSlider::mousePressEvent(event);
    }
};

// Collects every top-level widget that is a PlaybookWindow, in the order the application lists
// them; used to refresh every window's recent menu and to find the window that already holds a
// file.
QList<PlaybookWindow *> windows()
{
    QList<PlaybookWindow *> list;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<PlaybookWindow *>(widget))
            list.append(window);
    }
    return list;
}

} // namespace

// The document is made first because Autosave and Playback are handed a reference to it. Closing
// deletes the window, so a window's life ends at its close.
PlaybookWindow::PlaybookWindow(const play::Play &play)
    : document_(new PlayDocument(play, this))
    , autosave_(new Autosave(*document_, this))
    , fileWatch_(new FileWatch(this))
    , playback_(new Playback(*document_, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    // The court and the step strip must exist before createActions, because the tool and playback
    // setup adds actions to the court and connects its signals.
    court = new CourtView(*document_, this);
    court->setAccessibleName(tr("Court"));
    stepStrip = new StepStrip(*document_, this);

    // The central column: the outside-change bar on top, the court taking all spare height
    // (stretch 1), and the step strip below.
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outsideChangeBar = new OutsideChangeBar(centre);
    layout->addWidget(outsideChangeBar);
    layout->addWidget(court, 1);
    layout->addWidget(stepStrip);
    setCentralWidget(centre);

    // createActions makes the View menu, which createDocks then adds to, so this order is
    // required.
    createActions();
    createDocks();
    // A permanent widget stays visible while temporary status messages come and go.
    stepLabel = new QLabel(this);
    statusBar()->addPermanentWidget(stepLabel);
    // Hidden until Autosave reports a failure; showAutosaveRecovered hides it again.
    autosaveFailureLabel = new QLabel(this);
    autosaveFailureLabel->hide();
    statusBar()->addPermanentWidget(autosaveFailureLabel);
    connect(autosave_, &Autosave::failed, this, &PlaybookWindow::showAutosaveFailure);
    connect(autosave_, &Autosave::recovered, this, &PlaybookWindow::showAutosaveRecovered);
    connect(fileWatch_, &FileWatch::changed, this, &PlaybookWindow::announceOutsideChange);
    connect(fileWatch_, &FileWatch::removed, this, &PlaybookWindow::announceOutsideRemoval);
    connect(outsideChangeBar, &OutsideChangeBar::reloadClicked, this, &PlaybookWindow::reloadFromDisk);
    connect(outsideChangeBar, &OutsideChangeBar::keepClicked, this, &PlaybookWindow::keepThisVersion);

    // The title's modified mark follows the history's clean state, and is refreshed when the file
    // path changes as well.
    QUndoStack *undo = document_->undoStack();
    connect(undo, &QUndoStack::cleanChanged, this, &PlaybookWindow::updateTitle);
    connect(document_, &PlayDocument::filePathChanged, this, &PlaybookWindow::updateTitle);
    // Renamed in the library: the same file under its new name.
    connect(
        document_, &PlayDocument::filePathChanged, fileWatch_, [this] { fileWatch_->follow(document_->filePath()); });
    // The step actions and the note are refreshed both when another step is shown and when the
    // list of steps changes, since either can change the current index or the count.
    connect(document_, &PlayDocument::currentStepChanged, this, &PlaybookWindow::updateStepActions);
    connect(document_, &PlayDocument::stepsChanged, this, &PlaybookWindow::updateStepActions);
    connect(document_, &PlayDocument::currentStepChanged, this, &PlaybookWindow::showNote);
    connect(document_, &PlayDocument::stepsChanged, this, &PlaybookWindow::showNote);
    // Only a note change on the step on show is redisplayed. Example: undoing a note edit on step
    // 3 while step 1 is shown leaves the note box alone.
    connect(document_, &PlayDocument::noteChanged, this, [this](int step) {
        if (step == document_->currentStep())
            showNote();
    });
    connect(court, &CourtView::playerEditRequested, this, &PlaybookWindow::editPlayer);
    connect(court, &CourtView::textRequested, this, &PlaybookWindow::writeText);
    // Refusals from the court or the document stay on the status bar for 5 seconds; a broken
    // continuity message stays for 10.
    connect(
        court, &CourtView::refused, this, [this](const QString &message) { statusBar()->showMessage(message, 5000); });
    connect(document_, &PlayDocument::refused, this,
        [this](const QString &message) { statusBar()->showMessage(message, 5000); });
    connect(document_, &PlayDocument::continuityBroken, this,
        [this](const QString &message) { statusBar()->showMessage(message, 10000); });
    // The document can ask for a save; save falls back to Save As when the play has no file yet.
    connect(document_, &PlayDocument::saveRequested, this, &PlaybookWindow::save);
    // The colour menu is usable only while the court has an action selected; a negative index
    // means none.
    connect(court, &CourtView::selectedActionChanged, this,
        [this](int index) { actionColourAction->setEnabled(index >= 0); });

    // Read only after every dock and toolbar exists with its object name, because restoreState
    // matches saved layout by those names.
    readSettings();
    // Initial refresh: none of the document's signals has fired yet, so the title, step actions
    // and note would otherwise stay empty.
    updateTitle();
    updateStepActions();
    showNote();
    statusBar()->showMessage(tr("Drag the players and the ball; add a step for each phase of the play."), 8000);
}

PlaybookWindow::~PlaybookWindow()
{
    // The document is a child, deleted after this class's part of the window is gone; what
    // it and its history announce on the way must not reach this window's handlers.
    document_->undoStack()->disconnect(this);
    document_->undoStack()->disconnect(playback_);
    playback_->disconnect(this);
    document_->disconnect(this);
    document_->disconnect(fileWatch_);
    // The focus lambda reads libraryPane and undoGroup; focus moves while child widgets are torn
    // down, and without this disconnect it could run against a half-destroyed window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Builds every menu and the main toolbar. The order matters: viewMenu must exist before
// createTools and createPlayback add to it, and mirrorEndToEndAction before createCourtMenu, whose
// showCourt enables it.
void PlaybookWindow::createActions()
{
    QUndoStack *undo = document_->undoStack();

    QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
    QToolBar *toolBar = addToolBar(tr("Main"));
    toolBar->setObjectName(QStringLiteral("mainToolBar"));

    QAction *newAction = fileMenu->addAction(themeIcon("document-new", QStyle::SP_FileIcon), tr("&New Half Court Play"),
        this, &PlaybookWindow::newHalfCourtPlay);
    newAction->setShortcut(QKeySequence::New);
    toolBar->addAction(newAction);
    newWholeAction = fileMenu->addAction(tr("New &Whole Court Play"), this, &PlaybookWindow::newWholeCourtPlay);
    newWholeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // The menu from courtpreference picks the rule set that new plays use.
    fileMenu->addMenu(courtpreference::newPlayRulesMenu(this));
    // The court new plays go on, as chosen in the menu below the two (here or in another
    // window, or in the library).
    const auto showNewPlayRules = [this, newAction] {
        const play::RuleSet rules = courtpreference::defaultRuleSet();
        newAction->setStatusTip(tr("Start a play on a %1 half court").arg(play::ruleSetName(rules)));
        newWholeAction->setEnabled(play::offersCourt(rules, play::Court::Whole));
        newWholeAction->setStatusTip(tr("Start a play on a %1 whole court").arg(play::ruleSetName(rules)));
    };
    showNewPlayRules();
    connect(fileMenu, &QMenu::aboutToShow, this, showNewPlayRules);

    QAction *openAction = fileMenu->addAction(
        themeIcon("document-open", QStyle::SP_DialogOpenButton), tr("&Open..."), this, &PlaybookWindow::open);
    openAction->setShortcut(QKeySequence::Open);
    openAction->setStatusTip(tr("Open a play file"));
    toolBar->addAction(openAction);

    // Its actions are made once, hidden, and filled in by updateRecentFileMenus.
    recentMenu = fileMenu->addMenu(tr("Open &Recent"));
    // Files gone since (deleted, moved by another program) leave the list as it opens.
    connect(recentMenu, &QMenu::aboutToShow, this, &PlaybookWindow::forgetMissingRecentFiles);
    // Exactly kMaxRecentFiles slots, each reporting back through openRecentFile, which reads the
    // path from the action's data.
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        QAction *action = recentMenu->addAction(QString(), this, &PlaybookWindow::openRecentFile);
        action->setVisible(false);
        recentFileActions.append(action);
    }

    fileMenu->addSeparator();
    saveAction = fileMenu->addAction(
        themeIcon("document-save", QStyle::SP_DialogSaveButton), tr("&Save"), this, &PlaybookWindow::save);
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setStatusTip(tr("Save the play"));
    toolBar->addAction(saveAction);
    QAction *saveAsAction = fileMenu->addAction(tr("Save &As..."), this, &PlaybookWindow::saveAs);
    // Windows and a desktop without a theme of its own bind no key to Save As: Ctrl+Shift+S
    // there, as elsewhere.
    const QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    // Falls back to Ctrl+Shift+S only when the platform binds nothing to Save As.
    saveAsAction->setShortcuts(
        saveAsKeys.isEmpty() ? QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) } : saveAsKeys);
    saveAsAction->setStatusTip(tr("Save the play in another file"));
    fileMenu->addSeparator();
    createExportActions(fileMenu);

    fileMenu->addSeparator();
    QAction *closeAction = fileMenu->addAction(tr("&Close"), this, &QWidget::close);
    closeAction->setShortcut(QKeySequence::Close);
    closeAction->setStatusTip(tr("Close this window"));
    // Quits through closeAllWindows, so each window's closeEvent asks about unsaved work; a window
    // that refuses to close stops the rest from closing.
    QAction *quitAction = fileMenu->addAction(tr("&Quit"), qApp, &QApplication::closeAllWindows);
    quitAction->setShortcut(QKeySequence::Quit);
    quitAction->setMenuRole(QAction::QuitRole);
    quitAction->setStatusTip(tr("Close every window and quit"));

    QMenu *editMenu = menuBar()->addMenu(tr("&Edit"));
    // Undo acts on the play, or on the library while the library has the keyboard.
    undoGroup = new QUndoGroup(this);
    undoGroup->addStack(undo);
    undoGroup->setActiveStack(undo);
    // The group's actions take their text and enabled state from the active stack, so one pair of
    // actions serves both histories.
    QAction *undoAction = undoGroup->createUndoAction(this, tr("&Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setIcon(themeIcon("edit-undo", QStyle::SP_ArrowBack));
    QAction *redoAction = undoGroup->createRedoAction(this, tr("&Redo"));
    redoAction->setShortcut(QKeySequence::Redo);
    redoAction->setIcon(themeIcon("edit-redo", QStyle::SP_ArrowForward));
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    toolBar->addSeparator();
    toolBar->addAction(undoAction);
    toolBar->addAction(redoAction);
    editMenu->addSeparator();
    QAction *rosterAction = editMenu->addAction(tr("R&oster..."), this, &PlaybookWindow::editRoster);
    rosterAction->setShortcut(QKeySequence(Qt::Key_F2));
    rosterAction->setStatusTip(
        tr("The players' numbers, names and positions, and what the jerseys show (or double-click a player)"));
    // A few colours that read well on the court, and the full choice after them.
    QMenu *colourMenu = editMenu->addMenu(tr("Action &Colour"));
    actionColourAction = colourMenu->menuAction();
    actionColourAction->setStatusTip(tr("Change the colour of the selected action"));
    actionColourAction->setEnabled(false);
    // Names are only marked for translation here and translated by tr when each menu item is made.
    static const struct {
        const char *name;
        QRgb colour;
    } swatches[] = {
        { QT_TR_NOOP("&Black"), qRgb(0, 0, 0) },
        { QT_TR_NOOP("&Red"), qRgb(0xd0, 0x1c, 0x1c) },
        { QT_TR_NOOP("B&lue"), qRgb(0x1a, 0x56, 0xc8) },
        { QT_TR_NOOP("&Green"), qRgb(0x0e, 0x8a, 0x2e) },
        { QT_TR_NOOP("&Orange"), qRgb(0xee, 0x7a, 0x00) },
        { QT_TR_NOOP("&Purple"), qRgb(0x7b, 0x2c, 0xa6) },
    };
    // Each swatch gets a 16 by 16 chip of its colour as its icon; the lambda captures the colour
    // by value, so the static table is not read again when the item is clicked.
    for (const auto &swatch : swatches) {
        QPixmap chip(16, 16);
        chip.fill(QColor::fromRgb(swatch.colour));
        const QColor colour = QColor::fromRgb(swatch.colour);
        colourMenu->addAction(QIcon(chip), tr(swatch.name), this, [this, colour] { recolourSelectedAction(colour); });
    }
    colourMenu->addSeparator();
    // The full colour dialog goes through recolourAction, which starts from the selected action's
    // own colour.
    colourMenu->addAction(tr("&More Colours..."), this, &PlaybookWindow::recolourAction);
    editMenu->addAction(tr("Ta&gs..."), this, &PlaybookWindow::editTags)
        ->setStatusTip(tr("The play's category tags, by which the library finds it"));
    editMenu->addSeparator();
    editMenu->addAction(tr("Copy Step as P&icture"), this, &PlaybookWindow::copyStepAsPicture)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    editMenu->addAction(tr("Copy as &Text"), this, &PlaybookWindow::copyAsText)
        ->setStatusTip(tr("Copy the play in words, a line for each step"));

    viewMenu = menuBar()->addMenu(tr("&View"));
    // The full-screen bit is set or cleared alone, so a maximized window returns to maximized when
    // it leaves full screen.
    QAction *fullScreenAction = viewMenu->addAction(tr("&Full Screen"), this, [this](bool on) {
        setWindowState(on ? windowState() | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
    });
    fullScreenAction->setCheckable(true);
    fullScreenAction->setShortcut(QKeySequence::FullScreen);
    QAction *presentAction = viewMenu->addAction(
        themeIcon("x-office-presentation", QStyle::SP_DesktopIcon), tr("&Present"), this, &PlaybookWindow::present);
    presentAction->setShortcut(QKeySequence(Qt::Key_F5));
    presentAction->setStatusTip(tr("Show the play to the team, full screen, step by step"));
    viewMenu->addAction(toolBar->toggleViewAction());

    QMenu *playMenu = menuBar()->addMenu(tr("&Play"));
    // Both Left and Page Up step back, and Right and Page Down step forward, so a presentation
    // clicker works in the editor too.
    previousStepAction = playMenu->addAction(themeIcon("go-previous", QStyle::SP_MediaSeekBackward),
        tr("&Previous Step"), this, &PlaybookWindow::showPreviousStep);
    previousStepAction->setShortcuts({ QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp) });
    nextStepAction = playMenu->addAction(
        themeIcon("go-next", QStyle::SP_MediaSeekForward), tr("&Next Step"), this, &PlaybookWindow::showNextStep);
    nextStepAction->setShortcuts({ QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown) });
    firstStepAction = playMenu->addAction(tr("&First Step"), this, &PlaybookWindow::showFirstStep);
    firstStepAction->setShortcut(QKeySequence(Qt::Key_Home));
    lastStepAction = playMenu->addAction(tr("&Last Step"), this, &PlaybookWindow::showLastStep);
    lastStepAction->setShortcut(QKeySequence(Qt::Key_End));
    playMenu->addSeparator();
    QAction *addStepAction = playMenu->addAction(
        themeIcon("list-add", QStyle::SP_FileDialogNewFolder), tr("&Add Step"), this, &PlaybookWindow::addStep);
    addStepAction->setShortcut(QKeySequence(Qt::Key_Insert));
    addStepAction->setStatusTip(tr("Add a step after this one, starting where this one ends"));
    QAction *duplicateAction = playMenu->addAction(tr("D&uplicate Step"), this, &PlaybookWindow::duplicateStep);
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    duplicateAction->setStatusTip(
        tr("Add a copy of this step after it, starting where this one ends, with its note and annotations"));
    deleteStepAction = playMenu->addAction(
        themeIcon("list-remove", QStyle::SP_TrashIcon), tr("&Delete Step"), this, &PlaybookWindow::deleteStep);
    // One action serves both the Play and the Edit menu, so the Delete key has a single owner.
    deleteStepAction->setShortcut(QKeySequence::Delete);
    editMenu->addAction(deleteStepAction);
    moveStepEarlierAction = playMenu->addAction(tr("Move Step &Earlier"), this, &PlaybookWindow::moveStepEarlier);
    moveStepEarlierAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left));
    moveStepLaterAction = playMenu->addAction(tr("Move Step Late&r"), this, &PlaybookWindow::moveStepLater);
    moveStepLaterAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right));
    playMenu->addSeparator();
    playMenu->addAction(tr("&Mirror Left to Right"), this, &PlaybookWindow::mirrorLeftToRight)
        ->setStatusTip(tr("Mirror every step of the play from left to right"));
    mirrorEndToEndAction = playMenu->addAction(tr("Mirror End &to End"), this, &PlaybookWindow::mirrorEndToEnd);
    mirrorEndToEndAction->setStatusTip(
        tr("Mirror every step of the whole court play end to end, so that it runs at the other basket"));
    // Court, tools and playback come after every action they touch; for example, showCourt enables
    // mirrorEndToEndAction, which exists by now.
    createCourtMenu(playMenu);
    createTools(playMenu);
    createPlayback(playMenu);
    toolBar->addSeparator();
    toolBar->addAction(previousStepAction);
    toolBar->addAction(nextStepAction);
    toolBar->addAction(addStepAction);
    toolBar->addAction(deleteStepAction);
    toolBar->addSeparator();
    toolBar->addAction(presentAction);

    QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(tr("&Keyboard and Mouse"), this, &PlaybookWindow::showShortcuts);
    helpMenu->addAction(tr("&Legend"), this, &PlaybookWindow::showLegend);
    helpMenu->addAction(tr("&About Hoopwright Playbook"), this, &PlaybookWindow::showAbout)
        ->setMenuRole(QAction::AboutRole);
    helpMenu->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt)->setMenuRole(QAction::AboutQtRole);

    // Fills the recent slots from the settings and refreshes the other open windows at the same
    // time.
    updateRecentFileMenus();
    // Every menu under the menu bar, submenus included, is filtered so that an open menu takes
    // plain letters first (see eventFilter).
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        menu->installEventFilter(this);
}

// The Export submenu, the animation exports and Print, which sits in the File menu itself rather
// than under Export.
void PlaybookWindow::createExportActions(QMenu *fileMenu)
{
    QMenu *exportMenu = fileMenu->addMenu(tr("&Export"));
    exportMenu->addAction(tr("&PDF Playbook..."), this, &PlaybookWindow::exportPdfPlaybook)
        ->setStatusTip(tr("Write this play, and others you add, as a PDF playbook"));
    exportMenu->addAction(tr("&Web Page (HTML)..."), this, &PlaybookWindow::exportWebPage)
        ->setStatusTip(tr("Write this play, and others you add, as one web page that plays them on any phone"));
    exportMenu->addAction(tr("Picture (P&NG)..."), this, &PlaybookWindow::exportPng)
        ->setStatusTip(tr("Write the step on show as a PNG picture"));
    exportMenu->addAction(tr("Picture (&SVG)..."), this, &PlaybookWindow::exportSvg)
        ->setStatusTip(tr("Write the step on show as an SVG picture"));
    exportMenu->addSeparator();
    // exportPlay returns the path it wrote, or an empty string when nothing was written; only a
    // write reaches the status bar.
    const auto exportAnimation = [this](AnimationExportDialog::Format format) {
        const QString written
            = AnimationExportDialog::exportPlay(this, document_->play(), document_->filePath(), format);
        if (!written.isEmpty())
            statusBar()->showMessage(tr("Exported %1").arg(QDir::toNativeSeparators(written)), 4000);
    };
    // [=] copies the exportAnimation lambda, which holds this, into each menu action's slot.
    exportMenu->addAction(tr("&Animation (GIF)..."), this, [=] { exportAnimation(AnimationExportDialog::Format::Gif); })
        ->setStatusTip(tr("Write the play's playback as an animated GIF"));
    exportMenu->addAction(tr("&Video (MP4)..."), this, [=] { exportAnimation(AnimationExportDialog::Format::Mp4); })
        ->setStatusTip(tr("Write the play's playback as an MP4 video that phones and chat programs play"));
    exportMenu
        ->addAction(tr("PNG Se&quence..."), this, [=] { exportAnimation(AnimationExportDialog::Format::PngSequence); })
        ->setStatusTip(tr("Write every frame of the play's playback as a numbered PNG picture"));
    exportMenu->addSeparator();
    // A setting shared through exports by all windows; toggling it here writes it at once.
    QAction *makersMarkAction = exportMenu->addAction(tr("Maker's &Mark on Pictures"));
    makersMarkAction->setCheckable(true);
    makersMarkAction->setChecked(exports::makersMarkInPictures());
    makersMarkAction->setStatusTip(tr("Show the court's maker's mark on exported and copied pictures too"));
    connect(makersMarkAction, &QAction::toggled, this, &exports::setMakersMarkInPictures);
    // Another window may have changed it.
    connect(exportMenu, &QMenu::aboutToShow, makersMarkAction,
        [makersMarkAction] { makersMarkAction->setChecked(exports::makersMarkInPictures()); });
    QAction *printAction = fileMenu->addAction(themeIcon("document-print", QStyle::SP_FileDialogDetailedView),
        tr("&Print..."), this, &PlaybookWindow::printPlay);
    printAction->setShortcut(QKeySequence::Print);
    printAction->setStatusTip(tr("Print the play, laid out as the PDF playbook"));
}

// Name, play and path together; the path is empty for a play never saved.
play::TitledPlay PlaybookWindow::titledPlay() const
{
    return { document_->displayName(), document_->play(), document_->filePath() };
}

// The starting folder for export dialogs: the play's own folder, or empty for an unsaved play.
QString PlaybookWindow::playFolder() const
{
    return document_->filePath().isEmpty() ? QString() : QFileInfo(document_->filePath()).absolutePath();
}

// The playbook starts with this play; the library's selection is offered only once the pane
// exists, since the pane is made after the first paint.
void PlaybookWindow::exportPdfPlaybook()
{
    exports::exportPlaybook(
        this, { titledPlay() }, playFolder(), libraryPane ? libraryPane->selectedPlays() : QStringList());
}

void PlaybookWindow::exportWebPage()
{
    exports::exportWebPage(
        this, { titledPlay() }, playFolder(), libraryPane ? libraryPane->selectedPlays() : QStringList());
}

void PlaybookWindow::exportPng()
{
    exports::exportPng(this, titledPlay(), document_->currentStep(), playFolder());
}

void PlaybookWindow::exportSvg()
{
    exports::exportSvg(this, titledPlay(), document_->currentStep(), playFolder());
}

void PlaybookWindow::printPlay()
{
    exports::print(this, { titledPlay() });
}

// Steps are counted from 0 inside the document and from 1 in messages: step 0 is reported as "step
// 1".
void PlaybookWindow::copyStepAsPicture()
{
    exports::copyStepPicture(document_->play(), document_->currentStep());
    statusBar()->showMessage(tr("Copied step %1 as a picture").arg(document_->currentStep() + 1), 4000);
}

void PlaybookWindow::copyAsText()
{
    exports::copyText(titledPlay());
    statusBar()->showMessage(tr("Copied the play as text"), 4000);
}

// Every drawing tool appears three times through one action: in the Tools menu, on the Tools
// toolbar and as a single key on the court.
void PlaybookWindow::createTools(QMenu *playMenu)
{
    struct ToolEntry {
        Tool tool;
        const char *name;
        Qt::Key key;
        const char *tip;
    };
    // Names and tips are marked for translation here and translated when the actions are made.
    static const ToolEntry entries[] = {
        { Tool::Select, QT_TR_NOOP("Select"), Qt::Key_V, QT_TR_NOOP("Move pieces, and pick an action to change it") },
        { Tool::Cut, QT_TR_NOOP("Cut"), Qt::Key_C,
            QT_TR_NOOP("Drag from a player along the way they run; works for defenders too") },
        { Tool::Pass, QT_TR_NOOP("Pass"), Qt::Key_P, QT_TR_NOOP("Drag from the player with the ball to a teammate") },
        { Tool::Dribble, QT_TR_NOOP("Dribble"), Qt::Key_D,
            QT_TR_NOOP("Drag from the player with the ball along the way they dribble") },
        { Tool::Screen, QT_TR_NOOP("Screen"), Qt::Key_S,
            QT_TR_NOOP("Drag from a player to where they set the screen; works for defenders too") },
        { Tool::Handoff, QT_TR_NOOP("Handoff"), Qt::Key_H,
            QT_TR_NOOP("Drag from the player with the ball to the teammate beside them") },
        { Tool::Shot, QT_TR_NOOP("Shot"), Qt::Key_X, QT_TR_NOOP("Drag from the player with the ball to shoot") },
        { Tool::Slide, QT_TR_NOOP("Slide"), Qt::Key_L,
            QT_TR_NOOP("Drag from a defender along the way they slide, drawn dotted; works for attackers too") },
        { Tool::Pen, QT_TR_NOOP("Pen"), Qt::Key_N, QT_TR_NOOP("Draw freehand on the court") },
        { Tool::Text, QT_TR_NOOP("Text"), Qt::Key_T, QT_TR_NOOP("Click to write on the court") },
        { Tool::Eraser, QT_TR_NOOP("Eraser"), Qt::Key_E, QT_TR_NOOP("Click an action to delete it") },
    };

    QToolBar *toolsBar = addToolBar(tr("Tools"));
    toolsBar->setObjectName(QStringLiteral("toolsToolBar"));
    QMenu *toolsMenu = playMenu->addMenu(tr("T&ools"));
    // The action group is exclusive by default, so checking one tool unchecks the rest; only
    // Select starts checked.
    toolGroup = new QActionGroup(this);
    for (const ToolEntry &entry : entries) {
        QAction *action = toolGroup->addAction(tr(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.tool == Tool::Select);
        action->setShortcut(QKeySequence(entry.key));
        // Single keys are the court's alone: typed in the note or a dialog they stay letters.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Example: for Pass this reads "Pass (P): Drag from the player with the ball to a
        // teammate".
        action->setToolTip(
            tr("%1 (%2): %3")
                .arg(tr(entry.name), action->shortcut().toString(QKeySequence::NativeText), tr(entry.tip)));
        action->setStatusTip(tr(entry.tip));
        const Tool tool = entry.tool;
        // The action only tells the court which tool to use; drawing itself happens in the court.
        connect(action, &QAction::triggered, this, [this, tool] { court->setTool(tool); });
        // Added to the court so that the widget-with-children shortcut context is the court's.
        court->addAction(action);
        toolsMenu->addAction(action);
        toolsBar->addAction(action);
    }
    viewMenu->addAction(toolsBar->toggleViewAction());
}

// Builds the playback toolbar at the bottom of the window and its menu, and connects Playback, the
// slider, the court and the history to each other.
void PlaybookWindow::createPlayback(QMenu *playMenu)
{
    auto *bar = new QToolBar(tr("Playback"), this);
    addToolBar(Qt::BottomToolBarArea, bar);
    bar->setObjectName(QStringLiteral("playbackToolBar"));
    QMenu *menu = playMenu->addMenu(tr("Play&back"));
    playAction = menu->addAction(
        themeIcon("media-playback-start", QStyle::SP_MediaPlay), tr("&Play"), this, &PlaybookWindow::togglePlayback);
    playAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    playAction->setStatusTip(tr("Run the play from this step; again to pause"));
    QAction *stopAction = menu->addAction(
        themeIcon("media-playback-stop", QStyle::SP_MediaStop), tr("&Stop"), playback_, &Playback::stop);
    stopAction->setStatusTip(tr("Back to editing the step on show"));
    // The checkable action passes its checked state straight to Playback::setLoop.
    loopAction = menu->addAction(tr("&Loop"), playback_, &Playback::setLoop);
    loopAction->setCheckable(true);
    loopAction->setStatusTip(tr("Start the play again when it ends"));
    bar->addAction(playAction);
    bar->addAction(stopAction);
    bar->addAction(loopAction);

    // Each entry carries its speed as item data, and the label is made from it, for example
    // "0.25x".
    speedBox = new QComboBox(bar);
    speedBox->setAccessibleName(tr("Playback speed"));
    for (double speed : { 0.25, 0.5, 1.0, 1.5, 2.0 })
        speedBox->addItem(tr("%1x").arg(speed), speed);
    // Index 2 holds 1.0, so playback starts at normal speed.
    speedBox->setCurrentIndex(2);
    // The speed is read from the item data, not parsed from the label.
    connect(speedBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { playback_->setSpeed(speedBox->itemData(index).toDouble()); });
    bar->addWidget(speedBox);
    // The keys of media players for a slower and a faster speed.
    const auto stepSpeed = [this](int by) {
        // Clamped to the list: Slower at 0.25x stays at 0.25x, and Faster at 2x stays at 2x.
        speedBox->setCurrentIndex(std::clamp(speedBox->currentIndex() + by, 0, speedBox->count() - 1));
    };
    menu->addSeparator();
    QAction *slowerAction = menu->addAction(tr("Slo&wer"), this, [stepSpeed] { stepSpeed(-1); });
    slowerAction->setShortcut(QKeySequence(Qt::Key_BracketLeft));
    slowerAction->setStatusTip(tr("Play at the next slower speed"));
    QAction *fasterAction = menu->addAction(tr("&Faster"), this, [stepSpeed] { stepSpeed(1); });
    fasterAction->setShortcut(QKeySequence(Qt::Key_BracketRight));
    fasterAction->setStatusTip(tr("Play at the next faster speed"));
    // Like the tools' single keys, the court's alone: in the note they stay brackets.
    for (QAction *action : { slowerAction, fasterAction }) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        court->addAction(action);
    }

    timeSlider = new TimeSlider(bar);
    timeSlider->setAccessibleName(tr("Playback time"));
    timeSlider->setMinimumWidth(240);
    // The slider counts milliseconds: a value of 7500 sets a time of 7.5 s. The window blocks the
    // slider's signals whenever it sets the value itself, so only the user's moves reach setTime.
    connect(timeSlider, &QSlider::valueChanged, this, [this](int value) { playback_->setTime(value / 1000.0); });
    bar->addWidget(timeSlider);
    viewMenu->addAction(bar->toggleViewAction());

    connect(playback_, &Playback::timeChanged, this, &PlaybookWindow::showPlaybackTime);
    connect(playback_, &Playback::stateChanged, this, &PlaybookWindow::updatePlaybackControls);
    // A press on the court while playback runs stops it, so the user can edit the step at once.
    connect(court, &CourtView::pressedDuringPlayback, playback_, &Playback::stop);
    // An edit ends playback: the court shows the step as it now is.
    connect(document_->undoStack(), &QUndoStack::indexChanged, playback_, &Playback::stop);
    // Edits can change the play's length, so the slider's range is recomputed after each one.
    connect(document_->undoStack(), &QUndoStack::indexChanged, this, &PlaybookWindow::updatePlaybackControls);
    connect(document_, &PlayDocument::stepsChanged, this, &PlaybookWindow::updatePlaybackControls);
    // followingPlayback_ is set while showPlaybackTime itself moves the step, so playback's own
    // step changes do not jump time back to a step's start.
    connect(document_, &PlayDocument::currentStepChanged, this, [this](int step) {
        // Another step picked while playback is active: playback goes on from its start.
        // Otherwise the slider shows where the step starts in the play.
        if (playback_->isActive() && !followingPlayback_)
            playback_->setTime(document_->motion().stepStartTime(step));
        else if (!playback_->isActive())
            updatePlaybackControls();
    });
    updatePlaybackControls();
}

// Pressing again while playing pauses it. The refresh rate is read from the window's screen at
// each start, so a window moved to another display plays at that display's rate.
void PlaybookWindow::togglePlayback()
{
    if (playback_->isPlaying()) {
        playback_->pause();
        return;
    }
    playback_->setRefreshRate(screen()->refreshRate());
    playback_->play();
}

// Maps a time in the whole play to a step and a time within that step. The flag stops the
// step-change handler from calling setTime back into playback, and the blocker stops the slider's
// valueChanged from doing the same. Example: 7.4996 s puts the slider at lround(7499.6) = 7500.
void PlaybookWindow::showPlaybackTime(double seconds)
{
    const play::PlayTime at = document_->motion().locate(seconds);
    followingPlayback_ = true;
    document_->setCurrentStep(at.step);
    followingPlayback_ = false;
    court->setPlaybackTime(at.seconds);
    const QSignalBlocker blocker(timeSlider);
    timeSlider->setValue(int(std::lround(seconds * 1000)));
}

// Refreshes the Play/Pause label and icon, and the slider's range, from the play's duration in
// milliseconds: 12.3456 s gives a range of 0 to 12346.
void PlaybookWindow::updatePlaybackControls()
{
    const bool playing = playback_->isPlaying();
    playAction->setText(playing ? tr("&Pause") : tr("&Play"));
    playAction->setIcon(playing ? themeIcon("media-playback-pause", QStyle::SP_MediaPause)
                                : themeIcon("media-playback-start", QStyle::SP_MediaPlay));
    // Blocked so that a clamp from setRange, or setValue, does not send a new time to playback.
    const QSignalBlocker blocker(timeSlider);
    timeSlider->setRange(0, int(std::lround(document_->motion().duration() * 1000)));
    // Without active playback the court shows the step as edited (no playback time), and the
    // slider sits where that step starts.
    if (!playback_->isActive()) {
        court->setPlaybackTime(std::nullopt);
        timeSlider->setValue(int(std::lround(document_->motion().stepStartTime(document_->currentStep()) * 1000)));
    }
}

// Builds the note dock and a placeholder library dock, and switches the undo group with keyboard
// focus.
void PlaybookWindow::createDocks()
{
    auto *dock = new QDockWidget(tr("Note"), this);
    dock->setObjectName(QStringLiteral("noteDock"));
    // Movable and closable but never floating, so the note stays part of the window.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    auto *panel = new QWidget(dock);
    auto *layout = new QVBoxLayout(panel);
    noteHeading = new QLabel(panel);
    noteEdit = new QPlainTextEdit(panel);
    noteEdit->setPlaceholderText(tr("What happens in this step"));
    noteEdit->setAccessibleName(tr("Note of the step"));
    // Tab leaves the box instead of typing a tab character.
    noteEdit->setTabChangesFocus(true);
    // The note's typing is undone with the play's history, not the text box's own.
    noteEdit->setUndoRedoEnabled(false);
    // Filtered so that the box does not claim Undo and Redo (see eventFilter).
    noteEdit->installEventFilter(this);
    layout->addWidget(noteHeading);
    layout->addWidget(noteEdit);
    dock->setWidget(panel);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // The docks give up some width on a small screen, where the court needs it most.
    const int screenWidth = screen()->availableGeometry().width();
    // Example: a 1366 px screen gives 1366 / 6 = 227 px; a 1920 px screen gives 320, capped at
    // 260.
    resizeDocks({ dock }, { std::clamp(screenWidth / 6, 180, 260) }, Qt::Horizontal);
    // Every keystroke goes to the document through typeNote.
    connect(noteEdit, &QPlainTextEdit::textChanged, this, &PlaybookWindow::typeNote);
    viewMenu->addAction(dock->toggleViewAction());

    // The library's pane comes once the window's first frame is on the screen (paintEvent);
    // its dock holds its place from the start, so that the court does not move.
    libraryDock = new QDockWidget(tr("Library"), this);
    libraryDock->setObjectName(QStringLiteral("libraryDock"));
    // A placeholder that createLibraryPane deletes and replaces.
    libraryDock->setWidget(new QWidget(libraryDock));
    addDockWidget(Qt::LeftDockWidgetArea, libraryDock);
    // Example: 1366 / 5 = 273 px; 1920 / 5 = 384, capped at 300; 1024 / 5 = 204, raised to 220.
    resizeDocks({ libraryDock }, { std::clamp(screenWidth / 5, 220, 300) }, Qt::Horizontal);
    viewMenu->addAction(libraryDock->toggleViewAction());
    // Find can come before the pane exists, so it creates the pane first; createLibraryPane
    // returns at once when the pane is already there.
    QAction *searchLibraryAction = viewMenu->addAction(tr("&Search the Library"), this, [this] {
        createLibraryPane();
        libraryPane->focusSearch();
    });
    searchLibraryAction->setShortcut(QKeySequence::Find);
    searchLibraryAction->setStatusTip(tr("Find a play of the library by its name, tags or notes"));
    // Every window receives this application-wide signal, so each acts only when focus lands in
    // its own pane or its own window; focus in another window leaves this group unchanged. The
    // pane is checked first because it is itself inside this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && libraryPane && libraryPane->isAncestorOf(now))
            undoGroup->setActiveStack(libraryPane->undoStack());
        else if (now && now->window() == this)
            undoGroup->setActiveStack(document_->undoStack());
    });
}

// Makes the library pane at most once, whether from the timer that paintEvent sets or from Search
// the Library.
void PlaybookWindow::createLibraryPane()
{
    if (libraryPane)
        return;
    libraryPane = new LibraryPane(LibraryPane::programLibrary(), libraryDock);
    // The placeholder is deleted before the pane takes its place in the dock.
    delete libraryDock->widget();
    libraryDock->setWidget(libraryPane);
    // From now on the library's history can become the active stack.
    undoGroup->addStack(libraryPane->undoStack());
    connect(libraryPane, &LibraryPane::openRequested, this, &PlaybookWindow::openInWindow);
    // A rename moves the open play's path when it is this play's file, which also re-points the
    // file watcher; the recent entry is renamed too. A later call for the same rename finds the
    // old path gone and changes nothing.
    connect(&libraryPane->model(), &LibraryModel::renamed, this, [this](const QString &from, const QString &to) {
        if (document_->filePath() == from)
            document_->setFilePath(to);
        renameRecentFile(from, to);
    });
}

// The first paint schedules the pane's creation after the frame has been shown; libraryPaneComing_
// stops every later paint from scheduling it again before the timer fires. Tying the timer to this
// window drops it if the window is deleted first.
void PlaybookWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!libraryPane && !libraryPaneComing_) {
        libraryPaneComing_ = true;
        QTimer::singleShot(0, this, &PlaybookWindow::createLibraryPane);
    }
}

bool PlaybookWindow::eventFilter(QObject *watched, QEvent *event)
{
    // An open menu takes plain letters for its own items: the court's one-key tools are in the
    // Tools menu, which would otherwise make P pick the Pass tool under File's "P" item.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QMenu *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift and keypad are ignored: Shift+P counts as plain, but Ctrl+P does not, and still
        // reaches its shortcut.
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        // Accepting the override makes Qt deliver the key to the menu as an ordinary key press
        // instead of firing a shortcut; keys with no printable text, such as the arrows, are not
        // taken this way.
        if (plain && !key->text().isEmpty() && key->text().front().isPrint()) {
            event->accept();
            return true;
        }
    }
    // The text box would claim Undo and Redo for itself; leave them to the Edit menu.
    if (watched == noteEdit && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true without accepting keeps the override from the text box, so the key goes
        // on to the Edit menu's Undo or Redo action.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QIcon PlaybookWindow::programIcon()
{
    // The desktop's launchers take the larger sizes from the installed icon theme, so the
    // windows carry the sizes of title bars and task bars alone. Each is read as the PNG it
    // is: a reader left to find out the format would load every image plugin first.
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64 }) {
        // The format is named up front, and auto-detection is switched off on the next line.
        QImageReader reader(QStringLiteral(":/play/playbook_icon-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// Writes the stored list into the slots of every open window. Example: 3 stored files show slots 0
// to 2 as "&1 name", "&2 name" and "&3 name" and hide slots 3 to 7; with no files the whole
// submenu is disabled.
void PlaybookWindow::updateRecentFileMenus()
{
    const QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    for (PlaybookWindow *window : windows()) {
        for (int i = 0; i < kMaxRecentFiles; ++i) {
            QAction *action = window->recentFileActions.at(i);
            if (i < files.size()) {
                // The menu shows only the file name; the full path is kept as the action's data
                // and shown as its status tip.
                action->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(files.at(i)).fileName()));
                action->setData(files.at(i));
                action->setStatusTip(files.at(i));
                action->setVisible(true);
            } else {
                action->setVisible(false);
            }
        }
        window->recentMenu->setEnabled(!files.isEmpty());
    }
}

// Compared as an absolute path, which is how paths are stored; a path not in the list leaves the
// settings unwritten.
void PlaybookWindow::forgetRecentFile(const QString &path)
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) == 0)
        return;
    settings.setValue(kRecentFilesKey, files);
    updateRecentFileMenus();
}

// Removing duplicates keeps the first occurrence. Example: [a, b, c] with c renamed to a becomes
// [a, b, a], and then [a, b].
void PlaybookWindow::renameRecentFile(const QString &from, const QString &to)
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    const qsizetype at = files.indexOf(QFileInfo(from).absoluteFilePath());
    if (at < 0)
        return;
    files[at] = QFileInfo(to).absoluteFilePath();
    files.removeDuplicates();
    settings.setValue(kRecentFilesKey, files);
    updateRecentFileMenus();
}

// Example: 5 entries with 2 missing leaves 3, which are written back; with none missing nothing is
// written.
void PlaybookWindow::forgetMissingRecentFiles()
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    const qsizetype before = files.size();
    files.removeIf([](const QString &file) { return !QFileInfo::exists(file); });
    if (files.size() == before)
        return;
    settings.setValue(kRecentFilesKey, files);
    updateRecentFileMenus();
}

// The newest file goes first, and a listed file moves to the front. Example: with 8 entries,
// opening a ninth makes 9, and the oldest is dropped.
void PlaybookWindow::rememberRecentFile(const QString &path)
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings.setValue(kRecentFilesKey, files);
    updateRecentFileMenus();
}

// Restores the window's size, its toolbars and its docks from the last window that closed.
void PlaybookWindow::readSettings()
{
    QSettings settings;
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        // A first start: most of the screen, centred, where the designed size fits it with
        // its frame; on a smaller screen (a laptop's 1280 x 720 or 1366 x 768) all of the
        // screen's free area, so that the court is as large as it can be there.
        const QRect available = screen()->availableGeometry();
        // The designed 1200 x 820 needs 40 and 60 px to spare for the frame. Example: a 1920 x
        // 1040 area gives min(1200, 1728) by min(820, 936), so 1200 x 820, centred; a 1366 x 728
        // area is too small and is filled instead.
        if (available.width() >= 1200 + 40 && available.height() >= 820 + 60) {
            resize(std::min(1200, available.width() * 9 / 10), std::min(820, available.height() * 9 / 10));
            move(available.center() - rect().center());
        } else {
            setGeometry(available);
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    // An empty or unreadable state leaves the default layout; docks and toolbars are matched by
    // the object names given when they were made.
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
}

// Called only from an accepted closeEvent, so the last window to close decides the next start's
// layout.
void PlaybookWindow::writeSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState());
}

// True for an untitled play with no history and no modified mark. The mark matters because
// restore() marks the play modified without pushing a command, so the undo count alone would call
// it pristine.
bool PlaybookWindow::pristine() const
{
    return document_->filePath().isEmpty() && document_->undoStack()->count() == 0 && !isWindowModified();
}

void PlaybookWindow::newHalfCourtPlay()
{
    newPlay(play::Court::Half);
}

void PlaybookWindow::newWholeCourtPlay()
{
    newPlay(play::Court::Whole);
}

// Reuses this window when it is pristine, and otherwise opens a new one beside it. Comparing
// against a plain new play tells whether the team roster was applied; a problem from
// withTeamRoster is shown instead of that notice.
void PlaybookWindow::newPlay(play::Court court)
{
    QString problem;
    const play::RuleSet rules = courtpreference::defaultRuleSet();
    const play::Play fresh = LibraryPane::withTeamRoster(play::newPlay(court, rules), &problem);
    PlaybookWindow *window = this;
    if (pristine()) {
        document_->replacePlay(fresh);
    } else {
        window = new PlaybookWindow(fresh);
        showBeside(window);
    }
    const play::Play plain = play::newPlay(court, rules);
    if (!problem.isEmpty())
        window->statusBar()->showMessage(problem, 8000);
    else if (fresh.roster != plain.roster || fresh.labels != plain.labels)
        window->statusBar()->showMessage(tr("The new play has the team roster; Edit > Roster (F2) changes it."), 8000);
}

// One checkable action for each court rule set, then the half- and whole-court pair; showCourt
// keeps the checks in line with the play.
void PlaybookWindow::createCourtMenu(QMenu *playMenu)
{
    QMenu *courtMenu = playMenu->addMenu(tr("&Court"));
    courtRulesGroup = new QActionGroup(this);
    // showCourt checks the action whose position equals the rule set's numeric value, so this
    // loop's order must follow RuleSet's values.
    for (const play::CourtRules &rules : play::allCourtRules()) {
        QAction *action = courtMenu->addAction(play::ruleSetName(rules.ruleSet));
        action->setCheckable(true);
        action->setStatusTip(
            tr("Draw the play on the %1 court, every player kept where they stand by the basket").arg(action->text()));
        courtRulesGroup->addAction(action);
        connect(action, &QAction::triggered, this,
            [this, ruleSet = rules.ruleSet] { changeCourt(ruleSet, document_->play().court); });
    }
    courtMenu->addSeparator();
    courtSizeGroup = new QActionGroup(this);
    // showCourt addresses these as [0] half and [1] whole, so the order is fixed.
    for (const auto &[court, label, tip] :
        { std::tuple(play::Court::Half, tr("&Half Court"), tr("Draw the play on a half court")),
            std::tuple(play::Court::Whole, tr("&Whole Court"), tr("Draw the play on the whole court")) }) {
        QAction *action = courtMenu->addAction(label);
        action->setCheckable(true);
        action->setStatusTip(tip);
        courtSizeGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, court] { changeCourt(document_->play().rules, court); });
    }
    connect(courtMenu, &QMenu::aboutToShow, this, &PlaybookWindow::showCourt);
    connect(document_, &PlayDocument::courtChanged, this, &PlaybookWindow::showCourt);
    // Steps being replaced means a new play, which can have another court.
    connect(document_, &PlayDocument::stepsChanged, this, &PlaybookWindow::showCourt); // a new play
    showCourt();
}

// Brings the checks and enabled states into line with the play's court; called when the menu opens
// and when the court or the steps change.
void PlaybookWindow::showCourt()
{
    const play::Play &play = document_->play();
    const QList<QAction *> rules = courtRulesGroup->actions();
    for (int i = 0; i < rules.size(); ++i)
        rules[i]->setChecked(i == int(play.rules));
    const QList<QAction *> sizes = courtSizeGroup->actions();
    sizes[0]->setChecked(play.court == play::Court::Half);
    sizes[1]->setChecked(play.court == play::Court::Whole);
    // Whole court is offered only for rule sets that have one.
    sizes[1]->setEnabled(play::offersCourt(play.rules, play::Court::Whole));
    mirrorEndToEndAction->setEnabled(play.court == play::Court::Whole);
}

void PlaybookWindow::changeCourt(play::RuleSet rules, play::Court court)
{
    // A click on the court in use changes nothing; the menu shows it checked again.
    if (!document_->changeCourt(rules, court))
        showCourt();
}

void PlaybookWindow::showBeside(PlaybookWindow *window) const
{
    // A little down and to the right of this one, as long as it still fits the screen's free
    // area; else from that area's corner.
    const QRect available = screen()->availableGeometry();
    // The room left for the new window's contents is the free area less this window's frame.
    // Example: a frame of 1216 x 859 around 1200 x 820 leaves margins of 16 x 39, so a 1366 x 728
    // area gives 1350 x 689.
    const QSize room = available.size() - (frameGeometry().size() - size());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QPoint place = pos() + QPoint(32, 32);
    // The frame's whole rectangle, not only the contents, must fit at the offset.
    if (!available.contains(QRect(place, window->frameGeometry().size())))
        place = available.topLeft();
    window->move(place);
    window->show();
}

void PlaybookWindow::open()
{
    // Where the play on show is, else the library, else the documents folder.
    QString dir = LibraryPane::libraryFolder();
    if (!document_->filePath().isEmpty())
        dir = QFileInfo(document_->filePath()).absolutePath();
    else if (!QFileInfo(dir).isDir())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Play"), dir, fileFilter());
    if (!path.isEmpty())
        openInWindow(path);
}

// The path comes from the slot's data; a file that has gone is removed from the list, and a
// message says so.
void PlaybookWindow::openRecentFile()
{
    const auto *action = qobject_cast<const QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (!QFileInfo::exists(path)) {
        forgetRecentFile(path);
        statusBar()->showMessage(
            tr("%1 is no longer there; it has left Open Recent.").arg(QDir::toNativeSeparators(path)), 8000);
        return;
    }
    openInWindow(path);
}

// Raises the window that already holds the file, loads the file into this window when it is
// pristine, and otherwise opens it in a new window.
void PlaybookWindow::openInWindow(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // One window a file, however its path is spelled (a link, "..").
    const PlayDocument *open = PlayDocument::openAt(absolute);
    // When no document is open at that path, open is null and no window matches.
    for (PlaybookWindow *window : windows()) {
        if (open && window->document_ == open) {
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
    }
    if (pristine()) {
        openFile(absolute);
        return;
    }
    // The new window starts on a default half-court play, which openFile replaces. If the file
    // cannot be read, the window was never shown; it is pristine, so closing it asks nothing, and
    // it is deleted.
    auto *window = new PlaybookWindow(play::newPlay(play::Court::Half, courtpreference::defaultRuleSet()));
    if (window->openFile(absolute)) {
        showBeside(window);
    } else {
        window->close();
    }
}

// Returns false, after a warning, when the file cannot be read; the play on show is then left
// untouched.
bool PlaybookWindow::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const play::ReadResult read = play::readPlayFile(absolute);
    if (!read.ok()) {
        // A file that is gone has no place among the recent ones either.
        if (!QFileInfo::exists(absolute))
            forgetRecentFile(absolute);
        QMessageBox::warning(this, tr("Hoopwright Playbook"),
            tr("Cannot open the play %1:\n%2.").arg(QDir::toNativeSeparators(absolute), read.error));
        return false;
    }
    // The old history goes first, and setClean comes after the play and the path are set, so the
    // loaded play is the clean state and the title shows no mark.
    document_->undoStack()->clear();
    document_->replacePlay(read.play);
    document_->setFilePath(absolute);
    document_->undoStack()->setClean();
    // The watcher follows the new file, and any outside-change notice about the previous file or
    // version is hidden.
    fileWatch_->setFile(absolute);
    outsideChangeBar->hide();
    rememberRecentFile(absolute);
    statusBar()->showMessage(tr("Opened %1").arg(QDir::toNativeSeparators(absolute)), 4000);
    return true;
}

// The play comes back with its path but marked unsaved, so closing asks to save it.
void PlaybookWindow::restore(const play::Play &play, const QString &filePath, const QString &autosaveId)
{
    document_->replacePlay(play);
    document_->setFilePath(filePath);
    fileWatch_->setFile(filePath);
    // Restored work is unsaved work: an empty command marks the history as changed.
    document_->undoStack()->resetClean();
    updateTitle();
    statusBar()->showMessage(tr("Restored the unsaved play; save it to keep it."));
    // Kept against another crash at once, not at the next interval.
    if (!autosaveId.isEmpty())
        autosave_->adoptOrphan(autosaveId);
}

// Returns false when the user cancels or the write fails; maybeSave passes that on, which keeps
// the window open.
bool PlaybookWindow::save()
{
    if (document_->filePath().isEmpty())
        return saveAs();
    return saveTo(document_->filePath());
}

bool PlaybookWindow::saveAs()
{
    // Plays land in the library: the dialog starts in its folder, made for the first play,
    // under the play's name; where the folder cannot be made, in the documents folder.
    QString folder = LibraryPane::libraryFolder();
    if (!QDir().mkpath(folder)) {
        statusBar()->showMessage(
            tr("The library's folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)), 8000);
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // The suggested name comes from the play's display name in the chosen folder.
    const QString suggested = play::playPath(folder, document_->displayName());
    QFileDialog dialog(this, tr("Save Play"), suggested, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the suffix gets the play suffix.
    dialog.setDefaultSuffix(QLatin1String(play::kFileSuffix));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveTo(dialog.selectedFiles().first());
}

// Writes the play to a file, and on success makes that file the play's own: path, clean mark,
// watcher, recent list and library listing.
bool PlaybookWindow::saveTo(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!mayOverwrite(absolute))
        return false;
    // writePlayFile returns an error text, empty on success; on failure nothing about the document
    // changes.
    const QString error = play::writePlayFile(document_->play(), absolute);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, tr("Hoopwright Playbook"),
            tr("Cannot save the play to %1:\n%2.\n\nThe play is still open and unsaved.")
                .arg(QDir::toNativeSeparators(absolute), error));
        return false;
    }
    document_->setFilePath(absolute);
    document_->undoStack()->setClean();
    fileWatch_->setFile(absolute);
    outsideChangeBar->hide();
    autosave_->saveNow();
    rememberRecentFile(absolute);
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(absolute)), 4000);
    // Saved into the library: listed there at once, and picked out.
    if (libraryPane && QFileInfo(absolute).absolutePath() == QDir(libraryPane->model().folder()).absolutePath()) {
        libraryPane->model().refreshFile(absolute);
        libraryPane->selectPlay(absolute);
    }
    return true;
}

// Saving over the play's own file after another program changed it asks first, so that
// two copies of the designer never silently drop each other's work.
bool PlaybookWindow::mayOverwrite(const QString &path)
{
    // Asks only when saving over the watched file itself, and only when it changed outside and
    // still exists; any other path goes ahead.
    if (path != fileWatch_->file() || !fileWatch_->changedOutside() || !QFileInfo::exists(path))
        return true;
    QMessageBox question(QMessageBox::Warning, tr("Hoopwright Playbook"),
        tr("%1 was changed by another program since it was opened here.\n"
           "Do you want to replace it with this version?")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::NoButton, this);
    QPushButton *overwrite = question.addButton(tr("&Replace"), QMessageBox::DestructiveRole);
    QPushButton *saveElsewhere = question.addButton(tr("Save &As..."), QMessageBox::AcceptRole);
    question.addButton(QMessageBox::Cancel);
    // The default button is Save As, so Enter never replaces the other program's version.
    question.setDefaultButton(saveElsewhere);
    question.exec();
    if (question.clickedButton() == overwrite)
        return true;
    // Save As runs its own full save to another file; false is returned so that the write to this
    // path does not happen.
    if (question.clickedButton() == saveElsewhere)
        saveAs();
    return false;
}

// The bar is told whether this window holds unsaved edits; the status message has no timeout and
// stays until another replaces it.
void PlaybookWindow::announceOutsideChange()
{
    outsideChangeBar->showChanged(document_->filePath(), isWindowModified());
    statusBar()->showMessage(tr("Another program changed %1").arg(QDir::toNativeSeparators(document_->filePath())));
}

void PlaybookWindow::announceOutsideRemoval()
{
    outsideChangeBar->showRemoved(document_->filePath());
    statusBar()->showMessage(
        tr("Another program deleted or moved %1").arg(QDir::toNativeSeparators(document_->filePath())));
    // What is open here is now the only copy: unsaved work.
    document_->undoStack()->resetClean();
}

// Re-reads the file through openFile, which replaces the play and clears this window's history.
void PlaybookWindow::reloadFromDisk()
{
    if (!document_->filePath().isEmpty())
        openFile(document_->filePath());
}

void PlaybookWindow::keepThisVersion()
{
    // Marking the play modified means closing asks to save, so this version can be written back
    // over the file.
    fileWatch_->acknowledge();
    // The file no longer holds what is open here.
    document_->undoStack()->resetClean();
}

// Stays in red on the status bar until Autosave reports that it works again.
void PlaybookWindow::showAutosaveFailure(const QString &reason)
{
    autosaveFailureLabel->setText(tr("Unsaved changes are not kept against a crash: %1").arg(reason));
    autosaveFailureLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    autosaveFailureLabel->show();
}

void PlaybookWindow::showAutosaveRecovered()
{
    autosaveFailureLabel->hide();
    statusBar()->showMessage(tr("Unsaved changes are kept against a crash again."), 8000);
}

// True means the caller may go on. Save returns save's own result, so a cancelled or failed save
// keeps the window open; Cancel, or closing the box, returns false.
bool PlaybookWindow::maybeSave()
{
    if (!isWindowModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(this, tr("Hoopwright Playbook"),
        tr("The play %1 has unsaved changes.\nDo you want to save them?").arg(document_->displayName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

// Settings are written only when the close goes ahead.
void PlaybookWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}

// A drag is accepted if any of its URLs is a local file; other URLs are skipped at the drop.
void PlaybookWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

// Each local file goes through openInWindow. Example: dropping two files on a pristine window
// loads the first here; the window then has a path, is no longer pristine, and the second opens in
// a new window.
void PlaybookWindow::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            openInWindow(url.toLocalFile());
    }
    event->acceptProposedAction();
}

void PlaybookWindow::updateTitle()
{
    // The [*] in the title shows the modified mark only while the history is not clean.
    setWindowModified(!document_->undoStack()->isClean());
    setWindowTitle(tr("%1[*] - Hoopwright Playbook").arg(document_->displayName()));
    setWindowFilePath(document_->filePath());
}

// Example: 3 steps with step 0 shown disables Previous, First and Move Earlier and enables Next,
// Last and Move Later. With one step all of them are disabled, Delete too, so the last step cannot
// be deleted from here.
void PlaybookWindow::updateStepActions()
{
    const int step = document_->currentStep();
    const int count = int(document_->play().steps.size());
    previousStepAction->setEnabled(step > 0);
    firstStepAction->setEnabled(step > 0);
    moveStepEarlierAction->setEnabled(step > 0);
    nextStepAction->setEnabled(step < count - 1);
    lastStepAction->setEnabled(step < count - 1);
    moveStepLaterAction->setEnabled(step < count - 1);
    deleteStepAction->setEnabled(count > 1);
    // Repeated here because stepsChanged also marks a new play, which may have another court.
    mirrorEndToEndAction->setEnabled(document_->play().court == play::Court::Whole);
    stepLabel->setText(tr("Step %1 of %2").arg(step + 1).arg(count));
}

// The box is rewritten only when its text differs from the step's note, so each keystroke
// (typeNote, then noteChanged, then here) leaves the cursor where it is. The blocker keeps
// setPlainText from calling typeNote again, and the cursor goes to the end when another step's
// note is shown.
void PlaybookWindow::showNote()
{
    const int step = document_->currentStep();
    noteHeading->setText(tr("Step %1").arg(step + 1));
    const QString note = document_->play().steps.at(step).note;
    if (noteEdit->toPlainText() != note) {
        const QSignalBlocker blocker(noteEdit);
        noteEdit->setPlainText(note);
        noteEdit->moveCursor(QTextCursor::End);
    }
}

// Each change to the box becomes a document edit, so typing is undone with the play's history.
void PlaybookWindow::typeNote()
{
    document_->setNote(noteEdit->toPlainText());
}

void PlaybookWindow::writeText(QPointF position)
{
    // When the dialog is cancelled, ok stays false and nothing is added.
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("Text"), tr("Text on the court:"), QLineEdit::Normal, {}, &ok);
    if (ok)
        document_->addText(position, text);
}

// Acts on whatever action is selected at the moment; the colour menu is enabled only while one is.
void PlaybookWindow::recolourSelectedAction(const QColor &colour)
{
    document_->recolourAction(document_->selectedAction(), colour);
}

void PlaybookWindow::recolourAction()
{
    const int index = document_->selectedAction();
    if (index < 0)
        return;
    const QColor shown = document_->play().steps.at(document_->currentStep()).actions.at(index).colour;
    // An action with no stored colour starts the dialog at black.
    const QColor colour
        = QColorDialog::getColor(shown.isValid() ? shown : QColor(Qt::black), this, tr("Action Colour"));
    // The dialog ran its own event loop: the action may have gone meanwhile.
    if (colour.isValid() && index == document_->selectedAction())
        document_->recolourAction(index, colour);
}

void PlaybookWindow::editTags()
{
    TagsDialog dialog(document_->displayName(), document_->play().tags, this);
    // Tags change only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        document_->setTags(dialog.tags());
}

void PlaybookWindow::mirrorLeftToRight()
{
    // false mirrors left to right; true mirrors end to end, which is enabled only for whole-court
    // plays.
    document_->mirror(false);
}

void PlaybookWindow::mirrorEndToEnd()
{
    document_->mirror(true);
}

void PlaybookWindow::showLegend()
{
    LegendDialog dialog(this);
    dialog.exec();
}

// The dialog opens on the given player, with the team roster's file at hand; the roster and the
// labels are set together, and only on accept.
void PlaybookWindow::editPlayer(int player)
{
    RosterDialog dialog(document_->play(), LibraryPane::teamRosterPath(), player, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    document_->setRoster(dialog.roster(), dialog.labels());
}

void PlaybookWindow::editRoster()
{
    // Player 0, the first of the roster.
    editPlayer(0);
}

void PlaybookWindow::addStep()
{
    document_->addStep();
}

void PlaybookWindow::duplicateStep()
{
    document_->duplicateStep();
}

void PlaybookWindow::deleteStep()
{
    document_->deleteStep();
}

void PlaybookWindow::moveStepEarlier()
{
    // Move Earlier is disabled on step 0 (see updateStepActions), so the menu never asks for index
    // -1.
    document_->moveStep(document_->currentStep(), document_->currentStep() - 1);
}

void PlaybookWindow::moveStepLater()
{
    document_->moveStep(document_->currentStep(), document_->currentStep() + 1);
}

void PlaybookWindow::showPreviousStep()
{
    // Disabled on the first step, so the menu never asks for step -1.
    document_->setCurrentStep(document_->currentStep() - 1);
}

void PlaybookWindow::showNextStep()
{
    document_->setCurrentStep(document_->currentStep() + 1);
}

void PlaybookWindow::showFirstStep()
{
    document_->setCurrentStep(0);
}

void PlaybookWindow::showLastStep()
{
    // The last index is one less than the count: with 5 steps, step 4.
    document_->setCurrentStep(int(document_->play().steps.size()) - 1);
}

void PlaybookWindow::present()
{
    // The presentation shows the step on show and leaves the editor on the step it ends on.
    if (auto *presentation = findChild<PresentationWindow *>(QString(), Qt::FindDirectChildrenOnly)) {
        presentation->activateWindow();
        return;
    }
    // Playback stops first, so the editor is back on a plain step before the presentation opens.
    playback_->stop();
    (new PresentationWindow(*document_, this))->present(screen());
}

void PlaybookWindow::showShortcuts()
{
    // This text names by hand the keys bound in createActions, createTools and createPlayback; a
    // changed binding must be changed here too.
    QMessageBox::information(this, tr("Keyboard and Mouse"),
        tr("<p><b>Drag</b> a player or the ball to move it, with the mouse or a finger; several fingers move "
           "several players at once. Drop the ball on a player to give it to them.</p>"
           "<p><b>Double-click</b> a player, or press <b>F2</b>, for the roster: every player's number, name and "
           "position, and what the jerseys show.</p>"
           "<p><b>Left, Right, Page Up, Page Down, Home, End</b>: the previous, next, first and last step.<br>"
           "<b>Insert</b>: add a step; <b>Ctrl+D</b>: duplicate it; <b>Delete</b>: delete it; "
           "<b>Ctrl+Shift+Left/Right</b>: move it. Thumbnails in the strip drag to reorder the steps.</p>"
           "<p><b>Tools</b>, while the court has the keyboard: <b>V</b> select, <b>C</b> cut, <b>P</b> pass, "
           "<b>D</b> dribble, <b>S</b> screen, <b>H</b> handoff, <b>X</b> shot, <b>L</b> a defender's slide, "
           "<b>N</b> pen, <b>T</b> text, "
           "<b>E</b> eraser. Drag from a player to draw their action; a pass, handoff or shot starts at the "
           "player with the ball, and a pass or handoff ends on a teammate.</p>"
           "<p>With <b>Select</b>, click an action to select it, drag its handles to reshape it, <b>Delete</b> "
           "removes it and <b>Escape</b> lets it go.</p>"
           "<p><b>Ctrl+Space</b>: play or pause the play from the step on show.</p>"
           "<p><b>F5</b>: present the play full screen. There the arrow keys, Page Up and Page Down, Space, "
           "Backspace and the mouse's buttons go from step to step, <b>Enter</b> plays the step, a drag draws "
           "ink that fades, and <b>Escape</b> comes back here.</p>"));
}

void PlaybookWindow::showAbout()
{
    // The version shown is whatever the application has set as its version.
    QMessageBox::about(this, tr("About Hoopwright Playbook"),
        tr("<p><b>Hoopwright Playbook %1</b></p><p>Draw basketball plays step by step, keep them in files "
           "and show them to your team.</p>")
            .arg(QApplication::applicationVersion()));
}
