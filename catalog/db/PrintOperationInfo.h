// A file and the number of prints to add to its print count.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <mutex>

class PrintOperationInfo {
public:
    CorvexObjectPtr file() const;
    void setFile(const CorvexObjectPtr& file);
    qint32 addValue() const;
    void setAddValue(qint32 value);

private:
    mutable std::mutex m_lock;
    CorvexObjectPtr m_file;
    qint32 m_addValue = 0;
};
