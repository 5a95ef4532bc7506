// The file steps of saving a work as a whole: a new work folder is filled beside the old one
// (the files that the save does not write are hard links to the old ones, or copies where
// links are impossible), flushed to disk, and exchanged with the old folder in one step, so that a failure or a crash leaves either the old work or the new one, never a mix.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class WorkFolderWriter {
public:
    WorkFolderWriter() = delete;

    // A new private folder beside `target` ("<target>.saving-XXXXXX"); empty on failure.
    static QString makeStagingFolder(const QString& target);
    // Links (or copies) everything below `from` into `to`, leaving out the top-level names
    // in `except`; links are not followed.
    static bool linkTree(const QString& from, const QString& to, const QStringList& except);
    // A file that must not exist yet, mode 0600, on disk when this returns.
    static bool writeNewFile(const QString& path, const QByteArray& data);
    // Flushes the entries of the folder and of every folder below it.
    static bool flush(const QString& folder);
    // Puts `staging` in place of `target` at once (the old folder ends up at `staging` and is
    // removed); `target` may not exist yet.
    static bool replaceFolder(const QString& staging, const QString& target);
    static void removeFolder(const QString& folder);
};
