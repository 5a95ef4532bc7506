// The time scales that the card and collage work managers give the automatic layouter: the
// slice ranges of the design pages, the slice length spread over the images' dates and its
// breakdown into calendar parts.
#include "addons/cardprint/CardPrintWorkManager.h"
#include "addons/collageprint/CollagePrintWorkManager.h"

#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Range = TimeSliceWorkManager::Range;

// A design page declaring the slices given as attribute lists.
QString design(const QStringList& slices)
{
    // Attributes go in as raw text, so a caller writes the quotes itself. An empty list leaves an
    // empty timesliceList, which the tests use for a page that declares no slices.
    QString body;
    for (const QString& attributes : slices)
        body += QStringLiteral("<tqv:timeslice %1/>").arg(attributes);
    // The tqv prefix is declared on the root because a namespace-aware parser rejects the document
    // without it.
    return QStringLiteral("<wkx xmlns:tqv=\"urn:tqv\"><design><page><tqv:tqvPage><tqv:entry><tqv:order><tqv:timesliceList>%1"
                          "</tqv:timesliceList></tqv:order></tqv:entry></tqv:tqvPage></page></design></wkx>")
        .arg(body);
}

// Keeps the parts in the order sliceAttributes returns them, so a comparison with the result
// checks the order as well as the values. Zero seconds gives an empty text.
QString attributesOf(qint64 seconds)
{
    QStringList parts;
    for (const auto& [name, value] : TimeSliceWorkManager::sliceAttributes(seconds))
        parts.append(name + '=' + value);
    return parts.join(' ');
}

TEST(TimeSlices, RangesPerScaleFromAllPagesOrTheFirst)
{
    // The second page leaves out len, which counts as one slice: 0 up to 1 and 3 up to 4 merge
    // into 0 up to 4. The end is exclusive, and the gap between the pages stays inside the range.
    const QStringList pages { design({ "from=\"0\" len=\"1\"" }), design({ "from=\"3\"" }) };
    const auto card = TimeSliceWorkManager::sliceRanges(pages, TimeSliceWorkManager::Designs::All);
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card.value("").first, 0);
    EXPECT_EQ(card.value("").end, 4);
    // With the first page alone the range is one slice long, although the second page reaches
    // further.
    const auto collage = TimeSliceWorkManager::sliceRanges(pages, TimeSliceWorkManager::Designs::FirstOnly);
    ASSERT_EQ(collage.size(), 1);
    EXPECT_EQ(collage.value("").end - collage.value("").first, 1);

    // Named scales keep their own ranges; "default" in any case is the unnamed one.
    const auto named = TimeSliceWorkManager::sliceRanges(
        { design({ "base=\"month\" from=\"2\" len=\"3\"", "base=\"DEFAULT\" from=\"1\"", "base=\"week\"" }) },
        TimeSliceWorkManager::Designs::All);
    // Month runs from 2 for 3 slices, so it ends at 5. Week gives neither from nor len and ends at
    // 1, as a single slice starting at 0.
    ASSERT_EQ(named.size(), 3);
    EXPECT_EQ(named.value("month").first, 2);
    EXPECT_EQ(named.value("month").end, 5);
    EXPECT_EQ(named.value("").first, 1);
    EXPECT_EQ(named.value("week").end, 1);
    // A page without slices adds no entry at all, not even an unnamed one.
    EXPECT_TRUE(TimeSliceWorkManager::sliceRanges({ design({}) }, TimeSliceWorkManager::Designs::All).isEmpty());
}

TEST(TimeSlices, SliceLengthInCalendarParts)
{
    constexpr qint64 day = 86400;
    struct Case {
        qint64 seconds;
        const char* attributes;
    };
    // Parts are taken from the largest down, with a year of 365 days and a month of 30, and parts
    // that are zero are left out. So 400 days is 365 + 30 + 5, and 648000 seconds is 7 days
    // (604800) plus 12 hours (43200). 59 days stays one month and 29 days, just short of a second
    // month.
    for (const Case& c : { Case { 648000, "day=7 hour=12" }, Case { 400 * day, "year=1 month=1 day=5" },
                           Case { 0, "" }, Case { 365 * day, "year=1" }, Case { 30 * day + 61, "month=1 minute=1 second=1" },
                           Case { 3599, "minute=59 second=59" }, Case { 59 * day, "month=1 day=29" } }) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(attributesOf(c.seconds), QString::fromLatin1(c.attributes));
    }
}

