/*
 * Sets up and tears down the editing state of one open project, and implements undo, page tab
 * updates, object set merging and view locations. The work manager comes first, made by init();
 * createUndoManager() then hands a single undo manager to it and to the material list. Commands go
 * down from here to the page manager and the screen's controller, while undo notifications come
 * back up and switch the undo button. The work manager, page manager and controller may be absent,
 * so the methods check for them before use. The object set functions touch no members and return
 * new containers.
 */
#include "editor/model/EditDataManagerBase.h"

#include "common/util/Localizations.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditEventDiscarder.h"
#include "editor/main/PrintMainBase.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "workdocs/manager/WorkManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GeometryStrings.h"
#include "platform/core/MainThread.h"
#include "platform/undo/UndoManager.h"

LUMENO_REGISTER_CLASS(EditDataManagerBase, platform::Object)

using namespace editkeys;

EditDataManagerBase::EditDataManagerBase()
    : m_alive(std::make_shared<bool>(true))
{
}

EditDataManagerBase::~EditDataManagerBase()
{
    *m_alive = false;
    // An id is zero until init() has registered its observer, so a manager that never got that far
    // removes nothing. The callbacks capture this and must not outlive it.
    for (platform::ObserverId id : m_undoObservers)
        if (id)
            platform::NotificationCenter::defaultCenter().removeObserver(id);
    // The page manager is shared, so another holder may keep it alive past the reset below. Its
    // pointer back to this object is therefore cleared first.
    if (m_currentPageManager)
        m_currentPageManager->setDataManager(nullptr);
    m_currentPageManager.reset();
    // The undo steps hold the records and refer to the work manager: they go first, and the
    // work manager no longer reaches the undo manager when it goes.
    if (m_undoManager)
        m_undoManager->removeAllActions();
    // setWorkManager() may have put a work manager here that this object does not own, so it is
    // detached only if it still uses the undo manager about to be destroyed.
    if (m_workManager && m_workManager->undoManager() == m_undoManager.get())
        m_workManager->setUndoManager(nullptr);
    m_undoManager.reset();
    m_ownedWorkManager.reset();
}

// Kept apart from the constructor because createAddOnWorkManager() is virtual: called during base
// construction, it would run the base version and not the add-on's. A failed call leaves
// m_initialized false, so init() can be called again; after a success, further calls return true
// and register no second set of observers.
bool EditDataManagerBase::init()
{
    if (m_initialized)
        return true;
    m_ownedWorkManager = createAddOnWorkManager();
    m_workManager = m_ownedWorkManager.get();
    if (!m_workManager)
        return false;
    // Every undo manager of the process is heard (text fields have their own); the button
    // always reads this project's manager.
    const QString names[3] = { platform::UndoManager::kDidUndoChangeNotification,
                               platform::UndoManager::kDidRedoChangeNotification,
                               platform::UndoManager::kWillCloseUndoGroupNotification };
    for (int i = 0; i < 3; ++i)
        m_undoObservers[i] = platform::NotificationCenter::defaultCenter().addObserver(
            names[i], nullptr, [this](const platform::Notification&) { setEnabledToUndoButton(); }, this);
    const QStringList languages = platform::Bundle::preferredLocalizations();
    if (!languages.isEmpty())
        m_xibLanguage = languages.front();
    m_initialized = true;
    return true;
}

std::unique_ptr<WorkManager> EditDataManagerBase::createAddOnWorkManager()
{
    return std::make_unique<WorkManager>();
}

void EditDataManagerBase::overwriteEditEnabled(const QString&)
{
}

bool EditDataManagerBase::hideInsertMenuItem(int menuTag) const
{
    // Linux names the interface language "ja_JP" or "zh_CN" where older bundles say "Japanese".
    const QString code = localizations::languageCode(m_xibLanguage);
    // "zh-CN" is turned into "zh_CN" before the comparison, so both spellings count as asian,
    // while "zh_TW" does not. For asian the plain text box (2) is hidden and the horizontal and
    // vertical ones (4 and 8) are shown; for other languages it is the reverse.
    const bool asian = code == QLatin1String("ja")
        || (code == QLatin1String("zh") && QString(m_xibLanguage).replace(QLatin1Char('-'), QLatin1Char('_')).startsWith(QLatin1String("zh_CN")));
    switch (menuTag) {
    case 1:
        return false;
    case 2:
        return asian;
    case 4:
    case 8:
        return !asian;
    // A tag without a case above, such as 16, is hidden; an add-on that wants it shown overrides
    // this hook.
    default:
        return true;
    }
}

const QStringList& EditDataManagerBase::pageIDList() const
{
    // The method returns a reference, so the empty list has to outlive the call.
    static const QStringList none;
    return m_workManager ? m_workManager->pageIdList() : none;
}

void EditDataManagerBase::setCurrentPageManager(const std::shared_ptr<IEditPageManager>& manager)
{
    m_currentPageManager = manager;
    scheduleTabUpdate();
}

