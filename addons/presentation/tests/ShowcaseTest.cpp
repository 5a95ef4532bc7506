// The work slots of the Showcase folder and its lists, on real temporary folders.
#include "addons/presentation/ShowcaseLists.h"
#include "addons/presentation/WorkListManager.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Follows the life of a work slot on disk: reserving it, filling it, saving the list, reading it
// back, and removing it again. A slot is a numbered PRInfo folder with a list file of the same
// number beside it, and finish() supplies the parts a real run would have made. WorkListManager
// keeps the numbering and the list, while ShowcaseLists writes the XML lists and deletes by path.
// Reading a list back is done with a new manager, so those checks see what reached the disk and
// not what was in memory.
class Showcase : public ::testing::Test {
protected:
    QString presentation() const { return m_dir.filePath(QStringLiteral("AddOn/Presentation")); }
    QString showcase() const { return m_dir.filePath(QStringLiteral("Showcase")); }
    // A made work: its project folder and list file exist.
    void finish(const WorkInfo* w)
    {
        // The project path ends in .lmq but is a folder, so it is made as one.
        ASSERT_TRUE(QDir().mkpath(w->workPath));
        ASSERT_TRUE(testsupport::writeFile(w->workListPath, "<workList/>"));
    }
    QTemporaryDir m_dir;
};

TEST_F(Showcase, SlotsAreNumberedFromZeroWrapAfterTheLastAndAreGivenBack)
{
    WorkListManager m(presentation(), showcase());
    m.load();
    WorkInfo* first = m.createWorkInfo(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->workPath, showcase() + "/PRInfo00000/PRInfo00000.lmq");
    EXPECT_EQ(first->workListPath, showcase() + "/PRInfo00000.xml");
    EXPECT_EQ(first->previewPath, showcase() + "/PRInfo00000/PRInfo00000.png");
    // Reserving a slot makes its folder at once; the list file comes later, from finish().
    EXPECT_TRUE(QFileInfo(showcase() + "/PRInfo00000").isDir());
    finish(first);
    // Undoing slot 0 gives 99999 back in memory; the next slot is 0 again.
    m.cancel(first);
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00000"));
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00000.xml"));
    // The last index moves back to the one before slot 0, which is 99999 because the numbers form
    // a ring. Without this step the cancelled number would be skipped.
    EXPECT_EQ(m.workList().lastIndex, WorkListManager::kLastSlot);
    WorkInfo* again = m.createWorkInfo(3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->index, 0);
    finish(again);
    ASSERT_TRUE(m.save());

    // The list read back.
    WorkListManager next(presentation(), showcase());
    next.load();
    // One entry, although two works were created: the cancelled one left no trace in the saved
    // list.
    ASSERT_EQ(next.workList().workInfoList.size(), 1);
    EXPECT_EQ(next.workList().workInfoList.at(0).priority, 3u);
    EXPECT_EQ(next.workList().lastIndex, 0);

    // Slot 99999 listed last: the next work wraps to 0 and replaces the old work there.
    WorkList wrapped = next.workList();
    // A second entry is made from a copy of the first, which saves creating 99999 works to reach
    // the end of the range. Its folder and list file are made as well, because loading drops works
    // whose folder is gone.
    WorkInfo last = wrapped.workInfoList.at(0);
    last.index = WorkListManager::kLastSlot;
    last.workPath = showcase() + "/PRInfo99999/PRInfo99999.lmq";
    last.workListPath = showcase() + "/PRInfo99999.xml";
    wrapped.workInfoList.append(last);
    ASSERT_TRUE(QDir().mkpath(last.workPath));
    ASSERT_TRUE(testsupport::writeFile(last.workListPath, "x"));
    ASSERT_TRUE(testsupport::writeFile(next.filePath(), WorkListManager::serializeWorkList(wrapped)));
    // A leftover in slot 0 that shows whether reusing the slot clears the old project or writes
    // into it.
    ASSERT_TRUE(testsupport::writeFile(showcase() + "/PRInfo00000/PRInfo00000.lmq/old", "x"));
    WorkListManager wrap(presentation(), showcase());
    wrap.load();
    // The copied list still had 0 as its last index, so this value was taken from the entry listed
    // last and not from that field.
    EXPECT_EQ(wrap.workList().lastIndex, WorkListManager::kLastSlot);
    WorkInfo* reused = wrap.createWorkInfo(1);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->index, 0);
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00000/PRInfo00000.lmq/old"));
    // The old entry for slot 0 is gone, and the newly reserved work is not in this list yet. It
    // turns up in the list read back after save(), as in the first part of this test.
    ASSERT_EQ(wrap.workList().workInfoList.size(), 1);
    EXPECT_EQ(wrap.workList().workInfoList.at(0).index, WorkListManager::kLastSlot);
}

