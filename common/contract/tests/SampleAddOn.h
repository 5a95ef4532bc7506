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
    // A static object, not a leaked pointer: the copy goes when the test program ends.
    static QTemporaryDir root;
    static const bool copied = [] {
        const QString built = qEnvironmentVariable("LUMENO_SAMPLE_ADDON");
        EXPECT_TRUE(QFileInfo(built).isDir()) << "LUMENO_SAMPLE_ADDON: " << built.toStdString();
        return testsupport::copyTree(built, root.path() + QStringLiteral("/AddOn/Sample"));
    }();
    EXPECT_TRUE(copied);
    return root.path() + QStringLiteral("/AddOn/Sample");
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
