// The folder view's commands: its context menu and the rules that enable each item, rename,
// delete to the Trash, copy and paste, rating, print, the requests to other add-ons and
// their results, and detail mode.
#include "app/folderview/FolderViewController.h"

#include "app/addon/DiraVudeInterface.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewItemInfo.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/folderview/FolderViewMenuController.h"
#include "app/folderview/FolderViewNameEditor.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/GlobalMenuPasteboard.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/ui/MenuKeys.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXMenuItem.h"
#include "platform/core/MainThread.h"
#include "shared/filedb/FileDBUtility.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QStorageInfo>
#include <QPixmap>
#include <QStackedWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Gives null for a null object as well as for one of another type, so callers test the result once
// and need no separate null check.
FolderViewItemInfo* infoOf(const GXCollectionViewItemObjectPtr& object)
{
    return dynamic_cast<FolderViewItemInfo*>(object.get());
}

// Goes by the file name's extension in any letter case and never opens the file: "clip.MOV" counts
// as a movie, "clip.avi" does not.
bool isMovie(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("mov") || extension == QLatin1String("mp4");
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

// Path identity is case-sensitive: two names that differ in case are two files here.
bool samePath(const QString& a, const QString& b)
{
    // cleanPath works on the text alone, so "/a//b/" equals "/a/b", while a symbolic link and its
    // target stay two different paths.
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Runs `work` on a progress window's thread while the main thread shows the window.
void runWithProgress(QWidget* parent, const std::function<void()>& work)
{
    // The caller's stack frame must outlive the work: `work` and what the callers' lambdas hold
    // are taken by reference. The run is modal, so they read their results right after this
    // function returns.
    MessageWindowController window;
    window.setTitle(QString(), HostBundle::text("DiraVude_00170"), QString());
    window.showIndicator(false);
    window.showCancelButton(false);
    window.setParentWindow(parent);
    window.runModalWithSelector([&work](MessageWindowWorkerArgument*) { work(); }, nullptr, std::any());
}

} // namespace

// --- The context menu --------------------------------------------------------------------------

QKeySequence FolderViewController::keysOfTag(int tag)
{
    // The detail viewer's delete and print tags share the keys of their grid twins. A tag without
    // a case gives an empty sequence, which addMenuItem takes as "show no key".
    switch (tag) {
    case kTagRename:
        return QKeySequence(Qt::Key_F2);
    case kTagDelete:
    case kTagDetailDelete:
        return QKeySequence(QKeySequence::Delete);
    case kTagPrint:
    case kTagDetailPrint:
        return QKeySequence(QKeySequence::Print);
    case kTagCopy:
        return QKeySequence(QKeySequence::Copy);
    case kTagPaste:
        return QKeySequence(QKeySequence::Paste);
    case kTagSelectAll:
        return QKeySequence(QKeySequence::SelectAll);
    case kTagUpdate:
        return QKeySequence(QKeySequence::Refresh);
    default:
        return {};
    }
}

QAction* FolderViewController::addMenuItem(QMenu* into, const char* key, int tag, const std::function<void(int)>& run)
{
    QAction* action = into->addAction(HostBundle::text(key));
    // The tag kept as the action's data is what validateMenu later reads to enable the item and
    // what validateTag compares to place check marks. An item without it is left out of both.
    action->setData(tag);
    // Shown here; the menu bar's items take the keys (FolderViewMenuController).
    if (const QKeySequence keys = keysOfTag(tag); !keys.isEmpty())
        MenuKeys::show(action, keys);
    // With `this` as context, the connection ends when the controller goes. The tag and `run` are
    // held by value because the action outlives this call.
    connect(action, &QAction::triggered, this, [run, tag] { run(tag); });
    return action;
}

void FolderViewController::addOrderItems(QMenu* order, const std::function<void(int)>& run)
{
    // The date item has to stay first: validateMenu recognises this submenu by the tag of its
    // first item, and validateTag sets the marks of the whole submenu when it meets kTagOrderDate.
    for (const auto& [key, tag] : { std::pair { "FolderView_OrderDate", int(kTagOrderDate) },
                                    std::pair { "FolderView_OrderKind", int(kTagOrderKind) },
                                    std::pair { "FolderView_OrderName", int(kTagOrderName) } })
        addMenuItem(order, key, tag, run)->setCheckable(true);
    order->addSeparator();
    addMenuItem(order, "FolderView_OrderAsc", kTagOrderAsc, run)->setCheckable(true);
    addMenuItem(order, "FolderView_OrderDesc", kTagOrderDesc, run)->setCheckable(true);
}

void FolderViewController::addRatingItems(QMenu* rating, const std::function<void(int)>& run, int firstTag)
{
    // The tag carries the rate as an offset from `firstTag`, and menuAction subtracts it again:
    // three stars are 411 + 3 = 414 for the grid and 421 + 3 = 424 for the viewer.
    for (int rate = 0; rate <= 5; ++rate) {
        // The caption is the star character repeated `rate` times. Rate 0 would give an empty
        // caption, so it has a text of its own.
        QAction* action = rating->addAction(QIcon(QPixmap::fromImage(HostBundle::image(QStringLiteral("Menu_FavoriteRate%1").arg(rate)))),
                                            rate == 0 ? HostBundle::text("FolderView_RatingNone")
                                                      : QString(rate, QChar(0x2605)));
        action->setData(firstTag + rate);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [run, tag = firstTag + rate] { run(tag); });
    }
}

