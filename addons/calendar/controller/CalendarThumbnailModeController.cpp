/*
 * Keeps a titled stack of thumbnails in step with the groups a subclass supplies, and carries out
 * file commands on it. Initialisation builds the widgets and the context menu, then reload() asks
 * buildGroups() for data, sorts it by the menu's settings and fills the stack. The stack is then
 * the only record of what is shown: selection, focus, renaming and the viewer's file list are read
 * back from its items as paths. Opening the viewer lays a second page over the stack and changes
 * the hub's controls, and closing it reverses both. Nothing but the destructor and the path
 * queries allows for a stack not yet made.
 */
#include "addons/calendar/controller/CalendarThumbnailModeController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "addons/calendar/views/CalendarCellNameEditor.h"
#include "addons/calendar/views/CalendarMainViewController.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/contract/PlaceHolderView.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

using Tag = GXContextMenu::Tag;

// An item of another kind, or a null one, gives an empty string, so callers can treat "no file"
// and "no item" alike.
QString pathOf(const GXCollectionViewItemObjectPtr& object)
{
    const auto* thumbnail = dynamic_cast<const GXThumbnailCollectionViewItemObject*>(object.get());
    return thumbnail ? thumbnail->filePath() : QString();
}

} // namespace

// The widgets are members or their children and go only after this body has run. Their delegate
// pointers are cleared first, so that nothing they report while being destroyed reaches a
// controller already half gone. The viewer's frame is given up before that, while the page stack
// its view was added to still exists.
CalendarThumbnailModeController::~CalendarThumbnailModeController()
{
    if (m_detailFrame)
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailFrame));
    if (m_stack)
        m_stack->setDelegate(nullptr);
    if (m_contextMenu)
        m_contextMenu->setDelegate(nullptr);
    if (m_main)
        m_main->jumpViewController()->setDelegate(nullptr);
}

QString CalendarThumbnailModeController::emptyMessage() const
{
    return CalendarBundle::localizedString(QStringLiteral("Calendar_00164"), QStringLiteral("There are no files to show."));
}

// Call it once before any other operation. The set-up cannot sit in the constructor, because it
// asks virtual methods such as filesName(), makeItemPrototype() and menuTags() for the subclass's
// answers.
void CalendarThumbnailModeController::initWithController(CalendarViewController* controller)
{
    m_controller = controller;
    m_main = std::make_unique<CalendarMainViewController>();
    // A page stack, so that the detail viewer can later cover the thumbnails without destroying
    // them. Its parent m_main owns it, and it owns m_stack in turn; both raw pointers are valid
    // just as long as m_main.
    m_body = new QStackedWidget(m_main.get());
    m_stack = new GXTitleThumbnailStackView(m_body);
    m_stack->setObjectName(QStringLiteral("oCalendarThumbnailStack"));
    m_stack->setAccessibleName(filesName());
    auto prototype = std::make_unique<GXTitleThumbnailViewItem>(QSize(600, 200));
    prototype->setCollectionViewItemPrototype(makeItemPrototype());
    m_stack->setItemPrototype(std::move(prototype));
    m_stack->setDelegate(this);
    m_stack->setMargin(6);
    m_stack->setHideTitleAtJump(true);
    m_stack->setEmptyMessage(emptyMessage());
    m_body->addWidget(m_stack);
    m_main->setMainView(m_body);
    CalendarJumpControlViewController* jump = m_main->jumpViewController();
    // The control's limits come from the hub, so without a hub it is hidden even in a mode that
    // wants it.
    if (hasJumpControl() && controller) {
        jump->setDelegate(this);
        jump->setStartYear(int(controller->calStartYear()), int(controller->calEndYear()));
        jump->setStartMonth(int(controller->calStartMonth()), int(controller->calEndMonth()));
        jump->setStartDay(int(controller->calStartDay()), int(controller->calEndDay()));
        jump->viewChangeButton()->setEnabled(true);
    } else {
        jump->hide();
    }

    // The menu holds the working sort setting that sortGroup() reads, so it has to be filled from
    // the mode's stored values before the first reload().
    m_contextMenu = makeContextMenu(menuTags());
    m_contextMenu->setSortTarget(sortTarget());
    m_contextMenu->setSortOrder(sortOrder());
    m_stack->setMenu(m_contextMenu.get());
    m_nameEditor = std::make_unique<CalendarCellNameEditor>(m_stack);
    // Items are enabled anew at each opening, since what is allowed depends on the selection at
    // that moment. The menu is also the connection's context object, which ends the connection
    // with it.
    QObject::connect(m_contextMenu.get(), &QMenu::aboutToShow, m_contextMenu.get(), [this] {
        for (QAction* action : m_contextMenu->actions())
            action->setEnabled(m_contextMenu->validateMenuItem(action));
    });
    // The subclass finishes its own set-up before reload() calls its buildGroups() for the first
    // time.
    modeDidInit();
    reload();
}

