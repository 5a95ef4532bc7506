/*
 * Shows the catalog's unnamed persons as stacks of faces and carries out the user's naming,
 * merging, moving and ignoring of them. m_stacks maps a person id to its stack and m_faces a face
 * id to the object shown for it; both must agree with the stack view. User edits are written to
 * the catalog first, then syncPersons reads the touched persons again and adds, updates or removes
 * their stacks. Catalog notifications reach the same method through a hop to the main thread. The
 * detail viewer walks the same faces in the same order, so sorting and syncing re-anchor it.
 */
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "addons/person/data/PersonNaming.h"
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/dragdrop/PersonDragPayload.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonFaceItem.h"
#include "addons/person/support/PersonNameField.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/support/PersonViewSettings.h"
#include "addons/person/unregistered/UnregisteredPersonStackViewItem.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/image/NSImageUtility.h"
#include "common/ui/MainThreadHop.h"
#include "common/util/NSMenuUtility.h"
#include "controls/appearance/GXGlobalMenuColors.h"
#include "controls/hud/GXMenuItem.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIconPixel = 20;

QString text(const char* key)
{
    return PersonBundle::localizedString(key);
}

UnregisteredPersonStackViewItemInfoPtr infoOf(const GXStackObject& object)
{
    return std::dynamic_pointer_cast<UnregisteredPersonStackViewItemInfo>(
        GXTitleThumbnailViewItemInfo::fromStackObject(object));
}

// The faces or the cluster a drag carries: its payload's first entry of ids.
std::optional<PersonDragPayload::Entry> idEntryOf(const QMimeData* data)
{
    // Without a readable payload the result is nullopt, which
    // titleThumbnailStackViewCanDropOperation refuses and
    // titleThumbnailStackViewDidPerformDropOperation passes over.
    const std::optional<QVariantMap> payload = PersonDragPayload::read(data);
    return payload ? PersonDragPayload::firstIdEntry(*payload) : std::nullopt;
}

// A cluster the screen shows: unnamed, not the ignored pool.
bool isCluster(const CorvexObjectPtr& person)
{
    // A null person counts as no cluster, so syncPersons can pass in the result of a failed lookup
    // and have the stack removed.
    return person && PersonRecords::personStateOf(person) == PersonRecords::kStateUnregistered
        && !CORVEXHelper::isIgnorePerson(person);
}

} // namespace

UnregisteredPersonViewController::UnregisteredPersonViewController(PersonViewController* hub)
    : m_hub(hub)
    , m_viewer(std::make_unique<PersonDetailViewer>(hub))
{
    // The viewer was opened on the flat list of displayedFaces, which runs through all stacks in
    // order, so its index serves as a total index here. A negative one leaves focus item and
    // selection as they were.
    m_viewer->setOnClosed([this](int index) {
        if (!m_stack)
            return;
        m_stack->setFocus();
        if (index >= 0) {
            m_stack->clearFocus();
            m_stack->focusAtTotalIndex(index);
            m_stack->selectAtTotalIndex(index);
        }
        m_hub->updateControlState();
    });
    m_viewer->setOnUpdated([this] { m_hub->updateControlState(); });
    m_faceNames = std::make_unique<PersonFaceNameEditor>(
        [this](const PersonFaceObjectPtr& face, const QString& typed, std::optional<qint64> picked) {
            nameFace(face->faceId(), typed, picked);
        });
}

UnregisteredPersonViewController::~UnregisteredPersonViewController()
{
    // The delegates are cleared first, so that neither the menu nor the stack calls back into a
    // destroyed screen while their own deletion is still pending.
    if (m_menu)
        m_menu->setDelegate(nullptr);
    if (m_stack)
        m_stack->setDelegate(nullptr);
    // Both hold callbacks that capture this screen, and the viewer is given the menu and the view
    // when it opens, so they go before those two are released.
    m_viewer.reset();
    m_faceNames.reset();
    // Released from inside its own view's events at times: the widgets go at the next pass
    // of the event loop.
    if (m_menu)
        m_menu->deleteLater();
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
}

qint32 UnregisteredPersonViewController::nameMaxLength() const
{
    return m_hub->resources() ? m_hub->resources()->personNameMaxLength() : 0;
}

