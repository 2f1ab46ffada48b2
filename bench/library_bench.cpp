// The library: its pane over a folder of 1,000 plays, the time until the rows are listed and
// the first screen of them has its thumbnails, with an empty thumbnail cache and with the cache
// of an earlier run, and the memory then against the pane over an empty folder. Then the play
// designer's window over a library of 10,000 plays against one over an empty library, each in
// a process of its own: how soon the court is painted at its final size, the longest an event
// (a key press, a click) waits while the library lists and reads its folder and is scrolled
// through, and the memory after that.
#include "play/library.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "playbook/courtview.h"
#include "playbook/librarymodel.h"
#include "playbook/librarypane.h"
#include "playbook/playbookwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

constexpr int kPlays = 1000;
constexpr int kManyPlays = 10000;
constexpr int kRounds = 3;
constexpr double kGoalMs = 1000;
constexpr double kMemoryGoal = 2;
constexpr double kPaintGoal = 1.2;
constexpr double kWaitGoalMs = 50;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Plays of four steps with the pieces spread over the court, tags and notes.
void writePlays(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        play::Play play = play::newPlay(i % 5 == 0 ? play::Court::Whole : play::Court::Half);
        const QRectF court = play::courtExtent(play);
        for (int s = 0; s < 4; ++s) {
            play::Step step = play.steps.last();
            for (int piece = 0; piece < play::kPlayerCount; ++piece) {
                const double t = i * 0.37 + piece * 1.3 + s;
                step.positions[piece] = play::clampToCourt(play,
                    court.center()
                        + QPointF(court.width() * 0.4 * std::sin(t), court.height() * 0.4 * std::cos(t * 0.7)));
            }
            step.positions[play::kBall] = play::heldBallPosition(play, step.positions[step.ballHolder]);
            step.note = QStringLiteral("Step %1 of play %2: screen away, then cut to the basket.").arg(s + 1).arg(i);
            if (s == 0)
                play.steps.first() = step;
            else
                play.steps.append(step);
        }
        play.tags = { QStringLiteral("Set %1").arg(i % 12), QStringLiteral("Half court") };
        // Written plainly: the checked write's flush to the disk of every file is not what is measured.
        QFile file(play::playPath(folder, QStringLiteral("Play %1").arg(i + 1)));
        if (file.open(QIODevice::WriteOnly))
            file.write(play::toJson(play));
    }
}

// True when every row the list shows has its thumbnail.
bool screenDrawn(QListView &view)
{
    QAbstractItemModel *model = view.model();
    if (model->rowCount() == 0)
        return false;
    const QRect area = view.viewport()->rect();
    const QModelIndex top = view.indexAt(area.topLeft());
    for (int row = top.isValid() ? top.row() : 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect rect = view.visualRect(index);
        if (rect.top() > area.bottom())
            break;
        if (index.data(LibraryModel::ThumbnailRole).value<QImage>().isNull())
            return false;
    }
    return true;
}

// Milliseconds from choosing the folder until the first screen of rows has its thumbnails.
double timeFirstScreen(LibraryModel &model, LibraryPane &pane, const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    model.setFolder(folder);
    while (!screenDrawn(*pane.view()) && clock.elapsed() < 30000) {
        pane.view()->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return clock.nsecsElapsed() / 1e6;
}

void paneFigures(const QString &plays)
{
    QTemporaryDir empty;
    QTemporaryDir cache;
    LibraryModel model;
    model.setCacheFolder(cache.path());
    LibraryPane pane(model);
    pane.resize(320, 720);
    pane.show();
    model.setFolder(empty.path());
    model.waitForIdle();
    QCoreApplication::processEvents();
    const double emptyMiB = residentMiB();

    const double cold = timeFirstScreen(model, pane, plays);
    // Scrolled through to the end, as a coach looking for a play would, every thumbnail drawn.
    QScrollBar *bar = pane.view()->verticalScrollBar();
    model.waitForIdle();
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
        bar->setValue(value);
        pane.view()->viewport()->repaint();
        model.waitForIdle();
    }
    const double fullMiB = residentMiB();

    // Another run: the thumbnails come from the cache folder.
    model.setFolder(empty.path());
    model.waitForIdle();
    const double warm = timeFirstScreen(model, pane, plays);

    std::printf("| library: %d plays listed, first screen of thumbnails, no thumbnail cache | %.0f ms | | under %.0f "
                "ms | %s |\n",
        kPlays, cold, kGoalMs, cold < kGoalMs ? "yes" : "no");
    std::printf("| library: %d plays listed, first screen of thumbnails, from the cache of a run before | %.0f ms | | "
                "under %.0f ms | %s |\n",
        kPlays, warm, kGoalMs, warm < kGoalMs ? "yes" : "no");
    std::printf("| library memory: resident, %d plays scrolled through (floor: the pane over an empty folder) | %.1f "
                "MiB | %.1f MiB | at most %.0f x the floor (x %.2f) | %s |\n",
        kPlays, fullMiB, emptyMiB, kMemoryGoal, fullMiB / emptyMiB, fullMiB < kMemoryGoal * emptyMiB ? "yes" : "no");
}

