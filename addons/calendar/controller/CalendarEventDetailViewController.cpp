/*
 * Shows the files of one event in a grid and, on request, one of them in a detail viewer stacked
 * in the same area. The hub's group id names the event; createView() loads its files, and sortBy()
 * orders them and rebuilds m_filePathArray, whose indexes match the grid's and are shared with the
 * viewer. Catalog changes arrive as removeObjects(), addObjects() and updateObjects(), and
 * cacheObjectsDidUpdate() then sorts again and moves the viewer along. While m_detailFrame is set
 * and the hub's thumbnail mode is 1, the selection is the viewer's file instead of the grid's
 * selected ones.
 */
#include "addons/calendar/controller/CalendarEventDetailViewController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarThumbnailModeController.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "addons/calendar/views/CalendarCellNameEditor.h"
#include "addons/calendar/views/CalendarJumpControlViewController.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarTitleView.h"
#include "addons/calendar/views/CalendarViewItem.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/PlaceHolderView.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "controls/hud/GXMenuItem.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

LUMENO_REGISTER_CLASS(CalendarEventDetailViewController, platform::Object)

namespace {

using Tag = GXContextMenu::Tag;

// The drag handlers return 0 on success, kDragInvalidArgument for a missing view or pasteboard,
// and kDragFailure when there is nothing to drag or the payload cannot be written or read.
constexpr quint32 kDragFailure = 0x8000ffff;
constexpr quint32 kDragInvalidArgument = 0x80000001;
// The picture's side at zoom 0 when the resources say nothing.
constexpr double kDefaultMinimumSide = 64;

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Reduces a comparison to -1, 0 or 1, so that a result such as 17 has the same form as the date
// comparison's.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// The flag is shared with tasks posted to the main thread, so they can still read it after this
// object is gone.
CalendarEventDetailViewController::CalendarEventDetailViewController()
    : m_alive(std::make_shared<bool>(true))
{
}

CalendarEventDetailViewController::~CalendarEventDetailViewController()
{
    *m_alive = false;
    // The frame was given the viewer menu and callbacks into this object, so it goes while both
    // still exist.
    if (m_detailFrame)
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailFrame));
    // The grid and the menus can outlive the body of this destructor; without a delegate they no
    // longer call into an object being destroyed.
    if (m_grid)
        m_grid->setDelegate(nullptr);
    for (GXContextMenu* menu : { m_contextMenu.get(), m_contextMenuForDetailView.get() }) {
        if (menu)
            menu->setDelegate(nullptr);
    }
    // The name field lies in the grid, which goes with the frame.
    m_nameEditor.reset();
}

// ---- Construction -------------------------------------------------------------------------------

void CalendarEventDetailViewController::initWithController(CalendarViewController* controller)
{
    // Set before anything else: minimumImageSide(), the menus' add-on actions and masterId() read
    // it during the rest of the setup.
    m_controller = controller;
    m_main = std::make_unique<CalendarMainViewController>();
    m_main->jumpViewController()->hide();
    // The stack starts with the grid as its one page; showDetailView() adds the viewer as a second
    // and closeDetailView() takes it out again.
    m_body = new QStackedWidget(m_main.get());
    m_grid = new GXCollectionView(m_body);
    m_grid->setObjectName(QStringLiteral("oCalendarEventFiles"));
    m_grid->setAccessibleName(QStringLiteral("Files of the Event"));
    m_grid->setItemPrototype(std::make_unique<CalendarViewItem>(minimumImageSide(), true));
    m_grid->setDelegate(this);
    m_grid->setOperationCount(1);
    m_grid->setAcceptsMoveItem(false);
    m_grid->setAcceptsDropGMenu(true);
    m_grid->setAcceptsDropFinder(true);
    m_grid->layoutManager()->setLeftMargin(30.0);
    m_grid->layoutManager()->setTopMargin(15.0);
    m_grid->setEmptyMessage(CalendarBundle::localizedString(QStringLiteral("Calendar_00164"),
                                                           QStringLiteral("There are no files to show.")));
    m_body->addWidget(m_grid);
    m_main->setMainView(m_body);
    m_nameEditor = std::make_unique<CalendarCellNameEditor>(m_grid);
    // Before createView(), because its sortBy() reads the sort target and order from
    // m_contextMenu.
    buildContextMenus();

    // The title names the event's first day.
    const CalendarEventMasterObjectPtr master = controller ? controller->eventMasterObjectFromId(masterId()) : nullptr;
    const QDate start = master ? CalendarDays::localDay(master->eventStartDate()) : QDate();
    if (start.isValid()) {
        m_main->titleView()->setYear(quint32(start.year()));
        m_main->titleView()->setMonth(quint32(start.month()));
        m_main->titleView()->setDay(quint32(start.day()));
    }
    createView(controller ? controller->groupId() : QString());
}

