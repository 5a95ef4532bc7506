/*
 * Fills a thumbnail grid with the faces a subclass supplies and keeps the detail viewer, the
 * context menu and the hub's controls in step with it. createView builds the widgets and ends in
 * refresh, which calls loadObjects; a catalog event later runs the same refresh, so there is one
 * path by which content reaches the grid. The selection lives in the grid itself and is read from
 * there for paths, ids and menu states, though an open viewer replaces the paths with its current
 * photo. Before createView the widget pointers are null, and the queries then answer with empty
 * results.
 */
#include "addons/person/hub/PersonGridScreen.h"

#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonFaceItem.h"
#include "addons/person/support/PersonNameField.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"

#include "common/ui/MainThreadHop.h"
#include "common/util/NSMenuUtility.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/collection/GXCollectionView.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return PersonBundle::localizedString(key);
}

} // namespace

PersonGridScreen::PersonGridScreen(PersonViewController* hub)
    : m_hub(hub)
    , m_viewer(std::make_unique<PersonDetailViewer>(hub))
{
    // The index counts in the list last given to the viewer by openInViewer or reanchor, which has
    // the order of the grid, so the photo last looked at becomes the selected cell. An index
    // outside the grid leaves the selection as it is, but the focus still returns to the grid.
    m_viewer->setOnClosed([this](int index) {
        if (!m_grid)
            return;
        if (index >= 0 && index < m_grid->count()) {
            m_grid->layoutManager()->selectAtIndex(index, false, false);
            m_grid->scrollAtIndex(index);
        }
        m_grid->setFocus();
        m_hub->updateControlState();
    });
    m_viewer->setOnUpdated([this] { m_hub->updateControlState(); });
}

PersonGridScreen::~PersonGridScreen()
{
    // The menu and the grid live on until the event loop deletes them, so both lose their delegate
    // first; otherwise a late callback would reach a destroyed screen.
    if (m_menu)
        m_menu->setDelegate(nullptr);
    if (m_grid)
        m_grid->setDelegate(nullptr);
    // The viewer was lent the menu and the view in openInViewer, so it goes while both still
    // exist.
    m_viewer.reset();
    m_faceNames.reset();
    // A screen is released from inside its own view's events (a double-click opens a
    // person): its widgets go at the next pass of the event loop.
    if (m_menu)
        m_menu->deleteLater();
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
}

void PersonGridScreen::createView(const QString& groupId)
{
    // This runs after construction because titleText, loadObjects and the other hooks are virtual
    // and would not reach the subclass from the base constructor.
    m_groupId = groupId;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PersonScreen"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString title = titleText();
    const QString placeholder = nameFieldPlaceholder();
    // The bar is decided once, here. With both texts empty there is no label, and a title that
    // becomes non-empty later has nowhere to appear, since refresh only updates an existing one.
    if (!title.isEmpty() || !placeholder.isEmpty()) {
        auto* bar = new QWidget(m_view);
        bar->setAutoFillBackground(true);
        QPalette colours = bar->palette();
        colours.setColor(QPalette::Window, GXBasicWindowColors::areaBackgroundColor());
        bar->setPalette(colours);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(12, 6, 12, 6);
        m_title = new QLabel(title, bar);
        m_title->setStyleSheet(QStringLiteral("color: rgb(220,220,220); font-weight: bold;"));
        row->addWidget(m_title);
        row->addStretch(1);
        if (!placeholder.isEmpty()) {
            m_nameField = new PersonNameField(bar);
            m_nameField->setObjectName(QStringLiteral("oPersonNameField"));
            m_nameField->setAccessibleName(placeholder);
            m_nameField->setPlaceholderText(placeholder);
            m_nameField->setFixedWidth(220);
            // A limit is set only when the resources give a positive one; otherwise the field
            // keeps its own.
            if (m_hub->resources() && m_hub->resources()->personNameMaxLength() > 0)
                m_nameField->setMaxLength(m_hub->resources()->personNameMaxLength());
            m_nameField->refreshCandidates();
            // The field outlives the screen by a pass of the event loop.
            m_nameField->setOnNamed([self = QPointer<PersonGridScreen>(this)](const QString& typed,
                                                                                std::optional<qint64> picked) {
                if (self)
                    self->named(typed, picked);
            });
            row->addWidget(m_nameField);
        }
        layout->addWidget(bar);
    }
    m_grid = new GXCollectionView(m_view);
    m_grid->setObjectName(QStringLiteral("oPersonGrid"));
    m_grid->setItemPrototype(std::make_unique<PersonFaceItem>(QSizeF(150, 136)));
    m_grid->setDelegate(this);
    m_grid->setAcceptsItemDrag(true);
    m_grid->setEmptyMessage(emptyMessage());
    layout->addWidget(m_grid, 1);

    m_menu = new GXContextMenu;
    QMap<qint32, QString> titles = menuTitles();
    // QMap::insert replaces an existing entry, so these three titles win over a subclass title
    // with the same tag. A subclass needs tags of its own.
    titles.insert(GXContextMenu::kTagOpen, text("Person_00062"));
    titles.insert(GXContextMenu::kTagSelectAll, text("Person_00066"));
    titles.insert(GXContextMenu::kTagFavorite, text("Person_00078"));
    m_menu->setMenuTitleDictionaries(titles);
    m_menu->setDelegate(this);
    m_menu->updateMenuItems();
    // This comes last because refresh works on the grid, the title and the name field, and then
    // has the hub read the new selection.
    refresh();
}

