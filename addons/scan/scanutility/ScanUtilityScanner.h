// One scanner as the scanning program uses it: the colour mode and resolution a scan mode
// asks for, set in the wording of the device's backend, and the pages of one scan (one page
// from a flatbed, every sheet from a feeder). The pages are read on the calling thread;
// cancel() may come from another.
#pragma once

#include "platform/sane/ScannerSession.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class ScanUtilityScanner {
public:
    enum class Colour { Keep, Colour, Grey, BlackAndWhite };

    explicit ScanUtilityScanner(std::unique_ptr<platform::ScannerSession> session);

    platform::ScannerSession& session() { return *m_session; }
    // The colour mode and resolution (0 keeps the device's); false with the reason when the
    // device offers neither wording of the colour mode.
    bool setUp(Colour colour, int dpi, QString* error);
    // Whether the device's current source is a document feeder.
    bool usesFeeder() const;
    // The pages of one scan. `cancelled` tells a stop by cancel() from an error.
    QList<QImage> scan(const platform::ScannerSession::Progress& progress, bool* cancelled, QString* error);
    void cancel() { m_session->cancel(); }

    // Two scans of one large original, side by side on white, tops aligned.
    static QImage stitch(const QImage& left, const QImage& right);

private:
    std::unique_ptr<platform::ScannerSession> m_session;
};
