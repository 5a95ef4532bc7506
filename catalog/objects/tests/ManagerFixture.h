// The manager opened on a catalog in a private temporary folder for one test, and closed after.
#pragma once

#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexUtilManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvexobjtest {

// The file has no key yet; it gets one when it is added as part of a list. State 10 is the value
// that later checks expect to read back.
inline std::shared_ptr<CorvexFileObject> newFile(const QString& name, int fileType = 1)
{
    auto f = std::make_shared<CorvexFileObject>();
    f->setFileName(name);
    f->setFolderPath(QStringLiteral("/home/user/Pictures"));
    f->setFileType(fileType);
    f->setFileState(10);
    return f;
}

// Makes n separate default objects without keys; zero or a negative n gives an empty vector.
template <class T>
std::vector<std::shared_ptr<T>> makeMany(int n)
{
    std::vector<std::shared_ptr<T>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<T>());
    return out;
}

// Copies the pointers, not the objects, so keys assigned through the list are visible through the
// typed vector that the test still holds.
template <class T>
CorvexObjectList listOf(const std::vector<std::shared_ptr<T>>& objects)
{
    return CorvexObjectList(objects.begin(), objects.end());
}

// Sorts the keys so that tests can compare them without depending on the order of the answer. An
// absent list gives an empty vector, just as an empty list does, so a test that must tell them
// apart has to check the optional itself.
inline std::vector<qint64> keysOf(const OptionalCorvexObjectList& objects)
{
    std::vector<qint64> keys;
    if (objects) {
        for (const CorvexObjectPtr& o : *objects)
            keys.push_back(o->primaryKey().toLongLong());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("imgdata"));
        // The engine's message is streamed into the assertion, so it appears only when opening
        // fails.
        ASSERT_EQ(CorvexUtilManager::openManagerWithPath(m_path), kCorvexUtilSuccess)
            << CorvexUtilManager::lastEngineError().message.toStdString();
        // Opening alone does not bring the stored objects into the caches; this load has to follow
        // it.
        ASSERT_EQ(CorvexUtilManager::loadAdvancedCorvexObjects(), kCorvexUtilSuccess);
    }
    // Runs before the members are destroyed, so the catalog is closed by the time the temporary
    // folder is deleted.
    void TearDown() override { CorvexUtilManager::closeManager(); }

    // Objects obtained before this call are no longer the cached ones afterwards; fetch them again
    // through cached().
    void reopen()
    {
        CorvexUtilManager::closeManager();
        ASSERT_EQ(CorvexUtilManager::openManagerWithPath(m_path), kCorvexUtilSuccess);
        ASSERT_EQ(CorvexUtilManager::loadAdvancedCorvexObjects(), kCorvexUtilSuccess);
    }

    // The cached object of a kind with `key`, or none.
    static CorvexObjectPtr cached(int type, qint64 key)
    {
        OptionalCorvexObjectList all;
        CorvexUtilManager::getAdvancedCorvexObjects(&all, type);
        // A failed query is treated as an empty list, so a null result can mean either an unknown
        // key or a kind that could not be read.
        for (const CorvexObjectPtr& o : all.value_or(CorvexObjectList()))
            if (o->primaryKey().toLongLong() == key)
                return o;
        return nullptr;
    }

    // The stored row of `type` with `key`, read straight from the engine.
    static CorvexObjectPtr stored(int type, qint64 key)
    {
        CorvexObjectPtr o;
        // A missing row is not an error: the call succeeds and leaves the pointer null. The EXPECT
        // therefore reports engine failures only, and tests for absence compare the result with
        // null.
        EXPECT_EQ(CorvexUtilManager::getCorvexObject(&o, type, QVariant(qlonglong(key))), kCorvexUtilSuccess);
        return o;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace corvexobjtest
