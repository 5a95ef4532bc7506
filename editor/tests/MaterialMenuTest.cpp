// The material list's file-menu items on the real edit screen: open in the detail viewer
// (from the menu, the scale bar's detail button and a double click), the viewer's delete and
// print, the list's own delete and select all, and the simple print of the selected photos.
#include "MaterialScreen.h"

#include "common/contract/AddOnView.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/contract/IDiraVudePrint.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/PageViewController.h"

#include "platform/undo/UndoManager.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using edittest::Materials;

// A viewer that shows the file name of the shown path and steps through the list as the
// viewer plug-in does; deleting the shown path moves on to the next one or closes.
class RecordingViewer : public AddOnView, public IDetailViewFrame {
public:
    QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings) override
    {
        m_settings = settings;
        m_index = int(settings->selectedIndex());
        m_view = new QLabel;
        m_view->setObjectName("viewer");
        m_view->setAlignment(Qt::AlignCenter);
        m_controls = new QLabel("viewer controls");
        m_controls->setObjectName("viewerControls");
        report(false);
        return { { QString::fromLatin1(kDetailViewKey), QVariant::fromValue<QWidget*>(m_view.data()) },
                 { QString::fromLatin1(kControlViewKey), QVariant::fromValue<QWidget*>(m_controls.data()) } };
    }
    ~RecordingViewer() override
    {
        delete m_view.data();
        delete m_controls.data();
    }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const override { return m_settings; }
    int getSelectedIndex() const override { return m_index; }
    quint32 deleteCurrentView() override
    {
        QStringList paths = m_settings->pathList();
        paths.removeAt(m_index);
        m_settings->setPathList(paths);
        ++deletes;
        if (paths.isEmpty()) {
            report(true);
            return 0;
        }
        m_index = std::min(m_index, int(paths.size()) - 1);
        report(false);
        return 0;
    }
    quint32 printCurrentView() override
    {
        printed.append(shownPath());
        return 0;
    }
    void step()
    {
        m_index = std::min(m_index + 1, int(m_settings->pathList().size()) - 1);
        report(false);
    }
    void close() { report(true); }
    QString shownPath() const
    {
        const QStringList paths = m_settings->pathList();
        return m_index >= 0 && m_index < paths.size() ? paths[m_index] : QString();
    }

    int deletes = 0;
    QStringList printed;
    QPointer<QLabel> m_view;
    QPointer<QLabel> m_controls;

private:
    void report(bool close)
    {
        QObject argument;
        argument.setProperty("FilePath", close ? QString() : shownPath());
        if (m_view && !close)
            m_view->setText(QFileInfo(shownPath()).fileName());
        if (close)
            m_settings->sendCloseAction(&argument);
        else
            m_settings->sendUpdateAction(&argument);
    }

    std::shared_ptr<DetailViewSettings> m_settings;
    int m_index = 0;
};

class PrintRecorder : public platform::Object, public IDiraVudePrint {
public:
    bool filePrintDialog(const QStringList& paths, quint32 focusIndex) override
    {
        calls.append({ paths, focusIndex });
        return true;
    }
    bool workshopPrintDialog(platform::Object*) override
    {
        ++projectPrints;
        return true;
    }
    QList<std::pair<QStringList, quint32>> calls;
    int projectPrints = 0;
};