void CalendarEventDetailViewController::buildContextMenus()
{
    m_contextMenu = makeContextMenu({ Tag::kTagOpen, Tag::kTagRename, Tag::kTagRemove, Tag::kTagPrint,
                                      Tag::kTagSelectAll, Tag::kTagOpenFolder, Tag::kTagSort, Tag::kTagSortDate,
                                      Tag::kTagSortType, Tag::kTagSortName, Tag::kTagSortAsc, Tag::kTagSortDesc,
                                      Tag::kTagFavorite, Tag::kTagMendra, Tag::kTagEffect, Tag::kTagOcr });
    m_contextMenu->setObjectName(QStringLiteral("oEventFilesMenu"));
    // The choice is kept in this menu and not in the settings, so a new controller starts with
    // date, ascending.
    m_contextMenu->setSortTarget(kSortDate);
    m_contextMenu->setSortOrder(kAscending);
    // The viewer shows one file, so opening, renaming, selecting all and sorting are not offered
    // here, and neither is text recognition.
    m_contextMenuForDetailView = makeContextMenu({ Tag::kTagRemove, Tag::kTagPrint, Tag::kTagOpenFolder,
                                                   Tag::kTagFavorite, Tag::kTagMendra, Tag::kTagEffect });
    m_contextMenuForDetailView->setObjectName(QStringLiteral("oEventViewerMenu"));
    bindLiaisonItems();
}

// Needs both menus. When the host offers no action list, the items keep what makeContextMenu()
// gave them.
void CalendarEventDetailViewController::bindLiaisonItems()
{
    IDiraVudeInterface* host = m_controller ? m_controller->diraVudeIF() : nullptr;
    auto* liaison = host ? host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    QList<std::shared_ptr<ActionControl>> controls;
    if (!liaison || liaison->enumActionControl(&controls) != kStatusOK)
        return;
    const auto bind = [&](GXMenuItem* item, const char* type) {
        if (item)
            item->applyActionControl(GXMenuItem::findActionControl(controls, QLatin1String(type)));
    };
    bind(m_contextMenu->mendra(), "Mendra");
    bind(m_contextMenu->effect(), "Effect");
    bind(m_contextMenu->ocr(), "OCRLink");
    bind(m_contextMenuForDetailView->mendra(), "Mendra");
    bind(m_contextMenuForDetailView->effect(), "Effect");
}

quint32 CalendarEventDetailViewController::masterId() const
{
    // A missing or non-numeric group id gives 0.
    return m_controller ? m_controller->groupId().toUInt() : 0;
}

CalendarViewItemInfoPtr CalendarEventDetailViewController::newInfo(const CalendarFileObjectPtr& record) const
{
    auto info = std::make_shared<CalendarViewItemInfo>(record);
    info->setHiddenLabel(m_controller && !m_controller->fileNameDisplay());
    return info;
}

void CalendarEventDetailViewController::createView(const QString& groupId)
{
    GXObjectList objects;
    for (const CalendarFileObjectPtr& record : CalendarDBManager::getEventFileObjects(groupId.toUInt()))
        objects.push_back(newInfo(record));
    m_grid->addObjects(objects);
    showThumbnailLabel(m_controller && m_controller->fileNameDisplay());
    // Last, since sorting also fills m_filePathArray; until then showDetailView() has no list to
    // open.
    sortBy();
}

QWidget* CalendarEventDetailViewController::view()
{
    return m_main.get();
}

QWidget* CalendarEventDetailViewController::activeScrollView()
{
    return m_grid;
}

void CalendarEventDetailViewController::mainViewDidChange()
{
    m_grid->setFocus(Qt::OtherFocusReason);
    if (m_grid->count() > 0)
        m_grid->layoutManager()->setFocusedIndex(0);
}

// ---- The grid's objects -------------------------------------------------------------------------

CalendarViewItemInfo* CalendarEventDetailViewController::infoOf(const GXCollectionViewItemObjectPtr& object) const
{
    // Null for a null object as well as for one of another type, which lets callers pass a failed
    // lookup straight in.
    return dynamic_cast<CalendarViewItemInfo*>(object.get());
}

// Matches by file id, which a rename leaves alone, unlike the path. It walks the grid on each
// call, so a lookup in a loop costs records times files.
GXCollectionViewItemObjectPtr CalendarEventDetailViewController::objectOfFileId(quint32 fileId) const
{
    for (const GXCollectionViewItemObjectPtr& object : m_grid->objects()) {
        const CalendarViewItemInfo* info = infoOf(object);
        if (info && info->calendarFileObject() && info->calendarFileObject()->fileId() == fileId)
            return object;
    }
    return nullptr;
}

