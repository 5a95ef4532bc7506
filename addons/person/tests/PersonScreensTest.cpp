// The add-on's screens in a real window on a catalog of faces sensed from real photos: each
// screen is shown, grabbed and its picture checked, and its writes go through the catalog
// before the screen changes. The pictures are left in the build folder to be looked at.
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/frame/PersonView.h"
#include "addons/person/hub/PersonControlViewController.h"
#include "addons/person/hub/PersonFuncViewController.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/ignored/IgnoredPersonViewController.h"
#include "addons/person/photos/RegisteredPersonViewController.h"
#include "addons/person/profile/ProfileSettingDialogController.h"
#include "addons/person/registered/RegisteredPersonGroupViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "common/ui/tests/ModalHelper.h"
#include "addons/person/support/PersonDetailViewer.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/support/PersonViewSettings.h"
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "catalog/db/tests/CatalogFixtures.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/PlaceHolderView.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "platform/core/Bundle.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>

#include <algorithm>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace fixtures;

namespace {

class Screens : public FaceCatalogTest {
protected:
    void SetUp() override
    {
        FaceCatalogTest::SetUp();
        if (IsSkipped())
            return;
        const QString app = qEnvironmentVariable("LUMENO_APP_DIR");
        m_bundle = platform::Bundle::open(app + QStringLiteral("/AddOn/Person/kslmqpersonmain.plugin"));
        ASSERT_TRUE(m_bundle);
        PersonBundle::setBundleForTesting(m_bundle);
        PersonViewAlert::setResponderForTesting([this](int id, const QString& message) {
            m_alerts.append(id);
            m_messages.append(message);
            return 1;
        });
        GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(16) << 20);
        for (const char* name : {"m1.jpg", "m2.jpg", "m3.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("mm.jpg")), QStringLiteral("megamind10")));
        registerAndSense();
    }

    void TearDown() override
    {
        m_window.reset();
        m_hub.reset();
        GXThumbnailCacheManager::uninitialize();
        PersonViewAlert::setResponderForTesting(nullptr);
        PersonBundle::setBundleForTesting(nullptr);
        FaceCatalogTest::TearDown();
    }

    // The hub on the node, in a window as the host lays it out: the view over its control bar.
    void open(const char* groupType, const QString& groupId = QString(), const QSize& size = QSize(1100, 720))
    {
        m_hub = std::make_unique<PersonViewController>(nullptr);
        m_hub->setResources(std::make_shared<PersonViewResource>());
        m_hub->setGroupType(QString::fromLatin1(groupType));
        m_hub->setGroupId(groupId);
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_hub->createView(), 1);
        layout->addWidget(m_hub->controlPlaceHolderView());
        m_hub->setDestroyed(false);
        m_window->resize(size);
        m_window->show();
        settle();
    }

    void settle(int ms = 600)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Grabs the window into the build folder; true when the screen shows pictures (many
    // colours in the main area), not an empty or blank view.
    bool shot(const char* name)
    {
        settle(900);
        const QImage image = m_window->grab().toImage();
        const QString folder = qEnvironmentVariable("LUMENO_BINARY_DIR") + QStringLiteral("/person-screens");
        QDir().mkpath(folder);
        image.save(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name)));
        QSet<QRgb> colours;
        for (int y = 40; y < image.height() - 120; y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        }
        return colours.size() > 100;
    }

    CorvexObjectPtr person(qint64 id) { return PersonViewDataManager().getPersonObjectById(id); }

    qint64 personOfPhoto(const char* name)
    {
        OptionalCorvexObjectList faces;
        m_helper->getFaceObjectsWithFile(fileAt(libraryFile(QString::fromLatin1(name))), &faces);
        if (!faces || faces->empty()) {
            ADD_FAILURE() << name << " holds no face";
            return -1;
        }
        CorvexObjectPtr p;
        m_helper->getPersonObject(faces->front(), &p);
        return PersonRecords::personIdOf(p);
    }

    std::shared_ptr<platform::Bundle> m_bundle;
    std::unique_ptr<PersonViewController> m_hub;
    std::unique_ptr<QWidget> m_window;
    QList<int> m_alerts;
    QStringList m_messages;
};

