// Journeys through the person screens on the sample library, whose photos hold four persons
// sensed as unnamed clusters, and on photos of real people: naming a cluster (also while
// some of its faces are selected) and a single face from their fields, merging, dragging a
// cluster by its primary face, ignoring a face and naming it back, the commands of the
// unnamed faces' menu, the tree's word while faces are looked for, opening a person and its
// photos from the list, the menu bar and the navigation tree, and a rename and a drop the
// catalog refuses. Each is judged by the catalog after the program quits and by what the
// screens show.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/ScreenReader.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <tuple>

using journey::Item;
using journey::Widget;
using testsupport::IppTestPrinter;
using testsupport::PrivateCupsd;

namespace {

const QString kTree = QStringLiteral("oOutlineView");
const QString kStacks = QStringLiteral("oUnregisteredStack");
const QString kGrid = QStringLiteral("oPersonGrid");
// The alert of a change the catalog refused.
const QString kRefused = QStringLiteral("did not accept");

// The person of each face as the catalog tells it: the photo's file name to "unnamed",
// "ignored" or the person's name, with the person's number.
struct FaceOwner {
    qint64 person = -1;
    QString name;
};

QMap<QString, FaceOwner> faceOwners(journey::Session& app)
{
    QMap<QString, FaceOwner> owners;
    static const QRegularExpression line(
        QStringLiteral("^face \\d+ in .*/([^/]+): person (\\d+) (\\(unnamed\\)|\\(ignored faces\\)|\"([^\"]*)\")"),
        QRegularExpression::MultilineOption);
    auto it = line.globalMatch(app.catalogctl({QStringLiteral("faces")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        FaceOwner owner;
        owner.person = m.captured(2).toLongLong();
        owner.name = m.captured(3) == QLatin1String("(unnamed)") ? QStringLiteral("unnamed")
            : m.captured(3) == QLatin1String("(ignored faces)") ? QStringLiteral("ignored")
                                                                : m.captured(4);
        owners.insert(m.captured(1), owner);
    }
    return owners;
}

// Each face the catalog holds: its number, its photo's path and its person's number.
struct Face {
    qint64 id = -1;
    QString path;
    qint64 person = -1;
};

QList<Face> catalogFaces(journey::Session& app)
{
    QList<Face> faces;
    static const QRegularExpression line(QStringLiteral("^face (\\d+) in (.*): person (\\d+) "),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(app.catalogctl({QStringLiteral("faces")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        faces.append({m.captured(1).toLongLong(), m.captured(2), m.captured(3).toLongLong()});
    }
    return faces;
}

// The information box that says to whom the faces went, answered.
void expectToldTheFacesWentTo(journey::Session& app, const QString& name)
{
    app.waitForAlert(QStringLiteral("The faces were added to %1.").arg(name));
    app.answerAlert(QStringLiteral("OK"));
}

// Photos of six real people (one of them on one photo alone) in the Pictures folder, in the
// catalog; their faces sensed unless told otherwise. The folder.
QString useRealPeople(journey::Session& app, bool senseFaces = true, int copies = 1)
{
    const QString folder = app.picturesFolder() + QStringLiteral("/People");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QDir people(qEnvironmentVariable("LUMENO_SOURCE_DIR") + QStringLiteral("/catalog/db/tests/data/real-people"));
    for (const QString& name : people.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        for (int copy = 0; copy < copies; ++copy) {
            const QString to = copy == 0 ? name : QStringLiteral("%1-%2").arg(copy).arg(name);
            EXPECT_TRUE(QFile::copy(people.filePath(name), folder + QLatin1Char('/') + to)) << name.toStdString();
        }
    }
    app.catalogctl(senseFaces ? QStringList {QStringLiteral("register"), folder}
                              : QStringList {QStringLiteral("register"), QStringLiteral("--no-analysis"), folder});
    return folder;
}

// The name fields of the clusters on screen, top to bottom.
QList<Widget> stackFields(journey::Session& app)
{
    QList<Widget> fields;
    for (const Widget& w : app.widgets(QStringLiteral("oStackNameField"))) {
        if (w.visible && !w.visibleRect.isEmpty())
            fields.append(w);
    }
    std::sort(fields.begin(), fields.end(), [](const Widget& a, const Widget& b) { return a.rect.top() < b.rect.top(); });
    return fields;
}

// The faces (by their photos' names) of the cluster under the n-th field.
QStringList facesOfStack(journey::Session& app, int n)
{
    const QList<Widget> fields = stackFields(app);
    if (n >= fields.size())
        return {};
    const int top = fields[n].rect.bottom();
    const int bottom = n + 1 < fields.size() ? fields[n + 1].rect.top() : std::numeric_limits<int>::max();
    QStringList faces;
    for (const Item& item : app.items(kStacks)) {
        if (item.rect.center().y() > top && item.rect.center().y() < bottom)
            faces.append(item.name);
    }
    faces.sort();
    return faces;
}

bool shows(journey::Session& app, const QString& widget, const QString& name)
{
    return app.item(widget, name).has_value();
}

// The sample library, the program on the unnamed faces' screen, every cluster's faces drawn.
void openUnnamedFaces(journey::Session& app)
{
    app.useSampleLibrary();
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Unnamed Faces"));
    app.waitUntil(QStringLiteral("the clusters are shown"), [&] {
        return stackFields(app).size() >= 3 && facesOfStack(app, 0).size() == 2;
    });
}

// The sample library with its first person named Alice, the program on the list of people.
void openPeopleWithAlice(journey::Session& app)
{
    app.useSampleLibrary();
    app.catalogctl({QStringLiteral("name"), QStringLiteral("1"), QStringLiteral("Alice")});
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("People"));
    app.waitForItem(kGrid, QStringLiteral("Alice"));
}

void typeIntoField(journey::Session& app, const Widget& field, const QString& text);

// Names the top cluster from its field with Return; its faces.
QStringList nameTheTopStack(journey::Session& app, const QString& name)
{
    const QStringList faces = facesOfStack(app, 0);
    typeIntoField(app, stackFields(app)[0], name);
    app.key(QStringLiteral("Return"));
    expectToldTheFacesWentTo(app, name);
    // Its stack goes, and the field that held the keyboard with it.
    app.waitUntil(QStringLiteral("the named cluster leaves the screen"), [&] { return !shows(app, kStacks, faces[0]); });
    return faces;
}

void typeIntoField(journey::Session& app, const Widget& field, const QString& text)
{
    app.click(field.visibleRect.center());
    app.waitUntil(QStringLiteral("the field has the keyboard"), [&] {
        const std::optional<Widget> focus = app.focusWidget();
        return focus && focus->rect == field.rect;
    });
    app.type(text);
}

// The n-th cluster's primary-face button from the top, once the screen stands still.
QRect primaryFaceButton(journey::Session& app, int n)
{
    QRect button;
    app.waitUntil(QStringLiteral("the clusters stand still"), [&] {
        QList<QRect> shown;
        for (const Widget& w : app.widgets(QStringLiteral("oPrimaryFaceButton"))) {
            if (w.visible && !w.visibleRect.isEmpty())
                shown.append(w.visibleRect);
        }
        std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        const QRect now = shown.value(n);
        const bool still = !now.isEmpty() && now == button;
        button = now;
        return still;
    });
    return button;
}

// Types a registered person's name into the field and picks her from the list it drops.
void pickInField(journey::Session& app, const Widget& field, const QString& name)
{
    typeIntoField(app, field, name);
    app.waitUntil(QStringLiteral("the registered person drops down"), [&] {
        for (const journey::Window& w : app.windows()) {
            if (w.className == QLatin1String("GXComplementPopUpWindow"))
                return true;
        }
        return false;
    });
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
}

// The items of a submenu of a menu of the bar, opened by the pointer and closed again.
QStringList submenuItems(journey::Session& app, const QString& menu, const QString& submenu)
{
    app.click(app.waitForItem(QStringLiteral("oMainMenu"), menu, [](const Item& i) { return !i.visibleHitRect.isEmpty(); })
                  .visibleHitRect.center());
    QStringList names;
    app.waitUntil(QStringLiteral("the submenu \"%1\" opens").arg(submenu), [&] {
        const QList<QList<Item>> menus = app.openMenus();
        if (menus.isEmpty())
            return false;
        for (const Item& item : menus.first()) {
            if (item.name == submenu && menus.size() == 1)
                app.moveTo(item.rect.center());
        }
        if (menus.size() < 2)
            return false;
        names.clear();
        for (const Item& item : menus.last())
            names.append(item.name);
        return true;
    });
    app.key(QStringLiteral("Escape"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menus close"), [&] { return app.openMenus().isEmpty(); });
    return names;
}

// Exactly these of the function panel's buttons are shown, none over another.
void expectButtons(journey::Session& app, std::initializer_list<const char*> expected)
{
    QList<Widget> shown;
    QStringList names;
    for (const char* name : {"oPrintButton", "oWorkshopButton", "oMendraButton", "oFilterButton", "oPdfEditButton",
                             "oProfileRegistButton"}) {
        if (const std::optional<Widget> w = app.widget(QLatin1String(name)); w && !w->visibleRect.isEmpty()) {
            shown.append(*w);
            names.append(QLatin1String(name));
        }
    }
    QStringList wanted;
    for (const char* name : expected)
        wanted.append(QLatin1String(name));
    names.sort();
    wanted.sort();
    EXPECT_EQ(names, wanted);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].visibleRect.intersects(shown[j].visibleRect))
                << shown[i].objectName.toStdString() << " over " << shown[j].objectName.toStdString();
    }
}

} // namespace

LUMENO_JOURNEY(person, NameAStack)
{
    openUnnamedFaces(app);
    const QStringList faces = nameTheTopStack(app, QStringLiteral("Alice"));
    ASSERT_EQ(faces.size(), 2);
    app.screenshot(QStringLiteral("named"));
    // A click elsewhere keeps a typed name too.
    const QStringList next = facesOfStack(app, 0);
    const Widget field = stackFields(app)[0];
    typeIntoField(app, field, QStringLiteral("Carol"));
    const Widget stacks = app.waitForWidget(kStacks);
    app.click(QPoint(stacks.visibleRect.right() - 20, field.visibleRect.center().y()));
    expectToldTheFacesWentTo(app, QStringLiteral("Carol"));
    app.waitUntil(QStringLiteral("the second named cluster leaves the screen"), [&] { return !shows(app, kStacks, next[0]); });
    // The list of people has them.
    app.clickItem(kTree, QStringLiteral("People"));
    app.waitForItem(kGrid, QStringLiteral("Alice"));
    app.waitForItem(kGrid, QStringLiteral("Carol"));
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    for (const QString& face : faces)
        EXPECT_EQ(owners.value(face).name, QStringLiteral("Alice")) << face.toStdString();
    for (const QString& face : next)
        EXPECT_EQ(owners.value(face).name, QStringLiteral("Carol")) << face.toStdString();
}

// A registered person's name typed into another cluster's field, and committed with Return
// without picking it from the list, joins that person: one row of the name in the list.
LUMENO_JOURNEY(person, TypingAPersonsNameJoinsThatPerson)
{
    openUnnamedFaces(app);
    const QStringList first = nameTheTopStack(app, QStringLiteral("Jen"));
    const QStringList second = facesOfStack(app, 0);
    ASSERT_FALSE(second.isEmpty());
    typeIntoField(app, stackFields(app)[0], QStringLiteral("jen"));
    app.screenshot(QStringLiteral("typed"));
    app.key(QStringLiteral("Return"));
    expectToldTheFacesWentTo(app, QStringLiteral("Jen"));
    app.waitUntil(QStringLiteral("the joined cluster leaves the screen"), [&] { return !shows(app, kStacks, second[0]); });
    app.clickItem(kTree, QStringLiteral("People"));
    app.waitForItem(kGrid, QStringLiteral("Jen"));
    app.screenshot(QStringLiteral("people"));
    QStringList rows;
    for (const Item& item : app.items(kGrid))
        rows.append(item.name);
    EXPECT_EQ(rows, QStringList {QStringLiteral("Jen")});
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    const qint64 jen = owners.value(first[0]).person;
    for (const QString& face : first + second) {
        EXPECT_EQ(owners.value(face).name, QStringLiteral("Jen")) << face.toStdString();
        EXPECT_EQ(owners.value(face).person, jen) << face.toStdString() << " went to another Jen";
    }
}

LUMENO_JOURNEY(person, NameAFace)
{
    openUnnamedFaces(app);
    const QStringList faces = facesOfStack(app, 0);
    ASSERT_EQ(faces.size(), 2);
    // A click on the name under the second face opens that face's own field.
    const Item face = app.waitForItem(kStacks, faces[1]);
    app.click(QPoint(face.rect.center().x(), face.rect.bottom() - 6));
    app.waitForWidget(QStringLiteral("oFaceNameField"), [](const Widget& w) { return w.focus; },
                      QStringLiteral("the face's name field has the keyboard"));
    app.type(QStringLiteral("Bob"));
    app.key(QStringLiteral("Return"));
    expectToldTheFacesWentTo(app, QStringLiteral("Bob"));
    app.waitUntil(QStringLiteral("the named face leaves its cluster"), [&] { return !shows(app, kStacks, faces[1]); });
    EXPECT_EQ(facesOfStack(app, 0), QStringList {faces[0]});
    app.screenshot(QStringLiteral("face-named"));
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    EXPECT_EQ(owners.value(faces[1]).name, QStringLiteral("Bob"));
    EXPECT_EQ(owners.value(faces[0]).name, QStringLiteral("unnamed"));
}

LUMENO_JOURNEY(person, MergeByPickingAPerson)
{
    openUnnamedFaces(app);
    const QStringList second = facesOfStack(app, 1);
    const QStringList first = nameTheTopStack(app, QStringLiteral("Alice"));
    // The same name in another cluster's field offers her; picking her merges the cluster.
    pickInField(app, stackFields(app)[0], QStringLiteral("Alice"));
    expectToldTheFacesWentTo(app, QStringLiteral("Alice"));
    app.waitUntil(QStringLiteral("the merged cluster leaves the screen"), [&] { return !shows(app, kStacks, second[0]); });
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    const qint64 alice = owners.value(first[0]).person;
    for (const QString& face : first + second) {
        EXPECT_EQ(owners.value(face).name, QStringLiteral("Alice")) << face.toStdString();
        EXPECT_EQ(owners.value(face).person, alice) << face.toStdString();
    }
}

LUMENO_JOURNEY(person, DragAStackOntoAnother)
{
    openUnnamedFaces(app);
    const QStringList target = facesOfStack(app, 0);
    const QStringList dragged = facesOfStack(app, 1);
    const QRect button = primaryFaceButton(app, 1);
    const Item onto = app.waitForItem(kStacks, target[0]);
    app.drag(button.center(), onto.rect.center());
    app.waitUntil(QStringLiteral("the dragged cluster joins the other"), [&] {
        const QStringList now = facesOfStack(app, 0);
        return std::all_of(dragged.begin(), dragged.end(), [&](const QString& face) { return now.contains(face); });
    });
    app.screenshot(QStringLiteral("merged"));
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    const qint64 person = owners.value(target[0]).person;
    for (const QString& face : target + dragged)
        EXPECT_EQ(owners.value(face).person, person) << face.toStdString();
}

LUMENO_JOURNEY(person, IgnoreAFace)
{
    openUnnamedFaces(app);
    const QString face = facesOfStack(app, 0).value(0);
    app.rightClickItem(kStacks, face);
    app.chooseMenuItem(QStringLiteral("Ignore"));
    app.waitUntil(QStringLiteral("the ignored face leaves its cluster"), [&] { return !shows(app, kStacks, face); });
    app.clickItem(kTree, QStringLiteral("Ignored Faces"));
    app.waitForItem(kGrid, face);
    app.screenshot(QStringLiteral("ignored"));
    app.stop();
    EXPECT_EQ(faceOwners(app).value(face).name, QStringLiteral("ignored"));
}

LUMENO_JOURNEY(person, OpenAPersonsPhotos)
{
    app.useSampleLibrary();
    // Two named persons, named as a user of the command line would.
    app.catalogctl({QStringLiteral("name"), QStringLiteral("1"), QStringLiteral("Alice")});
    app.catalogctl({QStringLiteral("name"), QStringLiteral("2"), QStringLiteral("Carol")});
    QStringList photos;
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().name == QLatin1String("Alice"))
            photos.append(it.key());
    }
    ASSERT_EQ(photos.size(), 2);
    app.openMainWindow();
    const auto showsHerPhotos = [&] {
        return std::all_of(photos.begin(), photos.end(), [&](const QString& photo) { return shows(app, kGrid, photo); });
    };

    // A double-click on her in the list opens her photos.
    app.clickItem(kTree, QStringLiteral("People"));
    app.doubleClickItem(kGrid, QStringLiteral("Alice"));
    app.waitUntil(QStringLiteral("her photos are shown"), showsHerPhotos);
    app.screenshot(QStringLiteral("double-click"));

    // So does the menu bar's File > Open on her.
    app.clickItem(kTree, QStringLiteral("People"));
    app.clickItem(kGrid, QStringLiteral("Alice"));
    app.chooseMainMenu({QStringLiteral("File"), QStringLiteral("Open")});
    app.waitUntil(QStringLiteral("her photos are shown"), showsHerPhotos);

    // And her node in the navigation tree, below People.
    app.clickItem(kTree, QStringLiteral("People"));
    const Item people = app.waitForItem(kTree, QStringLiteral("People"));
    if (!people.expanded)
        app.doubleClick(people.visibleHitRect.center());
    app.clickItem(kTree, QStringLiteral("Alice"));
    app.waitUntil(QStringLiteral("her photos are shown"), showsHerPhotos);
    app.screenshot(QStringLiteral("tree-node"));
}

LUMENO_JOURNEY(person, MenuBarAndButtons)
{
    openPeopleWithAlice(app);
    // The add-on's menu comes as the menus of the bar, not as loose items.
    QStringList bar;
    for (const Item& item : app.items(QStringLiteral("oMainMenu")))
        bar.append(item.name);
    for (const char* menu : {"File", "Edit", "View", "Photo"})
        EXPECT_TRUE(bar.contains(QLatin1String(menu))) << menu << " missing from " << bar.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(bar.contains(QStringLiteral("Rename"))) << bar.join(QLatin1Char(' ')).toStdString();
    // Each submenu under its own title.
    EXPECT_EQ(submenuItems(app, QStringLiteral("View"), QStringLiteral("Show")),
              (QStringList {QStringLiteral("Faces"), QStringLiteral("Pictures")}));
    // The ratings read as the folder grid's do.
    EXPECT_EQ(submenuItems(app, QStringLiteral("Photo"), QStringLiteral("Rating")),
              (QStringList {QStringLiteral("No Rating"), QString(1, QChar(0x2605)), QString(2, QChar(0x2605)),
                            QString(3, QChar(0x2605)), QString(4, QChar(0x2605)), QString(5, QChar(0x2605))}));
    // The buttons of each screen stand alone in the function panel, the others' hidden.
    expectButtons(app, {"oPrintButton", "oWorkshopButton", "oProfileRegistButton"});
    app.screenshot(QStringLiteral("list"));
    app.doubleClickItem(kGrid, QStringLiteral("Alice"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0014.jpg"));
    expectButtons(app, {"oPrintButton", "oWorkshopButton", "oMendraButton", "oFilterButton", "oPdfEditButton"});
    // The bar's items act on the screen shown.
    app.chooseMainMenu({QStringLiteral("Edit"), QStringLiteral("Select All")});
    app.waitUntil(QStringLiteral("every photo of hers is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == 2 && std::all_of(items.begin(), items.end(), [](const Item& i) { return i.selected; });
    });
    app.screenshot(QStringLiteral("photos"));
}

namespace {

// The roles of the controls of a node of the screen reader's tree that it would read by role
// alone, with no name.
QStringList unnamedControls(const QJsonObject& node)
{
    static const QStringList roles {QStringLiteral("push button"), QStringLiteral("combo box"), QStringLiteral("text"),
                                    QStringLiteral("spin button"), QStringLiteral("toggle button"), QStringLiteral("label")};
    QStringList unnamed;
    const QString role = node.value(QStringLiteral("role")).toString();
    if (roles.contains(role) && node.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        unnamed.append(role);
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        unnamed += unnamedControls(child.toObject());
    return unnamed;
}

const QString kMergeQuestion = QStringLiteral("Another person is already named “Alice”");

// The question before a person takes Alice's name, answered; the rest of its text is said.
void answerTheMergeQuestion(journey::Session& app, const QString& name, const std::function<void()>& answer)
{
    const journey::Alert question = app.waitForAlert(kMergeQuestion);
    EXPECT_TRUE(question.text.contains(QStringLiteral("Merge “%1” into “Alice”?").arg(name))) << question.text.toStdString();
    answer();
}

// Names typed into the focused field over what it holds, then Return.
void retype(journey::Session& app, const QString& text)
{
    app.key(QStringLiteral("ctrl+a"));
    app.type(text);
    app.key(QStringLiteral("Return"));
}

} // namespace

// A person renamed in the tree, or in the profile dialog, to the name of another person is
// asked about first. Return takes Cancel: the person keeps its name, two people stay two. Merge
// joins it to the other under the other's name: one node, one row, the faces of both hers.
LUMENO_JOURNEY(person, RenamingToAnotherPersonsNameAsksFirst)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary();
    app.catalogctl({QStringLiteral("name"), QStringLiteral("1"), QStringLiteral("Alice")});
    app.catalogctl({QStringLiteral("name"), QStringLiteral("2"), QStringLiteral("Carol")});
    app.catalogctl({QStringLiteral("name"), QStringLiteral("3"), QStringLiteral("Bea")});
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("People"));
    const Item people = app.waitForItem(kTree, QStringLiteral("People"));
    if (!people.expanded)
        app.doubleClick(people.visibleHitRect.center());
    const auto renameInTheTree = [&](const QString& node, const QString& name) {
        app.clickItem(kTree, node);
        app.key(QStringLiteral("F2"));
        app.waitUntil(QStringLiteral("the name field of \"%1\" has the keyboard").arg(node), [&] {
            const std::optional<Widget> focus = app.focusWidget();
            return focus && focus->className == QLatin1String("GlobalMenuNameField") && focus->visible;
        });
        retype(app, name);
    };
    const auto treeRows = [&](const QString& name) {
        const QList<Item> rows = app.items(kTree);
        return std::count_if(rows.begin(), rows.end(), [&](const Item& i) { return i.name == name; });
    };

    renameInTheTree(QStringLiteral("Carol"), QStringLiteral("alice"));
    answerTheMergeQuestion(app, QStringLiteral("Carol"), [&] {
        app.screenshot(QStringLiteral("asked-in-the-tree"));
        app.answerAlertByKey(QStringLiteral("Return"));
    });
    app.waitForItem(kTree, QStringLiteral("Carol"));
    EXPECT_EQ(treeRows(QStringLiteral("Alice")), 1);

    renameInTheTree(QStringLiteral("Carol"), QStringLiteral("Alice"));
    answerTheMergeQuestion(app, QStringLiteral("Carol"), [&] { app.answerAlert(QStringLiteral("Merge")); });
    app.waitForItemGone(kTree, QStringLiteral("Carol"));
    EXPECT_EQ(treeRows(QStringLiteral("Alice")), 1);
    app.screenshot(QStringLiteral("merged-in-the-tree"));

    // The profile dialog, from the list: its controls read by name, Return on its name field
    // asks, Return on the question keeps the dialog and the name; Merge ends it.
    app.clickItem(kTree, QStringLiteral("People"));
    app.clickItem(kGrid, QStringLiteral("Bea"));
    app.clickWidget(QStringLiteral("oProfileRegistButton"));
    app.waitForActiveWindow(QStringLiteral("Edit Profile"));
    app.clickWidget(QStringLiteral("oName"));
    QJsonObject dialog;
    app.waitUntil(QStringLiteral("a screen reader finds the profile dialog"), [&] {
        dialog = reader.find(QStringLiteral("dialog"), QStringLiteral("Edit Profile"));
        return !dialog.isEmpty() && !dialog.value(QStringLiteral("children")).toArray().isEmpty();
    });
    EXPECT_EQ(unnamedControls(dialog), QStringList {}) << "controls read by role alone";
    retype(app, QStringLiteral("Alice"));
    answerTheMergeQuestion(app, QStringLiteral("Bea"), [&] {
        app.screenshot(QStringLiteral("asked-in-the-profile"));
        app.answerAlertByKey(QStringLiteral("Return"));
    });
    app.waitForActiveWindow(QStringLiteral("Edit Profile"));
    app.waitForWidget(QStringLiteral("oName"), [](const Widget& w) { return w.text == QLatin1String("Bea"); },
                      QStringLiteral("the dialog keeps the name Bea"));
    app.clickWidget(QStringLiteral("oName"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Alice"));
    app.clickWidget(QStringLiteral("oOKBtn"));
    answerTheMergeQuestion(app, QStringLiteral("Bea"), [&] { app.answerAlert(QStringLiteral("Merge")); });
    app.waitForWindowGone(QStringLiteral("Edit Profile"));
    app.waitForItemGone(kGrid, QStringLiteral("Bea"));
    QStringList rows;
    for (const Item& item : app.items(kGrid))
        rows.append(item.name);
    EXPECT_EQ(rows, QStringList {QStringLiteral("Alice")});
    app.screenshot(QStringLiteral("merged-in-the-profile"));

    app.stop();
    QSet<qint64> alices;
    for (const FaceOwner& owner : faceOwners(app)) {
        EXPECT_NE(owner.name, QStringLiteral("Carol"));
        EXPECT_NE(owner.name, QStringLiteral("Bea"));
        if (owner.name == QLatin1String("Alice"))
            alices.insert(owner.person);
    }
    EXPECT_EQ(alices.size(), 1) << "more than one Alice";
}

LUMENO_JOURNEY(person, ARenameTheCatalogRefusesKeepsTheStoredName)
{
    openPeopleWithAlice(app);
    app.clickItem(kGrid, QStringLiteral("Alice"));
    app.chooseMainMenu({QStringLiteral("File"), QStringLiteral("Rename")});
    const Widget field = app.waitForWidget(QStringLiteral("oPersonNameField"), [](const Widget& w) { return w.focus; },
                                           QStringLiteral("the name field has the keyboard"));
    EXPECT_EQ(field.text, QStringLiteral("Alice"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Leo"));
    // The disk is full: the name is refused and said, and the list keeps the stored one.
    app.onAFullDisk([&] { app.key(QStringLiteral("Return")); }, kRefused);
    app.waitForItem(kGrid, QStringLiteral("Alice"));
    EXPECT_FALSE(shows(app, kGrid, QStringLiteral("Leo")));
    // Also once the list is read again.
    app.clickItem(kTree, QStringLiteral("Unnamed Faces"));
    app.clickItem(kTree, QStringLiteral("People"));
    app.waitForItem(kGrid, QStringLiteral("Alice"));
    EXPECT_FALSE(shows(app, kGrid, QStringLiteral("Leo")));
    app.screenshot(QStringLiteral("refused"));
    app.stop();
    QStringList names;
    for (const FaceOwner& owner : faceOwners(app))
        names.append(owner.name);
    EXPECT_TRUE(names.contains(QStringLiteral("Alice")));
    EXPECT_FALSE(names.contains(QStringLiteral("Leo")));
}

LUMENO_JOURNEY(person, ADropTheCatalogRefusesIsSaid)
{
    openUnnamedFaces(app);
    const QString face = facesOfStack(app, 0).value(0);
    const Item from = app.waitForItem(kStacks, face);
    const Item ignored = app.waitForItem(kTree, QStringLiteral("Ignored Faces"));
    // The disk is full: a face dropped on Ignored Faces stays where it was, and that is said.
    app.onAFullDisk([&] { app.drag(from.rect.center(), ignored.visibleHitRect.center()); }, kRefused);
    app.waitForItem(kStacks, face);
    app.screenshot(QStringLiteral("refused"));
    app.stop();
    EXPECT_EQ(faceOwners(app).value(face).name, QStringLiteral("unnamed"));
}

LUMENO_JOURNEY(person, NameAStackWhileAFaceIsSelected)
{
    openUnnamedFaces(app);
    const QStringList from = facesOfStack(app, 1);
    // A face dragged into the top cluster stays selected there.
    const Item face = app.waitForItem(kStacks, from[0]);
    const Item onto = app.waitForItem(kStacks, facesOfStack(app, 0).value(0));
    app.drag(face.rect.center(), onto.rect.center());
    app.waitUntil(QStringLiteral("the dragged face joins the top cluster"),
                  [&] { return facesOfStack(app, 0).contains(from[0]); });
    app.waitForItem(kStacks, from[0], [](const Item& i) { return i.selected; }, QStringLiteral("the dragged face is selected"));
    const QStringList cluster = facesOfStack(app, 0);
    ASSERT_EQ(cluster.size(), 3);
    typeIntoField(app, stackFields(app)[0], QStringLiteral("Checker man"));
    app.key(QStringLiteral("Return"));
    expectToldTheFacesWentTo(app, QStringLiteral("Checker man"));
    app.waitUntil(QStringLiteral("the named cluster leaves the screen"), [&] {
        return std::none_of(cluster.begin(), cluster.end(), [&](const QString& f) { return shows(app, kStacks, f); });
    });
    app.screenshot(QStringLiteral("named"));
    app.stop();
    // Every face of the cluster has the name, not only the selected one.
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    for (const QString& f : cluster) {
        EXPECT_EQ(owners.value(f).name, QStringLiteral("Checker man")) << f.toStdString();
        EXPECT_EQ(owners.value(f).person, owners.value(cluster[0]).person) << f.toStdString();
    }
}

LUMENO_JOURNEY(person, MergeAStackWhileAFaceIsSelected)
{
    openUnnamedFaces(app);
    const QStringList second = facesOfStack(app, 1);
    const QStringList first = nameTheTopStack(app, QStringLiteral("Alice"));
    // One face of the cluster, now on top, selected by a click on it.
    app.clickItem(kStacks, second[0]);
    app.waitForItem(kStacks, second[0], [](const Item& i) { return i.selected; }, QStringLiteral("the face is selected"));
    pickInField(app, stackFields(app)[0], QStringLiteral("Alice"));
    expectToldTheFacesWentTo(app, QStringLiteral("Alice"));
    app.waitUntil(QStringLiteral("the merged cluster leaves the screen"), [&] {
        return std::none_of(second.begin(), second.end(), [&](const QString& f) { return shows(app, kStacks, f); });
    });
    app.stop();
    // Both of its faces are hers.
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    for (const QString& f : first + second) {
        EXPECT_EQ(owners.value(f).name, QStringLiteral("Alice")) << f.toStdString();
        EXPECT_EQ(owners.value(f).person, owners.value(first[0]).person) << f.toStdString();
    }
}

LUMENO_JOURNEY(person, NameAnIgnoredFace)
{
    app.useSampleLibrary();
    const Face face = catalogFaces(app).value(0);
    ASSERT_GE(face.id, 0);
    app.catalogctl({QStringLiteral("ignore-faces"), QString::number(face.id)});
    const QString photo = QFileInfo(face.path).fileName();
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Ignored Faces"));
    // A click on the name under the face opens its field.
    const Item item = app.waitForItem(kGrid, photo);
    app.click(QPoint(item.rect.center().x(), item.rect.bottom() - 6));
    app.waitForWidget(QStringLiteral("oFaceNameField"), [](const Widget& w) { return w.focus; },
                      QStringLiteral("the face's name field has the keyboard"));
    app.type(QStringLiteral("Dora"));
    app.key(QStringLiteral("Return"));
    expectToldTheFacesWentTo(app, QStringLiteral("Dora"));
    app.waitForItemGone(kGrid, photo);
    app.stop();
    EXPECT_EQ(faceOwners(app).value(photo).name, QStringLiteral("Dora"));
}

LUMENO_JOURNEY(person, UnnamedFacesMenuShowsThePhotoInItsFolder)
{
    openUnnamedFaces(app);
    const QString photo = facesOfStack(app, 0).value(0);
    // The photo's folder, found on disk: the running program holds the catalog.
    QDirIterator it(app.sampleLibrary(), {photo}, QDir::Files, QDirIterator::Subdirectories);
    const QString folder = it.hasNext() ? QFileInfo(QFileInfo(it.next()).path()).fileName() : QString();
    ASSERT_FALSE(folder.isEmpty()) << photo.toStdString();
    app.rightClickItem(kStacks, photo);
    app.waitUntil(QStringLiteral("the menu opens"), [&] { return !app.openMenus().isEmpty(); });
    app.screenshot(QStringLiteral("menu"));
    app.chooseMenuItem(QStringLiteral("Show in Folder"));
    app.waitForItem(kTree, folder, [](const Item& i) { return i.selected; }, QStringLiteral("the photo's folder is selected"));
    app.waitForItem(QStringLiteral("oCollectionView"), photo);
    app.screenshot(QStringLiteral("folder"));
}

LUMENO_JOURNEY(person, UnnamedFacesMenuPrintsTheSelectedPhotos)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing) || !PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    // A printer the user added the usual way: a queue of the system's scheduler.
    IppTestPrinter printer(QStringLiteral("Journey Photo"), IppTestPrinter::photoPrinterAttributes());
    PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(printer.start(&error) && cupsd.start({}, &error)
                && cupsd.addQueue(QStringLiteral("Photo_Printer"), printer.uri(), &error, true))
        << error.toStdString();
    app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), cupsd.server());
    openUnnamedFaces(app);
    // The top cluster's two photos, selected by its primary-face button.
    const QStringList faces = facesOfStack(app, 0);
    app.click(primaryFaceButton(app, 0).center());
    app.waitUntil(QStringLiteral("the cluster is selected"), [&] {
        return std::all_of(faces.begin(), faces.end(), [&](const QString& f) {
            const std::optional<Item> item = app.item(kStacks, f);
            return item && item->selected;
        });
    });
    app.rightClickItem(kStacks, faces[0]);
    app.chooseMenuItem(QStringLiteral("Print…"));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the print dialog can print"));
    app.screenshot(QStringLiteral("print"));
    app.clickWidget(QStringLiteral("printButton"));
    app.waitForAlert(QStringLiteral("Load the paper"));
    app.answerAlert(QStringLiteral("OK"));
    // One page a photo reaches the printer.
    const QStringList documents = printer.documents(1, journey::Session::scaled(120000));
    ASSERT_EQ(documents.size(), 1) << cupsd.errorLog().right(2000).toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {documents.first()});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLocal8Bit(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
        << documents.first().toStdString();
}

LUMENO_JOURNEY(person, UnnamedFacesMenuCorrectsAndGivesEffectsToTheSelectedPhotos)
{
    openUnnamedFaces(app);
    const QString folder = app.sampleLibrary();
    // The corrected or changed copies the add-on saves beside the photos.
    const auto saved = [&](const QString& suffix) {
        QStringList names;
        QDirIterator it(folder, {QStringLiteral("*") + suffix + QStringLiteral(".jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(QFileInfo(it.next()).fileName().remove(suffix));
        names.sort();
        return names;
    };
    bool again = false;
    for (const auto& [command, window, suffix] :
         {std::tuple {"Correct", "Image Correction", "_corrected"}, std::tuple {"Effects", "Image Effects", "_effect"}}) {
        if (again) {
            // A new session: after a window-modal window closes, Qt under openbox may report the
            // main window a frame's height off where it is drawn, which sends the probe's clicks astray.
            app.stop();
            app.openMainWindowAgain();
            app.clickItem(kTree, QStringLiteral("Unnamed Faces"));
            app.waitUntil(QStringLiteral("the clusters are shown"), [&] { return stackFields(app).size() >= 3; });
        }
        again = true;
        // The first cluster's photos, the copies saved in the round before among them.
        const QStringList faces = facesOfStack(app, 0);
        app.click(primaryFaceButton(app, 0).center());
        app.rightClickItem(kStacks, faces[0]);
        app.chooseMenuItem(QLatin1String(command));
        app.waitForActiveWindow(QLatin1String(window));
        app.screenshot(QLatin1String(suffix).mid(1));
        app.clickWidget(QStringLiteral("Save All"));
        app.waitUntil(QStringLiteral("every photo of the cluster is saved"), [&] { return saved(QLatin1String(suffix)) == faces; },
                      journey::Session::scaled(120000));
        app.clickWidget(QStringLiteral("Close"));
        app.waitForWindowGone(QLatin1String(window));
        // The saved copies join the library and their faces the cluster: a menu opened while
        // they come in would close under the pointer.
        app.waitUntil(QStringLiteral("the copies' faces are shown"), [&] {
            int shown = 0;
            for (const QString& face : facesOfStack(app, 0))
                shown += face.contains(QLatin1String(suffix)) ? 1 : 0;
            return shown == faces.size();
        }, journey::Session::scaled(120000));
    }
}

LUMENO_JOURNEY(person, DragAOneFaceStackOntoAnother)
{
    // Two people of several photos and a stranger of one photo alone: three clusters, all on
    // screen (the grouping puts each person's photos together, so the one-face cluster is
    // the stranger's).
    const QString folder = app.picturesFolder() + QStringLiteral("/People");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString data = qEnvironmentVariable("LUMENO_SOURCE_DIR") + QStringLiteral("/catalog/db/tests/data/");
    for (const char* name : {"real-people/img16.jpg", "real-people/img17.jpg", "real-people/img59.jpg",
                             "real-people/img61.jpg", "real-people/img22.jpg", "real-people/img23.jpg",
                             "strangers/img30.jpg"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(name), folder + QLatin1Char('/') + QFileInfo(QLatin1String(name)).fileName()))
            << name;
    app.catalogctl({QStringLiteral("register"), folder});
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Unnamed Faces"));
    // The clusters by their faces' count: the one of one face, and one of several.
    int single = -1, several = -1;
    app.waitUntil(QStringLiteral("the three clusters are shown, one of one photo"), [&] {
        single = several = -1;
        const int shown = int(stackFields(app).size());
        for (int n = 0; n < shown; ++n) {
            const qsizetype count = facesOfStack(app, n).size();
            if (count == 1 && single < 0)
                single = n;
            else if (count > 1 && several < 0)
                several = n;
        }
        return shown == 3 && single >= 0 && several >= 0;
    });
    const QString alone = facesOfStack(app, single).value(0);
    const QStringList target = facesOfStack(app, several);
    const QPoint from = primaryFaceButton(app, single).center();
    const QPoint to = app.waitForItem(kStacks, target[0]).rect.center();
    // As a hand starts a drag: the pointer creeps off the button before it travels.
    app.press(from);
    app.moveHeld(from, from + QPoint(3, 2));
    app.moveHeld(from + QPoint(3, 2), to);
    app.moveHeld(to, to + QPoint(1, 1));
    app.release();
    app.waitUntil(QStringLiteral("the cluster of one face joins the other"), [&] {
        const int shown = int(stackFields(app).size());
        for (int n = 0; n < shown; ++n) {
            const QStringList now = facesOfStack(app, n);
            if (now.contains(alone) && now.size() == target.size() + 1)
                return shown == 2;
        }
        return false;
    });
    app.screenshot(QStringLiteral("merged"));
    app.stop();
    const QMap<QString, FaceOwner> owners = faceOwners(app);
    EXPECT_EQ(owners.value(alone).person, owners.value(target[0]).person);
}

LUMENO_JOURNEY(person, TheTreeSaysFacesAreLookedFor)
{
    // Enough photos left unanalysed that the search takes a while.
    useRealPeople(app, false, 3);
    app.openMainWindow();
    const auto nodeSays = [&](const QString& text) {
        for (const Item& item : app.items(kTree)) {
            if (item.name.startsWith(text))
                return true;
        }
        return false;
    };
    app.waitUntil(QStringLiteral("the unnamed faces' node says faces are looked for"),
                  [&] { return nodeSays(QStringLiteral("Looking for Faces")); });
    app.screenshot(QStringLiteral("looking"));
    app.waitUntil(QStringLiteral("the node is named again once the search is over"),
                  [&] { return nodeSays(QStringLiteral("Unnamed Faces")) && !nodeSays(QStringLiteral("Looking for Faces")); },
                  journey::Session::scaled(120000));
    app.stop();
    EXPECT_FALSE(catalogFaces(app).isEmpty());
}