std::shared_ptr<GXCollectionViewItem> CalendarThumbnailModeController::makeItemPrototype() const
{
    return std::make_shared<GXThumbnailCollectionViewItem>(QSizeF(128, 128));
}

QList<qint32> CalendarThumbnailModeController::menuTags() const
{
    return { Tag::kTagOpen,     Tag::kTagRename,   Tag::kTagRemove,   Tag::kTagPrint,   Tag::kTagSelectAll,
             Tag::kTagOpenFolder, Tag::kTagSort,   Tag::kTagSortDate, Tag::kTagSortType, Tag::kTagSortName,
             Tag::kTagSortAsc,  Tag::kTagSortDesc, Tag::kTagFavorite };
}

QWidget* CalendarThumbnailModeController::view()
{
    return m_main.get();
}

QWidget* CalendarThumbnailModeController::activeScrollView()
{
    return m_stack;
}

void CalendarThumbnailModeController::mainViewDidChange()
{
    m_stack->setFocus();
}

int CalendarThumbnailModeController::sortTarget() const
{
    return kSortDate;
}

int CalendarThumbnailModeController::sortOrder() const
{
    return kAscending;
}

// Keeps nothing: in a mode that does not override this, a chosen sort lasts as long as the context
// menu, and a new controller starts again from sortTarget() and sortOrder().
void CalendarThumbnailModeController::setSort(int target, int order)
{
    (void)target;
    (void)order;
}

int CalendarThumbnailModeController::compareForSort(const QString& a, const QDateTime& dateA, const QString& b,
                                                    const QDateTime& dateB, int target, int order)
{
    int result = 0;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (target == kSortKind)
        result = QString::compare(fa.suffix(), fb.suffix(), Qt::CaseInsensitive);
    else if (target == kSortDate)
        result = dateA < dateB ? -1 : (dateB < dateA ? 1 : 0);
    if (result == 0)
        result = QString::compare(fa.fileName(), fb.fileName(), Qt::CaseInsensitive);
    return order == kDescending ? -result : result;
}

void CalendarThumbnailModeController::sortGroup(Group* group) const
{
    // A group that brings its own objects keeps the order buildGroups() gave it. Sorting the paths
    // alone would break their match with the objects.
    if (!group->objects.empty())
        return;
    // Positions are sorted instead of the paths, so that paths and dates can be rearranged by the
    // same order and stay parallel. With paths {b.jpg, a.jpg} and equal dates, ascending order
    // becomes {1, 0} and both lists are rebuilt from it.
    std::vector<int> order(size_t(group->paths.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    const int target = m_contextMenu ? m_contextMenu->sortTarget() : kSortDate;
    const int direction = m_contextMenu ? m_contextMenu->sortOrder() : kAscending;
    // Files that compare equal keep the order they were built in. A dates list shorter than the
    // paths is tolerated, as value() answers an invalid date past its end.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return compareForSort(group->paths[x], group->dates.value(x), group->paths[y], group->dates.value(y), target,
                              direction)
            < 0;
    });
    QStringList paths;
    QList<QDateTime> dates;
    for (const int i : order) {
        paths.append(group->paths[i]);
        dates.append(group->dates.value(i));
    }
    group->paths = paths;
    group->dates = dates;
}

