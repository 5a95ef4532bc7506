/*
 * Builds one context menu and reuses it for each opening: contextMenuWithObject stores the target,
 * shows the items that suit its kind, hides needless separators and returns the menu, or null when
 * nothing would be visible. Every command is known by an integer tag, which keys one flat map
 * across the menu and its submenus and leads both validation and execution to the page manager,
 * the data manager or the target slot. Visibility is settled once per opening, while enabled
 * states and check marks are worked out again whenever the menu or a submenu is about to show.
 * Running a command drops the target, so the next opening must set it anew.
 */
#include "editor/screen/EditContextMenuController.h"

#include "controls/hud/GXMenuItem.h"
#include "editor/main/PrintMainBase.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/EditAlignment.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/view/EditViewBase.h"

#include <QMenu>

using namespace editkeys;

// The menu is created without a parent, so the destructor has to delete it; the submenus are its
// children and go with it. The order of the calls below is the order on screen, and the separators
// are later addressed by their index in that order.
EditContextMenuController::EditContextMenuController(QObject* parent)
    : QObject(parent)
    , m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("EditContextMenu"));
    addItem(m_menu, tr("Cut"), kCut);
    addItem(m_menu, tr("Copy"), kCopy);
    addItem(m_menu, tr("Paste"), kPaste);
    m_separators.append(m_menu->addSeparator());
    addItem(m_menu, tr("Delete"), kDelete);
    m_separators.append(m_menu->addSeparator());
    addItem(m_menu, tr("Remove Photo"), kClearImage);
    m_separators.append(m_menu->addSeparator());

    auto* order = new QMenu(tr("Arrange"), m_menu);
    m_items.insert(kOrderMenu, m_menu->addMenu(order));
    // The submenu's action gets its tag as data too, because the list handed to setupMenuItems
    // carries actions without their map keys.
    m_items.value(kOrderMenu)->setData(kOrderMenu);
    addItem(order, tr("Bring to Front"), EditDataManagerBase::kZOrderFront);
    addItem(order, tr("Send to Back"), EditDataManagerBase::kZOrderBack);
    addItem(order, tr("Bring Forward"), EditDataManagerBase::kZOrderForward);
    addItem(order, tr("Send Backward"), EditDataManagerBase::kZOrderBackward);

    auto* align = new QMenu(tr("Align"), m_menu);
    m_items.insert(kAlignMenu, m_menu->addMenu(align));
    m_items.value(kAlignMenu)->setData(kAlignMenu);
    addItem(align, tr("Align Left"), EditAlignment::kAlignLeft);
    addItem(align, tr("Align Center"), EditAlignment::kAlignCenter);
    addItem(align, tr("Align Right"), EditAlignment::kAlignRight);
    addItem(align, tr("Align Top"), EditAlignment::kAlignTop);
    addItem(align, tr("Align Middle"), EditAlignment::kAlignMiddle);
    addItem(align, tr("Align Bottom"), EditAlignment::kAlignBottom);
    align->addSeparator();
    addItem(align, tr("Distribute Horizontally"), EditAlignment::kDistributeHorizontal);
    addItem(align, tr("Distribute Vertically"), EditAlignment::kDistributeVertical);
    align->addSeparator();
    addItem(align, tr("Relative to Page"), EditAlignment::kAlignToPage)->setCheckable(true);
    addItem(align, tr("Relative to Selection"), EditAlignment::kAlignToObjects)->setCheckable(true);
    m_separators.append(m_menu->addSeparator());
    // The photo commands of an image slot; the scan submenu joins them when the scan add-on
    // offers its actions.
    addItem(m_menu, tr("Auto Correct"), kCorrection);
    addItem(m_menu, tr("Effects"), kEffects);
    addItem(m_menu, tr("Insert Photo…"), kInsertImage);
    // The paste count, the selection or the alignment mode may change between openings, so states
    // are refreshed each time, for the submenus as well.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { validateAll(); });
    connect(order, &QMenu::aboutToShow, this, [this] { validateAll(); });
    connect(align, &QMenu::aboutToShow, this, [this] { validateAll(); });
}

EditContextMenuController::~EditContextMenuController()
{
    delete m_menu.data();
}

