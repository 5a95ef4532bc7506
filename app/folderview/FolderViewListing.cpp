#include "app/folderview/FolderViewListing.h"

#include "app/folderview/FolderViewItemInfo.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/util/FileUtility.h"
#include "common/util/ParallelRanges.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Entries per thread below which a folder is listed on the calling thread alone.
constexpr qsizetype kPerThread = 2048;

// Whether the raw name's extension, ignoring ASCII case, is one of the lower-cased `wanted`.
bool hasExtension(const char* name, const std::vector<std::string>& wanted)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    const size_t length = std::strlen(dot + 1);
    for (const std::string& extension : wanted) {
        if (extension.size() == length && strncasecmp(dot + 1, extension.data(), length) == 0)
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<FolderViewItemInfo> FolderViewListing::objectOf(const Entry& entry)
{
    auto item = std::make_shared<FolderViewItemInfo>(entry.path, entry.date, entry.key);
    item->setRating(entry.rating);
    item->setExistsDB(entry.existsDB);
    item->setKeptUnsupported(entry.keptUnsupported);
    // The listing has just found the file there and readable, and has its name: the grid
    // need not look again.
    if (entry.readable) {
        quint32 known = GXThumbnailCollectionViewItemObject::CheckExists | GXThumbnailCollectionViewItemObject::CheckReadable;
        if (!FileUtility::isHiddenFileAtPath(entry.path))
            known |= GXThumbnailCollectionViewItemObject::CheckNotHidden;
        item->setCanAddObjectCheckFlags(item->canAddObjectCheckFlags() & ~known);
    }
    return item;
}

FolderViewListing FolderViewListing::list(const QString& folder, const QStringList& extensions, qsizetype objectsUpTo)
{
    std::vector<std::string> wanted;
    for (const QString& extension : extensions)
        wanted.push_back(extension.toLower().toStdString());
    const QList<FileUtility::FolderEntry> found
        = FileUtility::nonFolderEntriesOf(folder, [&wanted](const char* name) { return hasExtension(name, wanted); });
    FolderViewListing listing;
    listing.entries.resize(size_t(found.size()));
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (catalog && !catalog->isCatalogOpen())
        catalog = nullptr;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // The folder's records in one look-up by the folder, found by name; a failed look-up
    // leaves the files without records.
    QHash<QString, CorvexObjectPtr> records;
    if (catalog && catalog->getFileObjectsInFolder(folder, &records) != 0)
        records.clear();
    const bool withObjects = found.size() <= objectsUpTo;
    parallelranges::run(found.size(), kPerThread, [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            Entry& entry = listing.entries[size_t(i)];
            const QString& name = found[i].name;
            // In one allocation: a sum of the two would count the folder's one prefix up and
            // down on every thread at once.
            entry.path = DBHelperUtility::filePathInFolder(prefix, name);
            entry.readable = found[i].readableFile;
            const auto record = records.isEmpty() ? records.cend() : records.constFind(name);
            bool recorded = false;
            if (record != records.cend() && *record) {
                const CorvexFileObject::ListingFields fields = CorvexFileObject::listingFieldsOf(**record);
                recorded = fields.isFile;
                if (recorded) {
                    entry.existsDB = true;
                    entry.rating = fields.rating;
                    entry.keptUnsupported = FolderViewItemInfo::isKeptUnsupportedType(fields.fileType);
                    entry.date = fields.updated;
                }
            }
            if (!recorded && found[i].modifiedMs >= 0) {
                // The instant is what is compared and kept; no local time is worked out for it.
                entry.date = QDateTime::fromMSecsSinceEpoch(found[i].modifiedMs, Qt::UTC);
            }
            // The previous entry's extension is most often this one's too, and is shared.
            entry.key = FolderViewOrder::keyOf(entry.path, entry.date, i > from ? &listing.entries[size_t(i - 1)].key : nullptr);
            if (withObjects)
                entry.object = objectOf(entry);
        }
    });
    return listing;
}

namespace {

// What the sort compares of an entry, side by side with the others: the date and the first
// characters of the name's collation key inline, so that most comparisons read no further
// than the array (the keys themselves lie all over the heap, and a sort that followed them
// waited on memory for most of its time). The inline characters are packed four to a word,
// the first highest, so that three integer comparisons order them as the characters would.
struct SortItem {
    static constexpr int kInline = 12;
    qint64 date = 0;
    quint64 prefix[kInline / 4] {};
    qint32 index = 0;
    quint8 length = 0; // characters inline
    bool hasDate = false;
    bool plain = false; // a non-empty name with a collation key
    bool truncated = false; // the key is longer than what is inline
};

SortItem sortItemOf(const FolderViewOrder::Key& key, qint32 index)
{
    SortItem item;
    item.index = index;
    item.date = key.date;
    item.hasDate = key.hasDate;
    item.plain = !key.baseName.isEmpty() && !key.collatedBaseName.isNull();
    const qsizetype size = key.collatedBaseName.size();
    item.length = quint8(std::min<qsizetype>(size, SortItem::kInline));
    item.truncated = size > SortItem::kInline;
    const char16_t* text = reinterpret_cast<const char16_t*>(key.collatedBaseName.constData());
    for (int i = 0; i < item.length; ++i)
        item.prefix[i / 4] |= quint64(text[i]) << (16 * (3 - i % 4));
    return item;
}

// The inline part's verdict on two plain names: -1 or 1, or 0 when only the whole keys can
// tell. Past the shorter's characters its words hold zeros: where the longer differs there,
// the shorter, whole inline, is a prefix of it and comes first, as its key does.
int comparePrefixes(const SortItem& a, const SortItem& b)
{
    for (int w = 0; w < SortItem::kInline / 4; ++w) {
        if (a.prefix[w] != b.prefix[w])
            return a.prefix[w] < b.prefix[w] ? -1 : 1;
    }
    if (a.truncated || b.truncated || a.length == b.length)
        return 0;
    return a.length < b.length ? -1 : 1;
}

} // namespace

void FolderViewListing::sort(int type, int direction)
{
    std::vector<SortItem> items(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        items[i] = sortItemOf(entries[i].key, qint32(i));
    std::stable_sort(items.begin(), items.end(), [this, type, direction](const SortItem& a, const SortItem& b) {
        // Date and name order decided inline; kind order, equal names and long keys by the keys.
        if (type == FolderViewOrder::kDate || type == FolderViewOrder::kName) {
            int result = 0;
            if (type == FolderViewOrder::kDate && a.hasDate && b.hasDate && a.date != b.date)
                result = a.date < b.date ? -1 : 1;
            else if (a.plain && b.plain)
                result = comparePrefixes(a, b);
            if (result != 0)
                return (direction == FolderViewOrder::kDescending ? -result : result) < 0;
        }
        return FolderViewOrder::compare(entries[size_t(a.index)].key, entries[size_t(b.index)].key, type, direction) < 0;
    });
    order.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
}