void EditDataManagerBase::setPaperSize(const std::shared_ptr<const EditPaperSize>& paper)
{
    m_paperSize = paper;
    scheduleTabUpdate();
}

void EditDataManagerBase::scheduleTabUpdate()
{
    // While a project is being opened the paper and page can be set before there are pages; the
    // tab is left alone until the page list is filled.
    if (m_pageDataList.isEmpty())
        return;
    // The change may come from the open sequence's worker; the tab is a view.
    std::weak_ptr<bool> alive = m_alive;
    platform::MainThread::run(
        [this, alive] {
            // The block holds only a weak reference to the flag, as it may run after this object
            // is gone. An expired or false flag means that this must not be touched.
            if (const auto a = alive.lock(); a && *a)
                refleshPageTab();
        },
        false);
}

void EditDataManagerBase::refleshPageTab()
{
    if (!m_editViewBaseController)
        return;
    // Page numbers count from 0 and the tab from 1, so 0 is free to mean that no page is current.
    const quint32 current = m_currentPageManager ? m_currentPageManager->pageNumber() + 1 : 0;
    m_editViewBaseController->refleshPageTab(current, previewCount(), m_paperSize ? m_paperSize->displayName() : QString());
}

EditViewBase* EditDataManagerBase::editView() const
{
    return m_editViewBaseController ? m_editViewBaseController->editView() : nullptr;
}

ProjectFileManager* EditDataManagerBase::projectFileManager() const
{
    EditViewBase* view = editView();
    return view ? view->projectFileManager().get() : nullptr;
}

std::unique_ptr<ResourceSelector> EditDataManagerBase::resSelector() const
{
    EditViewBase* view = editView();
    if (view && view->printMain())
        return view->printMain()->resSelector();
    return std::make_unique<ResourceSelector>();
}

const WKXLayoutAnalysis* EditDataManagerBase::detailLayoutInfo(const QString& pageId) const
{
    // Only a null id is stopped here; an empty but non-null one still reaches the work manager.
    return m_workManager && !pageId.isNull() ? m_workManager->detailedLayoutInfo(pageId) : nullptr;
}

const WKXLayoutAnalysis* EditDataManagerBase::detailBackgroundInfo(const QString& pageId) const
{
    return m_workManager && !pageId.isNull() ? m_workManager->detailedBackgroundInfo(pageId) : nullptr;
}

EditDataManagerBase::ObjectSets EditDataManagerBase::addOrReplacePageObjectsInfo(const ObjectSets& changes,
                                                                                const ObjectSets& whole)
{
    ObjectSets result = whole;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const QVariantMap change = it.value().toMap();
        const QVariantMap old = whole.value(it.key()).toMap();
        QVariantMap objects = old.value(kEditObjects).toMap();
        const QVariantMap changedObjects = change.value(kEditObjects).toMap();
        for (auto o = changedObjects.cbegin(); o != changedObjects.cend(); ++o)
            objects.insert(o.key(), o.value());
        QVariantList zOrder = old.value(kZOrder).toList();
        const QVariantList moved = change.value(kZOrder).toList();
        // Moved ids are taken out before they are appended, so none appears twice: [a, b, c] with
        // the change [a] becomes [b, c, a]. A change that brings objects but no z-order replaces
        // them in place and leaves the stacking as it was.
        for (const QVariant& id : moved)
            zOrder.removeAll(id);
        zOrder.append(moved);
        if (!objects.isEmpty() && !zOrder.isEmpty())
            result.insert(it.key(), QVariantMap { { kEditObjects, objects }, { kZOrder, zOrder } });
    }
    return result;
}

EditDataManagerBase::ObjectSets EditDataManagerBase::removePageObjectsInfo(const QVariantMap& removals,
                                                                          const ObjectSets& whole)
{
    ObjectSets result = whole;
    for (auto it = removals.cbegin(); it != removals.cend(); ++it) {
        // Without this check, a page that has no entry would be treated like one with an empty
        // set.
        if (!result.contains(it.key()))
            continue;
        const QVariantMap old = result.value(it.key()).toMap();
        QVariantMap objects = old.value(kEditObjects).toMap();
        QVariantList zOrder = old.value(kZOrder).toList();
        for (const QVariant& id : it.value().toList()) {
            objects.remove(id.toString());
            zOrder.removeAll(id);
        }
        // Both parts must stay filled together. Removing [a, c] from the z-order [a, b, c] keeps
        // the page with b alone; removing b as well drops the page's entry.
        if (objects.isEmpty() || zOrder.isEmpty())
            result.remove(it.key());
        else
            result.insert(it.key(), QVariantMap { { kEditObjects, objects }, { kZOrder, zOrder } });
    }
    return result;
}

