// A folder as the folder view lists it: every entry of a supported kind with its catalog
// record, the date it sorts by, whether the listing found it readable and its sort key, read
// on a few threads (and, for a folder small enough to go into the grid at once, its grid
// object, made on the same threads); and the order of those entries for a sort type and
// direction. The view makes the objects of a larger folder's first screenful from it at once
// and the rest afterwards, in that order.
#pragma once

#include "app/folderview/FolderViewOrder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FolderViewItemInfo;

class FolderViewListing {
public:
    struct Entry {
        QString path;
        // The catalog has a record of the file; its rating.
        bool existsDB = false;
        int rating = 0;
        // The record's date, else the file's modification date; invalid when neither is known.
        QDateTime date;
        // A regular file this user may read, as the listing found it.
        bool readable = false;
        FolderViewOrder::Key key;
        // The record keeps the file as unsupported (its content could not be taken).
        bool keptUnsupported = false;
        // Its grid object, when the listing made them.
        std::shared_ptr<FolderViewItemInfo> object {};
    };

    // The grid object of an entry, with what the listing found of it; any thread.
    static std::shared_ptr<FolderViewItemInfo> objectOf(const Entry& entry);

    // The entries of `folder` (not its sub-folders) whose lower-cased extension is one of
    // `extensions`, in directory order, each looked up in the open catalog (when there is
    // one). An unreadable folder lists nothing. A folder of at most `objectsUpTo` entries has
    // their grid objects made too.
    static FolderViewListing list(const QString& folder, const QStringList& extensions, qsizetype objectsUpTo = 0);
    bool hasObjects() const { return !entries.empty() && entries.front().object; }

    // The entries' indexes in the folder view's order (FolderViewOrder::compare); equal
    // entries keep their listing order.
    void sort(int type, int direction);

    std::vector<Entry> entries;
    std::vector<qint32> order;
};
