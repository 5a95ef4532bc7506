// The sample add-on, copied once per test process into a temporary add-on folder.
#pragma once

#include "platform/testsupport/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sample {

// <temporary>/AddOn/Sample, holding kslmqsample.plugin and kslmqsamplemain.plugin.
inline QString addOnFolder()
{
    static QTemporaryDir* root = [] {
        auto* dir = new QTemporaryDir;
        const QString built = qEnvironmentVariable("LUMENO_SAMPLE_ADDON");
        EXPECT_TRUE(QFileInfo(built).isDir()) << "LUMENO_SAMPLE_ADDON: " << built.toStdString();
        EXPECT_TRUE(testsupport::copyTree(built, dir->path() + QStringLiteral("/AddOn/Sample")));
        return dir;
    }();
    return root->path() + QStringLiteral("/AddOn/Sample");
}

inline QString entryBundlePath()
{
    return addOnFolder() + QStringLiteral("/kslmqsample.plugin");
}

inline QString mainBundlePath()
{
    return addOnFolder() + QStringLiteral("/kslmqsamplemain.plugin");
}

} // namespace sample
