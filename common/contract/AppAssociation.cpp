/*
 * Builds the record of an add-on's file type and launch options, with one nested record per list
 * item; an item that is not a dictionary is passed on as an empty one, so positions match the
 * plist.
 */
#include "common/contract/AppAssociation.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<AppAssociation> AppAssociation::initWithAppAssociation(const QVariantMap& dictionary)
{
    auto record = std::make_shared<AppAssociation>();
    record->m_fileExtension = entryplist::string(dictionary, QStringLiteral("FileExtension"));
    record->m_fileDescription = entryplist::string(dictionary, QStringLiteral("FileDescription"));
    // The items of "ExecOptions" carry their keys at their own top level.
    for (const QVariant& item : entryplist::list(dictionary, QStringLiteral("ExecOptions")))
        record->m_execOptions.append(ExecOptions::initWithExecOptions(entryplist::item(item)));
    return record;
}