TEST_F(Showcase, AWorkWhoseFolderWasDeletedLeavesTheListAndTwoHundredAreKept)
{
    WorkListManager m(presentation(), showcase());
    m.load();
    WorkList list;
    const QDateTime base(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 200; ++i) {
        // Slots 3 and 7 get priority value 9 and the others 1, which makes those two the first to
        // go once there are too many.
        WorkInfo* w = m.createWorkInfo(unsigned(i == 7 || i == 3 ? 9 : 1));
        ASSERT_TRUE(w);
        // Dates normally follow the slot number; slot 3 is moved to day 5, still older than slot
        // 7, so the tie between the two is settled by date. The time is set after creation,
        // through the pointer, and has to be there before save().
        w->createTime = base.addDays(i == 3 ? 5 : i);
        finish(w);
    }
    ASSERT_TRUE(m.save());

    WorkListManager run(presentation(), showcase());
    run.load();
    // Exactly 200 works all survive the save, so the limit takes effect from the 201st.
    ASSERT_EQ(run.workList().workInfoList.size(), 200);
    // Slots 200 and 201 bring the total to 202, so this save has to remove two works, files
    // included.
    for (int i = 0; i < 2; ++i)
        finish(run.createWorkInfo(1));
    ASSERT_TRUE(run.save());
    // The two largest priority values go, the older first on a tie: slots 7 (day 7) and 3 (day 5).
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00007"));
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00003.xml"));
    EXPECT_TRUE(QFileInfo::exists(showcase() + "/PRInfo00008"));
    EXPECT_TRUE(QFileInfo::exists(showcase() + "/PRInfo00201"));

    // The list file of slot 10 stays on disk. The missing folder alone is enough for the entry to
    // be dropped on load, leaving 199, and the last index is not affected.
    ASSERT_TRUE(QDir(showcase() + "/PRInfo00010").removeRecursively());
    WorkListManager later(presentation(), showcase());
    later.load();
    EXPECT_EQ(later.workList().workInfoList.size(), 199);
    EXPECT_EQ(later.workList().lastIndex, 201);
}

TEST_F(Showcase, ListFilesCarryTheLaunchLinesAndTheSourcePhotos)
{
    ShowcaseLists lists(showcase());
    ProposalPhotoList photos;
    // Dates fall as numbers rise: photo 0 is of 10 January and photo 4 of 6 January. The input is
    // thus newest first, and a list ordered by date has to turn it round.
    for (int i = 0; i < 6; ++i) {
        ProposalPhoto p;
        p.fileId = i;
        p.path = QStringLiteral("/photos/p%1.%2").arg(i).arg(i == 5 ? "png" : i == 4 ? "JPG" : "jpg");
        p.takenDateTime = QDateTime(QDate(2015, 1, 10 - i), QTime(9, 0));
        p.fileType = 1;
        p.fileState = 40;
        photos.append(p);
    }
    ASSERT_TRUE(lists.createSlideshowList(photos));
    const auto slideshow = platform::XmlDocument::readFile(lists.imageListPath());
    ASSERT_TRUE(slideshow);
    const QList<platform::XmlElement> infos = slideshow->root().children(QStringLiteral("info"));
    ASSERT_EQ(infos.size(), 5); // the PNG is no slideshow photo; "JPG" is
    // The oldest JPEG leads. Photo 5 is a day older but is a PNG, so its absence also shows that
    // the filter looks at the extension.
    EXPECT_EQ(infos.first().child(QStringLiteral("originalPath")).text(), QStringLiteral("/photos/p4.JPG"));
    // Display order counts from 1, so the last of five entries has 5.
    EXPECT_EQ(infos.last().attribute(QStringLiteral("displayOrder")), QStringLiteral("5"));
    // The names between percent signs must reach the file as they are; writing the list does not
    // replace them.
    EXPECT_EQ(infos.first().child(QStringLiteral("launchMainAppInfo")).text(),
              QStringLiteral("-f=\"QDK_DispImageCVD\" -d=\"%OptionFilePath%\" -p=\"%printQueueName%\" -s=\"%scannerName%\""));
    // With no usable photo the call reports failure, so a caller cannot take an empty slideshow
    // for a made one.
    EXPECT_FALSE(lists.createSlideshowList({photos.last()}));

    WorkListManager m(presentation(), showcase());
    WorkInfo* w = m.createWorkInfo(4);
    ASSERT_TRUE(w);
    ASSERT_TRUE(lists.createWorkListXml(*w, 1, false, photos, {QStringLiteral("Ann"), QStringLiteral("Bo")}, {},
                                        QDateTime(QDate(2015, 2, 1), QTime(0, 0), Qt::UTC)));
    const auto work = platform::XmlDocument::readFile(w->workListPath);
    ASSERT_TRUE(work);
    const platform::XmlElement info = work->root().child(QStringLiteral("info"));
    EXPECT_EQ(info.attribute(QStringLiteral("scenarioPriority")), QStringLiteral("4"));
    EXPECT_EQ(info.children(QStringLiteral("personName")).size(), 2);
    // Without an event name the element is left out altogether and not written empty.
    EXPECT_FALSE(info.child(QStringLiteral("eventName")));
    // The date is passed as UTC so that the expected text, offset included, is the same in any
    // time zone.
    EXPECT_EQ(info.child(QStringLiteral("workMonth")).text(), QStringLiteral("2015-02-01T00:00:00+0000"));
    EXPECT_TRUE(info.child(QStringLiteral("launchMainAppInfo")).text().startsWith(u"-f=\"QDK_DispWorkWSCard\""));
    const QList<platform::XmlElement> sources = info.child(QStringLiteral("src")).children(QStringLiteral("info"));
    // Five JPEGs were offered and four are listed, so the source list of a work is shorter than
    // the slideshow made from the same photos.
    ASSERT_EQ(sources.size(), 4);
    QString previous;
    for (const platform::XmlElement& s : sources) {
        EXPECT_EQ(s.attribute(QStringLiteral("type")), QStringLiteral("srcimage"));
        // Oldest first: the photos' numbers fall as their dates rise.
        const QString path = s.child(QStringLiteral("originalPath")).text();
        // Comparing the paths as text works because the photo numbers have a single digit.
        EXPECT_TRUE(previous.isEmpty() || path < previous) << path.toStdString();
        previous = path;
    }
    // Writes to the same path again, so the document read next must hold nothing of the first
    // version. With the flag set and no photos, the src element is missing and not just empty.
    ASSERT_TRUE(lists.createWorkListXml(*w, 2, true, {}, {}, QStringLiteral("Trip"), QDateTime::currentDateTime()));
    const auto noImage = platform::XmlDocument::readFile(w->workListPath);
    ASSERT_TRUE(noImage);
    EXPECT_FALSE(noImage->root().child(QStringLiteral("info")).child(QStringLiteral("src")));
    EXPECT_EQ(noImage->root().child(QStringLiteral("info")).child(QStringLiteral("eventName")).text(), QStringLiteral("Trip"));
}