// The add-on items take the caption of the action bound to them; one that no add-on offers
// keeps its own title and stays disabled.
GXMenuItem* FolderViewController::addAddOnItem(QMenu* into, int tag, const std::function<void(int)>& run)
{
    // A tag that is neither a correction nor an effect falls through to text recognition, so a new
    // add-on tag needs its own case here or it gets the wrong title and action.
    const bool correct = tag == kTagCorrect || tag == kTagDetailCorrect;
    const bool effect = tag == kTagEffect || tag == kTagDetailEffect;
    const char* key = correct ? "FolderView_Correct" : effect ? "FolderView_Effect" : "FolderView_OCR";
    const char* liaison = correct ? "Mendra" : effect ? "Effect" : "OCRLink";
    auto* item = new GXMenuItem(into);
    item->setText(HostBundle::text(key));
    item->setData(tag);
    item->applyActionControl(GXMenuItem::findActionControl(m_host.actionControlList(), str(liaison)));
    connect(item, &QAction::triggered, this, [run, tag] { run(tag); });
    into->addAction(item);
    return item;
}

QMenu* FolderViewController::menu()
{
    // The menu is built on the first call and kept. What changes between openings, the enabled
    // state and the check marks, is brought up to date by validateMenu as the menu is about to
    // show.
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        const auto run = [this](int tag) { menuAction(tag); };
        QMenu* root = m_menu.get();
        addMenuItem(root, "FolderView_Open", kTagOpen, run);
        addMenuItem(root, "FolderView_Rename", kTagRename, run);
        addMenuItem(root, "FolderView_Delete", kTagDelete, run);
        addMenuItem(root, "FolderView_Print", kTagPrint, run);
        root->addSeparator();
        addMenuItem(root, "FolderView_Copy", kTagCopy, run);
        addMenuItem(root, "FolderView_Paste", kTagPaste, run);
        addMenuItem(root, "FolderView_SelectAll", kTagSelectAll, run);
        root->addSeparator();
        addOrderItems(root->addMenu(HostBundle::text("FolderView_Order")), run);
        addMenuItem(root, "FolderView_Update", kTagUpdate, run);
        root->addSeparator();
        addRatingItems(root->addMenu(HostBundle::text("FolderView_Rating")), run);
        root->addSeparator();
        for (const int tag : { int(kTagCorrect), int(kTagEffect), int(kTagOCR) })
            addAddOnItem(root, tag, run);
        connect(root, &QMenu::aboutToShow, this, [this, root] { validateMenu(root, true); });
    }
    return m_menu.get();
}

QMenu* FolderViewController::detailViewMenu()
{
    // Built once like the grid's menu and led through the same menuAction. The separate detail
    // tags are what send a choice to the viewer's file instead of the grid's selection.
    if (!m_detailMenu) {
        m_detailMenu = std::make_unique<QMenu>();
        const auto run = [this](int tag) { menuAction(tag); };
        QMenu* root = m_detailMenu.get();
        addMenuItem(root, "FolderView_Delete", kTagDetailDelete, run);
        addMenuItem(root, "FolderView_Print", kTagDetailPrint, run);
        root->addSeparator();
        addRatingItems(root->addMenu(HostBundle::text("FolderView_Rating")), run, kTagDetailRate0);
        root->addSeparator();
        for (const int tag : { int(kTagDetailCorrect), int(kTagDetailEffect) })
            addAddOnItem(root, tag, run);
        connect(root, &QMenu::aboutToShow, this, [this, root] { validateMenu(root, true); });
    }
    return m_detailMenu.get();
}

// Settles an add-on item in three steps: a file the catalog keeps as unsupported rules out actions
// that read file content, then the paths are gathered, then the item itself decides whether its
// add-on can take them.
bool FolderViewController::canExecuteAddOnItem(GXMenuItem* item) const
{
    QVariantList paths;
    const int tag = item->data().toInt();
    const bool detail = tag == kTagDetailCorrect || tag == kTagDetailEffect;
    if (holdsKeptUnsupportedFile(detail) && FolderViewPlaceholder::readsFileContent(item->actionControl().get()))
        return false;
    if (detail) {
        // The detail viewer's items work on the file it shows.
        const QString shown = detailViewCurrentPath();
        // The viewer can still show a file that has since vanished from the disk, and such a path
        // is not offered to an add-on.
        if (shown.isEmpty() || !QFileInfo::exists(shown))
            return false;
        paths.append(shown);
    } else {
        for (const QString& path : selectingImagePathArray())
            paths.append(path);
    }
    return item->canExecute(paths);
}

void FolderViewController::validateMenu(QMenu* root, bool contextMenu) const
{
    // A lambda cannot name itself, so it receives itself as `self` to walk down into submenus.
    const auto validate = [&](QMenu* menu, const auto& self) -> void {
        for (QAction* action : menu->actions()) {
            if (QMenu* sub = action->menu()) {
                // The submenu's items are validated before its own title, because the title copies
                // the enabled state its first item has just been given.
                self(sub, self);
                // The order and rating submenus follow the rule of their first item.
                const QList<QAction*> items = sub->actions();
                // An empty submenu yields 0, which matches none of the three tags, so its title
                // keeps the state it had.
                const int first = items.isEmpty() ? 0 : items.first()->data().toInt();
                if (first == kTagOrderDate || first == kTagRate0 || first == kTagDetailRate0)
                    action->setEnabled(items.first()->isEnabled());
                continue;
            }
            // This test must come before the plain tag test. Add-on items carry a tag too, but
            // isMenuEnabled answers false for those tags and would keep them disabled.
            if (auto* item = dynamic_cast<GXMenuItem*>(action)) {
                item->setEnabled(canExecuteAddOnItem(item));
                continue;
            }
            // Separators carry no data and are passed over.
            if (action->data().isValid())
                action->setEnabled(validateTag(root, action->data().toInt(), contextMenu));
        }
    };
    validate(root, validate);
}

bool FolderViewController::validateTag(int tag) const
{
    // Until menu() has been called there is no menu to mark, and the null root makes the call
    // below answer the enabling rule alone.
    return validateTag(m_menu.get(), tag, true);
}