QString CalendarThumbnailModeController::selectionKeyOf(const GXCollectionViewItemObjectPtr& object) const
{
    return pathOf(object);
}

// The items are usually made anew, so the selection is carried over by key and not by pointer. The
// keys must be collected before the stack is emptied. A selected file that is no longer in any
// group simply drops out, while items sharing a key are all selected again.
void CalendarThumbnailModeController::reload()
{
    QSet<QString> selected;
    for (const auto& object : m_stack->collectionViewObjectsOfSelection())
        selected.insert(selectionKeyOf(object));
    GXObjectList reselected;
    // The groups are made again after a change: the view stays where it was.
    const int scrolled = m_stack->verticalScrollBar()->value();
    m_stack->removeAllObjects();
    for (Group group : buildGroups()) {
        sortGroup(&group);
        auto info = std::make_shared<GXTitleThumbnailViewItemInfo>();
        info->setTitle(group.title);
        // focusTo() reads this day back to find the group for a date.
        info->setObject(group.day);
        m_stack->addGroup(info);
        GXObjectList objects = group.objects;
        if (objects.empty()) {
            for (const QString& path : group.paths)
                objects.push_back(std::make_shared<GXThumbnailCollectionViewItemObject>(path));
        }
        for (const auto& object : objects) {
            if (selected.contains(selectionKeyOf(object)))
                reselected.push_back(object);
        }
        info->addObjects(objects);
    }
    m_stack->arrangeObjects();
    // Through the grids, so that the stack (and what reads its selection) knows it again.
    if (!reselected.empty())
        m_stack->selectOfObjects(reselected);
    // Done last, because emptying, arranging and selecting can each move the view. Qt limits the
    // value to the bar's range, so a list that became shorter ends at its bottom.
    m_stack->verticalScrollBar()->setValue(scrolled);
}

QStringList CalendarThumbnailModeController::displayedPaths() const
{
    QStringList paths;
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        if (const GXTitleThumbnailViewItemInfoPtr group = m_stack->groupAtIndex(g)) {
            for (const auto& object : group->objects())
                paths.append(pathOf(object));
        }
    }
    return paths;
}

// Files, not items: entries without a path are skipped and a file selected in two groups is listed
// once, so the result can be shorter than the stack's selection. Before initialisation it is
// empty.
QStringList CalendarThumbnailModeController::selectedFilePathArray()
{
    QStringList paths;
    if (!m_stack)
        return paths;
    for (const auto& object : m_stack->collectionViewObjectsOfSelection()) {
        const QString path = pathOf(object);
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

QString CalendarThumbnailModeController::activeFilePath()
{
    const GXCollectionViewItemObjectPtr focused = m_stack ? m_stack->focusedCollectionViewObject() : nullptr;
    return focused ? pathOf(focused) : QString();
}

// The answer is 0 both when the focused file is first in the list and when it is not in it at all.
quint32 CalendarThumbnailModeController::focusedItemIndexOfSelectedItems(const QStringList& paths)
{
    const qsizetype index = paths.indexOf(activeFilePath());
    return index < 0 ? 0 : quint32(index);
}

// Takes the first match in display order. When no item has this path, the selection and the scroll
// position stay as they were.
void CalendarThumbnailModeController::selectItemAtPath(const QString& path)
{
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        const GXTitleThumbnailViewItemInfoPtr group = m_stack->groupAtIndex(g);
        if (!group)
            continue;
        for (const auto& object : group->objects()) {
            if (pathOf(object) == path) {
                m_stack->clearSelection();
                m_stack->scrollAt(g, true, true);
                m_stack->selectOfObject(object);
                return;
            }
        }
    }
}

// Relies on the groups being in ascending order of day. With groups on the 3rd, 10th and 20th,
// asking for the 12th stops at the 20th, and asking for the 25th runs out of groups and keeps the
// last, again the 20th. A day of 0, meaning the month only, counts as the 1st. The jump control is
// set to the date asked for, not to the group's.
void CalendarThumbnailModeController::focusTo(qint32 year, qint32 month, qint32 day)
{
    const QDate wanted(year, month, std::max(1, day));
    qint32 best = -1;
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        const QDate groupDay = m_stack->groupAtIndex(g)->object().toDate();
        best = g;
        if (groupDay.isValid() && groupDay >= wanted)
            break;
    }
    if (best >= 0)
        m_stack->scrollAt(best, true, true);
    if (m_main)
        m_main->jumpViewController()->setYear(year, month, std::max(1, day));
}

