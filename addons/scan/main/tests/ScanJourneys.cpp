// Journeys through the scan add-on: the built program and its scanning program on SANE's
// "test" backend, used as a person uses them.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// SANE's "test" backend as the only scanner: a sheet of `widthMm` x `heightMm`.
QString saneConfig(journey::Session& app, double widthMm, double heightMm)
{
    const QString folder = app.folder() + QStringLiteral("/sane");
    QDir().mkpath(folder);
    QFile dll(folder + QStringLiteral("/dll.conf"));
    QFile test(folder + QStringLiteral("/test.conf"));
    if (!dll.open(QIODevice::WriteOnly) || !test.open(QIODevice::WriteOnly))
        throw journey::JourneyError(QStringLiteral("the SANE configuration cannot be written"));
    dll.write("test\n");
    test.write(QStringLiteral("number_of_devices 1\nmode Color\ndepth 8\nresolution 75\ntest-picture \"Color pattern\"\n"
                              "tl_x 0.0\ntl_y 0.0\nbr_x %1\nbr_y %2\n")
                   .arg(widthMm)
                   .arg(heightMm)
                   .toUtf8());
    return folder;
}

} // namespace

// A 100 x 140 mm document scanned at the Document scan's 300 dpi comes back as a PDF whose
// page is 100 x 140 mm, listed among the scanned pages.
LUMENO_JOURNEY(scan, PdfPageSize)
{
    app.setProgramEnvironment(QStringLiteral("SANE_CONFIG_DIR"), saneConfig(app, 100, 140));
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Scan"));
    app.waitForWidget(QStringLiteral("Document"));
    app.screenshot(QStringLiteral("scan-view"));
    app.clickWidget(QStringLiteral("Document"));
    const QString scans = app.picturesFolder() + QStringLiteral("/Lumeno");
    QString pdf;
    app.waitUntil(QStringLiteral("the scanned PDF is listed"), [&] {
        for (const journey::Item& item : app.items(QStringLiteral("oScanList"))) {
            if (item.name.endsWith(QLatin1String(".pdf"))) {
                pdf = scans + QLatin1Char('/') + item.name;
                return true;
            }
        }
        return false;
    }, 120000);
    app.screenshot(QStringLiteral("scanned"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble() / 72 * 25.4, 100.0, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble() / 72 * 25.4, 140.0, 1.0);
}
