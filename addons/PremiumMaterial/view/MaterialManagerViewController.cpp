/*
 * Shows the materials as titled groups of thumbnails and runs the zoom, sorting, selection and
 * actions around them. Zoom and sort choices are written to the add-on's settings and read back
 * from there to bring the slider, the menus and the stack view into line. A new sort choice or a
 * change of the model's items leads to updateStackViewObjects, which matches the shown groups
 * against a freshly sorted list and keeps the proxies it can. The stack view reports selection and
 * activation through the delegate methods at the end, and enter and leave bracket the time on
 * screen.
 */
#include "addons/PremiumMaterial/view/MaterialManagerViewController.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/MaterialManagerViewModel.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"
#include "addons/PremiumMaterial/view/MaterialCollectionItemProxy.h"
#include "addons/PremiumMaterial/view/MaterialCollectionItemView.h"
#include "addons/PremiumMaterial/view/MaterialLegalAgreementWindow.h"
#include "addons/PremiumMaterial/view/MaterialManagerStackViewItemModel.h"
#include "addons/PremiumMaterial/view/MaterialPaperSizeSettingWindowController.h"

#include "common/ui/MessageUtility.h"
#include "common/ui/ModalWindowController.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "platform/core/Bundle.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "controls/stack/GXTitleThumbnailViewItem.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Resources = PremiumMaterialResourceProvider;