void CalendarThumbnailModeController::titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*,
                                                                                const GXObjectList&)
{
    if (m_controller)
        m_controller->itemDidSelectionChange();
    updateInfoView();
}

// Follows the focused item rather than the whole selection; with no focused file the panel is
// cleared.
void CalendarThumbnailModeController::updateInfoView()
{
    if (!m_controller)
        return;
    const QString path = activeFilePath();
    if (path.isEmpty())
        m_controller->clearInfoView();
    else
        m_controller->updateInfoViewForExpandView(path);
}

void CalendarThumbnailModeController::collectionViewDidItemDoubleClick(GXCollectionView*,
                                                                       const GXCollectionViewItemObjectPtr& object)
{
    (void)object;
    // Goes through the virtual open(), so a mode that overrides it decides what a double click
    // does. The clicked item is not passed on: the viewer starts from the stack's focus.
    open();
}

void CalendarThumbnailModeController::pauseThumbnailLoading()
{
    m_stack->pause();
}

void CalendarThumbnailModeController::resumeThumbnailLoading()
{
    m_stack->resume();
}

// The scale is exponential, so equal slider steps multiply the size equally: 0 gives 0.5, 1 gives
// 1.0 (the prototype's own size) and 2 gives 2.0.
void CalendarThumbnailModeController::sliderValueChanged(double value)
{
    // The logical value 0 to 2 doubles the thumbnail from 64 to 256 pixels.
    m_stack->setScale(std::pow(2.0, value) / 2.0);
}

void CalendarThumbnailModeController::clearSelection()
{
    m_stack->clearSelection();
}

void CalendarThumbnailModeController::showThumbnailView()
{
    if (m_detailFrame)
        closeDetailView({ { QStringLiteral("FilePath"), activeFilePath() } });
}

// Does nothing when the viewer is already open, when no file is shown or when no frame can be
// made. The viewer receives every displayed file, not just the selected ones, in the order of the
// stack.
void CalendarThumbnailModeController::showDetailView()
{
    if (m_detailFrame)
        return;
    const QStringList paths = displayedPaths();
    if (paths.isEmpty())
        return;
    std::unique_ptr<IDetailViewFrame> frame;
    GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    if (!frame)
        return;
    // The viewer starts at the focused file, else the first selected one, else the first
    // displayed.
    QString focused = activeFilePath();
    if (focused.isEmpty())
        focused = selectedFilePathArray().value(0, paths.first());
    auto settings = std::make_shared<DetailViewSettings>();
    settings->setPathList(paths);
    settings->setSelectedIndex(quint32(std::max<qsizetype>(0, paths.indexOf(focused))));
    settings->setOwnerWindow(m_main->window());
    // The callbacks below use this controller, which owns m_main. Once m_main is gone the guard is
    // null and they do nothing.
    QPointer<QWidget> guard(m_main.get());
    settings->setCloseTarget(m_main.get(), [this, guard](QObject*, QObject* argument) {
        if (guard)
            closeDetailView({ { QStringLiteral("FilePath"), argument ? argument->property("FilePath") : QVariant() } });
    });
    // The selection behind the viewer follows the file it reports, so showThumbnailView() can
    // return to that file.
    settings->setUpdateTarget(m_main.get(), [this, guard](QObject*, QObject* argument) {
        if (guard && argument)
            selectItemAtPath(argument->property("FilePath").toString());
    });
    // Set before the views are created: from here on the viewer counts as open, and a second
    // showDetailView() returns at once.
    m_detailFrame = std::move(frame);
    m_detailSettings = settings;
    const QVariantMap views = m_detailFrame->createDetailViewWithSettings(settings);
    m_detailView = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    m_detailControlView = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
    if (m_detailView) {
        m_body->addWidget(m_detailView);
        m_body->setCurrentWidget(m_detailView);
    }
    if (m_controller) {
        m_controller->setThumbnailMode(1);
        if (m_detailControlView)
            m_controller->controlPlaceHolderView()->setDisplayView(m_detailControlView);
        // The buttons become those of the event detail mode whichever mode is active;
        // closeDetailView() restores them from displayMode().
        if (m_controller->calendarFuncViewController())
            m_controller->calendarFuncViewController()->updateButtonDisplayMode(CalendarViewController::kModeEventDetail);
    }
}

