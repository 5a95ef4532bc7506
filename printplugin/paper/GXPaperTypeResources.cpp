/*
 * Loads two property lists on first use, keeps them in one process-wide value behind a mutex, and
 * answers lookups by scanning them from the front. Queries reach the data through tables(), which
 * hands back a copy, so the scans themselves run without the lock. Once applicationWillTerminate()
 * has run, lookups find empty tables until reload() reads the lists again.
 */
#include "printplugin/paper/GXPaperTypeResources.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "platform/core/PropertyList.h"

#include <QCoreApplication>

#include <mutex>
#include <optional>

namespace {

struct Tables {
    GXPaperTypeResources::PaperTypes types;
    QVariantList bySize;
};

std::mutex g_lock;
std::optional<Tables> g_tables;
// Tells "dropped at quit" from "not loaded yet", so that a late query does not read the lists
// again. reload() is what clears it.
bool g_terminated = false;

QVariantList readArray(const QString& name)
{
    const QString path = PrintHelperBundle::pathForResource(name, QStringLiteral("plist"));
    const std::optional<QVariant> root = path.isEmpty() ? std::nullopt : platform::PropertyList::readFile(path);
    // A missing path, an unreadable list and a root that does not convert to a list all end as an
    // empty list.
    return root ? root->toList() : QVariantList();
}

Tables load()
{
    Tables tables;
    for (const QVariant& item : readArray(QStringLiteral("PaperTypeInfo"))) {
        const QVariantMap entry = item.toMap();
        tables.types.append(std::make_shared<GXPaperType>(entry.value(QStringLiteral("groupName")).toString(),
                                                          entry.value(QStringLiteral("paperType")).toString(),
                                                          quint32(entry.value(QStringLiteral("itemID")).toULongLong())));
    }
    tables.bySize = readArray(PrintDialogUtility::isLangJapanese() ? QStringLiteral("PaperTypesByPaperSize_JP")
                                                                     : QStringLiteral("PaperTypesByPaperSize_NonJP"));
    return tables;
}

// Returns by value: the copy is made while the lock is held, so a caller can go on iterating while
// another thread reloads or drops the tables. Qt's lists share their data, so the copy is cheap.
Tables tables()
{
    std::lock_guard guard(g_lock);
    if (g_terminated)
        return {};
    if (!g_tables) {
        // The lock is held during the load and std::mutex is not recursive, so nothing that load()
        // calls may query these tables.
        g_tables = load();
        if (QCoreApplication::instance()) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { GXPaperTypeResources::applicationWillTerminate(); });
        }
    }
    return *g_tables;
}

} // namespace

GXPaperTypeResources::PaperTypes GXPaperTypeResources::paperTypeList()
{
    return tables().types;
}

void GXPaperTypeResources::reload()
{
    std::lock_guard guard(g_lock);
    g_terminated = false;
    g_tables = load();
}

void GXPaperTypeResources::applicationWillTerminate()
{
    std::lock_guard guard(g_lock);
    g_terminated = true;
    g_tables.reset();
}

GXPaperTypeResources::PaperTypes GXPaperTypeResources::paperTypesForGroupName(const QString& groupName)
{
    PaperTypes found;
    for (const std::shared_ptr<GXPaperType>& type : paperTypeList()) {
        if (type->groupName() == groupName)
            found.append(type);
    }
    return found;
}

GXPaperTypeResources::PaperTypes GXPaperTypeResources::paperTypesForGroupNameList(const QStringList& groupNames)
{
    PaperTypes found;
    for (const QString& name : groupNames) {
        for (const std::shared_ptr<GXPaperType>& type : paperTypesForGroupName(name)) {
            // Compares pointers, not fields. A group named twice adds its entries once, while two
            // separate entries with equal fields both stay.
            if (!found.contains(type))
                found.append(type);
        }
    }
    return found;
}

int GXPaperTypeResources::countOf(const QString& groupName)
{
    return int(paperTypesForGroupName(groupName).size());
}

std::shared_ptr<GXPaperType> GXPaperTypeResources::paperTypeForItemID(quint32 itemID)
{
    for (const std::shared_ptr<GXPaperType>& type : paperTypeList()) {
        if (type->itemID() == itemID)
            return type;
    }
    return nullptr;
}

QList<quint32> GXPaperTypeResources::paperTypesByPaperSize(quint32 paperSizeID)
{
    for (const QVariant& item : tables().bySize) {
        const QVariantMap entry = item.toMap();
        // An entry without "paperSize" converts to 0 and so matches a query for 0.
        if (quint32(entry.value(QStringLiteral("paperSize")).toULongLong()) != paperSizeID)
            continue;
        QList<quint32> media;
        for (const QVariant& id : entry.value(QStringLiteral("paperTypes")).toList())
            media.append(quint32(id.toULongLong()));
        // The first match ends the search, even when its list is empty.
        return media;
    }
    return {};
}

bool GXPaperTypeResources::isContainWithGroupName(const QString& groupName)
{
    return countOf(groupName) > 0;
}

bool GXPaperTypeResources::isContainWithItemID(quint32 itemID)
{
    return paperTypeForItemID(itemID) != nullptr;
}
