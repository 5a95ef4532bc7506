/*
 * Saves the calendar's view state to a keyed archive in the user's add-on folder and restores it.
 * Saving runs from save() through write() to encodeWithCoder(), and loading from load() to a
 * second object whose fields are then copied over this one. The encoding and decoding methods must
 * use the same keys, since a value is found again only by its key. Only save() tells the user
 * about a failure.
 */
#include "addons/calendar/model/CalendarViewSettings.h"

#include "addons/calendar/util/CalendarViewAlert.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFile>

LUMENO_REGISTER_CLASS(CalendarViewSettings, platform::Object)

namespace {

// The one class name load() lets the unarchiver accept; it matches the name registered above.
const QString kClassName = QStringLiteral("CalendarViewSettings");

// Spreads a date over three keys formed from the prefix, such as "displayDate.year". decodeDate()
// builds the same names, so the suffixes must change in both.
void encodeDate(platform::KeyedArchiver& coder, const QString& prefix, const CalendarDateComponents& date)
{
    coder.encodeValue(prefix + QLatin1String(".year"), qint64(date.year()));
    coder.encodeValue(prefix + QLatin1String(".month"), qint64(date.month()));
    coder.encodeValue(prefix + QLatin1String(".day"), qint64(date.day()));
}

// A component the archive does not hold stays undefined: reading it as 0 would make a year 0
// that the restore rules take for a real one.
CalendarDateComponents decodeDate(const platform::KeyedUnarchiver& coder, const QString& prefix)
{
    auto part = [&](const char* name) {
        return qint32(coder.decodeInt64(prefix + QLatin1String(name), CalendarDateComponents::kUndefined));
    };
    return CalendarDateComponents(part(".year"), part(".month"), part(".day"));
}

} // namespace

QString CalendarViewSettings::propertyFileDir()
{
    return QDir(GXFolderPath::usersAddOnFolderPath()).filePath(QStringLiteral("Calendar"));
}

QString CalendarViewSettings::propertyFilePath()
{
    return QDir(propertyFileDir()).filePath(QStringLiteral("CalendarSettings.plist"));
}

void CalendarViewSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("displayMode"), qint64(m_displayMode));
    encodeDate(coder, QStringLiteral("displayDate"), m_displayDate);
    encodeDate(coder, QStringLiteral("jumpDate"), m_jumpDate);
    coder.encodeValue(QStringLiteral("sliderValue"), m_sliderValue);
    coder.encodeValue(QStringLiteral("calendarDetailSortTarget"), qint64(m_calendarDetailSortTarget));
    coder.encodeValue(QStringLiteral("calendarDetailSortOrder"), qint64(m_calendarDetailSortOrder));
    coder.encodeValue(QStringLiteral("eventDetailSortTarget"), qint64(m_eventDetailSortTarget));
    coder.encodeValue(QStringLiteral("eventDetailSortOrder"), qint64(m_eventDetailSortOrder));
    coder.encodeValue(QStringLiteral("showEventMode"), qint64(m_showEventMode));
}

// Always answers true: a missing key does not make the restore fail, so an archive without some of
// the fields still loads.
bool CalendarViewSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    m_displayMode = coder.decodeInt(QStringLiteral("displayMode"));
    m_displayDate = decodeDate(coder, QStringLiteral("displayDate"));
    m_jumpDate = decodeDate(coder, QStringLiteral("jumpDate"));
    m_sliderValue = coder.decodeDouble(QStringLiteral("sliderValue"));
    m_calendarDetailSortTarget = coder.decodeInt(QStringLiteral("calendarDetailSortTarget"));
    m_calendarDetailSortOrder = coder.decodeInt(QStringLiteral("calendarDetailSortOrder"));
    m_eventDetailSortTarget = coder.decodeInt(QStringLiteral("eventDetailSortTarget"));
    m_eventDetailSortOrder = coder.decodeInt(QStringLiteral("eventDetailSortOrder"));
    m_showEventMode = coder.decodeInt(QStringLiteral("showEventMode"));
    return true;
}

bool CalendarViewSettings::load()
{
    QFile file(propertyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::unique_ptr<platform::Object> object = platform::KeyedUnarchiver::unarchiveData(file.readAll(), { kClassName });
    // The cast gives null both when nothing was unarchived and when the object is of another
    // class, so one test covers both before any field is overwritten.
    const auto* stored = dynamic_cast<const CalendarViewSettings*>(object.get());
    if (!stored)
        return false;
    *this = *stored;
    return true;
}

bool CalendarViewSettings::write(QString* error) const
{
    // The folder must exist before the file can be written into it, so a failure here ends the
    // save.
    if (!platform::SecureFile::makeFolders(propertyFileDir(), error))
        return false;
    const std::optional<QByteArray> data = platform::KeyedArchiver::archivedData(*this, error);
    // If archiving failed, the && stops before the file is touched, and earlier saved settings
    // stay in place.
    return data && platform::SecureFile::writeAtomically(propertyFilePath(), *data, error);
}

bool CalendarViewSettings::save() const
{
    // No error text is requested, because the alert with its fixed id is what the user sees.
    if (write(nullptr))
        return true;
    CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kSettingsNotSaved);
    return false;
}
