// The objects the host drives, against a real catalog and a recording host: the view object's
// group and launch-option rules, event nodes with their icons, renaming and deleting events,
// the tree upkeep after catalog changes and the drop target on event nodes.
#include "catalog/db/tests/CatalogFixtures.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/dialogs/RegisterEventDialogController.h"
#include "addons/calendar/main/CalendarNotifyEvent.h"
#include "addons/calendar/main/CalendarThumbnailGroupView.h"
#include "addons/calendar/main/CalendarViewDragAndDropController.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarUtility.h"

#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeInterface.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QMimeData>

using namespace fixtures;

namespace {

// The navigation tree as the calendar sees it: every call recorded as "op:Uniquekey".
class RecordingTree : public platform::Object, public IDiraVudeGlobalMenu {
public:
    // The parent node passed as second argument is not recorded, so a test can see that a node was
    // created but not where in the tree.
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* node, const IDiraVudeGlobalMenuNodeInfo*) override
    {
        return record("create", node);
    }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("delete", node); }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("update", node); }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("group", node); }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("select", node); }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("execute", node); }
    // This call leaves no entry in calls, so a test cannot tell from the record that a folder was
    // selected.
    StatusCode selectFolderNode(const QString&) override { return kStatusOK; }

    // record appends to both lists together, so entries match by index until a test clears one of
    // them. TreeUpkeepAfterCatalogChanges clears calls alone and therefore reads attributes from
    // its end.
    QStringList calls;
    QList<QVariantMap> attributes;

private:
    // Asks the node for its attributes at the moment of the call and keeps a copy, so later
    // changes to the node do not alter the record. An update of the node whose Uniquekey is 7
    // becomes "update:7". The node must not be null.
    StatusCode record(const char* op, const IDiraVudeGlobalMenuNodeInfo* node)
    {
        QVariantMap map;
        node->getAttribute(&map);
        calls << QStringLiteral("%1:%2").arg(QLatin1String(op), map.value(QStringLiteral("Uniquekey")).toString());
        attributes << map;
        // The tree reports success for whatever it is given, so these tests do not cover how the
        // calendar reacts to a tree that refuses a change.
        return kStatusOK;
    }
};

class RecordingHost : public IDiraVudeInterface {
public:
    // Answers for the navigation tree and returns null for every other interface name. The pointer
    // refers to the member below, so the host has to outlive whatever keeps it.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudeGlobalMenu") ? &tree : nullptr;
    }
    RecordingTree tree;
};

// EXIF separates the parts of a date with colons: 3 May 2011 becomes "2011:05:03 12:00:00". Noon
// leaves twelve hours on either side, so a smaller time zone shift does not move the photo to
// another day.
QString exifDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy:MM:dd")) + QStringLiteral(" 12:00:00");
}

// Both days belong to the same month, and a one-day period repeats the day: range(2011, 5, 3, 3)
// is 3 May alone.
QVariantMap range(int y, int m, int d1, int d2)
{
    return CalendarDays::range(QDate(y, m, d1), QDate(y, m, d2));
}

// Builds the drag data the drop controller reads: a property list holding the source's name and a
// single PathList entry with the paths and the operation offered. The caller owns the result and
// must keep it alive while a raw pointer to it is in use.
std::unique_ptr<QMimeData> dragOf(const QString& source, const QStringList& paths, const QString& operation)
{
    auto data = std::make_unique<QMimeData>();
    const QVariantMap payload {
        { QStringLiteral("Source"), source },
        { QStringLiteral("TypeInfoList"),
          QVariantList { QVariantMap { { QStringLiteral("Type"), QStringLiteral("PathList") },
                                       { QStringLiteral("Content"), paths },
                                       { QStringLiteral("Operation"), operation } } } },
    };
    data->setData(QStringLiteral("application/x-lumeno-gmenu"), *platform::PropertyList::toData(payload));
    return data;
}

// Describes an event's tree node as the drop target receives it. The id appears twice, as decimal
// text in NodeId and as the last part of FullPath: event 12 gives "12" and "EventGroup/12".
QVariantMap eventNode(quint32 id)
{
    return { { QStringLiteral("AddOnId"), QStringLiteral("Calendar") },
             { QStringLiteral("NodeId"), QString::number(id) },
             { QStringLiteral("FullPath"), QStringLiteral("EventGroup/%1").arg(id) } };
}