namespace {

// The tags are kept in QAction::data, so cloneMenu can find a submenu or the delete action without
// relying on translated titles.
constexpr int kEditMenuTag = 100;
constexpr int kDeleteTag = 101;
constexpr int kViewMenuTag = 300;
constexpr int kSortMenuTag = 310;
constexpr int kSliderSteps = 100; // slider positions per zoom unit
// Used both for the cell prototype and for the padding in the zoom formula, so the two stay in
// step.
const QSizeF kCellSize(160, 140);

QString text(const char* key)
{
    return Resources::localizedStringForKey(QLatin1String(key));
}

QAction* addTagged(QMenu* menu, const char* key, int tag)
{
    QAction* action = menu->addAction(text(key));
    action->setData(tag);
    return action;
}

// Connects nothing: the callers walk the returned menu, skip the separator and connect the rest.
// The sort tags are 310 plus the stored order, so order 2, by artist, has tag 312. updateSortMenus
// counts on that offset.
QMenu* addSortMenu(QMenu* parent)
{
    QMenu* sort = parent->addMenu(text("SortMenu"));
    sort->menuAction()->setData(kSortMenuTag);
    for (const auto& [key, tag] : { std::pair { "SortByArtist", 312 }, std::pair { "SortByDate", 313 },
                                    std::pair { "SortByName", 314 } })
        addTagged(sort, key, tag)->setCheckable(true);
    sort->addSeparator();
    addTagged(sort, "SortAscending", 321)->setCheckable(true);
    addTagged(sort, "SortDescending", 322)->setCheckable(true);
    return sort;
}

// Gives a negative, zero or positive result for a single key. The localized flag matters for the
// artist alone. A key not named here is compared as categoryC, so a new key needs a branch of its
// own.
int compareValues(const PremiumMaterialItem& a, const PremiumMaterialItem& b, const QString& key, bool localized)
{
    if (key == QLatin1String("artist")) {
        if (localized) {
            // Built at the first localized comparison and kept, since a sort calls this many
            // times.
            static const QCollator collator;
            return collator.compare(a.artist(), b.artist());
        }
        return a.artist().compare(b.artist());
    }
    if (key == QLatin1String("templateName"))
        return a.templateName().compare(b.templateName());
    if (key == QLatin1String("downloadDateTime")) {
        const QDateTime x = a.downloadDateTime();
        const QDateTime y = b.downloadDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const auto number = [&](const PremiumMaterialItem& item) {
        return key == QLatin1String("categoryA") ? item.categoryA()
            : key == QLatin1String("categoryB")  ? item.categoryB()
                                                 : item.categoryC();
    };
    return number(a) < number(b) ? -1 : (number(b) < number(a) ? 1 : 0);
}

// Null when the stack object holds another kind of item, which the callers check for.
std::shared_ptr<MaterialManagerStackViewItemModel> groupOf(const GXStackObject& object)
{
    return std::dynamic_pointer_cast<MaterialManagerStackViewItemModel>(GXTitleThumbnailViewItemInfo::fromStackObject(object));
}

} // namespace

// The model must not be null, as it is used without a check. The widgets, menus and control bar
// are built first, because the sort and zoom setup at the end works on them.
MaterialManagerViewController::MaterialManagerViewController(MaterialManagerViewModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("materialManagerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    m_stackView = new GXTitleThumbnailStackView(this);
    m_stackView->setObjectName(QStringLiteral("materialStack"));
    m_stackView->setAccessibleName(text("MaterialListName"));
    auto prototype = std::make_unique<GXTitleThumbnailViewItem>(QSize(600, 200));
    prototype->setCollectionViewItemPrototype(std::make_shared<MaterialCollectionItemView>(kCellSize));
    m_stackView->setItemPrototype(std::move(prototype));
    m_stackView->setDelegate(this);
    m_stackView->setEmptyMessage(text("DiraVude_00199"));
    m_stackView->setMargin(15);
    layout->addWidget(m_stackView);

    m_menu = buildMenu(this);
    m_contextMenu = new QMenu(this);
    connect(addTagged(m_contextMenu, "Edit", 0), &QAction::triggered, this, [this] { workshopAction(); });
    QAction* remove = addTagged(m_contextMenu, "Delete", kDeleteTag);
    connect(remove, &QAction::triggered, this, [this] { deleteAction(); });
    // Listed so that a selection change can switch it on and off.
    m_deleteItems.append(remove);
    connect(addTagged(m_contextMenu, "SelectAll", 0), &QAction::triggered, this, [this] { selectAllAction(); });
    m_contextMenu->addSeparator();
    QMenu* sort = addSortMenu(m_contextMenu);
    for (QAction* action : sort->actions()) {
        if (!action->isSeparator()) {
            // Listed so that updateSortMenus can move the check marks.
            m_sortMenuItems.append(action);
            connect(action, &QAction::triggered, this, [this, action] { selectSortOrderMenu(action->data().toInt()); });
        }
    }
    m_stackView->setMenu(m_contextMenu);
    buildControlView();

    connect(m_model, &MaterialManagerViewModel::itemsChanged, this, [this] { updateStackViewObjects(); });
    // Setting the stored order again is not idle: with no descriptors yet, setSortOrder builds
    // them and fills the list for the first time. Until then updateStackViewObjects returns at
    // once.
    setSortOrder(sortOrder());
    setAscending(ascending());
    updateZoomButtons();
    updateScale();
    // Nothing is selected at the start, and the delegate call that enables these comes only with a
    // change of selection.
    for (const QPointer<QAction>& item : m_deleteItems)
        item->setEnabled(false);
    m_workshopButton->setEnabled(false);
}

MaterialManagerViewController::~MaterialManagerViewController()
{
    // The stack view is a child widget and is destroyed after this destructor has run, so it must
    // no longer call back into the controller.
    if (m_stackView)
        m_stackView->setDelegate(nullptr);
    // The control bar and the cloned menu are created without a parent, so no other widget deletes
    // them on its own account.
    delete m_controlView;
    delete m_cloneMenu;
}

// With an owner the menu is deleted along with it; with null the caller has to delete it. In both
// cases the actions call this controller, so they work on the same selection and sort settings.
QMenu* MaterialManagerViewController::buildMenu(QWidget* owner)
{
    auto* menu = new QMenu(text("MaterialManagerMenu"), owner);
    QMenu* edit = menu->addMenu(text("EditMenu"));
    edit->menuAction()->setData(kEditMenuTag);
    QAction* remove = addTagged(edit, "Delete", kDeleteTag);
    connect(remove, &QAction::triggered, this, [this] { deleteAction(); });
    QMenu* view = menu->addMenu(text("ViewMenu"));
    view->menuAction()->setData(kViewMenuTag);
    QMenu* sort = addSortMenu(view);
    for (QAction* action : sort->actions()) {
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, action] { selectSortOrderMenu(action->data().toInt()); });
    }
    return menu;
}