// Does two things in one call: answers whether the command is enabled and, for the first tag of a
// group, sets the check marks of that whole group in `root`. The marks are set even when the
// answer is false.
bool FolderViewController::validateTag(QMenu* root, int tag, bool contextMenu) const
{
    const bool enabled = isMenuEnabled(tag, contextMenu);
    if (!root)
        return enabled;
    // Makes one tag of the range first..last the checked one and unchecks the others there,
    // submenus included. A `checkedTag` of -1 matches nothing and so clears the group. Items
    // without a tag read as 0, outside the ranges used here.
    const auto mark = [root](int checkedTag, int first, int last) {
        const auto visit = [&](QMenu* menu, const auto& self) -> void {
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    self(action->menu(), self);
                const int tag = action->data().toInt();
                if (tag >= first && tag <= last)
                    action->setChecked(tag == checkedTag);
            }
        };
        visit(root, visit);
    };
    // One visit to the date item marks both the sort key and the direction, so the other order
    // tags need no marking of their own. With m_orderType 1 the first group checks kTagOrderKind.
    if (tag == kTagOrderDate) {
        mark(m_orderType == 0 ? kTagOrderDate : m_orderType == 1 ? kTagOrderKind : kTagOrderName, kTagOrderDate,
             kTagOrderName);
        mark(m_orderDirection == 0 ? kTagOrderAsc : kTagOrderDesc, kTagOrderAsc, kTagOrderDesc);
    }
    if (tag == kTagRate0) {
        int average = 0;
        const GXObjectList selected = m_grid->objectsOfSelection();
        for (const auto& object : selected) {
            const FolderViewItemInfo* item = infoOf(object);
            if (!item || !item->existsDB())
                break;
            average += item->rating();
        }
        // Integer division rounds down: three catalogued files rated 5, 4 and 4 add up to 13, and
        // 13 / 3 checks the four-star item. The empty case is split off to avoid dividing by zero.
        average = selected.empty() ? 0 : average / int(selected.size());
        // A disabled rating group shows no check at all, not even on the "none" item, which is why
        // -1 is passed instead of kTagRate0.
        mark(enabled ? kTagRate0 + std::min(average, 5) : -1, kTagRate0, kTagRate0 + 5);
    }
    if (tag == kTagDetailRate0) {
        const FolderViewItemInfo* item = itemOfPath(detailViewCurrentPath());
        // A file without a catalog record counts as 0, and the clamp keeps the tag within the six
        // rating items.
        const int rating = item && item->existsDB() ? std::clamp(item->rating(), 0, 5) : 0;
        mark(enabled ? kTagDetailRate0 + rating : -1, kTagDetailRate0, kTagDetailRate0 + 5);
    }
    return enabled;
}

bool FolderViewController::canRate() const
{
    // The first selected object answers for the selection. Without a selection, or without a
    // catalog record for that object, there is nothing to rate.
    const GXObjectList selected = m_grid->objectsOfSelection();
    const FolderViewItemInfo* first = selected.empty() ? nullptr : infoOf(selected.front());
    return first && first->existsDB();
}

// Holds the enabling rules and changes nothing, so it can be asked at any time. The rules differ
// by mode: while the viewer is open, commands that act on the grid's selection or listing are off,
// apart from printing and the rating range.
bool FolderViewController::isMenuEnabled(int tag, bool contextMenu) const
{
    const bool detail = isShowingDetailView();
    const int selected = m_grid->layoutManager()->selectedItemCount();
    switch (tag) {
    case kTagOpen:
        return !detail && selected > 0;
    case kTagRename:
        // The name is edited in the label of the cell, so renaming needs file names to be shown.
        // menuRename tests the same condition again.
        return !detail && m_isShownFileName && selected > 0;
    case kTagDelete:
        // With the viewer open, delete concerns the shown file, and movies are excluded there.
        // menuDetailViewDelete refuses them by the same test, so the two have to stay in step.
        if (detail)
            return m_grid->count() > 0 && !isMovie(detailViewCurrentPath());
        return selected > 0;
    case kTagPrint:
        return selected > 0;
    case kTagCopy:
        return !detail && selected > 0;
    case kTagPaste: {
        if (detail)
            return false;
        // The clipboard counts when it holds a path list of the folder view's own type, as
        // menuCopy writes it. There may be no clipboard data at all, hence the null test.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        const auto paths = data ? GlobalMenuPasteboard::readPathList(data, GlobalMenuPasteboard::kFolderViewClipType)
                                : std::nullopt;
        return paths && !paths->isEmpty();
    }
    case kTagSelectAll:
    case kTagOrderDate:
    case kTagOrderKind:
    case kTagOrderName:
    case kTagOrderAsc:
    case kTagOrderDesc:
    case kTagUpdate:
        // The main menu offers these whatever is selected.
        return !detail && (!contextMenu || selected == 0);
    case kTagDetailDelete:
        return m_grid->count() > 0 && !isMovie(detailViewCurrentPath());
    case kTagDetailPrint:
        return true;
    default:
        break;
    }
    // The ratings are tested as ranges because their tags are computed, not named: 411 to 416 here
    // and 421 to 426 below.
    if (tag >= kTagRate0 && tag <= kTagRate0 + 5)
        return selected > 0 && canRate();
    if (tag >= kTagDetailRate0 && tag <= kTagDetailRate0 + 5) {
        const FolderViewItemInfo* item = itemOfPath(detailViewCurrentPath());
        return item && item->existsDB();
    }
    // Unknown tags are disabled. The add-on tags end here too, since canExecuteAddOnItem decides
    // about those items.
    return false;
}

