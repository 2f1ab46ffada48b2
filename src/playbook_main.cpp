#include "play/filewrite.h"
#include "play/playanimation.h"
#include "play/playcheck.h"
#include "play/playexport.h"
#include "play/playfile.h"
#include "play/playhtml.h"
#include "play/playpainter.h"
#include "play/playvideo.h"
#include "play/qrcode.h"
#include "play/systemfiles.h"
#include "playbook/autosave.h"
#include "playbook/courtpreference.h"
#include "playbook/librarypane.h"
#include "playbook/playbookwindow.h"
#include "playbook/sessionbus.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

#if defined(HOOPWRIGHT_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif
#if defined(HOOPWRIGHT_DBUS)
#include <QDBusConnection>
#endif
#include <thread>

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Torvane"));
    QCoreApplication::setApplicationName(QStringLiteral("hoopwright-playbook"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HOOPWRIGHT_VERSION));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
}

struct Export;

struct Options {
    bool check = false;
    const Export *exported = nullptr; // the export asked for, if any
    QString output; // its file
    QString pageSize;
    int step = 1;
    int width = 0; // pixels; 0 when not given: each export has its own
    double speed = 1; // an animation's
    bool captions = false; // a video's
    QString qrText; // a PDF playbook's
    QString error; // a value that is not one
    QString usageError; // options that do not go together; told with the usage
    QString usage;
    QStringList files;
    // Names given in bytes that are not UTF-8 (Linux), by the name Qt made of them.
    QHash<QString, QByteArray> undecodable;
};

void printError(const QString &message)
{
    play::printLine(stderr, QStringLiteral("hoopwright-playbook: ") + message);
}

// A file's name as the messages show it: as given, quoted where it needs quotes.
QString shown(const Options &options, const QString &file)
{
    const auto raw = options.undecodable.constFind(file);
    return raw != options.undecodable.cend() ? play::printableFileName(*raw) : play::printableFileName(file);
}

// Why a file named on the command line cannot be read before it is tried, or an empty
// string: Qt's names are Unicode, and a name in other bytes cannot be opened through them.
QString unreadableName(const Options &options, const QString &file)
{
    return options.undecodable.contains(file)
        ? tr("its name is not valid UTF-8, and this program opens only names that are; rename the file")
        : QString();
}

// Reads the plays for an export; a play that cannot be read stops it, named with the reason.
bool readPlays(const Options &options, QList<play::TitledPlay> &plays)
{
    for (const QString &file : options.files) {
        QString error = unreadableName(options, file);
        play::ReadResult read;
        if (error.isEmpty()) {
            read = play::readPlayFile(file);
            error = read.error;
        }
        if (!error.isEmpty()) {
            printError(tr("cannot read %1: %2").arg(shown(options, file), error));
            return false;
        }
        plays.append({ QFileInfo(file).completeBaseName(), read.play });
    }
    return true;
}

// The width an export asked for within its range, or its own when none was; false (said on the
// standard error) when out of range.
bool widthFor(const Options &options, int low, int high, int &width)
{
    if (options.width == 0)
        return true;
    if (options.width < low || options.width > high) {
        printError(tr("--width takes a whole number of pixels from %1 to %2 here, not %3")
                       .arg(low)
                       .arg(high)
                       .arg(options.width));
        return false;
    }
    width = options.width;
    return true;
}

// An export's result: 0 once written, 1 with the reason otherwise.
int written(const Options &options, const QString &error)
{
    if (error.isEmpty())
        return 0;
    printError(tr("cannot write %1: %2").arg(shown(options, options.output), error));
    return 1;
}

int runExportGif(const Options &options)
{
    if (options.files.size() != 1) {
        printError(tr("--export-gif needs one play file"));
        return 1;
    }
    play::AnimationOptions animation;
    animation.speed = options.speed;
    if (!widthFor(options, play::kMinAnimationWidth, play::kMaxAnimationWidth, animation.width))
        return 1;
    QList<play::TitledPlay> plays;
    if (!readPlays(options, plays))
        return 1;
    // The animation's writer names the file in its reason already.
    if (const QString error = play::writeGif(plays.front().play, options.output, animation); !error.isEmpty()) {
        printError(error);
        return 1;
    }
    return 0;
}

int runExportHtml(const Options &options)
{
    if (options.files.isEmpty()) {
        printError(tr("--export-html needs at least one play file"));
        return 1;
    }
    QList<play::TitledPlay> plays;
    if (!readPlays(options, plays))
        return 1;
    return written(options, play::writePlaysHtml(options.output, plays));
}

