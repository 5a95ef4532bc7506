#include "platform/imageio/ImageSource.h"
#include "platform/imageio/JpegEighthStream.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

using platform::ImageSource;
using platform::jpegEighthStream;

namespace {

QImage photoLike(int w, int h, bool grey)
{
    QImage image(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Smooth areas, edges and fine texture, so that every band of coefficients is used.
            const int r = (x * 3 + y) % 256, g = ((x / 7) * (y / 5) * 13) % 256, b = (x * y) % 251;
            if (grey)
                image.setPixel(x, y, qRgb(r, r, r));
            else
                image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return grey ? image : image.convertToFormat(QImage::Format_RGB888);
}

struct Writing {
    int sampling = 2;          // horizontal and vertical factor of the first component
    int restartRows = 0;       // restart interval, in rows of blocks
    bool unfinished = false;   // AC bands stop a bit short of their last
};

// Written with libjpeg, as cameras and editors write theirs, for what Qt's writer does not
// choose: sampling, restart intervals, a progression of our own.
QByteArray progressive(const QImage& image, const Writing& how)
{
    jpeg_compress_struct c {};
    jpeg_error_mgr error {};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    const bool grey = image.format() == QImage::Format_Grayscale8;
    c.image_width = JDIMENSION(image.width());
    c.image_height = JDIMENSION(image.height());
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = how.sampling;
    c.restart_in_rows = how.restartRows;
    std::vector<jpeg_scan_info> script;
    if (how.unfinished) {
        script.push_back({ c.num_components, { 0, 1, 2, 3 }, 0, 0, 0, 0 });
        for (int i = 0; i < c.num_components; ++i)
            script.push_back({ 1, { i }, 1, 63, 0, 1 });
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    } else {
        jpeg_simple_progression(&c);
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return data;
}

QImage plainDecode(const QString& path, const QSize& scaled)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setScaledSize(scaled);
    return reader.read();
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

} // namespace

// Real progressive photographs and written ones of other samplings, sizes and restart
// intervals: decoded at an eighth from their DC scans, each is the picture the whole file
// gives at that size, to the last bit.
TEST(JpegEighth, PictureIsTheOneTheWholeFileGives)
{
    QTemporaryDir dir;
    struct Case {
        QString name;
        QByteArray data;
    };
    std::vector<Case> cases;
    for (const char* photo : { "Autumn/contents/images/2560x1600.jpg", "Flow/contents/images/5120x2880.jpg" }) {
        QFile file(QStringLiteral("/usr/share/wallpapers/") + QLatin1String(photo));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "plasma-workspace-wallpapers is missing: " << photo;
        cases.push_back({ QString::fromLatin1(photo).section('/', 0, 0) + ".jpg", file.readAll() });
    }
    cases.push_back({ "444.jpg", progressive(photoLike(1203, 797, false), { 1, 0, false }) });
    cases.push_back({ "420-restarts.jpg", progressive(photoLike(1000, 1000, false), { 2, 1, false }) });
    cases.push_back({ "grey-odd.jpg", progressive(photoLike(999, 333, true), { 1, 3, false }) });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray eighth = jpegEighthStream(c.data);
        ASSERT_FALSE(eighth.isEmpty());
        EXPECT_LT(eighth.size(), c.data.size() / 2);
        const QString path = write(dir, c.name, c.data);
        ASSERT_FALSE(path.isEmpty());
        const auto source = ImageSource::open(path);
        ASSERT_TRUE(source);
        const QSize size = source->size();
        // An eighth exactly, a little less, and what is decoded at a quarter (no stream).
        for (const QSize& scaled : { size / 8, QSize(size.width() * 9 / 80, size.height() * 9 / 80), size / 4 }) {
            const QImage fast = source->decode(scaled);
            const QImage plain = plainDecode(path, scaled);
            ASSERT_FALSE(plain.isNull());
            ASSERT_EQ(fast.size(), plain.size());
            EXPECT_TRUE(fast.convertToFormat(QImage::Format_RGB32) == plain.convertToFormat(QImage::Format_RGB32))
                << scaled.width() << "x" << scaled.height();
        }
    }
}

// Files whose eighth the DC scans do not give, or that are not whole, are left to the reader.
TEST(JpegEighth, OtherFilesAreLeftToTheReader)
{
    const QImage image = photoLike(640, 480, false);
    const QByteArray whole = progressive(image, {});
    ASSERT_FALSE(jpegEighthStream(whole).isEmpty());
    QByteArray baseline;
    {
        QBuffer buffer(&baseline);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPEG", 90));
    }
    QByteArray junkAfterStart = whole;
    junkAfterStart[2] = 'x';
    struct Case {
        const char* what;
        QByteArray data;
    };
    const Case cases[] = {
        { "sequential", baseline },
        // The reader smooths blocks whose AC bits never all came; the AC-less file would not be.
        { "AC bands short of their last bit", progressive(image, { 2, 0, true }) },
        { "cut before its end", whole.left(whole.size() * 2 / 3) },
        { "no end marker", whole.left(whole.size() - 2) },
        { "no marker after the start", junkAfterStart },
        { "empty", QByteArray() },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(jpegEighthStream(c.data).isEmpty()) << c.what;
}