// Carries out a command without asking isMenuEnabled again, so a command that depends on the mode
// or on a selection has to look at them itself, as menuDelete and menuPrint do for the viewer.
void FolderViewController::menuAction(int tag)
{
    switch (tag) {
    case kTagOpen:
        menuOpen();
        return;
    case kTagRename:
        menuRename();
        return;
    case kTagDelete:
        menuDelete();
        return;
    case kTagPrint:
        menuPrint();
        return;
    case kTagDetailDelete:
        menuDetailViewDelete();
        return;
    case kTagDetailPrint:
        if (m_detailViewFrame)
            m_detailViewFrame->printCurrentView();
        return;
    case kTagCopy:
        menuCopy();
        return;
    case kTagPaste:
        menuPaste();
        return;
    case kTagSelectAll:
        menuSelectAll();
        return;
    case kTagOrderDate:
    case kTagOrderKind:
    case kTagOrderName:
        // The three order tags are consecutive, so the difference is the order type itself:
        // kTagOrderName gives 323 - 321 = 2. Renumbering the tags would change the values stored
        // in the settings.
        m_orderType = tag - kTagOrderDate;
        // The order applies to the grid even when there are no settings to remember it in.
        if (DiraVudeSettings* settings = m_host.diraVudeSettings())
            settings->setOrderType(m_orderType);
        sortCollectionView();
        return;
    case kTagOrderAsc:
    case kTagOrderDesc:
        // Ascending becomes 0 and descending 1, the same values validateTag compares when it marks
        // the direction.
        m_orderDirection = tag - kTagOrderAsc;
        if (DiraVudeSettings* settings = m_host.diraVudeSettings())
            settings->setOrderDirection(m_orderDirection);
        sortCollectionView();
        return;
    case kTagUpdate:
        menuUpdate();
        return;
    case kTagCorrect:
        mendraAction(str("Mendra"));
        return;
    case kTagEffect:
        mendraAction(str("Effect"));
        return;
    case kTagOCR:
        menuOCR();
        return;
    case kTagDetailCorrect:
        detailViewMendraAction(str("Mendra"));
        return;
    case kTagDetailEffect:
        detailViewMendraAction(str("Effect"));
        return;
    default:
        break;
    }
    if (tag >= kTagRate0 && tag <= kTagRate0 + 5)
        menuFavoriteRate(tag - kTagRate0);
    else if (tag >= kTagDetailRate0 && tag <= kTagDetailRate0 + 5)
        menuDetailViewFavoriteRate(tag - kTagDetailRate0);
}

QMenu* FolderViewController::mainMenu()
{
    // The returned menu belongs to m_menuController, so a caller must drop the pointer from an
    // earlier call. The new controller is complete before the assignment destroys the old one.
    m_menuController = std::make_unique<FolderViewMenuController>(*this, m_host);
    return m_menuController->menu();
}

// --- Commands ----------------------------------------------------------------------------------

void FolderViewController::menuOpen()
{
    showDetailView();
}

void FolderViewController::menuSelectAll()
{
    // Files the worker has not yet handed to the grid would otherwise be missing from the
    // selection.
    completeListing();
    m_grid->selectAllWithMoveFocus(true);
    m_grid->setFocus();
}

// Starts the editing and returns. The rename itself happens later, when the name field ends
// editing and calls renameFocusedFile through the callback given here.
void FolderViewController::menuRename()
{
    const FolderViewItemInfo* item = infoOf(m_grid->activeObject());
    if (!item || !m_isShownFileName)
        return;
    // The editor is made at the first rename and reused. Its callback holds `this`, which is valid
    // because the controller owns the editor.
    if (!m_nameEditor)
        m_nameEditor = std::make_unique<FolderViewNameEditor>(
            m_grid, [this](const QString& orgText, const QString& newText) { return renameFocusedFile(orgText, newText); });
    m_nameEditor->beginEditing(m_grid->indexOfObject(item), item->label());
}

// Checks the name, renames on disk, then in the catalog, and touches the grid's object last, so
// each refusal leaves the object as it was. The old path is built from `orgText`, not taken from
// the object, so `orgText` must be the label the object had when editing began.
bool FolderViewController::renameFocusedFile(const QString& orgText, const QString& newText)
{
    // An empty or unchanged name ends the editing without a message, unlike the refusals further
    // down.
    if (newText.isEmpty() || newText == orgText)
        return false;
    if (!FileUtility::isValidFileName(newText)) {
        showMessage(kMessageInvalidName);
        return false;
    }
    FolderViewItemInfo* item = infoOf(m_grid->focusedObject());
    if (!item)
        item = infoOf(m_grid->activeObject());
    if (!item)
        return false;
    // The user types display names, while disk and catalog use system names. Both forms are
    // needed: the system name for the paths, and `newText` for the label at the end.
    const QString oldName = FileUtility::systemFilenameByDisplayFilename(orgText);
    const QString newName = FileUtility::systemFilenameByDisplayFilename(newText);
    const QString oldPath = QDir(m_folderPath).filePath(oldName);
    const QString newPath = QDir(m_folderPath).filePath(newName);
    // The name field keeps within these; a name that comes another way is told why it fails.
    if (newName.toUtf8().size() > FolderViewNameEditor::kMaxNameBytes || !FileUtility::isOverPathLength(m_folderPath, newName)) {
        // The limit counts UTF-8 bytes, not characters, so a name of accented letters reaches it
        // sooner. Of isOverPathLength, true is the answer that lets the name pass here, and false
        // leads to this refusal.
        showMessage(kMessageNameTooLong);
        return false;
    }
    // A change of letter case alone is a rename of the same file.
    if (QFileInfo::exists(newPath) && !samePath(oldPath, newPath)) {
        showMessage(kMessageRenameExists);
        return false;
    }
    // QFile::rename does not overwrite: if a file of the new name has appeared since the check
    // above, it fails and that file is kept.
    if (!QFile::rename(oldPath, newPath)) {
        showMessage(kMessageRenameFailed);
        return false;
    }
    // The catalog must follow; when it cannot, the file takes its old name again so that disk
    // and catalog stay in step.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()
        && catalog->isManagedPath(oldPath) && catalog->renameFile(m_folderPath, oldName, newName) != 0) {
        QFile::rename(newPath, oldPath);
        showMessage(kMessageRenameFailed);
        return false;
    }
    item->setFilePath(newPath);
    // The order key is remade for the new name, but no sort is asked for here, so the next
    // sortCollectionView is what uses it.
    item->updateOrderKey();
    item->setLabel(newText);
    m_grid->refreshObject(m_grid->focusedObject());
    updateInfoView(false);
    return true;
}