TEST_F(Showcase, OnlyAWorksListFileInTheShowcaseFolderRemovesData)
{
    ShowcaseLists lists(showcase());
    WorkListManager m(presentation(), showcase());
    WorkInfo* a = m.createWorkInfo(1);
    WorkInfo* b = m.createWorkInfo(1);
    finish(a);
    finish(b);
    // Has the very name of slot 0's list file but lies one folder up, so a check of the name alone
    // would accept it.
    const QString outside = m_dir.filePath(QStringLiteral("PRInfo00000.xml"));
    ASSERT_TRUE(testsupport::writeFile(outside, "x"));
    ASSERT_TRUE(testsupport::writeFile(lists.imageListPath(), "x"));
    // Each path breaks a different rule: the wrong folder, a list that belongs to no work, a
    // slot's folder in place of its list file, an empty path, and a detour through ".." with the
    // wrong extension.
    for (const QString& refused : {outside, lists.imageListPath(), showcase() + "/PRInfo00000", QString(),
                                   showcase() + "/sub/../PRInfo00000.txt"})
        EXPECT_FALSE(lists.removePresentationDataByXML(refused)) << refused.toStdString();
    EXPECT_TRUE(QFileInfo::exists(a->workPath));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A slot that is a link to elsewhere: the link goes, never what it points to.
    const QString elsewhere = m_dir.filePath(QStringLiteral("keep"));
    ASSERT_TRUE(testsupport::writeFile(elsewhere + "/photo.jpg", "x"));
    // The real folder has to go first, since a link cannot be made under a name that exists. Slot
    // 1 belongs to work b, whose list file stays in place.
    ASSERT_TRUE(QDir(showcase() + "/PRInfo00001").removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, showcase() + "/PRInfo00001"));

    EXPECT_TRUE(lists.removePresentationDataByXML(a->workListPath));
    EXPECT_FALSE(QFileInfo::exists(showcase() + "/PRInfo00000"));
    EXPECT_FALSE(QFileInfo::exists(a->workListPath));
    // Already gone: still removed.
    EXPECT_TRUE(lists.removePresentationDataByXML(a->workListPath));
    // Removing all data also meets the linked slot. Work b's list file must go, the photo behind
    // the link must stay, and so must the slideshow's list, which belongs to no work.
    EXPECT_TRUE(lists.removePresentationAllData());
    EXPECT_FALSE(QFileInfo::exists(b->workListPath));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/photo.jpg"));
    EXPECT_TRUE(QFileInfo::exists(lists.imageListPath()));
}

} // namespace
