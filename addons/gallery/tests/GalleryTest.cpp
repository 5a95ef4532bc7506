// The gallery on real project folders of two print add-ons, reached through the editor
// library's project interface: groups and captions, sorting, rename in place, delete with
// confirmation, duplicate on the progress window's worker, the host's notices, the
// information panel, the "Move" liaison, the zoom bar and the settings file.
#include "addons/gallery/ArtletControlViewController.h"
#include "addons/gallery/ArtletFunctionViewController.h"
#include "addons/gallery/ArtletMainStackViewItemInfo.h"
#include "addons/gallery/ArtletMainViewController.h"
#include "addons/gallery/ArtletSettings.h"
#include "addons/gallery/ArtletTopViewController.h"
#include "addons/gallery/ArtletView.h"
#include "addons/gallery/ArtletViewController.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/AlertPanel.h"
#include "common/ui/tests/ModalHelper.h"
#include "addons/gallery/ArtletAlert.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "editor/main/PrintMainBase.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

// A print main that differs from the fixture's others by its name alone, so one class can stand
// for all three add-ons.
class NamedPrintMain : public PrintMainBase {
public:
    explicit NamedPrintMain(QString name) : m_name(std::move(name)) { }
    QString addonName() const override { return m_name; }

private:
    QString m_name;
};

// An action control of an entry bundle, as its attributes read.
class FixedControl : public ActionControl {
public:
    explicit FixedControl(QVariantMap attributes) : m_fixed(std::move(attributes)) { }
    StatusCode attributes(QVariantMap* out) const override
    {
        *out = m_fixed;
        return kStatusOK;
    }

private:
    QVariantMap m_fixed;
};

// A null node gives an empty map, so a lookup in the result yields an empty string instead of a
// crash; createNode with no parent would record ">Name".
QVariantMap attributesOf(const IDiraVudeGlobalMenuNodeInfo* node)
{
    QVariantMap attributes;
    if (node)
        node->getAttribute(&attributes);
    return attributes;
}