class MaterialMenu : public Materials {
protected:
    void openWithViewer()
    {
        open();
        ASSERT_FALSE(HasFatalFailure());
        bar = screen->controlViewController();
        ASSERT_TRUE(bar);
        menu = screen->fileMenu();
        screen->setDetailViewFactory([this] {
            auto made = std::make_unique<RecordingViewer>();
            viewer = made.get();
            return made;
        });
    }
    QAction* item(const char* name) const { return menu->findChild<QAction*>(name); }
    // The menu's states as the host's menu bar would show them.
    void refreshMenu() { emit menu->aboutToShow(); }
    void select(const GXIndexSet& indexes, qint32 focus)
    {
        list->collectionView()->layoutManager()->selectOfIndexSet(indexes, false, focus);
    }
    void focusList()
    {
        list->collectionView()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    QPoint cellCentre(int index) const
    {
        GXCollectionView* grid = list->collectionView();
        return grid->viewportPointFromDocument(grid->layoutManager()->frameOfIndex(index).center()).toPoint();
    }

    ControlViewController* bar = nullptr;
    QMenu* menu = nullptr;
    RecordingViewer* viewer = nullptr;
    PrintRecorder printer;
};

TEST_F(MaterialMenu, TheViewerOpensOnTheActivePhotoAndTakesTheScreenUntilItCloses)
{
    openWithViewer();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList order = list->settingMaterialItemOrder();
    ASSERT_EQ(order.size(), 4);
    // The detail button follows the selection; the page half of the switch is on.
    EXPECT_FALSE(bar->showDetailViewButton()->isEnabled());
    EXPECT_TRUE(bar->closeDetailViewButton()->isChecked());
    select({ 1, 2 }, 2);
    EXPECT_TRUE(bar->showDetailViewButton()->isEnabled());
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty())
        window.grab().save(dir + "/material-selected.png");
    // Open and delete belong to the list only while it has the focus.
    refreshMenu();
    EXPECT_FALSE(item("fileMenuOpen")->isEnabled());
    focusList();
    refreshMenu();
    EXPECT_TRUE(item("fileMenuOpen")->isEnabled());
    EXPECT_TRUE(item("fileMenuDelete")->isEnabled());

    item("fileMenuOpen")->trigger();
    ASSERT_TRUE(screen->isDetailViewActive());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->detailViewSettings()->pathList(), order);
    EXPECT_EQ(viewer->shownPath(), order[2]);
    EXPECT_TRUE(viewer->m_view->isVisible());
    EXPECT_FALSE(list->collectionView()->isVisible());
    EXPECT_FALSE(screen->pageViewController()->isVisible());
    // The viewer's own controls stand in the scale bar in place of the zoom.
    EXPECT_TRUE(viewer->m_controls->isVisible());
    EXPECT_FALSE(bar->slider()->isVisible());
    EXPECT_FALSE(bar->showDetailViewButton()->isVisible());
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        QApplication::processEvents();
        window.grab().save(dir + "/material-detail-view.png");
    }
    // A second open while it is up changes nothing.
    RecordingViewer* first = viewer;
    screen->showDetailView();
    EXPECT_EQ(viewer, first);

    // The shown photo, not the selection, is what the viewer's print and delete act on.
    refreshMenu();
    EXPECT_FALSE(item("fileMenuOpen")->isEnabled());
    EXPECT_FALSE(item("fileMenuSimplePrint")->isEnabled());
    addOn.host.print = &printer;
    item("fileMenuPrint")->trigger();
    EXPECT_EQ(viewer->printed, QStringList { order[2] });
    EXPECT_EQ(printer.projectPrints, 0);
    item("fileMenuDelete")->trigger();
    EXPECT_EQ(list->settingMaterialItemOrder(), (QStringList { order[0], order[1], order[3] }));
    EXPECT_FALSE(QFileInfo::exists(order[2]));
    EXPECT_EQ(viewer->deletes, 1);
    EXPECT_EQ(viewer->shownPath(), order[3]);
    // A locked photo stays, and the viewer keeps showing it.
    ASSERT_TRUE(QFile::setPermissions(order[3], QFileDevice::ReadOwner | QFileDevice::ReadUser));
    item("fileMenuDelete")->trigger();
    EXPECT_EQ(list->indexOfThumbnail(order[3]), 2);
    EXPECT_EQ(viewer->deletes, 1);
    EXPECT_EQ(viewer->shownPath(), order[3]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.isEmpty(); }, 3000));
    QFile::setPermissions(order[3], QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Closing selects the photo shown last and gives the screen back.
    viewer->close();
    EXPECT_FALSE(screen->isDetailViewActive());
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), GXIndexSet { 2 });
    EXPECT_TRUE(list->collectionView()->isVisible());
    EXPECT_TRUE(screen->pageViewController()->isVisible());
    EXPECT_TRUE(bar->slider()->isVisible());
    EXPECT_TRUE(bar->closeDetailViewButton()->isChecked());
    EXPECT_FALSE(bar->showDetailViewButton()->isChecked());
    QApplication::processEvents();
    // Outside the viewer print is the project's print again.
    item("fileMenuPrint")->trigger();
    EXPECT_EQ(printer.projectPrints, 1);
    // The viewer's delete was an ordinary removal: one undo brings the photo and its file back.
    data->executeUndo();
    EXPECT_EQ(list->settingMaterialItemOrder(), order);
    EXPECT_TRUE(QFileInfo::exists(order[2]));
}

