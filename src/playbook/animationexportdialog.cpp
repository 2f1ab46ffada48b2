#include "playbook/animationexportdialog.h"

#include "playbook/exports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

const QString kWidthKey = QStringLiteral("animationExport/width");
const QString kSpeedKey = QStringLiteral("animationExport/speed");
const QString kVideoWidthKey = QStringLiteral("videoExport/width");
const QString kCaptionsKey = QStringLiteral("videoExport/captions");

QString title(AnimationExportDialog::Format format)
{
    switch (format) {
    case AnimationExportDialog::Format::Gif:
        return AnimationExportDialog::tr("Export Animation");
    case AnimationExportDialog::Format::PngSequence:
        return AnimationExportDialog::tr("Export PNG Sequence");
    case AnimationExportDialog::Format::Mp4:
        return AnimationExportDialog::tr("Export Video");
    }
    return {};
}

} // namespace

AnimationExportDialog::AnimationExportDialog(const play::Play &play, Format format, QWidget *parent)
    : QDialog(parent)
    , play_(play)
    , format_(format)
    , widthBox(new QSpinBox(this))
    , captionsBox(new QCheckBox(tr("Show each step's &number and note under the court"), this))
    , speedBox(new QComboBox(this))
    , summaryLabel(new QLabel(this))
{
    setWindowTitle(title(format));
    const QSettings settings;
    const bool video = format == Format::Mp4;
    widthBox->setRange(video ? play::kMinVideoWidth : play::kMinAnimationWidth,
        video ? play::kMaxVideoWidth : play::kMaxAnimationWidth);
    widthBox->setSingleStep(video ? 160 : 100);
    widthBox->setSuffix(tr(" pixels"));
    widthBox->setValue(video ? settings.value(kVideoWidthKey, play::kDefaultVideoWidth).toInt()
                             : settings.value(kWidthKey, play::AnimationOptions().width).toInt());
    captionsBox->setChecked(settings.value(kCaptionsKey, false).toBool());
    captionsBox->setVisible(video);
    for (double speed : { 0.25, 0.5, 1.0, 1.5, 2.0 })
        speedBox->addItem(tr("%1x").arg(speed), speed);
    const int speed = speedBox->findData(settings.value(kSpeedKey, 1.0).toDouble());
    speedBox->setCurrentIndex(speed >= 0 ? speed : speedBox->findData(1.0));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Export..."));
    auto *form = new QFormLayout(this);
    form->addRow(tr("&Width:"), widthBox);
    form->addRow(tr("&Speed:"), speedBox);
    if (video)
        form->addRow(captionsBox);
    form->addRow(summaryLabel);
    form->addRow(buttons);

    // Wide enough for a title bar to show the title whole, beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(widthBox, &QSpinBox::valueChanged, this, &AnimationExportDialog::showSummary);
    connect(speedBox, &QComboBox::currentIndexChanged, this, &AnimationExportDialog::showSummary);
    connect(captionsBox, &QCheckBox::toggled, this, &AnimationExportDialog::showSummary);
    showSummary();
}

play::AnimationOptions AnimationExportDialog::options() const
{
    return play::AnimationOptions { widthBox->value(), speedBox->currentData().toDouble(), exports::pictureMedium() };
}

play::VideoOptions AnimationExportDialog::videoOptions() const
{
    return play::VideoOptions { widthBox->value(), speedBox->currentData().toDouble(), captionsBox->isChecked() };
}

void AnimationExportDialog::showSummary()
{
    const play::AnimationOptions chosen = options();
    const QSize size
        = format_ == Format::Mp4 ? play::videoSize(play_, videoOptions()) : play::animationSize(play_, chosen.width);
    summaryLabel->setText(tr("%1 x %2 pixels, %3 seconds")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(play::playDuration(play_) / chosen.speed, 0, 'f', 1));
}

QString AnimationExportDialog::exportPlay(QWidget *parent, play::Play play, const QString &playPath, Format format)
{
    AnimationExportDialog dialog(play, format, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const play::AnimationOptions options = dialog.options();
    const bool gif = format == Format::Gif;
    const bool video = format == Format::Mp4;
    QSettings settings;
    settings.setValue(video ? kVideoWidthKey : kWidthKey, options.width);
    settings.setValue(kSpeedKey, options.speed);
    if (video)
        settings.setValue(kCaptionsKey, dialog.videoOptions().captions);

    const QString folder = playPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                              : QFileInfo(playPath).absolutePath();
    const QString name = playPath.isEmpty() ? tr("Untitled") : QFileInfo(playPath).completeBaseName();
    const QString suffix = gif ? QStringLiteral(".gif") : video ? QStringLiteral(".mp4") : QStringLiteral(".png");
    const QString filter = gif ? tr("GIF animations (*.gif)")
        : video                ? tr("MP4 videos (*.mp4)")
                               : tr("PNG pictures, numbered after this name (*.png)");
    const QString path
        = QFileDialog::getSaveFileName(parent, dialog.windowTitle(), folder + QLatin1Char('/') + name + suffix, filter);
    if (path.isEmpty())
        return {};

    QProgressDialog progress(
        video ? tr("Writing the video...") : tr("Writing the animation..."), tr("Cancel"), 0, 0, parent);
    progress.setWindowTitle(dialog.windowTitle());
    progress.setMinimumWidth(dialog.minimumWidth());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    const play::AnimationProgress report = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    const QFileInfo target(path);
    const QString sequenceName = target.completeBaseName();
    // The sequence's pictures are numbered after the name given, beside it.
    const QString error = gif ? play::writeGif(play, path, options, report)
        : video               ? play::writeMp4(play, path, dialog.videoOptions(), report)
                              : play::writePngSequence(play, target.absolutePath(), sequenceName, options, report);
    const bool cancelled = progress.wasCanceled();
    progress.reset();
    if (cancelled)
        return {};
    if (!error.isEmpty()) {
        QMessageBox::warning(parent, tr("Hoopwright Playbook"),
            (video ? tr("Cannot export the video:\n%1.") : tr("Cannot export the animation:\n%1.")).arg(error));
        return {};
    }
    if (gif || video)
        return path;
    const int frames = int(play::frameTimes(play, options.speed).size());
    return QDir(target.absolutePath()).filePath(play::sequenceFileName(sequenceName, 1, frames));
}