void UnregisteredPersonViewController::createView(const QString&)
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("UnregisteredPersonView"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new GXTitleThumbnailStackView(m_view);
    m_stack->setObjectName(QStringLiteral("oUnregisteredStack"));
    m_stack->setAccessibleName(text("Person_00037"));
    auto prototype = std::make_unique<UnregisteredPersonStackViewItem>(this, QSize(600, 200));
    prototype->setCollectionViewItemPrototype(std::make_shared<PersonFaceItem>(QSizeF(120, 116)));
    m_stack->setItemPrototype(std::move(prototype));
    m_stack->setDelegate(this);
    m_stack->setMargin(6);
    m_stack->setAcceptsDropThumbnail(true);
    m_stack->setDropMarkerMargins(5, 6, 5, 14);
    m_stack->setEmptyMessage(text("DiraVude_00199"));
    layout->addWidget(m_stack);

    m_menu = new GXContextMenu;
    m_menu->setMenuTitleDictionaries({{GXContextMenu::kTagOpen, text("Person_00062")},
                                      {GXContextMenu::kTagRemove, text("Person_00042")},
                                      {GXContextMenu::kTagPrint, text("Person_00065")},
                                      {GXContextMenu::kTagSelectAll, text("Person_00066")},
                                      {GXContextMenu::kTagOpenFolder, text("Person_00067")},
                                      {GXContextMenu::kTagFavorite, text("Person_00078")},
                                      {GXContextMenu::kTagMendra, text("Person_00079")},
                                      {GXContextMenu::kTagEffect, text("Person_00080")},
                                      {GXContextMenu::kTagSort, text("Person_00072")},
                                      {GXContextMenu::kTagSortDate, text("Person_00073")},
                                      {GXContextMenu::kTagSortType, text("Person_00074")},
                                      {GXContextMenu::kTagSortName, text("Person_00075")},
                                      {GXContextMenu::kTagSortAsc, text("Person_00076")},
                                      {GXContextMenu::kTagSortDesc, text("Person_00077")},
                                      {GXContextMenu::kTagPerson, text("Person_00069")},
                                      {GXContextMenu::kTagPersonFace, text("Person_00070")},
                                      {GXContextMenu::kTagPersonPicture, text("Person_00071")},
                                      {GXContextMenu::kTagSortGroup, text("Person_00111")},
                                      {GXContextMenu::kTagSortGroupEntry, text("Person_00112")},
                                      {GXContextMenu::kTagSortGroupFaceCount, text("Person_00113")}});
    m_menu->setDelegate(this);
    // Correct and Effects run the add-ons that offer those liaisons.
    QList<std::shared_ptr<ActionControl>> controls;
    if (IDiraVudeInterface* host = m_hub->diraVudeIF()) {
        if (auto* liaison = host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")))
            liaison->enumActionControl(&controls);
    }
    m_menu->mendra()->applyActionControl(GXMenuItem::findActionControl(controls, QStringLiteral("Mendra")));
    m_menu->effect()->applyActionControl(GXMenuItem::findActionControl(controls, QStringLiteral("Effect")));
    // Any stored mode other than 2 is shown as 1, the same fallback setFaces uses for a new face.
    // The sort key and order have to be in the menu before clusters are added, since setFaces
    // reads them from there.
    m_menu->setPersonValue(m_hub->settings()->unregisteredThumbnailMode() == 2 ? 2 : 1);
    m_menu->setSortTarget(m_hub->settings()->sortType());
    m_menu->setSortOrder(m_hub->settings()->sortMode());
    m_menu->updateMenuItems();
    m_stack->setMenu(m_menu);

    // Read before any cluster is added, because updateTitle copies the candidates from the screen
    // when it fills a title bar.
    refreshComplementItems();
    OptionalCorvexObjectList persons;
    if (CORVEXHelper::instance()->getPersonObjects(&persons) == kCatalogSuccess && persons) {
        for (const CorvexObjectPtr& person : *persons)
            addCluster(person);
    }
    sortStacks();
}

void UnregisteredPersonViewController::destroyView()
{
    // The widgets stay until the destructor; here the stack only stops reporting to this screen.
    if (m_stack)
        m_stack->setDelegate(nullptr);
}

QWidget* UnregisteredPersonViewController::view()
{
    return m_view;
}

void UnregisteredPersonViewController::setScale(double scale)
{
    if (m_stack)
        m_stack->setScale(scale);
}

void UnregisteredPersonViewController::saveSettings(PersonViewSettings* settings)
{
    // The ids are stored in the order the stacks stand on screen, and sortStacks uses the
    // positions in this list to restore it.
    QVariantList ids;
    for (qint64 id : stackPersonIds())
        ids.append(QVariant::fromValue(id));
    settings->setUnregisteredPersonIdArray(ids);
}

// ---- The detail viewer -------------------------------------------------------------------------

void UnregisteredPersonViewController::displayedFaces(QStringList* paths, QList<qint64>* faceIds) const
{
    if (!m_stack)
        return;
    // The two lists grow together, so one index names a photo and its face in both. A photo with
    // two displayed faces appears twice in paths, with a different id each time.
    for (const GXStackObject& object : m_stack->objects()) {
        const UnregisteredPersonStackViewItemInfoPtr stack = infoOf(object);
        if (!stack)
            continue;
        for (const GXCollectionViewItemObjectPtr& item : stack->objects()) {
            if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(item)) {
                paths->append(face->imageFilePath());
                faceIds->append(face->faceId());
            }
        }
    }
}

void UnregisteredPersonViewController::showDetailView()
{
    if (m_stack)
        showDetailView(std::dynamic_pointer_cast<PersonFaceObject>(m_stack->activeObject()));
}

bool UnregisteredPersonViewController::showDetailView(const PersonFaceObjectPtr& face)
{
    if (!face)
        return false;
    QStringList paths;
    QList<qint64> ids;
    displayedFaces(&paths, &ids);
    // The face's position in the flat list tells the viewer where to start. With faces 8 and 5 in
    // the first stack and 9 in the second, opening 9 passes index 2.
    if (!m_viewer->open(paths, ids, int(ids.indexOf(face->faceId())), m_menu, m_view))
        return false;
    m_hub->updateControlState();
    return true;
}

void UnregisteredPersonViewController::showThumbnailView()
{
    if (m_view)
        m_hub->oMainPlaceHolderView()->setDisplayView(m_view);
}

void UnregisteredPersonViewController::reanchorViewer()
{
    // The viewer works on lists taken when it was opened, which a sort or a sync makes stale, so
    // it is given them again. While it is closed nothing is needed, as opening it collects fresh
    // lists.
    if (!m_viewer->isOpen())
        return;
    QStringList paths;
    QList<qint64> ids;
    displayedFaces(&paths, &ids);
    m_viewer->reanchor(paths, ids);
}

void UnregisteredPersonViewController::collectionViewDidItemDoubleClick(GXCollectionView*,
                                                                        const GXCollectionViewItemObjectPtr& object)
{
    showDetailView(std::dynamic_pointer_cast<PersonFaceObject>(object));
}

bool UnregisteredPersonViewController::collectionViewDidChooseItem(GXCollectionView*,
                                                                   const GXCollectionViewItemObjectPtr& object)
{
    return showDetailView(std::dynamic_pointer_cast<PersonFaceObject>(object));
}