TEST_F(MaterialMenu, TheDetailButtonAndADoubleClickOpenTheViewerAndNothingOpensWithoutASelection)
{
    openWithViewer();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList order = list->settingMaterialItemOrder();
    // No active photo: the viewer is not made.
    screen->showDetailView();
    EXPECT_FALSE(screen->isDetailViewActive());
    EXPECT_EQ(viewer, nullptr);

    select({ 0 }, 0);
    QTest::mouseClick(bar->showDetailViewButton(), Qt::LeftButton);
    ASSERT_TRUE(screen->isDetailViewActive());
    EXPECT_EQ(viewer->shownPath(), order[0]);
    viewer->step();
    viewer->close();
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), GXIndexSet { 1 });
    QApplication::processEvents();

    QWidget* surface = list->collectionView()->selectionLayer();
    // A widget's double click as the window system sends it: press, release, double, release.
    QTest::mouseClick(surface, Qt::LeftButton, {}, cellCentre(3));
    QTest::mouseDClick(surface, Qt::LeftButton, {}, cellCentre(3));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, cellCentre(3));
    ASSERT_TRUE(screen->isDetailViewActive());
    EXPECT_EQ(viewer->shownPath(), order[3]);
    viewer->close();
    QApplication::processEvents();
    // Space on the focused list chooses the active photo.
    select({ 2 }, 2);
    focusList();
    QTest::keyClick(list->collectionView(), Qt::Key_Space);
    ASSERT_TRUE(screen->isDetailViewActive());
    EXPECT_EQ(viewer->shownPath(), order[2]);
    viewer->close();
    QApplication::processEvents();

    // A viewer plug-in that cannot be loaded leaves the screen as it was.
    screen->setDetailViewFactory([] { return std::unique_ptr<IDetailViewFrame>(); });
    screen->showDetailView();
    EXPECT_FALSE(screen->isDetailViewActive());
    EXPECT_TRUE(list->collectionView()->isVisible());
    screen->setDetailViewFactory([this] {
        auto made = std::make_unique<RecordingViewer>();
        viewer = made.get();
        return made;
    });
    screen->showDetailView();
    EXPECT_TRUE(screen->isDetailViewActive());
}

TEST_F(MaterialMenu, TheListsDeleteSelectAllAndSimplePrintActOnTheSelectedPhotosInListOrder)
{
    openWithViewer();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList order = list->settingMaterialItemOrder();
    // Nothing selected: simple print is off and prints nothing.
    refreshMenu();
    EXPECT_FALSE(item("fileMenuSimplePrint")->isEnabled());
    addOn.host.print = &printer;
    EXPECT_FALSE(list->simplePrint());
    EXPECT_TRUE(printer.calls.isEmpty());

    // The selection made in any order prints in the list's order, from the first photo.
    QWidget* surface = list->collectionView()->selectionLayer();
    QTest::mouseClick(surface, Qt::LeftButton, {}, cellCentre(3));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, cellCentre(1));
    refreshMenu();
    EXPECT_TRUE(item("fileMenuSimplePrint")->isEnabled());
    item("fileMenuSimplePrint")->trigger();
    ASSERT_EQ(printer.calls.size(), 1);
    EXPECT_EQ(printer.calls[0].first, (QStringList { order[1], order[3] }));
    EXPECT_EQ(printer.calls[0].second, 0u);
    // Without the host's print dialogs nothing is printed and the call says so.
    addOn.host.print = nullptr;
    EXPECT_FALSE(list->simplePrint());

    // The list has the focus after the clicks: delete removes its selection, not page objects.
    refreshMenu();
    ASSERT_TRUE(item("fileMenuDelete")->isEnabled());
    item("fileMenuDelete")->trigger();
    EXPECT_EQ(list->settingMaterialItemOrder(), (QStringList { order[0], order[2] }));
    // Select all takes every photo.
    item("fileMenuSelectAll")->trigger();
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), (GXIndexSet { 0, 1 }));
    EXPECT_TRUE(bar->showDetailViewButton()->isEnabled());
    // Once the focus went to the page, delete is the page's again (nothing selected there).
    screen->pageViewController()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(screen->materialListOwnsFileMenu());
    refreshMenu();
    EXPECT_FALSE(item("fileMenuDelete")->isEnabled());
}