// The selected files go to the Trash in one request, and afterwards the grid either drops their
// cells directly or lists the folder again, depending on how far the move came.
void FolderViewController::menuDelete()
{
    if (isShowingDetailView()) {
        menuDetailViewDelete();
        return;
    }
    const GXObjectList selected = m_grid->objectsOfSelection();
    QStringList names;
    for (const auto& object : selected) {
        if (const FolderViewItemInfo* item = infoOf(object))
            names.append(item->fileName());
    }
    // 1 is the answer that confirms. With no names the question is not put at all.
    if (names.isEmpty() || askToTrash(names) != 1)
        return;
    bool ok = false;
    int error = 0;
    // The worker uses this copy, so it does not read m_folderPath, which belongs to the main
    // thread, while the progress window is up.
    const QString folder = m_folderPath;
    runWithProgress(m_host.mainWindow(), [&] {
        quint32 dbError = 0;
        // The two error values keep disk and catalog apart: `error` tells why the move failed, and
        // 0 there on a failed call means the disk was not the cause.
        ok = FileDBUtility::filesRecycle(folder, folder, names, &error, &dbError);
    });
    // The selection is still the one the names came from, so its cells can be removed without a
    // reload. Nothing is selected afterwards, and the button that opens the viewer is turned off.
    if (ok) {
        m_grid->removeSelectedObjects();
        m_detailModeButton->setEnabled(false);
        tellButtonBar(false);
    } else if (error != 0) {
        showMessageText(trashFailureText(folder, names, error));
    } else {
        // The files moved but the catalog did not follow: show what is really there.
        updateFolderView();
    }
}

QString FolderViewController::trashFailureText(const QString& folder, const QStringList& names, int error)
{
    QString reason;
    // A volume turned read-only answers as a folder that may not be changed.
    if ((error == EACCES || error == EPERM) && QStorageInfo(folder).isReadOnly())
        error = EROFS;
    switch (error) {
    case EROFS:
        reason = HostBundle::text("FolderView_ReasonReadOnlyVolume");
        break;
    case EACCES:
    case EPERM:
        reason = HostBundle::text("FolderView_ReasonLockedFolder");
        break;
    default:
        // strerror answers in the encoding of the locale, hence the local 8-bit conversion instead
        // of Latin-1 or UTF-8.
        reason = QString::fromLocal8Bit(std::strerror(error));
        break;
    }
    // Name and reason are filled in by one arg() call. Chained calls would look for place markers
    // in the text already inserted, so a file called "50%2.jpg" would swallow the reason. The
    // second form can chain, because a number brings no marker with it.
    return names.size() == 1 ? HostBundle::text("FolderView_TrashFailedOne").arg(names.first(), reason)
                             : HostBundle::text("FolderView_TrashFailedMany").arg(names.size()).arg(reason);
}

// The list on the clipboard has one entry more than there are files: the last one repeats the file
// to focus after pasting. With a and b selected and a focused, it reads a, b, a. menuPaste and
// pasteWorker depend on this shape.
void FolderViewController::menuCopy()
{
    QStringList paths = selectingImagePathArray();
    if (const FolderViewItemInfo* focused = infoOf(m_grid->focusedObject()))
        paths.append(focused->filePath());
    else if (!paths.isEmpty())
        paths.append(paths.last());
    auto* data = new QMimeData;
    data->setData(GlobalMenuPasteboard::kPasteboardType, QByteArray());
    GlobalMenuPasteboard::writePathList(data, GlobalMenuPasteboard::kFolderViewClipType, paths);
    // The clipboard takes ownership of `data`, so it must not be deleted or used after this.
    QApplication::clipboard()->setMimeData(data);
}

