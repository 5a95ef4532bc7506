// The edit screen's detail viewer: the viewer plug-in shows the materials one at a time in
// place of the material list, the page area and the action bar, with its own controls in the
// scale bar.
#include "editor/screen/EditViewBaseController.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/contract/IDetailViewFrame.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageViewController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTimer>

namespace {

// A null `argument`, or one without a "FilePath" property, gives an empty string, so the result
// needs no null test before it goes to updateInfoView.
QString filePathOf(QObject* argument)
{
    return argument ? argument->property("FilePath").toString() : QString();
}

// The row of the material list and the page area gives its room to the viewer and takes it back.
void setRowStretch(QWidget* view, int stretch)
{
    // Only nested layouts get the stretch. The viewer is put into the same column as a plain
    // widget, for which itemAt(i)->layout() is null, so it keeps its own stretch of 1 while the
    // rows beside it drop to 0.
    auto* column = view ? qobject_cast<QBoxLayout*>(view->layout()) : nullptr;
    if (!column)
        return;
    for (int i = 0; i < column->count(); ++i)
        if (QLayout* row = column->itemAt(i)->layout())
            column->setStretchFactor(row, stretch);
}

} // namespace

// Opens the viewer in steps that can each give up: the index and paths are checked first, then a
// frame is obtained, then its view. The list and page area are hidden only after a view exists, so
// every early return leaves them as they were.
void EditViewBaseController::showDetailView()
{
    if (m_isShowingDetailView || !m_materials || !m_view)
        return;
    // Set before the notification and the finish calls, so that a second call arriving through
    // them is turned away. Each early return below must clear it again, or the viewer could not be
    // opened any more.
    m_isShowingDetailView = true;
    platform::NotificationCenter::defaultCenter().postNotification(EditViewBase::kCloseOperatorNotification, this);
    hideBackgroundToolTipImmediately();
    finishOperation();
    finishObjectAddMode();
    // The active item's index is used as a position in `paths`, so the grid and
    // settingMaterialItemOrder() have to run in the same order. An empty list or an index outside
    // it ends the opening here.
    GXCollectionView* grid = m_materials->collectionView();
    const int index = grid->layoutManager()->activeItemIndex();
    const QStringList paths = m_materials->settingMaterialItemOrder();
    if (paths.isEmpty() || index < 0 || index >= paths.size()) {
        m_isShowingDetailView = false;
        return;
    }
    if (m_pageViewController)
        m_pageViewController->pageThumbnailListViewController()->cancelAutoClose();
    releaseDetailView();
    std::unique_ptr<IDetailViewFrame> frame;
    if (m_detailViewFactory)
        frame = m_detailViewFactory();
    else
        GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    if (!frame) {
        m_isShowingDetailView = false;
        return;
    }
    auto settings = std::make_shared<DetailViewSettings>();
    settings->setPathList(paths);
    settings->setSelectedIndex(quint32(index));
    settings->setOwnerWindow(m_view->window());
    PrintMainBase* main = m_editView ? m_editView->printMain() : nullptr;
    settings->setDiraVudeInterface(main ? main->diraVudeIF() : nullptr);
    // The settings are shared with the viewer and may live longer than this controller. The
    // guarded pointer turns null when the controller goes, and both callbacks then do nothing.
    QPointer<EditViewBaseController> self(this);
    settings->setUpdateTarget(this, [self](QObject*, QObject* argument) {
        if (self)
            self->updateInfoView(filePathOf(argument));
    });
    settings->setCloseTarget(this, [self](QObject*, QObject*) {
        if (self)
            self->closeDetailView();
    });
    // Both members are filled before the viewer builds its views, so a callback made during the
    // building already finds the frame and its settings.
    m_detailViewFrame = std::move(frame);
    m_detailViewSettings = settings;
    const QVariantMap views = m_detailViewFrame->createDetailViewWithSettings(settings);
    m_detailView = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    if (!m_detailView) {
        // A viewer that shows nothing would leave the screen empty.
        releaseDetailView();
        m_isShowingDetailView = false;
        return;
    }
    // The viewer goes in first with stretch 1 and the rows then fall to 0, which gives it the
    // column's spare height. detachDetailView puts the rows back to 1.
    if (auto* column = qobject_cast<QBoxLayout*>(m_view->layout()))
        column->insertWidget(0, m_detailView, 1);
    setRowStretch(m_view, 0);
    m_detailView->show();
    if (m_control)
        m_control->showDetailControls(views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>());
    if (auto page = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr)
        page->deselectAllObjects();
    grid->hide();
    if (m_pageViewController)
        m_pageViewController->hide();
    if (m_funcView && m_funcView->view())
        m_funcView->view()->hide();
    m_detailView->setFocus();
}

