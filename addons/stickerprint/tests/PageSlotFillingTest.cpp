// Whole-page slot filling of the sheet kinds: the page count of a drop into all slots under
// the 400-slot limit, the filled slots, and synchronisation of slots of one picture.
#include "editor/main/PageSlotFilling.h"
#include "editor/model/EditDataKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using Sets = EditDataManagerBase::ObjectSets;

TEST(PageSlotFilling, PagesOfADropUnderTheSlotLimit)
{
    // `existing` holds the slot counts of the sheets already there, `perSheet` that of each sheet
    // to be added. `pages` is the number of sheets the drop fills, so three pictures on five
    // sheets give 3.
    struct Case {
        int pictures;
        QList<int> existing;
        int perSheet;
        quint32 pages;
        bool overLimit;
    };
    // Traced for 120 pictures: the existing sheet has 4 slots and 99 added ones bring 396, so 100
    // sheets reach the 400 slots and 20 pictures stay out.
    for (const Case& c : {
             Case { 30, {}, 16, 25, true },            // 25 x 16 = 400 slots, five pictures left out
             Case { 25, { 16 }, 16, 25, false },       // exactly as many pictures as sheets
             Case { 10, { 4 }, 4, 10, false },
             Case { 120, { 4 }, 4, 100, true },
             Case { 3, { 16, 16, 16, 16, 16 }, 16, 3, false },
             Case { 40, { 1 }, 12, 35, true },         // 1 + 33 x 12 = 397: a 35th sheet passes 400
             Case { 35, { 1 }, 12, 35, true },         // as many pictures as sheets, but past 400 slots
             Case { 34, { 1 }, 12, 34, false },
             Case { 0, { 4 }, 4, 0, false },
         }) {
        SCOPED_TRACE(c.pictures);
        const PageSlotFilling::Plan p = PageSlotFilling::plan(c.pictures, c.existing, c.perSheet);
        EXPECT_EQ(p.pages, c.pages);
        EXPECT_EQ(p.overLimit, c.overLimit);
    }
}

// An image slot with its settings held as strings. Only path and zoom vary, so a test can tell by
// the zoom whose settings a slot ended up with.
QVariantMap slot(const QString& path, const QString& zoom = "1.000000")
{
    return { { kObjectType, 16 }, { kSlotImagePath, path }, { kSlotZoomValue, zoom },
             { kSlotTrimmingValue, "{0, 0}" }, { kSlotRotateAngle, "0" } };
}

QVariantMap page(const QList<std::pair<QString, QVariantMap>>& objects)
{
    // QVariantMap sorts by id, so the order of `objects` survives only in the z-order list.
    QVariantMap map;
    QStringList order;
    for (const auto& [id, object] : objects) {
        map.insert(id, object);
        order.append(id);
    }
    return { { kEditObjects, map }, { kZOrder, order } };
}

QString pathOf(const Sets& sets, const QString& pageId, const QString& id)
{
    // A missing page, object or path also gives an empty string, since each lookup falls back to
    // an invalid QVariant.
    return sets.value(pageId).toMap().value(kEditObjects).toMap().value(id).toMap().value(kSlotImagePath).toString();
}

TEST(PageSlotFilling, OnePicturePerPageInEverySlotUpToTheLimit)
{
    const QVariantMap text { { kObjectType, 32 }, { "textboxData_text", "Hi" } };
    Sets templates;
    QStringList pages;
    // Thirty pages of 16 slots make 480, and there are 31 pictures, so it is the 400-slot limit
    // that ends the filling after page P24.
    for (int i = 0; i < 30; ++i) {
        pages.append(QString("P%1").arg(i));
        QList<std::pair<QString, QVariantMap>> objects;
        for (int s = 0; s < 16; ++s)
            objects.append({ QString("s%1").arg(s), slot("", "2.500000") });
        objects.append({ "t", text });
        templates.insert(pages.last(), page(objects));
    }
    // A page without an object map has nothing to fill; the result must leave it out instead of
    // returning it unchanged.
    templates.insert("Bare", QVariantMap {});
    pages.append("Bare");
    QStringList pictures;
    for (int i = 0; i < 31; ++i)
        pictures.append(QString("/p/%1.jpg").arg(i));
    const Sets filled = PageSlotFilling::fill(templates, pages, pictures);
    EXPECT_EQ(pathOf(filled, "P0", "s0"), "/p/0.jpg");
    EXPECT_EQ(pathOf(filled, "P24", "s15"), "/p/24.jpg") << "the 400th slot";
    EXPECT_EQ(pathOf(filled, "P25", "s0"), "") << "past the limit";
    EXPECT_EQ(filled.value("P3").toMap().value(kEditObjects).toMap().value("s2").toMap().value(kSlotZoomValue),
              "1.000000")
        << "the slot's defaults replace its own";
    EXPECT_EQ(filled.value("P3").toMap().value(kEditObjects).toMap().value("t").toMap(), text);
    EXPECT_FALSE(filled.contains("Bare"));
}

TEST(PageSlotFilling, SlotsOfOnePictureTakeTheFirstOnesSettings)
{
    Sets templates;
    // Slots a and c share a picture, b has one of its own and d is empty, so only c may change,
    // from 2.0 to a's 1.5.
    templates.insert("A", page({ { "a", slot("/x.jpg", "1.500000") }, { "b", slot("/y.jpg", "3.000000") },
                                 { "c", slot("/x.jpg", "2.000000") }, { "d", slot("", "4.000000") } }));
    templates.insert("B", page({ { "e", slot("/x.jpg", "5.000000") } }));
    // The result is set only when some slot had to change, which is why a second run over `synced`
    // below gives none.
    const auto synced = PageSlotFilling::synchronized(templates);
    ASSERT_TRUE(synced);
    const QVariantMap a = synced->value("A").toMap().value(kEditObjects).toMap();
    EXPECT_EQ(a.value("c").toMap().value(kSlotZoomValue), "1.500000");
    EXPECT_EQ(a.value("b").toMap().value(kSlotZoomValue), "3.000000");
    EXPECT_EQ(a.value("d").toMap().value(kSlotZoomValue), "4.000000");
    EXPECT_EQ(synced->value("B"), templates.value("B")) << "pages are not aligned with each other";
    EXPECT_FALSE(PageSlotFilling::synchronized(*synced)) << "nothing left to change";
}

} // namespace
