// Fixture files of the PDF utility's tests: text pages written as image files at a given
// resolution, and a page of a written PDF looked at again (orientation and skew).
#pragma once

#include <QImage>
#include <QString>

namespace pdfutiltest {

// `image` written as PNG (or by the extension) carrying `dpi`.
bool writeImage(const QImage& image, const QString& path, int dpi);
// A text page at 300 dpi, optionally turned clockwise and tilted counter-clockwise.
QImage textPage(int quarterTurns = 0, double tiltDegrees = 0, int page = 0);

struct PageLook {
    bool rendered = false;
    int orientation = -1; // clockwise turn that would make it upright
    double skewDegrees = 99;
    int width = 0;
    int height = 0;
};
// Renders page `page` of a PDF and asks the engine how it lies.
PageLook lookAtPage(const QString& pdf, int page);

} // namespace pdfutiltest