void MaterialManagerViewController::buildControlView()
{
    // No parent here: the bar is not part of this widget's layout, which is why setHidden has to
    // switch it separately.
    m_controlView = new QWidget;
    m_controlView->setObjectName(QStringLiteral("materialManagerControlView"));
    m_controlView->setFixedHeight(40);
    auto* layout = new QHBoxLayout(m_controlView);
    layout->setContentsMargins(10, 4, 10, 4);
    m_workshopButton = new QPushButton(text("Edit"), m_controlView);
    m_workshopButton->setObjectName(QStringLiteral("workshopButton"));
    m_workshopButton->setToolTip(text("Edit_ToolTip"));
    connect(m_workshopButton, &QPushButton::clicked, this, [this] { workshopAction(); });
    layout->addWidget(m_workshopButton);
    layout->addStretch();
    m_zoomOutButton = Resources::zoomButton(m_controlView, "BottomView_ScaleSlider_Min");
    m_zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomOutButton->setToolTip(text("DiraVude_00196"));
    m_slider = new GXHUDSlider(m_controlView);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    // The slider holds whole numbers, at 100 per zoom unit: a zoom of 0.57 is position 57. The
    // range has to be set before the value, which would otherwise be cut to the slider's default
    // range.
    m_slider->setRange(int(kSliderMinimum * kSliderSteps), int(kSliderMaximum * kSliderSteps));
    m_slider->setFixedWidth(140);
    m_slider->setToolTip(text("DiraVude_00197"));
    m_slider->setAccessibleName(m_slider->toolTip());
    // The arrows zoom once the slider has the keyboard.
    m_slider->setFocusPolicy(Qt::StrongFocus);
    // Set before valueChanged is connected, so that restoring the stored zoom does not write it
    // back.
    m_slider->setValue(int(std::lround(zoomValue() * kSliderSteps)));
    m_zoomInButton = Resources::zoomButton(m_controlView, "BottomView_ScaleSlider_Max");
    m_zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    m_zoomInButton->setToolTip(text("DiraVude_00198"));
    layout->addWidget(m_zoomOutButton);
    layout->addWidget(m_slider);
    layout->addWidget(m_zoomInButton);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { setZoomValue(double(value) / kSliderSteps); });
    connect(m_zoomOutButton, &GXHUDButton::clicked, this, [this] { zoomOutAction(); });
    connect(m_zoomInButton, &GXHUDButton::clicked, this, [this] { zoomInAction(); });
}

// Each call deletes the menu returned by the one before, so a caller must not hold on to an
// earlier result. The new menu's sort and delete actions join the lists that keep check marks and
// enabled states current.
QMenu* MaterialManagerViewController::cloneMenu()
{
    if (m_cloneMenu) {
        m_sortMenuItems.removeIf([](const QPointer<QAction>& a) { return !a; });
        delete m_cloneMenu;
    }
    m_cloneMenu = buildMenu(nullptr);
    if (QAction* view = Resources::actionWithTag(m_cloneMenu, kViewMenuTag)) {
        if (QAction* sort = Resources::actionWithTag(view->menu(), kSortMenuTag)) {
            for (QAction* action : sort->menu()->actions()) {
                if (!action->isSeparator())
                    m_sortMenuItems.append(action);
            }
        }
    }
    // The entries are QPointers, so those of the deleted menu have become null by now and are
    // dropped here. Without this the lists would grow with each clone.
    m_sortMenuItems.removeIf([](const QPointer<QAction>& a) { return !a; });
    m_deleteItems.removeIf([](const QPointer<QAction>& a) { return !a; });
    if (QAction* edit = Resources::actionWithTag(m_cloneMenu, kEditMenuTag)) {
        if (QAction* remove = Resources::actionWithTag(edit->menu(), kDeleteTag)) {
            // A new action starts enabled, and no selection change may follow to correct it, so it
            // takes the remembered state.
            remove->setEnabled(m_isSelected);
            m_deleteItems.append(remove);
        }
    }
    updateSortMenus();
    return m_cloneMenu;
}

void MaterialManagerViewController::setHidden(bool hidden)
{
    setVisible(!hidden);
    if (m_controlView)
        m_controlView->setVisible(!hidden);
}