// Only cuts the grid off from the screen; the widgets themselves go with the destructor.
void PersonGridScreen::destroyView()
{
    if (m_grid)
        m_grid->setDelegate(nullptr);
}

QWidget* PersonGridScreen::view()
{
    return m_view;
}

QString PersonGridScreen::emptyMessage()
{
    return text("DiraVude_00199");
}

void PersonGridScreen::refresh()
{
    if (!m_grid)
        return;
    // The selection is remembered by id, since the reload may bring new objects for the same
    // faces. With faces 11, 12 and 13 shown and 12 selected, a reload that yields 11 and 13 ends
    // with nothing selected. The person list compares person ids, the other screens face ids.
    QSet<qint64> selected;
    for (const PersonFaceObjectPtr& object : selectedObjects())
        selected.insert(m_hub->displayMode() == PersonViewController::kModePersonList ? object->personId()
                                                                                       : object->faceId());
    m_grid->layoutManager()->clearSelection();
    m_grid->removeAllItems();
    const QList<PersonFaceObjectPtr> objects = loadObjects();
    GXObjectList list(objects.cbegin(), objects.cend());
    m_grid->addObjects(list);
    m_grid->arrangeObjects();
    // Selecting goes by position in the loaded list, so the grid must hold the objects in the
    // order loadObjects returned them.
    for (qint32 i = 0; i < objects.size(); ++i) {
        const qint64 id = m_hub->displayMode() == PersonViewController::kModePersonList ? objects[i]->personId()
                                                                                         : objects[i]->faceId();
        if (selected.contains(id))
            m_grid->layoutManager()->selectAtIndex(i, false, true, false, false);
    }
    // An open viewer gets the new list too; without it, its index would count in the old list and
    // select the wrong cell on closing.
    if (m_viewer->isOpen()) {
        QStringList paths;
        QList<qint64> ids;
        for (const PersonFaceObjectPtr& object : objects) {
            paths.append(object->imageFilePath());
            ids.append(object->faceId());
        }
        m_viewer->reanchor(paths, ids);
    }
    if (m_title) {
        // The list is read by what its title says.
        const QString title = titleText();
        m_title->setText(title);
        m_grid->setAccessibleName(title);
    }
    if (m_nameField)
        m_nameField->refreshCandidates();
    m_hub->updateControlState();
}

QList<PersonFaceObjectPtr> PersonGridScreen::shownObjects() const
{
    return m_grid ? PersonFaceObject::facesOf(m_grid->objects()) : QList<PersonFaceObjectPtr>();
}

