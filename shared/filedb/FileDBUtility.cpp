/*
 * Runs file and folder operations through one path, perform: it checks the request, carries it out
 * on disk, and passes the names that were done to the catalog. The whole list is checked before
 * the disk is touched, so one refused name stops the entire request. The disk step returns a
 * FileRun, whose done list feeds the updateDB functions; these build full paths and call the
 * shared CORVEXHelper while a RegistrationPause is alive. A duplicate also needs a listing of the
 * destination from before the disk step, because its new names are found by comparing that with a
 * later listing.
 */
#include "shared/filedb/FileDBUtility.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/FileOperationInfo.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

namespace {

enum class Operation { Move, Copy, Destroy, Recycle, Duplicate };

// One item of an operation: the folder that holds it and its name there.
struct Item {
    // Kept as the caller gave it when a source is set, so it may end in a slash; joinPath cleans
    // it when a path is built.
    QString folder;
    // Passed isValidName, so joining it to the folder cannot lead outside that folder.
    QString name;
};

// Counted in UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are refused.
constexpr qsizetype kNameBytes = 255;

// Judges the form of the name only; whether the item exists is found out by the disk operation.
bool isValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name.toUtf8().size() <= kNameBytes;
}

// An absolute path with nothing to resolve: no ".", "..", empty or trailing components.
bool isCleanAbsolute(const QString& path)
{
    // cleanPath drops trailing and doubled slashes and resolves dots, so a path that comes back
    // unchanged had none of these. The size test keeps out "/" itself, which has no item name.
    return path.startsWith(QLatin1Char('/')) && path.size() > 1 && QDir::cleanPath(path) == path
        && !path.contains(QChar(0));
}

// Looser than isCleanAbsolute: "/lib/A/" passes here, because a folder is cleaned by joinPath
// before it becomes part of a catalog path.
bool isAbsoluteFolder(const QString& folder)
{
    return folder.startsWith(QLatin1Char('/')) && !folder.contains(QChar(0));
}

QString joinPath(const QString& folder, const QString& name)
{
    // With an empty source the names are already absolute paths, so they must come through
    // unchanged.
    if (folder.isEmpty())
        return name;
    const QString clean = QDir::cleanPath(folder);
    // The root already ends in a slash: "/" and "x" give "/x", while "/lib/" and "x" give
    // "/lib/x".
    return clean == QLatin1String("/") ? clean + name : clean + QLatin1Char('/') + name;
}

