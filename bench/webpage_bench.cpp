// Plays as web pages, as the editor's File > Export and --export-html write them: a play of 10
// steps, a playbook of 20 plays, and the time a phone-sized headless browser takes to show the
// first frame of the play's page (tests/browser/pagedriver.py, with Debian's chromium).
#include "play/playhtml.h"
#include "play/playpainter.h"
#include "support/sampleplays.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    play::registerFonts();
    QTemporaryDir folder;
    // A folder given keeps the pages there, to look at.
    const QString into = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.path();

    const play::Play tenSteps = movingPlay(10);
    const QString page = into + QStringLiteral("/play.html");
    if (const QString error = play::writePlaysHtml(page, { { QStringLiteral("Ten steps"), tenSteps } });
        !error.isEmpty()) {
        std::fprintf(stderr, "webpage_bench: %s\n", qUtf8Printable(error));
        return 1;
    }
    const qint64 playBytes = QFile(page).size();
    std::printf("| web page: a play of 10 steps with actions | %lld kB | | under 300 kB | %s |\n", playBytes / 1000,
        playBytes < 300 * 1000 ? "yes" : "no");

    // Twenty plays of two to eleven steps, every fourth on the whole court, each with its roster.
    QList<play::TitledPlay> book;
    for (int i = 0; i < 20; ++i) {
        play::Play play = movingPlay(2 + i % 10);
        play.roster[0].name = QStringLiteral("Player %1").arg(i);
        for (play::Step &step : play.steps)
            step.note = QStringLiteral("Play %1: the cutter reads the screen and the passer waits for him.").arg(i);
        book.append({ QStringLiteral("Play %1").arg(i + 1), play });
    }
    const QString bookPage = into + QStringLiteral("/playbook.html");
    if (const QString error = play::writePlaysHtml(bookPage, book); !error.isEmpty()) {
        std::fprintf(stderr, "webpage_bench: %s\n", qUtf8Printable(error));
        return 1;
    }
    const qint64 bookBytes = QFile(bookPage).size();
    std::printf("| web page: a playbook of 20 plays of 2 to 11 steps | %.2f MB | | under 3 MB | %s |\n",
        bookBytes / 1e6, bookBytes < 3 * 1000 * 1000 ? "yes" : "no");

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::printf("| web page: first frame on a phone | not measured: no chromium | | under 1 s | |\n");
        return 0;
    }
    QProcess driver;
    driver.start(QStringLiteral("python3"),
        { QStringLiteral(HOOPWRIGHT_PAGE_DRIVER), chromium, page, into, QStringLiteral("--shot"),
            QStringLiteral("first=step=1&t=0") });
    driver.waitForFinished(120000);
    const QJsonObject report = QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
    const double load = report[QStringLiteral("loadSeconds")].toDouble(-1);
    const double paint = report[QStringLiteral("firstPaintMs")].toDouble(-1) / 1000;
    std::printf("| web page: first frame of the play of 10 steps in headless Chromium at 390 x 844 (first paint; "
                "loaded) | %.2f s; %.2f s | | under 1 s | %s |\n",
        paint, load, paint >= 0 && paint < 1 ? "yes" : "no");
    return 0;
}
