// Sensing where an engine library cannot be loaded: the photo engine (catalog_db_noengine_tests)
// or OpenBLAS under the face networks (catalog_db_noblas_tests), each program pointing its
// loader at a library that is not there. The pass ends with the reason, nothing is recorded
// as done, and the pictures wait to be sensed when the library is there.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexImageObjectInfo.h"

#include <QDir>

using namespace fixtures;

namespace {

// What each program expects of the library it lacks.
struct Missing {
    QString reason;
    // The layout sensing needs no face network: with face detection off it still succeeds.
    bool layoutWithoutFaces;
};

Missing missing()
{
    if (qEnvironmentVariableIsSet("LUMENO_TQV_ENGINE_LIBRARY"))
        return {QStringLiteral("the photo engine cannot be loaded"), false};
    return {QStringLiteral("the BLAS library (OpenBLAS) cannot be loaded"), true};
}

class MissingEngine : public FaceCatalogTest {
protected:
    CorvexObjectPtr messi() { return fileAt(libraryFile(QStringLiteral("messi.jpg"))); }
    qint64 state() { return intOf(as<CorvexFileObject>(messi())->fileState()); }

    bool sensingDataStored()
    {
        const CorvexObjectList one{messi()};
        m_helper->loadDetailInfoObjects(&one, kCorvexFileObjectType);
        const auto image = as<CorvexImageObjectInfo>(as<CorvexFileObject>(one.front())->fileDetailInfoObject());
        const bool stored = image && !image->sensingData().toByteArray().isEmpty();
        m_helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
        return stored;
    }

    bool anyOf(int type)
    {
        OptionalCorvexObjectList all;
        CorvexUtilWrapper::getObjects(&all, type);
        return all && !all->empty();
    }
};

TEST_F(MissingEngine, FaceSensingEndsWithTheReasonAndNothingCountsAsDone)
{
    ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("messi.jpg")), QStringLiteral("messi")));
    NotificationLog log;
    registerAndSense();
    ASSERT_TRUE(messi());
    EXPECT_EQ(state(), 20) << "the picture was counted as sensed";
    EXPECT_FALSE(sensingDataStored());
    EXPECT_FALSE(anyOf(kCorvexFaceObjectType));
    EXPECT_FALSE(anyOf(kCorvexPersonObjectType));
    EXPECT_TRUE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_helper->lastSensingError().contains(missing().reason)) << m_helper->lastSensingError().toStdString();
    EXPECT_TRUE(log.states("sensing").contains(QStringLiteral("sensing info update stop")));
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    // Not tried again at the next tick.
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), CORVEXHelper::kFaceDictionaryRetryTicks);
}

TEST_F(MissingEngine, WithFaceDetectionOffOnlyWhatCouldBeSensedIsStored)
{
    ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("messi.jpg")), QStringLiteral("messi")));
    setPreferences(true);
    registerAndSense();
    ASSERT_TRUE(messi());
    EXPECT_FALSE(anyOf(kCorvexFaceObjectType));
    if (missing().layoutWithoutFaces) {
        EXPECT_EQ(state(), 30);
        EXPECT_TRUE(sensingDataStored());
        EXPECT_TRUE(m_helper->lastSensingError().isEmpty()) << m_helper->lastSensingError().toStdString();
    } else {
        EXPECT_EQ(state(), 20) << "the picture was counted as sensed";
        EXPECT_FALSE(sensingDataStored());
        EXPECT_TRUE(m_helper->lastSensingError().contains(missing().reason)) << m_helper->lastSensingError().toStdString();
        EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), CORVEXHelper::kFaceDictionaryRetryTicks);
    }
}

} // namespace
