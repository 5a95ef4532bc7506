/*
 * Carries the add-on's remembered choices between memory and a property list file. Writing turns
 * the object into a keyed archive through encodeWithCoder and hands that to PropertyList; reading
 * goes the other way, ends in initWithCoder and admits just the two classes named here. The save
 * settings belong to this object until a caller takes them.
 */
#include "addons/pdfedit/PDFEditSettings.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(PDFEditSettings, platform::Object)

namespace {

// These names are the file format: encodeWithCoder and initWithCoder must use the same ones, and
// after a rename an older file reads as if the value were missing.
const QString kDisplayModeKey = QStringLiteral("PDFEdit_DisplayMode");
const QString kZoomSliderKey = QStringLiteral("PDFEdit_ZoomSlider");
const QString kPDFSettingsKey = QStringLiteral("PDFEdit_PDFSettings");

const QStringList& allowedClasses()
{
    static const QStringList classes { QStringLiteral("PDFEditSettings"), QStringLiteral("PDFSaveSettings") };
    return classes;
}

} // namespace

PDFEditSettings::PDFEditSettings()
    : m_pdfSettings(newDefaultSaveSettings())
{
}

std::unique_ptr<PDFSaveSettings> PDFEditSettings::newDefaultSaveSettings()
{
    auto settings = std::make_unique<PDFSaveSettings>();
    settings->setFileKind(5);
    settings->setTodayDir(false);
    settings->setSearchablePDF(true);
    settings->setRegCode(-1);
    settings->setRotate(false);
    settings->setTiltCorrect(false);
    settings->setCompressionMode(0);
    settings->setJpegCompressionMode(1);
    return settings;
}

void PDFEditSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(kDisplayModeKey, m_displayMode);
    coder.encodeValue(kZoomSliderKey, m_zoomSlider);
    coder.encodeObject(kPDFSettingsKey, m_pdfSettings.get());
}

bool PDFEditSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    m_displayMode = coder.decodeInt(kDisplayModeKey);
    m_zoomSlider = coder.decodeDouble(kZoomSliderKey);
    m_pdfSettings = coder.decodeObject<PDFSaveSettings>(kPDFSettingsKey);
    return true;
}

std::unique_ptr<PDFEditSettings> PDFEditSettings::readFromFile(const QString& path)
{
    // An empty path, as when the host gives no data folder, ends here with null, and
    // loadUserSettings then takes its defaults.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    const auto archive = platform::PropertyList::readDictionaryFile(path);
    if (!archive)
        return nullptr;
    return platform::KeyedUnarchiver::unarchiveAs<PDFEditSettings>(*archive, allowedClasses());
}

bool PDFEditSettings::writeToFile(const QString& path) const
{
    const auto archive = platform::KeyedArchiver::archiveObject(*this);
    return archive && platform::PropertyList::writeFile(path, *archive);
}
