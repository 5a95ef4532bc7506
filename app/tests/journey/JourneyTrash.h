// The desktop's Trash as the desktop reads it (the freedesktop.org Trash layout): an item in
// files/ is listed and can be put back only through its information file in info/, whose Path=
// names the place it came from (absolute in the home's trash, from the volume's top in a
// volume's), percent-encoded, and whose DeletionDate says when, in local time. The journeys
// check what the program left there and put items back as a file manager does.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace journey {

struct TrashEntry {
    // The item in files/.
    QString file;
    // Its information file; empty when it has none.
    QString infoFile;
    // Path= as written, and decoded.
    QByteArray writtenPath;
    QString path;
    QDateTime deletionDate;
};

// Every item of a trash folder ("…/Trash", "…/.Trash-1000") with what its information file says.
QList<TrashEntry> trashEntries(const QString& trash);

// The item of `trash` that came from `recordedPath` (as that trash records it) at or after
// `since`: its information file's Path= is `recordedPath` percent-encoded (nothing but
// unreserved characters, "/" and %XX escapes), its DeletionDate lies between `since` and now, and
// the item it names is in files/. Throws JourneyError saying what is missing or wrong.
TrashEntry trashedFrom(const QString& trash, const QString& recordedPath, const QDateTime& since);

// Puts the item back where its information file says, as a file manager's Restore does: the
// item moves back (within the volume), the information file goes. `top` is the volume's top for
// a volume's trash, empty for the home's. Throws JourneyError when it cannot.
void putBack(const TrashEntry& entry, const QString& top = {});

} // namespace journey