TEST_F(Screens, UnregisteredClustersAreNamedMergedAndIgnored)
{
    open("UnregisteredPersonGroup");
    ASSERT_EQ(m_hub->displayMode(), PersonViewController::kModeUnregistered);
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    // Every cluster in ascending id order (no saved order yet), each with its faces.
    QList<qint64> clusters = screen->stackPersonIds();
    ASSERT_EQ(clusters.size(), 3);
    EXPECT_TRUE(std::is_sorted(clusters.begin(), clusters.end()));
    EXPECT_EQ(screen->faceIdsOfStack(messi).size(), 3);
    EXPECT_FALSE(screen->stackOf(messi)->image().isNull());
    EXPECT_TRUE(shot("unregistered"));

    // A name of blanks writes nothing; a name turns the cluster into a registered person.
    EXPECT_FALSE(screen->nameStack(messi, QStringLiteral("   "), std::nullopt));
    EXPECT_TRUE(screen->stackPersonIds().contains(messi));
    EXPECT_TRUE(m_messages.isEmpty());
    ASSERT_TRUE(screen->nameStack(messi, QStringLiteral("  Lionel "), std::nullopt));
    EXPECT_EQ(PersonRecords::personNameOf(person(messi)), QStringLiteral("Lionel"));
    EXPECT_EQ(m_messages, QStringList {QStringLiteral("The faces were added to Lionel.")});
    EXPECT_FALSE(screen->stackPersonIds().contains(messi));
    ASSERT_EQ(screen->complementItems().size(), 1);

    // Picking the registered person merges a cluster into it.
    clusters = screen->stackPersonIds();
    const qint64 other = clusters.first() == movie ? clusters.last() : clusters.first();
    ASSERT_TRUE(screen->nameStack(other, QStringLiteral("Lionel"), messi));
    EXPECT_FALSE(person(other));
    EXPECT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages.value(1), QStringLiteral("The faces were added to Lionel."));
    EXPECT_FALSE(screen->stackPersonIds().contains(other));

    // Faces dropped on another cluster move; ignoring takes them off the screen.
    const QList<qint64> movieFaces = screen->faceIdsOfStack(movie);
    ASSERT_FALSE(movieFaces.isEmpty());
    ASSERT_TRUE(screen->ignoreFaces(movieFaces));
    EXPECT_FALSE(screen->stackPersonIds().contains(movie));
    EXPECT_EQ(m_alerts, (QList<int> {0, 0}));

    // The ignored screen shows them, and naming brings them back.
    m_hub->changeCurrentView(QStringLiteral("IgnoredPersonGroup"), QStringLiteral("IgnoredPersonGroup"));
    IgnoredPersonViewController* ignored = m_hub->ignoredPersonViewController();
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->shownObjects().size(), movieFaces.size());
    EXPECT_TRUE(shot("ignored"));
    // A face's own field there opens on the name under it, with that face selected alone.
    ASSERT_TRUE(ignored->faceNameEditor());
    const QRectF cell = ignored->collectionView()->layoutManager()->frameOfIndex(0);
    GXMouseEvent click;
    click.location = QPointF(cell.center().x(), cell.bottom() - 6);
    ignored->collectionViewDidMouseDown(ignored->collectionView(), click);
    ASSERT_TRUE(ignored->faceNameEditor()->field());
    EXPECT_EQ(ignored->selectedIdArray(), QList<qint64> {ignored->shownObjects()[0]->faceId()});
    ignored->faceNameEditor()->endEditing();
    ignored->collectionView()->selectAllWithMoveFocus(false);
    ASSERT_TRUE(ignored->nameSelection(QStringLiteral("Hero"), std::nullopt));
    EXPECT_TRUE(ignored->shownObjects().isEmpty());
    EXPECT_EQ(m_messages.value(2), QStringLiteral("The faces were added to Hero."));
    const QVariantList records = PersonViewDataManager::makeEnumDictionaryArrayWithSort(true);
    QStringList names;
    for (const QVariant& record : records)
        names.append(record.toMap().value(QStringLiteral("Name")).toString());
    names.sort();
    EXPECT_EQ(names, (QStringList {QStringLiteral("Hero"), QStringLiteral("Lionel")}));
}

// A registered person's name typed into another field (letter case and blanks aside) joins
// that person, as picking it from the list does: no second row of the same name.
TEST_F(Screens, ATypedNameOfARegisteredPersonJoinsThatPerson)
{
    open("UnregisteredPersonGroup");
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    ASSERT_TRUE(screen->nameStack(messi, QStringLiteral("Jen"), std::nullopt));
    QList<qint64> clusters = screen->stackPersonIds();
    clusters.removeAll(movie);
    ASSERT_EQ(clusters.size(), 1);
    const qint64 other = clusters.first();
    const qsizetype before = PersonViewDataManager::getFaceObjectsByPersonId(messi).value_or(CorvexObjectList()).size();

    // A whole cluster.
    ASSERT_TRUE(screen->nameStack(other, QStringLiteral(" jen "), std::nullopt));
    EXPECT_FALSE(person(other)) << "the cluster stayed a person of its own";
    EXPECT_GT(PersonViewDataManager::getFaceObjectsByPersonId(messi).value_or(CorvexObjectList()).size(), before);
    EXPECT_EQ(m_messages.value(1), QStringLiteral("The faces were added to Jen."));
    // One face of a cluster.
    const QList<qint64> movieFaces = screen->faceIdsOfStack(movie);
    ASSERT_FALSE(movieFaces.isEmpty());
    ASSERT_TRUE(screen->nameFace(movieFaces.first(), QStringLiteral("JEN"), std::nullopt));
    EXPECT_EQ(m_messages.value(2), QStringLiteral("The faces were added to Jen."));

    QStringList names;
    for (const QVariant& record : PersonViewDataManager::makeEnumDictionaryArrayWithSort(true))
        names.append(record.toMap().value(QStringLiteral("Name")).toString());
    EXPECT_EQ(names, QStringList {QStringLiteral("Jen")});
    const CorvexObjectList faces = PersonViewDataManager::getFaceObjectsByPersonId(messi).value_or(CorvexObjectList());
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](const CorvexObjectPtr& f) {
        return PersonRecords::faceIdOf(f) == movieFaces.first();
    })) << "the named face did not join Jen";
}