QList<PersonFaceObjectPtr> PersonGridScreen::selectedObjects() const
{
    return m_grid ? PersonFaceObject::facesOf(m_grid->objectsOfSelection()) : QList<PersonFaceObjectPtr>();
}

// Hands the viewer two parallel lists, with a path and a face id at the same position for each
// face shown. The match is by pointer, so the object must be one the grid holds now; for another
// one the index passed on is -1.
bool PersonGridScreen::openInViewer(const PersonFaceObjectPtr& object)
{
    if (!object || !m_grid)
        return false;
    const QList<PersonFaceObjectPtr> objects = shownObjects();
    QStringList paths;
    QList<qint64> ids;
    int index = -1;
    for (const PersonFaceObjectPtr& shown : objects) {
        // The index is taken before the append: for the second face shown, ids holds one entry,
        // which gives 1.
        if (shown == object)
            index = int(ids.size());
        paths.append(shown->imageFilePath());
        ids.append(shown->faceId());
    }
    if (!m_viewer->open(paths, ids, index, m_menu, m_view))
        return false;
    m_hub->updateControlState();
    return true;
}

void PersonGridScreen::showDetailView()
{
    if (!m_grid)
        return;
    auto focused = std::dynamic_pointer_cast<PersonFaceObject>(m_grid->focusedObject());
    const QList<PersonFaceObjectPtr> selected = selectedObjects();
    // The focus can rest on a cell outside the selection; the first selected face then takes its
    // place, and with nothing selected nothing opens.
    if (!focused || !selected.contains(focused))
        focused = selected.isEmpty() ? nullptr : selected.first();
    if (focused)
        open(focused);
}

void PersonGridScreen::showThumbnailView()
{
    if (m_view)
        m_hub->oMainPlaceHolderView()->setDisplayView(m_view);
}

QStringList PersonGridScreen::selectedFilePathArray()
{
    if (m_viewer->isOpen())
        return {m_viewer->currentPath()};
    // Two selected faces can be on the same photo: a, a, b becomes a, b here, while the redundant
    // list is returned without this step.
    QStringList paths = selectedFilePathRedundantArray();
    paths.removeDuplicates();
    return paths;
}

QStringList PersonGridScreen::selectedFilePathRedundantArray()
{
    if (m_viewer->isOpen())
        return {m_viewer->currentPath()};
    return PersonFaceObject::imagePathsOf(selectedObjects(), false);
}

QList<qint64> PersonGridScreen::selectedIdArray()
{
    QList<qint64> ids;
    // The ids mean persons in the person list and faces elsewhere, so a caller must know the
    // display mode to use them.
    const bool persons = m_hub->displayMode() == PersonViewController::kModePersonList;
    for (const PersonFaceObjectPtr& object : selectedObjects())
        ids.append(persons ? object->personId() : object->faceId());
    return ids;
}

// Returns a position within the selection, not within the grid: with cells 4, 7 and 9 selected and
// the focus on 7, the result is 1. The 0 also stands for no grid and for a focus outside the
// selection.
quint32 PersonGridScreen::focusedItemIndexOfSelectedItems()
{
    if (!m_grid)
        return 0;
    const GXCollectionViewItemObjectPtr focused = m_grid->focusedObject();
    const GXObjectList selection = m_grid->objectsOfSelection();
    for (size_t i = 0; i < selection.size(); ++i) {
        if (selection[i] == focused)
            return quint32(i);
    }
    return 0;
}

StatusCode PersonGridScreen::notifyDataBaseEvent(const QString&, const std::shared_ptr<UpdateCorvexObjects>&,
                                                 platform::Object*)
{
    // The screen may be gone by the time the call runs, hence the guarded pointer. The event's
    // details are not looked at, as the whole content is read again.
    QPointer<PersonGridScreen> self(this);
    mainthreadhop::call([self] {
        if (self)
            self->refresh();
    });
    return kStatusOK;
}

void PersonGridScreen::collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&)
{
    m_hub->updateControlState();
}

void PersonGridScreen::collectionViewDidItemCountChange(GXCollectionView*)
{
    m_hub->updateControlState();
}

void PersonGridScreen::collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr& object)
{
    if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(object))
        open(face);
}

