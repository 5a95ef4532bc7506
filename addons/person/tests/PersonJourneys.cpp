// Journeys through the person screens on the sample library, whose photos hold five persons
// sensed as unnamed clusters: naming a cluster and a single face from their fields, merging,
// dragging a cluster by its primary face, ignoring a face, opening a person and its photos
// from the list, the menu bar and the navigation tree, and a rename and a drop the catalog
// refuses. Each is judged by the catalog after the
// program quits and by what the screens show.
#include "app/tests/journey/Journey.h"

#include <QRegularExpression>

#include <algorithm>

using journey::Item;
using journey::Widget;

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
    typeIntoField(app, stackFields(app)[0], QStringLiteral("Alice"));
    app.waitUntil(QStringLiteral("the registered person drops down"), [&] {
        for (const journey::Window& w : app.windows()) {
            if (w.className == QLatin1String("GXComplementPopUpWindow"))
                return true;
        }
        return false;
    });
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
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
    // The second cluster's button, once the screen stands still.
    QRect button;
    app.waitUntil(QStringLiteral("the clusters stand still"), [&] {
        QList<QRect> shown;
        for (const Widget& w : app.widgets(QStringLiteral("oPrimaryFaceButton"))) {
            if (w.visible && !w.visibleRect.isEmpty())
                shown.append(w.visibleRect);
        }
        std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        const QRect now = shown.value(1);
        const bool still = !now.isEmpty() && now == button;
        button = now;
        return still;
    });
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
    EXPECT_EQ(submenuItems(app, QStringLiteral("Photo"), QStringLiteral("Rating")).size(), 6);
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