void UnregisteredPersonViewController::collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event)
{
    // A plain single left click on a label starts naming. The second press of a double click is
    // left out because a double click opens the viewer, and clicks with a modifier key are left
    // alone.
    if (event.button != Qt::LeftButton || event.clickCount != 1 || event.modifiers != Qt::NoModifier)
        return;
    const int index = PersonFaceNameEditor::indexOfLabelAt(view, event.location);
    if (index < 0)
        return;
    m_faceNames->setMaxLength(nameMaxLength());
    m_faceNames->setComplementItems(m_complementItems);
    m_faceNames->beginEditing(view, index);
}

void UnregisteredPersonViewController::titleThumbnailStackViewDidMouseDown(GXTitleThumbnailStackView* stack,
                                                                         const GXMouseEvent& event)
{
    // The stack takes the presses on its grids: the grid under the press, in its coordinates.
    GXCollectionView* grid = stack->collectionViewAtIndex(stack->indexOfPoint(event.location));
    if (!grid)
        return;
    // The event carries two positions and both must be converted: from the stack's viewport to the
    // grid's, then from there to the grid's document. The label is looked up by the document
    // position.
    GXMouseEvent local = event;
    local.viewportLocation = grid->viewport()->mapFrom(stack->viewport(), event.viewportLocation);
    local.location = grid->documentPointFromViewport(local.viewportLocation);
    collectionViewDidMouseDown(grid, local);
}

// ---- The model --------------------------------------------------------------------------------

void UnregisteredPersonViewController::addCluster(const CorvexObjectPtr& person)
{
    const qint64 id = PersonRecords::personIdOf(person);
    // A person that already has a stack is left alone, so a repeated call cannot show a cluster
    // twice; registered persons and the ignored pool are dropped here too.
    if (m_stacks.contains(id) || !isCluster(person))
        return;
    CORVEXHelper* helper = CORVEXHelper::instance();
    OptionalCorvexObjectList faces;
    if (helper->getFaceObjectsWithPerson(person, &faces) != kCatalogSuccess || !faces || faces->empty())
        return;
    auto stack = std::make_shared<UnregisteredPersonStackViewItemInfo>(id);
    m_stacks.insert(id, stack);
    setPrimaryFace(stack, helper->getPrimaryFaceObject(person));
    // Filled before it joins the stack view, which is then arranged once, not for each cluster.
    setFaces(stack, *faces);
    m_stack->addGroup(stack);
}

void UnregisteredPersonViewController::removeStack(qint64 personId)
{
    // Taking an unknown id yields null, so syncPersons can call this for a person that never had a
    // stack. The entry leaves m_stacks before the view changes, so lookups made meanwhile no
    // longer find it.
    const UnregisteredPersonStackViewItemInfoPtr stack = m_stacks.take(personId);
    if (!stack)
        return;
    for (const GXCollectionViewItemObjectPtr& object : stack->objects()) {
        if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(object))
            m_faces.remove(face->faceId());
    }
    m_stack->removeObjects({GXTitleThumbnailViewItemInfo::stackObject(stack)});
}

// Works by difference, so unchanged faces keep their objects and the pictures already read. With
// faces 1, 2 and 3 shown and 2, 3 and 4 given, 4 gets a new object, 1 is removed, and 2 and 3 stay
// as they are.
void UnregisteredPersonViewController::setFaces(const UnregisteredPersonStackViewItemInfoPtr& stack,
                                                const CorvexObjectList& faces)
{
    const qint32 mode = m_hub->settings()->unregisteredThumbnailMode();
    const QString unnamed = text("Person_00038");
    QSet<qint64> wanted;
    GXObjectList added;
    for (const CorvexObjectPtr& face : faces) {
        const qint64 faceId = PersonRecords::faceIdOf(face);
        wanted.insert(faceId);
        if (const PersonFaceObjectPtr shown = m_faces.value(faceId)) {
            // The shown object holds the person it was last displayed under, not the one the
            // catalog gives now; a difference between the two is how a move is noticed.
            if (shown->personId() == stack->personId())
                continue;
            // It moved here from another stack.
            if (const UnregisteredPersonStackViewItemInfoPtr old = m_stacks.value(shown->personId()))
                m_stack->removeCollectionViewObjects({shown});
        }
        // The crop is read when the stack's grid is made (titleThumbnailStackViewWillShowObjects).
        PersonFaceObjectPtr object = PersonFaceObject::fromFaceDeferred(face, mode == 2 ? 2 : 1, stack->personId());
        if (!object)
            continue;
        object->setPlaceHolderString(unnamed);
        m_faces.insert(faceId, object);
        added.push_back(object);
    }
    GXObjectList gone;
    for (const GXCollectionViewItemObjectPtr& object : stack->objects()) {
        auto face = std::dynamic_pointer_cast<PersonFaceObject>(object);
        if (face && !wanted.contains(face->faceId())) {
            gone.push_back(object);
            // The entry is dropped only while it still points at this object. Once another stack
            // has taken the face over, the entry belongs to that stack's new object and has to
            // stay.
            if (m_faces.value(face->faceId()) == face)
                m_faces.remove(face->faceId());
        }
    }
    if (!gone.empty())
        m_stack->removeCollectionViewObjects(gone);
    // Sorting is needed only after additions, as a removal leaves the rest in order. Without a
    // menu the key and the order both fall back to 1.
    if (!added.empty()) {
        stack->addObjects(added);
        PersonFaceObject::SortOrder order {m_menu ? m_menu->sortTarget() : 1, m_menu ? m_menu->sortOrder() : 1};
        stack->objectsSortUsingFunction(&PersonFaceObject::compareObjects, &order);
    }
    refreshTitle(stack);
}

