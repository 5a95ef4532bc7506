// The sample add-on, copied once per test process into a temporary add-on folder.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sample {

inline bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// <temporary>/AddOn/Sample, holding kslmqsample.plugin and kslmqsamplemain.plugin.
inline QString addOnFolder()
{
    static QTemporaryDir* root = [] {
        auto* dir = new QTemporaryDir;
        const QString built = qEnvironmentVariable("LUMENO_SAMPLE_ADDON");
        EXPECT_TRUE(QFileInfo(built).isDir()) << "LUMENO_SAMPLE_ADDON: " << built.toStdString();
        EXPECT_TRUE(copyTree(built, dir->path() + QStringLiteral("/AddOn/Sample")));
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
