// FileUtility's file information: the size and date of a file for the information files of the
// template and work-document layers.
#include "common/util/FileUtility.h"

#include "common/util/ExifDates.h"

#include <QFile>

#include <sys/stat.h>

QDateTime FileUtility::dateWithDateString(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0000:00:00 00:00:00"))
        return {};
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid())
        return {};
    date.setTimeSpec(Qt::LocalTime);
    return date;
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
        const exifdates::Dates dates = exifdates::read(path);
        // The original date decides when there is one, usable or not.
        const QString shot = !dates.original.isNull() ? dates.original : dates.digitized;
        const QDateTime taken = dateWithDateString(shot);
        if (taken.isValid())
            date = taken;
    }
    information.insert(QStringLiteral("fileDateTime"), date);
    return information;
}