// The one "timescale" of a layout information text: base time and slice attributes.
struct Scale {
    // Base and slice hold the attributes of their dateTime elements as "name=value" texts joined
    // by spaces.
    QString id, base, slice;
};
// Reads the scales back from the finished text in document order. Text that does not parse gives
// an empty list, so the size checks of the callers fail before an entry is read.
QList<Scale> scalesOf(const QString& xml)
{
    QList<Scale> out;
    const auto doc = platform::NSXMLDocument::fromData(xml.toUtf8());
    if (!doc)
        return out;
    auto flat = [](const platform::NSXMLElement* e) {
        QStringList parts;
        for (const auto& a : e->attributes())
            parts.append(a.name + '=' + a.value);
        return parts.join(' ');
    };
    // The list has to sit directly below the root element, whose name does not matter. The path
    // selects elements only, which is what allows the static_cast.
    for (auto* node : platform::XPath::nodesForXPath(doc.get(), "/*/timescaleList/timescale")) {
        const auto* scale = static_cast<const platform::NSXMLElement*>(node);
        out.append({ scale->attribute("id"), flat(scale->firstChildElement("basetime")->firstChildElement("dateTime")),
                     flat(scale->firstChildElement("slice")->firstChildElement("dateTime")) });
    }
    return out;
}

TEST(TimeSlices, ScalesReplaceTheOldOnesAndStartAtTheEarliestImage)
{
    // The old scale is there to be dropped: the size check below would find two if it were kept.
    const QString layout = "<layoutinfo><persons/><timescaleList><timescale id=\"old\"/></timescaleList></layoutinfo>";
    const QDateTime first(QDate(2024, 3, 1), QTime(10, 0));
    const QDateTime last(QDate(2024, 3, 31), QTime(10, 0));
    // Thirty days are 2592000 seconds; over four slices that makes 648000 each, or seven and a
    // half days.
    const auto four = TimeSliceWorkManager::withTimeScales(layout, { { "", Range { 0, 4 } } }, first, last);
    ASSERT_TRUE(four);
    const QList<Scale> scales = scalesOf(*four);
    ASSERT_EQ(scales.size(), 1);
    EXPECT_TRUE(scales[0].id.isNull()) << "the unnamed scale has no id";
    EXPECT_EQ(scales[0].base, "year=2024 month=3 day=1 hour=10 minute=0 second=0");
    EXPECT_EQ(scales[0].slice, "day=7 hour=12");
    EXPECT_TRUE(four->contains("<persons")) << "the rest of the layout information stays";

    // A range that does not start at 0 puts slice "from" of the earliest slice at the first image.
    const auto shifted = TimeSliceWorkManager::withTimeScales(layout, { { "month", Range { 2, 6 } } }, first, last);
    ASSERT_TRUE(shifted);
    const QList<Scale> named = scalesOf(*shifted);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].id, "month");
    EXPECT_EQ(named[0].base, "year=2024 month=2 day=15 hour=10 minute=0 second=0");

    // All taken at the same second: a slice without parts.
    const auto same = TimeSliceWorkManager::withTimeScales(layout, { { "", Range { 0, 3 } } }, first, first);
    ASSERT_TRUE(same);
    EXPECT_EQ(scalesOf(*same).value(0).slice, "");
}

TEST(TimeSlices, WorkManagersReadTheProjectsLayoutInformationAndImageDates)
{
    testsupport::TempHome home;
    const QString project = home.file("project");
    // QFile does not create missing folders, so the work folder has to exist before the file is
    // opened.
    QDir().mkpath(project + "/work");
    const QString layout = "<layoutinfo><persons/></layoutinfo>";
    {
        QFile file(project + "/work/layoutinfo.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(layout.toUtf8());
    }
    QStringList images;
    // The later date comes first, so the managers have to compare the dates and cannot rely on the
    // order of the images.
    for (const QDateTime& when : { QDateTime(QDate(2024, 3, 31), QTime(10, 0)), QDateTime(QDate(2024, 3, 1), QTime(10, 0)) }) {
        QFile file(home.file(QString("shot%1.txt").arg(images.size())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Written out before the time is set; otherwise the buffered byte would reach the file on
        // closing and renew its modification time.
        file.flush();
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        images.append(file.fileName());
    }
    // A path without a file has no date and must not disturb the span of the other two.
    images.append(home.file("gone.jpg"));
    const QStringList pages { design({ "from=\"0\" len=\"1\"" }), design({ "from=\"3\"" }) };

    CardPrintWorkManager card;
    card.setProjectFolderPath(project);
    const auto cardInfo = card.createLayoutInfo(pages, images);
    ASSERT_TRUE(cardInfo);
    EXPECT_EQ(scalesOf(*cardInfo).value(0).slice, "day=7 hour=12") << "four slices over thirty days";

    CollagePrintWorkManager collage;
    collage.setProjectFolderPath(project);
    const auto collageInfo = collage.createLayoutInfo(pages, images);
    ASSERT_TRUE(collageInfo);
    // One slice takes the whole thirty days, which is exactly one month.
    EXPECT_EQ(scalesOf(*collageInfo).value(0).slice, "month=1") << "the first page's one slice";

    // Nothing to spread: the document as it is.
    for (const auto& [designs, shots] : { std::pair { pages, QStringList {} }, std::pair { QStringList {}, images },
                                          std::pair { QStringList { design({}) }, images },
                                          std::pair { pages, QStringList { home.file("gone.jpg") } } }) {
        const auto unchanged = card.createLayoutInfo(designs, shots);
        ASSERT_TRUE(unchanged);
        EXPECT_FALSE(unchanged->contains("timescale"));
    }
}

} // namespace