// Checks the folder and the copied list, runs pasteWorker behind a progress window, then reloads
// the grid or the viewer as far as the pasted files concern them. An empty argument means the
// folder shown.
void FolderViewController::menuPaste(const QString& destinationFolder)
{
    const QString destination = destinationFolder.isEmpty() ? m_folderPath : destinationFolder;
    if (!canAccessFolder(destination, 2, true))
        return;
    // Writing alone is not enough: pasteWorker lists the destination to find the names of new
    // duplicates.
    if (!QFileInfo(destination).isReadable()) {
        showMessageWithSysErrno(FileUtility::kErrPermission);
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const auto copied = data ? GlobalMenuPasteboard::readPathList(data, GlobalMenuPasteboard::kFolderViewClipType)
                             : std::nullopt;
    // Fewer than two entries cannot hold a file, since the last entry is the repeated focus path.
    if (!copied || copied->size() < 2) {
        showMessage(kMessageNoCopiedData);
        return;
    }
    QStringList list;
    // Files may have been removed or locked since they were copied. Those are left out quietly,
    // and the rest are still pasted.
    for (const QString& path : *copied) {
        if (QFileInfo(path).isFile() && FileUtility::hasPermission(path, 4))
            list.append(path);
    }
    if (list.isEmpty()) {
        showMessage(kMessageNothingToPaste);
        return;
    }
    // Puts the closing focus entry back when the filter removed it, because pasteWorker never
    // copies the last entry. Copied a, b, c, c with c gone leaves a, b, which becomes a, b, b. A
    // single survivor a becomes a, a.
    if (list.size() == 1 || !samePath(list.last(), copied->last()))
        list.append(list.last());
    QStringList pasted;
    int error = 0;
    bool ok = false;
    runWithProgress(m_host.mainWindow(), [&] { ok = pasteWorker(list, destination, &pasted, &error); });
    // This runs even after a failure, because files pasted before the error are in the folder and
    // have to appear. A paste into another folder leaves the grid alone.
    if (samePath(destination, m_folderPath) && !pasted.isEmpty()) {
        QStringList focused;
        for (const QString& name : std::as_const(pasted))
            focused.append(QDir(destination).filePath(FileUtility::systemFilenameByDisplayFilename(name)));
        postFolderDidChange(focused);
    }
    if (m_detailViewFrame) {
        const QString shown = QFileInfo(detailViewCurrentPath()).fileName();
        // A pasted file of the same name may have replaced the one on show, so the viewer draws it
        // again. The index is stored first so that it stays on that file, with -1 taken as 0.
        if (pasted.contains(FileUtility::displayFilenameBySystemFilename(shown))) {
            m_detailViewSettings->setSelectedIndex(quint32(std::max(0, m_detailViewFrame->getSelectedIndex())));
            m_detailViewFrame->updateDetailView();
            m_detailViewFrame->changeModePersonRegist(false);
        }
    }
    // A failure with error 0 stays silent here: the worker stopped because a source folder was not
    // accessible, and canAccessFolder was already asked to show that alert.
    if (!ok && error != 0)
        showMessageWithSysErrno(error);
}

// Runs on the progress thread and stops at the first failure. Names already in `pastedNames` then
// stay valid, and the caller shows them. A file from another folder is copied under its own name,
// and one from the destination itself is duplicated under a new name.
bool FolderViewController::pasteWorker(const QStringList& list, const QString& destination, QStringList* pastedNames,
                                       int* error)
{
    const QDir folder(destination);
    // Hidden and system entries are listed too, since the new name of a duplicate is found by
    // comparing listings and any omitted kind could not be recognised.
    QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString focusName;
    bool asked = false;
    bool replace = true;
    const QString last = list.last();
    // The last entry is the path to focus, not a file to paste. For a, b, b the loop handles
    // indexes 0 and 1.
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        const QString& path = list[i];
        const QString source = folderOf(path);
        const QString name = QFileInfo(path).fileName();
        // The check may put up an alert, and windows belong to the main thread, so the worker
        // hands it over and waits for the answer.
        const bool canRead = platform::MainThread::call([&] { return canAccessFolder(source, 4, true); });
        if (!canRead)
            return false;
        quint32 dbError = 0;
        QString added;
        if (!samePath(source, destination)) {
            if (QFileInfo::exists(folder.filePath(name))) {
                // The question is put once, at the first name that exists, and the answer holds
                // for the rest of the paste. A refusal skips the files that would replace
                // something, while the others are still copied.
                if (!asked) {
                    asked = true;
                    replace = platform::MainThread::call([this] { return showMessage(kMessageReplace); }) == 1;
                }
                if (!replace)
                    continue;
                // The replaced file goes to the Trash, so a failing copy loses nothing.
                if (!FileDBUtility::fileRecycle(destination, destination, name, error, &dbError))
                    return false;
            }
            if (!FileDBUtility::fileCopy(source, destination, name, error, &dbError))
                return false;
            added = FileUtility::displayFilenameBySystemFilename(name);
        } else {
            // The name of the duplicate is chosen inside fileDuplicate and not handed back here,
            // so the listing is read again and the first entry that was not there before is taken
            // as the new file.
            if (!FileDBUtility::fileDuplicate(destination, destination, name, error, &dbError))
                return false;
            const QStringList after = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : after) {
                if (!before.contains(entry)) {
                    added = FileUtility::displayFilenameBySystemFilename(entry);
                    break;
                }
            }
            // The next duplicate is compared with this newer listing. Against the old one, the
            // file just made would still look new and could be reported a second time.
            before = after;
        }
        if (added.isEmpty())
            continue;
        pastedNames->append(added);
        // The first match wins. Among the pasted files, this is the new name of the one that was
        // focused when the list was copied.
        if (focusName.isEmpty() && samePath(path, last))
            focusName = added;
    }
    // Gives the result the shape of the copied list, with the focus name repeated at the end: "a
    // copy", "b copy", "b copy" when b was focused. menuPaste passes that order on to the reload.
    if (samePath(destination, m_folderPath) && !pastedNames->isEmpty() && !focusName.isEmpty())
        pastedNames->append(focusName);
    return true;
}

// Changes the catalog first and the grid's objects after it has accepted the rating, so any early
// return leaves the stars as they were. Called on the progress thread by the grid's command and
// directly on the main thread by the viewer's.
void FolderViewController::runRating(const QList<FolderViewItemInfo*>& targets, int rate)
{
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog || !catalog->isCatalogOpen())
        return;
    QStringList paths;
    for (const FolderViewItemInfo* item : targets)
        paths.append(item->filePath());
    OptionalCorvexObjectList records;
    if (catalog->getFileObjectsFromPaths(paths, true, &records) != 0 || !records)
        return;
    if (catalog->setRating(*records, rate) != 0)
        return;
    // The grid's objects are the main thread's; the worker only touches the catalog.
    platform::MainThread::run([&targets, rate] {
        // `targets` is held by reference, so this has to finish before runRating returns. The
        // `true` argument must not be changed without copying the list.
        for (FolderViewItemInfo* item : targets)
            item->setRating(rate);
    }, true);
}

void FolderViewController::menuFavoriteRate(int rate)
{
    // These are plain pointers to objects the grid owns, so the objects must not be removed from
    // the grid while the worker is using the list.
    QList<FolderViewItemInfo*> targets;
    for (const auto& object : m_grid->objectsOfSelection()) {
        if (FolderViewItemInfo* item = infoOf(object))
            targets.append(item);
    }
    runWithProgress(m_host.mainWindow(), [&] { runRating(targets, rate); });
    // The cells are painted on the grid's viewport: the stars show at once.
    m_grid->viewport()->update();
    updateInfoView(false);
}

void FolderViewController::menuPrint()
{
    if (m_detailViewFrame) {
        m_detailViewFrame->printCurrentView();
        return;
    }
    const QStringList paths = selectingImagePathArray();
    // The grid is paused for as long as the print dialog is up. An early return added between here
    // and resume() would leave it paused.
    m_grid->pause();
    m_host.filePrintDialog(paths, quint32(activeItemIndexOfSelectedIndexes()));
    m_grid->resume();
}

