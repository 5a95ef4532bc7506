// The scan add-on's settings, "Scan.plist" in the user's configuration folder: the zoom
// slider, the sort key and direction, the page edit state (rotations and trimming of the
// scanned files), the save folder and the save dialog's last choices.
#pragma once

#include "pdfutility/settings/PDFSaveSettings.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class ScanAddOnSettings {
public:
    static constexpr int kSortDate = 321;
    static constexpr int kSortKind = 322;
    static constexpr int kSortName = 323;
    static constexpr int kAscending = 325;
    static constexpr int kDescending = 326;

    // Loads the file at `path`; missing or broken values keep their defaults.
    explicit ScanAddOnSettings(QString path);
    static QString defaultPath();

    // False when the file could not be written.
    bool save() const;

    double sliderValue = 1.0;
    int sortKey = kSortName;
    int sortDirection = kAscending;
    // One {"ItemPath", "ItemAngle", "ItemTrimmingRect"} dictionary per edited page.
    QVariantList editState;
    // The Pictures folder until the user saves elsewhere.
    QString saveFolder;
    // The save dialog's choices: one multi-page PDF, searchable, in the default language.
    PDFSaveSettings pdfSettings = defaultPDFSettings();
    static PDFSaveSettings defaultPDFSettings();

private:
    QString m_path;
};
