// A catalog database in a private temporary folder for one test, and small row makers.
#pragma once

#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvextest {

inline std::shared_ptr<corvex::CommonBaseTableEntity> fileRow(qint64 key, const QString& name = QString())
{
    auto row = corvex::CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(key)));
    row->setFileName(name.isNull() ? QStringLiteral("IMG_%1.JPG").arg(key) : name);
    row->setFolderPath(QStringLiteral("/home/user/Pictures/2024"));
    row->setFiletype(1);
    row->setFilesize(qlonglong(4096 + key));
    row->setTakenDateTime(QDateTime::fromMSecsSinceEpoch(1700000000000LL + key * 1000, Qt::UTC));
    row->setFileState(10);
    return row;
}

inline corvex::EntityList fileRows(qint64 first, qint64 count)
{
    corvex::EntityList rows;
    rows.reserve(std::size_t(count));
    for (qint64 k = first; k < first + count; ++k)
        rows.push_back(fileRow(k));
    return rows;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("imgdata"));
    }

    // Opens `db` on the fixture's path, failing the test when it does not open.
    void openOk(corvex::DataBaseConnection& db)
    {
        const int rc = db.openConnectionWithPath(m_path);
        ASSERT_EQ(rc, corvex::kCorvexOK) << db.lastError().message.toStdString();
    }

    qint64 fileSize() const { return QFileInfo(m_path).size(); }

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace corvextest