QAction* EditContextMenuController::addItem(QMenu* menu, const QString& title, int tag)
{
    QAction* action = menu->addAction(title);
    action->setData(tag);
    // Tags must be unique over all submenus: a second item with the same tag would replace the
    // first in the map, and that one would no longer be shown, hidden or validated.
    m_items.insert(tag, action);
    connect(action, &QAction::triggered, this, [this, tag] { menuAction(tag); });
    return action;
}

void EditContextMenuController::bindScanActions()
{
    EditViewBase* view = m_dataManager ? m_dataManager->editView() : nullptr;
    PrintMainBase* main = view ? view->printMain() : nullptr;
    const auto listed = main ? main->hostActionControls() : std::nullopt;
    // No list yet, for want of a view, a main object or an answer from the host: the bound flag
    // stays false and the next opening tries again.
    if (!listed)
        return;
    const QList<std::shared_ptr<ActionControl>>& controls = *listed;
    // Set before the lookup, so once the host has answered, a list lacking one of the three
    // actions is final and no scan submenu is added later.
    m_scanBound = true;
    const std::pair<int, const char*> items[] = { { kScanDriver, "DriverScan" },
                                                   { kScanAuto, "AutoScan" },
                                                   { kScanPreferences, "ScannerPreferences" } };
    // All three controls are collected before anything is built, so the submenu is either complete
    // or absent.
    std::shared_ptr<ActionControl> found[3];
    for (int i = 0; i < 3; ++i) {
        found[i] = GXMenuItem::findActionControl(controls, QString::fromLatin1(items[i].second));
        if (!found[i])
            return;
    }
    auto* scan = new QMenu(tr("Scan"), m_menu);
    m_items.insert(kScanMenu, m_menu->addMenu(scan));
    m_items.value(kScanMenu)->setData(kScanMenu);
    for (int i = 0; i < 3; ++i) {
        auto* item = new GXMenuItem(scan);
        item->applyActionControl(found[i]);
        item->setData(items[i].first);
        scan->addAction(item);
        m_items.insert(items[i].first, item);
        // The tag is captured by value, since the items array is gone when the action fires.
        connect(item, &QAction::triggered, this, [this, tag = items[i].first] { menuAction(tag); });
    }
    connect(scan, &QMenu::aboutToShow, this, [this] { validateAll(); });
}

QAction* EditContextMenuController::separator(int index) const
{
    // An index out of range gives null.
    return m_separators.value(index);
}

EditPageManagerBase* EditContextMenuController::pageManager() const
{
    // The page of the sheet whose objects are edited.
    const auto sheet = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr;
    return sheet ? sheet->objectPageManager() : nullptr;
}

QMenu* EditContextMenuController::contextMenuWithObject(PageObjectControllerBase* target)
{
    m_target = target;
    if (!m_scanBound)
        bindScanActions();
    const bool freeEditing = m_dataManager && (m_dataManager->textEditEnabled() || m_dataManager->slotEditEnabled());
    const auto show = [this](std::initializer_list<int> tags, bool visible) {
        // Tags without an item are skipped, such as the scan submenu while it is not bound.
        for (int tag : tags)
            if (QAction* a = m_items.value(tag))
                a->setVisible(visible);
    };
    const std::initializer_list<int> all { kCut,       kCopy,      kPaste,      kDelete,  kClearImage,
                                           kOrderMenu, kAlignMenu, kCorrection, kEffects, kInsertImage, kScanMenu };
    // Only a ring's own opening disables the align submenu.
    m_items.value(kAlignMenu)->setEnabled(true);
    QList<QAction*> items;
    for (int tag : all)
        if (QAction* item = m_items.value(tag))
            items.append(item);
    if (!target) {
        if (!freeEditing)
            return nullptr;
        // On an empty spot Cut and Copy are visible but greyed out, because validation asks for a
        // target; Paste depends on the paste count.
        show(all, false);
        show({ kCut, kCopy, kPaste }, true);
    } else if (auto* slot = dynamic_cast<SlotViewController*>(target)) {
        // The slot says which of its items it supports.
        show(all, true);
        slot->setupMenuItems(items);
    } else if (auto* box = dynamic_cast<TextBoxViewController*>(target)) {
        box->setupMenuItems(items);
    } else {
        EditPageManagerBase* page = pageManager();
        // An object the page does not let the user edit keeps at most Paste, and without free
        // editing it gets no menu at all.
        const bool movable = page && page->isObjectEditable(target);
        show(all, false);
        show({ kCut, kCopy, kDelete, kOrderMenu, kAlignMenu }, movable);
        show({ kPaste }, freeEditing);
    }
    // Asks for each action's own visible flag, which is valid before the menu is on screen.
    const auto visible = [this](std::initializer_list<int> tags) {
        for (int tag : tags)
            if (QAction* a = m_items.value(tag); a && a->isVisible())
                return true;
        return false;
    };
    const bool g1 = visible({ kCut, kCopy, kPaste });
    const bool g2 = visible({ kDelete });
    const bool g3 = visible({ kClearImage });
    const bool g4 = visible({ kOrderMenu, kAlignMenu });
    const bool g5 = visible({ kCorrection, kEffects, kInsertImage, kScanMenu });
    // A separator shows only when something visible stands before it and the group right after it
    // is visible too. For an editable plain object groups 1, 2 and 4 are visible, so separators 0
    // and 2 show while 1 and 3 stay hidden.
    m_separators[0]->setVisible(g1 && g2);
    m_separators[1]->setVisible((g1 || g2) && g3);
    m_separators[2]->setVisible((g1 || g2 || g3) && g4);
    m_separators[3]->setVisible((g1 || g2 || g3 || g4) && g5);
    if (!(g1 || g2 || g3 || g4 || g5))
        return nullptr;
    validateAll();
    return m_menu;
}

