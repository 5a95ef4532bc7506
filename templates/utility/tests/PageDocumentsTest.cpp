/*
 * Checks the counts and time slice names read from a layout document, and the rewriting of image
 * references in a set of documents. Both tests start from the same sample layout, written to a
 * temporary folder. The rewriting calls take file paths and return the changed texts, and
 * getUsedImagesPathList takes such texts, so the result of one call is fed to the next to see its
 * effect.
 */
#include "templates/utility/TemplateUtility.h"

#include "platform/testsupport/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two pages of 3 and 2 slots (one without a reference), time slices A, B, A and one without base.
const char kLayout[] = R"x(<wkx xmlns:tqv="urn:s" xmlns:xlink="http://www.w3.org/1999/xlink"><template>
  <page id="P1"><tqv:tqvPage>
    <tqv:entry name="a"><tqv:image xlink:href="/abs/old/a.jpg" angle="0"/><tqv:order><tqv:timesliceList><tqv:timeslice base="A"/></tqv:timesliceList></tqv:order></tqv:entry>
    <tqv:entry name="b"><tqv:image xlink:href="./srcimage/b.jpg"/><tqv:order><tqv:timesliceList><tqv:timeslice base="B"/><tqv:timeslice base="A"/></tqv:timesliceList></tqv:order></tqv:entry>
    <tqv:entry name="c"><tqv:image/></tqv:entry>
  </tqv:tqvPage></page>
  <page id="P2"><tqv:tqvPage>
    <tqv:entry name="d"><tqv:image xlink:href="d.jpg"/><tqv:order><tqv:timesliceList><tqv:timeslice/></tqv:timesliceList></tqv:order></tqv:entry>
    <tqv:entry name="e"><tqv:image xlink:href=""/></tqv:entry>
  </tqv:tqvPage></page>
</template></wkx>)x";

TEST(PageDocuments, PageAndSlotCountsAndTimeSlices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.wkx");
    ASSERT_TRUE(testsupport::writeFile(path, kLayout));
    EXPECT_EQ(TemplateUtility::getTemplatePageCount(path), 2u);
    struct Case {
        quint32 page, slotCount;
    } cases[] = { { 0, 0 }, { 1, 3 }, { 2, 2 }, { 3, 0 } };
    // Pages count from 1, so 0 and 3 lie outside this two-page file and give 0 instead of an
    // error. The slot without a reference counts too, which makes 3 on the first page and 5 in
    // total.
    for (const Case& c : cases)
        EXPECT_EQ(TemplateUtility::getImageSlotCount(path, c.page), c.slotCount) << c.page;
    EXPECT_EQ(TemplateUtility::getAllPageImageSlotCount(path), 5u);
    // The slices appear as A, B, A and one without a base. Each name is listed once, and the
    // missing base becomes an empty string that comes first although it is last in the file.
    EXPECT_EQ(TemplateUtility::getTimeSliceNameList(path), (QStringList { "", "A", "B" }));
    EXPECT_TRUE(TemplateUtility::hasPersonOrTimesliceInfo(path));

    const QString plain = dir.filePath("B.wkx");
    ASSERT_TRUE(testsupport::writeFile(plain, "<wkx><template><page/></template></wkx>"));
    // A file without time slices gives no list, not an empty one.
    EXPECT_FALSE(TemplateUtility::getTimeSliceNameList(plain));
    EXPECT_FALSE(TemplateUtility::hasPersonOrTimesliceInfo(plain));
    const QString missing = dir.filePath("none.wkx");
    EXPECT_EQ(TemplateUtility::getTemplatePageCount(missing), 0u);
    EXPECT_EQ(TemplateUtility::getAllPageImageSlotCount(missing), 0u);
    EXPECT_FALSE(TemplateUtility::getTimeSliceNameList(missing));
}

TEST(PageDocuments, ReferencesMovedAndRenamedOnlyWhenEveryDocumentExists)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wkx"), b = dir.filePath("b.wkx");
    ASSERT_TRUE(testsupport::writeFile(a, kLayout));
    ASSERT_TRUE(testsupport::writeFile(b, kLayout));
    const QByteArray before = testsupport::readFile(a);
    // The missing file stands between two that exist, so the first would already be rewritten if
    // existence were checked one document at a time.
    EXPECT_FALSE(TemplateUtility::updatePathWorkXmlList({ a, dir.filePath("gone.wkx"), b }, "./srcimage", true));
    EXPECT_EQ(testsupport::readFile(a), before) << "nothing touched";

    const auto moved = TemplateUtility::updatePathWorkXmlList({ a, b }, "./srcimage", true);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 2);
    // Moving keeps the last path component and replaces the folder: "/abs/old/a.jpg" becomes
    // "./srcimage/a.jpg", and the bare "d.jpg" gains the folder.
    const auto used = TemplateUtility::getUsedImagesPathList({ moved->at(0) });
    // Empty references stay empty; a slot without one is not listed.
    EXPECT_EQ(used, (QStringList { "./srcimage/a.jpg", "./srcimage/b.jpg", "./srcimage/d.jpg", "" }));
    EXPECT_EQ(TemplateUtility::getUsedImagesPathList({ QString::fromUtf8(testsupport::readFile(b)) }), used) << "saved";

    // A key is the whole reference and its value a bare file name, so the folder stays. The second
    // key differs from its reference in the case of the folder and must change nothing.
    const auto renamed = TemplateUtility::renameFileNameWorkXmlList({ a }, { { "./srcimage/b.jpg", "b2.jpg" },
                                                                               { "./SRCIMAGE/d.jpg", "d2.jpg" } }, false);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(TemplateUtility::getUsedImagesPathList(*renamed),
              (QStringList { "./srcimage/a.jpg", "./srcimage/b2.jpg", "./srcimage/d.jpg", "" }))
        << "keys compare exactly";
    EXPECT_FALSE(TemplateUtility::getUsedImagesPathList({}));
}

} // namespace