// A person's photos are counted in words that fit the count.
TEST_F(Screens, APersonsTitleCountsItsPhotos)
{
    const qint64 movie = personOfPhoto("mm.jpg");
    const qint64 messi = personOfPhoto("m1.jpg");
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(movie, QStringLiteral("Hero")));
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));
    const auto title = [&](qint64 id) {
        open("RegisteredPersonGroup", QString::number(id));
        for (const QLabel* label : m_window->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(QLatin1Char('(')))
                return label->text();
        }
        return QString();
    };
    ASSERT_EQ(PersonViewDataManager::getFaceObjectsByPersonId(movie).value_or(CorvexObjectList()).size(), 1u);
    EXPECT_EQ(title(movie), QStringLiteral("Hero (1 photo)"));
    const qsizetype many = PersonViewDataManager::getFaceObjectsByPersonId(messi).value_or(CorvexObjectList()).size();
    ASSERT_GT(many, 1);
    EXPECT_EQ(title(messi), QStringLiteral("Lionel (%1 photos)").arg(many));
}

TEST(PersonDetailViewerOrder, TheViewerKeepsItsFaceOrTheNearestOneLeft)
{
    const QList<qint64> old {10, 11, 12, 13};
    struct Case {
        int shown;
        QList<qint64> now;
        int expected;
    } cases[] = {
        {1, {13, 12, 11, 10}, 2}, // still shown, elsewhere
        {1, {10, 13, 12}, 2},     // gone: the next of the old order
        {3, {11, 10}, 0},         // gone at the end: the nearest before it
        {2, {99}, 0},             // none of the old faces left
        {7, {10, 11}, 0},         // an index outside the old list
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonDetailViewer::anchoredIndex(old, c.shown, c.now), c.expected) << c.shown;
}

// A face's crop (a catalog read each) is read when its stack comes on screen: a face merged
// into a stack on screen shows its crop at once under its new cluster, and scrolling brings
// the crops of the others, in the mode chosen meanwhile.
TEST_F(Screens, FacesAreReadWhenTheirStackComesOnScreen)
{
    // Room for the first stack alone.
    open("UnregisteredPersonGroup", QString(), QSize(1100, 250));
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    GXTitleThumbnailStackView* stack = screen->stackView();
    const QList<qint64> ids = screen->stackPersonIds();
    ASSERT_EQ(ids.size(), 3);
    const auto grid = [&](qint64 id) { return stack->collectionViewOfObject(screen->stackOf(id).get()); };
    const auto faces = [&](qint64 id) { return PersonFaceObject::facesOf(screen->stackOf(id)->objects()); };
    const auto showsCrop = [&](const PersonFaceObjectPtr& face) {
        return !face->isDeferred() && !face->filePath().isEmpty() && face->filePath() == face->faceFilePath()
            && QFileInfo::exists(face->filePath());
    };
    ASSERT_TRUE(grid(ids.first()));
    ASSERT_FALSE(grid(ids.last()));
    for (const PersonFaceObjectPtr& face : faces(ids.first()))
        EXPECT_TRUE(showsCrop(face));
    for (const PersonFaceObjectPtr& face : faces(ids.last())) {
        EXPECT_TRUE(face->isDeferred());
        EXPECT_TRUE(face->filePath().isEmpty());
    }

    // The last cluster, never shown, merges into the first.
    const QList<qint64> moved = screen->faceIdsOfStack(ids.last());
    ASSERT_FALSE(moved.isEmpty());
    ASSERT_TRUE(screen->moveFaces(moved, ids.first()));
    EXPECT_FALSE(screen->stackPersonIds().contains(ids.last()));
    qsizetype arrived = 0;
    for (const PersonFaceObjectPtr& face : faces(ids.first())) {
        if (!moved.contains(face->faceId()))
            continue;
        ++arrived;
        EXPECT_TRUE(showsCrop(face));
        EXPECT_EQ(face->personId(), ids.first());
        EXPECT_GE(grid(ids.first())->indexOfObject(face.get()), 0);
    }
    EXPECT_EQ(arrived, moved.size());

    // Pictures and back to crops while the middle stack is off screen, then down to it.
    ASSERT_FALSE(grid(ids[1]));
    screen->setThumbnailMode(2);
    screen->setThumbnailMode(1);
    stack->scrollPoint(QPointF(0, stack->frameSize().height()));
    settle(200);
    ASSERT_TRUE(grid(ids[1]));
    for (const PersonFaceObjectPtr& face : faces(ids[1]))
        EXPECT_TRUE(showsCrop(face));
    EXPECT_TRUE(m_alerts.isEmpty());
}