void FolderViewController::mendraAction(const QString& actionType)
{
    // With the viewer open, the shown file is the target, whatever is selected in the grid behind
    // it.
    if (m_detailViewFrame)
        requestMendraLiaison(actionType, { detailViewCurrentPath() }, nullptr);
    else
        requestMendraLiaison(actionType, selectingImagePathArray(), m_grid);
}

void FolderViewController::detailViewMendraAction(const QString& actionType)
{
    requestMendraLiaison(actionType, { detailViewCurrentPath() }, nullptr);
}

void FolderViewController::requestMendraLiaison(const QString& actionType, QStringList paths, QWidget* sender)
{
    // detailViewCurrentPath gives an empty string when the viewer shows nothing, and that must not
    // reach the add-on as a file.
    paths.removeAll(QString());
    QVariant result;
    // Passing liaisonSource() is what brings the add-on's report back to responseLiaisonResult.
    // The local `result` is required by the call and not read.
    m_host.requestLiaison(actionType, str("Liaison"), liaisonSource(),
                          { QVariantMap { { str("TargetPath"), paths } } }, &result, sender);
}

void FolderViewController::menuOCR()
{
    // The paths themselves are the parameters, one string each, as the text recognition reads them.
    QVariantList paths;
    for (const QString& path : selectingImagePathArray())
        paths.append(path);
    QVariant result;
    // No source is passed, so unlike the correction request this one names no receiver for a
    // report of changed files.
    m_host.requestLiaison(str("OCRLink"), str("Modal"), nullptr, paths, &result, m_grid);
}

// Sorts out which reported files lie directly in the shown folder. In the grid they cause a reload
// at once; in the viewer the reload is put off until it closes. Files elsewhere, subfolders
// included, change nothing here.
StatusCode FolderViewController::responseLiaisonResult(const QVariant& result)
{
    QStringList changed;
    for (const QVariant& entry : result.toList()) {
        const QVariantMap map = entry.toMap();
        if (map.isEmpty())
            continue;
        // QVariantMap is ordered by key, so this is the value of the lowest key, whatever the key
        // is called. The test for an empty map has to come first, because first() needs an entry.
        const QString path = map.first().toString();
        if (!path.isEmpty() && samePath(folderOf(path), m_folderPath))
            changed.append(path);
    }
    if (changed.isEmpty())
        return 0;
    if (m_detailViewFrame) {
        // closeDetailView reads this flag and reloads the grid then, so the viewer is not
        // disturbed by a rebuild behind it.
        m_isEditWhileDetailViewMode = true;
        m_detailViewSettings->setSelectedIndex(quint32(std::max(0, m_detailViewFrame->getSelectedIndex())));
        const QString shown = detailViewCurrentPath();
        // The viewer is redrawn when the file on show is among the changed ones; a change to
        // another file waits for the reload.
        if (std::any_of(changed.begin(), changed.end(), [&](const QString& p) { return FileUtility::isEqualPath(p, shown); }))
            m_detailViewFrame->updateDetailView();
        return 0;
    }
    // Selected paths first and the focused one last, the same order menuCopy and pasteWorker use,
    // so the reload can restore both.
    QStringList focused = selectingImagePathArray();
    if (const FolderViewItemInfo* item = infoOf(m_grid->focusedObject()))
        focused.append(item->filePath());
    postFolderDidChange(focused);
    return 0;
}

// --- Detail mode -------------------------------------------------------------------------------

QString FolderViewController::detailViewCurrentPath() const
{
    if (!m_detailViewFrame || !m_detailViewSettings)
        return {};
    const QStringList paths = m_detailViewSettings->pathList();
    const int index = std::max(0, m_detailViewFrame->getSelectedIndex());
    // The viewer's index can lie beyond the list, for example when the list is empty, and that
    // gives an empty path instead of a read past the end.
    return index < paths.size() ? paths[index] : QString();
}

