/*
 * Keeps a file and its persons behind one mutex and returns both by value. Setting the file leaves
 * the persons as they are.
 */
#include "catalog/db/FilePersonInfo.h"

FilePersonInfo::FilePersonInfo()
    : m_persons(CorvexObjectList())
{
}

FilePersonInfo::FilePersonInfo(const CorvexObjectPtr& file)
{
    // Without a file m_persons stays nullopt, which differs from the empty list meaning no
    // persons.
    if (file) {
        m_file = file;
        m_persons = CorvexObjectList();
    }
}

CorvexObjectPtr FilePersonInfo::file() const
{
    std::lock_guard guard(m_lock);
    return m_file;
}

void FilePersonInfo::setFile(const CorvexObjectPtr& file)
{
    std::lock_guard guard(m_lock);
    m_file = file;
}

std::optional<CorvexObjectList> FilePersonInfo::persons() const
{
    std::lock_guard guard(m_lock);
    return m_persons;
}

void FilePersonInfo::setPersons(const std::optional<CorvexObjectList>& persons)
{
    std::lock_guard guard(m_lock);
    m_persons = persons;
}
