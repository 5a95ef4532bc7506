// Real input files for the PDF engines' tests and benchmark: text pages rendered at a
// given resolution (optionally turned and tilted, as a careless scan would be), plain PDFs
// with a known creator, PDFs encrypted by the qpdf program, and damaged PDFs.
// Text drawing needs a QGuiApplication (the offscreen platform will do).
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace pdffixtures {

// Sample lines of ordinary words, easy for text recognition to find.
QStringList sampleLines(int page = 0);

// A white page of `sizeMm` at `dpi` with `lines` in 12-point DejaVu Sans, 8-bit grey.
QImage renderTextPage(const QStringList& lines, int dpi = 300, QSizeF sizeMm = QSizeF(148, 105));

// The page turned clockwise by `quarterTurns` and then tilted by `skewDegrees`
// counter-clockwise, on white, at the same size as the turned page.
QImage turnAndTilt(const QImage& page, int quarterTurns, double skewDegrees);

// A PDF of `pages` pages of `sizePt` (points) holding a line of text each, with the
// creator entry `creator` (none when empty). A `rotate` of 90 sets /Rotate on every page.
bool writePlainPdf(const QString& path, int pages, QSizeF sizePt, const QString& creator, int rotate = 0);

// Runs the qpdf program: with an empty `userPassword` only permissions are protected.
bool encryptPdf(const QString& source, const QString& target, const QString& userPassword,
                const QString& ownerPassword);

// The first `keepBytes` bytes of `source`, as a broken download would leave it.
bool truncateFile(const QString& source, const QString& target, qint64 keepBytes);

// Text of a PDF as pdftotext extracts it; empty when the program fails.
QString pdfText(const QString& path);

} // namespace pdffixtures
