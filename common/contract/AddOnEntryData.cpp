/*
 * Turns an entry plist's dictionary into a tree of records: plain strings and interface names are
 * read here, and each nested dictionary goes to the factory of its own record type. The values
 * pass through the entryplist helpers, so one of an unexpected type reads as missing and does not
 * fail the whole record. isAvailable() interprets the stored "Available" text on demand.
 */
#include "common/contract/AddOnEntryData.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<AddOnEntryData> AddOnEntryData::initWithAddOnEntryData(const std::optional<QVariantMap>& dictionary)
{
    if (!dictionary)
        return nullptr;
    auto record = std::make_shared<AddOnEntryData>();
    if (!entryplist::hasDictionary(*dictionary, QStringLiteral("AddOnEntryData")))
        return record;
    const QVariantMap data = entryplist::dictionary(*dictionary, QStringLiteral("AddOnEntryData"));
    record->m_formatVersion = entryplist::string(data, QStringLiteral("FormatVersion"));
    record->m_addOnID = entryplist::string(data, QStringLiteral("ID"));
    record->m_functionName = entryplist::string(data, QStringLiteral("FunctionName"));
    record->m_functionType = entryplist::string(data, QStringLiteral("FunctionType"));
    record->m_available = entryplist::string(data, QStringLiteral("Available"));
    // Items without a string under "IF" are skipped: [{"IF": "A"}, {"X": "B"}, {"IF": "C"}] gives
    // A, C.
    record->m_requiredBaseIF = entryplist::stringsOfItems(entryplist::list(data, QStringLiteral("RequiredBaseIF")),
                                                          QStringLiteral("IF"));
    // Tested first because AppAssociation's factory returns a record even for an empty dictionary,
    // which would hide that the section is missing.
    if (entryplist::hasDictionary(data, QStringLiteral("AppAssociation")))
        record->m_appAssociation
            = AppAssociation::initWithAppAssociation(entryplist::dictionary(data, QStringLiteral("AppAssociation")));
    if (entryplist::hasDictionary(data, QStringLiteral("AddOnMain")))
        record->m_addOnMain = AddOnMain::initWithAddOnMain(entryplist::dictionary(data, QStringLiteral("AddOnMain")));
    if (entryplist::hasDictionary(data, QStringLiteral("UnitAssociation")))
        record->m_unitAssociation
            = UnitAssociation::initWithUnitAssociation(entryplist::dictionary(data, QStringLiteral("UnitAssociation")));
    return record;
}

bool AddOnEntryData::isAvailable() const
{
    // Null means the key was missing or its value was not a string. An empty string is not null
    // and compares unequal, so it makes the add-on unavailable.
    return m_available.isNull() || m_available.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
