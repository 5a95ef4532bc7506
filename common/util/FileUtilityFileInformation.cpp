// FileUtility's file information: the size and date of a file for the information files of the
// template and work-document layers.
#include "common/util/FileUtility.h"

#include "common/image/DCFWrapper.h"
#include "common/util/NSDateUtility.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// An ASCII value of the EXIF directory as text up to its NUL; false when the tag is absent.
bool exifText(void* exif, unsigned tag, QString* text)
{
    DCFWTagEntry entry;
    QByteArray value;
    if (!DCFWrapper::getValueWithTag(exif, tag, &entry, &value) || entry.tag() != tag || entry.type() != 2)
        return false;
    const qsizetype nul = value.indexOf('\0');
    *text = QString::fromLatin1(value.left(nul < 0 ? value.size() : nul));
    return true;
}

// The shooting date text of a JPEG or TIFF file, read through the codec's tag reader:
// DateTimeOriginal when the file has one, usable or not, else DateTimeDigitized.
QString shootingDateText(const QString& path)
{
    void* file = DCFWrapper::openFile(path);
    if (!file)
        return {};
    void* exif = nullptr;
    QString text;
    if (DCFWrapper::tagOpenIFD(file, -1, &exif)) {
        if (!exifText(exif, 0x9003, &text))
            exifText(exif, 0x9004, &text);
        DCFWrapper::tagCloseIFD(exif);
    }
    DCFWrapper::closeFile(file);
    return text;
}

} // namespace

QDateTime FileUtility::dateWithDateString(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0000:00:00 00:00:00"))
        return {};
    // Read in two parts: the whole as a local date-time is invalid for a time that clocks
    // skipped, which keeps its reading taken forward.
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return {};
    return NSDateUtility::localDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd")),
                                        QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")));
}

std::optional<QVariantMap> FileUtility::getFileInformationDictionary(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QVariantMap information;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return information;
    information.insert(QStringLiteral("fileSize"), qint64(st.st_size));
    QDateTime date = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    if (S_ISREG(st.st_mode)) {
        const QDateTime taken = dateWithDateString(shootingDateText(path));
        if (taken.isValid())
            date = taken;
    }
    information.insert(QStringLiteral("fileDateTime"), date);
    return information;
}
