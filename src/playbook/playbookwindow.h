#pragma once

#include "play/playbooklayout.h"

#include <QMainWindow>

class Autosave;
class FileWatch;
class OutsideChangeBar;
class LibraryPane;
class CourtView;
class Playback;
class PlayDocument;
class QComboBox;
class QDockWidget;
class QSlider;
class QUndoGroup;
class QAction;
class QColor;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class StepStrip;

// A window with one play: the court of the step on show, the steps under it and the
// step's note beside it. Opening or making a play while this one holds work opens
// another window.
class PlaybookWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PlaybookWindow(const play::Play &play);
    ~PlaybookWindow() override;

    // Opens a play file here; false (after telling the user why) when it cannot be read.
    bool openFile(const QString &path);
    // A play restored from an autosave copy (by its id): unsaved, with the file it belonged
    // to; the copy it came from stays until this window's own copy is written.
    void restore(const play::Play &play, const QString &filePath, const QString &autosaveId = QString());

    PlayDocument &document() { return *document_; }
    CourtView *courtView() const { return court; }
    Playback *playback() const { return playback_; }

    // The file menu's recent files, for every window: a file renamed in the library is
    // listed under its new name, and a file that is gone leaves the list.
    static void updateRecentFileMenus();
    static void forgetRecentFile(const QString &path);
    static void renameRecentFile(const QString &from, const QString &to);
    // The program's icon for its windows (the application's, which every window shows).
    static QIcon programIcon();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void createDocks();
    void createLibraryPane();
    void createExportActions(QMenu *fileMenu);
    void createTools(QMenu *playMenu);
    void createPlayback(QMenu *playMenu);
    void togglePlayback();
    void showPlaybackTime(double seconds);
    void updatePlaybackControls();
    void newHalfCourtPlay();
    void newWholeCourtPlay();
    void newPlay(play::Court court);
    void createCourtMenu(QMenu *playMenu);
    // The court of the open play checked in the Court menu.
    void showCourt();
    void changeCourt(play::RuleSet rules, play::Court court);
    void open();
    void openRecentFile();
    void openInWindow(const QString &path);
    // Shows another window beside this one, within the screen's free area.
    void showBeside(PlaybookWindow *window) const;
    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    bool maybeSave();
    bool mayOverwrite(const QString &path);
    void announceOutsideChange();
    void announceOutsideRemoval();
    void reloadFromDisk();
    void keepThisVersion();
    void showAutosaveFailure(const QString &reason);
    void showAutosaveRecovered();
    play::TitledPlay titledPlay() const;
    QString playFolder() const;
    void exportPdfPlaybook();
    void exportWebPage();
    void exportPng();
    void exportSvg();
    void printPlay();
    void copyStepAsPicture();
    void copyAsText();
    void editPlayer(int player);
    void editRoster();
    void addStep();
    void duplicateStep();
    void deleteStep();
    void moveStepEarlier();
    void moveStepLater();
    void showPreviousStep();
    void showNextStep();
    void showFirstStep();
    void showLastStep();
    void writeText(QPointF position);
    void recolourAction();
    void recolourSelectedAction(const QColor &colour);
    void editTags();
    void mirrorLeftToRight();
    void mirrorEndToEnd();
    void showLegend();
    void present();
    void typeNote();
    void showNote();
    void updateTitle();
    void updateStepActions();
    void showAbout();
    void showShortcuts();
    bool pristine() const;
    void rememberRecentFile(const QString &path);
    void forgetMissingRecentFiles();
    void readSettings();
    void writeSettings();

    PlayDocument *document_;
    Autosave *autosave_;
    FileWatch *fileWatch_;
    OutsideChangeBar *outsideChangeBar;
    QLabel *autosaveFailureLabel;
    CourtView *court;
    StepStrip *stepStrip;
    QDockWidget *libraryDock;
    LibraryPane *libraryPane = nullptr; // once the window has been on the screen
    bool libraryPaneComing_ = false;
    QUndoGroup *undoGroup;
    QPlainTextEdit *noteEdit;
    QLabel *noteHeading;
    QLabel *stepLabel;
    QMenu *viewMenu;
    QMenu *recentMenu;
    QAction *saveAction;
    QAction *previousStepAction;
    QAction *nextStepAction;
    QAction *firstStepAction;
    QAction *lastStepAction;
    QAction *deleteStepAction;
    QAction *moveStepEarlierAction;
    QAction *moveStepLaterAction;
    QAction *mirrorEndToEndAction;
    QAction *newWholeAction;
    QActionGroup *courtRulesGroup;
    QActionGroup *courtSizeGroup;
    QAction *actionColourAction;
    QActionGroup *toolGroup;
    Playback *playback_;
    QAction *playAction;
    QAction *loopAction;
    QComboBox *speedBox;
    QSlider *timeSlider;
    bool followingPlayback_ = false;
    QList<QAction *> recentFileActions;
};