// One object plays all the host's interfaces, and getInterface answers with it whatever name is
// asked for. Calls the tests care about are kept in the public fields below, in the order they
// came; the others just return a fixed answer.
class FakeHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudePreferences,
                 public IDiraVudeAddOnController,
                 public IDiraVudeLiaisonAction,
                 public IDiraVudeGlobalMenu,
                 public IDiraVudeInfoView,
                 public IDiraVudeViewController {
public:
    platform::Object* getInterface(const QString&) override { return this; }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        // Each caller gets a fresh object of its own, with both folders under dataRoot, so the
        // projects stay inside the test's temporary home.
        auto settings = std::make_unique<PreferenceSettings>();
        settings->setAddOnDataRoot(dataRoot);
        settings->setAddOnTempDataRoot(dataRoot + QStringLiteral("/temp"));
        *out = std::move(settings);
        return kStatusOK;
    }
    // Add-ons
    StatusCode requestDestroy(platform::Object*) override { return 0; }
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant&) override { return 0; }
    // Three add-ons offer project data, in the order of addOnIds; the group test expects its
    // groups in that same order. Any other interface name finds no add-on.
    StatusCode getAddOnIdWithInterface(QStringList* out, const QString& name) override
    {
        *out = name == QLatin1String("IProjectData") ? addOnIds : QStringList();
        return 0;
    }
    // Lends a new editor view on the add-on's print main. The caller gets a raw pointer and must
    // give it back through requestReleaseInterface, which deletes it. An unknown add-on or another
    // interface name fails without touching the out parameter.
    StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId, const QString& name) override
    {
        // Once false, the flag stays false, so a single call from a worker thread is still visible
        // when the test checks it at the end.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        if (name != QLatin1String("IProjectData") || !mains.count(addOnId))
            return kStatusFailure;
        auto* view = new EditViewBase;
        view->setPrintMain(mains.at(addOnId).get());
        // Kept until it is released, so an empty set at the end of a test proves that no borrowed
        // interface was forgotten.
        lent.insert(view);
        *out = view;
        return 0;
    }
    StatusCode requestReleaseInterface(platform::Object* object) override
    {
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        // An object that was not lent, or that comes back a second time, is refused here and so is
        // not deleted twice.
        if (!lent.remove(object))
            return kStatusInvalidArgument;
        delete object;
        return 0;
    }
    // Liaisons
    StatusCode requestLiaison(const QString& action, const QString& flow, platform::Object*, const QVariantList& params,
                              QVariant*, QWidget*) override
    {
        // Recorded before the answer is given, so refused requests are in the list too, for
        // example as "CalendarPrint/Move".
        liaisons.append(action + QLatin1Char('/') + flow);
        liaisonParams = params;
        // Zero unless a test sets a failure to see that the gallery stays open.
        return liaisonAnswer;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return 0; }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out) override
    {
        *out = controls;
        return 0;
    }
    // Tree
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* parent, const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        // Written as parent add-on and new name, for example "CalendarPrint>A".
        created.append(attributesOf(parent).value(QStringLiteral("AddOnId")).toString() + QLatin1Char('>')
                       + attributesOf(node).value(QStringLiteral("Name")).toString());
        return 0;
    }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        // The delete test compares these keys with project ids, so a node's Uniquekey has to be
        // the id of its project.
        deleted.append(attributesOf(node).value(QStringLiteral("Uniquekey")).toString());
        return 0;
    }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        updated.append(attributesOf(node).value(QStringLiteral("Name")).toString());
        return 0;
    }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        executed.append(attributesOf(node).value(QStringLiteral("Uniquekey")).toString());
        return 0;
    }
    StatusCode selectFolderNode(const QString&) override { return 0; }
    // Keeps the rows of the latest call and drops those before it.
    void displayInfoView(const QVariantList& rows) override { infoRows = rows; }
    // Views
    void showLeftView() override { }
    void hideLeftView() override { }
    StatusCode requestDestroyAddOnView(platform::Object* view) override
    {
        // The request is noted but nothing is destroyed, so the view is still there for the checks
        // that follow and for TearDown.
        destroyed.append(view);
        return 0;
    }
    void requestDisplayMode(int) override { }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }

    QString dataRoot;
    QStringList addOnIds;
    // The print mains are owned here and shared by each view made on them, both those lent to the
    // gallery and those the fixture uses to make projects.
    std::map<QString, std::unique_ptr<NamedPrintMain>> mains;
    QSet<platform::Object*> lent;
    QList<std::shared_ptr<ActionControl>> controls;
    bool onMainThread = true;
    QStringList liaisons;
    QVariantList liaisonParams;
    StatusCode liaisonAnswer = 0;
    QStringList created, deleted, updated, executed;
    QVariantList infoRows;
    QList<platform::Object*> destroyed;
};

// Answers every alert with its default or its alternate button and keeps the texts.
class Alerts {
public:
    // An alert blocks the call that raised it, but its own event loop still runs timers. A poll
    // every 10 ms can therefore find the panel and press a button from inside the blocked call.
    // The object has to exist before that call is made.
    Alerts()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // With no modal window the cast gets null and yields null, and another kind of dialog
            // fails it too; both are left alone until the next tick.
            if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
                texts.append(panel->messageLabel()->text());
                // Null when the panel has no native window, which keeps owners the same length as
                // texts.
                owners.append(panel->windowHandle() ? panel->windowHandle()->transientParent() : nullptr);
                (accept || !panel->alternateButton() ? panel->defaultButton() : panel->alternateButton())->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;
    // The window each alert was kept above.
    QList<QWindow*> owners;
    // With false the alternate button is pressed, but a panel that has none is still answered by
    // its default button, so a plain message cannot block the test.
    bool accept = true;

private:
    QTimer m_timer;
};

