/*
 * Pins down how attribute strings become values and how values are written back, including input
 * that is refused or only partly read. Most tests run a table of cases and name the failing text
 * in the message. The picture tests build their images at run time, apart from one inline PNG, and
 * check two results of bitmapImageRep separately: the return value tells whether the reference was
 * taken as a file, the image whether anything was loaded.
 */
#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/format/WKXReferenceScope.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using F = WKXAttributeFormatter;

TEST(AttributeFormatter, LengthsByUnit)
{
    // Lengths come out in units of 72 to the inch: 10mm is 10 / 25.4 * 72 = 28.346457, and px and
    // bare numbers count one to one. An exponent may precede a unit (1e1mm is 10mm) but must be
    // whole, and 1e39 is refused because it exceeds the float range.
    struct Case {
        const char* text;
        std::optional<float> points;
    } cases[] = {
        { "10mm", 28.346457f }, { "1cm", 28.346457f }, { "2in", 144 }, { "12px", 12 }, { "12", 12 },
        { "-3.5", -3.5f }, { ".5", 0.5f }, { "-.5", -0.5f }, { "12pt", std::nullopt }, { "50%", std::nullopt },
        { "1e3", 1000 }, { "2E3", 2000 }, { "2e+3", 2000 }, { "-.5e-1", -0.05f }, { "1e1mm", 28.346457f },
        { "1e", std::nullopt }, { "e3", std::nullopt }, { "1e3.5", std::nullopt }, { "1e39", std::nullopt },
        { "--1", std::nullopt }, { ".", std::nullopt }, { "", std::nullopt }, { "mm", std::nullopt },
    };
    for (const auto& c : cases) {
        const auto got = F::lengthFromString(QString::fromLatin1(c.text));
        // Has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(got.has_value(), c.points.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.points, 1e-4) << c.text;
        }
    }
    // Opacity has no failure value: unreadable text counts as fully transparent.
    EXPECT_EQ(F::opacityValueFromString(u"bad"), 0.0f);
    EXPECT_EQ(F::stringFromNumber(12.0f), QStringLiteral("12"));
    EXPECT_EQ(F::stringFromNumber(0.5f), QStringLiteral("0.5"));
    // Written numbers read back to the same float.
    const float odd = *F::lengthFromString(u"10mm");
    EXPECT_EQ(*F::numberFromString(F::stringFromNumber(odd)), odd);
}

