#pragma once

#include "play/playpainter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

// A benchmark runs the play designer with settings and data of its own, in a folder that
// goes with it, never the user's. Before the application is made:
inline void keepDesignerDataIn(const QTemporaryDir &folders, const QByteArray &platform = "offscreen")
{
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("XDG_CONFIG_HOME", folders.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folders.filePath(QStringLiteral("data")).toLocal8Bit());
}

// Once it is made: the designer's names, under which its settings are kept, and its fonts.
inline void nameTheDesigner()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Torvane"));
    QCoreApplication::setApplicationName(QStringLiteral("hoopwright-playbook"));
    play::registerFonts();
}