class Gallery : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // The comma expression is there for its side effect: the thumbnail cache is set up while the
    // fixture is built, before SetUp and before a view is made. The value itself is true in every
    // case.
    bool cache = (GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 22), true);
    FakeHost host;
    // Declared after host and so destroyed before it, since the view keeps a plain pointer to the
    // host.
    std::unique_ptr<ArtletView> view;

    void SetUp() override
    {
        // Must come before open(), because the controller obtains its settings in its constructor.
        ArtletSettings::setPropertyFileDirForTesting(home.file(QStringLiteral("settings")));
        host.dataRoot = home.file(QStringLiteral("addon"));
        QDir().mkpath(host.dataRoot);
        host.addOnIds = { QStringLiteral("CardPrint"), QStringLiteral("CalendarPrint"), QStringLiteral("StickerPrint") };
        for (const QString& id : host.addOnIds) {
            host.mains[id] = std::make_unique<NamedPrintMain>(id);
            host.mains[id]->initialize(&host);
        }
        // Gives CalendarPrint the group caption "Calendars". The other two add-ons have no such
        // control, which leaves the fallback to the id for the group test to check.
        auto caption = std::make_shared<FixedControl>(QVariantMap { { QStringLiteral("ControlType"), QStringLiteral("TreeNode") },
                                                                    { QStringLiteral("AddOnId"), QStringLiteral("CalendarPrint") },
                                                                    { QStringLiteral("Caption"), QStringLiteral("Calendars") } });
        // The one declared top button, which the group test counts and the liaison test clicks.
        auto button = std::make_shared<FixedControl>(QVariantMap { { QStringLiteral("ControlType"), QStringLiteral("ArtletTopButton") },
                                                                   { QStringLiteral("AddOnId"), QStringLiteral("CalendarPrint") },
                                                                   { QStringLiteral("Caption"), QStringLiteral("Calendar") } });
        host.controls = { caption, button };
    }
    void TearDown() override
    {
        // The zoom test ends and resets its view itself, so there may be none left. One that
        // remains is ended before the print mains it works with.
        if (view) {
            view->destroyView();
            view->unInitialize();
        }
        for (auto& [id, main] : host.mains)
            main->unInitialize();
        ArtletSettings::setPropertyFileDirForTesting(QString());
    }
    // A project of the add-on with that name, made as the add-on makes one.
    QString project(const QString& addOnId, const QString& name)
    {
        // The project is made outside the gallery, through a short-lived editor view on the
        // add-on's print main, and stays in the add-on's folder after that view is gone.
        EditViewBase maker;
        maker.setPrintMain(host.mains.at(addOnId).get());
        QVariantMap info;
        // EXPECT is used here because ASSERT returns without a value, which a function returning
        // QString does not allow.
        EXPECT_EQ(maker.createProject(&info), kStatusOK);
        const QString id = info.value(QStringLiteral("identifier")).toString();
        // renameProject takes no id and works on the current project, so the new one has to be set
        // first.
        EXPECT_EQ(maker.setProject(id), kStatusOK);
        QString result;
        EXPECT_EQ(maker.renameProject(name, &result), kStatusOK);
        return id;
    }
    // Takes the view through the host's sequence: set the host, initialize, create, show, notify.
    // Projects that should be in the groups from the start are made before this call. The returned
    // panel belongs to the view's controller and is gone after the last unInitialize.
    ArtletMainViewController* open()
    {
        view = std::make_unique<ArtletView>();
        // Has to precede initialize(), where the controller copies the pointer.
        view->setDiraVudeIF(&host);
        view->initialize();
        QWidget window;
        QWidget* frame = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        EXPECT_EQ(view->createView(&window, &frame, &control, &menu), kStatusOK);
        frame->resize(900, 600);
        frame->show();
        // Applies the stored settings to the main panel and the zoom bar, so it must follow
        // createView.
        view->notifyViewAdded();
        return view->controller()->mainViewController();
    }
    static QStringList names(const ArtletMainStackViewItemInfo& group)
    {
        QStringList list;
        // The cast is unchecked and relies on the gallery's groups holding ArtletMainViewItemInfo
        // objects.
        for (const auto& object : group.objects())
            list << static_cast<ArtletMainViewItemInfo*>(object.get())->projectName();
        return list;
    }
};