TEST_F(Screens, OpeningAFaceShowsItsPhotoInTheViewer)
{
    open("UnregisteredPersonGroup");
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    const qint64 messi = personOfPhoto("m1.jpg");
    QStringList paths;
    QList<qint64> ids;
    screen->displayedFaces(&paths, &ids);
    ASSERT_EQ(ids.size(), paths.size());
    ASSERT_GE(ids.size(), 4);
    const QList<qint64> faces = screen->faceIdsOfStack(messi);
    ASSERT_EQ(faces.size(), 3);
    // The second face of the cluster, found through the stack as a double click gives it.
    const PersonFaceObjectPtr second = PersonFaceObject::facesOf(screen->stackOf(messi)->objects()).value(1);
    ASSERT_TRUE(second);
    const int at = int(ids.indexOf(second->faceId()));
    screen->collectionViewDidItemDoubleClick(nullptr, second);
    PersonDetailViewer* viewer = screen->detailViewer();
    ASSERT_TRUE(viewer->isOpen()) << "no viewer plug-in under " << qPrintable(qEnvironmentVariable("LUMENO_APP_DIR"));
    EXPECT_EQ(viewer->frame()->getSelectedIndex(), at);
    EXPECT_EQ(viewer->frame()->detailViewSettings()->pathList(), paths);
    EXPECT_NE(m_hub->oMainPlaceHolderView()->displayView(), screen->view());
    EXPECT_EQ(screen->selectedFilePathArray(), QStringList {second->imageFilePath()});
    EXPECT_FALSE(screen->validateMenuItem(screen->contextMenu()->selectAll()));
    EXPECT_FALSE(screen->validateMenuItem(screen->contextMenu()->sortDate()));
    EXPECT_TRUE(screen->validateMenuItem(screen->contextMenu()->remove()));
    EXPECT_TRUE(shot("unregistered-viewer"));

    // Ignoring in the viewer takes only the face shown; the viewer moves to the next one.
    screen->contextMenuItemDidSelect(screen->contextMenu(), screen->contextMenu()->remove());
    EXPECT_EQ(screen->faceIdsOfStack(messi).size(), 2);
    EXPECT_FALSE(screen->faceIdsOfStack(messi).contains(second->faceId()));
    ASSERT_TRUE(viewer->isOpen());
    QStringList nowPaths;
    QList<qint64> nowIds;
    screen->displayedFaces(&nowPaths, &nowIds);
    const std::optional<qint64> shown = viewer->currentFaceId();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, ids.value(at + 1));
    EXPECT_EQ(viewer->frame()->detailViewSettings()->pathList(), nowPaths);

    // Closing goes back to the stacks with the face shown last selected.
    viewer->close();
    settle(100);
    EXPECT_FALSE(viewer->isOpen());
    EXPECT_EQ(m_hub->oMainPlaceHolderView()->displayView(), screen->view());
    EXPECT_EQ(screen->selectedIdArray(), QList<qint64> {*shown});
    EXPECT_TRUE(m_alerts.isEmpty());
}

TEST_F(Screens, AFacesOwnNameFieldNamesOnlyThatFace)
{
    open("UnregisteredPersonGroup");
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    const qint64 messi = personOfPhoto("m1.jpg");
    const UnregisteredPersonStackViewItemInfoPtr stack = screen->stackOf(messi);
    ASSERT_TRUE(stack);
    GXCollectionView* grid = screen->stackView()->collectionViewOfObject(stack.get());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->count(), 3);
    const QList<qint64> faces = screen->faceIdsOfStack(messi);
    PersonFaceNameEditor* editor = screen->faceNameEditor();
    // The field edits only with the keyboard focus, which an inactive window never gets.
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    settle(50);
    const auto key = [](QWidget* field, int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    };

    // A click on the name under a face opens its field, with that face selected alone; a
    // click on the picture does not.
    const QRectF cell = grid->layoutManager()->frameOfIndex(1);
    GXMouseEvent click;
    click.location = QPointF(cell.center().x(), cell.bottom() - 6);
    screen->collectionViewDidMouseDown(grid, click);
    ASSERT_TRUE(editor->field());
    EXPECT_EQ(editor->field()->placeholderText(), PersonBundle::localizedString("Person_00038"));
    EXPECT_EQ(screen->selectedIdArray(), QList<qint64> {faces[1]});
    EXPECT_TRUE(shot("unregistered-face-field"));

    // Escape names nothing and closes the field.
    editor->field()->insert(QStringLiteral("Nobody"));
    key(editor->field(), Qt::Key_Escape);
    settle(50);
    EXPECT_FALSE(editor->field());
    EXPECT_EQ(screen->faceIdsOfStack(messi), faces);

    // A typed name makes a new person of that face alone; the rest of the cluster stays. The
    // field takes the keyboard once the press that opened it is over.
    ASSERT_TRUE(editor->beginEditing(grid, 1));
    settle(50);
    ASSERT_TRUE(editor->field()->hasFocus());
    editor->field()->insert(QStringLiteral("  Ann "));
    key(editor->field(), Qt::Key_Return);
    settle(50);
    EXPECT_FALSE(editor->field());
    QList<qint64> left = screen->faceIdsOfStack(messi);
    EXPECT_EQ(left.size(), 2);
    EXPECT_FALSE(left.contains(faces[1]));
    CorvexObjectPtr ann;
    {
        CorvexObjectList found;
        PersonViewDataManager::getFaceObjectsFromIds({faces[1]}, &found);
        ASSERT_EQ(found.size(), 1u);
        m_helper->getPersonObject(found.front(), &ann);
    }
    ASSERT_TRUE(ann);
    EXPECT_EQ(PersonRecords::personNameOf(ann), QStringLiteral("Ann"));
    EXPECT_EQ(PersonRecords::personStateOf(ann), PersonRecords::kStateRegistered);
    ASSERT_EQ(screen->complementItems().size(), 1);

    // Picking a registered person in a face's field moves only that face to it.
    ASSERT_TRUE(screen->nameFace(left[0], QStringLiteral("Ann"), PersonRecords::personIdOf(ann)));
    EXPECT_EQ(screen->faceIdsOfStack(messi), QList<qint64> {left[1]});
    EXPECT_FALSE(screen->nameFace(left[1], QStringLiteral("   "), std::nullopt));
    EXPECT_EQ(screen->faceIdsOfStack(messi), QList<qint64> {left[1]});
    // Each naming said where the face went; the name of blanks said nothing.
    EXPECT_EQ(m_alerts, (QList<int> {0, 0}));
    EXPECT_EQ(m_messages, QStringList(2, QStringLiteral("The faces were added to Ann.")));
}

