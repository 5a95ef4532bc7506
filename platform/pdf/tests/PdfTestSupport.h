// Helpers of the PDF engine tests: page-image records made from QImages and back, whole
// capture jobs in one call, and a look into written files through qpdf.
#pragma once

#include "platform/pdf/DRTIMG.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pdftest {

// A record that owns its pixels.
struct Record {
    std::vector<unsigned char> pixels;
    DRTIMG rec{};
    const DRTIMG* get() const { return &rec; }
};

// From an 8-bit grey image (type 8), a mono image (type 33) or any other (type 136).
Record recordFromImage(const QImage& image, int dpi);
QImage imageFromRecord(const DRTIMG& rec);

struct CaptureJob {
    std::string output;
    bool pdf = true;
    int option = 0x1;
    int mode = 0;
    int language = 2;
    int codePage = 0;
    std::optional<std::string> creator;
    std::string dictionary = "/";
    std::vector<const DRTIMG*> pages;
    std::vector<int> pageOptions;      // option word per page, empty = `option`
    QByteArray thumbnailJpeg;          // given before every page when set
    int discard = 0;
};

// Runs the job's calls in the engine's order; the first failing step's code, else the close's.
int runCapture(const CaptureJob& job);

struct PdfFacts {
    bool opened = false;
    int pages = 0;
    std::vector<int> rotate;      // /Rotate of each page
    std::vector<bool> thumbnail;  // /Thumb present on each page
    std::string creator, producer;
};
PdfFacts inspectPdf(const QString& path);

} // namespace pdftest