// Position i here must be position i in the grid: showDetailView() passes a grid index to the
// viewer, and closeDetailView() selects the viewer's index in the grid. Run it after the grid's
// order or content changes.
void CalendarEventDetailViewController::rebuildFilePathArray()
{
    m_filePathArray.clear();
    for (const GXCollectionViewItemObjectPtr& object : m_grid->objects()) {
        if (const CalendarViewItemInfo* info = infoOf(object))
            m_filePathArray.append(info->filePath());
    }
}

int CalendarEventDetailViewController::compare(const CalendarViewItemInfo& a, const CalendarViewItemInfo& b, int target,
                                               int order)
{
    const QString nameA = fileNameOf(a.filePath());
    const QString nameB = fileNameOf(b.filePath());
    const auto byDate = [&] {
        // Without a record the date is invalid, and Qt orders an invalid date before a valid one.
        const QDateTime da = a.calendarFileObject() ? a.calendarFileObject()->takenDateTime() : QDateTime();
        const QDateTime db = b.calendarFileObject() ? b.calendarFileObject()->takenDateTime() : QDateTime();
        return da < db ? -1 : (db < da ? 1 : 0);
    };
    int result = 0;
    switch (target) {
    case kSortDate:
        result = byDate();
        if (result == 0)
            result = FileUtility::comparePath(nameA, nameB);
        break;
    case kSortKind:
        // The suffixes are compared without regard to case: x.JPG and y.jpg tie, so their dates
        // decide, and the names after that.
        result = sign(QString::compare(QFileInfo(nameA).suffix(), QFileInfo(nameB).suffix(), Qt::CaseInsensitive));
        if (result == 0)
            result = byDate();
        if (result == 0)
            result = FileUtility::comparePath(nameA, nameB);
        break;
    case kSortName:
        result = FileUtility::comparePath(nameA, nameB);
        break;
    default:
        // Nothing chosen yet: the catalog's order stays.
        return 0;
    }
    // Descending turns the tie-breaks round too: for two files of the same time whose names
    // compare as -1, the result is 1.
    return order == kDescending ? -result : result;
}

void CalendarEventDetailViewController::sortBy()
{
    // The viewer's index still refers to the old order, so followViewer() needs the list from
    // before the sort.
    const QStringList old = m_filePathArray;
    const int target = m_contextMenu->sortTarget();
    const int order = m_contextMenu->sortOrder();
    m_grid->sortUsingFunction([target, order](const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b) {
        const auto* ia = dynamic_cast<const CalendarViewItemInfo*>(&a);
        const auto* ib = dynamic_cast<const CalendarViewItemInfo*>(&b);
        return ia && ib ? compare(*ia, *ib, target, order) : 0;
    });
    rebuildFilePathArray();
    if (isViewerMode())
        followViewer(old);
}

// Keeps the viewer on the same file after the list changed, or on its nearest remaining neighbour,
// later ones first. Old list A, B, C, D with B shown: if B and C are gone, the new list is A, D;
// the search fails for B and C, finds D and selects index 1. If D is gone as well, the backward
// search selects A at 0.
void CalendarEventDetailViewController::followViewer(const QStringList& oldPaths)
{
    if (!m_detailFrame || !m_detailSettings)
        return;
    if (m_filePathArray.isEmpty()) {
        m_detailFrame->deleteView();
        return;
    }
    const int oldIndex = m_detailFrame->getSelectedIndex();
    const QString shown = oldIndex >= 0 ? oldPaths.value(oldIndex) : QString();
    qsizetype next = shown.isEmpty() ? -1 : m_filePathArray.indexOf(shown);
    for (int i = oldIndex + 1; next < 0 && oldIndex >= 0 && i < oldPaths.size(); ++i)
        next = m_filePathArray.indexOf(oldPaths.at(i));
    for (int i = std::min<int>(oldIndex, int(oldPaths.size())) - 1; next < 0 && i >= 0; --i)
        next = m_filePathArray.indexOf(oldPaths.at(i));
    // Index 0 stands in when neither search found a file. Index and list belong together, so both
    // are set before the viewer is told to update.
    m_detailSettings->setSelectedIndex(quint32(std::max<qsizetype>(0, next)));
    m_detailSettings->setPathList(m_filePathArray);
    m_detailFrame->updateDetailView();
}

void CalendarEventDetailViewController::showThumbnailLabel(bool show)
{
    // The setting is kept twice, in the objects and in the prototype; changing one alone would
    // leave them disagreeing.
    for (const GXCollectionViewItemObjectPtr& object : m_grid->objects()) {
        if (CalendarViewItemInfo* info = infoOf(object))
            info->setHiddenLabel(!show);
    }
    if (auto* prototype = dynamic_cast<GXThumbnailCollectionViewItem*>(m_grid->itemPrototype()))
        prototype->showThumbnailLabel(show);
    m_grid->updateItemPrototype();
    m_grid->arrangeObjects();
    m_grid->viewport()->update();
}