class CalendarHost : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
        // A fixed current day keeps the results independent of the date on which the tests run.
        CalendarDays::setFixedToday(QDate(2011, 6, 15));
    }
    void TearDown() override
    {
        // The fixed day is set through a static function and would outlive this fixture, so it is
        // replaced with a null date before the next test can see it.
        CalendarDays::setFixedToday(QDate());
        CatalogTest::TearDown();
    }
    // Writes one small JPEG per day and then registers them all in one pass. The result follows
    // the order of the days, so paths.at(i) was taken on days.at(i). Numbering starts again at
    // h00.jpg on each call, so a second call within one test would reuse the same file names.
    QStringList photos(const QList<QDate>& days)
    {
        QStringList paths;
        int n = 0;
        for (const QDate& d : days) {
            ExifFields exif;
            exif.dateTimeOriginal = exifDate(d);
            // The number is padded to two digits, giving h00.jpg, h01.jpg and so on, so for up to
            // a hundred photos the order by name is the order of the list.
            const QString path = libraryFile(QStringLiteral("h%1.jpg").arg(n++, 2, 10, QLatin1Char('0')));
            // ASSERT_TRUE returns without a value and does not compile in a function that returns
            // one, so a failed write is reported here and the loop goes on.
            EXPECT_TRUE(writeJpeg(path, 40, 30, exif));
            paths << path;
        }
        registerAndSense();
        return paths;
    }
    // Registers an event straight in the catalog, without a node icon, and returns its id. The
    // optional arguments matter to the tests: leaving out the primary path while passing files
    // creates an event that has photos but no primary image.
    quint32 event(const QString& name, const QVariantList& ranges, const QStringList& files = {},
                  const QString& primary = {})
    {
        quint32 id = 0;
        EXPECT_EQ(CalendarDBManager::registerEvent(1, 0, name, QColor(200, 0, 0), primary, QString(), ranges, files, &id),
                  kStatusOK);
        return id;
    }

    // Members are built before SetUp and destroyed after TearDown, and a test's local views and
    // controllers are gone before either. The host pointer they were given therefore stays valid
    // for their whole life.
    testsupport::TempHome m_home;
    RecordingHost m_host;
};

} // namespace

// The steps share one view and build on each other: the group calls come first, because once a
// launch option is held the view no longer follows them.
TEST_F(CalendarHost, GroupTypesAndLaunchOptions)
{
    CalendarThumbnailGroupView view;
    view.setDiraVudeIF(&m_host);
    // Launch options are refused until initialize has run.
    EXPECT_EQ(view.setExecParameters(QStringLiteral("-f=\"X\"")), kStatusNotInitialized);
    view.initialize();
    // An unknown group type and an empty one fail with different statuses, so the host can tell an
    // unsupported group from a malformed call.
    EXPECT_EQ(view.setThumbnailGroupType(QStringLiteral("PersonGroup")), kStatusGroupTypeUnsupported);
    EXPECT_EQ(view.setThumbnailGroupType(QString()), kStatusInvalidArgument);
    EXPECT_EQ(view.setThumbnailGroupType(QStringLiteral("EventGroup")), kStatusOK);
    EXPECT_EQ(view.setThumbnailGroupId(QStringLiteral("")), kStatusInvalidArgument);
    // The type's own name is accepted as an id and stands for the group as a whole. A number must
    // belong to an event, and this test registers none, so 77 is not found.
    EXPECT_EQ(view.setThumbnailGroupId(QStringLiteral("EventGroup")), kStatusOK);
    EXPECT_EQ(view.setThumbnailGroupId(QStringLiteral("77")), kStatusGroupNotFound);

    const QString blank = m_home.file(QStringLiteral("blank.txt"));
    // A list file made of nothing but line breaks yields no path, so the call fails. The function
    // keyword is kept all the same, as the check of execOption shows.
    ASSERT_TRUE(testsupport::writeFile(blank, "\n\n\n"));
    EXPECT_EQ(view.setExecParameters(QStringLiteral("-f=\"QDK_DispImageCVD\" -d=\"%1\"").arg(blank)), kStatusInvalidArgument);
    EXPECT_EQ(view.execOption(), QStringLiteral("QDK_DispImageCVD"));
    const QString list = m_home.file(QStringLiteral("list.txt"));
    // The empty first line is skipped and the next one is taken exactly as written, including its
    // trailing space, since a file name may end in one. The second path is ignored. Neither photo
    // exists here, so the path is accepted without its file.
    ASSERT_TRUE(testsupport::writeFile(list, "\n/photos/a b.jpg \n/photos/c.jpg\n"));
    EXPECT_EQ(view.setExecParameters(QStringLiteral("-f=\"QDK_DispImageCVD\" -d=\"%1\"").arg(list)), kStatusOK);
    EXPECT_EQ(view.execOptionFilePath(), QStringLiteral("/photos/a b.jpg "));
    // The earlier calls had chosen EventGroup. Accepting the launch options moved the view to the
    // calendar group and to display mode 2.
    EXPECT_EQ(view.getThumbnailGroupType(), QStringLiteral("CalendarGroup"));
    EXPECT_EQ(view.controller()->settings()->displayMode(), 2);
    // With a function keyword held, the tree's group changes are ignored.
    EXPECT_EQ(view.setThumbnailGroupType(QStringLiteral("EventGroup")), kStatusOK);
    EXPECT_EQ(view.getThumbnailGroupType(), QStringLiteral("CalendarGroup"));
    view.unInitialize();
}

