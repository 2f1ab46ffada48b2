#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A command run to its end without a display (no X, no Wayland, no platform chosen), as a
// script or a terminal would run it, and what it printed.
struct Finished {
    int code = -1; // -1: killed by a signal, or still running at the deadline and killed
    QString out;
    QString err;
    QString output; // both channels: as they came where merged, else out then err
};

enum class Channels { Merged, Separate };

inline Finished runWithoutDisplay(
    const QString &program, const QStringList &arguments, Channels channels, int deadlineMs = 120000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (channels == Channels::Merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(deadlineMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Finished finished;
    finished.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    finished.output = finished.out + finished.err;
    return finished;
}