double CalendarEventDetailViewController::minimumImageSide() const
{
    const CalendarViewResource* resources = m_controller ? m_controller->resources() : nullptr;
    // A size of 0 would make the scale in sliderValueChanged() independent of the slider, so it is
    // replaced by the default.
    return resources && resources->thumbnailMinSize() > 0 ? resources->thumbnailMinSize() : kDefaultMinimumSide;
}

double CalendarEventDetailViewController::imagePadding() const
{
    return GXThumbnailCollectionViewItem::imagePaddingOf(m_grid->itemPrototype());
}

void CalendarEventDetailViewController::sliderValueChanged(double value)
{
    const double m = minimumImageSide();
    const double p = imagePadding();
    // The picture doubles with each unit of value while its padding stays the same. With m = 64
    // and p = 16, value 0 gives 80 / 80 = 1, value 1 gives 144 / 80 = 1.8 and value 2 gives 272 /
    // 80 = 3.4.
    m_grid->layoutManager()->setScale((m * std::pow(2.0, value) + p) / (m + p));
    m_grid->arrangeObjects();
}

void CalendarEventDetailViewController::pauseThumbnailLoading()
{
    m_grid->pause();
}

void CalendarEventDetailViewController::resumeThumbnailLoading()
{
    m_grid->resume();
}

void CalendarEventDetailViewController::clearSelection()
{
    m_grid->layoutManager()->clearSelection();
}

// ---- Catalog changes ----------------------------------------------------------------------------

StatusCode CalendarEventDetailViewController::notifyDataBaseEvent(const QString&, const UpdateCorvexObjectsPtr& updates,
                                                                  platform::Object*)
{
    if (!updates)
        return kStatusOK;
    // These changes to masters, faces and persons lead to a refresh of the info view; the grid
    // itself is brought up to date by removeObjects(), addObjects() and updateObjects().
    const bool relevant = !updates->removeMasters().empty() || !updates->updateMasters().empty()
        || !updates->updateFaces().empty() || !updates->updatePersons().empty() || !updates->removePersons().empty();
    if (!relevant)
        return kStatusOK;
    // The lambda holds its own reference to the flag. The controller may be destroyed before the
    // main thread gets to it, and the flag then stops it from touching this.
    const std::shared_ptr<bool> alive = m_alive;
    platform::MainThread::run(
        [this, alive] {
            if (*alive)
                updateInfoView();
        },
        true);
    return kStatusOK;
}

void CalendarEventDetailViewController::removeObjects(const CalendarFileObjectList& objects)
{
    QSet<quint32> ids;
    for (const CalendarFileObjectPtr& record : objects) {
        if (record)
            ids.insert(record->fileId());
    }
    // Collected first and removed in one call, so the grid's list does not change while it is
    // being walked. m_filePathArray keeps the old paths until cacheObjectsDidUpdate(), and
    // followViewer() depends on that.
    GXObjectList gone;
    for (const GXCollectionViewItemObjectPtr& object : m_grid->objects()) {
        const CalendarViewItemInfo* info = infoOf(object);
        if (info && info->calendarFileObject() && ids.contains(info->calendarFileObject()->fileId()))
            gone.push_back(object);
    }
    if (!gone.empty())
        m_grid->removeObjects(gone);
}

void CalendarEventDetailViewController::addObjects(const CalendarFileObjectList& objects)
{
    // Only files linked to this event belong here; the hub also hands on files new to the
    // library, which are not.
    QSet<quint32> linked;
    for (const CalendarFileObjectPtr& record : CalendarDBManager::getEventFileObjects(masterId()))
        linked.insert(record->fileId());
    GXObjectList added;
    for (const CalendarFileObjectPtr& record : objects) {
        // A file already in the grid is skipped, so a repeated notice does not show it twice.
        if (record && linked.contains(record->fileId()) && !objectOfFileId(record->fileId()))
            added.push_back(newInfo(record));
    }
    if (!added.empty())
        m_grid->addObjects(added);
}

void CalendarEventDetailViewController::updateObjects(const CalendarFileObjectList& objects)
{
    for (const CalendarFileObjectPtr& record : objects) {
        if (!record)
            continue;
        const GXCollectionViewItemObjectPtr object = objectOfFileId(record->fileId());
        // A file that is not in this grid has no object; infoOf() turns that into null and the
        // record is passed over.
        if (CalendarViewItemInfo* info = infoOf(object)) {
            info->setCalendarFileObject(record);
            if (m_controller)
                m_controller->updateInfoViewForExpandView(info->filePath());
        }
    }
    m_grid->viewport()->update();
}

