/*
 * Drives one scanner session: setUp chooses mode and resolution, scan fetches the pages, and
 * stitch joins two images without touching the device. The object owns the session. setUp comes
 * before scan, since its settings apply to the pages that follow.
 */
#include "addons/scan/scanutility/ScanUtilityScanner.h"

#include <sane/saneopts.h>

#include <QPainter>

ScanUtilityScanner::ScanUtilityScanner(std::unique_ptr<platform::ScannerSession> session)
    : m_session(std::move(session))
{
}

// An option the device lacks is skipped without an error, whereas a mode it has but cannot match
// to the wanted colour, or a value it refuses, fails the call.
bool ScanUtilityScanner::setUp(Colour colour, int dpi, QString* error)
{
    const QString mode = QLatin1String(SANE_NAME_SCAN_MODE);
    if (colour != Colour::Keep && m_session->hasOption(mode)) {
        // Backends word their modes differently.
        QStringList wanted;
        switch (colour) {
        case Colour::Colour: wanted = { "Color", "Colour", "RGB", "24bit Color" }; break;
        case Colour::Grey: wanted = { "Gray", "Grey", "Grayscale", "8bit Gray" }; break;
        case Colour::BlackAndWhite: wanted = { "Lineart", "Binary", "Black & White", "Halftone" }; break;
        case Colour::Keep: break;
        }
        const QString choice = m_session->choiceMatching(mode, wanted);
        if (choice.isEmpty()) {
            if (error)
                *error = QStringLiteral("the scanner offers no %1 mode").arg(wanted.first());
            return false;
        }
        if (!m_session->setOption(mode, choice, error))
            return false;
    }
    const QString resolution = QLatin1String(SANE_NAME_SCAN_RESOLUTION);
    if (dpi > 0 && m_session->hasOption(resolution) && !m_session->setOption(resolution, dpi, error))
        return false;
    return true;
}

// Judged by the name of the current source, in any letter case: "ADF Duplex" and "Automatic
// Document Feeder" both match.
bool ScanUtilityScanner::usesFeeder() const
{
    const QString source = m_session->option(QLatin1String(SANE_NAME_SCAN_SOURCE)).value.toString();
    return source.contains(QLatin1String("feeder"), Qt::CaseInsensitive)
        || source.contains(QLatin1String("ADF"), Qt::CaseInsensitive);
}

// A feeder is read until it runs out, so three sheets take four calls to scanPage; any other
// source stops after one page. Cancelling or failing midway discards the pages already read.
// cancelled must not be null.
QList<QImage> ScanUtilityScanner::scan(const platform::ScannerSession::Progress& progress, bool* cancelled,
                                       QString* error)
{
    using Result = platform::ScannerSession::PageResult;
    *cancelled = false;
    QList<QImage> pages;
    const bool feeder = usesFeeder();
    for (;;) {
        QImage page;
        const Result result = m_session->scanPage(&page, nullptr, error, progress);
        if (result == Result::Page) {
            pages.append(page);
            if (feeder)
                continue;
            break;
        }
        // The normal end of a feeder batch; it is an error only when no page came before it.
        if (result == Result::NoMoreDocuments) {
            if (pages.isEmpty() && error)
                *error = QStringLiteral("the document feeder is empty");
            break;
        }
        if (result == Result::Cancelled)
            *cancelled = true;
        // Both ways out of the loop end the batch, so the session is not left in the middle of
        // one.
        m_session->endBatch();
        return {};
    }
    m_session->endBatch();
    return pages;
}

// Places the images side by side, aligned at the top. Widths of 2480 each with heights 3500 and
// 3508 give 4960 by 3508, with 8 white rows under the left half. Null input gives a null image.
QImage ScanUtilityScanner::stitch(const QImage& left, const QImage& right)
{
    if (left.isNull() || right.isNull())
        return {};
    // Grey is kept only if both halves are grey; a single colour half makes the result RGB.
    const bool grey = left.format() == QImage::Format_Grayscale8 && right.format() == QImage::Format_Grayscale8;
    QImage joined(left.width() + right.width(), std::max(left.height(), right.height()),
                  grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (joined.isNull())
        return {};
    // A new QImage holds uninitialised pixels, and the area below the shorter half is never drawn
    // over.
    joined.fill(Qt::white);
    QPainter painter(&joined);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width(), 0, right);
    painter.end();
    // A new image has a default density, so the left half's is copied to keep the physical size
    // right.
    joined.setDotsPerMeterX(left.dotsPerMeterX());
    joined.setDotsPerMeterY(left.dotsPerMeterY());
    return joined;
}