// An event posted by another thread every few milliseconds, stamped: how long each waits for
// the window's thread is how long a key press or a click would. Two measures: the time on the
// clock, which on a machine busy with other programs also counts the turns the window's
// thread waits for a processor, and the processor time the window's thread spent meanwhile,
// the part of the wait that is the window's own work, whatever else runs.
class WaitProbe : public QObject {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 71);
    struct Stamp : QEvent {
        Stamp(qint64 at, qint64 cpu)
            : QEvent(kType)
            , posted(at)
            , threadCpu(cpu)
        {
        }
        qint64 posted;
        qint64 threadCpu;
    };

    WaitProbe()
    {
        clock_.start();
        pthread_getcpuclockid(pthread_self(), &threadClock_);
    }
    ~WaitProbe() override { stop(); }

    void start()
    {
        running_ = true;
        poster_ = std::thread([this] {
            while (running_) {
                QCoreApplication::postEvent(this, new Stamp(clock_.nsecsElapsed(), threadCpu()));
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
    }
    void stop()
    {
        running_ = false;
        if (poster_.joinable())
            poster_.join();
    }
    double longestMs() const { return longest_ / 1e6; }
    double longestBusyMs() const { return longestBusy_ / 1e6; }

    bool event(QEvent *event) override
    {
        if (event->type() != kType)
            return QObject::event(event);
        const auto *stamp = static_cast<Stamp *>(event);
        longest_ = std::max(longest_, clock_.nsecsElapsed() - stamp->posted);
        longestBusy_ = std::max(longestBusy_, threadCpu() - stamp->threadCpu);
        return true;
    }

private:
    // The processor time the window's thread has used, in nanoseconds.
    qint64 threadCpu() const
    {
        timespec time {};
        clock_gettime(threadClock_, &time);
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    }

    QElapsedTimer clock_;
    clockid_t threadClock_ {};
    std::atomic<bool> running_ { false };
    std::thread poster_;
    qint64 longest_ = 0;
    qint64 longestBusy_ = 0;
};

// The time of each paint of a widget, and the size it was painted at.
class PaintTimes : public QObject {
public:
    explicit PaintTimes(const QElapsedTimer &clock)
        : clock_(clock)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            lastMs = clock_.nsecsElapsed() / 1e6;
            lastSize = static_cast<QWidget *>(watched)->size();
            ++paints;
        }
        return false;
    }
    int paints = 0;
    double lastMs = 0;
    QSize lastSize;

private:
    const QElapsedTimer &clock_;
};

void runFor(const QElapsedTimer &clock, double untilMs, const std::function<bool()> &done)
{
    while (!done() && clock.nsecsElapsed() / 1e6 < untilMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// One designer window over the library folder, as the program starts it; prints the court's
// time to its final size, the longest wait of an event, the memory, and the rows listed.
int windowChild(const QString &folder, int expected)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Torvane"));
    QCoreApplication::setApplicationName(QStringLiteral("hoopwright-playbook"));
    QSettings().setValue(QStringLiteral("library/folder"), folder);
    play::registerFonts();
    QElapsedTimer clock;
    clock.start();
    PaintTimes court(clock);
    WaitProbe probe;
    PlaybookWindow window(play::newPlay(play::Court::Half));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.courtView()->viewport()->installEventFilter(&court);
    window.setGeometry(0, 0, 1200, 800);
    window.show();
    runFor(clock, 30000, [&] { return court.paints > 0; });
    // The library's pane comes once the window is on the screen, and the window manager makes
    // the window larger then, as when it maximizes it: the court's paint at that size is the
    // one a coach waits for, while the library starts.
    probe.start();
    runFor(clock, 30000, [&] { return window.findChild<LibraryPane *>() != nullptr; });
    window.setGeometry(0, 0, 1600, 1000);
    const QSize before = court.lastSize;
    runFor(clock, 30000, [&] { return court.lastSize != before && court.lastSize.isValid(); });
    const double courtMs = court.lastMs;

    LibraryModel &model = LibraryPane::programLibrary();
    LibraryPane *pane = nullptr;
    bool allRead = false;
    runFor(clock, 120000, [&] {
        pane = window.findChild<LibraryPane *>();
        if (!pane || !model.listed() || model.rowCount() < expected)
            return false;
        for (int row = model.rowCount() - 1; row >= 0; row -= 97) {
            if (!model.index(row).data(LibraryModel::ReadRole).toBool())
                return false;
        }
        allRead = true;
        return true;
    });
    const double listedMs = clock.nsecsElapsed() / 1e6;
    // Scrolled through, a hundred stops from the top to the bottom, each screen's thumbnails
    // drawn before the next.
    if (pane && model.rowCount() > 0) {
        QScrollBar *bar = pane->view()->verticalScrollBar();
        for (int stop = 0; stop <= 100; ++stop) {
            bar->setValue(int(qint64(bar->maximum()) * stop / 100));
            const double until = clock.nsecsElapsed() / 1e6 + 3000;
            runFor(clock, until, [&] { return screenDrawn(*pane->view()); });
        }
    }
    runFor(clock, clock.nsecsElapsed() / 1e6 + 200, [] { return false; });
    probe.stop();
    std::printf("%.2f %.2f %.2f %.2f %d %.0f %d\n", courtMs, probe.longestMs(), probe.longestBusyMs(), residentMiB(),
        model.rowCount(), listedMs, allRead ? 1 : 0);
    return 0;
}

// The system's load over the last minute.
double loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').value(0).toDouble() : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct WindowFigures {
    std::vector<double> courtMs, waitMs, busyMs, memoryMiB;
    int rows = 0;
    double listedMs = 0;
};

