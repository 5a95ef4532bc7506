// The materials manager on its own model: groups by category title, the three sorts in both
// directions, the fallback of an unknown stored sort, zoom steps, and a list that keeps the
// thumbnails it already shows when a material is added; a thumbnail judged before it is decoded.
#include "addons/PremiumMaterial/model/MaterialManagerViewModel.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/view/MaterialCollectionItemProxy.h"
#include "addons/PremiumMaterial/view/MaterialManagerViewController.h"

#include "controls/stack/GXTitleThumbnailStackView.h"
#include "controls/stack/GXTitleThumbnailViewItemInfo.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/xml/NSXMLDocument.h"

#include "PremiumMaterialTestSupport.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace premiumtest;

namespace {

// Drives a real view controller over a model filled by hand and reads back what its stack view
// shows. Materials go in through setItems, a turn of the event loop lets the view follow, and the
// order, group titles and thumbnail objects are then compared. itemOf makes materials that differ
// in category, name, artist and download day, the values the sorts work on. The stored settings
// are shared between tests, so the fixture resets them before each one. The last test leaves the
// controller out and loads a thumbnail through its item proxy.
PremiumMaterialItemPtr itemOf(const char* id, const char* category, const char* name, const char* artist, int day)
{
    Material m;
    m.id = QLatin1String(id);
    m.category = QLatin1String(category);
    m.templateName = QLatin1String(name);
    m.artist = QLatin1String(artist);
    // The fields go out as the XML description and are parsed back from it; the download time and
    // the alive flag are not taken from there but set by hand below.
    const auto document = platform::NSXMLDocument::fromData(descriptionOf(m));
    auto item = PremiumMaterialItem::materialWithXMLDocument(*document);
    item->setDownloadDateTime(QDateTime(QDate(2026, 5, day), QTime(12, 0)));
    item->setAlive(true);
    return item;
}

// The model is a member while a manager is a local of the test body, so the model outlives the
// manager that was given its address.
class MaterialManager : public ::testing::Test {
protected:
    // Without the reset, the sort by name and the descending order stored by one test would be the
    // starting state of the next.
    void SetUp() override { PremiumMaterialDefaults::reset(); }
    void settle() { QCoreApplication::processEvents(); }
    QStringList order(MaterialManagerViewController& manager)
    {
        QStringList ids;
        for (const auto& item : manager.arrangedObjects())
            ids.append(item->themeId());
        return ids;
    }
    // Null when the group is absent or empty. The raw pointer serves as an identity to compare; it
    // owns nothing.
    const GXCollectionViewItemObject* shownObject(MaterialManagerViewController& manager, const QString& group)
    {
        for (const GXStackObject& object : manager.stackView()->objects()) {
            const auto info = GXTitleThumbnailViewItemInfo::fromStackObject(object);
            if (info->title() == group && !info->objects().empty())
                return info->objects().front().get();
        }
        return nullptr;
    }
    MaterialManagerViewModel model;
};

TEST_F(MaterialManager, MaterialsAreGroupedByCategoryAndSortedEachWay)
{
    const auto b = itemOf("B", "c2t1d1", "Beach", "Zed", 3);
    const auto a = itemOf("A", "c1t2d1", "Autumn", "Ann", 1);
    const auto c = itemOf("C", "c1t1d1", "Candles", "Ann", 2);
    const auto nine = itemOf("N", "c9t1d1", "Nine", "Kay", 4);
    const auto zero = itemOf("Z", "c0t0d0", "Zero", "Kay", 5);
    // The items are handed over in neither day, name nor category order, so a list that merely
    // kept the given order would fail.
    model.setItems({ b, a, c, nine, zero });
    MaterialManagerViewController manager(&model);
    settle();

    EXPECT_EQ(manager.sortOrder(), 3) << "by download time unless chosen";
    EXPECT_EQ(order(manager), (QStringList { "A", "C", "B", "N", "Z" }));
    // "Other" comes last although one of its two categories is number 0.
    const auto groups = manager.shownGroups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0], (QPair<QString, QStringList>("Category_1", { "A", "C" }))) << "groups by category number";
    EXPECT_EQ(groups[1], (QPair<QString, QStringList>("Category_2", { "B" })));
    EXPECT_EQ(groups[2], (QPair<QString, QStringList>("Other", { "N", "Z" }))) << "categories 9 and 0 share one title";

    manager.selectSortOrderMenu(MaterialManagerViewController::kSortByArtist);
    // Ann has two materials: C is c1t1d1 and A is c1t2d1, so the second number decides and C
    // leads. For Kay, c0 goes before c9, hence Z then N.
    EXPECT_EQ(order(manager), (QStringList { "C", "A", "Z", "N", "B" })) << "artist, then the category numbers";
    manager.selectSortOrderMenu(MaterialManagerViewController::kDescending);
    EXPECT_EQ(order(manager), (QStringList { "B", "N", "Z", "A", "C" })) << "the same keys, the other way";
    manager.selectSortOrderMenu(MaterialManagerViewController::kSortByName);
    EXPECT_EQ(order(manager), (QStringList { "Z", "N", "C", "B", "A" }));
    // Both menu choices are stored at once: the sort under its number, the direction as a separate
    // flag.
    EXPECT_EQ(PremiumMaterialDefaults::objectForKey(QStringLiteral("sortOrder")).toInt(), 4);
    EXPECT_FALSE(PremiumMaterialDefaults::objectForKey(QStringLiteral("ascending")).toBool());
    EXPECT_EQ(manager.shownGroups()[2].second, (QStringList { "Z", "N" })) << "each group in the list's order";
}