int runExportMp4(const Options &options)
{
    if (options.files.size() != 1) {
        printError(tr("--export-mp4 needs one play file"));
        return 1;
    }
    play::VideoOptions video;
    video.speed = options.speed;
    video.captions = options.captions;
    if (!widthFor(options, play::kMinVideoWidth, play::kMaxVideoWidth, video.width))
        return 1;
    QList<play::TitledPlay> plays;
    if (!readPlays(options, plays))
        return 1;
    if (const QString error = play::writeMp4(plays.front().play, options.output, video); !error.isEmpty()) {
        printError(error);
        return 1;
    }
    return 0;
}

int runExportPdf(const Options &options)
{
    QPageSize::PageSizeId paper = play::paperFor(QLocale::system());
    if (options.pageSize.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        paper = QPageSize::Letter;
    else if (options.pageSize.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        paper = QPageSize::A4;
    else if (!options.pageSize.isEmpty()) {
        printError(tr("--page-size is A4 or Letter, not \"%1\"").arg(options.pageSize));
        return 1;
    }
    if (options.files.isEmpty()) {
        printError(tr("--export-pdf needs at least one play file"));
        return 1;
    }
    QList<play::TitledPlay> plays;
    if (!readPlays(options, plays))
        return 1;
    return written(
        options, play::writePlaybookPdf(options.output, plays, paper, play::PlaybookOptions { options.qrText }));
}

int runExportPng(const Options &options)
{
    if (options.files.size() != 1) {
        printError(tr("--export-png needs one play file"));
        return 1;
    }
    QList<play::TitledPlay> plays;
    if (!readPlays(options, plays))
        return 1;
    const play::Play &play = plays.front().play;
    if (options.step > play.steps.size()) {
        printError(tr("%1: the play's steps are 1 to %2; there is no step %3")
                       .arg(shown(options, options.files.front()))
                       .arg(play.steps.size())
                       .arg(options.step));
        return 1;
    }
    int width = play::kDefaultPictureWidth;
    if (!widthFor(options, play::kMinPictureWidth, play::kMaxPictureWidth, width))
        return 1;
    return written(options, play::writeStepPng(options.output, play, options.step - 1, width));
}

// The exports of the command line, one row each: each writes one file and exits, and one
// call asks for one of them (or --check).
struct Export {
    const char *name;
    const char *valueName;
    const char *description;
    int (*run)(const Options &options);
};
const Export kExports[] = {
    { "export-gif", "OUT.gif",
        QT_TRANSLATE_NOOP("main", "Write the play given as an animated GIF of its playback, and exit."), runExportGif },
    { "export-html", "OUT.html",
        QT_TRANSLATE_NOOP(
            "main", "Write the plays given as one web page that plays them in any browser, offline, and exit."),
        runExportHtml },
    { "export-mp4", "OUT.mp4",
        QT_TRANSLATE_NOOP("main", "Write the play given as an MP4 video of its playback, as phones play it, and exit."),
        runExportMp4 },
    { "export-pdf", "OUT.pdf",
        QT_TRANSLATE_NOOP("main", "Write the plays given as one PDF playbook, a play a page or more, and exit."),
        runExportPdf },
    { "export-png", "OUT.png", QT_TRANSLATE_NOOP("main", "Write a step of the play given as a PNG picture, and exit."),
        runExportPng },
};

// The options that run without a window; all but these need no drawing.
const char *const kPlainHeadlessOptions[] = { "check", "help", "help-all", "version" };

// Why an export's file cannot be written as asked, before anything is read: no name, a
// folder or a device, or one of the plays themselves.
QString outputFault(const Options &options)
{
    if (const QString fault = play::writeTargetFault(options.output); !fault.isEmpty())
        return fault;
    for (const QString &file : options.files) {
        if (play::sameFile(file, options.output))
            return tr("it is one of the play files given, which an export never replaces");
    }
    return {};
}

Options parseOptions(const QCoreApplication &app, const QList<QByteArray> &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Draw basketball plays step by step and keep them in play files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption check(
        QStringLiteral("check"), tr("Check the play files given, print one line for each problem and exit."));
    QList<QCommandLineOption> exportOptions;
    for (const Export &exported : kExports) {
        exportOptions.append(QCommandLineOption(
            QLatin1String(exported.name), tr(exported.description), QLatin1String(exported.valueName)));
    }
    const QCommandLineOption pageSize(QStringLiteral("page-size"),
        tr("The PDF playbook's paper, A4 or Letter (by default the locale's)."), QStringLiteral("SIZE"));
    const QCommandLineOption step(
        QStringLiteral("step"), tr("The step to picture, from 1 (by default 1)."), QStringLiteral("N"));
    const QCommandLineOption width(QStringLiteral("width"),
        tr("The width in pixels of a picture (%1 to %2; by default %3), an animation (%4 to %5; by default %6) or "
           "a video (%7 to %8; by default %9).")
            .arg(play::kMinPictureWidth)
            .arg(play::kMaxPictureWidth)
            .arg(play::kDefaultPictureWidth)
            .arg(play::kMinAnimationWidth)
            .arg(play::kMaxAnimationWidth)
            .arg(play::AnimationOptions().width)
            .arg(play::kMinVideoWidth)
            .arg(play::kMaxVideoWidth)
            .arg(play::kDefaultVideoWidth),
        QStringLiteral("PIXELS"));
    const QCommandLineOption speed(QStringLiteral("speed"),
        tr("The speed of an animation, %1 to %2 times the playback's (by default 1).")
            .arg(play::kMinAnimationSpeed)
            .arg(play::kMaxAnimationSpeed),
        QStringLiteral("FACTOR"));
    const QCommandLineOption qrText(QStringLiteral("qr-text"),
        tr("A short text (at most %1 characters; the place of the team's shared files, say) shown as a QR code "
           "beside each play of a PDF playbook.")
            .arg(play::kMaxQrTextLength),
        QStringLiteral("TEXT"));
    const QCommandLineOption captions(
        QStringLiteral("captions"), tr("Show each step's number and note under the court in a video."));
    parser.addOption(check);
    parser.addOptions(exportOptions);
    parser.addOptions({ pageSize, step, width, speed, captions, qrText });
    parser.addPositionalArgument(QStringLiteral("files"),
        tr("Play files to open (.%1).").arg(QLatin1String(play::kFileSuffix)), QStringLiteral("[FILE...]"));
    parser.process(app);

    Options options;
    options.usage = parser.helpText();
    options.check = parser.isSet(check);
    QStringList asked;
    if (options.check)
        asked.append(QStringLiteral("--check"));
    for (qsizetype i = 0; i < exportOptions.size(); ++i) {
        const QStringList values = parser.values(exportOptions[i]);
        for (const QString &value : values) {
            asked.append(QStringLiteral("--") + QLatin1String(kExports[i].name));
            options.exported = &kExports[i];
            options.output = value;
        }
    }
    // Never the one and silently not the other.
    if (asked.size() > 1)
        options.usageError = tr("%1: one call does one of these").arg(asked.join(QLatin1String(", ")));
    options.pageSize = parser.value(pageSize);
    options.captions = parser.isSet(captions);
    if (options.usageError.isEmpty() && options.captions
        && !(options.exported && options.exported->run == runExportMp4))
        options.usageError = tr("--captions goes with --export-mp4");
    options.qrText = parser.value(qrText);
    if (options.usageError.isEmpty() && parser.isSet(qrText)
        && !(options.exported && options.exported->run == runExportPdf))
        options.usageError = tr("--qr-text goes with --export-pdf");
    if (play::characterCount(options.qrText) > play::kMaxQrTextLength)
        options.error = tr("--qr-text takes at most %1 characters, not %2")
                            .arg(play::kMaxQrTextLength)
                            .arg(play::characterCount(options.qrText));
    options.files = parser.positionalArguments();
    for (const QByteArray &raw : arguments) {
        const QString decoded = QString::fromUtf8(raw);
        if (decoded.toUtf8() != raw)
            options.undecodable.insert(decoded, raw);
    }
    const auto number = [&](const QCommandLineOption &option, int low, int high, int &value) {
        if (!parser.isSet(option))
            return;
        bool ok = false;
        value = parser.value(option).toInt(&ok);
        if (!ok || value < low || value > high) {
            options.error = tr("--%1 takes a whole number from %2 to %3, not \"%4\"")
                                .arg(option.names().first())
                                .arg(low)
                                .arg(high)
                                .arg(parser.value(option));
        }
    };
    number(step, 1, play::kMaxSteps, options.step);
    // Within the widest range here; each export checks its own.
    number(width, std::min(play::kMinPictureWidth, play::kMinAnimationWidth),
        std::max(play::kMaxPictureWidth, play::kMaxAnimationWidth), options.width);
    if (parser.isSet(speed)) {
        bool ok = false;
        options.speed = parser.value(speed).toDouble(&ok);
        if (!ok || !(options.speed >= play::kMinAnimationSpeed && options.speed <= play::kMaxAnimationSpeed)) {
            options.error = tr("--speed takes a factor from %1 to %2, not \"%3\"")
                                .arg(play::kMinAnimationSpeed)
                                .arg(play::kMaxAnimationSpeed)
                                .arg(parser.value(speed));
        }
    }
    return options;
}

// What the options before any "--" ask for: whether it is a run without a window at all, and
// whether it draws (any export does, --check alone does not).
struct Headless {
    bool asked = false;
    bool draws = false;
};

Headless headlessRun(int argc, char **argv)
{
    Headless headless;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break; // files follow
        QByteArray name;
        if (argument == "-h" || argument == "-v") {
            name = argument == "-h" ? "help" : "version";
        } else if (argument.startsWith("--")) {
            const qsizetype equals = argument.indexOf('=');
            name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        }
        for (const char *plain : kPlainHeadlessOptions)
            headless.asked = headless.asked || name == plain;
        for (const Export &exported : kExports) {
            if (name == exported.name)
                headless.asked = headless.draws = true;
        }
    }
    return headless;
}

// --check: one line for each file that is wrong, written as each is checked.
int runCheck(const Options &options)
{
    int status = 0;
    for (const QString &file : options.files) {
        if (const QString error = unreadableName(options, file); !error.isEmpty()) {
            play::printLine(stdout, shown(options, file) + QStringLiteral(": ") + error);
            status = 1;
            continue;
        }
        QString lines;
        QTextStream out(&lines);
        status = std::max(status, play::checkPlayFiles({ file }, out));
        out.flush();
        if (lines.endsWith(QLatin1Char('\n')))
            lines.chop(1);
        if (!lines.isEmpty())
            play::printLine(stdout, lines);
    }
    return status;
}

int runHeadless(int argc, char **argv, bool draws)
{
    // Drawing needs Qt GUI, and on Linux its offscreen platform needs no display.
#if defined(Q_OS_LINUX)
    if (draws && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QList<QByteArray> arguments;
#if !defined(Q_OS_WIN)
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
#endif
    std::unique_ptr<QCoreApplication> app(draws ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    describeApplication();
    const Options options = parseOptions(*app, arguments);
    if (!options.usageError.isEmpty()) {
        printError(options.usageError);
        play::printLine(stderr, options.usage.trimmed());
        return 2;
    }
    if (!options.error.isEmpty()) {
        printError(options.error);
        return 1;
    }
    if (options.exported) {
        if (options.output.isEmpty()) {
            printError(tr("--%1 needs the name of the file to write").arg(QLatin1String(options.exported->name)));
            return 1;
        }
        if (const QString fault = outputFault(options); !fault.isEmpty()) {
            printError(tr("cannot write %1: %2").arg(shown(options, options.output), fault));
            return 1;
        }
        play::registerFonts();
        return options.exported->run(options);
    }
    if (options.files.isEmpty()) {
        printError(tr("--check needs at least one play file"));
        return 2;
    }
    return runCheck(options);
}

bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
            "hoopwright-playbook: no display found; to check play files without one, use "
            "hoopwright-playbook --check FILE...\n");
        return false;
    }
#endif
    return true;
}

