/*
 * Copies the save settings and carries them to and from two stored forms, a variant map and a
 * keyed archive, under one shared set of keys. Each writer must match its reader key for key. A
 * new field has to be added to the copy and to all four storage methods, or its value is lost on
 * the way.
 */
#include "pdfutility/settings/PDFSaveSettings.h"

#include "common/settings/ScanSettings.h"
#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PDFSaveSettings, platform::Object)

namespace {

// These strings are part of the stored data: after a renaming, the value in an older map would be
// read as 0 or false.
const QString kFileKind = QStringLiteral("fileKind");
const QString kTodayDir = QStringLiteral("todayDir");
const QString kSearchablePDF = QStringLiteral("searchablePDF");
const QString kRegCode = QStringLiteral("regCode");
const QString kRotate = QStringLiteral("rotate");
const QString kTiltCorrect = QStringLiteral("tiltCorrect");
const QString kCompressionMode = QStringLiteral("compressionMode");
const QString kJpegCompressionMode = QStringLiteral("jpegCompressionMode");

} // namespace

void PDFSaveSettings::setSettings(const PDFSaveSettings& other)
{
    setFileKind(other.fileKind());
    setTodayDir(other.todayDir());
    setSearchablePDF(other.searchablePDF());
    // A code of -1 is not copied; the default OCR language takes its place, so the copy can differ
    // from its source here.
    setRegCode(other.regCode() == -1 ? ScanSettings::defaultOcrLanguage() : other.regCode());
    setRotate(other.rotate());
    setTiltCorrect(other.tiltCorrect());
    setCompressionMode(other.compressionMode());
    setJpegCompressionMode(other.jpegCompressionMode());
}

QVariantMap PDFSaveSettings::dictToSave() const
{
    return {
        {kFileKind, m_fileKind},
        {kTodayDir, m_todayDir},
        {kSearchablePDF, m_searchablePDF},
        {kRegCode, m_regCode},
        {kRotate, m_rotate},
        {kTiltCorrect, m_tiltCorrect},
        {kCompressionMode, m_compressionMode},
        {kJpegCompressionMode, m_jpegCompressionMode},
    };
}

void PDFSaveSettings::restoreFromDict(const QVariantMap* dict)
{
    if (!dict)
        return;
    // A missing key resets its field, because an invalid QVariant converts to 0 or false: a map
    // holding only fileKind 2 clears the other seven. Only a null map leaves the settings as they
    // were.
    m_fileKind = dict->value(kFileKind).toInt();
    m_todayDir = dict->value(kTodayDir).toBool();
    m_searchablePDF = dict->value(kSearchablePDF).toBool();
    // Taken as stored: a saved -1 comes back as -1 and is replaced only when setSettings copies
    // it.
    m_regCode = dict->value(kRegCode).toInt();
    m_rotate = dict->value(kRotate).toBool();
    m_tiltCorrect = dict->value(kTiltCorrect).toBool();
    m_compressionMode = dict->value(kCompressionMode).toInt();
    m_jpegCompressionMode = dict->value(kJpegCompressionMode).toInt();
}

void PDFSaveSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(kFileKind, m_fileKind);
    coder.encodeValue(kTodayDir, m_todayDir);
    coder.encodeValue(kSearchablePDF, m_searchablePDF);
    coder.encodeValue(kRegCode, m_regCode);
    coder.encodeValue(kRotate, m_rotate);
    coder.encodeValue(kTiltCorrect, m_tiltCorrect);
    coder.encodeValue(kCompressionMode, m_compressionMode);
    coder.encodeValue(kJpegCompressionMode, m_jpegCompressionMode);
}

// Works through the setters, where restoreFromDict assigns the fields directly. The result is
// always true.
bool PDFSaveSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    setFileKind(coder.decodeInt(kFileKind));
    setTodayDir(coder.decodeBool(kTodayDir));
    setSearchablePDF(coder.decodeBool(kSearchablePDF));
    setRegCode(coder.decodeInt(kRegCode));
    setRotate(coder.decodeBool(kRotate));
    setTiltCorrect(coder.decodeBool(kTiltCorrect));
    setCompressionMode(coder.decodeInt(kCompressionMode));
    setJpegCompressionMode(coder.decodeInt(kJpegCompressionMode));
    return true;
}