void UnregisteredPersonViewController::setPrimaryFace(const UnregisteredPersonStackViewItemInfoPtr& stack,
                                                      const CorvexObjectPtr& face)
{
    // A null face leaves the icon and the id of an earlier call in place. The maker set below
    // keeps the face object and not the screen, so it does not depend on the screen still being
    // there.
    if (!stack || !face)
        return;
    // The picture and its path are read when a title bar first shows it, not for every
    // cluster up front.
    stack->setImageMaker([face] { return primaryFaceIcon(CORVEXHelper::instance()->getFaceThumbnailFilePath(face)); });
    stack->setPrimaryFaceId(PersonRecords::faceIdOf(face));
}

QImage UnregisteredPersonViewController::primaryFaceIcon(const QString& path)
{
    QImage icon(kIconPixel, kIconPixel, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QPen(GXGlobalMenuColors::thumbnailFrameColor(), 1));
    // The half-pixel offset centres the one-pixel line on the outermost pixels: starting at 0.5
    // and 19 wide, it covers pixels 0 and 19 and leaves 1 to 18 for the picture. If that cannot be
    // read, the frame stays empty.
    painter.drawRect(QRectF(0.5, 0.5, kIconPixel - 1, kIconPixel - 1));
    const QImage picture = NSImageUtility::newNSImageAtPath(path, kIconPixel - 2);
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(1, 1, kIconPixel - 2, kIconPixel - 2), picture, QRectF(picture.rect()));
    }
    painter.end();
    return icon;
}

void UnregisteredPersonViewController::refreshTitle(const UnregisteredPersonStackViewItemInfoPtr& stack)
{
    // A stack without a title item is passed over, as happens when addCluster fills a stack before
    // it joins the view.
    if (auto* item = dynamic_cast<UnregisteredPersonStackViewItem*>(
            m_stack->itemOfObject(GXTitleThumbnailViewItemInfo::stackObject(stack))))
        item->refreshTitle();
}

void UnregisteredPersonViewController::refreshComplementItems()
{
    m_complementItems = PersonNameField::registeredCandidates();
}

// Reads each given person again from the catalog and makes its stack match, so callers pass ids
// and need not say what changed. A person that is gone, registered, ignored or without faces loses
// its stack; a cluster not yet shown gets one.
void UnregisteredPersonViewController::syncPersons(const QSet<qint64>& personIds, bool named)
{
    if (!m_stack)
        return;
    bool newStacks = false;
    // The name fields' candidates are the registered persons: a change of clusters alone
    // leaves them as they are.
    bool candidates = named;
    CORVEXHelper* helper = CORVEXHelper::instance();
    for (qint64 id : personIds) {
        const CorvexObjectPtr person = PersonViewDataManager().getPersonObjectById(id);
        // A person that is gone or registered may have changed the list of registered names, so
        // the candidates are read again even when the caller did not ask for it.
        if (!person || PersonRecords::personStateOf(person) == PersonRecords::kStateRegistered)
            candidates = true;
        if (!isCluster(person)) {
            removeStack(id);
            continue;
        }
        OptionalCorvexObjectList faces;
        if (helper->getFaceObjectsWithPerson(person, &faces) != kCatalogSuccess || !faces || faces->empty()) {
            removeStack(id);
            continue;
        }
        UnregisteredPersonStackViewItemInfoPtr stack = m_stacks.value(id);
        if (!stack) {
            addCluster(person);
            newStacks = true;
            continue;
        }
        setPrimaryFace(stack, helper->getPrimaryFaceObject(person));
        setFaces(stack, *faces);
    }
    if (candidates) {
        refreshComplementItems();
        // Only stacks with a title bar made: the others take the candidates when it is made.
        for (qint32 i = 0; i < m_stack->count(); ++i) {
            auto* item = dynamic_cast<UnregisteredPersonStackViewItem*>(m_stack->titleItemAtIndex(i));
            if (item && item->isViewLoaded())
                item->refreshTitle();
        }
    }
    if (newStacks)
        sortStacks();
    m_stack->arrangeObjects();
    // Comes last, when the stacks and their faces are final, because the viewer takes its new
    // lists from what is displayed.
    reanchorViewer();
    m_hub->updateControlState();
}

StatusCode UnregisteredPersonViewController::notifyDataBaseEvent(const QString&,
                                                                 const std::shared_ptr<UpdateCorvexObjects>& updates,
                                                                 platform::Object*)
{
    if (!updates)
        return kStatusOK;
    // The persons the change touches: its own, those its faces belong to now and those
    // whose stacks showed its faces.
    QSet<qint64> persons;
    CorvexObjectPtr anyPerson;
    for (const CorvexObjectList& list : {updates->addPersons(), updates->removePersons(), updates->updatePersons()}) {
        for (const CorvexObjectPtr& person : list)
            persons.insert(PersonRecords::personIdOf(person));
    }
    QList<qint64> faceIds;
    for (const CorvexObjectList& list : {updates->addFaces(), updates->removeFaces(), updates->updateFaces()}) {
        for (const CorvexObjectPtr& face : list) {
            faceIds.append(PersonRecords::faceIdOf(face));
            CorvexObjectPtr person;
            // A removed face may have no person to find here. Its id is kept all the same, and the
            // main thread finds the stack that showed it through m_faces.
            if (CORVEXHelper::instance()->getPersonObject(face, &person) == kCatalogSuccess && person) {
                persons.insert(PersonRecords::personIdOf(person));
                anyPerson = person;
            }
        }
    }
    if (persons.isEmpty() && faceIds.isEmpty())
        return kStatusOK;
    // The first read of a person's faces after a write builds the catalog's relation index
    // again over every face: made here on the thread that announces the change (the sensing
    // pass's), the main thread finds it made.
    if (anyPerson && !platform::MainThread::isCurrent()) {
        OptionalCorvexObjectList faces;
        CORVEXHelper::instance()->getFaceObjectsWithPerson(anyPerson, &faces);
    }
    // This method can run on another thread, so it carries over ids alone, and m_faces and the
    // widgets are touched only inside the call. The pointer tells whether the screen still exists
    // by then.
    QPointer<UnregisteredPersonViewController> self(this);
    mainthreadhop::call([self, persons, faceIds]() mutable {
        if (!self)
            return;
        // The shown object still carries the old person: when face 9 has moved from cluster 4 to
        // 6, the catalog gave 6 above and m_faces gives 4 here, so both stacks are synced.
        for (qint64 faceId : faceIds) {
            if (const PersonFaceObjectPtr shown = self->m_faces.value(faceId))
                persons.insert(shown->personId());
        }
        self->syncPersons(persons);
    });
    return kStatusOK;
}