// Hands the viewer the files of the grid in grid order, stacks its views over the grid's and
// switches buttons and add-on area to detail mode. endProcessDetailView undoes these steps, so a
// step added here needs its counterpart there.
void FolderViewController::showDetailView()
{
    // A PDF locked by a password is never drawn here: say so rather than show a blank page.
    completeListing();
    const auto listed = items();
    // Without an active item the index is -1 and the first file is taken. The size test below
    // covers an empty folder.
    const int active = std::max(0, m_grid->layoutManager()->activeItemIndex());
    if (active < listed.size() && FolderViewItemInfo::isLockedPdf(listed[active]->filePath())) {
        showMessageText(HostBundle::text("FolderView_LockedPdf").arg(listed[active]->fileName()));
        return;
    }
    std::unique_ptr<IDetailViewFrame> frame;
    if (m_detailViewFactory)
        frame = m_detailViewFactory();
    else
        GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    // Nothing has been changed up to this point, so without a viewer the grid simply stays in use.
    if (!frame)
        return;
    m_isEditWhileDetailViewMode = false;
    auto settings = std::make_shared<DetailViewSettings>();
    completeListing();
    QStringList paths;
    for (const FolderViewItemInfo* item : items())
        paths.append(item->filePath());
    settings->setPathList(paths);
    // The index counts in the path list just built, which is why the list must hold the whole
    // folder in the grid's order.
    settings->setSelectedIndex(quint32(std::max(0, m_grid->layoutManager()->activeItemIndex())));
    settings->setOwnerWindow(m_host.mainWindow());
    settings->setContextMenu(detailViewMenu());
    settings->setActionButtonView(detailAddOnButtonView());
    settings->setDiraVudeInterface(m_host.diraVudeInterface());
    if (m_folderView) {
        // The rectangle is in coordinates of the top-level window, not of the folder view. Inside
        // this block `frame` is the rectangle and hides the viewer frame of the same name.
        const QRect frame(m_folderView->mapTo(m_folderView->window(), QPoint(0, 0)), m_folderView->size());
        settings->setAdditionalInformation({ { str("FrameRect"), QRectF(frame) } });
    }
    // The viewer keeps these callbacks, so they hold a guarded pointer that turns null when the
    // controller is destroyed.
    QPointer<FolderViewController> self(this);
    // A missing argument or property gives an empty path, and updateViewRelatedToDetailView then
    // leaves the selection as it is.
    const auto filePathOf = [](QObject* argument) {
        return argument ? argument->property("FilePath").toString() : QString();
    };
    settings->setCloseTarget(this, [self, filePathOf](QObject*, QObject* argument) {
        if (self)
            self->closeDetailView(filePathOf(argument));
    });
    settings->setUpdateTarget(this, [self, filePathOf](QObject*, QObject* argument) {
        if (self)
            self->updateViewRelatedToDetailView(filePathOf(argument));
    });
    // Both members are set before the views are made, so a callback during creation would already
    // find detail mode on and a current path. `frame` is empty from here on.
    m_detailViewFrame = std::move(frame);
    m_detailViewSettings = settings;
    const QVariantMap views = m_detailViewFrame->createDetailViewWithSettings(settings);
    m_detailView = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    m_detailControlView = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
    // The casts are unchecked: both containers have to stay stacked widgets. The grid and its
    // control bar are page 0, to which endProcessDetailView returns.
    auto* frameStack = static_cast<QStackedWidget*>(m_folderView.data());
    auto* controlStack = static_cast<QStackedWidget*>(m_controlView.data());
    if (m_detailView) {
        frameStack->addWidget(m_detailView);
        frameStack->setCurrentWidget(m_detailView);
    }
    if (m_detailControlView) {
        controlStack->addWidget(m_detailControlView);
        controlStack->setCurrentWidget(m_detailControlView);
    }
    // The viewer, with its own row of add-on buttons, stands in place of the grid and the
    // folder's add-on area.
    showFolderAddOnArea(false);
    setModeButtons(true);
}

// Lets the hidden grid follow the viewer: the file now on show becomes its selected and focused
// item. The information panel and button bar are refreshed even if the path is empty or not found.
void FolderViewController::updateViewRelatedToDetailView(const QString& filePath)
{
    if (!filePath.isEmpty()) {
        const GXObjectList objects = m_grid->objects();
        for (size_t i = 0; i < objects.size(); ++i) {
            const FolderViewItemInfo* item = infoOf(objects[i]);
            if (item && samePath(item->filePath(), filePath)) {
                m_grid->layoutManager()->selectAtIndex(qint32(i), false, false, false, false);
                m_grid->layoutManager()->setFocusedIndex(qint32(i), true);
                break;
            }
        }
    }
    updateInfoView(true);
    tellButtonBar(true);
}

void FolderViewController::closeDetailView(const QString& filePath)
{
    // The order matters. A reload builds new objects, so it must come before the file is selected,
    // and the selection is in place before the grid becomes visible again.
    if (m_isEditWhileDetailViewMode)
        updateFolderView();
    selectFileWithFilePath(filePath);
    endProcessDetailView();
    m_grid->setFocus();
}

// Leaves detail mode without touching the grid's selection. A call outside detail mode does
// nothing, so it can be repeated.
void FolderViewController::endProcessDetailView()
{
    if (!m_detailViewFrame)
        return;
    auto* frameStack = static_cast<QStackedWidget*>(m_folderView.data());
    auto* controlStack = static_cast<QStackedWidget*>(m_controlView.data());
    frameStack->setCurrentIndex(0);
    controlStack->setCurrentIndex(0);
    // removeWidget takes the page out of the stack without deleting it. The guarded pointer skips
    // a view that is already gone.
    if (m_detailView)
        frameStack->removeWidget(m_detailView);
    if (m_detailControlView)
        controlStack->removeWidget(m_detailControlView);
    tellButtonBar(false);
    m_detailModeButton->updateMouseEntered(false);
    // The button row is the host's: it stays when the viewer and its views go.
    if (QWidget* buttons = detailAddOnButtonView()) {
        buttons->hide();
        buttons->setParent(nullptr);
    }
    // The settings are dropped after the frame that was created with them.
    GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailViewFrame));
    m_detailViewSettings.reset();
    showFolderAddOnArea(true);
    setModeButtons(false);
}

// Moves the shown file to the Trash, then removes it from the grid and lastly from the viewer. The
// path is read once at the start, because the viewer's current file changes along the way.
void FolderViewController::menuDetailViewDelete()
{
    const QString path = detailViewCurrentPath();
    if (path.isEmpty() || isMovie(path))
        return;
    if (askToTrash({ QFileInfo(path).fileName() }) != 1)
        return;
    int error = 0;
    quint32 dbError = 0;
    if (!FileDBUtility::fileRecycle(m_folderPath, m_folderPath, QFileInfo(path).fileName(), &error, &dbError)) {
        // A failure with error 0 ends here without a message and leaves both the grid and the
        // viewer as they are.
        if (error != 0)
            showMessageText(trashFailureText(m_folderPath, { QFileInfo(path).fileName() }, error));
        return;
    }
    // Only the shown file goes, whatever else the grid has selected.
    if (const qint32 index = indexOfPath(path); index >= 0)
        m_grid->removeObjectAtIndex(index);
    if (m_detailViewFrame)
        m_detailViewFrame->deleteCurrentView();
    // The frame is tested a second time because deleteCurrentView may call back and end detail
    // mode, for instance when no file is left to show.
    if (m_detailViewFrame)
        updateInfoView(true);
}

void FolderViewController::menuDetailViewFavoriteRate(int rate)
{
    FolderViewItemInfo* item = itemOfPath(detailViewCurrentPath());
    if (!item)
        return;
    // One record is quick to rate, so this runs directly on the main thread without a progress
    // window.
    runRating({ item }, rate);
    updateInfoView(true);
}
