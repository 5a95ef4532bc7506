/*
 * Turns QImages into the engine's page records and back, drives a capture job from its first
 * setting to the close, and reads facts out of a finished PDF. Records from recordFromImage can be
 * listed in a CaptureJob for runCapture, and inspectPdf looks at the written file through qpdf
 * rather than through the engine that wrote it. Capture failures come back as the engine's own
 * codes, trouble with reading a PDF as `opened` being false.
 */
#include "platform/pdf/tests/PdfTestSupport.h"

#include "platform/pdf/CaptureEngine.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstring>

namespace pdftest {

Record recordFromImage(const QImage& image, int dpi)
{
    Record r;
    const int w = image.width(), h = image.height();
    DRTIMG& rec = r.rec;
    rec.width = w;
    rec.height = h;
    rec.xResolution = dpi;
    rec.yResolution = dpi;
    if (image.format() == QImage::Format_Grayscale8) {
        rec.pixelType = DRTIMG_PIXEL_GRAY8;
        // Rows are padded to an even number of bytes: 5 grey pixels take (5 + 1) & ~1 = 6. The
        // buffer starts zeroed, so the padding is 0.
        rec.rowBytes = (w + 1) & ~1;
        r.pixels.assign(std::size_t(rec.rowBytes) * h, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(r.pixels.data() + std::size_t(y) * rec.rowBytes, image.constScanLine(y), std::size_t(w));
    } else if (image.format() == QImage::Format_Mono) {
        rec.pixelType = DRTIMG_PIXEL_MONO1;
        // 17 pixels need 3 bytes, padded to 4. A set bit is black and the leftmost pixel is the
        // top bit; pixel() goes through the colour table, so its order of black and white does not
        // matter.
        rec.rowBytes = ((w + 7) / 8 + 1) & ~1;
        r.pixels.assign(std::size_t(rec.rowBytes) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    r.pixels[std::size_t(y) * rec.rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    } else {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        rec.pixelType = DRTIMG_PIXEL_BGR24;
        rec.rowBytes = (3 * w + 1) & ~1;
        r.pixels.assign(std::size_t(rec.rowBytes) * h, 0);
        for (int y = 0; y < h; ++y) {
            const uchar* s = rgb.constScanLine(y);
            unsigned char* d = r.pixels.data() + std::size_t(y) * rec.rowBytes;
            for (int x = 0; x < w; ++x) {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
    }
    // Set once the vector has its final buffer. Returning the record keeps that buffer, so the
    // pointer stays valid; a copied Record would still point into the original's pixels.
    rec.data = r.pixels.data();
    return r;
}

QImage imageFromRecord(const DRTIMG& rec)
{
    QImage out(rec.width, rec.height, QImage::Format_RGB32);
    for (int y = 0; y < rec.height; ++y) {
        const unsigned char* s = rec.data + std::size_t(y) * rec.rowBytes;
        for (int x = 0; x < rec.width; ++x) {
            QRgb c;
            if (rec.pixelType == DRTIMG_PIXEL_GRAY8)
                c = qRgb(s[x], s[x], s[x]);
            else if (rec.pixelType == DRTIMG_PIXEL_MONO1)
                c = (s[x / 8] & (0x80 >> (x % 8))) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            else
                c = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
            out.setPixel(x, y, c);
        }
    }
    return out;
}

int runCapture(const CaptureJob& job)
{
    if (int r = DRFC_changepath(job.dictionary.c_str()); r != 0)
        return r;
    if (int r = DRFC_exmodeset(job.mode, job.language, job.codePage); r != 0)
        return r;
    const DRFCSUBMODE0 b0;
    const DRFCSUBMODE30 b30;
    if (int r = DRFC_submodeset(DRFC_SUBMODE_0, &b0); r != 0)
        return r;
    if (int r = DRFC_submodeset(DRFC_SUBMODE_30, &b30); r != 0)
        return r;
    if (int r = DRFC_exopen(job.output.c_str(), job.option, 0); r != 0)
        return r;
    // From here on an output is open, so a failing step closes it first and still returns its own
    // code, not the close's.
    auto fail = [](int r) {
        DRFC_exclose(0);
        return r;
    };
    if (job.pdf) {
        const DRFCSUBMODE150 b150;
        if (int r = DRFC_submodeset(DRFC_SUBMODE_150, &b150); r != 0)
            return fail(r);
        if (job.creator)
            if (int r = DRFC_PDFcreator(job.creator->c_str(), "Lumeno"); r != 0)
                return fail(r);
    }
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        if (!job.thumbnailJpeg.isEmpty()) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(job.thumbnailJpeg.constData());
            if (int r = DRFC_PDFthumbnail(bytes, int32_t(job.thumbnailJpeg.size()), 106, 75, 1, 1); r != 0)
                return fail(r);
        }
        // Pages past the end of pageOptions take the job's option: with three pages and one entry,
        // the second and third do.
        DRFC_changeoption(i < job.pageOptions.size() ? job.pageOptions[i] : job.option);
        if (int r = DRFC_spmake(job.pages[i], 0); r != 0)
            return fail(r);
    }
    return DRFC_exclose(job.discard);
}

PdfFacts inspectPdf(const QString& path)
{
    PdfFacts facts;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.toStdString().c_str());
        facts.opened = true;
        // /Rotate may stand on a parent node of the page tree; pushing it down makes it visible in
        // the page's own dictionary. A page without one counts as 0.
        pdf.pushInheritedAttributesToPage();
        for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            auto obj = page.getObjectHandle();
            auto rotate = obj.getKey("/Rotate");
            facts.rotate.push_back(rotate.isInteger() ? int(rotate.getIntValue()) : 0);
            facts.thumbnail.push_back(obj.getKey("/Thumb").isStream());
        }
        facts.pages = int(facts.rotate.size());
        auto info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary()) {
            if (info.getKey("/Creator").isString())
                facts.creator = info.getKey("/Creator").getUTF8Value();
            if (info.getKey("/Producer").isString())
                facts.producer = info.getKey("/Producer").getUTF8Value();
        }
    } catch (const std::exception&) {
        // Also reached when a later step throws, so `opened` stays true only if the whole look
        // succeeded.
        facts.opened = false;
    }
    return facts;
}

} // namespace pdftest
