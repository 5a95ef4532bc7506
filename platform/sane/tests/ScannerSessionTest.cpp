// Real scans through libsane on its "test" backend: the device is listed, options are set
// within their constraints, colour and grey pages arrive with the size the resolution and the
// area give, a feeder runs dry, and a scan stopped half-way ends as cancelled.
#include "platform/sane/ScannerSession.h"

#include "platform/testsupport/SaneTestConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using platform::ScannerSession;

// Created on first use and never destroyed, so it is still there when SANE is shut down at exit.
// Each test reaches it before its first ScannerSession call, so the configuration is in place when
// SANE starts.
testsupport::SaneTestConfig& config()
{
    static auto* c = new testsupport::SaneTestConfig(QStringLiteral("Color pattern"), 40, 30);
    return *c;
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// Callers therefore have to check the pointer themselves.
std::unique_ptr<ScannerSession> openTest()
{
    EXPECT_TRUE(config().isValid());
    QString error;
    auto session = ScannerSession::open(testsupport::SaneTestConfig::deviceName(), &error);
    EXPECT_TRUE(session) << error.toStdString();
    return session;
}

TEST(ScannerSession, ListsTheTestDeviceOnly)
{
    ASSERT_TRUE(config().isValid());
    QString error;
    const auto devices = ScannerSession::devices(&error);
    // Exactly one device shows that only the test configuration is in use, not the machine's own
    // scanners.
    ASSERT_EQ(devices.size(), 1) << error.toStdString();
    EXPECT_EQ(devices.first().name, QStringLiteral("test:0"));
    EXPECT_FALSE(ScannerSession::open(QStringLiteral("nosuchbackend:0"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ScannerSession, ColourAndGreyPagesHaveTheAreaAtTheResolution)
{
    auto s = openTest();
    ASSERT_TRUE(s);
    struct Case {
        const char* mode;
        double dpi;
        QImage::Format format;
    };
    for (const Case& c : { Case { "Color", 100, QImage::Format_RGB888 }, Case { "Gray", 150, QImage::Format_Grayscale8 } }) {
        SCOPED_TRACE(c.mode);
        QString error;
        ASSERT_TRUE(s->setOption(QStringLiteral("mode"), QString::fromLatin1(c.mode), &error)) << error.toStdString();
        ASSERT_TRUE(s->setOption(QStringLiteral("resolution"), c.dpi, &error)) << error.toStdString();
        QImage page;
        double dpi = 0;
        ASSERT_EQ(s->scanPage(&page, &dpi, &error), ScannerSession::PageResult::Page) << error.toStdString();
        // A finished page leaves the batch open; it is closed before the next round changes the
        // mode and resolution.
        s->endBatch();
        EXPECT_EQ(page.format(), c.format);
        EXPECT_DOUBLE_EQ(dpi, c.dpi);
        // The configured area is 40 by 30 mm. At 100 dpi that is about 157 by 118 pixels, at 150
        // dpi about 236 by 177; two pixels are allowed for rounding.
        EXPECT_NEAR(page.width(), 40 / 25.4 * c.dpi, 2);
        EXPECT_NEAR(page.height(), 30 / 25.4 * c.dpi, 2);
        // Dots per metre are whole numbers, so the way back is not exact: 100 dpi is stored as
        // 3937, which gives 99.9998.
        EXPECT_NEAR(page.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
        // The colour pattern is not one flat colour.
        std::set<QRgb> seen;
        for (int x = 0; x < page.width(); x += 3)
            seen.insert(page.pixel(x, page.height() / 2));
        EXPECT_GT(seen.size(), 3u);
    }
}

TEST(ScannerSession, OptionsStayWithinTheirConstraints)
{
    auto s = openTest();
    ASSERT_TRUE(s);
    QString error;
    EXPECT_FALSE(s->setOption(QStringLiteral("mode"), QStringLiteral("Sepia"), &error));
    // setOption() puts the option's name in front of each reason.
    EXPECT_TRUE(error.contains(QStringLiteral("mode")));
    EXPECT_FALSE(s->setOption(QStringLiteral("no-such-option"), 1, &error));
    // Beyond the range the value is taken to the end of it.
    ASSERT_TRUE(s->setOption(QStringLiteral("resolution"), 1e9, &error)) << error.toStdString();
    const auto r = s->option(QStringLiteral("resolution"));
    EXPECT_EQ(r.constraint, platform::ScannerOption::Range);
    // The value is read back from the device, so this checks what the backend took, not just what
    // was sent.
    EXPECT_DOUBLE_EQ(r.value.toDouble(), r.maximum);
    // "colour" matches nothing here, so the second wish is used, and the answer has the backend's
    // capital letter.
    EXPECT_EQ(s->choiceMatching(QStringLiteral("mode"), { QStringLiteral("colour"), QStringLiteral("color") }),
              QStringLiteral("Color"));
    EXPECT_TRUE(s->choiceMatching(QStringLiteral("mode"), { QStringLiteral("Sepia") }).isEmpty());
    bool sawResolution = false;
    for (const auto& o : s->options())
        sawResolution |= o.name == QStringLiteral("resolution");
    EXPECT_TRUE(sawResolution);
}

TEST(ScannerSession, FeederRunsDryAndAStoppedScanIsCancelled)
{
    auto s = openTest();
    ASSERT_TRUE(s);
    QString error;
    ASSERT_TRUE(s->setOption(QStringLiteral("resolution"), 50, &error));
    const QString feeder = s->choiceMatching(QStringLiteral("source"), { QStringLiteral("Automatic Document Feeder") });
    ASSERT_FALSE(feeder.isEmpty());
    ASSERT_TRUE(s->setOption(QStringLiteral("source"), feeder, &error)) << error.toStdString();
    int pages = 0;
    QImage page;
    ScannerSession::PageResult result;
    // No endBatch() between the pages: it would end the batch, and the loop is meant to empty one
    // feeder load. The null `dpi` is allowed.
    while ((result = s->scanPage(&page, nullptr, &error)) == ScannerSession::PageResult::Page)
        ++pages;
    EXPECT_EQ(result, ScannerSession::PageResult::NoMoreDocuments) << error.toStdString();
    EXPECT_EQ(pages, 10); // the test backend's feeder holds ten sheets
    // Running out of paper has already closed the batch, so the source can be changed straight
    // away.
    ASSERT_TRUE(s->setOption(QStringLiteral("source"), QStringLiteral("Flatbed"), &error));
    // Large enough to take several reads.
    ASSERT_TRUE(s->setOption(QStringLiteral("resolution"), 600, &error));
    int calls = 0;
    // The callback agrees to the first read and refuses the second, so the frame must need at
    // least two. At 600 dpi the area is about 945 by 709 pixels, some 670,000 bytes at one byte
    // each, against reads of at most 262,144.
    EXPECT_EQ(s->scanPage(&page, nullptr, &error, [&](qint64, qint64) { return ++calls < 2; }),
              ScannerSession::PageResult::Cancelled);
    // The next scan starts afresh.
    EXPECT_EQ(s->scanPage(&page, nullptr, &error), ScannerSession::PageResult::Page) << error.toStdString();
}

} // namespace