TEST_F(MaterialMenu, TheListsOwnMenuActsOnThePhotoClickedWithTheRightButton)
{
    openWithViewer();
    ASSERT_FALSE(HasFatalFailure());
    addOn.host.print = &printer;
    const QStringList order = list->settingMaterialItemOrder();
    ASSERT_GE(order.size(), 3);
    QWidget* surface = list->collectionView()->selectionLayer();
    // The menu up at a right click; the state of its items by name.
    auto menuAt = [&](const QPoint& where) -> QMenu* {
        QTest::mousePress(surface, Qt::RightButton, {}, where);
        QTest::mouseRelease(surface, Qt::RightButton, {}, where);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    auto enabled = [](QMenu* m) {
        QStringList on;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isEnabled())
                on.append(a->objectName());
        return on;
    };
    auto choose = [](QMenu* m, const char* name) {
        QAction* a = m->findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(a);
        m->close();
        a->trigger();
        QApplication::processEvents();
    };

    // Beside every photo: nothing selected, only select all and the work's print.
    const QRectF last = list->collectionView()->layoutManager()->frameOfIndex(qint32(order.size()) - 1);
    QMenu* menu = menuAt(list->collectionView()->viewportPointFromDocument(last.bottomRight() + QPointF(40, 40)).toPoint());
    ASSERT_TRUE(menu) << "no menu at a right click on the list";
    EXPECT_EQ(enabled(menu), (QStringList { "materialMenuSelectAll", "materialMenuPrint" }));
    ASSERT_NO_FATAL_FAILURE(choose(menu, "materialMenuPrint"));
    EXPECT_EQ(printer.projectPrints, 1);

    // On a photo: it is selected and the menu acts on it.
    menu = menuAt(cellCentre(2));
    ASSERT_TRUE(menu);
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), GXIndexSet { 2 });
    EXPECT_EQ(enabled(menu).size(), 5);
    ASSERT_NO_FATAL_FAILURE(choose(menu, "materialMenuSimplePrint"));
    ASSERT_EQ(printer.calls.size(), 1);
    EXPECT_EQ(printer.calls[0].first, QStringList { order[2] });
    menu = menuAt(cellCentre(2));
    ASSERT_NO_FATAL_FAILURE(choose(menu, "materialMenuOpen"));
    EXPECT_TRUE(screen->isDetailViewActive());
    screen->closeDetailView();
    QApplication::processEvents();
    menu = menuAt(cellCentre(2));
    ASSERT_NO_FATAL_FAILURE(choose(menu, "materialMenuDelete"));
    QStringList left = order;
    left.removeAt(2);
    EXPECT_EQ(list->settingMaterialItemOrder(), left);
    menu = menuAt(cellCentre(0));
    ASSERT_NO_FATAL_FAILURE(choose(menu, "materialMenuSelectAll"));
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes().size(), size_t(left.size()));
}

TEST_F(MaterialMenu, TheViewerPlugInShowsTheActivePhotoOverTheEditScreen)
{
    // The application folder with the viewer plug-in, where the helper looks for it.
    QTemporaryDir app;
    ASSERT_TRUE(testsupport::copyPlugIn(qEnvironmentVariable("LUMENO_VIEWER_PLUGIN"), app.path()));
    testsupport::ScopedEnv env;
    env.set("LUMENO_APP_DIR", app.path());
    open();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList order = list->settingMaterialItemOrder();
    select({ 1 }, 1);
    screen->showDetailView();
    ASSERT_TRUE(screen->isDetailViewActive());
    ASSERT_TRUE(screen->detailViewFrame());
    EXPECT_EQ(screen->detailViewFrame()->getSelectedIndex(), 1);
    EXPECT_FALSE(list->collectionView()->isVisible());
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(300);
        window.grab().save(dir + "/material-viewer-plugin.png");
    }
    screen->closeDetailView();
    EXPECT_FALSE(screen->isDetailViewActive());
    EXPECT_TRUE(list->collectionView()->isVisible());
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), GXIndexSet { 1 });
}

} // namespace