// Returns true however the notice is closed, so declining does not keep the manager from opening.
// The key is set before the window runs because accepting stores the choice under it.
bool MaterialManagerViewController::showLegalAgreementWindow()
{
    MaterialLegalAgreementWindow window(ModalWindowController::applicationMainWindow());
    window.setDefaultKey(QStringLiteral("legalAgreementManager"));
    PremiumMaterialController::runModalForWindow(&window);
    return true;
}

// ---- Zoom -------------------------------------------------------------------------------------

double MaterialManagerViewController::zoomValue() const
{
    // A value that is missing or not a number reads as 0, which updateScale turns into a scale of
    // 1.
    return PremiumMaterialDefaults::objectForKey(QStringLiteral("sliderValue")).toDouble();
}

// The shared way in for the slider and both buttons. The value is stored before the updates below,
// because they read it back through zoomValue.
void MaterialManagerViewController::setZoomValue(double value)
{
    value = std::clamp(value, kSliderMinimum, kSliderMaximum);
    PremiumMaterialDefaults::setObject(value, QStringLiteral("sliderValue"));
    if (m_slider && m_slider->value() != int(std::lround(value * kSliderSteps))) {
        // When a button changed the zoom, the slider has to follow silently: its signal would call
        // this method again with the value rounded to a slider position. When the slider itself
        // was moved, the positions already match and this is skipped.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(value * kSliderSteps)));
    }
    updateZoomButtons();
    updateScale();
}

void MaterialManagerViewController::zoomOutAction()
{
    const double value = zoomValue();
    // Drops to whole tenths first and then goes two tenths down: 0.57 becomes 5, then 3, so 0.3,
    // unless the minimum is higher.
    setZoomValue(std::max(kSliderMinimum, (std::trunc(value * 10) - 2) / 10));
}

void MaterialManagerViewController::zoomInAction()
{
    const double value = zoomValue();
    // The same steps upwards: 0.57 becomes 5, then 7, so 0.7, unless the maximum is lower.
    setZoomValue(std::min(kSliderMaximum, (std::trunc(value * 10) + 2) / 10));
}

void MaterialManagerViewController::updateZoomButtons()
{
    const double value = zoomValue();
    if (m_zoomOutButton)
        m_zoomOutButton->setEnabled(value > kSliderMinimum);
    if (m_zoomInButton)
        m_zoomInButton->setEnabled(kSliderMaximum > value);
}

// The part of the cell's width that is not picture. It stays constant in the zoom formula while
// the picture grows.
double MaterialManagerViewController::imagePadding() const
{
    return kCellSize.width() - GXThumbnailCollectionViewItem::imageBoxOf(kCellSize).width();
}

void MaterialManagerViewController::updateScale()
{
    const double m = imagePadding();
    // The picture counts as 72 wide at zoom 0 and doubles with each unit, while the padding is
    // added unscaled. With a padding of 28, zoom 0 gives 100 / 100 = 1 and zoom 1 gives (144 + 28)
    // / 100 = 1.72.
    if (m_stackView)
        m_stackView->setScale((72.0 * std::pow(2.0, zoomValue()) + m) / (m + 72.0));
}

// ---- Sort -------------------------------------------------------------------------------------

int MaterialManagerViewController::sortOrder() const
{
    const QVariant stored = PremiumMaterialDefaults::objectForKey(QStringLiteral("sortOrder"));
    // With nothing stored the order is 3, by download date.
    return stored.isValid() ? stored.toInt() : 3;
}

// Descriptors are rebuilt only for a new order or when there are none yet; choosing the current
// order again just stores it and refreshes. The order is stored after the comparison, which needs
// the old value.
void MaterialManagerViewController::setSortOrder(int order)
{
    if (order != sortOrder() || m_sortDescriptors.isEmpty()) {
        switch (order) {
        case 2:
            // Ties between works of one artist are settled by the three categories and then by the
            // name.
            m_sortDescriptors = { { QStringLiteral("artist"), true }, { QStringLiteral("categoryA") },
                                  { QStringLiteral("categoryB") },     { QStringLiteral("categoryC") },
                                  { QStringLiteral("templateName") } };
            break;
        case 3:
            m_sortDescriptors = { { QStringLiteral("downloadDateTime") } };
            break;
        case 4:
            m_sortDescriptors = { { QStringLiteral("templateName") } };
            break;
        default:
            // An unknown order, such as a stored 7, falls back to the date. The call ends there
            // because 3 has a case of its own, and it has already stored the order and refreshed
            // the list.
            setSortOrder(3);
            return;
        }
        m_sortAscending = ascending();
    }
    PremiumMaterialDefaults::setObject(order, QStringLiteral("sortOrder"));
    updateSortMenus();
    updateStackViewObjects();
}

