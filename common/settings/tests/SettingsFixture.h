// A private home and a private application folder with shipped defaults of the test's own.
#pragma once

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Gives each test a temporary home, a temporary application folder and a defaults file, all in
// place before the test body runs. The constructor points LUMENO_APP_DIR at that folder and writes
// defaultValues() into it. A test can then replace the file with writeDefaults() or put a plist at
// a path of its choice with writePlist().
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        m_env.set("LUMENO_APP_DIR", m_app.path());
        writeDefaults(defaultValues());
    }

    static QVariantMap defaultValues()
    {
        const QVariantMap view { { "RegisterAnalysisInformationToDB", true }, { "UseFaceDetection", true },
                                 { "PersonGroupingPrecision", 7.5 },         { "PersonGroupingPrecisionV1", 2.5 },
                                 { "PersonGroupingPrecisionMin", 5.0 },      { "PersonGroupingPrecisionMax", 10.0 } };
        const QVariantMap preferences { { "ThumbnailCacheMemorySize", 128 },
                                        { "ViewSettings", view },
                                        { "ScanSettings", QVariantMap { { "OcrCombineText", true } } },
                                        { "GeneralSettings", QVariantMap { { "FileNameDisplay", true } } } };
        const QVariantMap ocr { { "Name", "org.lumeno.TestEditor" }, { "Display Name", "Lumeno Test Editor" },
                                { "Creator", "ttxt" } };
        return { { "DefaultSettings",
                   QVariantMap { { "PreferenceSettings", preferences },
                                 { "Application", QVariantMap { { "OCR", ocr } } } } } };
    }

    void writeDefaults(const QVariantMap& defaults)
    {
        // ASSERT_TRUE returns from the function it stands in, so it needs a void function and
        // would not compile in the constructor itself.
        ASSERT_TRUE(platform::PropertyList::writeFile(m_app.path() + QStringLiteral("/DiraVudeDefaultSettings.plist"), defaults));
    }

    void writePlist(const QString& path, const QVariantMap& contents)
    {
        // Parent folders are made first; if that fails, the assertion on the write reports it with
        // the path.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(platform::PropertyList::writeFile(path, contents)) << path.toStdString();
    }

    QString appFolder() const { return m_app.path(); }

    testsupport::TempHome m_home;
    QTemporaryDir m_app;
    testsupport::ScopedEnv m_env;
};
