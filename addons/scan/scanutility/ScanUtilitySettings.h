// The scanning program's own choices, kept per user in $XDG_CONFIG_HOME/Lumeno/KQVUtility.plist:
// the scanner to use (empty: the first one found) and the resolution of each scan mode.
#pragma once

#include <QMap>
#include <QString>

class ScanUtilitySettings {
public:
    static QString filePath();
    // The stored settings, or the defaults for what is missing or unreadable.
    static ScanUtilitySettings load();
    bool save(QString* error = nullptr) const;

    QString device() const { return m_device; }
    void setDevice(const QString& device) { m_device = device; }
    // Dots per inch of "Auto", "Photo", "Document", "Custom", "Stitch".
    int resolution(const QString& mode) const;
    void setResolution(const QString& mode, int dpi);

private:
    QString m_device;
    QMap<QString, int> m_resolutions;
};
