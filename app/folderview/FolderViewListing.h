// A folder as the folder view lists it before any of its grid objects is made: every entry of
// a supported kind with its catalog record, the date it sorts by, whether the listing found it
// readable and its sort key, read on a few threads; and the order of those entries for a sort
// type and direction. The view makes the objects of the first screenful from it at once and
// the rest afterwards, in that order.
#pragma once

#include "app/folderview/FolderViewOrder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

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
    };

    // The entries of `folder` (not its sub-folders) whose lower-cased extension is one of
    // `extensions`, in directory order, each looked up in the open catalog (when there is
    // one). An unreadable folder lists nothing.
    static FolderViewListing list(const QString& folder, const QStringList& extensions);

    // The entries' indexes in the folder view's order (FolderViewOrder::compare); equal
    // entries keep their listing order.
    void sort(int type, int direction);

    std::vector<Entry> entries;
    std::vector<qint32> order;
};
