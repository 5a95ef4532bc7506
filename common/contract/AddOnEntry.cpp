#include "common/contract/AddOnEntry.h"

#include "common/contract/ActionControl.h"
#include "common/contract/EntryPlistReading.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(AddOnEntry, platform::Object)

std::shared_ptr<platform::Bundle> AddOnEntry::entryBundle() const
{
    return platform::Bundle::bundleForClass(className());
}

QString AddOnEntry::addOnName() const
{
    // Fixed once: the class's bundle does not move while its code is loaded.
    std::call_once(m_nameOnce, [this] {
        if (const auto bundle = entryBundle())
            m_addOnName = QFileInfo(QFileInfo(bundle->bundlePath()).absolutePath()).fileName();
    });
    return m_addOnName;
}

std::optional<QVariantMap> AddOnEntry::readEntryPlist() const
{
    // Read once: the host asks for the entry data and the action controls several times at
    // start, and a bundle's resources do not change while its code is loaded.
    std::call_once(m_plistOnce, [this] {
        const auto bundle = entryBundle();
        const QString name = addOnName();
        const QString path = bundle && !name.isEmpty() ? bundle->pathForResource(name, QStringLiteral("plist")) : QString();
        if (!path.isEmpty())
            m_plist = platform::PropertyList::readDictionaryFile(path);
    });
    return m_plist;
}

std::optional<QVariantMap> AddOnEntry::getAddOnEntryData()
{
    const auto plist = readEntryPlist();
    if (!plist || !plist->contains(QStringLiteral("AddOnEntryData")))
        return std::nullopt;
    return QVariantMap { { QStringLiteral("AddOnEntryData"), plist->value(QStringLiteral("AddOnEntryData")) } };
}

QImage AddOnEntry::getAddOnEntryImageResource(const QString& name)
{
    if (name.isEmpty())
        return {};
    const auto bundle = entryBundle();
    if (!bundle)
        return {};
    const QString path = bundle->pathForResource(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

QList<std::shared_ptr<ActionControl>> AddOnEntry::getActionControls()
{
    return {};
}

QList<std::shared_ptr<ActionControl>> AddOnEntry::getActionControlsWithClassName(const QString& className)
{
    if (className.isEmpty())
        return {};
    const auto plist = readEntryPlist();
    if (!plist)
        return {};
    const QVariantList items = entryplist::list(*plist, QStringLiteral("ActionControls"));
    if (items.isEmpty() || !platform::ClassRegistry::classExists(className))
        return {};
    QList<std::shared_ptr<ActionControl>> controls;
    for (const QVariant& item : items) {
        std::unique_ptr<platform::Object> object = platform::ClassRegistry::create(className);
        // Only an ActionControl can be filled from an item; any other object is dropped.
        auto* control = dynamic_cast<ActionControl*>(object.get());
        if (!control)
            continue;
        object.release();
        std::shared_ptr<ActionControl> kept(control);
        // An item without "ActionControl" still gives a control, one without attributes.
        kept->makeAttributesWithDictionary(entryplist::item(item));
        controls.append(std::move(kept));
    }
    return controls;
}

QList<std::shared_ptr<ActionControl>>
AddOnEntry::getActionControlsFromPlist(const QString& plistName, const std::function<std::shared_ptr<ActionControl>()>& make)
{
    const auto bundle = entryBundle();
    if (!bundle || plistName.isEmpty() || !make)
        return {};
    std::optional<QVariantMap> plist;
    // The entry plist itself is read once (the entry data came from it already).
    if (plistName == addOnName()) {
        plist = readEntryPlist();
    } else {
        const QString path = bundle->pathForResource(plistName, QStringLiteral("plist"));
        if (!path.isEmpty())
            plist = platform::PropertyList::readDictionaryFile(path);
    }
    if (!plist)
        return {};
    QList<std::shared_ptr<ActionControl>> controls;
    for (const QVariant& item : entryplist::list(*plist, QStringLiteral("ActionControls"))) {
        std::shared_ptr<ActionControl> control = make();
        if (!control)
            continue;
        control->makeAttributesWithDictionary(entryplist::item(item));
        controls.append(std::move(control));
    }
    return controls;
}