// Needed for destinations: a file given as "/lib/A/x.jpg" must land as "x.jpg" in the destination.
// A plain name is returned as it is.
QString leafName(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

// The items the names stand for; none when a name or folder is refused. Names may not
// climb out of their folder, whoever hands them over.
std::optional<std::vector<Item>> resolveItems(Operation op, const QString& source, const QString& destination,
                                              const QStringList& files)
{
    // Destroy and recycle pass with an empty destination, since nothing is placed there.
    const bool usesDestination = op == Operation::Move || op == Operation::Copy || op == Operation::Duplicate;
    if (usesDestination && !isAbsoluteFolder(destination))
        return std::nullopt;
    std::vector<Item> items;
    items.reserve(size_t(files.size()));
    // Each path is split at its last slash: "/lib/A/x.jpg" gives folder "/lib/A" and name "x.jpg".
    // The items keep the order of the list, which runFileOperation relies on to find the given
    // name by index.
    if (source.isEmpty()) {
        for (const QString& path : files) {
            if (!isCleanAbsolute(path))
                return std::nullopt;
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            const QString name = path.mid(slash + 1);
            if (!isValidName(name))
                return std::nullopt;
            // For "/x.jpg" the slash is at 0 and left(0) would give an empty folder, so the root
            // is written out.
            items.push_back(Item { slash == 0 ? QStringLiteral("/") : path.left(slash), name });
        }
        return items;
    }
    if (!isAbsoluteFolder(source))
        return std::nullopt;
    for (const QString& name : files) {
        if (!isValidName(name))
            return std::nullopt;
        items.push_back(Item { source, name });
    }
    return items;
}

// exists() follows a link and is false when its target is gone, so the link itself is tested too;
// a dangling link still counts as an item in place.
bool itemExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// What the file system did: the names (as given) of the items done, in order, and the error
// that stopped the rest.
struct FileRun {
    bool ok = true;
    int err = 0;
    // Holds the caller's own strings, not the split names, because the updateDB functions join
    // them with the source again.
    QStringList done;
};

// Expects items and files to match index by index, as resolveItems builds them. Stops at the first
// failure and returns what was done until then.
FileRun runFileOperation(Operation op, const QString& destination, const QStringList& files,
                         const std::vector<Item>& items)
{
    FileRun run;
    if (op == Operation::Recycle) {
        // The trash checks every item of a folder before it moves any, so folders go whole.
        size_t i = 0;
        while (i < items.size()) {
            size_t end = i;
            QStringList names;
            // Only neighbours are grouped: items from folders A, A, B, A make three calls, with
            // two, one and one names.
            while (end < items.size() && items[end].folder == items[i].folder)
                names << items[end++].name;
            int e = 0;
            const bool ok = FileUtility::filesRecycle(items[i].folder, destination, names, &e);
            for (size_t k = i; k < end; ++k) {
                // After a failed call the disk decides: an item that is no longer at its old path
                // counts as done, so its record does not outlive it.
                if (ok || !itemExists(joinPath(items[k].folder, items[k].name)))
                    run.done << files.at(qsizetype(k));
            }
            if (!ok) {
                run.ok = false;
                run.err = e;
                return run;
            }
            i = end;
        }
        return run;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        int e = 0;
        bool ok = false;
        switch (op) {
        case Operation::Move:
            ok = FileUtility::fileMove(item.folder, destination, item.name, &e);
            break;
        case Operation::Copy:
            ok = FileUtility::fileCopy(item.folder, destination, item.name, &e);
            break;
        case Operation::Destroy:
            ok = FileUtility::fileDestroy(item.folder, destination, item.name, &e);
            break;
        case Operation::Duplicate:
            ok = FileUtility::fileDuplicate(item.folder, destination, item.name, &e);
            break;
        case Operation::Recycle:
            break;
        }
        if (!ok) {
            run.ok = false;
            // A failure that left no number is reported as a permission error, because 0 in err
            // would read as success to the caller.
            run.err = e != 0 ? e : FileUtility::kErrPermission;
            return run;
        }
        run.done << files.at(qsizetype(i));
    }
    return run;
}

// Background registration stays paused while the catalog follows the file system.
class RegistrationPause {
public:
    explicit RegistrationPause(CORVEXHelper* helper)
        : m_helper(helper)
    {
        // Stop and start must stay balanced, so the pause is tied to a scope: the destructor
        // resumes registration on early returns as well. Copying is disabled because a second
        // object would start registration twice for one stop.
        m_helper->stopBackgroundRegistering();
    }
    ~RegistrationPause() { m_helper->startBackgroundRegistering(); }
    RegistrationPause(const RegistrationPause&) = delete;
    RegistrationPause& operator=(const RegistrationPause&) = delete;

private:
    // Not owned; the helper must outlive the pause.
    CORVEXHelper* m_helper;
};

std::shared_ptr<FileOperationInfo> pair(const QString& from, const QString& to)
{
    auto info = std::make_shared<FileOperationInfo>();
    info->setSourcePath(from);
    info->setDestinationPath(to);
    return info;
}

FileOperationInfoList pairsOf(const QString& source, const QString& destination, const QStringList& files)
{
    FileOperationInfoList pairs;
    pairs.reserve(size_t(files.size()));
    // Source paths use the name as given and destination paths only its last component, so
    // absolute names from several folders all map into the one destination.
    for (const QString& file : files)
        pairs.push_back(pair(joinPath(source, file), joinPath(destination, leafName(file))));
    return pairs;
}

// Callers may pass null when they do not want the catalog code.
void store(quint32* out, quint32 value)
{
    if (out)
        *out = value;
}

// The name's extension as the duplicate names keep it: after the last dot that does not
// begin the name.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 begins a hidden name and is no extension: ".hidden" gives an empty
    // string, "a.tar.gz" gives "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// Splits at the same dot as extensionOf, so that base, dot and extension make up the full name
// again.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Whether `candidate` is a name a duplicate of `name` gets: the name itself (a copy into
// another folder), or its base, the duplicate word, an optional counter and its extension.
bool isDuplicateNameOf(const QString& candidate, const QString& name)
{
    if (candidate == name)
        return true;
    const QString extension = extensionOf(name);
    // With " copy" as the duplicate word, "photo.jpg" gives the prefix "photo copy" and the suffix
    // ".jpg". In "photo copy 2.jpg" the part left between them is " 2".
    const QString prefix = withoutExtension(name) + FileUtility::duplicateNameString();
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // The size test makes sure that prefix and suffix do not overlap in a short candidate, so the
    // counter's length below cannot be negative.
    if (!candidate.startsWith(prefix) || !candidate.endsWith(suffix) || candidate.size() < prefix.size() + suffix.size())
        return false;
    const QString counter = candidate.mid(prefix.size(), candidate.size() - prefix.size() - suffix.size());
    if (counter.isEmpty())
        return true;
    // A counter is one space and at least one digit. "photo copy 2.jpg" passes, while "photo
    // copy2.jpg" and "photo copy of.jpg" are names of other files.
    if (counter.size() < 2 || counter.at(0) != QLatin1Char(' '))
        return false;
    for (qsizetype i = 1; i < counter.size(); ++i) {
        if (!counter.at(i).isDigit())
            return false;
    }
    return true;
}

void setErr(int* err, int value)
{
    if (err)
        *err = value;
}

// Chooses the catalog call for an operation. Recycle and destroy share one, since the record goes
// in both cases.
bool updateCatalog(Operation op, const QString& source, const QString& destination, const QStringList& done,
                   bool isDirectory, quint32* dbErr)
{
    switch (op) {
    case Operation::Move:
        return FileDBUtility::updateDBMove(source, destination, done, isDirectory, dbErr);
    case Operation::Copy:
        return FileDBUtility::updateDBCopy(source, destination, done, isDirectory, dbErr);
    case Operation::Destroy:
    case Operation::Recycle:
        return FileDBUtility::updateDBDelete(source, destination, done, isDirectory, dbErr);
    case Operation::Duplicate:
        // perform calls updateDBDuplicate itself, because that needs the earlier listing, which is
        // not passed here.
        break;
    }
    return false;
}

bool perform(Operation op, bool isDirectory, const QString& source, const QString& destination,
             const QStringList& files, int* err, quint32* dbErr)
{
    const std::optional<std::vector<Item>> items = resolveItems(op, source, destination, files);
    if (!items) {
        // Returns before any disk or catalog call, leaving dbErr as the caller set it.
        setErr(err, FileDBUtility::kErrInvalidArgument);
        return false;
    }
    // The copies are told apart from what was there by the destination's names before.
    std::optional<QStringList> before;
    if (op == Operation::Duplicate) {
        // Must be read before the operation runs; afterwards the new copies could not be told from
        // the old contents.
        before = GXHelper::contentsOfDirectoryAtPath(QDir::cleanPath(destination));
        if (!before)
            return false;
    }
    const FileRun run = runFileOperation(op, destination, files, *items);
    // Written before the catalog is told, so err describes the disk step alone, whatever the
    // catalog answers.
    setErr(err, run.ok ? 0 : run.err);
    // Items already done are told to the catalog even when a later one failed: a moved file
    // left at its old path in the catalog would lose its record at the next scan.
    if (!run.ok && run.done.isEmpty())
        return false;
    // dbErr is written only once a catalog update was tried. When the first item fails, the
    // function has returned above and the caller's value stays.
    quint32 code = 0;
    const bool updated = op == Operation::Duplicate
        ? FileDBUtility::updateDBDuplicate(source, destination, run.done, *before, isDirectory, &code)
        : updateCatalog(op, source, destination, run.done, isDirectory, &code);
    store(dbErr, code);
    return run.ok && updated;
}

} // namespace

