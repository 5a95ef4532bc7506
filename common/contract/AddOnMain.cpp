/*
 * Builds the main-bundle record from its dictionary and finds an offered class by scanning the
 * list in plist order.
 */
#include "common/contract/AddOnMain.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<AddOnMain> AddOnMain::initWithAddOnMain(const QVariantMap& dictionary)
{
    auto record = std::make_shared<AddOnMain>();
    record->m_addOnMainName = entryplist::string(dictionary, QStringLiteral("AddOnMainName"));
    // An item that is not a dictionary still appends a record, with empty fields.
    for (const QVariant& item : entryplist::list(dictionary, QStringLiteral("AddOnMainIFList")))
        record->m_addOnMainIFList.append(AddOnMainIF::initWithAddOnMainIF(entryplist::item(item)));
    return record;
}

QString AddOnMain::classNameForInterface(const QString& interfaceName) const
{
    for (const auto& entry : m_addOnMainIFList) {
        // compare() treats null and empty strings as equal, so the null test keeps a nameless
        // record from matching an empty argument. The first match wins.
        if (!entry->IF().isNull() && entry->IF().compare(interfaceName, Qt::CaseInsensitive) == 0)
            return entry->classIfName();
    }
    return {};
}