// ---- Order --------------------------------------------------------------------------------------

void UnregisteredPersonViewController::sortBy(qint32 sortKey, qint32 sortOrder)
{
    // Menu and settings both take the new values: setFaces reads the menu when it adds faces, and
    // createView reads the settings to set up the menu. This sorts the faces inside the stacks;
    // the stacks themselves are ordered by sortStacks and sortGroupBy.
    m_menu->setSortTarget(sortKey);
    m_menu->setSortOrder(sortOrder);
    m_hub->settings()->setSortType(sortKey);
    m_hub->settings()->setSortMode(sortOrder);
    PersonFaceObject::SortOrder order {sortKey, sortOrder};
    m_stack->collectionViewObjectsSortUsingFunction(&PersonFaceObject::compareObjects, &order);
    reanchorViewer();
}

// Puts the stacks in the order last saved, followed by those not in the saved list, by person id.
// With 7 and 3 saved and 2, 3, 5 and 7 shown, the result is 7, 3, 2, 5.
void UnregisteredPersonViewController::sortStacks()
{
    QHash<qint64, qint32> saved;
    const QVariantList order = m_hub->settings()->unregisteredPersonIdArray();
    for (qint32 i = 0; i < order.size(); ++i)
        saved.insert(order[i].toLongLong(), i);
    m_stack->sortUsingFunction([&saved](const GXStackObject& x, const GXStackObject& y) {
        const UnregisteredPersonStackViewItemInfoPtr a = infoOf(x), b = infoOf(y);
        if (!a || !b)
            return 0;
        const auto m = saved.find(a->personId()), n = saved.find(b->personId());
        if (m != saved.end() && n != saved.end())
            return *m < *n ? -1 : (*m > *n ? 1 : 0);
        if (n != saved.end())
            return 1;
        if (m != saved.end())
            return -1;
        return a->personId() < b->personId() ? -1 : (a->personId() > b->personId() ? 1 : 0);
    });
    m_stack->arrangeObjects();
}

// Order 3 restores the saved order, 1 sorts by person id, and 2 by number of faces, largest first
// with ties by id; another value leaves the stacks in place. For clusters 5 and 2 with 3 faces and
// 9 with 8, order 1 gives 2, 5, 9 and order 2 gives 9, 2, 5.
void UnregisteredPersonViewController::sortGroupBy(qint32 order)
{
    if (!m_stack)
        return;
    if (order == 3) {
        sortStacks();
    } else if (order == 1 || order == 2) {
        m_stack->sortUsingFunction([order](const GXStackObject& x, const GXStackObject& y) {
            const UnregisteredPersonStackViewItemInfoPtr a = infoOf(x), b = infoOf(y);
            if (!a || !b)
                return 0;
            if (order == 2 && a->objects().size() != b->objects().size())
                return a->objects().size() > b->objects().size() ? -1 : 1;
            return a->personId() < b->personId() ? -1 : (a->personId() > b->personId() ? 1 : 0);
        });
        m_stack->arrangeObjects();
    }
    sortBy(m_menu->sortTarget(), m_menu->sortOrder());
    // A focus index below 0 is raised to 0, so the view goes to the first item when none has the
    // focus.
    if (m_stack->count() > 0)
        m_stack->scrollAt(std::max(0, m_stack->focusedItemIndex()), true, false);
}

void UnregisteredPersonViewController::setThumbnailMode(qint32 mode)
{
    if (!m_stack || mode == m_hub->settings()->unregisteredThumbnailMode())
        return;
    m_hub->settings()->setUnregisteredThumbnailMode(mode);
    m_menu->setPersonValue(mode);
    // m_faces spans all stacks, so faces out of view change as well. A mode other than 1 or 2
    // empties their pictures, and the reload afterwards lets the grids take up the result.
    for (const PersonFaceObjectPtr& face : std::as_const(m_faces)) {
        if (mode == 1 || mode == 2)
            face->showMode(mode);
        else
            face->setImage(QImage());
    }
    m_stack->reload();
}

QList<qint64> UnregisteredPersonViewController::stackPersonIds() const
{
    QList<qint64> ids;
    if (!m_stack)
        return ids;
    for (const GXStackObject& object : m_stack->objects()) {
        if (const UnregisteredPersonStackViewItemInfoPtr info = infoOf(object))
            ids.append(info->personId());
    }
    return ids;
}

QList<qint64> UnregisteredPersonViewController::faceIdsOfStack(qint64 personId) const
{
    // An id without a stack gives an empty list. moveFaces compares the length with the faces
    // being moved to tell a whole cluster from a part of one.
    QList<qint64> ids;
    if (const UnregisteredPersonStackViewItemInfoPtr stack = m_stacks.value(personId)) {
        for (const GXCollectionViewItemObjectPtr& object : stack->objects()) {
            if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(object))
                ids.append(face->faceId());
        }
    }
    return ids;
}

// ---- Selection ----------------------------------------------------------------------------------

QList<PersonFaceObjectPtr> UnregisteredPersonViewController::selectedFaces() const
{
    return m_stack ? PersonFaceObject::facesOf(m_stack->collectionViewObjectsOfSelection()) : QList<PersonFaceObjectPtr>();
}