TEST_F(CalendarHost, EventNodesRenameAndDelete)
{
    // The first path is the photo of 3 May and the second that of 4 May. They are linked in
    // reverse below, so taking the first linked file would give a different primary than taking
    // the earliest by date.
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4) });
    // Linked files but no primary file: the enumeration makes the earliest one primary.
    const quint32 bare = event(QStringLiteral("Bare"), { range(2011, 5, 3, 4) }, { paths.at(1), paths.at(0) });
    // Registration alone must leave the primary empty; otherwise the path found after the
    // enumeration would prove nothing about it.
    ASSERT_TRUE(CalendarDBManager::getPrimaryImageFilePath(bare).isEmpty());
    CalendarThumbnailGroupView view;
    view.setDiraVudeIF(&m_host);
    view.initialize();
    QVariantList nodes;
    ASSERT_EQ(view.enumThumbnailGroups(&nodes), kStatusOK);
    ASSERT_EQ(nodes.size(), 1);
    const QVariantMap node = nodes.first().toMap();
    EXPECT_EQ(node.value(QStringLiteral("Type")), QStringLiteral("EventGroup"));
    EXPECT_EQ(node.value(QStringLiteral("Identifier")), QString::number(bare));
    EXPECT_EQ(node.value(QStringLiteral("Name")), QStringLiteral("Bare"));
    // The host gets an image for each of the four button states, 16 pixels square, while the icon
    // file on disk checked below is 14 pixels square.
    for (const char* key : { "Image", "ImageButtonDown", "ImageMouseOver", "ImageHold" })
        EXPECT_EQ(node.value(QLatin1String(key)).value<QImage>().size(), QSize(16, 16)) << key;
    // Listing the groups also writes to the catalog: the chosen primary is stored, not just used
    // for the returned node.
    EXPECT_EQ(CalendarDBManager::getPrimaryImageFilePath(bare), paths.at(0));
    const QString icon = CalendarUtility::nodeIconPathOfId(bare);
    EXPECT_EQ(QImage(icon).size(), QSize(14, 14));

    QString accepted;
    // The name is trimmed at both ends, and the ideographic space U+3000 counts as blank too. The
    // trimmed name is handed back through accepted and is the one stored.
    EXPECT_EQ(view.renameThumbnailGroup(QStringLiteral("EventGroup"), QString::number(bare),
                                        QStringLiteral("  Summer trip") + QChar(0x3000), &accepted),
              kStatusOK);
    EXPECT_EQ(accepted, QStringLiteral("Summer trip"));
    EXPECT_EQ(CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(bare))->eventName(),
              QStringLiteral("Summer trip"));
    // A name that is empty after trimming is refused. The next call shows that the group type is
    // checked as well: a real event id does not help under CalendarGroup.
    EXPECT_EQ(view.renameThumbnailGroup(QStringLiteral("EventGroup"), QString::number(bare), QStringLiteral("   "), &accepted),
              kStatusInvalidArgument);
    EXPECT_EQ(view.renameThumbnailGroup(QStringLiteral("CalendarGroup"), QString::number(bare), QStringLiteral("x"), &accepted),
              kStatusGroupTypeUnsupported);

    // The callback stands in for the question to the user, so no dialog opens. A refusal has its
    // own status, apart from a failure, and must leave the event in the catalog.
    view.setConfirmDelete([] { return false; });
    EXPECT_EQ(view.deleteThumbnailGroup(QStringLiteral("EventGroup"), QString::number(bare)), kStatusGroupDeleteDeclined);
    EXPECT_TRUE(CalendarDBManager::getEventMasterObjectFromId(bare));
    view.setConfirmDelete([] { return true; });
    EXPECT_EQ(view.deleteThumbnailGroup(QStringLiteral("EventGroup"), QString::number(bare)), kStatusOK);
    EXPECT_FALSE(CalendarDBManager::getEventMasterObjectFromId(bare));
    // Deleting an event removes its record and leaves the linked photo on disk.
    EXPECT_TRUE(QFileInfo::exists(paths.at(0)));
    view.unInitialize();
}

