// The register of downloaded materials: records of their own type keyed by the exact path,
// kept across a restart and through library scans.
#include "CatalogFixtures.h"

#include "catalog/objects/CorvexFileObject.h"

using namespace fixtures;

namespace {

class PremiumRegister : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
    }
    QString material(const char* id) const
    {
        return m_dir.filePath(QStringLiteral("data/CollagePrint/template/%1.lmq").arg(QLatin1String(id)));
    }
};

TEST_F(PremiumRegister, RegisteredFoldersSurviveScansAndRestartsWithTheirDownloadTime)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
    ASSERT_TRUE(QDir().mkpath(material("t1")));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("a.jpg")), 8, 8));
    ASSERT_EQ(m_helper->registerPremiumObject(material("t1"), when), kCatalogSuccess);
    ASSERT_EQ(m_helper->registerPremiumObject(material("t2"), when.addDays(1)), kCatalogSuccess);
    // A second registration of the same folder keeps the first record and its time.
    ASSERT_EQ(m_helper->registerPremiumObject(material("t1"), when.addDays(5)), kCatalogSuccess);

    m_helper->baseInfoRegister();
    reopen();
    m_helper->baseInfoRegister();

    QStringList paths;
    ASSERT_EQ(m_helper->getPremiumObjectPaths(&paths), kCatalogSuccess);
    paths.sort();
    EXPECT_EQ(paths, (QStringList { material("t1"), material("t2") }));
    CorvexObjectPtr found;
    ASSERT_EQ(m_helper->getPremiumObject(material("t1"), &found), kCatalogSuccess);
    ASSERT_TRUE(found);
    const auto file = as<CorvexFileObject>(found);
    EXPECT_EQ(intOf(file->fileType()), CORVEXHelper::kPremiumFileType);
    EXPECT_EQ(file->createDateTime().toDateTime(), when);
    EXPECT_EQ(file->takenDateTime().toDateTime(), when);
    // The library's own file is still there beside them.
    EXPECT_TRUE(fileAt(libraryFile(QStringLiteral("a.jpg"))));
}

TEST_F(PremiumRegister, LookupsAreByExactPathAndMissingArgumentsAreRefused)
{
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    ASSERT_EQ(m_helper->registerPremiumObject(material("Case"), when), kCatalogSuccess);

    CorvexObjectPtr found;
    ASSERT_EQ(m_helper->getPremiumObject(material("case"), &found), kCatalogSuccess);
    EXPECT_FALSE(found) << "letter case is part of the key";
    ASSERT_EQ(m_helper->getPremiumObject(material("Case") + QLatin1Char('x'), &found), kCatalogSuccess);
    EXPECT_FALSE(found);

    EXPECT_EQ(m_helper->registerPremiumObject(QString(), when), kCatalogFailure);
    EXPECT_EQ(m_helper->registerPremiumObject(material("x"), QDateTime()), kCatalogFailure);
    EXPECT_EQ(m_helper->registerPremiumObject(QStringLiteral("relative/x.lmq"), when), kCatalogFailure);
    EXPECT_EQ(m_helper->getPremiumObjectPaths(nullptr), kCatalogFailure);
    EXPECT_EQ(m_helper->getPremiumObject(QString(), &found), kCatalogFailure);
    QStringList paths { QStringLiteral("untouched") };
    ASSERT_EQ(m_helper->getPremiumObjectPaths(&paths), kCatalogSuccess);
    EXPECT_EQ(paths, QStringList { material("Case") });
}

TEST_F(PremiumRegister, AnEmptyRegisterLeavesTheListUntouched)
{
    QStringList paths { QStringLiteral("untouched") };
    ASSERT_EQ(m_helper->getPremiumObjectPaths(&paths), kCatalogSuccess);
    EXPECT_EQ(paths, QStringList { QStringLiteral("untouched") });
}

} // namespace
