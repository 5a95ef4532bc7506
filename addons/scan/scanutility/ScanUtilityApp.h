// One run of the scanning program: open the scanner, ask what the mode needs (a custom
// scan's choices, the scanner's own options, the second half of a stitched original), scan
// with a progress window that can stop it, write the pages and the list file, and return
// to the application. Unattended (no display to show windows on) it takes every default and
// asks nothing, which is how the tests run it.
#pragma once

#include "addons/scan/scanutility/ScanUtilityOptions.h"
#include "addons/scan/scanutility/ScanUtilityScanner.h"
#include "addons/scan/scanutility/ScanUtilitySettings.h"

#include <QImage>
#include <QList>

#include <memory>

class ScanUtilityApp {
public:
    // Exit codes.
    static constexpr int kDone = 0;      // scanned and returned, or stopped by the user
    static constexpr int kFailed = 1;
    static constexpr int kBadArguments = 2;

    ScanUtilityApp(ScanUtilityOptions options, bool unattended);
    int run();

private:
    void report(const QString& text) const;
    std::unique_ptr<ScanUtilityScanner> openScanner(QString* error) const;
    // The pages of one scan; false on a failure (`error`) or a stop (`cancelled`).
    bool scanOnce(ScanUtilityScanner& scanner, QList<QImage>* pages, bool* cancelled, QString* error) const;
    int finish(const QList<QImage>& pages, ScanUtilityOptions::Format format);

    ScanUtilityOptions m_options;
    bool m_unattended;
    ScanUtilitySettings m_settings;
};