TEST_F(CalendarHost, TreeUpkeepAfterCatalogChanges)
{
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4) });
    const quint32 id = event(QStringLiteral("Party"), { range(2011, 5, 3, 3) });
    // The notifier is not connected to the catalog here. The test collects the change sets in the
    // log and passes them on itself, which keeps the order of change and reaction under its
    // control.
    CalendarNotifyEvent notify;
    notify.setDiraVudeIF(&m_host);

    // Files added to an event without a primary file: the first becomes primary, with an icon.
    NotificationLog log;
    ASSERT_EQ(CalendarDBManager::registerEventFileObjects(id, paths), kStatusOK);
    for (const UpdateCorvexObjectsPtr& set : log.changeSets())
        notify.notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateMasterObjects), set, {});
    EXPECT_EQ(CalendarDBManager::getPrimaryImageFilePath(id), paths.at(0));
    EXPECT_TRUE(QFileInfo::exists(CalendarUtility::nodeIconPathOfId(id)));
    EXPECT_TRUE(m_host.tree.calls.contains(QStringLiteral("update:%1").arg(id)));

    // A rename updates the node, not the group.
    m_host.tree.calls.clear();
    // Both records are emptied before the rename. An "update" entry left from the file step would
    // satisfy the check below, and the old change sets would be delivered a second time.
    log.clear();
    const auto master = CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    // The call takes the whole set of properties, so the current values are passed back and the
    // name is the one difference.
    ASSERT_EQ(CalendarDBManager::setEventMasterProperties(id, master->eventType(), master->eventSubType(),
                                                          QStringLiteral("Garden party"), master->eventColor(),
                                                          master->eventPrimaryFilePath(), master->eventNodeIconPath()),
              kStatusOK);
    for (const UpdateCorvexObjectsPtr& set : log.changeSets())
        notify.notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateMasterObjects), set, {});
    EXPECT_TRUE(m_host.tree.calls.contains(QStringLiteral("update:%1").arg(id))) << m_host.tree.calls.join(' ').toStdString();
    EXPECT_FALSE(m_host.tree.calls.contains(QStringLiteral("group:EventGroup")));
    // Calling last on an empty list is not allowed, so the test stops here if no node was
    // recorded.
    ASSERT_FALSE(m_host.tree.attributes.isEmpty());
    EXPECT_EQ(m_host.tree.attributes.last().value(QStringLiteral("Name")), QStringLiteral("Garden party"));

    // Removing the master deletes its node and its icon file, and nothing outside the folder,
    // whatever icon path the record names.
    const QString outside = m_home.file(QStringLiteral("precious.jpg"));
    ASSERT_TRUE(testsupport::writeFile(outside, "keep"));
    // The record now names a file outside the icon folder as its icon. Cleanup must therefore go
    // by the path derived from the event id: the icon at that path disappears, while the file
    // named in the record stays.
    ASSERT_EQ(CalendarDBManager::setEventMasterProperties(id, 1, 0, QStringLiteral("Garden party"), QColor(200, 0, 0),
                                                          paths.at(0), outside),
              kStatusOK);
    m_host.tree.calls.clear();
    log.clear();
    ASSERT_EQ(CalendarDBManager::deleteMasterEventObject(id), kStatusOK);
    for (const UpdateCorvexObjectsPtr& set : log.changeSets())
        notify.notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateMasterObjects), set, {});
    EXPECT_TRUE(m_host.tree.calls.contains(QStringLiteral("delete:%1").arg(id))) << m_host.tree.calls.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(CalendarUtility::nodeIconPathOfId(id)));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// Two results are checked apart: the status tells whether the drag could be judged, and operation