bool MaterialManagerViewController::ascending() const
{
    const QVariant stored = PremiumMaterialDefaults::objectForKey(QStringLiteral("ascending"));
    return stored.isValid() ? stored.toBool() : true;
}

// The direction is kept beside the descriptors and not in them, so it holds for all keys of the
// current order.
void MaterialManagerViewController::setAscending(bool ascendingOrder)
{
    if (ascendingOrder != ascending() && !m_sortDescriptors.isEmpty()) {
        for (SortKey& key : m_sortDescriptors)
            key.localized = false; // the plain comparison, as the new descriptors have
        m_sortAscending = ascendingOrder;
    }
    PremiumMaterialDefaults::setObject(ascendingOrder, QStringLiteral("ascending"));
    updateSortMenus();
    updateStackViewObjects();
}

// Reads the stored settings, so the setters store first and call this afterwards. The check marks
// are set explicitly because a checkable action toggles itself when clicked, even if it was the
// current choice.
void MaterialManagerViewController::updateSortMenus()
{
    const int order = sortOrder();
    const bool up = ascending();
    for (const QPointer<QAction>& item : m_sortMenuItems) {
        if (!item)
            continue;
        const int tag = item->data().toInt();
        // Order 3 checks tag 313 and clears 312 and 314. The direction items, 321 and 322, are
        // left to the second test, so the two groups do not clear each other.
        if (tag <= 320)
            item->setChecked(tag == order + 310);
        if (tag >= 320)
            item->setChecked(tag == (up ? kAscending : kDescending));
    }
}

void MaterialManagerViewController::selectSortOrderMenu(int tag)
{
    switch (tag) {
    case kSortByArtist: setSortOrder(2); break;
    case kSortByDate: setSortOrder(3); break;
    case kSortByName: setSortOrder(4); break;
    case kAscending: setAscending(true); break;
    case kDescending: setAscending(false); break;
    default: break;
    }
}

// Sorts a copy, so the model's own order is untouched. The first key that differs decides, and
// descending reverses the result of whichever key that is. Materials equal in all keys keep the
// model's order in both directions, as the sort is stable.
QList<PremiumMaterialItemPtr> MaterialManagerViewController::arrangedObjects() const
{
    QList<PremiumMaterialItemPtr> items = m_model->items();
    const QList<SortKey> keys = m_sortDescriptors;
    const bool up = m_sortAscending;
    std::stable_sort(items.begin(), items.end(), [&](const PremiumMaterialItemPtr& a, const PremiumMaterialItemPtr& b) {
        for (const SortKey& key : keys) {
            const int c = compareValues(*a, *b, key.key, key.localized);
            if (c != 0)
                return up ? c < 0 : c > 0;
        }
        return false;
    });
    return items;
}

// ---- The list ---------------------------------------------------------------------------------

