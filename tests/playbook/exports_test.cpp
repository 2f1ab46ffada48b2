#include "play/playexport.h"
#include "play/playfile.h"
#include "play/playtext.h"
#include "playbook/playbookdialog.h"
#include "playbook/playbookwindow.h"
#include "playbook/playdocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void trigger(QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == text)
            return action->trigger();
    }
    ADD_FAILURE() << "no action " << text.toStdString();
}

} // namespace

TEST(CopyMenu, CopiesTheStepOnShowAsAPictureAndThePlayAsText)
{
    QStandardPaths::setTestModeEnabled(true);
    play::Play p = play::newPlay(play::Court::Half);
    play::Step second = p.steps[0];
    second.positions[0] = QPointF(-1300, 700);
    second.note = QStringLiteral("1 spots up in the left corner.");
    p.steps.append(second);
    auto *window = new PlaybookWindow(p);
    window->document().setCurrentStep(1);

    trigger(window, QStringLiteral("Copy Step as P&icture"));
    const QImage copied = QApplication::clipboard()->image();
    const QImage expected = play::stepPicture(p, 1, play::kDefaultPictureWidth);
    EXPECT_EQ(copied.size(), expected.size());
    EXPECT_TRUE(copied.convertToFormat(expected.format()) == expected) << "not the step on show";

    trigger(window, QStringLiteral("Copy as &Text"));
    EXPECT_EQ(QApplication::clipboard()->text(), play::playText(p, QStringLiteral("Untitled")));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Step 2. 1 spots up in the left corner.")));

    window->close();
    delete window;
}

// Every menu of the window, its submenus included, names each entry once, and no two
// entries share the letter that Alt and the keyboard reach them by.
TEST(WindowMenus, NameEachEntryOnceWithALetterOfItsOwn)
{
    QStandardPaths::setTestModeEnabled(true);
    auto *window = new PlaybookWindow(play::newPlay(play::Court::Half));
    QList<QMenu *> menus;
    for (QAction *action : window->menuBar()->actions())
        menus.append(action->menu());
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QMenu *menu = menus[i];
        ASSERT_NE(menu, nullptr);
        QSet<QString> names;
        QSet<QChar> letters;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            // Save As has its key where the platform binds none.
            if (action->text() == QStringLiteral("Save &As..."))
                EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            if (action->menu())
                menus.append(action->menu());
            const QString text = action->text();
            EXPECT_FALSE(names.contains(text)) << menu->title().toStdString() << ": " << text.toStdString() << " twice";
            names.insert(text);
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < text.size()) {
                const QChar letter = text.at(amp + 1).toLower();
                EXPECT_FALSE(letters.contains(letter))
                    << menu->title().toStdString() << ": " << text.toStdString() << " shares its letter";
                letters.insert(letter);
            }
        }
    }
    window->close();
    delete window;
}

// The playbook's plays come in the list's order however the rows were moved (a drag moves
// the list's rows), and the library's selection adds its files, an open one as its window
// shows it and one that cannot be read left out.
TEST(PlaybookChoices, FollowTheListsOrderAndAddTheLibrarysSelection)
{
    QTemporaryDir folder;
    const auto named = [](const QString &note) {
        play::Play p = play::newPlay(play::Court::Half);
        p.steps[0].note = note;
        return p;
    };
    const QString saved = folder.filePath(QStringLiteral("Box.hwplay"));
    const QString open = folder.filePath(QStringLiteral("Flex.hwplay"));
    const QString broken = folder.filePath(QStringLiteral("Broken.hwplay"));
    ASSERT_EQ(play::writePlayFile(named(QStringLiteral("on disk")), saved), QString());
    ASSERT_EQ(play::writePlayFile(named(QStringLiteral("on disk")), open), QString());
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{");
    bad.close();
    PlayDocument window(named(QStringLiteral("in its window")));
    window.setFilePath(open);

    PlaybookDialog dialog({ { QStringLiteral("Horns"), named(QStringLiteral("Horns")) } }, { saved, broken, open });
    const auto closeTheMessage = [] {
        QTimer::singleShot(0, [] {
            if (QWidget *message = QApplication::activeModalWidget())
                message->close();
        });
    };
    closeTheMessage();
    dialog.addLibrarySelection();
    const auto names = [&] {
        QStringList result;
        for (const play::TitledPlay &entry : dialog.plays())
            result.append(entry.name);
        return result;
    };
    EXPECT_EQ(names(), (QStringList { "Horns", "Box", "Flex" }));
    EXPECT_EQ(dialog.plays().at(2).play.steps[0].note, QStringLiteral("in its window"));
    // Added again, the selection brings nothing new; nor does the open play's own file.
    closeTheMessage();
    dialog.addLibrarySelection();
    EXPECT_EQ(names(), (QStringList { "Horns", "Box", "Flex" }));
    PlaybookDialog fromWindow({ { QStringLiteral("Flex"), window.play(), open } }, { saved, open });
    fromWindow.addLibrarySelection();
    EXPECT_EQ(fromWindow.plays().size(), 2);

    ASSERT_TRUE(dialog.list()->model()->moveRow({}, 2, {}, 0));
    EXPECT_EQ(names(), (QStringList { "Flex", "Horns", "Box" }));
    dialog.list()->setCurrentRow(1);
    dialog.movePlayDown();
    EXPECT_EQ(names(), (QStringList { "Flex", "Box", "Horns" }));
    dialog.removePlay();
    EXPECT_EQ(names(), (QStringList { "Flex", "Box" }));
}

// Open Recent lists a play renamed in the library under its new name, and leaves out a file
// that is gone by the time the menu opens.
TEST(RecentFiles, FollowALibraryRenameAndLeaveOutFilesThatAreGone)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    const QVariant kept = settings.value(QStringLiteral("recentFiles"));
    const auto restore = qScopeGuard([&] { settings.setValue(QStringLiteral("recentFiles"), kept); });
    settings.remove(QStringLiteral("recentFiles"));
    QTemporaryDir folder;
    const QString horns = folder.filePath(QStringLiteral("Horns.hwplay"));
    const QString flex = folder.filePath(QStringLiteral("Flex.hwplay"));
    const QString renamed = folder.filePath(QStringLiteral("Horns Twist.hwplay"));
    for (const QString &path : { horns, flex })
        ASSERT_EQ(play::writePlayFile(play::newPlay(play::Court::Half), path), QString());
    auto *window = new PlaybookWindow(play::newPlay(play::Court::Half));
    ASSERT_TRUE(window->openFile(horns));
    ASSERT_TRUE(window->openFile(flex));
    QMenu *recent = nullptr;
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        if (menu->title() == QStringLiteral("Open &Recent"))
            recent = menu;
    }
    ASSERT_NE(recent, nullptr);
    const auto listed = [&] {
        emit recent->aboutToShow();
        QStringList files;
        for (QAction *action : recent->actions()) {
            if (action->isVisible())
                files.append(action->data().toString());
        }
        return files;
    };
    ASSERT_EQ(listed(), (QStringList { flex, horns }));

    ASSERT_TRUE(QFile::rename(horns, renamed));
    PlaybookWindow::renameRecentFile(horns, renamed);
    EXPECT_EQ(listed(), (QStringList { flex, renamed }));
    ASSERT_TRUE(QFile::remove(flex));
    EXPECT_EQ(listed(), QStringList { renamed });

    window->close();
    delete window;
}
