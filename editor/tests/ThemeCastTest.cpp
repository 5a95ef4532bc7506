// The theme dialog's cast list over a real project whose source information names the people
// of its photos: loading with the stored priorities, saving with the usage count, the face
// drawing, the help button, and the dialog's OK when only the cast changed.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "common/counters/SurveyItemList.h"
#include "common/counters/SurveyWrapper.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/CastImageView.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/ThemeListDialogController.h"

#include "platform/testsupport/TestSupport.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The count of a counter in a table; 0 when it is not there.
int counterValue(const char* table, const char* name)
{
    // Reads the count back through the survey's XML, so the tests see what is stored in the table
    // and not a value held by the dialog.
    SurveyWrapper survey;
    // A survey that cannot start gives -1, a value the digits matched below can never produce, so
    // it stays distinct from a counter that is missing or 0.
    if (!survey.initialize())
        return -1;
    survey.initializeCounterInfo(table, nullptr, 0);
    char* xml = nullptr;
    int value = 0;
    if (survey.createXML(&xml) && xml) {
        const QString text = QString::fromUtf8(xml);
        // The text was copied into a QString above, so the XML buffer can be released before the
        // search.
        SurveyItemList_DeleteXml(xml);
        // The two lookarounds demand the whole name, so WSHMPriority1 is not found inside
        // WSHMPriority12. After the name up to 40 non-digits may follow before the number:
        // WSHMPriority1="3" gives 3, and the 1 in the name is never taken for the count.
        const QRegularExpression pattern(QStringLiteral("(?<![A-Za-z0-9])%1(?![A-Za-z0-9])\\D{0,40}?(\\d+)").arg(QLatin1String(name)));
        const auto match = pattern.match(text);
        value = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    survey.terminate();
    return value;
}

// Stands in for the browser: QDesktopServices calls the slot by its name, so the class must be a
// QObject with a slot the meta-object system knows. As it is declared in a .cpp file, its moc
// output is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Each test gets a project on disk with three photos, a source information file naming three
// people, and a layout information file with their priorities. The dialogs are built from these
// files, so a test that alters them does it before calling dialog().
class Cast : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper leaves just the helper; the wrapper makes SetUp stop as
        // well instead of going on without a project.
        ASSERT_NO_FATAL_FAILURE(edittest::createProject(view, addOn.main));
        // Borrowed from the view, which keeps ownership; not to be used once the view has let go
        // of it.
        files = view.projectFileManager().get();
        project = files->pathAddOnXPrintWorkXPrintLmq();
        photos = edittest::writePhotos(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 3);
        const QString work = project + "/work";
        // QImage::save creates no folders, so the folder has to exist before the face is written.
        QDir().mkpath(work + "/faceimage");
        QImage face(60, 90, QImage::Format_RGB32);
        face.fill(Qt::red);
        ASSERT_TRUE(face.save(work + "/faceimage/f1.png"));
        const auto name = [&](int i) { return QFileInfo(photos.at(i)).fileName(); };
        // Ann and Bob are on the first photo, Cy on the second, and the third photo has nobody.
        // Bob's thumbnail path climbs out of the work folder and Cy has none, so Ann's is the one
        // face that can be loaded. Both names go in with one arg() call, so a percent sign in a
        // file name is not expanded again.
        ASSERT_TRUE(testsupport::writeFile(work + "/srcinfo.xml", QStringLiteral(R"x(<src><formRevision>1.0.0</formRevision><WSinfo workType="1"/>
<info><originalPath>%1</originalPath>
  <face id="1"><person id="5" state="0"><name>Ann</name></person><faceThumbPath>./faceimage/f1.png</faceThumbPath></face>
  <face id="2"><person id="6" state="0"><name>Bob</name></person><faceThumbPath>../../../outside.png</faceThumbPath></face></info>
<info><originalPath>%2</originalPath>
  <face id="3"><person id="7" state="0"><name>Cy</name></person></face></info>
</src>)x").arg(name(0), name(1)).toUtf8()));
        // Ann is main, Bob carries a priority the list does not know, Cy is sub.
        ASSERT_TRUE(TemplateUtility::updateLayoutInfo({ { 5, "group1" }, { 6, "group3" }, { 7, "group2" } }, project));
    }
    void TearDown() override { view.unInitialize(); }

    // The file manager, the photos and the cast switch are set before windowDidLoad, after which
    // the tests expect a filled list. The window is not shown.
    std::unique_ptr<ThemeListDialogController> dialog()
    {
        auto d = std::make_unique<ThemeListDialogController>();
        d->setProjectFileManager(files);
        d->setImageFilePaths(photos);
        d->setIsDisplayCast(true);
        d->windowDidLoad();
        return d;
    }
    // Reads the file itself rather than asking a dialog, so it proves what was saved. The keys are
    // person ids and the values group names.
    QHash<QString, QString> storedGroups() const
    {
        TemplateUtility::PersonGroupMap groups;
        TemplateUtility::getPersonGroupAtLayoutInfo(project + "/work/layoutinfo.xml", &groups);
        QHash<QString, QString> out;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }

    edittest::AddOnFixture addOn;
    edittest::AlertAnswerer answerer;
    edittest::PhotoLayoutView view;
    ProjectFileManager* files = nullptr;
    QString project;
    QStringList photos;
};

TEST_F(Cast, LoadsThePeopleOfThePhotosWithTheirPriorities)
{
    auto d = dialog();
    const auto& items = d->castItems();
    ASSERT_EQ(items.size(), 3);
    QStringList names;
    QList<int> groups;
    for (const CastViewItemInfo& item : items) {
        names.append(item.name);
        groups.append(item.selectedGroupIndex);
        EXPECT_EQ(item.oldGroupIndex, item.selectedGroupIndex);
        EXPECT_EQ(item.groups, d->personGroups());
    }
    EXPECT_EQ(names, QStringList({ "Ann", "Bob", "Cy" }));
    // Bob's unknown "group3" is no error; he is listed with no priority.
    EXPECT_EQ(groups, QList<int>({ CastViewItemInfo::kMain, CastViewItemInfo::kNone, CastViewItemInfo::kSub }));
    EXPECT_EQ(items.at(0).image.size(), QSize(60, 90));
    EXPECT_TRUE(items.at(1).image.isNull()) << "a face picture outside the work folder is not read";
    EXPECT_EQ(d->castListView()->count(), 3);
    EXPECT_FALSE(d->isChangedCastGroup());
    // Row 1 is Bob, so this moves him from no priority to sub; one such change is enough for the
    // list to count as changed.
    d->setCastGroup(1, CastViewItemInfo::kSub);
    EXPECT_TRUE(d->isChangedCastGroup());
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        d->window()->show();
        QApplication::processEvents();
        d->window()->grab().save(dir + "/theme-dialog-cast.png");
    }
}