void MaterialManagerViewController::updateStackViewObjects()
{
    if (!m_stackView || m_sortDescriptors.isEmpty())
        return;
    const QList<PremiumMaterialItemPtr> arranged = arrangedObjects();
    QHash<QString, std::shared_ptr<MaterialManagerStackViewItemModel>> groups;
    QHash<QString, std::vector<std::shared_ptr<MaterialCollectionItemProxy>>> candidates;
    for (const GXStackObject& object : m_stackView->objects()) {
        if (auto group = groupOf(object)) {
            groups.insert(group->workshopName(), group);
            for (const GXCollectionViewItemObjectPtr& item : group->objects()) {
                if (auto proxy = std::dynamic_pointer_cast<MaterialCollectionItemProxy>(item))
                    candidates[group->workshopName()].push_back(proxy);
            }
        }
    }
    std::vector<std::shared_ptr<MaterialCollectionItemProxy>> added;
    for (qsizetype i = 0; i < arranged.size(); ++i) {
        const PremiumMaterialItemPtr& material = arranged[i];
        const QString label = material->workshopName();
        auto& pool = candidates[label];
        // Matched by pointer and within the same title: a material that was loaded anew as another
        // object, or that moved to another group, gets a new proxy and its old one is removed.
        const auto held = std::find_if(pool.begin(), pool.end(), [&](const auto& p) { return p->material() == material; });
        if (held != pool.end()) {
            (*held)->setIndex(qint32(i));
            // What is still in the pools after this loop belongs to no current material in that
            // group and is removed below.
            pool.erase(held);
            continue;
        }
        auto proxy = std::make_shared<MaterialCollectionItemProxy>(material);
        proxy->setIndex(qint32(i));
        added.push_back(proxy);
    }
    GXObjectList gone;
    for (const auto& pool : std::as_const(candidates)) {
        for (const auto& proxy : pool)
            gone.push_back(proxy);
    }
    if (!gone.empty())
        m_stackView->removeCollectionViewObjects(gone);
    bool newGroups = false;
    for (const auto& proxy : added) {
        const QString label = proxy->label();
        auto group = groups.value(label);
        if (!group) {
            group = std::make_shared<MaterialManagerStackViewItemModel>();
            group->setWorkshopName(label);
            // The group takes its category from the first material added to it, and the groups are
            // sorted by that number.
            group->setCategory(proxy->material()->categoryA());
            groups.insert(label, group);
            m_stackView->addGroup(group);
            newGroups = true;
        }
        group->addObject(proxy);
    }
    // Existing groups keep their places, so the sort is needed only when one was added.
    if (newGroups) {
        m_stackView->sortUsingFunction([](const GXStackObject& a, const GXStackObject& b) {
            const auto x = groupOf(a);
            const auto y = groupOf(b);
            const qint32 p = x ? x->category() : 0;
            const qint32 q = y ? y->category() : 0;
            return p < q ? -1 : (p > q ? 1 : 0);
        });
    }
    GXStackObjectList empty;
    for (const auto& group : std::as_const(groups)) {
        if (group->objects().empty())
            empty.push_back(GXTitleThumbnailViewItemInfo::stackObject(group));
        else
            group->objectsSortUsingFunction(&MaterialCollectionItemProxy::compareByIndex, nullptr);
    }
    if (!empty.empty())
        m_stackView->removeObjects(empty);
    m_stackView->arrangeObjects();
}

// The titles and theme ids in the order on screen, read from the stack view and not from the
// model.
QList<QPair<QString, QStringList>> MaterialManagerViewController::shownGroups() const
{
    QList<QPair<QString, QStringList>> shown;
    if (!m_stackView)
        return shown;
    for (const GXStackObject& object : m_stackView->objects()) {
        if (auto group = groupOf(object)) {
            QStringList ids;
            for (const GXCollectionViewItemObjectPtr& item : group->objects()) {
                if (auto proxy = std::dynamic_pointer_cast<MaterialCollectionItemProxy>(item))
                    ids.append(proxy->material()->themeId());
            }
            shown.append({ group->workshopName(), ids });
        }
    }
    return shown;
}

void MaterialManagerViewController::enter()
{
    setHidden(false);
    ++m_activeCount;
    // The manager lives on while hidden; only while shown does it own the shared thumbnail
    // cache, which the view it made way for takes back when it leaves.
    if (m_stackView && !GXThumbnailCacheManager::isAttached(m_stackView))
        GXThumbnailCacheManager::attachClient(m_stackView);
    if (m_stackView)
        m_stackView->setFocus();
}

// The counterpart of enter. A call without a matching enter does not take the count below zero.
void MaterialManagerViewController::leave()
{
    setHidden(true);
    if (m_stackView)
        GXThumbnailCacheManager::detachClient(m_stackView);
    if (m_activeCount > 0)
        --m_activeCount;
}

void MaterialManagerViewController::refresh()
{
    if (!m_stackView)
        return;
    m_stackView->clearSelection();
    m_stackView->clearFocus();
    m_stackView->clearBase();
    m_stackView->arrangeObjects();
}

