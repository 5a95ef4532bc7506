/*
 * Both fields share one mutex, and each accessor locks it only for its own copy, so two successive
 * getter calls may straddle an update.
 */
#include "catalog/db/PrintOperationInfo.h"

CorvexObjectPtr PrintOperationInfo::file() const
{
    std::lock_guard guard(m_lock);
    return m_file;
}

void PrintOperationInfo::setFile(const CorvexObjectPtr& file)
{
    std::lock_guard guard(m_lock);
    m_file = file;
}

qint32 PrintOperationInfo::addValue() const
{
    std::lock_guard guard(m_lock);
    return m_addValue;
}

void PrintOperationInfo::setAddValue(qint32 value)
{
    std::lock_guard guard(m_lock);
    m_addValue = value;
}