// Call it after a round of removeObjects(), addObjects() and updateObjects(): sorting puts new
// files in place, rebuilds m_filePathArray and moves an open viewer along.
void CalendarEventDetailViewController::cacheObjectsDidUpdate()
{
    sortBy();
    m_grid->arrangeObjects();
}

// ---- Selection ----------------------------------------------------------------------------------

bool CalendarEventDetailViewController::isViewerMode() const
{
    // Both are needed: showDetailView() sets the thumbnail mode before m_detailFrame is filled,
    // and until then the grid's selection still counts.
    return m_controller && m_controller->thumbnailMode() == 1 && m_detailFrame;
}

int CalendarEventDetailViewController::viewerIndex() const
{
    const int index = m_detailFrame ? m_detailFrame->getSelectedIndex() : -1;
    // An index that m_filePathArray does not have counts as no file, so viewerPath() can use the
    // result without a further range check.
    return index >= 0 && index < m_filePathArray.size() ? index : -1;
}

QString CalendarEventDetailViewController::viewerPath() const
{
    const int index = viewerIndex();
    return index >= 0 ? m_filePathArray.at(index) : QString();
}

QStringList CalendarEventDetailViewController::selectedFilePathArray()
{
    if (isViewerMode()) {
        // In the viewer the grid may still have several files selected; removing and rating must
        // reach the shown file alone.
        const QString path = viewerPath();
        return path.isEmpty() ? QStringList() : QStringList { path };
    }
    QStringList paths;
    for (const GXCollectionViewItemObjectPtr& object : m_grid->objectsOfSelection()) {
        const CalendarViewItemInfo* info = infoOf(object);
        if (info && !info->filePath().isEmpty())
            paths.append(info->filePath());
    }
    return paths;
}

QString CalendarEventDetailViewController::activeFilePath()
{
    if (isViewerMode())
        return viewerPath();
    const CalendarViewItemInfo* info = infoOf(m_grid->activeObject());
    return info ? info->filePath() : QString();
}

quint32 CalendarEventDetailViewController::focusedItemIndexOfSelectedItems(const QStringList&)
{
    // A negative index such as -1 would become 4294967295 in the cast, so it is raised to 0.
    return quint32(std::max(0, m_grid->layoutManager()->activeItemIndexOfSelectedIndexes()));
}

void CalendarEventDetailViewController::updateInfoView()
{
    if (!m_controller)
        return;
    const QString path = activeFilePath();
    if (path.isEmpty())
        m_controller->clearInfoView();
    else
        m_controller->updateInfoViewForExpandView(path);
}

void CalendarEventDetailViewController::collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&)
{
    if (m_controller)
        m_controller->itemDidSelectionChange();
}

void CalendarEventDetailViewController::collectionViewDidItemCountChange(GXCollectionView*)
{
    // Removed files may have been selected, so a change of count is reported as a change of
    // selection.
    if (m_controller)
        m_controller->itemDidSelectionChange();
}

void CalendarEventDetailViewController::collectionViewDidActiveItemChange(GXCollectionView*,
                                                                          const GXCollectionViewItemObjectPtr& object)
{
    if (!m_controller)
        return;
    const CalendarViewItemInfo* info = infoOf(object);
    if (info)
        m_controller->updateInfoViewForExpandView(info->filePath());
    else
        m_controller->clearInfoView();
}

void CalendarEventDetailViewController::collectionViewDidItemDoubleClick(GXCollectionView*,
                                                                         const GXCollectionViewItemObjectPtr& object)
{
    showDetailView(object);
}

void CalendarEventDetailViewController::collectionViewDidDoubleClick(GXCollectionView*)
{
    showGroupView();
}

bool CalendarEventDetailViewController::collectionViewDidChooseItem(GXCollectionView*,
                                                                    const GXCollectionViewItemObjectPtr& object)
{
    showDetailView(object);
    return true;
}

bool CalendarEventDetailViewController::collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    // The name is edited in the cell, so renaming is refused while file names are hidden.
    if (!m_controller || !m_controller->fileNameDisplay())
        return false;
    rename();
    return true;
}

bool CalendarEventDetailViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    // Delete and Backspace do what the menu's item does: the files leave the event, not the disk.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier) {
        if (!selectedFilePathArray().isEmpty())
            remove();
        // False even with nothing selected, so the plain key is treated the same way in both
        // cases. With Shift or another modifier held, the condition fails and the result is true.
        return false;
    }
    return true;
}

bool CalendarEventDetailViewController::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu)
{
    *outMenu = m_contextMenu.get();
    return true;
}

std::optional<QStringList> CalendarEventDetailViewController::collectionViewDropFilenames(GXCollectionView*, const GXObjectList&)
{
    return selectedFilePathArray();
}