TEST_F(MaterialManager, AnUnknownStoredSortFallsBackAndZoomStepsStayInRange)
{
    // Both values are stored before the manager is built, since it takes its starting sort and
    // zoom from them.
    PremiumMaterialDefaults::setObject(7, QStringLiteral("sortOrder"));
    PremiumMaterialDefaults::setObject(1.05, QStringLiteral("sliderValue"));
    MaterialManagerViewController manager(&model);
    EXPECT_EQ(manager.sortOrder(), 3);
    manager.zoomInAction();
    EXPECT_DOUBLE_EQ(manager.zoomValue(), 1.2);
    const double scale = manager.stackView()->scale();
    const double m = manager.imagePadding();
    // The picture side is 72 times two to the zoom, and the padding is added unscaled to both
    // sides of the division. At zoom 1.2 the side is about 165.4, so a padding of 8 would give
    // 173.4 / 80, about 2.17; at zoom 0 the scale is 1.
    EXPECT_NEAR(scale, (72 * std::pow(2.0, 1.2) + m) / (m + 72), 1e-9);
    // More presses than the range has steps: the surplus ones must leave the value exactly at the
    // limit.
    for (int i = 0; i < 20; ++i)
        manager.zoomInAction();
    EXPECT_DOUBLE_EQ(manager.zoomValue(), MaterialManagerViewController::kSliderMaximum);
    EXPECT_FALSE(manager.controlView()->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->isEnabled());
    for (int i = 0; i < 40; ++i)
        manager.zoomOutAction();
    EXPECT_DOUBLE_EQ(manager.zoomValue(), MaterialManagerViewController::kSliderMinimum);
}

TEST_F(MaterialManager, ANewMaterialKeepsTheShownThumbnailsAndTakesItsSortedPlace)
{
    const auto a = itemOf("A", "c1t1d1", "Autumn", "Ann", 1);
    const auto c = itemOf("C", "c1t1d1", "Candles", "Ann", 3);
    model.setItems({ a, c });
    MaterialManagerViewController manager(&model);
    settle();
    const GXCollectionViewItemObject* first = shownObject(manager, QStringLiteral("Category_1"));
    ASSERT_TRUE(first);

    const auto b = itemOf("B", "c1t1d1", "Beach", "Bo", 2);
    // B comes with the day between the other two and in a shuffled list, so its middle place can
    // come only from the sort.
    model.setItems({ c, b, a });
    settle();
    EXPECT_EQ(manager.shownGroups(), (QList<QPair<QString, QStringList>> { { "Category_1", { "A", "B", "C" } } }));
    EXPECT_EQ(shownObject(manager, QStringLiteral("Category_1")), first) << "the same thumbnail object, not a new one";

    // A goes here, so the pointer kept in first is not used from this point on.
    model.setItems({ b });
    settle();
    EXPECT_EQ(manager.shownGroups(), (QList<QPair<QString, QStringList>> { { "Category_1", { "B" } } }));
    model.setItems({});
    settle();
    EXPECT_TRUE(manager.shownGroups().isEmpty()) << "a group without materials goes";
}

// A downloaded material's thumbnail came from a server: it is judged by its header before it is
// decoded, as every picture is. One of 600 scans, more than a decoder takes, gives no picture
// and is named in the log; a sound one is shown.
TEST_F(MaterialManager, AThumbnailIsJudgedBeforeItIsDecoded)
{
    // The log is captured before the loads, so that the refusal written during one is caught.
    const testsupport::CategoryLog log("lumeno.imageio.decode");
    QTemporaryDir dir;
    testsupport::CraftedJpeg scans;
    scans.width = 64;
    scans.height = 64;
    scans.sampling = { 0x11, 0x11, 0x11 };
    scans.firstScanComponents = 1;
    scans.scans = 600;
    QImage sound(64, 64, QImage::Format_RGB32);
    sound.fill(Qt::darkCyan);
    struct {
        const char* id;
        bool shown;
    } const cases[] = { { "crafted", false }, { "sound", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto item = itemOf(c.id, "c1t1d1", c.id, "Ann", 1);
        // The path is set first because the contents folder and the thumbnail path are asked of
        // the item afterwards.
        item->setPath(dir.filePath(QLatin1String(c.id)));
        ASSERT_TRUE(QDir().mkpath(item->contentsPath()));
        ASSERT_TRUE(c.shown ? sound.save(item->thumbnailPath(), "JPEG")
                            : testsupport::writeFile(item->thumbnailPath(), testsupport::craftedJpeg(scans)));
        const auto proxy = std::make_shared<MaterialCollectionItemProxy>(item);
        proxy->load();
        settle();
        // Both cases check both signs: the crafted file gives no image and a log line, the sound
        // one an image and no such line. The log is searched by the file's own path, so one case
        // cannot pass on the other's message.
        EXPECT_EQ(proxy->image().isNull(), !c.shown);
        EXPECT_EQ(log.naming(item->thumbnailPath()).contains(QLatin1String("scans are more than a decoder takes")), !c.shown)
            << log.naming(item->thumbnailPath()).toStdString();
    }
}

} // namespace