TEST_F(Cast, SavingWritesThePrioritiesAndCountsTheUse)
{
    // Counters are compared with their value before the test, so counts already in the table do no
    // harm.
    const int first = counterValue("ThemeSelect.srv", "WSHMPriority1");
    const int second = counterValue("ThemeSelect.srv", "WSHMPriority2");
    {
        auto d = dialog();
        for (int i = 0; i < 3; ++i)
            d->setCastGroup(i, CastViewItemInfo::kNone);
        d->saveCastList();
    }
    // No priority is stored as "default", which also replaces Bob's unknown group.
    EXPECT_EQ(storedGroups(), (QHash<QString, QString> { { "5", "default" }, { "6", "default" }, { "7", "default" } }));
    EXPECT_EQ(counterValue("ThemeSelect.srv", "WSHMPriority2"), second + 1);
    EXPECT_EQ(counterValue("ThemeSelect.srv", "WSHMPriority1"), first);
    {
        auto d = dialog();
        // Row 2 is Cy, person 7. One person with a priority is enough to count under
        // WSHMPriority1; a list with none counts under WSHMPriority2.
        d->setCastGroup(2, CastViewItemInfo::kSub);
        d->saveCastList();
        // Unchanged, it is written and counted all the same.
        d->saveCastList();
    }
    EXPECT_EQ(storedGroups().value("7"), "group2");
    EXPECT_EQ(counterValue("ThemeSelect.srv", "WSHMPriority1"), first + 2);
}

TEST_F(Cast, WithoutPeopleTheListIsEmptyAndSavingCountsNothing)
{
    // Removed before the dialog is built, so it loads with no source information at all.
    QFile::remove(project + "/work/srcinfo.xml");
    const int first = counterValue("ThemeSelect.srv", "WSHMPriority1");
    const int second = counterValue("ThemeSelect.srv", "WSHMPriority2");
    auto d = dialog();
    EXPECT_TRUE(d->castItems().isEmpty());
    EXPECT_FALSE(d->isChangedCastGroup());
    d->saveCastList();
    EXPECT_EQ(counterValue("ThemeSelect.srv", "WSHMPriority1"), first);
    EXPECT_EQ(counterValue("ThemeSelect.srv", "WSHMPriority2"), second);
}

TEST_F(Cast, FaceFillsItsSquareFromTheCentre)
{
    struct Case {
        QSizeF image;
        qreal view, scale;
        QPointF origin;
    };
    // The shorter side fills the view and the longer one is cut evenly. For 60 x 90 in a view of
    // 40 the scale is 40 / 60 and the origin (60 - 90) / 2 = -15, in image pixels and not view
    // pixels. A small face is enlarged: 50 in 100 gives 2.
    const Case cases[] = { { { 60, 90 }, 40, 40.0 / 60, { 0, -15 } },
                           { { 90, 60 }, 40, 40.0 / 60, { -15, 0 } },
                           { { 50, 50 }, 100, 2, { 0, 0 } } };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CastImageView::faceScale(c.image, c.view), c.scale);
        EXPECT_EQ(CastImageView::faceOrigin(c.image), c.origin);
    }
    // Drawn: a portrait face with a red top, green middle and blue bottom shows only green.
    QImage face(60, 90, QImage::Format_RGB32);
    face.fill(Qt::green);
    // Rows 0 to 14 become red and rows 75 to 89 blue, exactly the 15 rows cut at each end, so the
    // 60 green rows between them are what the view should show.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 60; ++x) {
            face.setPixelColor(x, y, Qt::red);
            face.setPixelColor(x, 89 - y, Qt::blue);
        }
    CastImageView view;
    view.setFixedSize(40, 40);
    view.setImage(face);
    const QImage drawn = view.grab().toImage();
    // Rows 1 and 38 of the view lie near image rows 17 and 73, just inside the green band. An
    // origin a few pixels off would bring in red or blue.
    EXPECT_EQ(drawn.pixelColor(20, 1).green(), 255);
    EXPECT_EQ(drawn.pixelColor(20, 38).green(), 255);
    EXPECT_EQ(drawn.pixelColor(20, 1).red(), 0);
}

TEST_F(Cast, HelpButtonOpensTheManualPage)
{
    UrlCatcher catcher;
    // Both schemes are caught, so the click starts no browser whichever one the address uses.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    auto d = dialog();
    ASSERT_TRUE(d->helpButton());
    QTest::mouseClick(d->helpButton(), Qt::LeftButton);
    // Unset ahead of the ASSERT on the count, since a failure there leaves the test at once and
    // the catcher is a local object.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls.front().toString().contains("lmq-097.html"));
}

} // namespace

#include "ThemeCastTest.moc"