void EditViewBaseController::closeDetailView()
{
    // The frame pointer is emptied further down, so a second close request returns here and does
    // not put the screen back twice.
    if (!m_detailViewFrame || !m_materials)
        return;
    // The material the viewer shows last is the one selected in the list.
    const QStringList paths = m_detailViewSettings ? m_detailViewSettings->pathList() : QStringList();
    // This index counts in the viewer's own path list, not in the material list. The photo is
    // therefore looked up by path, and the selection stays as it is when the list no longer holds
    // it.
    const int shown = m_detailViewFrame->getSelectedIndex();
    GXCollectionView* grid = m_materials->collectionView();
    if (shown >= 0 && shown < paths.size())
        if (const int index = m_materials->indexOfThumbnail(paths[shown]); index >= 0)
            grid->layoutManager()->selectAtIndex(index, false, false);
    // Has to come before the frame is given up: the views must have left the layout and their
    // parent by the time the viewer deletes them.
    detachDetailView();
    // The viewer may close from inside one of its own calls: it goes once that call is over.
    IDetailViewFrame* frame = m_detailViewFrame.release();
    // With the frame released and the settings reset, isDetailViewActive() is false at once,
    // although the frame itself lives until the event loop runs again.
    m_detailViewSettings.reset();
    // The lambda holds the raw pointer and wraps it again when it runs. The timer hangs on qApp
    // and not on this controller, so the frame is still freed if the controller is destroyed
    // first.
    QTimer::singleShot(0, qApp, [frame] { GXDetailViewHelper::releaseDetailViewFrame(std::unique_ptr<IDetailViewFrame>(frame)); });
    grid->show();
    if (m_pageViewController)
        m_pageViewController->show();
    if (m_funcView && m_funcView->view())
        m_funcView->view()->show();
    grid->setFocus();
    if (m_dataManager && m_pageViewController)
        if (auto page = m_dataManager->currentEditPageManager())
            m_pageViewController->showPreview(page->pageNumber());
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view->window());
    // Cleared last, so a showDetailView call arriving while the screen is being put back is
    // ignored.
    m_isShowingDetailView = false;
}

// Can be called with no viewer up: the row stretch and the scale bar's controls are reset either
// way, which is what showDetailView relies on when it clears up before opening.
void EditViewBaseController::detachDetailView()
{
    // The viewer's views are its own: they leave the screen, the viewer deletes them.
    if (m_detailView) {
        if (m_view && m_view->layout())
            m_view->layout()->removeWidget(m_detailView);
        m_detailView->hide();
        // Without a parent the view is no longer deleted together with m_view, which would collide
        // with the viewer deleting it.
        m_detailView->setParent(nullptr);
    }
    m_detailView = nullptr;
    setRowStretch(m_view, 1);
    if (m_control)
        m_control->restoreControls();
}

// Frees the frame immediately, unlike closeDetailView, so it must not be reached from inside one
// of the viewer's own calls.
void EditViewBaseController::releaseDetailView()
{
    detachDetailView();
    GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailViewFrame));
    m_detailViewSettings.reset();
}

void EditViewBaseController::updateInfoView(const QString& filePath)
{
    if (m_editView)
        CommonEditHelper::displayInformationData(filePath, m_editView);
}

void EditViewBaseController::actionDetailViewDeleteMenuItem()
{
    if (!m_detailViewFrame || !m_detailViewSettings || !m_materials)
        return;
    const QStringList paths = m_detailViewSettings->pathList();
    const int shown = m_detailViewFrame->getSelectedIndex();
    if (shown < 0 || shown >= paths.size())
        return;
    // Goes from the viewer's index to a path and from there to the list's index, since the two
    // lists need not match. `paths` is a local copy, so the same path can be looked up again after
    // the removal.
    const int index = m_materials->indexOfThumbnail(paths[shown]);
    if (index < 0)
        return;
    m_materials->removeThumbnailAtIndex(index);
    // A locked photo stays in the list; the viewer keeps showing it.
    if (m_materials->indexOfThumbnail(paths[shown]) >= 0)
        return;
    if (m_detailViewFrame)
        m_detailViewFrame->deleteCurrentView();
}

void EditViewBaseController::actionDetailViewPrintMenuItem()
{
    if (m_detailViewFrame)
        m_detailViewFrame->printCurrentView();
}

void EditViewBaseController::actionFileMenuPrint()
{
    // An edit still in progress is ended first, so the print dialog opens on a project with no
    // operation pending.
    finishOperation();
    executeWorkshopPrint();
}