QStringList UnregisteredPersonViewController::selectedFilePathArray()
{
    // While the viewer is open its photo stands for the selection, so commands that take paths,
    // such as the favourites and the add-ons, act on the photo in view and not on the grid behind
    // it.
    if (m_viewer->isOpen())
        return {m_viewer->currentPath()};
    return PersonFaceObject::imagePathsOf(selectedFaces(), true);
}

QStringList UnregisteredPersonViewController::selectedFilePathRedundantArray()
{
    if (m_viewer->isOpen())
        return {m_viewer->currentPath()};
    return PersonFaceObject::imagePathsOf(selectedFaces(), false);
}

QList<qint64> UnregisteredPersonViewController::selectedIdArray()
{
    QList<qint64> ids;
    for (const PersonFaceObjectPtr& face : selectedFaces())
        ids.append(face->faceId());
    return ids;
}

quint32 UnregisteredPersonViewController::focusedItemIndexOfSelectedItems()
{
    // The result is a position within selectedFaces, not within the stacks. With faces 4, 6 and 9
    // selected and the focus on 9 it is 2; if the focused face is not among them it is 0, the same
    // as for the first.
    const GXCollectionViewItemObjectPtr focused = m_stack ? m_stack->focusedCollectionViewObject() : nullptr;
    const QList<PersonFaceObjectPtr> faces = selectedFaces();
    for (qint32 i = 0; i < faces.size(); ++i) {
        if (faces[i] == focused)
            return quint32(i);
    }
    return 0;
}

// ---- The user's writes --------------------------------------------------------------------------

bool UnregisteredPersonViewController::nameStack(qint64 personId, const QString& text,
                                                 std::optional<qint64> pickedPersonId)
{
    // The field names the whole cluster, whichever of its faces are selected; a registered
    // person's name joins the cluster to that person rather than making a second one.
    pickedPersonId = PersonNaming::personChosen(text, pickedPersonId, nameMaxLength(), personId);
    const PersonNaming::Result result
        = PersonNaming::namePerson(personId, text, pickedPersonId, nameMaxLength(), m_survey);
    if (result == PersonNaming::Result::Refused)
        reportFailure();
    if (result != PersonNaming::Result::Written)
        return false;
    // With cluster 12 joined to registered person 3, both are synced: 12 is no longer a cluster
    // and its stack goes, while 3 gets none because it is registered.
    QSet<qint64> touched {personId};
    if (pickedPersonId)
        touched.insert(*pickedPersonId);
    syncPersons(touched, true);
    reportNamed(text, pickedPersonId);
    return true;
}

bool UnregisteredPersonViewController::nameFace(qint64 faceId, const QString& text,
                                                std::optional<qint64> pickedPersonId)
{
    const PersonFaceObjectPtr face = m_faces.value(faceId);
    if (!face)
        return false;
    // Noted before the write, because afterwards the sync has to reach the stack the face is
    // leaving.
    const qint64 from = face->personId();
    pickedPersonId = PersonNaming::personChosen(text, pickedPersonId, nameMaxLength(), from);
    const PersonNaming::Result result
        = PersonNaming::nameFaces({faceId}, text, pickedPersonId, nameMaxLength(), m_survey);
    if (result == PersonNaming::Result::Refused)
        reportFailure();
    if (result != PersonNaming::Result::Written)
        return false;
    QSet<qint64> touched {from};
    if (pickedPersonId)
        touched.insert(*pickedPersonId);
    syncPersons(touched, true);
    reportNamed(text, pickedPersonId);
    return true;
}

// Faces not shown here or already in the target are skipped, and if none remain it returns false
// without a write or an alert. The touched set starts with the target, so its size is 1 plus the
// number of source clusters.
bool UnregisteredPersonViewController::moveFaces(const QList<qint64>& faceIds, qint64 targetPersonId)
{
    QSet<qint64> touched {targetPersonId};
    QList<qint64> moving;
    for (qint64 id : faceIds) {
        const PersonFaceObjectPtr face = m_faces.value(id);
        if (face && face->personId() != targetPersonId) {
            moving.append(id);
            touched.insert(face->personId());
        }
    }
    if (moving.isEmpty())
        return false;
    bool written = false;
    // A whole cluster dropped on another merges into it.
    if (touched.size() == 2) {
        // Two touched persons are the target and a single source, so the search always finds an
        // id. The persons are merged only if the whole source is moving: all 3 faces of cluster 4
        // dropped on 7 merge the two, while 2 of the 3 go the way below.
        const qint64 source = *std::find_if(touched.begin(), touched.end(), [&](qint64 p) { return p != targetPersonId; });
        if (faceIdsOfStack(source).size() == moving.size()) {
            const quint32 code = PersonViewDataManager::integratePersonsByIdFrom(source, targetPersonId);
            if (code != 0) {
                reportFailure();
                return false;
            }
            written = true;
        }
    }
    // Reached for part of a cluster, and for faces of several clusters even when each of them is
    // complete.
    if (!written) {
        PersonViewDataManager manager;
        if (!manager.addFaceById(moving, targetPersonId)) {
            reportFailure();
            return false;
        }
    }
    syncPersons(touched);
    return true;
}

bool UnregisteredPersonViewController::ignoreFaces(const QList<qint64>& faceIds)
{
    CorvexObjectList faces;
    PersonViewDataManager::getFaceObjectsFromIds(faceIds, &faces);
    if (faces.empty())
        return false;
    // The clusters are taken from what is shown, before the write, because the sync afterwards has
    // to reach the stacks the faces are leaving.
    QSet<qint64> touched;
    for (qint64 id : faceIds) {
        if (const PersonFaceObjectPtr face = m_faces.value(id))
            touched.insert(face->personId());
    }
    OptionalIdList removed;
    if (CORVEXHelper::instance()->registerIgnoreFaces(faces, &removed) != kCatalogSuccess) {
        reportFailure();
        return false;
    }
    syncPersons(touched);
    return true;
}