// tells what a drop would do. A status of OK with operation 0 means the drag was understood but
// nothing may be dropped there.
TEST_F(CalendarHost, DropTargetDecisions)
{
    const QStringList may5 = photos({ QDate(2011, 5, 5) });
    const quint32 target = event(QStringLiteral("Target"), { range(2011, 5, 1, 1) });
    QList<quint32> full;
    // These four events fill 5 May. The target lies on 1 May, so taking in the photo of 5 May
    // would make it a fifth event on that day.
    for (int i = 0; i < 4; ++i)
        full << event(QStringLiteral("Full%1").arg(i), { range(2011, 5, 5, 5) });
    CalendarViewDragAndDropController drop;
    quint32 operation = 0;

    auto copy = dragOf(QStringLiteral("CALENDAR"), may5, QStringLiteral("Copy"));
    EXPECT_EQ(drop.canExecuteDrop(copy.get(), 0, eventNode(target), &operation), kStatusOK);
    EXPECT_EQ(operation, 0u) << "5 May already has four other events";
    // The same drag is accepted by an event that already covers 5 May, because the day gains no
    // further event.
    EXPECT_EQ(drop.canExecuteDrop(copy.get(), 0, eventNode(full.first()), &operation), kStatusOK);
    EXPECT_EQ(operation, CalendarViewDragAndDropController::kOperationCopy);

    // The source offers both operations, and for a drag out of an event the controller settles on
    // a move.
    auto move = dragOf(QStringLiteral("EVENT"), may5, QStringLiteral("CopyOrMove"));
    EXPECT_EQ(drop.canExecuteDrop(move.get(), 0, eventNode(full.first()), &operation), kStatusOK);
    EXPECT_EQ(operation, CalendarViewDragAndDropController::kOperationMove);
    // canExecuteDrop writes its decision back into the drag data under AcceptTypeInfo, with the
    // open "CopyOrMove" replaced by "Move". DroppedFilesJoinTheEventAndItsPeriods hands dropFiles
    // a map of the same shape.
    const QVariantMap accepted = CalendarViewDragAndDropController::readPayload(move.get())
                                     ->value(QStringLiteral("AcceptTypeInfo")).toMap();
    EXPECT_EQ(accepted.value(QStringLiteral("Operation")), QStringLiteral("Move"));

    auto folder = dragOf(QStringLiteral("FOLDERVIEW"), may5, QStringLiteral("Copy"));
    // operation still holds the move from the previous call, so the zero below shows that a
    // refusal resets it.
    EXPECT_EQ(drop.canExecuteDrop(folder.get(), 0, eventNode(full.first()), &operation), kStatusFailure);
    EXPECT_EQ(operation, 0u);
    // This is the parent node of all events. It names no event that could take the files, so the
    // drag is understood but offered no operation.
    const QVariantMap group { { QStringLiteral("NodeId"), QStringLiteral("EventGroup") },
                              { QStringLiteral("FullPath"), QStringLiteral("EventGroup") } };
    EXPECT_EQ(drop.canExecuteDrop(copy.get(), 0, group, &operation), kStatusOK);
    EXPECT_EQ(operation, 0u);
    EXPECT_EQ(drop.canExecuteDrop(nullptr, 0, group, &operation), kStatusInvalidArgument);

    // Fields of the wrong type refuse the drag.
    QMimeData bad;
    const QVariantMap payload { { QStringLiteral("Source"), QStringLiteral("CALENDAR") },
                                { QStringLiteral("TypeInfoList"),
                                  QVariantList { QVariantMap { { QStringLiteral("Type"), QStringLiteral("PathList") },
                                                               { QStringLiteral("Content"), QVariantList { 42, true } },
                                                               { QStringLiteral("Operation"), QStringLiteral("Copy") } } } } };
    // The payload is well formed apart from the number and the boolean where paths belong. The
    // same source, operation and node were accepted above, so the refusal comes from Content
    // alone.
    bad.setData(QStringLiteral("application/x-lumeno-gmenu"), *platform::PropertyList::toData(payload));
    EXPECT_EQ(drop.canExecuteDrop(&bad, 0, eventNode(full.first()), &operation), kStatusFailure);
    EXPECT_EQ(operation, 0u);
}