// ---- Dragging onto the navigation tree ----------------------------------------------------------

quint32 CalendarEventDetailViewController::draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard)
{
    if (!view || !pasteboard)
        return kDragInvalidArgument;
    const QStringList paths = selectedFilePathArray();
    if (paths.isEmpty())
        return kDragFailure;
    const QVariantMap entry { { QStringLiteral("Type"), QStringLiteral("PathList") },
                              { QStringLiteral("Content"), paths },
                              { QStringLiteral("Operation"), QStringLiteral("CopyOrMove") } };
    // The payload wraps a list of entries; this one offers the selected paths for copying or
    // moving. The target's answer comes back under AcceptTypeInfo and is read in
    // draggingViewDidDrop().
    const QVariantMap payload { { QStringLiteral("Source"), QStringLiteral("EVENT") },
                                { QStringLiteral("TypeInfoList"), QVariantList { entry } } };
    return GXDragPayload::write(pasteboard, payload) ? 0 : kDragFailure;
}

quint32 CalendarEventDetailViewController::draggingViewDidDrop(GXCollectionView* view, QMimeData* pasteboard,
                                                               const QVariant&, bool succeeded)
{
    if (!view || !pasteboard)
        return kDragInvalidArgument;
    const std::optional<QVariantMap> payload = GXDragPayload::read(pasteboard);
    // The drop target has to have left a map under AcceptTypeInfo; without it the operation is
    // unknown and no file is unregistered.
    if (!payload || payload->value(QStringLiteral("AcceptTypeInfo")).typeId() != QMetaType::QVariantMap)
        return kDragFailure;
    // A copy, or a drop that failed, leaves the files in this event. remove() takes the current
    // selection, the same source the dragged paths came from.
    const QVariantMap accepted = payload->value(QStringLiteral("AcceptTypeInfo")).toMap();
    // Moved onto another event: they leave this one.
    if (succeeded && accepted.value(QStringLiteral("Operation")).toString() == QLatin1String("Move"))
        remove();
    return 0;
}

// ---- Commands -----------------------------------------------------------------------------------

void CalendarEventDetailViewController::open()
{
    showDetailView();
}

void CalendarEventDetailViewController::showGroupView()
{
    if (!m_controller)
        return;
    const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(masterId());
    const QDate start = master ? CalendarDays::localDay(master->eventStartDate()) : QDate();
    if (!start.isValid())
        return;
    // Not from inside the grid's own double click: the switch lets this controller go.
    CalendarViewController* controller = m_controller;
    const int year = start.year();
    const int month = start.month();
    // Runs once the event loop is back in control. The lambda holds the hub, year and month by
    // value and not this, which may be gone by then.
    QTimer::singleShot(0, qApp, [controller, year, month] { controller->showGroupViewAt(year, month); });
}

void CalendarEventDetailViewController::rename()
{
    if (!m_controller || !m_controller->fileNameDisplay())
        return;
    const qint32 index = m_grid->layoutManager()->activeItemIndex();
    const CalendarViewItemInfo* info = infoOf(m_grid->objectAtIndex(index));
    if (!info)
        return;
    m_grid->scrollAtIndex(index);
    const QString path = info->filePath();
    m_nameEditor->beginFileName(m_grid, index, fileNameOf(path), [this, path](const QString&, const QString& after) {
        // The disk comes first and returns the new path, or an empty one on failure; the catalog
        // and the grid are then left alone.
        const QString renamed = CalendarThumbnailModeController::renameOnDisk(path, after);
        if (!renamed.isEmpty())
            calendarViewItemDidRename(path, renamed);
    });
}

bool CalendarEventDetailViewController::calendarViewItemDidRename(const QString& oldFilePath, const QString& newFilePath)
{
    GXCollectionViewItemObjectPtr object;
    for (const GXCollectionViewItemObjectPtr& candidate : m_grid->objects()) {
        if (const CalendarViewItemInfo* info = infoOf(candidate); info && info->filePath() == oldFilePath)
            object = candidate;
    }
    CalendarViewItemInfo* info = infoOf(object);
    const QString newName = fileNameOf(newFilePath);
    const QString folder = info && info->calendarFileObject() ? info->calendarFileObject()->folderPath()
                                                               : QFileInfo(oldFilePath).absolutePath();
    // The catalog is changed before the objects in memory, so a failure here leaves the item with
    // its old name and path.
    if (!CalendarThumbnailModeController::renameInCatalog(folder, oldFilePath, newFilePath))
        return false;
    if (info) {
        if (const CalendarFileObjectPtr record = info->calendarFileObject())
            record->setFileName(newName);
        info->setLabel(newName);
        info->setFilePath(newFilePath);
    }
    sortBy();
    if (object) {
        // The sort may have moved the item, so its index is looked up again before it is selected.
        m_grid->layoutManager()->selectAtIndex(m_grid->indexOfObject(object.get()), false, false);
        m_grid->refreshObject(object);
    }
    m_grid->viewport()->update();
    return true;
}

