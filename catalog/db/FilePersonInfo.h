// A file and the persons found in it.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <mutex>
#include <optional>

class FilePersonInfo {
public:
    // No file and an empty person list.
    FilePersonInfo();
    // The file and an empty person list; with no file neither is set.
    explicit FilePersonInfo(const CorvexObjectPtr& file);

    CorvexObjectPtr file() const;
    void setFile(const CorvexObjectPtr& file);
    // None (nullopt) when the record was made for no file.
    std::optional<CorvexObjectList> persons() const;
    void setPersons(const std::optional<CorvexObjectList>& persons);

private:
    mutable std::mutex m_lock;
    CorvexObjectPtr m_file;
    std::optional<CorvexObjectList> m_persons;
};