void EditDataManagerBase::createUndoManager()
{
    // A repeated call keeps the existing history. It also hands nothing out again, so the work
    // manager and the screen's controller have to be set before the first call.
    if (m_undoManager)
        return;
    m_undoManager = std::make_unique<platform::UndoManager>();
    m_undoManager->setLevelsOfUndo(kUndoLevels);
    if (m_workManager)
        m_workManager->setUndoManager(m_undoManager.get());
    if (IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr)
        materials->setUndoManager(m_undoManager.get());
}

void EditDataManagerBase::registerUndo(std::function<void()> action)
{
    // Without an undo manager the action is dropped: the change stands but cannot be undone.
    if (m_undoManager)
        m_undoManager->registerUndo(this, std::move(action));
}

void EditDataManagerBase::restartUndoGrouping()
{
    if (m_undoManager && m_undoManager->groupingLevel() != 0)
        m_undoManager->restartUndoGrouping();
}

void EditDataManagerBase::executeUndo()
{
    runUndoStep(true);
}

void EditDataManagerBase::executeRedo()
{
    runUndoStep(false);
}

void EditDataManagerBase::runUndoStep(bool undo)
{
    // A step that is still running must not start another one, for instance when a command arrives
    // while it redraws.
    if (!m_undoManager || m_undoManager->isUndoing() || m_undoManager->isRedoing())
        return;
    // Deselecting comes before canUndo() and canRedo() are asked, so anything it registers is
    // already counted in the answer.
    if (m_currentPageManager)
        m_currentPageManager->deselectAllObjects();
    if (undo ? m_undoManager->canUndo() : m_undoManager->canRedo()) {
        if (m_editViewBaseController)
            m_editViewBaseController->finishObjectAddMode();
        // Repeated because the add mode has been left in between; the step then starts with
        // nothing selected, and no selection refers to objects it may remove.
        if (m_currentPageManager)
            m_currentPageManager->deselectAllObjects();
        if (undo)
            m_undoManager->undo();
        else
            m_undoManager->redo();
    }
    // From here on the code runs even when there was nothing to undo or redo. The view is fetched
    // only now, after the step, and may be null.
    EditViewBase* view = editView();
    CommonEditHelper::showInvalidImageMessageIfNeeded(view ? view->mainWindow() : nullptr);
    if (m_editViewBaseController)
        m_editViewBaseController->focusPageStripIfWindowHasFocus();
    // Clicks and keys given while the step ran are not replayed on the changed page.
    EditEventDiscarder::discardPendingInputEvents();
}

void EditDataManagerBase::setEnabledToUndoButton()
{
    // Without an undo manager the button is disabled.
    if (m_editViewBaseController)
        m_editViewBaseController->isEnabledChangeActionButtons(m_undoManager && m_undoManager->canUndo(), kButtonUndo);
}

void EditDataManagerBase::updatePageThumbnail(quint32 pageIndex)
{
    if (m_editViewBaseController)
        m_editViewBaseController->updatePageThumbnail(pageIndex);
    // Done even without a controller, since the draw target belongs to the work manager.
    resetDrawTargetToCurrentPage();
}

std::optional<quint32> EditDataManagerBase::previewIndexOfPage(const QString& pageId) const
{
    // Assumes one preview per page, as previewCount() does. An add-on that puts several pages on a
    // sheet has to override both, or indexes and count disagree.
    const qsizetype index = pageIDList().indexOf(pageId);
    return index >= 0 ? std::optional<quint32>(quint32(index)) : std::nullopt;
}

void EditDataManagerBase::resetDrawTargetToCurrentPage()
{
    if (m_workManager && m_currentPageManager)
        m_workManager->setTargetPage(m_currentPageManager->pageID());
}

void EditDataManagerBase::refleshImageUsingMark()
{
    if (IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr)
        materials->setRegistrationMarksWithPathArray(usedImageList(true, true));
}

void EditDataManagerBase::updateLocationData(quint32 pageIndex, bool fit, float scale, const QPointF& center)
{
    // An index without a stored location is ignored; the list is not extended here.
    if (pageIndex >= quint32(m_previewLocationList.size()))
        return;
    QVariantMap location = m_previewLocationList.at(pageIndex).toMap();
    // A record holds either the fit flag or a scale with its centre, and each branch removes the
    // other's keys. With fit false, a scale of 0.5 is stored with the centre and the flag goes; a
    // scale of 5.0 is outside the range, so scale and centre go and the flag is stored as passed.
    if (fit || scale < 0.1f || scale > 4.0f) {
        location.insert(kLocationIsFit, fit);
        location.remove(kLocationVisibleRect);
        location.remove(kLocationScale);
    } else {
        location.insert(kLocationScale, double(scale));
        // Despite its name, this key receives a point, the visible centre, written as a string.
        location.insert(kLocationVisibleRect, platform::stringFromPoint(center));
        location.remove(kLocationIsFit);
    }
    // toMap() gave a copy, so the changed record has to be written back into the list.
    m_previewLocationList[pageIndex] = location;
}
