/*
 * Runs the modal choosers and decides which paths they may hand back. chooseFolder and chooseFiles
 * build a FileChooserDialog, whose constructor already calls restrict, set its mode, call restrict
 * again and read the selection once exec returns Accepted. While the dialog runs, its accept asks
 * whyNotChosen, which like isOrdinaryFile rests on kindOf: stat tells the kind of file, statfs the
 * file system it lies on.
 */
#include "common/ui/FileChooser.h"

#include "common/ui/ChooserIconProvider.h"
#include "common/ui/FileChooserDialog.h"
#include "common/ui/UiText.h"
#include "common/util/FileUtility.h"
#include "common/util/SafeFileOperations.h"

#include "platform/core/StandardFolders.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

bool isFolder(const QString& path)
{
    // A relative path is refused, since it would be resolved against the process's current
    // directory.
    return QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

// Asks for a name and makes that folder in the folder the chooser shows, then shows it.
void makeFolderIn(QFileDialog* dialog)
{
    const QString base = uitext::text(QStringLiteral("FileChooserNewFolderName"));
    const QString parent = dialog->directory().absolutePath();
    QString proposal = base;
    // With the base name and "base 2" taken, the proposal is "base 3". The search ends at 999, so
    // the last proposal may exist already; the checks on the entered name catch that.
    for (int n = 2; QFileInfo::exists(parent + QLatin1Char('/') + proposal) && n < 1000; ++n)
        proposal = QStringLiteral("%1 %2").arg(base).arg(n);
    bool ok = false;
    // The title reuses the button's text without its ellipsis (U+2026).
    const QString name = QInputDialog::getText(dialog, uitext::text(QStringLiteral("FileChooserNewFolder")).remove(QChar(0x2026)),
                                               uitext::text(QStringLiteral("FileChooserNewFolderPrompt")), QLineEdit::Normal,
                                               proposal, &ok).trimmed();
    if (!ok || name.isEmpty())
        return;
    const QString path = parent + QLatin1Char('/') + name;
    int error = 0;
    // The length counts UTF-8 bytes, not characters: 128 two-byte letters make 256 and are
    // refused. The link test is needed beside exists, which follows links and so reports a
    // dangling one as absent.
    if (!FileUtility::isValidFileName(name) || name.toUtf8().size() > 255)
        error = EINVAL;
    else if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        error = EEXIST;
    else
        SafeFileOperations::makeFolder(path, false, -1, &error);
    if (error != 0) {
        // Both values go into one arg call, so a "%2" typed in the name is not taken for a
        // placeholder.
        QMessageBox::warning(dialog, QString(),
                             uitext::text(QStringLiteral("FileChooserNewFolderFailed")).arg(name, QString::fromLocal8Bit(std::strerror(error))));
        return;
    }
    dialog->setDirectory(path);
}

} // namespace

void FileChooser::restrict(QFileDialog* dialog, bool mayCreateFolders)
{
    // This comes first because the child widgets looked up below belong to Qt's own dialog; a
    // native one does not have them.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ReadOnly, true);
    // Icons and kinds from the listing alone: no file is opened to show it.
    dialog->setIconProvider(ChooserIconProvider::shared());
    // The folder and kind pop-ups are read by their labels, which are not tied to them.
    const std::pair<const char*, const char*> labelled[] = { { "lookInCombo", "lookInLabel" }, { "fileTypeCombo", "fileTypeLabel" } };
    for (const auto& [combo, label] : labelled) {
        auto* box = dialog->findChild<QComboBox*>(QLatin1String(combo));
        auto* text = dialog->findChild<QLabel*>(QLatin1String(label));
        if (box && text && !text->buddy())
            text->setBuddy(box);
    }
    // restrict may run more than once on a dialog, so the object name keeps a later call from
    // adding a second button. A later call without the flag leaves an existing button in place.
    if (!mayCreateFolders || dialog->findChild<QPushButton*>(QStringLiteral("chooserNewFolderButton")))
        return;
    auto* button = new QPushButton(uitext::text(QStringLiteral("FileChooserNewFolder")), dialog);
    button->setObjectName(QStringLiteral("chooserNewFolderButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
    // this one instead of confirming the choice.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { makeFolderIn(dialog); });
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->addButton(button, QDialogButtonBox::ActionRole);
    else if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(button, grid->rowCount(), 0);
}

namespace {

enum class Kind { Missing, Ordinary, Folder, Pipe, Device, Socket, System };

// What the path names, after links.
Kind kindOf(const QString& path)
{
    // The stat call follows links and does not open the file, so a pipe cannot block it. Missing
    // stands for every failure of it, such as a dangling link or a folder that may not be
    // searched.
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return Kind::Missing;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISFIFO(st.st_mode))
        return Kind::Pipe;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Kind::Device;
    if (S_ISSOCK(st.st_mode))
        return Kind::Socket;
    if (!S_ISREG(st.st_mode))
        return Kind::System;
    // The mode bits are not enough: entries such as /proc/kmsg report themselves as regular files,
    // and only the file system they lie on tells them apart.
    struct statfs fs;
    if (::statfs(native.constData(), &fs) != 0)
        return Kind::Missing;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
        return Kind::System;
    default:
        // File systems not listed above count as ordinary, network mounts and tmpfs among them.
        return Kind::Ordinary;
    }
}

} // namespace

// Not the opposite of whyNotChosen: a folder or a missing path is false here, yet gets no refusal
// text there.
bool FileChooser::isOrdinaryFile(const QString& path)
{
    return kindOf(path) == Kind::Ordinary;
}

QString FileChooser::whyNotChosen(const QString& path)
{
    QString kind;
    switch (kindOf(path)) {
    case Kind::Missing:
    case Kind::Ordinary:
    case Kind::Folder:
        return {};
    case Kind::Pipe:
        kind = QStringLiteral("FileChooserKindPipe");
        break;
    case Kind::Device:
        kind = QStringLiteral("FileChooserKindDevice");
        break;
    case Kind::Socket:
        kind = QStringLiteral("FileChooserKindSocket");
        break;
    case Kind::System:
        kind = QStringLiteral("FileChooserKindSystem");
        break;
    }
    return uitext::text(QStringLiteral("FileChooserNotAFile")).arg(QFileInfo(path).fileName(), uitext::text(kind));
}

QString FileChooser::startFolder(const QString& start)
{
    // The cleaned form drops a trailing slash and resolves dots by text: "/a/b/../c/" becomes
    // "/a/c".
    if (isFolder(start))
        return QDir::cleanPath(start);
    const QString pictures = platform::StandardFolders::picturesFolder();
    return isFolder(pictures) ? pictures : platform::StandardFolders::homeFolder();
}

QString FileChooser::chooseFolder(QWidget* parent, const QString& title, const QString& start, bool mayCreateFolders,
                                  const QString& objectName, const std::function<void(QWidget*)>& look)
{
    FileChooserDialog panel(parent, title, startFolder(start));
    if (!objectName.isEmpty())
        panel.setObjectName(objectName);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    // The constructor's call made no folder button; this one adds it if allowed. It comes before
    // look, so that the button is there when the caller dresses the panel.
    restrict(&panel, mayCreateFolders);
    if (look)
        look(&panel);
    if (panel.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = panel.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.first());
}

QStringList FileChooser::chooseFiles(QWidget* parent, const QString& title, const QString& start, const QString& nameFilter,
                                     bool multiple)
{
    FileChooserDialog panel(parent, title, startFolder(start));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!nameFilter.isEmpty())
        panel.setNameFilter(nameFilter);
    restrict(&panel);
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedFiles();
}
