// The choices of a custom scan: colour mode, resolution and file format, offered within what
// the scanner and the asker allow.
#pragma once

#include "addons/scan/scanutility/ScanUtilityOptions.h"
#include "addons/scan/scanutility/ScanUtilityScanner.h"

#include <QDialog>

class QComboBox;

class ScanCustomDialog : public QDialog {
public:
    ScanCustomDialog(platform::ScannerSession& session, const ScanUtilityOptions& options, int defaultDpi,
                     QWidget* parent = nullptr);

    ScanUtilityScanner::Colour colour() const;
    int dpi() const;
    ScanUtilityOptions::Format format() const;

    // The resolutions worth offering within a device's resolution option.
    static QList<int> resolutionsOf(const platform::ScannerOption& option);

private:
    QComboBox* m_colour;
    QComboBox* m_dpi;
    QComboBox* m_format;
};