void UnregisteredPersonViewController::openFolder()
{
    QString path;
    if (m_viewer->isOpen()) {
        path = m_viewer->currentPath();
    } else if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(m_stack ? m_stack->activeObject() : nullptr)) {
        path = face->imageFilePath();
    }
    if (!path.isEmpty())
        m_hub->selectFolderNodeAtPath(path);
}

void UnregisteredPersonViewController::reportFailure()
{
    PersonViewAlert::showAlertDialog(6, m_stack ? m_stack->window() : nullptr);
}

void UnregisteredPersonViewController::reportNamed(const QString& text, std::optional<qint64> pickedPersonId)
{
    PersonViewAlert::showInformationDialog(1, PersonNaming::nameGiven(text, pickedPersonId, nameMaxLength()),
                                           m_stack ? m_stack->window() : nullptr);
    // A person picked from the list: the keyboard goes back to the faces.
    if (pickedPersonId && m_stack)
        m_stack->setFocus(Qt::OtherFocusReason);
}

// ---- The stack view's delegate and the menu ----------------------------------------------------

void UnregisteredPersonViewController::titleThumbnailStackViewWillShowObjects(GXTitleThumbnailStackView*,
                                                                              GXTitleThumbnailViewItemInfo*,
                                                                              const GXObjectList& objects)
{
    // The other half of fromFaceDeferred in setFaces: crops are read for the objects about to be
    // shown, not for every cluster at the start.
    PersonFaceObject::readDeferred(PersonFaceObject::facesOf(objects));
}

void UnregisteredPersonViewController::titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*,
                                                                                 const GXObjectList&)
{
    m_hub->updateControlState();
}

quint32 UnregisteredPersonViewController::draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard)
{
    return m_hub->draggingViewWillDrag(view, pasteboard);
}

std::optional<QStringList> UnregisteredPersonViewController::titleThumbnailStackViewDropFilenames(
    GXTitleThumbnailStackView*, const GXObjectList& objects)
{
    return PersonFaceObject::imagePathsOf(PersonFaceObject::facesOf(objects), true);
}

std::optional<bool> UnregisteredPersonViewController::titleThumbnailStackViewCanDropOperation(
    GXTitleThumbnailStackView* stack, const GXDraggingInfo& info, qint32 target)
{
    const UnregisteredPersonStackViewItemInfoPtr onto = infoOf(stack->objectAtIndex(target));
    const std::optional<PersonDragPayload::Entry> entry = idEntryOf(info.mimeData);
    if (!onto || !entry)
        return false;
    // A cluster onto itself, or a face onto the cluster it is in, is no move.
    if (entry->type == QLatin1String(PersonDragPayload::kTypePersonIds))
        return !entry->ids.isEmpty() && entry->ids.first() != onto->personId();
    // One dragged face that already lies in the target refuses the whole drop: faces 10 and 11,
    // with 11 in cluster 7, cannot be dropped on 7.
    for (qint64 id : entry->ids) {
        if (const PersonFaceObjectPtr face = m_faces.value(id); face && face->personId() == onto->personId())
            return false;
    }
    return true;
}

std::optional<bool> UnregisteredPersonViewController::titleThumbnailStackViewDidPerformDropOperation(
    GXTitleThumbnailStackView* stack, const GXDraggingInfo& info, qint32 target)
{
    const UnregisteredPersonStackViewItemInfoPtr onto = infoOf(stack->objectAtIndex(target));
    const std::optional<PersonDragPayload::Entry> entry = idEntryOf(info.mimeData);
    if (!onto || !entry || entry->ids.isEmpty())
        return true;
    // For a cluster the face ids have to be read before the move: a merge takes the source stack
    // away, and faceIdsOfStack would then return nothing to select.
    QList<qint64> faces = entry->ids;
    if (entry->type == QLatin1String(PersonDragPayload::kTypePersonIds))
        faces = faceIdsOfStack(entry->ids.first());
    moveFaces(faces, onto->personId());
    // The moved faces, selected where they are now.
    m_stack->clearSelection();
    // The lookup goes by the stack that holds each face now, so after a failed move the faces are
    // selected where they still are. A face without a stack or a grid is skipped through the index
    // -1.
    for (qint64 id : std::as_const(faces)) {
        const PersonFaceObjectPtr face = m_faces.value(id);
        const UnregisteredPersonStackViewItemInfoPtr now = face ? m_stacks.value(face->personId()) : nullptr;
        GXCollectionView* grid = now ? m_stack->collectionViewOfObject(now.get()) : nullptr;
        const qint32 index = grid ? grid->indexOfObject(face.get()) : -1;
        if (index >= 0)
            grid->layoutManager()->selectAtIndex(index, false, true);
    }
    return true;
}

void UnregisteredPersonViewController::selectCluster(qint64 personId)
{
    const UnregisteredPersonStackViewItemInfoPtr stack = m_stacks.value(personId);
    GXCollectionView* grid = stack ? m_stack->collectionViewOfObject(stack.get()) : nullptr;
    if (!grid)
        return;
    // Selections in other stacks go first, because the call on the grid selects within this
    // cluster alone, while writeClusterDrag takes its paths from the whole selection.
    m_stack->clearSelection();
    grid->selectAllWithMoveFocus(false);
    // A grid without a focused item, index -1, gets its first face as the starting point for the
    // keyboard; one that already has a focused face keeps it.
    if (grid->count() > 0 && grid->layoutManager()->focusedIndex() == -1)
        grid->layoutManager()->setFocusedIndex(0);
    m_stack->setFocus(Qt::MouseFocusReason);
}

