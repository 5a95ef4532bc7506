// The navigation tree under test: a TreeViewController with a recording host, settings files
// in a private home, and helpers that make add-on, project and folder nodes and read the
// tree back as text.
#pragma once

#include "app/settings/DiraVudeSettings.h"
#include "app/tests/RecordingTreeHost.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/SystemVolumes.h"
#include "app/tree/TreeViewController.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"

#include "platform/core/PropertyList.h"

#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Gives each test a fresh tree wired to a recording host and to settings kept in temporary files.
// SetUp builds the settings first, hands them to the host and only then creates the tree, which
// holds a pointer to that host; TearDown undoes this in reverse. Tests build nodes with the static
// makers, put them into the tree themselves, and compare the outcome through shape(),
// selectedPath() and selectedId(). A derived fixture that overrides SetUp or TearDown has to call
// these versions too.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        // The private home is the computer's one volume, Pictures and Desktop in it.
        SystemVolumes::setMountedVolumePathsForTesting(QStringList { m_home.path() });
        QDir(m_home.path()).mkpath(QStringLiteral("Pictures"));
        QDir(m_home.path()).mkpath(QStringLiteral("Desktop"));
        // Neither file exists yet, as the directory is new; a test that needs order records calls
        // writeDefaults() after SetUp and before it creates the menu.
        m_settings = std::make_unique<DiraVudeSettings>(m_files.filePath("user.plist"), m_files.filePath("defaults.plist"));
        host.settings = m_settings.get();
        tree = std::make_unique<TreeViewController>(&host, nullptr);
    }
    void TearDown() override
    {
        // The tree goes before the settings its host points to. Left to the destructor, the order
        // would be the opposite, since m_settings is declared after tree and so is destroyed
        // first.
        tree.reset();
        m_settings.reset();
        // The volume list is static and outlives the fixture, so without this the next test would
        // still see this test's deleted home.
        SystemVolumes::setMountedVolumePathsForTesting(std::nullopt);
    }
    QString volume() const { return m_home.path(); }
    QString path(const QString& relative) const { return m_home.file(relative); }

    // One id serves as node id, display name and full name, so a test can look for the same text
    // in all three.
    static DirectoryInfoPtr functionNode(const QString& addOnId, const QString& nodeId, const QString& type,
                                         bool selectable = true)
    {
        auto node = DirectoryInfo::create();
        node->setAddOnId(addOnId);
        node->setNodeId(nodeId);
        node->setDisplayName(nodeId);
        node->setFullName(nodeId);
        node->setTreeType(QString::fromLatin1(DirectoryInfo::kTreeTypeFunction));
        node->setNodeType(type);
        node->setIsSelect(selectable);
        node->setIsLeaf(false);
        return node;
    }
    static DirectoryInfoPtr addOnNode(const QString& addOnId, const QString& nodeId, bool selectable = true)
    {
        return functionNode(addOnId, nodeId, QStringLiteral("AddOn"), selectable);
    }
    static DirectoryInfoPtr projectNode(const QString& addOnId, const QString& nodeId, bool selectable = true)
    {
        // Starts as a non-leaf like every function node and is then made a leaf; a test that hangs
        // children below it sets that back itself.
        auto node = functionNode(addOnId, nodeId, QStringLiteral("Project"), selectable);
        node->setIsLeaf(true);
        return node;
    }
    static QImage icon(int shade)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(shade, shade, 255 - shade));
        return image;
    }
    static std::unique_ptr<DiraVudeGlobalMenuNodeInfo> info(const QVariantMap& attributes)
    {
        auto holder = std::make_unique<DiraVudeGlobalMenuNodeInfo>();
        holder->setAttribute(&attributes);
        return holder;
    }

    GlobalMenuTreeModel* model() const { return tree->oTreeController(); }
    GlobalMenuOutlineView* outline() const { return tree->oOutlineView(); }
    QList<int> selectedPath() const { return GlobalMenuTreeModel::indexPathOf(tree->currentItem()); }
    // Empty when no node is current, so a comparison with an id fails instead of crashing.
    QString selectedId() const
    {
        const DirectoryInfoPtr node = tree->currentNode();
        return node ? node->nodeId() : QString();
    }
    // The tree as "id(child id, ...)" lines of its top level, children as the model has them.
    QString shape(const QModelIndex& parent = QModelIndex()) const
    {
        QStringList parts;
        for (int row = 0; row < model()->rowCount(parent); ++row) {
            const QModelIndex item = model()->index(row, 0, parent);
            QString text = model()->nodeAt(item)->nodeId();
            // Brackets depend on the rows present, not on isLeaf(): W holding w0 and w1, with x
            // below w1, reads "W(w0 w1(x))".
            if (model()->rowCount(item) > 0)
                text += QLatin1Char('(') + shape(item) + QLatin1Char(')');
            parts << text;
        }
        return parts.join(QLatin1Char(' '));
    }
    // A settings file for the tree to read its order records from.
    void writeDefaults(const QVariantList& top, const QVariantList& categories = { QVariantMap() })
    {
        ASSERT_TRUE(platform::PropertyList::writeFile(
            m_files.filePath("defaults.plist"),
            QVariantMap { { "FormatVersion", "1.0" },
                          { "DefaultSettings",
                            QVariantMap { { "GlobalMenuNodeInfo", top }, { "GlobalMenuCategoryNodeInfo", categories } } } }));
    }
    QString userSettingsPath() const { return m_files.filePath("user.plist"); }

    testsupport::TempHome m_home;
    RecordingTreeHost host;
    std::unique_ptr<TreeViewController> tree;

private:
    // Private, so derived fixtures reach the files through writeDefaults() and userSettingsPath().
    QTemporaryDir m_files;

protected:
    std::unique_ptr<DiraVudeSettings> m_settings;
};