// ---- Files -------------------------------------------------------------------------------

bool FileDBUtility::filesMove(const QString& source, const QString& destination, const QStringList& files, int* err,
                              quint32* dbErr)
{
    // The false marks the items as files. It affects only which catalog call is made, not the disk
    // operation.
    return perform(Operation::Move, false, source, destination, files, err, dbErr);
}

bool FileDBUtility::fileMove(const QString& source, const QString& destination, const QString& file, int* err,
                             quint32* dbErr)
{
    // The single form wraps its name in a list, so it goes through the same checks and reports as
    // the list form.
    return filesMove(source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::filesCopy(const QString& source, const QString& destination, const QStringList& files, int* err,
                              quint32* dbErr)
{
    return perform(Operation::Copy, false, source, destination, files, err, dbErr);
}

bool FileDBUtility::fileCopy(const QString& source, const QString& destination, const QString& file, int* err,
                             quint32* dbErr)
{
    return filesCopy(source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::filesDestroy(const QString& source, const QString& destination, const QStringList& files,
                                 int* err, quint32* dbErr)
{
    return perform(Operation::Destroy, false, source, destination, files, err, dbErr);
}

bool FileDBUtility::fileDestroy(const QString& source, const QString& destination, const QString& file, int* err,
                                quint32* dbErr)
{
    return filesDestroy(source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::filesRecycle(const QString& source, const QString& destination, const QStringList& files,
                                 int* err, quint32* dbErr)
{
    return perform(Operation::Recycle, false, source, destination, files, err, dbErr);
}

bool FileDBUtility::fileRecycle(const QString& source, const QString& destination, const QString& file, int* err,
                                quint32* dbErr)
{
    return filesRecycle(source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::filesDuplicate(const QString& source, const QString& destination, const QStringList& files,
                                   int* err, quint32* dbErr)
{
    return perform(Operation::Duplicate, false, source, destination, files, err, dbErr);
}

bool FileDBUtility::fileDuplicate(const QString& source, const QString& destination, const QString& file, int* err,
                                  quint32* dbErr)
{
    return filesDuplicate(source, destination, QStringList { file }, err, dbErr);
}

// ---- Folders -----------------------------------------------------------------------------

bool FileDBUtility::directoryMove(const QString& source, const QString& destination, const QString& file, int* err,
                                  quint32* dbErr)
{
    // The disk step is the same as for files; true selects the directory calls of the catalog,
    // which get the folder's path and not those of the files in it.
    return perform(Operation::Move, true, source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::directoryCopy(const QString& source, const QString& destination, const QString& file, int* err,
                                  quint32* dbErr)
{
    return perform(Operation::Copy, true, source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::directoryDestroy(const QString& source, const QString& destination, const QString& file,
                                     int* err, quint32* dbErr)
{
    return perform(Operation::Destroy, true, source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::directoryRecycle(const QString& source, const QString& destination, const QString& file,
                                     int* err, quint32* dbErr)
{
    return perform(Operation::Recycle, true, source, destination, QStringList { file }, err, dbErr);
}

bool FileDBUtility::directoryDuplicate(const QString& source, const QString& destination, const QString& file,
                                       int* err, quint32* dbErr)
{
    return perform(Operation::Duplicate, true, source, destination, QStringList { file }, err, dbErr);
}

// ---- Catalog updates ---------------------------------------------------------------------

bool FileDBUtility::updateDBMove(const QString& source, const QString& destination, const QStringList& files,
                                 bool isDirectory, quint32* err)
{
    store(err, 0);
    CORVEXHelper* helper = CORVEXHelper::instance();
    const RegistrationPause pause(helper);
    const FileOperationInfoList pairs = pairsOf(source, destination, files);
    // The catalog's code goes to err and does not change the answer, so a caller that needs to
    // know of a catalog failure must read err.
    store(err, isDirectory ? helper->moveDirectories(pairs) : helper->moveFiles(pairs));
    return true;
}

bool FileDBUtility::updateDBCopy(const QString& source, const QString& destination, const QStringList& files,
                                 bool isDirectory, quint32* err)
{
    store(err, 0);
    CORVEXHelper* helper = CORVEXHelper::instance();
    const RegistrationPause pause(helper);
    const FileOperationInfoList pairs = pairsOf(source, destination, files);
    store(err, isDirectory ? helper->copyDirectories(pairs) : helper->copyFiles(pairs));
    return true;
}

bool FileDBUtility::updateDBDelete(const QString& source, const QString&, const QStringList& files, bool isDirectory,
                                   quint32* err)
{
    store(err, 0);
    CORVEXHelper* helper = CORVEXHelper::instance();
    const RegistrationPause pause(helper);
    // A deletion has no second path, so plain full paths are passed instead of pairs.
    QStringList paths;
    for (const QString& file : files)
        paths << joinPath(source, file);
    store(err, isDirectory ? helper->deleteDirectories(paths) : helper->deleteFiles(paths));
    return true;
}

bool FileDBUtility::updateDBDuplicate(const QString& source, const QString& destination, const QStringList& files,
                                      const QStringList& orgFilePaths, bool isDirectory, quint32* err)
{
    store(err, 0);
    CORVEXHelper* helper = CORVEXHelper::instance();
    const RegistrationPause pause(helper);
    // Read after the copies were made; names missing from orgFilePaths are the candidates for new
    // copies. The pause is already active, so its destructor also covers the early returns from
    // here on.
    const std::optional<QStringList> after = GXHelper::contentsOfDirectoryAtPath(QDir::cleanPath(destination));
    if (!after)
        return false;
    QStringList fresh;
    for (const QString& name : *after) {
        if (!orgFilePaths.contains(name))
            fresh << name;
    }
    FileOperationInfoList pairs;
    for (const QString& file : files) {
        const QString name = leafName(file);
        qsizetype found = -1;
        // Takes the first candidate in listing order that fits the name.
        for (qsizetype j = 0; j < fresh.size() && found < 0; ++j) {
            if (isDuplicateNameOf(fresh.at(j), name))
                found = j;
        }
        // A single item may take a new name that does not follow the pattern. With several items
        // this would be a guess, so each needs a match of its own.
        if (found < 0 && files.size() == 1 && !fresh.isEmpty())
            found = 0;
        // The catalog is called only after the loop, so one item without a copy means that none of
        // the list is registered.
        if (found < 0)
            return false;
        pairs.push_back(pair(joinPath(source, file), joinPath(destination, fresh.at(found))));
        // A copy is used up once paired, so two items cannot both claim it.
        fresh.removeAt(found);
    }
    if (pairs.empty())
        return true;
    // To the catalog a duplicate is a copy under another name, so it goes through the same calls
    // as updateDBCopy.
    store(err, isDirectory ? helper->copyDirectories(pairs) : helper->copyFiles(pairs));
    return true;
}