// Can be called when nothing is open. The viewer's page and control view are replaced by the
// calendar's own before the frame that made them is released. The file named under "FilePath" is
// selected afterwards; without one the selection is left alone.
void CalendarThumbnailModeController::closeDetailView(const QVariantMap& info)
{
    if (!m_detailFrame)
        return;
    m_body->setCurrentWidget(m_stack);
    if (m_detailView)
        m_body->removeWidget(m_detailView);
    if (m_controller) {
        m_controller->setThumbnailMode(0);
        if (m_controller->calendarControlViewController())
            m_controller->controlPlaceHolderView()->setDisplayView(m_controller->calendarControlViewController()->view());
        if (m_controller->calendarFuncViewController())
            m_controller->calendarFuncViewController()->updateButtonDisplayMode(m_controller->displayMode());
    }
    GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailFrame));
    m_detailSettings.reset();
    const QString path = info.value(QStringLiteral("FilePath")).toString();
    if (!path.isEmpty())
        selectItemAtPath(path);
    m_stack->setFocus();
}

bool CalendarThumbnailModeController::renameSelectedFile(const QString& newName)
{
    const QStringList selected = selectedFilePathArray();
    return selected.size() == 1 && renameFile(selected.first(), newName);
}

QString CalendarThumbnailModeController::renameOnDisk(const QString& path, const QString& newName)
{
    const QFileInfo file(path);
    if (newName == file.fileName())
        return {};
    if (!FileUtility::isValidFileName(newName)) {
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kInvalidFileName);
        return {};
    }
    int error = 0;
    if (!FileUtility::renameFileAtPath(file.absolutePath(), file.fileName(), newName, &error)) {
        // Error 17 is reported as a name already taken, any other error as a general failure.
        CalendarViewAlert::showCriticalAlertPanelWithId(error == 17 ? CalendarViewAlert::kRenameExists
                                                                    : CalendarViewAlert::kRenameFailed);
        return {};
    }
    return QDir(file.absolutePath()).filePath(newName);
}

bool CalendarThumbnailModeController::renameInCatalog(const QString& folderPath, const QString& oldPath,
                                                      const QString& newPath)
{
    const QFileInfo before(oldPath);
    const QString newName = QFileInfo(newPath).fileName();
    // The catalog answers 0 for success. It is addressed by its own name for the folder, while
    // undoing the rename below uses the folder part of the old path.
    if (CalendarDBManager::renameFile(folderPath, before.fileName(), newName) == 0)
        return true;
    // The catalog keeps the old name: put the file back so that both agree.
    int undoError = 0;
    FileUtility::renameFileAtPath(before.absolutePath(), newName, before.fileName(), &undoError);
    CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
    return false;
}