TEST_F(Screens, TheStacksMenuOrdersClustersAndShowsFacesOrPictures)
{
    open("UnregisteredPersonGroup");
    UnregisteredPersonViewController* screen = m_hub->unregisteredPersonViewController();
    ASSERT_TRUE(screen);
    GXContextMenu* menu = screen->contextMenu();
    const qint64 messi = personOfPhoto("m1.jpg");
    QList<qint64> byId = screen->stackPersonIds();
    std::sort(byId.begin(), byId.end());
    ASSERT_EQ(byId.size(), 3);

    // With nothing selected: ordering and select all on, the face commands off.
    for (QAction* on : {menu->selectAll(), menu->sortGroupEntry(), menu->sortGroupFaceCount(), menu->sortDate(),
                        menu->personFace()})
        EXPECT_TRUE(screen->validateMenuItem(on)) << qPrintable(on->text());
    for (QAction* off : {menu->open(), menu->remove()})
        EXPECT_FALSE(screen->validateMenuItem(off)) << qPrintable(off->text());

    // Most faces first (ties by id), then back to the order found.
    screen->contextMenuItemDidSelect(menu, menu->sortGroupFaceCount());
    QList<qint64> order = screen->stackPersonIds();
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.first(), messi);
    EXPECT_LT(order[1], order[2]);
    screen->contextMenuItemDidSelect(menu, menu->sortGroupEntry());
    EXPECT_EQ(screen->stackPersonIds(), byId);

    // With a face selected the ordering is off and the face commands on.
    screen->stackView()->selectAtTotalIndex(0);
    EXPECT_FALSE(screen->validateMenuItem(menu->sortGroupFaceCount()));
    EXPECT_FALSE(screen->validateMenuItem(menu->selectAll()));
    EXPECT_TRUE(screen->validateMenuItem(menu->open()));

    // Pictures in place of face crops for every face, kept in the settings; again the same
    // mode changes nothing.
    const PersonFaceObjectPtr face = PersonFaceObject::facesOf(screen->stackOf(messi)->objects()).value(0);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->filePath(), face->faceFilePath());
    screen->contextMenuItemDidSelect(menu, menu->personPicture());
    EXPECT_EQ(m_hub->settings()->unregisteredThumbnailMode(), 2);
    for (const PersonFaceObjectPtr& each : PersonFaceObject::facesOf(screen->stackOf(messi)->objects()))
        EXPECT_EQ(each->filePath(), each->imageFilePath());
    EXPECT_TRUE(shot("unregistered-pictures"));
    screen->contextMenuItemDidSelect(menu, menu->personFace());
    EXPECT_EQ(face->filePath(), face->faceFilePath());
    EXPECT_EQ(m_hub->settings()->unregisteredThumbnailMode(), 1);
}