TEST_F(Gallery, GroupsFollowTheHostsOrderWithCaptionsAndEmptyAddOnsGetNone)
{
    // The calendars are made before the card, yet CardPrint has to come first: the groups follow
    // the host's list and not the order of creation.
    project(QStringLiteral("CalendarPrint"), QStringLiteral("Spring"));
    project(QStringLiteral("CalendarPrint"), QStringLiteral("Autumn"));
    project(QStringLiteral("CardPrint"), QStringLiteral("Birthday"));
    ArtletMainViewController* gallery = open();
    const auto groups = gallery->groups();
    ASSERT_EQ(groups.size(), 2u); // StickerPrint has nothing
    EXPECT_EQ(groups[0]->addOnId(), QStringLiteral("CardPrint"));
    EXPECT_EQ(groups[0]->categoryName(), QStringLiteral("CardPrint")); // no caption: the id
    EXPECT_EQ(groups[1]->categoryName(), QStringLiteral("Calendars"));
    // Just the number is checked, as the order of the two depends on the sort settings and not on
    // this test's subject.
    EXPECT_EQ(names(*groups[1]).size(), 2);
    EXPECT_TRUE(host.lent.isEmpty()); // every interface went back
    // Each caption's rule line starts 10 points after the caption and ends at the title's edge.
    QCoreApplication::processEvents();
    const auto rules = gallery->stackView()->findChildren<QFrame*>(QStringLiteral("titleRule"));
    ASSERT_GE(rules.size(), 2);
    for (QFrame* rule : rules) {
        auto* title = qobject_cast<QLabel*>(rule->parentWidget());
        ASSERT_TRUE(title);
        // The rule is placed by the measured width of the text: with a left edge of 0 and a
        // caption 60 wide it would start at 70.
        EXPECT_EQ(rule->x(), title->contentsRect().left() + title->fontMetrics().horizontalAdvance(title->text()) + 10);
        // QRect::right() is the last pixel inside the rectangle, so in a title 900 wide it is 899.
        EXPECT_EQ(rule->geometry().right(), title->width() - 1);
    }
    // The top strip has the one add-on that declares a button.
    ASSERT_EQ(view->controller()->topViewController()->buttons().size(), 1);
}

TEST_F(Gallery, SortingByDateAndNameBothWaysWithTies)
{
    // No project exists here. The gallery serves to make the items and to hold the sort criteria
    // that the comparison reads.
    ArtletMainViewController* gallery = open();
    const QDateTime t0(QDate(2025, 1, 1), QTime(10, 0));
    struct Project {
        const char* id;
        const char* name;
        QDateTime date;
    };
    // "c" and "b" share both date and name, so the id alone can separate them; "Alpha" and "alpha"
    // show whether case counts.
    const Project projects[] = {
        { "c", "Beta", t0 }, { "a", "Alpha", t0.addDays(1) }, { "b", "Beta", t0 }, { "d", "alpha", t0.addDays(2) },
    };
    std::vector<ArtletMainViewController::Item> items;
    for (const Project& p : projects)
        items.push_back(gallery->thumbnailWithAddOnId(QStringLiteral("X"),
                                                      { { QStringLiteral("identifier"), QLatin1String(p.id) },
                                                        { QStringLiteral("name"), QLatin1String(p.name) },
                                                        { QStringLiteral("modificationDateTime"), p.date } }));
    // Sets the criteria on the gallery, sorts a copy of the items with the gallery's own
    // comparison and returns the ids as one string. The copy keeps the starting order the same for
    // each case.
    const auto ordered = [&](qint32 target, qint32 order) {
        gallery->sortBy(target, order);
        auto sorted = items;
        // The comparison gives a negative number when x goes first. Testing for less than zero
        // makes equal items compare as false, which std::sort requires.
        std::sort(sorted.begin(), sorted.end(), [&](const auto& x, const auto& y) {
            return ArtletMainViewController::artletMainViewCompareFunc(*x, *y, gallery) < 0;
        });
        QString ids;
        for (const auto& item : sorted)
            ids += item->projectId();
        return ids;
    };
    EXPECT_EQ(ordered(1, 1), QStringLiteral("bcad")); // equal dates: name, then id
    // Descending is the exact reverse of "bcad", so the ties on name and id are turned round along
    // with the date.
    EXPECT_EQ(ordered(1, 2), QStringLiteral("dacb"));
    // "Beta" occurs twice and falls back to the id, which puts b before c.
    EXPECT_EQ(ordered(2, 1), QStringLiteral("abcd")); // case-sensitive: "Alpha" < "Beta" < "alpha"
    EXPECT_EQ(ordered(2, 2), QStringLiteral("dcba"));

    // Stored values out of range sort by date, ascending.
    ArtletSettings settings;
    // The valid targets and orders used above are 1 and 2, so 3 and 0 fall outside on either side.
    settings.setSortTarget(3);
    settings.setSortOrder(0);
    // The last sort left both values at 2, so the 1 and 1 found below must come from this call and
    // are not left over.
    gallery->restoreSettings(&settings);
    EXPECT_EQ(gallery->sortTarget(), 1);
    EXPECT_EQ(gallery->sortOrder(), 1);
}