void CalendarEventDetailViewController::remove()
{
    const QStringList paths = selectedFilePathArray();
    // Ends the link to the event in the catalog; the grid is not changed here, the files leave it
    // through removeObjects(). An empty selection does nothing and raises no alert.
    if (!paths.isEmpty() && CalendarDBManager::unregisterEventFileObjects(masterId(), paths) != kStatusOK)
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
}

void CalendarEventDetailViewController::selectAll()
{
    m_grid->selectAllWithMoveFocus(true);
}

void CalendarEventDetailViewController::favoriteTo(qint32 rating)
{
    CalendarContextMenuMode::favoriteTo(rating);
    updateInfoView();
}

// ---- Menus --------------------------------------------------------------------------------------

GXContextMenu* CalendarEventDetailViewController::currentContextMenu()
{
    // Also decides which menu validateMenuItem() gives the shared rating to, so it must be the one
    // on display.
    return m_detailFrame ? m_contextMenuForDetailView.get() : m_contextMenu.get();
}

QString CalendarEventDetailViewController::menuTitleKey(qint32 tag) const
{
    return tag == Tag::kTagRemove ? QStringLiteral("Calendar_00166") : CalendarContextMenuMode::menuTitleKey(tag);
}

// Answers for the grid's menu, the viewer's menu and the menu bar, told apart where it matters by
// comparing the item with this mode's own items. The viewer or grid state decides first, then the
// tag; what the grid's part does not settle goes to the shared rule.
bool CalendarEventDetailViewController::isItemEnabled(qint32 tag, QAction* item)
{
    if (tag == Tag::kTagRename && !(m_controller && m_controller->fileNameDisplay()))
        return false;
    GXContextMenu* current = currentContextMenu();
    const QStringList selected = selectedFilePathArray();
    // A main menu's item asks the bound item of this view's menu.
    const auto canExecute = [&](GXMenuItem* own, const QStringList& paths) {
        auto* bound = dynamic_cast<GXMenuItem*>(item);
        // An item that carries an action control answers for itself; one without falls back to
        // this mode's own item, and with neither the command is disabled.
        GXMenuItem* asked = bound && bound->actionControl() ? bound : own;
        QVariantList objects;
        for (const QString& path : paths)
            objects.append(path);
        return asked && asked->canExecute(objects);
    };
    if (isViewerMode()) {
        const QString shown = viewerPath();
        switch (tag) {
        case Tag::kTagOpen:
        case Tag::kTagRename:
        case Tag::kTagSelectAll:
            return false;
        case Tag::kTagRemove:
            return !shown.isEmpty() && FileUtility::supprtFileTypeOf(shown) != 3;
        case Tag::kTagOcr:
            // The viewer menu's own item is refused; the same command from elsewhere is judged by
            // the grid menu's action.
            return item != m_contextMenuForDetailView->itemByTag(tag) && canExecute(m_contextMenu->ocr(), { shown });
        case Tag::kTagMendra:
            return canExecute(current->mendra(), { shown });
        case Tag::kTagEffect:
            return canExecute(current->effect(), { shown });
        default:
            // Printing, the folder and the ratings stay enabled; the shared rule for them is not
            // consulted here.
            return !isSortTag(tag);
        }
    }
    // In the grid's own menu these are offered while nothing is selected: with two files selected
    // they are disabled there, while the menu bar's items stay enabled.
    if (isSortTag(tag) || tag == Tag::kTagSelectAll)
        return item != m_contextMenu->itemByTag(tag) || selected.isEmpty();
    switch (tag) {
    case Tag::kTagRename:
        // Several selected files are allowed, unlike in the shared rule, because rename() works on
        // the active item.
        return !selected.isEmpty();
    case Tag::kTagMendra:
        return canExecute(m_contextMenu->mendra(), selected);
    case Tag::kTagEffect:
        return canExecute(m_contextMenu->effect(), selected);
    case Tag::kTagOcr:
        return canExecute(m_contextMenu->ocr(), selected);
    default:
        return CalendarContextMenuMode::isItemEnabled(tag, item);
    }
}

// ---- The detail viewer --------------------------------------------------------------------------

void CalendarEventDetailViewController::showDetailView()
{
    showDetailView(m_grid->activeObject());
}

