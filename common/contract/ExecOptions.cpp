#include "common/contract/ExecOptions.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<ExecOptions> ExecOptions::initWithExecOptions(const QVariantMap& dictionary)
{
    auto record = std::make_shared<ExecOptions>();
    record->m_execOption = entryplist::string(dictionary, QStringLiteral("ExecOption"));
    record->m_classIfName = entryplist::string(dictionary, QStringLiteral("Class"));
    record->m_IF = entryplist::string(dictionary, QStringLiteral("IF"));
    record->m_useViewIfExists = entryplist::string(dictionary, QStringLiteral("UseViewIfExists"));
    return record;
}
