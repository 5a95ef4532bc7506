// The program's file and folder choosers. A chooser chooses: it is Qt's own dialog (a
// desktop's dialog may delete and rename) and read-only, so that neither its Delete key nor its
// context menu can delete, rename or drop anything; every deletion in the program goes through
// its own Move to Trash. Where the user may make a folder to choose, the chooser has a button
// that makes one and nothing else. A chooser never reads a file to show it (ChooserIconProvider),
// and a chooser of files hands back only ordinary files (FileChooserDialog).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

class FileChooser {
public:
    FileChooser() = delete;

    // Makes a dialog set up by its caller a chooser as above.
    static void restrict(QFileDialog* dialog, bool mayCreateFolders = false);
    // Whether the path names an ordinary file (after links) on a file system of files: not a
    // FIFO, socket or device, nor an entry of the kernel's pseudo file systems (/proc, /sys),
    // whose reads may never end.
    static bool isOrdinaryFile(const QString& path);
    // Why a chooser of files refuses the path, empty when it does not: an ordinary file is
    // chosen, a folder is entered and what does not exist is Qt's to tell; anything else is
    // named by its kind (a pipe, a device, a socket, a file of /proc or /sys).
    static QString whyNotChosen(const QString& path);
    // The folder a chooser opens in: `start` when it names an existing folder by an absolute
    // path, else the Pictures folder, else the home folder.
    static QString startFolder(const QString& start);
    // One existing folder, empty when none was chosen; `look` dresses the chooser first.
    static QString chooseFolder(QWidget* parent, const QString& title, const QString& start, bool mayCreateFolders,
                                const QString& objectName = {}, const std::function<void(QWidget*)>& look = {});
    // Existing files (one unless `multiple`) that match the name filter ("PDF (*.pdf)"), none
    // when the chooser was cancelled.
    static QStringList chooseFiles(QWidget* parent, const QString& title, const QString& start,
                                   const QString& nameFilter, bool multiple);
};