// ---- Actions ----------------------------------------------------------------------------------

QList<PremiumMaterialItemPtr> MaterialManagerViewController::selectedMaterials() const
{
    QList<PremiumMaterialItemPtr> materials;
    if (!m_stackView)
        return materials;
    for (const GXCollectionViewItemObjectPtr& object : m_stackView->collectionViewObjectsOfSelection()) {
        if (auto proxy = std::dynamic_pointer_cast<MaterialCollectionItemProxy>(object))
            materials.append(proxy->material());
        else
            materials.append(nullptr);
    }
    return materials;
}

// Needs exactly one selected material: an empty selection does nothing, and several bring up an
// error. The work is created only if the paper size dialog ends with result 1.
void MaterialManagerViewController::workshopAction()
{
    const QList<PremiumMaterialItemPtr> selection = selectedMaterials();
    if (selection.isEmpty())
        return;
    if (selection.size() > 1) {
        PremiumMaterialController::showErrorDialog(PremiumMaterialController::kMultipleSelection);
        return;
    }
    const PremiumMaterialItemPtr material = selection.first();
    if (!material) {
        PremiumMaterialController::showErrorDialog(PremiumMaterialController::kInternalError);
        return;
    }
    QList<MaterialPaperSizeSettingTableViewItem> rows;
    for (const QString& id : material->paperSizeIds())
        rows.append({ Resources::localizedPaperSizeNameForKey(id), id });
    MaterialPaperSizeSettingWindowController dialog;
    dialog.setTableViewItems(rows);
    dialog.setParentWindow(window());
    dialog.setCentering(true);
    dialog.showWindow();
    if (dialog.resultCode() != 1)
        return;
    if (!PremiumMaterialController::createWorkshopWithMaterial(material, dialog.selectedPaperSizeId()))
        PremiumMaterialController::showErrorDialog(PremiumMaterialController::kCanNotStartWork);
}

void MaterialManagerViewController::deleteAction()
{
    const QList<PremiumMaterialItemPtr> selection = selectedMaterials();
    if (selection.isEmpty())
        return;
    // The works made with them go too: Return keeps everything.
    if (MessageUtility::askWithSafeReturn(text("DeletePremiumMaterial"), text("Yes"), text("No"), 0, window()) != 1)
        return;
    // Null entries are left out here, unlike in workshopAction, which reports them. The list is
    // not touched directly; it is updated when the model signals itemsChanged.
    QList<PremiumMaterialItemPtr> materials;
    for (const PremiumMaterialItemPtr& material : selection) {
        if (material)
            materials.append(material);
    }
    PremiumMaterialController::deleteMaterials(materials);
}

void MaterialManagerViewController::selectAllAction()
{
    if (m_stackView)
        m_stackView->selectAll();
}

void MaterialManagerViewController::collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    workshopAction();
}

bool MaterialManagerViewController::collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    workshopAction();
    return true;
}

void MaterialManagerViewController::titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*,
                                                                              const GXObjectList& objects)
{
    // Remembered for cloneMenu, whose delete action is made later and has to start in the right
    // state.
    m_isSelected = !objects.empty();
    if (m_workshopButton)
        m_workshopButton->setEnabled(m_isSelected);
    // Actions of a deleted menu are null by now and must go before the loop, which uses the
    // entries unchecked.
    m_deleteItems.removeIf([](const QPointer<QAction>& a) { return !a; });
    for (const QPointer<QAction>& item : m_deleteItems)
        item->setEnabled(m_isSelected);
}

void MaterialManagerViewController::titleThumbnailStackViewDidActiveItemChange(GXTitleThumbnailStackView*,
                                                                               const GXCollectionViewItemObjectPtr& object)
{
    // While hidden, the manager must not replace what another view has put in the info view.
    if (isHidden())
        return;
    const auto proxy = std::dynamic_pointer_cast<MaterialCollectionItemProxy>(object);
    // No active item, or one of another kind, sends an empty list, so the details of the previous
    // material do not stay.
    PremiumMaterialController::showInfoViewWithList(proxy ? proxy->infodata() : QVariantList());
}

QMenu* MaterialManagerViewController::contextMenu() const
{
    return m_contextMenu;
}
