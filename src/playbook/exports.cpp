#include "playbook/exports.h"

#include "play/playexport.h"
#include "play/playhtml.h"
#include "play/playtext.h"
#include "playbook/picturedialog.h"
#include "playbook/playbookdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>

namespace exports {

namespace {

const QString kMakersMarkKey = QStringLiteral("pictures/makersMark");

QString tr(const char *text)
{
    return QApplication::translate("exports", text);
}

// The file's name, asked with the format's filter and suffix; empty when cancelled.
QString askFileName(
    QWidget *parent, const QString &title, const QString &suggested, const QString &suffix, const QString &filter)
{
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString suggestedPath(const QString &folder, const QString &name, const QString &suffix)
{
    const QString start
        = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
    return QDir(start).filePath(name + QLatin1Char('.') + suffix);
}

void reportFailure(QWidget *parent, const QString &path, const QString &error)
{
    if (error.isEmpty())
        return;
    QMessageBox::warning(
        parent, tr("Hoopwright Playbook"), tr("Cannot write %1:\n%2.").arg(QDir::toNativeSeparators(path), error));
}

QString stepName(const play::TitledPlay &play, int step)
{
    return play.play.steps.size() > 1 ? tr("%1 - step %2").arg(play.name).arg(step + 1) : play.name;
}

} // namespace

namespace {

// Asks which plays go into a playbook and where it goes; an empty list when the user cancels.
QList<play::TitledPlay> choosePlaybook(QWidget *parent, PlaybookDialog &choices, const QString &folder,
    const QString &title, const QString &suffix, const QString &filter, QString *path)
{
    if (choices.exec() != QDialog::Accepted || choices.plays().isEmpty())
        return {};
    const QList<play::TitledPlay> chosen = choices.plays();
    const QString name = chosen.size() == 1 ? chosen.front().name : tr("Playbook");
    *path = askFileName(parent, title, suggestedPath(folder, name, suffix), suffix, filter);
    return path->isEmpty() ? QList<play::TitledPlay>() : chosen;
}

} // namespace

void exportPlaybook(
    QWidget *parent, const QList<play::TitledPlay> &plays, const QString &folder, const QStringList &librarySelection)
{
    PlaybookDialog choices(plays, librarySelection, PlaybookDialog::Kind::Pdf, parent);
    QString path;
    const QList<play::TitledPlay> chosen = choosePlaybook(
        parent, choices, folder, tr("Export PDF Playbook"), QStringLiteral("pdf"), tr("PDF documents (*.pdf)"), &path);
    if (chosen.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = play::writePlaybookPdf(path, chosen, choices.paper(), choices.options());
    QApplication::restoreOverrideCursor();
    reportFailure(parent, path, error);
}

void exportWebPage(
    QWidget *parent, const QList<play::TitledPlay> &plays, const QString &folder, const QStringList &librarySelection)
{
    PlaybookDialog choices(plays, librarySelection, PlaybookDialog::Kind::WebPage, parent);
    QString path;
    const QList<play::TitledPlay> chosen = choosePlaybook(
        parent, choices, folder, tr("Export Web Page"), QStringLiteral("html"), tr("Web pages (*.html)"), &path);
    if (chosen.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = play::writePlaysHtml(path, chosen);
    QApplication::restoreOverrideCursor();
    reportFailure(parent, path, error);
}

void exportPng(QWidget *parent, const play::TitledPlay &play, int step, const QString &folder)
{
    static int lastWidth = play::kDefaultPictureWidth;
    PictureDialog size(play.play, lastWidth, parent);
    if (size.exec() != QDialog::Accepted)
        return;
    lastWidth = size.pictureWidth();
    const QString path = askFileName(parent, tr("Export Picture (PNG)"),
        suggestedPath(folder, stepName(play, step), QStringLiteral("png")), QStringLiteral("png"),
        tr("PNG pictures (*.png)"));
    if (!path.isEmpty())
        reportFailure(parent, path, play::writeStepPng(path, play.play, step, lastWidth, pictureMedium()));
}

void exportSvg(QWidget *parent, const play::TitledPlay &play, int step, const QString &folder)
{
    const QString path = askFileName(parent, tr("Export Picture (SVG)"),
        suggestedPath(folder, stepName(play, step), QStringLiteral("svg")), QStringLiteral("svg"),
        tr("SVG pictures (*.svg)"));
    if (!path.isEmpty())
        reportFailure(parent, path, play::writeStepSvg(path, play.play, step, pictureMedium()));
}

void print(QWidget *parent, const QList<play::TitledPlay> &plays)
{
    // Without a printer the dialog would offer nothing to print on, or fail without a word.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QMessageBox::information(parent, tr("Hoopwright Playbook"),
            tr("No printer is installed. Install one in the system's settings, or use File > Export > PDF Playbook "
               "and print the PDF elsewhere."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(plays.size() == 1 ? plays.front().name : tr("Playbook"));
    // The PDF's pages: its paper and margins, which the dialog may change.
    printer.setPageLayout(play::playbookPageLayout(play::paperFor(QLocale::system())));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Print Play"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = play::drawPlaybook(printer, plays);
    QApplication::restoreOverrideCursor();
    if (!printed) {
        QMessageBox::warning(parent, tr("Hoopwright Playbook"),
            tr("Cannot print on %1.")
                .arg(printer.printerName().isEmpty() ? QDir::toNativeSeparators(printer.outputFileName())
                                                     : printer.printerName()));
    }
}

void copyStepPicture(const play::Play &play, int step)
{
    QApplication::clipboard()->setImage(play::stepPicture(play, step, play::kDefaultPictureWidth, pictureMedium()));
}

bool makersMarkInPictures()
{
    return QSettings().value(kMakersMarkKey, false).toBool();
}

void setMakersMarkInPictures(bool shown)
{
    QSettings().setValue(kMakersMarkKey, shown);
}

play::Medium pictureMedium()
{
    return makersMarkInPictures() ? play::Medium::Screen : play::Medium::Picture;
}

void copyText(const play::TitledPlay &play)
{
    QApplication::clipboard()->setText(play::playText(play.play, play.name));
}

} // namespace exports