// Plays left unsaved by a window that crashed come back, each in a window of its own, when
// the user wants them; otherwise they are discarded. Copies that cannot be read are named.
int restoreOrphans()
{
    const Autosave::LeftOver found = Autosave::takeOrphans();
    if (!found.unreadable.isEmpty()) {
        QStringList lines;
        for (const Autosave::Unreadable &copy : found.unreadable)
            lines.append(tr("%1: %2").arg(QDir::toNativeSeparators(copy.path), copy.error));
        QMessageBox::warning(nullptr, tr("Hoopwright Playbook"),
            tr("Unsaved work kept after a crash cannot be read by this version of Hoopwright Playbook. "
               "It is kept where it is; open it with File > Open in a version that reads it:\n\n%1")
                .arg(lines.join(QLatin1Char('\n'))));
    }
    if (found.orphans.isEmpty())
        return 0;
    QStringList names;
    for (const Autosave::Orphan &orphan : found.orphans) {
        const QString name = orphan.filePath.isEmpty() ? tr("Untitled") : QDir::toNativeSeparators(orphan.filePath);
        names.append(tr("%1 (changed %2)").arg(name, QLocale().toString(orphan.written, QLocale::ShortFormat)));
    }
    const QString count = found.orphans.size() == 1 ? tr("a play") : tr("%1 plays").arg(found.orphans.size());
    const QMessageBox::StandardButton answer = QMessageBox::question(nullptr, tr("Hoopwright Playbook"),
        tr("Hoopwright Playbook was not closed properly, and %1 had unsaved changes:\n\n%2\n\n"
           "Do you want to restore them?")
            .arg(count, names.join(QLatin1Char('\n'))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    int restored = 0;
    for (const Autosave::Orphan &orphan : found.orphans) {
        if (answer != QMessageBox::Yes) {
            Autosave::discardOrphan(orphan.id);
            continue;
        }
        // The copy it came from goes once the window's own copy is on disk.
        auto *window = new PlaybookWindow(orphan.play);
        window->restore(orphan.play, orphan.filePath, orphan.id);
        window->show();
        ++restored;
    }
    return restored;
}

// Fonts take a good part of the start: fontconfig reads the system's configuration and font
// caches, then Qt lists every font they hold. So do the image plugins, which Qt's style loads
// all of to read its first icon, and the session bus, which the desktop's accessibility
// connects to when the first widget is named and waits for. Where fonts come through
// fontconfig and accessibility through D-Bus, that is done on threads of their own while the
// rest of the start goes on.
class StartWarmUp {
public:
    // Fontconfig's part, while the application connects to the display.
    StartWarmUp()
    {
#if defined(HOOPWRIGHT_FONTCONFIG)
        fonts_ = std::thread([] { FcInit(); });
#endif
    }
    ~StartWarmUp()
    {
        finish();
    }

    // Waits for all the work begun.
    void finish()
    {
        wait();
        if (bus_.joinable())
            bus_.join();
    }

    // The session bus, once the application is there; whoever asks for it before the
    // connection is made waits only for what is left of it.
    void connectBus()
    {
#if defined(HOOPWRIGHT_DBUS)
        bus_ = std::thread([] { QDBusConnection::sessionBus(); });
#endif
    }

    // Waits for the fonts' work begun; nothing of Qt's fonts may be asked for before.
    void wait()
    {
        if (fonts_.joinable())
            fonts_.join();
    }

    // Qt's part of the fonts, while the window is built, which waits where it needs what is
    // not ready yet (Qt guards its font database and its plugin loader). The program's own
    // fonts are added before, since they change what a family's name finds.
    void prepareWindow()
    {
#if defined(HOOPWRIGHT_FONTCONFIG)
        wait();
        fonts_ = std::thread([] {
            QImageReader::supportedImageFormats();
            QFontDatabase::families();
        });
#endif
    }

private:
    std::thread fonts_;
    std::thread bus_;
};

} // namespace

int main(int argc, char **argv)
{
    if (const Headless headless = headlessRun(argc, argv); headless.asked)
        return runHeadless(argc, argv, headless.draws);
    if (!displayAvailable())
        return 1;

#if defined(HOOPWRIGHT_DBUS)
    // Before anything asks for the session bus: the desktop's accessibility does as soon as
    // the application is there.
    sessionbus::markUnreachable();
#endif
    StartWarmUp warmUp;
    QApplication app(argc, argv);
    warmUp.connectBus();
    describeApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.torvane.hoopwright.playbook"));
    QApplication::setWindowIcon(PlaybookWindow::programIcon());
    // hicolor is the fallback of every icon theme, not a theme of a desktop: it holds no icons
    // of actions, and asking it for one checks each of its hundreds of folders in vain (Qt's
    // style asks it for each of its own icons first). Where the desktop has no theme of its
    // own, the style's icons come at once.
    if (QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeSearchPaths({ QStringLiteral(":/icons") });
    const Options options = parseOptions(app, {});
    warmUp.wait();
    play::registerFonts();
    warmUp.prepareWindow();

    int windows = restoreOrphans();
    for (const QString &file : options.files) {
        auto *window = new PlaybookWindow(play::newPlay(play::Court::Half, courtpreference::defaultRuleSet()));
        if (window->openFile(file)) {
            window->show();
            ++windows;
        } else {
            window->close();
        }
    }
    if (windows == 0)
        (new PlaybookWindow(
             LibraryPane::withTeamRoster(play::newPlay(play::Court::Half, courtpreference::defaultRuleSet()))))
            ->show();
    const int status = app.exec();
    // The warm-up is over long before, but never after the application is gone.
    warmUp.finish();
    return status;
}