TEST_F(Screens, RegisteredListAndAPersonsPhotos)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));
    ASSERT_TRUE(manager.setPersonName(movie, QStringLiteral("Hero")));

    open("RegisteredPersonGroup", QStringLiteral("RegisteredPersonGroup"));
    ASSERT_EQ(m_hub->displayMode(), PersonViewController::kModePersonList);
    RegisteredPersonGroupViewController* list = m_hub->registeredPersonGroupViewController();
    ASSERT_TRUE(list);
    QList<PersonFaceObjectPtr> shown = list->shownObjects();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->label(), QStringLiteral("Hero"));
    EXPECT_EQ(shown[1]->label(), QStringLiteral("Lionel"));
    // Nothing selected: no profile; one person: the profile button works.
    EXPECT_FALSE(m_hub->funcViewController()->profileRegistButton()->isEnabled());
    list->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    m_hub->updateControlState();
    EXPECT_TRUE(m_hub->funcViewController()->profileRegistButton()->isEnabled());
    EXPECT_EQ(list->focusedPersonId(), messi);
    EXPECT_TRUE(shot("registered"));

    // Rename: the catalog first, then the list.
    ASSERT_TRUE(list->renameFocusedPerson(QStringLiteral("Leo")));
    EXPECT_EQ(PersonRecords::personNameOf(person(messi)), QStringLiteral("Leo"));
    EXPECT_EQ(list->shownObjects()[1]->label(), QStringLiteral("Leo"));

    // Opening a person shows its photos; faces taken away become a cluster again.
    m_hub->changeCurrentView(QStringLiteral("RegisteredPersonGroup"), QString::number(messi));
    ASSERT_EQ(m_hub->displayMode(), PersonViewController::kModePersonPhotos);
    RegisteredPersonViewController* photos = m_hub->registeredPersonViewController();
    ASSERT_TRUE(photos);
    ASSERT_EQ(photos->shownObjects().size(), 3);
    EXPECT_TRUE(shot("photos"));
    photos->sortBy(3, 2);
    QStringList order;
    for (const PersonFaceObjectPtr& face : photos->shownObjects())
        order.append(QFileInfo(face->imageFilePath()).fileName());
    EXPECT_EQ(order, (QStringList {QStringLiteral("m3.jpg"), QStringLiteral("m2.jpg"), QStringLiteral("m1.jpg")}));
    // Opening a photo shows it in the viewer; closing selects the photo it showed last.
    photos->collectionViewDidItemDoubleClick(photos->collectionView(), photos->shownObjects()[1]);
    ASSERT_TRUE(photos->detailViewer()->isOpen());
    EXPECT_EQ(photos->selectedFilePathArray(), QStringList {photos->shownObjects()[1]->imageFilePath()});
    EXPECT_TRUE(shot("photos-viewer"));
    photos->detailViewer()->close();
    settle(100);
    EXPECT_EQ(m_hub->oMainPlaceHolderView()->displayView(), photos->view());
    EXPECT_EQ(photos->selectedIdArray(), QList<qint64> {photos->shownObjects()[1]->faceId()});
    photos->collectionView()->layoutManager()->selectAtIndex(0, false, false);
    ASSERT_TRUE(photos->removeSelectedFaces());
    EXPECT_EQ(photos->shownObjects().size(), 2);
    EXPECT_NE(personOfPhoto("m3.jpg"), messi);

    // Back on the list: merging Leo into Hero, and unnaming (after the question).
    m_hub->changeCurrentView(QStringLiteral("RegisteredPersonGroup"), QStringLiteral("RegisteredPersonGroup"));
    list = m_hub->registeredPersonGroupViewController();
    ASSERT_TRUE(list);
    list->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    ASSERT_TRUE(list->mergeSelectionInto(movie));
    EXPECT_FALSE(person(messi));
    ASSERT_EQ(list->shownObjects().size(), 1);
    list->collectionView()->layoutManager()->selectAtIndex(0, false, false);
    ASSERT_TRUE(list->unnameSelection());
    EXPECT_EQ(m_alerts, QList<int> {9});
    EXPECT_EQ(PersonRecords::personStateOf(person(movie)), PersonRecords::kStateUnregistered);
    EXPECT_TRUE(list->shownObjects().isEmpty());
    EXPECT_FALSE(shot("registered-empty"));
}

// A person renamed in the list (F2, a name typed, Return) to another person's name is asked
// about first: Cancel, Return's answer, keeps two people; Merge joins this one to the other.
TEST_F(Screens, RenamingInTheListToAnotherPersonsNameAsksFirst)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    ASSERT_NE(messi, movie);
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));
    ASSERT_TRUE(manager.setPersonName(movie, QStringLiteral("Hero")));
    int answer = 0;
    PersonViewAlert::setResponderForTesting([&](int id, const QString& message) {
        m_alerts.append(id);
        m_messages.append(message);
        return answer;
    });
    open("RegisteredPersonGroup", QStringLiteral("RegisteredPersonGroup"));
    RegisteredPersonGroupViewController* list = m_hub->registeredPersonGroupViewController();
    ASSERT_TRUE(list);
    const auto renameLionelTo = [&](const QString& name) {
        const QList<PersonFaceObjectPtr> shown = list->shownObjects();
        const auto lionel = std::find_if(shown.begin(), shown.end(), [&](const PersonFaceObjectPtr& o) {
            return o->personId() == messi;
        });
        ASSERT_NE(lionel, shown.end());
        list->collectionView()->layoutManager()->selectAtIndex(quint32(lionel - shown.begin()), false, false);
        ASSERT_TRUE(list->collectionViewRenameItem(list->collectionView(), *lionel));
        ASSERT_EQ(list->nameField()->text(), QStringLiteral("Lionel"));
        list->nameField()->setText(name);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list->nameField(), &press);
        settle(200);
    };

    renameLionelTo(QStringLiteral("hero"));
    EXPECT_EQ(m_alerts, QList<int> {PersonViewAlert::kMergeQuestion});
    EXPECT_TRUE(m_messages.value(0).contains(QStringLiteral("“Lionel” into “Hero”"))) << m_messages.value(0).toStdString();
    ASSERT_TRUE(person(messi)) << "joined without the answer";
    EXPECT_EQ(PersonRecords::personNameOf(person(messi)), QStringLiteral("Lionel"));
    EXPECT_EQ(list->shownObjects().size(), 2);

    answer = 1;
    renameLionelTo(QStringLiteral("Hero"));
    EXPECT_FALSE(person(messi)) << "Merge left two people";
    ASSERT_EQ(list->shownObjects().size(), 1);
    EXPECT_EQ(list->shownObjects()[0]->label(), QStringLiteral("Hero"));
    EXPECT_EQ(PersonViewDataManager::getFaceObjectsByPersonId(movie).value_or(CorvexObjectList()).size(), 4);
}