TEST(AttributeFormatter, ColoursOfTheSubset)
{
    // Alpha is the last pair, so 80 in "#FF000080" gives 128. "none" is a valid colour with alpha
    // 0, unlike "red", which yields no colour at all; callers can tell the two apart.
    struct Case {
        const char* text;
        bool valid;
        int r, g, b, a;
    } cases[] = {
        { "#FF000080", true, 255, 0, 0, 128 },
        { "#FFF", true, 255, 0, 0, 255 },          // one pair only: red
        { "#00ff00", true, 0, 255, 0, 255 },
        { "#ZZ00FF", true, 0, 0, 255, 255 },       // a pair that does not scan stays 0
        { "rgb(255,128,0)", true, 255, 128, 0, 255 },
        { "rgb(400,-3,20)", true, 255, 0, 20, 255 }, // held to full intensity
        { "none", true, 0, 0, 0, 0 },
        { "red", false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto got = F::colorFromString(QString::fromLatin1(c.text));
        ASSERT_EQ(got.has_value(), c.valid) << c.text;
        if (!got)
            continue;
        const QColor rgb = got->toRgb();
        EXPECT_EQ(rgb.red(), c.r) << c.text;
        EXPECT_EQ(rgb.green(), c.g) << c.text;
        EXPECT_EQ(rgb.blue(), c.b) << c.text;
        EXPECT_EQ(rgb.alpha(), c.a) << c.text;
    }
    // Half intensity is 127.5 of 255 and is written as 7F, so the value is cut down and not
    // rounded up to 80.
    EXPECT_EQ(F::stringFromColor(QColor::fromRgbF(0.5, 1, 0)), QStringLiteral("#7FFF00"));
    // The alpha pair, 78 here, is dropped in writing.
    EXPECT_EQ(F::stringFromColor(*F::colorFromString(QStringLiteral("#12345678"))), QStringLiteral("#123456"));
}

TEST(AttributeFormatter, TransformListsComposeInSvgOrder)
{
    // The rightmost transform acts on the point first: scale(2) takes (1, 1) to (2, 2), then the
    // translation gives (12, 22); the other order would give (22, 42). rotate(90, 10, 10) turns
    // the offset (10, 0) from its centre into (0, 10), hence (10, 20). An unknown function is
    // skipped and the rest of the list still applies.
    struct Case {
        const char* text;
        QPointF in, out;
    } cases[] = {
        { "translate(10,20) scale(2)", { 1, 1 }, { 12, 22 } },
        { "rotate(90, 10, 10)", { 20, 10 }, { 10, 20 } },
        { "rotate(90)", { 1, 0 }, { 0, 1 } },
        { "matrix(1,0,0,1,5,6)", { 0, 0 }, { 5, 6 } },
        { "scale(2,3)", { 1, 1 }, { 2, 3 } },
        { "translate(5)", { 0, 0 }, { 5, 0 } },
        { "skewX(45)", { 0, 1 }, { 1, 1 } },
        { "skewY(45)", { 1, 0 }, { 1, 1 } },
        { "bogus(3) translate(1,1)", { 0, 0 }, { 1, 1 } },
        { "", { 3, 4 }, { 3, 4 } },
    };
    for (const auto& c : cases) {
        const QPointF got = F::transformFromString(QString::fromLatin1(c.text)).map(c.in);
        // The tolerance leaves room for rounding in sines and tangents.
        EXPECT_NEAR(got.x(), c.out.x(), 1e-9) << c.text;
        EXPECT_NEAR(got.y(), c.out.y(), 1e-9) << c.text;
    }
    EXPECT_EQ(F::stringFromTransform(QTransform(1, 0, 0, 2, 3, 4)), QStringLiteral("matrix(1,0,0,2,3,4)"));
}

TEST(AttributeFormatter, KeywordsReferencesAndLists)
{
    EXPECT_EQ(F::ruleFromString(u"evenodd"), 1);
    // Keywords are case-sensitive; a spelling that does not match falls back to 0, which is
    // written as nonzero.
    EXPECT_EQ(F::ruleFromString(u"EvenOdd"), 0);
    EXPECT_EQ(F::stringFromRule(0), QStringLiteral("nonzero"));
    EXPECT_EQ(F::unitFromString(u"objectBoundingBox"), 2);
    EXPECT_FALSE(F::stringFromUnit(0));
    EXPECT_EQ(F::hrefFromUri(QStringLiteral("url(#clip1)")), QStringLiteral("#clip1"));
    // Only the url(...) form is taken as a reference.
    EXPECT_FALSE(F::hrefFromUri(QStringLiteral("#clip1")));
    // Three keywords share one code, so the original word cannot be recovered from it.
    for (const char* t : { "left", "start", "justify" })
        EXPECT_EQ(F::textAlignFromString(QString::fromLatin1(t)), 1) << t;
    EXPECT_EQ(F::textWritingModeFromString(u"tb-rl"), 2);
    EXPECT_EQ(F::stringFromWrithingMode(2), QStringLiteral("tb-rl"));
    EXPECT_EQ(F::textEffectFromString(QStringLiteral("outline,shadow")), 3);
    // The space after the comma keeps "outline" from matching, which leaves shadow alone, 2, where
    // both together give 3.
    EXPECT_EQ(F::textEffectFromString(QStringLiteral("shadow, outline")), 2);
    EXPECT_EQ(F::stringFromTextEffect(3), QStringLiteral("outline,shadow"));
    EXPECT_FALSE(F::stringFromTextEffect(0));
    EXPECT_EQ(F::stringArrayFromString(QStringLiteral("'A','B'")), QStringList({ "A", "B" }));
    // With a space after the comma, the second name keeps that space and its opening quote.
    EXPECT_EQ(F::stringArrayFromString(QStringLiteral("'A', 'B'")), QStringList({ "A", " 'B" }));
    EXPECT_EQ(F::stringFromStringArray(QStringList()), QString(""));
    EXPECT_EQ(F::stringFromNumberArray(QList<float>()), QString(""));
    EXPECT_EQ(F::stringFromNumberArray(QList<float>({ 5, 3.5f })), QStringLiteral("5,3.5"));
    EXPECT_EQ(F::rectFromString(QStringLiteral("0 0 100 50")), QRectF(0, 0, 100, 50));
}

// An inline picture whose header declares more than its data holds (a progressive JPEG of
// 10000 x 10000 pixels, within the page's picture cap, over a few hundred bytes) is not
// decoded: libjpeg would keep its whole frame's coefficients and the picture, 700 MB.
TEST(AttributeFormatter, InlinePicturesPastWhatTheyHoldAreNotDecoded)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImageWriter writer(&buffer, "jpeg");
    // Makes the writer emit the progressive frame marker, FF C2, that is searched for below.
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(small));
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc2", 2));
    ASSERT_GT(frame, 0);
    QImage picture;
    // The unaltered picture has to load first; otherwise the null image at the end could come from
    // a broken sample and not from the declared size.
    F::bitmapImageRep(&picture, QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64()));
    EXPECT_EQ(picture.size(), QSize(16, 16));
    // After the two marker bytes come a two-byte length and one byte of precision, so height and
    // width start at offset 5, two bytes each with the high byte first. 0x2710 is 10000.
    jpeg.replace(frame + 5, 4, QByteArray("\x27\x10\x27\x10", 4)); // 10000 x 10000
    QImage declared;
    F::bitmapImageRep(&declared, QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64()));
    EXPECT_TRUE(declared.isNull());
}