void CalendarEventDetailViewController::showDetailView(const GXCollectionViewItemObjectPtr& object)
{
    if (m_filePathArray.isEmpty() || !object || m_detailFrame)
        return;
    const qint32 index = m_grid->indexOfObject(object.get());
    if (index < 0)
        return;
    std::unique_ptr<IDetailViewFrame> frame;
    GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    if (!frame)
        return;
    if (m_controller) {
        m_controller->setThumbnailMode(1);
        if (m_controller->calendarFuncViewController())
            m_controller->calendarFuncViewController()->updateButtonDisplayMode(CalendarViewController::kModeEventDetail);
    }
    auto settings = std::make_shared<DetailViewSettings>();
    // m_main is owned by this controller, so the callbacks take its life as the sign that this
    // still exists.
    QPointer<QWidget> guard(m_main.get());
    settings->setCloseTarget(m_main.get(), [this, guard](QObject*, QObject*) {
        if (guard)
            closeDetailView({});
    });
    settings->setUpdateTarget(m_main.get(), [this, guard](QObject*, QObject*) {
        if (guard)
            updateDetailView();
    });
    settings->setPathList(m_filePathArray);
    settings->setSelectedIndex(quint32(index));
    // The frame gets a plain pointer; the menu stays owned here and has to outlive the frame.
    settings->setContextMenu(m_contextMenuForDetailView.get());
    settings->setOwnerWindow(m_main->window());
    settings->setDiraVudeInterface(m_controller ? m_controller->diraVudeIF() : nullptr);
    settings->setAdditionalInformation(
        { { QStringLiteral("FrameRect"), QRectF(m_main->mapTo(m_main->window(), QPoint()), m_main->size()) } });
    settings->setChangeBtnImageDic({ { QStringLiteral("BundlePath"), CalendarBundle::bundle() ? CalendarBundle::bundle()->bundlePath() : QString() },
                                     { QStringLiteral("BaseFileName"),
                                       QStringLiteral("BottomView_ControlView_CalendarView_Detail_Thumbnail") },
                                     { QStringLiteral("Extension"), QStringLiteral("png") } });
    // Stored before the views are made, so that a callback during their creation finds the viewer
    // open.
    m_detailFrame = std::move(frame);
    m_detailSettings = settings;
    const QVariantMap views = m_detailFrame->createDetailViewWithSettings(settings);
    // A key the frame did not fill gives a null pointer, and that view is then left out.
    m_detailView = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    m_detailControlView = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
    if (m_detailView) {
        m_body->addWidget(m_detailView);
        m_body->setCurrentWidget(m_detailView);
    }
    if (m_controller && m_detailControlView)
        m_controller->setControlView(m_detailControlView);
    // From here the selection is the viewer's file, so the hub and the info view have to be told.
    updateDetailView();
}

void CalendarEventDetailViewController::updateDetailView()
{
    if (m_controller)
        m_controller->itemDidSelectionChange();
    updateInfoView();
}

void CalendarEventDetailViewController::showThumbnailView()
{
    if (m_detailFrame)
        closeDetailView({});
}

void CalendarEventDetailViewController::closeDetailView(const QVariantMap&)
{
    if (!m_detailFrame)
        return;
    // Read while the frame still exists; after its release the index can no longer be asked for.
    const int index = viewerIndex();
    m_body->setCurrentWidget(m_grid);
    // removeWidget() takes the page out of the stack without deleting it; the frame's release
    // follows below.
    if (m_detailView)
        m_body->removeWidget(m_detailView);
    if (m_controller) {
        m_controller->setThumbnailMode(0);
        if (m_controller->calendarControlViewController())
            m_controller->setControlView(m_controller->calendarControlViewController()->view());
        if (m_controller->calendarFuncViewController())
            m_controller->calendarFuncViewController()->updateButtonDisplayMode(m_controller->displayMode());
    }
    GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailFrame));
    m_detailSettings.reset();
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->layoutManager()->clearFocus();
    // m_filePathArray and the grid share their indexes, so the file last shown becomes the
    // selected one.
    if (index >= 0)
        m_grid->layoutManager()->selectAtIndex(index, false, false, true);
    // Comes last: the control bar's updateDisplayMode() enables the detail button by the
    // selection, which has just been set.
    if (m_controller && m_controller->calendarControlViewController())
        m_controller->calendarControlViewController()->updateDisplayMode(CalendarViewController::kModeEventDetail);
}

void CalendarEventDetailViewController::personSettings()
{
    // Flips the mode; without an open viewer there is nothing to switch.
    if (m_detailFrame)
        m_detailFrame->changeModePersonRegist(!m_detailFrame->isPersonRegistMode());
}

bool CalendarEventDetailViewController::canChangeModePersonRegist()
{
    return m_detailFrame && m_detailFrame->canChangeModePersonRegist();
}

bool CalendarEventDetailViewController::isPersonRegistMode()
{
    return m_detailFrame && m_detailFrame->isPersonRegistMode();
}
