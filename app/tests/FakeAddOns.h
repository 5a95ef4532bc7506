// The fake add-ons of the host tests. The built fixtures are copied once per test process
// into a private folder (a bundle's code loads once per process, so every test of the
// process uses the same copies); each test makes its own add-on folder of links to the fake
// add-ons it wants and writes their entry plists.
#pragma once

#include "app/tests/fixtures/FakeProbe.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace fake {

// The private copy: Alpha, Beta, Gamma, Delta (entry bundles; Alpha also holds the main
// bundle kslmqfakemain.plugin), NoEntry (a bundle without the entry function) and PlugIns
// (a print plug-in).
inline QString fixtures()
{
    // A static object, not a leaked pointer: the copy goes when the test program ends.
    static QTemporaryDir root;
    static const bool copied = [] {
        const QString built = qEnvironmentVariable("LUMENO_HOST_FIXTURES");
        EXPECT_TRUE(QFileInfo(built).isDir()) << "LUMENO_HOST_FIXTURES: " << built.toStdString();
        return testsupport::copyTree(built, root.path());
    }();
    EXPECT_TRUE(copied);
    return root.path();
}

// One entry plist item list: {"Item": {...}} for each dictionary.
inline QVariantList items(const char* key, const QList<QVariantMap>& values)
{
    QVariantList list;
    for (const QVariantMap& value : values)
        list.append(QVariantMap { { QLatin1String(key), value } });
    return list;
}

// The entry data of a fake add-on whose main bundle is the fixtures' one.
inline QVariantMap entryData(const QString& id, const QVariantMap& extra = {})
{
    QVariantMap data { { "ID", id },
                       { "AddOnMain", QVariantMap { { "AddOnMainName", "kslmqfakemain.plugin" },
                                                    { "AddOnMainIFList",
                                                      items("AddOnMainIF", { { { "Class", "FakeMain" }, { "IF", "IAddOnMainBasic" } },
                                                                             { { "Class", "FakeSyncJob" }, { "IF", "IExecAddOn" } },
                                                                             { { "Class", "FakeView" }, { "IF", "IAddOnView" } },
                                                                             { { "Class", "FakeNothing" }, { "IF", "IThumbnailGroup" } } }) } } } };
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

// An add-on folder of this test's own.
class AddOnFolder {
public:
    QString path() const { return m_dir.path(); }

    // Links the fake add-on in and writes its entry plist.
    void add(const QString& name, const QVariantMap& data, const QVariantList& actionControls = {})
    {
        link(name);
        QVariantMap plist { { "AddOnEntryData", data } };
        if (!actionControls.isEmpty())
            plist.insert("ActionControls", actionControls);
        writePlist(name, *platform::PropertyList::toData(plist));
    }
    void link(const QString& name)
    {
        const QString target = path() + "/" + name;
        if (!QFileInfo::exists(target)) {
            EXPECT_TRUE(QFile::link(fixtures() + "/" + name, target)) << name.toStdString();
        }
    }
    void writePlist(const QString& name, const QByteArray& bytes)
    {
        EXPECT_TRUE(testsupport::writeFile(
            fixtures() + "/" + name + "/kslmq" + name.toLower() + ".plugin/Resources/" + name + ".plist", bytes));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace fake
