// The files of a project that are there but cannot be read: cut short by a crash, a full disk
// or a copy that stopped half way. The project's settings, its page sequence and the page
// documents the sequence names are checked. Opening such a project leaves out what they held
// and its next save writes them anew with less; so the user is told their names first, and a
// project opened anyway has them moved aside, as they are, into its "damaged" folder.
#pragma once

#include <QString>
#include <QStringList>

class DamagedProjectFiles {
public:
    DamagedProjectFiles() = delete;

    static inline const QString kFolderName = QStringLiteral("damaged");

    // Paths relative to the project folder ("work/ProjectSettings.plist"), in the order checked.
    static QStringList find(const QString& projectFolder);
    // Whether the work still has a page to show once the damaged files are gone: its page
    // sequence reads and names a page that reads.
    static bool leavesAPage(const QString& projectFolder, const QStringList& damaged);
    // Moves the files, with their relative paths, into a new folder below the project's
    // "damaged" folder named after the time; that folder, or empty when a move failed (then
    // every file is back in its place).
    static QString keepAside(const QString& projectFolder, const QStringList& files);
};