bool PersonGridScreen::collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr& object)
{
    auto face = std::dynamic_pointer_cast<PersonFaceObject>(object);
    if (!face)
        return false;
    open(face);
    return true;
}

void PersonGridScreen::enableFaceNameFields()
{
    // Creating the editor is also the switch: while m_faceNames is null,
    // collectionViewDidMouseDown ignores clicks on labels.
    m_faceNames = std::make_unique<PersonFaceNameEditor>(
        [this](const PersonFaceObjectPtr& face, const QString& typed, std::optional<qint64> picked) {
            // The field selected its face alone; the name goes to that face only.
            const QList<PersonFaceObjectPtr> selected = selectedObjects();
            if (selected.size() == 1 && selected.first() == face)
                named(typed, picked);
        });
}

void PersonGridScreen::collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event)
{
    // Only a plain single left click starts naming, which leaves double-clicks to open a face and
    // modified clicks to the selection.
    if (!m_faceNames || event.button != Qt::LeftButton || event.clickCount != 1 || event.modifiers != Qt::NoModifier)
        return;
    const int index = PersonFaceNameEditor::indexOfLabelAt(view, event.location);
    if (index < 0)
        return;
    // The limit and the candidates are renewed before each edit, so a person registered since the
    // last one is offered as well.
    m_faceNames->setMaxLength(m_hub->resources() ? m_hub->resources()->personNameMaxLength() : 0);
    m_faceNames->setComplementItems(PersonNameField::registeredCandidates());
    m_faceNames->beginEditing(view, index);
}

bool PersonGridScreen::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu)
{
    if (!m_menu || !outMenu)
        return false;
    // The rating is read each time the menu is about to show, because the selection or the stored
    // ratings may have changed since. The caller gets a borrowed pointer; the screen keeps the
    // menu.
    m_menu->setFavoriteValue(PersonViewDataManager::favoriteValueOfPathArray(selectedFilePathArray()));
    *outMenu = m_menu;
    return true;
}

quint32 PersonGridScreen::draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard)
{
    return m_hub->draggingViewWillDrag(view, pasteboard);
}

std::optional<QStringList> PersonGridScreen::collectionViewDropFilenames(GXCollectionView*, const GXObjectList& objects)
{
    return PersonFaceObject::imagePathsOf(PersonFaceObject::facesOf(objects), true);
}

void PersonGridScreen::contextMenuItemDidSelect(GXContextMenu*, QAction* item)
{
    performTag(NSMenuUtility::tag(item));
}

bool PersonGridScreen::validateMenuItem(QAction* item)
{
    return validateTag(NSMenuUtility::tag(item));
}

// Select all needs a filled grid and open needs exactly one face. The other tags, including those
// a subclass adds, need at least one selected face unless the subclass overrides this.
bool PersonGridScreen::validateTag(qint32 tag)
{
    const bool any = !selectedObjects().isEmpty();
    if (tag == GXContextMenu::kTagSelectAll)
        return m_grid && m_grid->count() > 0;
    if (tag == GXContextMenu::kTagOpen)
        return selectedObjects().size() == 1;
    return any;
}

// Handles the common commands only. A subclass tag falls through without effect, so the subclass
// must treat it in its override and pass the rest on to this one.
void PersonGridScreen::performTag(qint32 tag)
{
    if (tag == GXContextMenu::kTagOpen) {
        const QList<PersonFaceObjectPtr> selected = selectedObjects();
        if (!selected.isEmpty())
            open(selected.first());
    } else if (tag == GXContextMenu::kTagSelectAll) {
        if (m_grid)
            m_grid->selectAllWithMoveFocus(false);
    } else if (tag >= GXContextMenu::kTagFavorite0 && tag <= GXContextMenu::kTagFavorite0 + 5) {
        if (PersonViewDataManager::setFavoriteValue(tag - GXContextMenu::kTagFavorite0, selectedFilePathArray()) != 0)
            reportFailure();
    }
}

void PersonGridScreen::reportFailure()
{
    PersonViewAlert::showAlertDialog(6);
}