// Runs a window over the folder in a process of its own, with settings and caches of its own.
bool runChild(const QString &folder, int expected, WindowFigures &figures)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--window"), folder, QString::number(expected) });
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() < 7)
        return false;
    figures.courtMs.push_back(fields.at(0).toDouble());
    figures.waitMs.push_back(fields.at(1).toDouble());
    figures.busyMs.push_back(fields.at(2).toDouble());
    figures.memoryMiB.push_back(fields.at(3).toDouble());
    figures.rows = fields.at(4).toInt();
    figures.listedMs = fields.at(5).toDouble();
    if (fields.at(6).toInt() != 1)
        std::fprintf(stderr, "library_bench: not every play was read in time\n");
    return true;
}

void windowFigures()
{
    QTemporaryDir empty;
    QTemporaryDir many;
    writePlays(many.path(), kManyPlays);
    WindowFigures floor;
    WindowFigures full;
    for (int round = 0; round < kRounds; ++round) {
        if (!runChild(empty.path(), 0, floor) || !runChild(many.path(), kManyPlays, full)) {
            std::fprintf(stderr, "library_bench: a window's run failed\n");
            return;
        }
    }
    const double courtFloor = median(floor.courtMs);
    const double court = median(full.courtMs);
    const auto worst
        = [](const std::vector<double> &values) { return *std::max_element(values.begin(), values.end()); };
    const double wait = worst(full.waitMs);
    const double waitFloor = worst(floor.waitMs);
    const double busy = worst(full.busyMs);
    const double busyFloor = worst(floor.busyMs);
    const double memoryFloor = median(floor.memoryMiB);
    const double memory = median(full.memoryMiB);
    std::printf("| library, %d plays: the window's court painted at its final size (floor: an empty library; median "
                "of %d) | %.0f ms | %.0f ms | within %.1f x the floor (x %.2f) | %s |\n",
        kManyPlays, kRounds, court, courtFloor, kPaintGoal, court / courtFloor,
        court <= kPaintGoal * courtFloor ? "yes" : "no");
    std::printf("| library, %d plays: the longest an event waits on the window's own work while %d rows are listed "
                "and read (in %.1f s) and scrolled through (floor: an empty library; worst of %d) | %.0f ms | %.0f ms "
                "| at most %.0f ms | %s |\n",
        kManyPlays, full.rows, full.listedMs / 1000, kRounds, busy, busyFloor, kWaitGoalMs,
        busy <= kWaitGoalMs ? "yes" : "no");
    std::printf("| library, %d plays: the same wait on the clock, which counts the turns the window's thread waits "
                "for a processor on a busy machine (load %.1f) | %.0f ms | %.0f ms | at most %.0f ms | %s |\n",
        kManyPlays, loadAverage(), wait, waitFloor, kWaitGoalMs, wait <= kWaitGoalMs ? "yes" : "no");
    std::printf("| library memory, %d plays: resident, listed, read and scrolled through in the window (floor: an "
                "empty library; median of %d) | %.1f MiB | %.1f MiB | under %.0f x the floor (x %.2f) | %s |\n",
        kManyPlays, kRounds, memory, memoryFloor, kMemoryGoal, memory / memoryFloor,
        memory < kMemoryGoal * memoryFloor ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 3 && QLatin1String(argv[1]) == QLatin1String("--window"))
        return windowChild(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    // A folder of plays to look at the library with.
    if (argc > 3 && QLatin1String(argv[1]) == QLatin1String("--write")) {
        writePlays(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
        return 0;
    }
    play::registerFonts();
    const bool windowOnly = argc > 1 && QLatin1String(argv[1]) == QLatin1String("--window-only");
    if (!windowOnly) {
        QTemporaryDir plays;
        writePlays(plays.path(), kPlays);
        paneFigures(plays.path());
    }
    windowFigures();
    return 0;
}
