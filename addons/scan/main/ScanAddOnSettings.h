// The scan add-on's settings, "Scan.plist" in the user's configuration folder: the zoom
// slider, the sort key and direction, the page edit state (rotations and trimming of the
// scanned files), the save folder and kinds, and whether saved PDFs are searchable.
#pragma once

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
    QString saveFolder;
    // The kinds a save writes: "JPEG", "TIFF", "PNG", "PDF".
    QStringList saveKinds { QStringLiteral("JPEG") };
    // A PDF saved from a scanned picture carries its recognised text.
    bool searchablePDF = false;
    // The recognition language; -1 takes the preferences' one.
    int regCode = -1;

private:
    QString m_path;
};