TEST_F(Gallery, RenameInPlaceRefusesNamesThatCannotBeNamesAndKeepsTheTreeInStep)
{
    const QString id = project(QStringLiteral("CalendarPrint"), QStringLiteral("Spring"));
    ArtletMainViewController* gallery = open();
    const auto item = gallery->itemOf(QStringLiteral("CalendarPrint"), id);
    ASSERT_TRUE(item);
    // Opens the editor over the item, filled with the present name.
    gallery->rename(item);
    ASSERT_TRUE(gallery->nameEditor()->isVisible());
    EXPECT_EQ(gallery->nameEditor()->text(), QStringLiteral("Spring"));
    gallery->nameEditor()->setText(QStringLiteral("Summer 2026"));
    // Return takes the whole path a user takes: the editor closes, the item gets the new name and
    // the host's tree is told once.
    QTest::keyClick(gallery->nameEditor(), Qt::Key_Return);
    EXPECT_FALSE(gallery->nameEditor()->isVisible());
    EXPECT_EQ(item->projectName(), QStringLiteral("Summer 2026"));
    EXPECT_EQ(host.updated, QStringList { QStringLiteral("Summer 2026") });

    // One name holds a path separator and the other starts with a dot. They go straight to
    // endRename, so the refusal is checked there and does not depend on the editor.
    for (const char* bad : { "a/b", ".hidden" }) {
        gallery->endRename(item, QLatin1String(bad));
        EXPECT_EQ(item->projectName(), QStringLiteral("Summer 2026")) << bad;
    }
    // Still the one update from the good name: a refused name does not reach the host's tree.
    EXPECT_EQ(host.updated.size(), 1);
    // The rename reached the project itself.
    QVariantList rows;
    // Sends the item's details to the host as four rows; the first holds the name and the second a
    // date.
    gallery->updateInfoView(item);
    ASSERT_EQ(host.infoRows.size(), 4);
    EXPECT_EQ(host.infoRows[0].toMap().value(QStringLiteral("Value")).toString(), QStringLiteral("Summer 2026"));
    EXPECT_EQ(host.infoRows[1].toMap().value(QStringLiteral("Type")).toString(), QStringLiteral("Date"));
    EXPECT_TRUE(host.infoRows[1].toMap().value(QStringLiteral("Value")).toDateTime().isValid());
}

TEST_F(Gallery, DeleteAsksFirstAndTheLastProjectTakesItsGroupAlong)
{
    const QString a = project(QStringLiteral("CalendarPrint"), QStringLiteral("A"));
    const QString b = project(QStringLiteral("CalendarPrint"), QStringLiteral("B"));
    const QString c = project(QStringLiteral("CardPrint"), QStringLiteral("C"));
    ArtletMainViewController* gallery = open();
    // Has to be running before remove(), which blocks on its question until a button is pressed.
    Alerts alerts;
    alerts.accept = false;
    // Declined: the item stays in the gallery and the tree is not told of a deletion.
    gallery->remove({ gallery->itemOf(QStringLiteral("CalendarPrint"), a) });
    EXPECT_TRUE(gallery->itemOf(QStringLiteral("CalendarPrint"), a));
    EXPECT_TRUE(host.deleted.isEmpty());
    alerts.accept = true;
    // Two projects of different add-ons go in one call and are asked about once. With the declined
    // question before it, that makes two texts in all.
    gallery->remove({ gallery->itemOf(QStringLiteral("CalendarPrint"), a), gallery->itemOf(QStringLiteral("CardPrint"), c) });
    EXPECT_EQ(alerts.texts.size(), 2);
    // The question stands over the gallery's window, not behind it.
    EXPECT_EQ(alerts.owners, QList<QWindow*>(2, gallery->window()->windowHandle()));
    // The nodes go in the order the items were passed.
    EXPECT_EQ(host.deleted, QStringList({ a, c }));
    const auto groups = gallery->groups();
    // "C" was the only card, so its group is gone, while the calendar group stays with "B".
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(*groups[0]), QStringList { QStringLiteral("B") });
    // The project's file has left the disk too, and the neighbour in the same folder is untouched.
    EXPECT_FALSE(QFileInfo::exists(host.dataRoot + QStringLiteral("/CalendarPrint/work/") + a + QStringLiteral(".lmq")));
    EXPECT_TRUE(QFileInfo::exists(host.dataRoot + QStringLiteral("/CalendarPrint/work/") + b + QStringLiteral(".lmq")));
}