// The event covers 5 to 7 May and the photos are of 3, 4 and 8 May. Each new day touches the
// period or another new day, so everything merges into a single period from 3 to 8 May.
TEST_F(CalendarHost, DroppedFilesJoinTheEventAndItsPeriods)
{
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4), QDate(2011, 5, 8) });
    const quint32 id = event(QStringLiteral("Week"), { range(2011, 5, 5, 7) });
    const QVariantMap accept { { QStringLiteral("Type"), QStringLiteral("PathList") },
                               { QStringLiteral("Content"), paths },
                               { QStringLiteral("Operation"), QStringLiteral("Copy") } };
    EXPECT_EQ(CalendarViewDragAndDropController::dropFiles(accept, eventNode(id)), kStatusOK);
    const auto master = CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    ASSERT_TRUE(master);
    ASSERT_EQ(master->eventSubObjectArray().size(), 1);
    EXPECT_EQ(CalendarDays::localDay(master->eventSubObjectArray().first()->startDate()), QDate(2011, 5, 3));
    EXPECT_EQ(CalendarDays::localDay(master->eventSubObjectArray().first()->endDate()), QDate(2011, 5, 8));
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id), paths);
}

// The source is scaled until it covers both sides of the destination, fractions are cut off, and
// the excess is split evenly. For 400x300 into 14x14 the height decides: 400 * 14 / 300 is 18.67,
// so the width is 18 and the offset (18 - 14) / 2 = 2.
TEST(CalendarIcons, CoverCropGeometry)
{
    struct Case {
        QSize source, dest, scaled;
        QPoint offset;
    } cases[] = {
        { { 400, 300 }, { 14, 14 }, { 18, 14 }, { 2, 0 } },
        { { 300, 400 }, { 14, 14 }, { 14, 18 }, { 0, 2 } },
        { { 400, 300 }, { 100, 200 }, { 266, 200 }, { 83, 0 } },
        // Exactly the destination, not a pixel short of it.
        { { 55, 55 }, { 14, 14 }, { 14, 14 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        QSize scaled;
        QPoint offset;
        // For the 100x200 destination the factor is 200 / 300, which makes the width 266 and the
        // offset (266 - 100) / 2 = 83. In the 55x55 case a product just under 14 would be cut to
        // 13 and leave an edge uncovered.
        CalendarUtility::coverGeometry(c.source, c.dest, &scaled, &offset);
        EXPECT_EQ(scaled, c.scaled) << c.source.width() << "x" << c.source.height();
        EXPECT_EQ(offset, c.offset);
    }
}

// Three dialogs run in turn without being shown, their actions called directly. The first
// registers an event, the second registers one without photos, and the third edits the first one's
// event, so it depends on the values checked before it.
TEST_F(CalendarHost, RegistrationDialogRegistersAndEditsEvents)
{
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4), QDate(2011, 5, 7) });
    const QList<QDateTime> days { CalendarDays::dayStart(QDate(2011, 5, 3)), CalendarDays::dayStart(QDate(2011, 5, 4)),
                                  CalendarDays::dayStart(QDate(2011, 5, 7)) };
    RegisterEventDialogController dialog(nullptr);
    dialog.setMode(RegisterEventDialogController::kModeRegister);
    dialog.setSelectedDates(days);
    dialog.setFilePathArray(paths);
    dialog.awakeFromNib();
    EXPECT_FALSE(dialog.eventNameField()->placeholderText().isEmpty());
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Blank names disable OK while typing; OK then takes the default name.
    dialog.eventNameField()->setText(QStringLiteral("  ") + QChar(0x3000));
    // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand to
    // run the check that disables OK.
    emit dialog.eventNameField()->textEdited(dialog.eventNameField()->text());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // The argument is not the new position: passing 2 brings the dialog to index 1, the second
    // photo, which later becomes the primary image.
    dialog.primaryImageChanege(2);
    EXPECT_EQ(dialog.currentImageIndex(), 1);
    // The action is called directly and so runs although the button is disabled. The blank name
    // gives way to the placeholder text.
    dialog.okButtonAction();
    EXPECT_EQ(dialog.result(), 1);
    const quint32 id = dialog.writtenEventMasterId();
    ASSERT_NE(id, 0u);
    auto master = CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    ASSERT_TRUE(master);
    EXPECT_EQ(master->eventName(), dialog.eventNameField()->placeholderText());
    // Consecutive days are joined into one period: 3 and 4 May form the first, and 7 May, after a
    // gap, the second.
    ASSERT_EQ(master->eventSubObjectArray().size(), 2);
    EXPECT_EQ(CalendarDays::localDay(master->eventSubObjectArray().at(0)->endDate()), QDate(2011, 5, 4));
    EXPECT_EQ(CalendarDays::localDay(master->eventSubObjectArray().at(1)->startDate()), QDate(2011, 5, 7));
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id), paths);
    EXPECT_EQ(master->eventPrimaryFilePath(), paths.at(1));
    EXPECT_EQ(master->eventNodeIconPath(), CalendarUtility::nodeIconPathOfId(id));
    EXPECT_TRUE(master->eventColor().isValid());

    // With the box off no file is linked and there is no primary image or icon.
    RegisterEventDialogController bare(nullptr);
    bare.setMode(RegisterEventDialogController::kModeRegister);
    bare.setSelectedDates({ days.first() });
    bare.setFilePathArray(paths);
    bare.awakeFromNib();
    // The files were handed over before the box is cleared, so the result depends on the box at
    // the time of OK and not on a missing file list.
    bare.registImageButton()->setChecked(false);
    bare.eventNameField()->setText(QStringLiteral("Quiet day"));
    bare.okButtonAction();
    const auto quiet = CalendarDBManager::calendarEventMasterObject(
        CalendarDBManager::getEventMasterObjectFromId(bare.writtenEventMasterId()));
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->eventName(), QStringLiteral("Quiet day"));
    EXPECT_TRUE(CalendarDBManager::getEventFilePathArray(quiet->eventMasterId()).isEmpty());
    EXPECT_TRUE(quiet->eventPrimaryFilePath().isEmpty());
    EXPECT_TRUE(quiet->eventNodeIconPath().isEmpty());

    // Editing without another image keeps the icon; another category is written.
    const QDateTime iconTime = QFileInfo(master->eventNodeIconPath()).lastModified();
    RegisterEventDialogController edit(nullptr);
    edit.setMode(RegisterEventDialogController::kModeEdit);
    edit.setEventMasterObj(master);
    edit.awakeFromNib();
    // The dialog opens on the stored primary image, the second of the event's files, and not on
    // the first.
    EXPECT_EQ(edit.currentImageIndex(), 1);
    EXPECT_EQ(edit.eventNameField()->text(), master->eventName());
    // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
    // user, so the category's action is called by hand.
    edit.categoryMenu()->setCurrentIndex(edit.categoryMenu()->count() - 1);
    edit.categoryMenuAction();
    edit.okButtonAction();
    // The event is fetched again after the edit, while master still holds what was read before it
    // and serves as the comparison.
    const auto edited = CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->eventType(), quint32(edit.categoryMenu()->currentData().toInt()));
    EXPECT_EQ(edited->eventNodeIconPath(), master->eventNodeIconPath());
    // The icon path is derived from the event id and would be the same after a rewrite, so the
    // unchanged modification time is what shows that the file was left alone.
    EXPECT_EQ(QFileInfo(edited->eventNodeIconPath()).lastModified(), iconTime);
    EXPECT_EQ(edited->eventPrimaryFilePath(), paths.at(1));
}
