/*
 * Keeps one process-wide paper table, read on the first lookup and shared by all callers under a
 * lock. Every search by name, ID or print mode starts from paperSizeList, so each follows the same
 * life cycle: loaded on demand, replaced by reload, gone after termination. The instance methods
 * only forward to the static ones.
 */
#include "printplugin/paper/GXPaperSizeResources.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QCoreApplication>

#include <mutex>
#include <optional>

LUMENO_REGISTER_CLASS(GXPaperSizeResources, platform::Object)

namespace {

// Guards both variables below. It is not recursive, so code holding it, load() included, must not
// call paperSizeList().
std::mutex g_lock;
// No value means not read yet. An empty list is a finished read that found nothing, and is not
// tried again until reload().
std::optional<GXPaperSizeResources::PaperSizes> g_sizes;
bool g_terminated = false;

GXPaperSizeResources::PaperSizes load()
{
    GXPaperSizeResources::PaperSizes sizes;
    const QString path = PrintHelperBundle::pathForResource(QStringLiteral("PaperSizeInfo"), QStringLiteral("plist"));
    const std::optional<QVariant> root = path.isEmpty() ? std::nullopt : platform::PropertyList::readFile(path);
    if (!root)
        return sizes;
    for (const QVariant& item : root->toList()) {
        // An item that is no map, or lacks a key, still becomes an entry, with zeros or an empty
        // string for what is absent.
        const QVariantMap entry = item.toMap();
        sizes.append(std::make_shared<GXPaperSize>(
            LengthUnitConverter(entry.value(QStringLiteral("width")).toDouble(), LengthUnitConverter::kMM100),
            LengthUnitConverter(entry.value(QStringLiteral("height")).toDouble(), LengthUnitConverter::kMM100),
            entry.value(QStringLiteral("paperName")).toString(), quint32(entry.value(QStringLiteral("itemID")).toULongLong())));
    }
    return sizes;
}

} // namespace

GXPaperSizeResources::PaperSizes GXPaperSizeResources::paperSizeList()
{
    std::lock_guard guard(g_lock);
    // Tested before loading; otherwise a late lookup during shutdown would read the released table
    // in again.
    if (g_terminated)
        return {};
    if (!g_sizes) {
        g_sizes = load();
        // connect needs an application object as its sender. The slot runs when the application
        // quits, after this call has let go of the lock it takes itself.
        if (QCoreApplication::instance()) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { GXPaperSizeResources::applicationWillTerminate(); });
        }
    }
    // The list is copied under the lock, so a caller can walk it while reload() swaps the table.
    // The entries are shared, though: a setter called on one shows in every copy.
    return *g_sizes;
}

void GXPaperSizeResources::reload()
{
    std::lock_guard guard(g_lock);
    // Lifts the termination too, so lookups find sizes again. Lists handed out earlier keep their
    // old entries alive through the shared pointers.
    g_terminated = false;
    g_sizes = load();
}

void GXPaperSizeResources::applicationWillTerminate()
{
    std::lock_guard guard(g_lock);
    g_terminated = true;
    g_sizes.reset();
}

// The names must match the table's paperName exactly, case included. "Post", "L", "2L" and
// "BusinessCard" are only in the Japanese list; "Letter", "Ledger" and "5x7" only in the other.
QStringList GXPaperSizeResources::imagePrintPaperNames(bool japan)
{
    static const QStringList jp {
        "A4", "A3", "Post", "A3_Plus", "L", "2L", "4x6", "BusinessCard", "CreditCard", "_A4_Fine_Art", "_A3_Fine_Art",
        "_A3_Plus_Fine_Art", "14x17", "10x12", "8x10", "A4_FineArt", "A3_FineArt", "A3_Plus_FineArt", "_A4_Art_35",
        "_A3_Art_35", "_A3_Plus_Art_35", "_A4_Art_30", "_A3_Art_30", "_A3_Plus_Art_30"};
    static const QStringList others {
        "A4", "A3", "Letter", "Ledger", "A3_Plus", "4x6", "5x7", "CreditCard", "_A4_Fine_Art", "_A3_Fine_Art",
        "_A3_Plus_Fine_Art", "_Letter_Fine_Art", "14x17", "10x12", "8x10", "A4_FineArt", "A3_FineArt", "Letter_FineArt",
        "A3_Plus_FineArt", "_A4_Art_35", "_A3_Art_35", "_Letter_Art_35", "_A3_Plus_Art_35", "_A4_Art_30", "_A3_Art_30",
        "_Letter_Art_30", "_A3_Plus_Art_30", "_Ledger_Art_30"};
    return japan ? jp : others;
}

// Filters the table rather than walking the names, so the result keeps the table's order, and a
// regional name the table lacks is simply left out.
GXPaperSizeResources::PaperSizes GXPaperSizeResources::paperSizesByPrintMode(int printMode)
{
    const PaperSizes all = paperSizeList();
    if (printMode != 0)
        return all;
    const QStringList names = imagePrintPaperNames(PrintDialogUtility::isLangJapanese());
    PaperSizes offered;
    for (const std::shared_ptr<GXPaperSize>& size : all) {
        if (names.contains(size->paperName()))
            offered.append(size);
    }
    return offered;
}

// The first entry wins if a name occurs twice. Null means an unknown name, an empty table or a
// lookup after termination.
std::shared_ptr<GXPaperSize> GXPaperSizeResources::paperSizeForPaperName(const QString& paperName)
{
    for (const std::shared_ptr<GXPaperSize>& size : paperSizeList()) {
        if (size->paperName() == paperName)
            return size;
    }
    return nullptr;
}

// Searches the whole table, not just the regional list, so an ID is found even if image printing
// does not offer its size.
std::shared_ptr<GXPaperSize> GXPaperSizeResources::paperSizeForItemID(quint32 itemID)
{
    for (const std::shared_ptr<GXPaperSize>& size : paperSizeList()) {
        if (size->itemID() == itemID)
            return size;
    }
    return nullptr;
}

bool GXPaperSizeResources::isContainWithPaperName(const QString& paperName)
{
    return paperSizeForPaperName(paperName) != nullptr;
}

bool GXPaperSizeResources::isContainWithItemID(quint32 itemID)
{
    return paperSizeForItemID(itemID) != nullptr;
}

QStringList GXPaperSizeResources::paperNames(int printMode) const
{
    QStringList names;
    for (const std::shared_ptr<GXPaperSize>& size : paperSizesByPrintMode(printMode))
        names.append(size->paperName());
    return names;
}

// Empty both for an unknown paper and for one without a localised name.
QString GXPaperSizeResources::localizedPaperName(const QString& paperName) const
{
    const std::shared_ptr<GXPaperSize> size = paperSizeForPaperName(paperName);
    return size ? size->displayName() : QString();
}

// An unknown name gives a default QSizeF, which is -1 x -1 and so invalid, not 0 x 0.
QSizeF GXPaperSizeResources::paperSizeMM100(const QString& paperName) const
{
    const std::shared_ptr<GXPaperSize> size = paperSizeForPaperName(paperName);
    return size ? QSizeF(size->width().MM100(), size->height().MM100()) : QSizeF();
}