TEST_F(Gallery, DuplicatesAreMadeThroughTheHostOnTheMainThreadAndSelected)
{
    const QString a = project(QStringLiteral("CalendarPrint"), QStringLiteral("A"));
    ArtletMainViewController* gallery = open();
    // The copying is done by a worker, but the borrowed editor views must be asked for and
    // returned on the main thread; the two checks after the size look at exactly that.
    const auto copies = gallery->duplicate({ gallery->itemOf(QStringLiteral("CalendarPrint"), a) });
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(host.onMainThread);
    EXPECT_TRUE(host.lent.isEmpty());
    EXPECT_NE(copies[0]->projectId(), a);
    EXPECT_EQ(host.created.size(), 1);
    EXPECT_TRUE(host.created[0].startsWith(QStringLiteral("CalendarPrint>")));
    EXPECT_EQ(gallery->groups()[0]->objects().size(), 2u);
    // The selection is now the copy alone, without the original it was made from.
    const auto selected = gallery->selectedItems();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], copies[0]);
    // Shows that the selection travelled through the view controller to the function panel, which
    // enabled its button.
    EXPECT_TRUE(view->controller()->funcViewController()->editButton()->isEnabled());

    // The host's notices: a copy it made, a project it deleted, one the gallery does not know.
    const QString b = project(QStringLiteral("CalendarPrint"), QStringLiteral("B"));
    // "B" was made behind the gallery's back, so this notice is what brings it in.
    gallery->didDuplicateProject(b, QStringLiteral("CalendarPrint"));
    EXPECT_TRUE(gallery->itemOf(QStringLiteral("CalendarPrint"), b));
    gallery->didDeleteProject(a, QStringLiteral("CalendarPrint"));
    EXPECT_FALSE(gallery->itemOf(QStringLiteral("CalendarPrint"), a));
    gallery->didRenameProject(QStringLiteral("unknown"), QStringLiteral("CalendarPrint"));
    // The original and its copy make 2, "B" makes 3, and removing "A" leaves 2. The rename of an
    // unknown id changes nothing.
    EXPECT_EQ(gallery->groups()[0]->objects().size(), 2u);
}