// The disk goes first, then the catalog, and the items last, so a refused or undone rename leaves
// the shown paths untouched.
bool CalendarThumbnailModeController::renameFile(const QString& path, const QString& newName)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString renamed = renameOnDisk(path, newName);
    if (renamed.isEmpty() || !renameInCatalog(folder, path, renamed))
        return false;
    // Corrects each item still holding the old path, in whichever group it is. If the groups were
    // already rebuilt with the new path, nothing matches here.
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        const GXTitleThumbnailViewItemInfoPtr group = m_stack->groupAtIndex(g);
        for (const auto& object : group ? group->objects() : GXObjectList()) {
            auto* thumbnail = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get());
            if (thumbnail && thumbnail->filePath() == path)
                thumbnail->setFilePath(renamed);
        }
    }
    // The groups may have been made again by the catalog's change: the file stays selected.
    selectItemAtPath(renamed);
    m_stack->viewport()->update();
    return true;
}

// Counts selected items, not distinct files. Each group has its own grid, so the grids are
// searched for the item itself to get the position the name field needs, and the group is scrolled
// to before the field opens.
void CalendarThumbnailModeController::rename()
{
    const GXObjectList selected = m_stack->collectionViewObjectsOfSelection();
    if (selected.size() != 1)
        return;
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        GXCollectionView* grid = m_stack->collectionViewAtIndex(g);
        const qint32 index = grid ? grid->indexOfObject(selected.front().get()) : -1;
        if (index >= 0) {
            m_stack->scrollAt(g, false, false);
            beginRename(grid, index, selected.front());
            return;
        }
    }
}

void CalendarThumbnailModeController::beginRename(GXCollectionView* grid, int index,
                                                  const GXCollectionViewItemObjectPtr& object)
{
    const QString path = pathOf(object);
    if (path.isEmpty())
        return;
    // The path is copied into the callback because it runs once the editing ends, when a reload()
    // may have replaced the item.
    m_nameEditor->beginFileName(grid, index, QFileInfo(path).fileName(),
                                [this, path](const QString&, const QString& after) { renameFile(path, after); });
}

// False means the item was not selected and nothing was tried. True says only that rename() was
// called, which does nothing itself when several items are selected.
bool CalendarThumbnailModeController::collectionViewRenameItem(GXCollectionView*,
                                                               const GXCollectionViewItemObjectPtr& object)
{
    if (!object || !object->selected())
        return false;
    rename();
    return true;
}

// Takes nothing off the stack itself; the thumbnails go at the next reload().
void CalendarThumbnailModeController::remove()
{
    bool canceled = false;
    CalendarDBManager::removeFileObjects(selectedFilePathArray(), &canceled, m_main->window());
}

void CalendarThumbnailModeController::selectAll()
{
    GXObjectList all;
    for (qint32 g = 0; g < m_stack->count(); ++g) {
        if (const GXTitleThumbnailViewItemInfoPtr group = m_stack->groupAtIndex(g)) {
            const GXObjectList& objects = group->objects();
            all.insert(all.end(), objects.begin(), objects.end());
        }
    }
    m_stack->selectOfObjects(all);
}

// reload() sorts by the menu's values and not by what setSort() kept, so the new order shows even
// in a mode that stores nothing.
void CalendarThumbnailModeController::sortDidChange()
{
    setSort(m_contextMenu->sortTarget(), m_contextMenu->sortOrder());
    reload();
}

void CalendarThumbnailModeController::jumpControlDidDateChange(CalendarJumpControlViewController*, int year, int month,
                                                               int day)
{
    focusTo(year, month, day);
}

void CalendarThumbnailModeController::jumpControlDidViewChange(CalendarJumpControlViewController*)
{
    if (m_controller) {
        CalendarJumpControlViewController* jump = m_main->jumpViewController();
        const int year = jump->year();
        const int month = jump->month();
        CalendarViewController* controller = m_controller;
        // Changing the mode releases this controller, and with it the jump control whose call is
        // still running. The switch therefore waits for the event loop, and the callback holds the
        // hub and the date read beforehand, never this controller.
        QTimer::singleShot(0, qApp, [controller, year, month] { controller->showGroupViewAt(year, month, false); });
    }
}