void EditContextMenuController::validateAll()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.key() != kOrderMenu && it.key() != kAlignMenu && it.key() != kScanMenu)
            it.value()->setEnabled(validateMenuItem(it.key()));
}

bool EditContextMenuController::validateMenuItem(int tag) const
{
    EditPageManagerBase* page = pageManager();
    switch (tag) {
    case kCut:
    case kCopy: return m_target != nullptr;
    case kPaste: return m_dataManager && m_dataManager->pasteCount() > 0;
    case kDelete: return true;
    default: break;
    }
    // Besides answering, validation sets the check marks of the two alignment modes here; without
    // a page both are unchecked.
    if (tag == EditAlignment::kAlignToPage || tag == EditAlignment::kAlignToObjects)
        if (QAction* a = m_items.value(tag))
            a->setChecked(page && page->canPutCheckMarkOnMenuItem(tag));
    // Arrange and align commands are judged by the page, not by the target, so they also work for
    // targets that are no slots.
    if ((tag >= 201 && tag <= 204) || (tag >= 301 && tag <= 310))
        return page && page->validateMenuItem(tag);
    // The rest are the target's own commands.
    const auto* slot = dynamic_cast<const SlotViewController*>(m_target);
    return slot && slot->validateMenuItem(tag);
}

void EditContextMenuController::menuAction(int tag)
{
    EditPageManagerBase* page = pageManager();
    // Without a page nothing runs, not even a slot's own command; the target is kept and
    // m_commandDone is not called.
    if (!page)
        return;
    switch (tag) {
    case kCut: page->cutSelectedObjects(); break;
    case kCopy: page->copySelectedObjects(); break;
    case kPaste: page->pasteObjects(); break;
    case kDelete: page->deleteSelectedObjects(); break;
    // m_dataManager needs no check here, as pageManager() returns a page only when it is set.
    case EditAlignment::kAlignToPage: m_dataManager->setRelativeToCanvas(true); break;
    case EditAlignment::kAlignToObjects: m_dataManager->setRelativeToCanvas(false); break;
    default:
        if (tag >= 201 && tag <= 204)
            page->changeZOrder(tag);
        else if (tag >= 301 && tag <= 308)
            page->alignOrDistributeSelectedObject(tag, page->canPutCheckMarkOnMenuItem(EditAlignment::kAlignToPage));
        else if (auto* slot = dynamic_cast<SlotViewController*>(m_target))
            slot->menuAction(tag);
        break;
    }
    // The command may have rebuilt the page's objects, the target among them.
    m_target = nullptr;
    // Called last, after the target is dropped, so the callback may open the menu for a new target
    // without losing it.
    if (m_commandDone)
        m_commandDone();
}