TEST(AttributeFormatter, PicturesAreReadOnlyInsideTheScope)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("project/work"));
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("project/work/in.png"))));
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("outside.png"))));
    const QString project = dir.filePath(QStringLiteral("project"));
    // The link lies inside the project but leads outside, so a check of the written path alone
    // would let it through.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside.png")), project + QStringLiteral("/work/link.png")));

    const QString dataURI = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAFklEQVR4nGP4z8AARAxQCkz//w/EDABwqQn3bJ5LvQAAAABJRU5ErkJggg==");
    QImage picture;
    // Inline data needs no scope and is no file.
    EXPECT_FALSE(F::bitmapImageRep(&picture, dataURI));
    EXPECT_EQ(picture.size(), QSize(4, 2));
    QImage none;
    // Data that is no picture still counts as inline: the return stays false and the image stays
    // null.
    EXPECT_FALSE(F::bitmapImageRep(&none, QStringLiteral("data:image/png;base64,AAAA")));
    EXPECT_TRUE(none.isNull());

    // Takes effect by being alive, as it is never passed to the formatter. Relative names start
    // from project/work, while files may come from anywhere under project.
    WKXReferenceScope scope(project + QStringLiteral("/work"), { project });
    // "../../outside.png" climbs from project/work to the folder above project, where the file
    // does exist. The outside cases therefore fail by refusal, and only "missing.png" fails for
    // want of a file.
    struct Case {
        QString reference;
        bool loads;
    } cases[] = {
        { QStringLiteral("in.png"), true },
        { project + QStringLiteral("/work/in.png"), true },
        { QStringLiteral("file://localhost") + project + QStringLiteral("/work/in.png"), true },
        { QStringLiteral("../../outside.png"), false },
        { dir.filePath(QStringLiteral("outside.png")), false },
        { QStringLiteral("file://localhost") + dir.filePath(QStringLiteral("outside.png")), false },
        { QStringLiteral("link.png"), false },
        { QStringLiteral("missing.png"), false },
    };
    for (const auto& c : cases) {
        QImage got;
        // True even for refused and missing files, because the return value speaks of the kind of
        // reference and not of success.
        EXPECT_TRUE(F::bitmapImageRep(&got, c.reference)) << qPrintable(c.reference);
        EXPECT_EQ(!got.isNull(), c.loads) << qPrintable(c.reference);
    }
    // The path is built without the file having to exist.
    EXPECT_EQ(F::getFullPathFromString(QStringLiteral("a/b.png")), project + QStringLiteral("/work/a/b.png"));
}

TEST(AttributeFormatter, WithoutScopeNoFileIsRead)
{
    QTemporaryDir dir;
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The file has to be there, so that the null image below can only come from the absent scope.
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("a.png"))));
    QImage got;
    EXPECT_TRUE(F::bitmapImageRep(&got, dir.filePath(QStringLiteral("a.png"))));
    EXPECT_TRUE(got.isNull());
}

} // namespace
