// What the add-on remembers between openings: the thumbnail zoom and the choices last made in
// the save dialog. Stored per user as a keyed archive of this class and the save settings'
// class only; reading never throws and a damaged file reads as no file.
#pragma once

#include "pdfutility/settings/PDFSaveSettings.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <memory>

class PDFEditSettings : public platform::Object, public platform::Archivable {
public:
    // Thumbnail mode, zoom 0 and the save defaults (one PDF of all pages, searchable).
    PDFEditSettings();

    qint32 displayMode() const { return m_displayMode; }
    void setDisplayMode(qint32 mode) { m_displayMode = mode; }
    double zoomSlider() const { return m_zoomSlider; }
    void setZoomSlider(double value) { m_zoomSlider = value; }
    // Null for an archive that held none.
    PDFSaveSettings* PDFSettings() const { return m_pdfSettings.get(); }
    void setPDFSettings(std::unique_ptr<PDFSaveSettings> settings) { m_pdfSettings = std::move(settings); }
    std::unique_ptr<PDFSaveSettings> takePDFSettings() { return std::move(m_pdfSettings); }
    // The save dialog's first values: one PDF of all pages, searchable, middle JPEG quality.
    static std::unique_ptr<PDFSaveSettings> newDefaultSaveSettings();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // The stored values as they are: a missing key gives 0, 0.0 or no save settings.
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    // The settings in the file, or null when there is none or it cannot be read as such.
    static std::unique_ptr<PDFEditSettings> readFromFile(const QString& path);
    bool writeToFile(const QString& path) const;

private:
    qint32 m_displayMode = 1;
    double m_zoomSlider = 0.0;
    std::unique_ptr<PDFSaveSettings> m_pdfSettings;
};
