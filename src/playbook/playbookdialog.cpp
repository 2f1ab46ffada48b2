#include "playbook/playbookdialog.h"

#include "play/playfile.h"
#include "play/qrcode.h"
#include "playbook/playdocument.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int kPlayRole = Qt::UserRole;

} // namespace

PlaybookDialog::PlaybookDialog(
    const QList<play::TitledPlay> &plays, const QStringList &librarySelection, Kind kind, QWidget *parent)
    : QDialog(parent)
    , librarySelection_(librarySelection)
    , playList(new QListWidget(this))
    , addButton(new QPushButton(tr("&Add Plays..."), this))
    , librarySelectionButton(new QPushButton(tr("Add &Library Selection"), this))
    , removeButton(new QPushButton(tr("&Remove"), this))
    , upButton(new QPushButton(tr("Move &Up"), this))
    , downButton(new QPushButton(tr("Move &Down"), this))
    , paperBox(new QComboBox(this))
    , qrTextEdit(new QLineEdit(this))
{
    setWindowTitle(kind == Kind::Pdf ? tr("Export PDF Playbook") : tr("Export Web Page"));
    playList->setAccessibleName(tr("Plays in the playbook"));
    playList->setToolTip(tr("Drag the plays into the order of the playbook"));
    playList->setDragDropMode(QAbstractItemView::InternalMove);
    playList->setDefaultDropAction(Qt::MoveAction);
    for (const play::TitledPlay &entry : plays)
        append(entry);
    playList->setCurrentRow(0);
    librarySelectionButton->setToolTip(librarySelection_.isEmpty()
            ? tr("Select plays in the library first, to add them here")
            : tr("Add the %n plays selected in the library", nullptr, int(librarySelection_.size())));
    paperBox->addItem(tr("A4"), int(QPageSize::A4));
    paperBox->addItem(tr("Letter"), int(QPageSize::Letter));
    paperBox->setCurrentIndex(paperBox->findData(int(play::paperFor(QLocale::system()))));
    qrTextEdit->setMaxLength(play::kMaxQrTextLength);
    qrTextEdit->setPlaceholderText(tr("Optional: the team's shared folder, say"));
    qrTextEdit->setToolTip(tr("A short text shown as a QR code beside each play, which players read with a phone"));
    qrTextEdit->setText(QSettings().value(QStringLiteral("playbookExport/qrText")).toString());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    exportButton = buttons->addButton(tr("&Export..."), QDialogButtonBox::AcceptRole);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(librarySelectionButton);
    listButtons->addWidget(removeButton);
    listButtons->addSpacing(12);
    listButtons->addWidget(upButton);
    listButtons->addWidget(downButton);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(playList, 1);
    listRow->addLayout(listButtons);
    auto *form = new QFormLayout;
    if (kind == Kind::Pdf) {
        form->addRow(tr("&Paper:"), paperBox);
        form->addRow(tr("&QR code text:"), qrTextEdit);
    } else {
        paperBox->hide();
        qrTextEdit->hide();
    }
    auto *layout = new QVBoxLayout(this);
    if (kind == Kind::WebPage) {
        auto *explanation = new QLabel(
            tr("One file that plays these plays in any browser, on a phone too, without a connection."), this);
        explanation->setWordWrap(true);
        layout->addWidget(explanation);
    }
    layout->addLayout(listRow);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(addButton, &QPushButton::clicked, this, &PlaybookDialog::addPlays);
    connect(librarySelectionButton, &QPushButton::clicked, this, &PlaybookDialog::addLibrarySelection);
    connect(removeButton, &QPushButton::clicked, this, &PlaybookDialog::removePlay);
    connect(upButton, &QPushButton::clicked, this, &PlaybookDialog::movePlayUp);
    connect(downButton, &QPushButton::clicked, this, &PlaybookDialog::movePlayDown);
    connect(playList, &QListWidget::currentRowChanged, this, &PlaybookDialog::updateButtons);
    // A drag moves the rows: the buttons follow where the current one went.
    connect(playList->model(), &QAbstractItemModel::rowsMoved, this, &PlaybookDialog::updateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (qrTextEdit->isVisibleTo(this))
            QSettings().setValue(QStringLiteral("playbookExport/qrText"), qrTextEdit->text());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateButtons();
}

QList<play::TitledPlay> PlaybookDialog::plays() const
{
    QList<play::TitledPlay> result;
    for (int row = 0; row < playList->count(); ++row)
        result.append(added_.at(playList->item(row)->data(kPlayRole).toInt()));
    return result;
}

QPageSize::PageSizeId PlaybookDialog::paper() const
{
    return QPageSize::PageSizeId(paperBox->currentData().toInt());
}

play::PlaybookOptions PlaybookDialog::options() const
{
    return play::PlaybookOptions { qrTextEdit->isVisibleTo(this) ? qrTextEdit->text().trimmed() : QString() };
}

void PlaybookDialog::append(const play::TitledPlay &play)
{
    auto *item = new QListWidgetItem(play.name);
    item->setData(kPlayRole, int(added_.size()));
    // Dragged within the list, never dropped onto another play.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    added_.append(play);
    playList->addItem(item);
}

void PlaybookDialog::addPlays()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Add Plays"), QString(),
        tr("Hoopwright plays (*.%1);;All files (*)").arg(QLatin1String(play::kFileSuffix)));
    addFiles(files);
}