TEST_F(Gallery, OpeningTwoWarnsAndANewProjectGoesThroughTheMoveLiaison)
{
    project(QStringLiteral("CalendarPrint"), QStringLiteral("A"));
    project(QStringLiteral("CalendarPrint"), QStringLiteral("B"));
    ArtletMainViewController* gallery = open();
    gallery->selectAll();
    ASSERT_EQ(gallery->selectedItems().size(), 2u);
    Alerts alerts;
    // With two selected, opening ends in a single warning and no tree node is executed.
    gallery->open();
    EXPECT_EQ(alerts.texts, QStringList { QStringLiteral("Artlet_00006") });
    EXPECT_TRUE(host.executed.isEmpty());
    // One project, but its owner finds no theme to open it with: its message, no node executed.
    gallery->open(gallery->selectedItems().front());
    EXPECT_EQ(alerts.texts.size(), 2);
    EXPECT_TRUE(host.executed.isEmpty());
    // The editor view borrowed for the attempt went back even though the opening failed.
    EXPECT_TRUE(host.lent.isEmpty());

    // With a refused liaison the gallery must not ask to be closed.
    host.liaisonAnswer = kStatusLiaisonFailure;
    view->controller()->performMoveLiaison(QStringLiteral("CalendarPrint"));
    EXPECT_TRUE(host.destroyed.isEmpty());
    host.liaisonAnswer = 0;
    // The same request again, this time from the user's side: the button's click has to lead to
    // the Move liaison of its own add-on.
    view->controller()->topViewController()->buttons().first()->click();
    // The last entry is read because the refused request before it was recorded as well.
    EXPECT_EQ(host.liaisons.last(), QStringLiteral("CalendarPrint/Move"));
    EXPECT_EQ(host.liaisonParams.value(0).toMap().value(QStringLiteral("images")).toStringList(), QStringList());
    // The host is asked to close the add-on view itself, the object given to setAddOnView, and not
    // the controller's widget.
    EXPECT_EQ(host.destroyed, QList<platform::Object*> { view.get() });
}

TEST_F(Gallery, ZoomStepsAndTheSettingsFile)
{
    ArtletMainViewController* gallery = open();
    ArtletControlViewController* zoom = view->controller()->controlViewController();
    struct Step {
        int from;
        int out;
        int in;
    };
    // A step goes to the next multiple of ten, so 37 gives 30 or 40, while a value already on one,
    // such as 40, moves a full ten to 30 or 50. At -50, zooming out stays where it is.
    for (const Step& s : { Step { 37, 30, 40 }, Step { 40, 30, 50 }, Step { -50, -50, -40 }, Step { 95, 90, 100 } }) {
        zoom->slider()->setValue(s.from);
        zoom->zoomOutAction();
        EXPECT_EQ(zoom->slider()->value(), s.out) << s.from;
        // Set again because zooming out has just moved the slider; both directions start from the
        // same value.
        zoom->slider()->setValue(s.from);
        zoom->zoomInAction();
        EXPECT_EQ(zoom->slider()->value(), s.in) << s.from;
    }
    // At the lower end there is nothing left to zoom out to, and the button shows it.
    zoom->slider()->setValue(zoom->slider()->minimum());
    EXPECT_FALSE(zoom->zoomOutButton()->isEnabled());
    zoom->slider()->setValue(50);
    // The slider's value has passed through the view controller to the stack view, where 50 gives
    // a scale of 1.9.
    EXPECT_DOUBLE_EQ(gallery->stackView()->scale(), 1.9);
    gallery->sortBy(2, 2);
    // This is the call that writes the settings, so it has to come after the last change and
    // before the file is read below.
    view->destroyView();
    view->unInitialize();
    // Leaves view empty, so TearDown does not end the same view a second time.
    view.reset();

    // A new object, so the values checked next come from the file and not from the view's memory.
    const auto stored = ArtletSettings::newSettings();
    EXPECT_EQ(stored->sliderValue(), 50.0);
    EXPECT_EQ(stored->sortTarget(), 2);
    EXPECT_EQ(stored->sortOrder(), 2);
    QFile damaged(ArtletSettings::propertyFilePath());
    // Truncate removes the stored settings, leaving just the damaged text in the file.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a property list");
    // Closing flushes the text to disk before the next load reads it.
    damaged.close();
    // An unreadable file still yields a usable object with its starting values. The 50 and 2
    // stored before must not show through.
    const auto fallback = ArtletSettings::newSettings();
    EXPECT_EQ(fallback->sliderValue(), 0.0);
    EXPECT_EQ(fallback->sortTarget(), 0);
}

} // namespace

// Return at the question before works are deleted for good takes Cancel.
TEST(GalleryAlerts, ReturnAtTheDeleteQuestionKeepsTheWorks)
{
    // Set up first, since the dialog blocks its caller until Return is pressed in it.
    auto watch = modalhelper::returnAtNextModal();
    EXPECT_EQ(ArtletAlert::showConfirmDialog(1, nullptr), 0);
    // Proves that a dialog did appear and received the key; without it, a call that returned 0
    // without asking would pass as well.
    EXPECT_TRUE(watch.fired());
}