QImage UnregisteredPersonViewController::clusterDragImage(qint64 personId) const
{
    const UnregisteredPersonStackViewItemInfoPtr stack = m_stacks.value(personId);
    GXCollectionView* grid = stack ? m_stack->collectionViewOfObject(stack.get()) : nullptr;
    if (!grid)
        return {};
    // The picture is that of the face whose id setPrimaryFace stored, marked with the grid's
    // number of items. If that face is not in the stack, the empty image returned means no drag.
    for (const GXCollectionViewItemObjectPtr& object : stack->objects()) {
        auto face = std::dynamic_pointer_cast<PersonFaceObject>(object);
        if (face && face->faceId() == stack->primaryFaceId())
            return grid->dragImageOfObject(object, grid->count());
    }
    return {};
}

bool UnregisteredPersonViewController::writeClusterDrag(qint64 personId, QMimeData* data)
{
    if (!m_stacks.contains(personId) || !data)
        return false;
    // The paths come from the selection and not from personId, so selectCluster must have run
    // first; the press on the title button sees to that. The payload names the person itself.
    const QStringList paths = selectedFilePathArray();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    data->setData(PersonDragPayload::kMarkerType, QByteArray());
    PersonDragPayload::write(data, PersonDragPayload::make(PersonDragPayload::kSourceUnregisteredPerson,
                                                           PersonDragPayload::kTypePersonIds, {personId}, paths));
    return data->hasFormat(PersonDragPayload::kMimeType);
}

void UnregisteredPersonViewController::contextMenuItemDidSelect(GXContextMenu*, QAction* item)
{
    const qint32 tag = NSMenuUtility::tag(item);
    switch (tag) {
    case GXContextMenu::kTagOpen:
        showDetailView();
        break;
    case GXContextMenu::kTagRemove:
        // In the viewer only the face it shows.
        if (const std::optional<qint64> shown = m_viewer->currentFaceId(); m_viewer->isOpen())
            ignoreFaces(shown ? QList<qint64> {*shown} : QList<qint64>());
        else
            ignoreFaces(selectedIdArray());
        break;
    case GXContextMenu::kTagPrint:
        m_hub->print(this);
        break;
    case GXContextMenu::kTagSelectAll:
        for (qint32 i = 0; i < m_stack->count(); ++i)
            m_stack->selectAtTotalIndex(i);
        break;
    case GXContextMenu::kTagOpenFolder:
        openFolder();
        break;
    case GXContextMenu::kTagMendra:
        m_hub->performMendra(this);
        break;
    case GXContextMenu::kTagEffect:
        m_hub->performFilter(this);
        break;
    case GXContextMenu::kTagSortDate:
    case GXContextMenu::kTagSortType:
    case GXContextMenu::kTagSortName:
        // Sort keys count from the date tag: date gives 1, and the type and name tags must follow
        // it directly to give 2 and 3. The direction stays as the menu has it.
        sortBy(tag - GXContextMenu::kTagSortDate + 1, m_menu->sortOrder());
        break;
    case GXContextMenu::kTagSortAsc:
        sortBy(m_menu->sortTarget(), 1);
        break;
    case GXContextMenu::kTagPersonFace:
    case GXContextMenu::kTagPersonPicture:
        setThumbnailMode(tag == GXContextMenu::kTagPersonFace ? 1 : 2);
        break;
    case GXContextMenu::kTagSortGroupEntry:
    case GXContextMenu::kTagSortGroupFaceCount:
        sortGroupBy(tag == GXContextMenu::kTagSortGroupEntry ? 1 : 2);
        break;
    case GXContextMenu::kTagSortDesc:
        sortBy(m_menu->sortTarget(), 2);
        break;
    default:
        // A favourite's value is its distance from kTagFavorite0, from 0 to 5: the tag 3 above it
        // sets 3 on the selected photos. The range is tested first, so a tag outside it writes
        // nothing.
        if (tag >= GXContextMenu::kTagFavorite0 && tag <= GXContextMenu::kTagFavorite0 + 5
            && PersonViewDataManager::setFavoriteValue(tag - GXContextMenu::kTagFavorite0, selectedFilePathArray()) != 0)
            reportFailure();
    }
}

bool UnregisteredPersonViewController::validateMenuItem(QAction* item)
{
    const qint32 tag = NSMenuUtility::tag(item);
    // Any tag from kTagSortDate to kTagSortDesc counts as ordering, so the sort tags have to stay
    // one numeric run.
    const bool ordering = tag == GXContextMenu::kTagSelectAll || tag == GXContextMenu::kTagSort
        || tag == GXContextMenu::kTagSortGroup || tag == GXContextMenu::kTagSortGroupEntry
        || tag == GXContextMenu::kTagSortGroupFaceCount
        || (tag >= GXContextMenu::kTagSortDate && tag <= GXContextMenu::kTagSortDesc);
    const bool showing = tag == GXContextMenu::kTagPerson || tag == GXContextMenu::kTagPersonFace
        || tag == GXContextMenu::kTagPersonPicture;
    // The add-ons say themselves whether they take the photos.
    if (tag == GXContextMenu::kTagMendra || tag == GXContextMenu::kTagEffect) {
        auto* addOn = qobject_cast<GXMenuItem*>(item);
        const QStringList paths = selectedFilePathArray();
        return addOn && !paths.isEmpty() && addOn->canExecute(QVariantList(paths.cbegin(), paths.cend()));
    }
    // In the viewer the entries that suit a single photo remain, such as remove, print and
    // favourites. Opening it again and whatever orders or switches the grid behind it are off.
    if (m_viewer->isOpen())
        return tag != GXContextMenu::kTagOpen && !ordering && !showing;
    const bool any = !selectedFaces().isEmpty();
    // Ordering and select all work on whole stacks: offered while no face is selected.
    if (ordering)
        return !any && !m_stacks.isEmpty();
    if (showing)
        return true;
    return any;
}