void PlaybookDialog::addLibrarySelection()
{
    addFiles(librarySelection_);
}

void PlaybookDialog::addFiles(const QStringList &files)
{
    QStringList refused;
    for (const QString &file : files) {
        // A play goes in once: the open play, or one added before, is not added again.
        if (holdsFile(file))
            continue;
        const QString name = QFileInfo(file).completeBaseName();
        // A play open in a window goes in as the window shows it.
        if (const PlayDocument *document = PlayDocument::openAt(file)) {
            append({ name, document->play(), file });
            continue;
        }
        const play::ReadResult read = play::readPlayFile(file);
        if (!read.ok()) {
            refused.append(tr("%1: %2").arg(QDir::toNativeSeparators(file), read.error));
            continue;
        }
        append({ name, read.play, file });
    }
    if (!files.isEmpty() && playList->currentRow() < 0)
        playList->setCurrentRow(0);
    if (!refused.isEmpty())
        QMessageBox::warning(this, windowTitle(), tr("These plays cannot be read:\n%1").arg(refused.join('\n')));
    updateButtons();
}

bool PlaybookDialog::holdsFile(const QString &file) const
{
    const auto key = [](const QString &path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    };
    const QString wanted = key(file);
    for (int row = 0; row < playList->count(); ++row) {
        const QString held = added_.at(playList->item(row)->data(kPlayRole).toInt()).file;
        if (!held.isEmpty() && key(held) == wanted)
            return true;
    }
    return false;
}

void PlaybookDialog::removePlay()
{
    const int row = playList->currentRow();
    if (row < 0)
        return;
    delete playList->takeItem(row);
    updateButtons();
}

void PlaybookDialog::moveCurrent(int by)
{
    const int row = playList->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= playList->count())
        return;
    QListWidgetItem *item = playList->takeItem(row);
    playList->insertItem(to, item);
    playList->setCurrentRow(to);
    updateButtons();
}

void PlaybookDialog::movePlayUp()
{
    moveCurrent(-1);
}

void PlaybookDialog::movePlayDown()
{
    moveCurrent(1);
}

void PlaybookDialog::updateButtons()
{
    const int row = playList->currentRow();
    const bool any = playList->count() > 0;
    removeButton->setEnabled(any);
    exportButton->setEnabled(any);
    librarySelectionButton->setEnabled(!librarySelection_.isEmpty());
    upButton->setEnabled(row > 0);
    downButton->setEnabled(row >= 0 && row < playList->count() - 1);
}