// A name the catalog refuses (its disk full): the alert, and the list keeps the stored name,
// also once it has read the catalog again.
TEST_F(Screens, ARenameTheCatalogRefusesLeavesTheStoredName)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    ASSERT_TRUE(PersonViewDataManager().setPersonName(messi, QStringLiteral("Lionel")));
    open("RegisteredPersonGroup", QStringLiteral("RegisteredPersonGroup"));
    RegisteredPersonGroupViewController* list = m_hub->registeredPersonGroupViewController();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->shownObjects().size(), 1);
    list->collectionView()->layoutManager()->selectAtIndex(0, false, false);
    {
        FileSizeCap cap(1);
        EXPECT_FALSE(list->renameFocusedPerson(QStringLiteral("Leo")));
    }
    EXPECT_EQ(m_alerts, QList<int> {6});
    list->refresh();
    ASSERT_EQ(list->shownObjects().size(), 1);
    EXPECT_EQ(list->shownObjects()[0]->label(), QStringLiteral("Lionel"));
    EXPECT_EQ(PersonRecords::personNameOf(person(messi)), QStringLiteral("Lionel"));
}

// Another person's name typed in the profile dialog is asked about: Cancel, Return's answer,
// keeps the old name and the dialog open; Merge puts this person into the other and ends it.
TEST_F(Screens, ProfileDialogAsksBeforeTakingAnotherPersonsName)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    ASSERT_NE(messi, movie);
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));
    ASSERT_TRUE(manager.setPersonName(movie, QStringLiteral("Jen")));
    int answer = 0;
    PersonViewAlert::setResponderForTesting([&](int id, const QString&) {
        m_alerts.append(id);
        return answer;
    });
    ProfileSettingDialogController dialog;
    dialog.setPersonId(messi);
    dialog.setPersonNameMaxLength(64);
    ASSERT_TRUE(dialog.loadPerson());
    dialog.nameField()->setText(QStringLiteral("Jen"));
    EXPECT_FALSE(dialog.okButtonAction());
    EXPECT_EQ(m_alerts, QList<int> {PersonViewAlert::kMergeQuestion});
    EXPECT_EQ(dialog.nameField()->text(), QStringLiteral("Lionel"));
    EXPECT_EQ(PersonRecords::personNameOf(person(messi)), QStringLiteral("Lionel"));
    EXPECT_EQ(PersonRecords::personNameOf(person(movie)), QStringLiteral("Jen"));

    answer = 1;
    dialog.nameField()->setText(QStringLiteral(" jen"));
    EXPECT_TRUE(dialog.okButtonAction());
    PersonViewDataManager after;
    ASSERT_EQ(after.personObjects(), 0u);
    QStringList registered;
    for (const PersonViewDataItemPtr& item : after.personDataWithPersonState(PersonRecords::kStateRegistered))
        registered << PersonRecords::personNameOf(item->personObject()) + QStringLiteral(" ")
                + QString::number(item->faceList().size());
    EXPECT_EQ(registered, QStringList {QStringLiteral("Jen 4")});
}

