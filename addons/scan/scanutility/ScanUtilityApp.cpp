/*
 * Runs one scan from parsed options to an exit code. run opens the scanner, lets the mode pick
 * colour, resolution and format, sets the device up, gathers pages through scanOnce and passes
 * them to finish, which writes them and reports back to the application. Errors travel up as
 * strings and are shown by report. Each step relies on the one before it, so the first failure or
 * refusal by the user ends the run.
 */
#include "addons/scan/scanutility/ScanUtilityApp.h"

#include "addons/scan/scanutility/ScanCustomDialog.h"
#include "addons/scan/scanutility/ScanDriverDialog.h"
#include "addons/scan/scanutility/ScanSettingsDialog.h"
#include "addons/scan/scanutility/ScanUtilityReturn.h"
#include "addons/scan/scanutility/ScanUtilityWriter.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <cstdio>

using Mode = ScanUtilityOptions::Mode;
using Format = ScanUtilityOptions::Format;
using Colour = ScanUtilityScanner::Colour;

ScanUtilityApp::ScanUtilityApp(ScanUtilityOptions options, bool unattended)
    : m_options(std::move(options))
    , m_unattended(unattended)
    , m_settings(ScanUtilitySettings::load())
{
}

// Always prints to stderr, so an unattended run leaves a trace too; the message box blocks until
// it is closed.
void ScanUtilityApp::report(const QString& text) const
{
    std::fprintf(stderr, "KQVUtility: %s\n", text.toLocal8Bit().constData());
    if (!m_unattended)
        QMessageBox::warning(nullptr, QStringLiteral("KQVUtility"), text);
}

// Without a configured device the first one listed is used. Null means failure, with the reason
// left in error by the session calls.
std::unique_ptr<ScanUtilityScanner> ScanUtilityApp::openScanner(QString* error) const
{
    QString device = m_settings.device();
    if (device.isEmpty()) {
        const auto devices = platform::ScannerSession::devices(error);
        if (devices.isEmpty())
            return nullptr;
        device = devices.first().name;
    }
    auto session = platform::ScannerSession::open(device, error);
    return session ? std::make_unique<ScanUtilityScanner>(std::move(session)) : nullptr;
}

// Blocks until the scan is over in both cases. Attended, the scan runs on a worker thread while a
// local event loop serves the window; the worker uses this function's locals by reference, so the
// function must not return before the thread has ended.
bool ScanUtilityApp::scanOnce(ScanUtilityScanner& scanner, QList<QImage>* pages, bool* cancelled,
                              QString* error) const
{
    if (m_unattended) {
        *pages = scanner.scan({}, cancelled, error);
        return !pages->isEmpty();
    }
    // The scan runs on a thread of its own while the progress window stays responsive.
    QProgressDialog progress(QObject::tr("Scanning…"), QObject::tr("Stop"), 0, 0);
    progress.setWindowTitle(QStringLiteral("KQVUtility"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Written by the window's thread and read by the progress callback on the worker, hence
    // atomic.
    std::atomic<bool> stop { false };
    // Two ways to stop: the flag makes the next progress callback return false, and cancel() is
    // called on the scanner straight away, while the worker may still be inside scan.
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        stop.store(true);
        scanner.cancel();
    });
    QPointer<QProgressDialog> shown(&progress);
    QList<QImage> result;
    QString why;
    bool wasCancelled = false;
    QEventLoop loop;
    QThread* worker = QThread::create([&] {
        result = scanner.scan(
            [&](qint64 done, qint64 total) {
                // With an unknown total the bar keeps its 0 to 0 range, which Qt draws as a busy
                // indicator. Otherwise 500 of 2000 gives 50000 / 2000 = 25 percent, computed in 64
                // bits before the cast.
                if (total > 0) {
                    const int percent = int(done * 100 / total);
                    // Widgets may only be touched on their own thread, so the update is queued to
                    // the dialog's thread.
                    QMetaObject::invokeMethod(&progress, [shown, percent] {
                        if (shown) {
                            shown->setMaximum(100);
                            shown->setValue(percent);
                        }
                    });
                }
                return !stop.load();
            },
            &wasCancelled, &why);
    });
    // Connected before the start, so that even a scan that ends at once has its quit queued for
    // the loop, which handles it when exec begins.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.show();
    loop.exec();
    // finished is emitted just before the thread ends. Waiting makes the worker's writes to
    // result, why and wasCancelled visible here and allows the thread object to be deleted.
    worker->wait();
    delete worker;
    *pages = result;
    *cancelled = wasCancelled || stop.load();
    if (error)
        *error = why;
    // A stop counts even if the scan completed before it took effect: the pages are then filled
    // in, but the result is still false.
    return !pages->isEmpty() && !*cancelled;
}

