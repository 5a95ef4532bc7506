// The user's last choices in the PDF save dialog. The scan and PDF edit add-ons keep one
// each inside their own settings archives; the dialog works on a copy and hands it back.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QVariantMap>

class PDFSaveSettings : public platform::Object, public platform::Archivable {
public:
    PDFSaveSettings() = default;

    int fileKind() const { return m_fileKind; }
    void setFileKind(int value) { m_fileKind = value; }
    bool todayDir() const { return m_todayDir; }
    void setTodayDir(bool value) { m_todayDir = value; }
    bool searchablePDF() const { return m_searchablePDF; }
    void setSearchablePDF(bool value) { m_searchablePDF = value; }
    // An OCR language code of the scan settings; -1 = the default language.
    int regCode() const { return m_regCode; }
    void setRegCode(int value) { m_regCode = value; }
    bool rotate() const { return m_rotate; }
    void setRotate(bool value) { m_rotate = value; }
    bool tiltCorrect() const { return m_tiltCorrect; }
    void setTiltCorrect(bool value) { m_tiltCorrect = value; }
    // 0 normal, 1 high compression.
    int compressionMode() const { return m_compressionMode; }
    void setCompressionMode(int value) { m_compressionMode = value; }
    // Index 0, 1 or 2 of the JPEG quality choice.
    int jpegCompressionMode() const { return m_jpegCompressionMode; }
    void setJpegCompressionMode(int value) { m_jpegCompressionMode = value; }

    // Copies every field; a `regCode` of -1 becomes the default recognition language.
    void setSettings(const PDFSaveSettings& other);
    QVariantMap dictToSave() const;
    // Sets the fields from the dictionary as they stand (no -1 rule).
    void restoreFromDict(const QVariantMap* dict);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

private:
    int m_fileKind = 0;
    bool m_todayDir = false;
    bool m_searchablePDF = false;
    int m_regCode = 0;
    bool m_rotate = false;
    bool m_tiltCorrect = false;
    int m_compressionMode = 0;
    int m_jpegCompressionMode = 0;
};