// The profile button after a profile dialog that merged its person away: nobody is selected,
// so there is no profile to edit.
TEST_F(Screens, AProfileMergedAwayLeavesNoProfileToEdit)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    const qint64 movie = personOfPhoto("mm.jpg");
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));
    ASSERT_TRUE(manager.setPersonName(movie, QStringLiteral("Hero")));
    open("RegisteredPersonGroup", QStringLiteral("RegisteredPersonGroup"));
    RegisteredPersonGroupViewController* list = m_hub->registeredPersonGroupViewController();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->shownObjects().size(), 2);
    list->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    m_hub->updateControlState();
    ASSERT_EQ(list->focusedPersonId(), messi);
    // The dialog, once up, is given Hero's name and its OK; the question takes Merge.
    QTimer typist;
    bool typed = false;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (typed || !modal || modal->objectName() != QLatin1String("ProfileSettingDialog"))
            return;
        typed = true;
        modal->findChild<QLineEdit*>(QStringLiteral("oName"))->setText(QStringLiteral("Hero"));
        modal->findChild<QPushButton*>(QStringLiteral("oOKBtn"))->click();
    });
    typist.start(20);
    // The catalog's changes reach the hub as the host hands them on: at once, on this thread.
    int forwarder = 0;
    const auto forward = [this](const platform::Notification& n) {
        m_hub->notifyDataBaseEvent(n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState)).toString(),
                                   UpdateCorvexObjects::changeSetOf(n), nullptr);
    };
    UpdateCorvexObjects::setDBUpdateNotificationObserver(&forwarder, [](const platform::Notification&) {},
                                                         [](const platform::Notification&) {}, forward);
    m_hub->registerProfile(nullptr);
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&forwarder);
    ASSERT_TRUE(typed);
    EXPECT_EQ(m_alerts, QList<int> {PersonViewAlert::kMergeQuestion});
    EXPECT_EQ(list->shownObjects().size(), 1);
    EXPECT_FALSE(m_hub->funcViewController()->profileRegistButton()->isEnabled());
}

TEST_F(Screens, ProfileDialogWritesOrSaysWhyNot)
{
    const qint64 messi = personOfPhoto("m1.jpg");
    PersonViewDataManager manager;
    ASSERT_TRUE(manager.setPersonName(messi, QStringLiteral("Lionel")));

    ProfileSettingDialogController dialog;
    EXPECT_EQ(dialog.relationshipList().size(), 8);
    dialog.setPersonId(messi);
    dialog.setPersonNameMaxLength(64);
    ASSERT_TRUE(dialog.loadPerson());
    EXPECT_EQ(dialog.nameField()->text(), QStringLiteral("Lionel"));
    EXPECT_EQ(dialog.totalCountLabel()->text(), QStringLiteral("3"));
    // No birthday yet: three empty fields.
    EXPECT_TRUE(dialog.yearField()->text().isEmpty());
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.yearField()->setText(QStringLiteral("2011"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.monthField()->setText(QStringLiteral("2"));
    dialog.dayField()->setText(QStringLiteral("30"));
    dialog.birthdayFieldEdited();
    EXPECT_EQ(dialog.dayField()->text(), QStringLiteral("28"));
    dialog.nameField()->setText(QStringLiteral("  Leo "));
    dialog.relationshipMenu()->setCurrentIndex(dialog.relationshipMenu()->findData(3));
    dialog.primaryImageChanege(2);
    const qint64 face = dialog.faceIdArray().at(dialog.currentImageIndex());
    dialog.window()->show();
    settle(200);
    dialog.window()->grab().save(qEnvironmentVariable("LUMENO_BINARY_DIR") + QStringLiteral("/person-screens/profile.png"));
    ASSERT_TRUE(dialog.okButtonAction());
    const auto stored = std::dynamic_pointer_cast<CorvexPersonObject>(person(messi));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->personName().toString(), QStringLiteral("Leo"));
    EXPECT_EQ(PersonRecords::intOf(stored->relationshipType()), 3);
    EXPECT_EQ(PersonRecords::faceIdOf(m_helper->getPrimaryFaceObject(stored)), face);
    EXPECT_TRUE(m_alerts.isEmpty());

    // A person the catalog no longer has: the refusal is said, the dialog stays.
    ProfileSettingDialogController gone;
    gone.setPersonId(999999);
    EXPECT_FALSE(gone.loadPerson());
    gone.nameField()->setText(QStringLiteral("Ghost"));
    EXPECT_FALSE(gone.okButtonAction());
    EXPECT_EQ(m_alerts, QList<int> {6});

    // A person without faces: no face to choose, the rest is written.
    CorvexObjectPtr bare = m_helper->createPersonObject(nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({bare}, kCorvexPersonObjectType, nullptr), 0u);
    ASSERT_EQ(m_helper->setPersonName(bare, QStringLiteral("Nobody")), 0u);
    ProfileSettingDialogController empty;
    empty.setPersonId(PersonRecords::personIdOf(bare));
    ASSERT_TRUE(empty.loadPerson());
    EXPECT_FALSE(empty.prevButton()->isEnabled());
    EXPECT_FALSE(empty.nextButton()->isEnabled());
    empty.nameField()->setText(QStringLiteral("Somebody"));
    ASSERT_TRUE(empty.okButtonAction());
    EXPECT_EQ(PersonRecords::personNameOf(person(PersonRecords::personIdOf(bare))), QStringLiteral("Somebody"));
}

} // namespace

// Return at the question before names are removed takes Cancel; a notice's one button is
// still taken by Return.
TEST(PersonAlerts, ReturnAtTheRemoveNameQuestionKeepsTheNames)
{
    {
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(PersonViewAlert::showAlertDialog(9, nullptr), 0);
        EXPECT_TRUE(watch.fired());
    }
    {
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(PersonViewAlert::showAlertDialog(8, nullptr), 1);
        EXPECT_TRUE(watch.fired());
    }
}