// A dialog or a scan the user cancels ends with kDone, without a message; kFailed follows a
// reported error.
int ScanUtilityApp::run()
{
    if (!m_options.ok()) {
        report(m_options.error());
        return kBadArguments;
    }
    // Handled before openScanner, so the settings can be changed with no scanner connected.
    if (m_options.mode() == Mode::Settings) {
        if (m_unattended)
            return kDone;
        ScanSettingsDialog dialog(m_settings, m_options.functions());
        dialog.exec();
        return kDone;
    }
    QString error;
    std::unique_ptr<ScanUtilityScanner> scanner = openScanner(&error);
    if (!scanner) {
        report(QObject::tr("No scanner can be used: %1").arg(error));
        return kFailed;
    }
    Colour colour = Colour::Colour;
    // Zero means that setUp leaves the resolution alone.
    int dpi = 0;
    Format wanted = Format::JPG;
    switch (m_options.mode()) {
    case Mode::Auto: dpi = m_settings.resolution(QStringLiteral("Auto")); break;
    case Mode::Photo: dpi = m_settings.resolution(QStringLiteral("Photo")); break;
    case Mode::Document:
        colour = Colour::Grey;
        dpi = m_settings.resolution(QStringLiteral("Document"));
        wanted = Format::MPDF;
        break;
    case Mode::Stitch: dpi = m_settings.resolution(QStringLiteral("Stitch")); break;
    case Mode::Custom:
        dpi = m_settings.resolution(QStringLiteral("Custom"));
        if (!m_unattended) {
            ScanCustomDialog dialog(scanner->session(), m_options, dpi);
            if (dialog.exec() != QDialog::Accepted)
                return kDone;
            colour = dialog.colour();
            dpi = dialog.dpi();
            wanted = dialog.format();
        }
        break;
    case Mode::Driver:
        // Keep together with a dpi of 0 makes setUp change nothing, so the values chosen in the
        // driver dialog survive.
        colour = Colour::Keep;
        if (!m_unattended) {
            ScanDriverDialog dialog(scanner->session());
            if (dialog.exec() != QDialog::Accepted)
                return kDone;
        }
        break;
    default: break;
    }
    if (!scanner->setUp(colour, dpi, &error)) {
        report(error);
        return kFailed;
    }
    QList<QImage> pages;
    bool cancelled = false;
    if (!scanOnce(*scanner, &pages, &cancelled, &error)) {
        if (cancelled)
            return kDone;
        report(QObject::tr("The scan failed: %1").arg(error));
        return kFailed;
    }
    if (m_options.mode() == Mode::Stitch) {
        if (!m_unattended
            && QMessageBox::question(nullptr, QStringLiteral("KQVUtility"),
                                     QObject::tr("Place the other half of the original on the scanner."),
                                     QMessageBox::Ok | QMessageBox::Cancel)
                != QMessageBox::Ok)
            return kDone;
        QList<QImage> second;
        if (!scanOnce(*scanner, &second, &cancelled, &error)) {
            if (cancelled)
                return kDone;
            report(QObject::tr("The scan failed: %1").arg(error));
            return kFailed;
        }
        // scanOnce returns true only with at least one page, so first() is valid on both lists.
        // The first scan becomes the left half.
        pages = { ScanUtilityScanner::stitch(pages.first(), second.first()) };
    }
    // The mode's format is only a wish; formatFor swaps it for one the asker allows.
    return finish(pages, m_options.formatFor(wanted));
}

// The order matters: the list names the files actually written, and the application is told only
// once both exist. A failure in a later step returns kFailed but leaves the pages already written
// in place.
int ScanUtilityApp::finish(const QList<QImage>& pages, Format format)
{
    QString error;
    const QStringList written =
        ScanUtilityWriter::writePages(pages, format, m_options.savePath(), ScanUtilityWriter::baseNameNow(), &error);
    if (written.isEmpty()) {
        report(error);
        return kFailed;
    }
    if (!m_options.listPath().isEmpty() && !ScanUtilityWriter::writeList(m_options.listPath(), written, &error)) {
        report(QObject::tr("The list of scanned files cannot be written: %1").arg(error));
        return kFailed;
    }
    const QString back = ScanUtilityReturn::launchOptions(m_options);
    // Without launch options there is nobody to tell, and the run still counts as done.
    if (!back.isEmpty() && !ScanUtilityReturn::deliver(back, &error)) {
        report(QObject::tr("The scanned files are in %1, but the application cannot be told: %2")
                   .arg(m_options.savePath(), error));
        return kFailed;
    }
    return kDone;
}
