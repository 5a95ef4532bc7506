// First values of a new file record, and a file's common information derived from the
// picture itself. Everything is written through the recording setters, so that it stands in
// the change set of the running operation; nothing is stored here.
#include "catalog/db/RegistrationService.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexFileObjectInfoExtension.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/ImageProperties.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/DetailInfoCorvexObject.h"
#include "common/util/NSDateUtility.h"

#include <array>


namespace {

// The text after the last dot, so "a.tar.gz" gives "gz". A name without a dot, or whose only dot
// is its first character (".jpg"), has no extension and gives a null string.
QString extensionOfName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QDateTime dateOfSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

// A null object, or one that is not a file record, reads as 0. That is also the state of a new
// record of a known type, so a caller that must tell them apart has to check the object itself.
qint64 RegistrationService::stateOf(const CorvexObject* object)
{
    const auto* file = dynamic_cast<const CorvexFileObject*>(object);
    qint64 state = 0;
    if (file)
        corvexkey::toInt64(file->fileState(), &state);
    return state;
}

// A valid date from the caller wins, and the file's own times fill the gaps. With no dates given,
// mtime 2000 and ctime 1000, taken and updated come from 2000 and created from 1000. With neither
// a date nor a stat, taken is an invalid date and the other two are null.
RegistrationService::FirstDates RegistrationService::firstDatesOf(const FileStat* fileStat, const QDateTime& takenDateTime,
                                                                   const QDateTime& createDateTime,
                                                                   const QDateTime& updateDateTime)
{
    const QDateTime modified = fileStat ? dateOfSeconds(fileStat->mtime) : QDateTime();
    const QDateTime changed = fileStat ? dateOfSeconds(fileStat->ctime) : QDateTime();
    FirstDates dates;
    // Kept as a plain QDateTime, unlike the other two, because newFileObject still converts it
    // before it goes into the row.
    dates.taken = takenDateTime.isValid() ? takenDateTime : modified;
    QDateTime created = createDateTime;
    // The earlier of the two times: ctime moves when a file is copied or its attributes change,
    // and mtime can be older than that.
    if (!created.isValid() && fileStat)
        created = changed < modified ? changed : modified;
    // An invalid date becomes an empty QVariant; wrapped as it is, it would be a QVariant that
    // still carries a date type.
    dates.created = created.isValid() ? QVariant(created) : QVariant();
    const QDateTime updated = updateDateTime.isValid() ? updateDateTime : modified;
    dates.updated = updated.isValid() ? QVariant(updated) : QVariant();
    return dates;
}

// Meant for a record with nothing to keep: rating and state are overwritten whatever they held.
// newFileObject fills a row with the same values without these setters, so a change to a first
// value here has to be made there too.
void RegistrationService::setFileObject(CorvexFileObject& file, const QString& folderPath, const QString& fileName,
                                 qint32 fileType, const FileStat* fileStat, const QDateTime& takenDateTime,
                                 const QDateTime& createDateTime, const QDateTime& updateDateTime,
                                 UpdateCorvexObjects* updates)
{
    using Ext = CorvexFileObjectExtension;
    Ext::setFileNameEx(file, fileName, updates);
    Ext::setFolderPathEx(file, folderPath, updates);
    Ext::setFileTypeEx(file, QVariant::fromValue(qint64(fileType)), updates);
    Ext::setRatingEx(file, QVariant::fromValue(qint64(0)), updates);
    // The whole 64-bit size: a wrapped size would never match the file again at the next scan.
    Ext::setFileSizeEx(file, QVariant::fromValue(qint64(fileStat ? fileStat->size : 0)), updates);
    const FirstDates dates = firstDatesOf(fileStat, takenDateTime, createDateTime, updateDateTime);
    Ext::setTakenDateTimeEx(file, dates.taken, updates);
    Ext::setCreateDateTimeEx(file, dates.created, updates);
    Ext::setUpdateDateTimeEx(file, dates.updated, updates);
    // A type of 0 or below starts at -10, the state the scan treats as unreadable: unchangedFiles
    // refuses its shortcut for such a record, and baseInfoUpdate may examine it again.
    Ext::setFileStateEx(file, QVariant::fromValue(qint64(fileType > 0 ? 0 : -10)), updates);
}

std::shared_ptr<CorvexFileObject> RegistrationService::newFileObject(const QString& folderPath, const QString& fileName,
                                                                     qint32 fileType, const FileStat* fileStat,
                                                                     corvex::WriteBatch* batch)
{
    // The values setFileObject gives an empty record, in one fill of the new row: a first
    // start makes a hundred thousand of them side by side, and each setter took the row's
    // lock twice and moved a write count all threads share.
    using Row = corvex::CommonBaseTableEntity;
    const FirstDates dates = firstDatesOf(fileStat, QDateTime(), QDateTime(), QDateTime());
    // Only the taken date goes through this conversion; created and updated enter the row as
    // firstDatesOf made them.
    const QDateTime taken = CorvexObjectExtensionUtil::gmtDateFromLocalDate(dates.taken);
    // Indexed by column, so kFileState has to stay the highest column filled here, or the writes
    // below would run past the end. Columns not named stay null.
    std::array<QVariant, Row::kFileState + 1> values;
    values[Row::kTakenDateTime] = taken.isValid() ? QVariant(taken) : QVariant();
    values[Row::kRating] = QVariant::fromValue(qint64(0));
    values[Row::kFileName] = fileName;
    values[Row::kFolderPath] = folderPath;
    values[Row::kFiletype] = QVariant::fromValue(qint64(fileType));
    values[Row::kFilesize] = QVariant::fromValue(qint64(fileStat ? fileStat->size : 0));
    values[Row::kCreateDateTime] = dates.created;
    values[Row::kUpdateDateTime] = dates.updated;
    values[Row::kFileState] = QVariant::fromValue(qint64(fileType > 0 ? 0 : -10));
    auto row = std::make_shared<Row>();
    row->swapValues(values.data(), int(values.size()), batch);
    return std::make_shared<CorvexFileObject>(std::move(row));
}

// Gives an invalid date for anything but a complete, real date and time, which callers take as "no
// date" and fall back from. "2021:07:04 09:05:30" is read; the same text with fractions of a
// second or a zone offset is too long and is refused.
QDateTime RegistrationService::dateWithDateString(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0000:00:00 00:00:00"))
        return QDateTime();
    // "yyyy:MM:dd HH:mm:ss" in ASCII digits, read in place (a regular expression match was a
    // tenth of registering a photo).
    const QString trimmed = text.trimmed();
    // This exact length is what keeps the fixed positions read below, up to index 18, inside the
    // string.
    if (trimmed.size() != 19)
        return QDateTime();
    // Reads a run of digits at a fixed position. Four digits at most are asked for, so the int
    // cannot overflow. Digits of other scripts are refused.
    const auto number = [&trimmed](qsizetype from, qsizetype digits, int* value) {
        *value = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            const char16_t c = trimmed[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + int(c - u'0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // The order matters: each number is set before it is used, and the first mismatch leaves
    // before the values still unset are read.
    if (!number(0, 4, &year) || trimmed[4] != u':' || !number(5, 2, &month) || trimmed[7] != u':' || !number(8, 2, &day)
        || trimmed[10] != u' ' || !number(11, 2, &hour) || trimmed[13] != u':' || !number(14, 2, &minute)
        || trimmed[16] != u':' || !number(17, 2, &second))
        return QDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Digits in the right places can still name no real moment: "2021:02:30 10:00:00" fails on the
    // date, "2021:02:03 24:00:00" on the time.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // A time that the clocks skipped (a daylight-saving gap) is kept, taken forward by the
    // gap, rather than replaced by the file's modification time.
    return NSDateUtility::localDateTime(date, time);
}

// Only "mov" in any case gives 1; an "mp4" gives 0 here, though fileCharacteristic2 puts both in
// one group.
int RegistrationService::fileCharacteristic1(const QString& fileName)
{
    return extensionOfName(fileName).compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// Judged by the extension alone, without opening the file: "IMG.JPEG" gives 1, "scan.tif" 2, and
// an unlisted or missing extension 0.
int RegistrationService::fileCharacteristic2(const QString& fileName)
{
    static const struct {
        const char* ext;
        int value;
    } kTable[] = {{"jpg", 1}, {"jpeg", 1}, {"tif", 2}, {"tiff", 2}, {"png", 3}, {"mov", 4}, {"mp4", 4}, {"pdf", 5}};
    const QString ext = extensionOfName(fileName);
    if (ext.isEmpty())
        return 0;
    for (const auto& e : kTable) {
        if (ext.compare(QLatin1String(e.ext), Qt::CaseInsensitive) == 0)
            return e.value;
    }
    return 0;
}

// Needs only a path and touches no record, so it can run ahead on another thread and its result be
// handed to setFileInfo. For a picture that cannot be decoded the shot date stays invalid.
RegistrationService::PictureRead RegistrationService::readPicture(const QString& path)
{
    PictureRead read;
    read.props = catalogmedia::readImageProperties(path);
    // The local time's offset is a tenth of a record's making: it is found here, off the
    // calling thread.
    if (read.props.decodable) {
        read.shot = dateWithDateString(read.props.dateTimeOriginal);
        // The digitized date counts only where the original one is missing or does not parse.
        if (!read.shot.isValid())
            read.shot = dateWithDateString(read.props.dateTimeDigitized);
    }
    return read;
}

quint32 RegistrationService::setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo,
                                  DetailInfoCorvexObject* detailInfo, bool initFlag, UpdateCorvexObjects* updates)
{
    return setFileInfo(file, fileInfo, detailInfo, initFlag, nullptr, updates);
}

// Fills the information record and completes the file record from it. A picture that cannot be
// decoded returns failure, yet every field is still written, with an empty comment and sizes of 0.
// A null fileInfo is success with nothing written, not even to the file record.
quint32 RegistrationService::setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo,
                                  DetailInfoCorvexObject* detailInfo, bool initFlag, const PictureRead* read,
                                  UpdateCorvexObjects* updates)
{
    if (!fileInfo)
        return kCatalogSuccess;
    // No keywords are stored as null, but no comment as an empty string.
    QVariant keyword;
    QString comment = QStringLiteral("");
    double pixelWidth = 0, pixelHeight = 0;
    bool hasAlpha = false;
    QDateTime exifDate;
    quint32 result = kCatalogSuccess;
    bool imageRead = false;
    if (detailInfo && detailInfo->detailInfoType() == kCorvexImageInfoObjectType) {
        // Declared outside the branch that fills it, because props may refer to it until the end
        // of this block.
        PictureRead readHere;
        if (!read) {
            const QString path = getFilePathWithObject(&file);
            if (!path.isEmpty())
                readHere = readPicture(path);
        }
        const catalogmedia::ImageProperties& props = read ? read->props : readHere.props;
        if (!props.decodable) {
            result = kCatalogFailure;
        } else {
            imageRead = true;
            if (!props.keywords.isEmpty())
                keyword = props.keywords.join(QLatin1Char(','));
            exifDate = read ? read->shot : readHere.shot;
            hasAlpha = props.hasAlpha;
            // Tested for null so that the empty string set above is not replaced by a null one.
            if (!props.userComment.isNull())
                comment = props.userComment;
            // The sizes pass through single precision, as the image properties give them.
            pixelWidth = double(float(props.width));
            // Whole sizes up to 16777216 come through exactly; 16777217 would become 16777216.
            pixelHeight = double(float(props.height));
        }
    }
    using Info = CorvexFileObjectInfoExtension;
    // From here on the writes run whatever the reading gave and whatever initFlag says, so a
    // second call sets author, work name and the counts back to their first values.
    Info::setCommentEx(*fileInfo, comment, updates);
    Info::setKeywordEx(*fileInfo, keyword, updates);
    Info::setPixelWidthEx(*fileInfo, pixelWidth, updates);
    Info::setPixelHeightEx(*fileInfo, pixelHeight, updates);
    // Both characteristics come from the name in the record, which therefore has to be set before
    // this call.
    const QString name = file.fileName().toString();
    Info::setFileCharacteristic1Ex(*fileInfo, QVariant::fromValue(qint64(fileCharacteristic1(name))), updates);
    Info::setFileCharacteristic2Ex(*fileInfo, QVariant::fromValue(qint64(fileCharacteristic2(name))), updates);
    Info::setPrintCountEx(*fileInfo, QVariant::fromValue(qint64(0)), updates);
    Info::setAuthorEx(*fileInfo, QStringLiteral(""), updates);
    Info::setWorkNameEx(*fileInfo, QStringLiteral(""), updates);
    Info::setCopyrightTypeEx(*fileInfo, QVariant::fromValue(qint64(0)), updates);
    Info::setAttributeTypesEx(*fileInfo, QVariant(), updates);
    Info::setBrowseCountEx(*fileInfo, QVariant::fromValue(qint64(0)), updates);

    using Ext = CorvexFileObjectExtension;
    // Without a shot date the record's update date stands in, so that too must be set beforehand.
    // This replaces any taken date the record had.
    Ext::setTakenDateTimeEx(file, exifDate.isValid() ? exifDate : file.updateDateTime().toDateTime(), updates);
    if (initFlag) {
        // A record examined again (its file rewritten on disk) keeps the user's rating.
        if (file.rating().isNull())
            Ext::setRatingEx(file, QVariant::fromValue(qint64(0)), updates);
        // imageRead is needed beside hasAlpha, which is also false when nothing was decoded. Only
        // a decoded picture without alpha gets 20; one with alpha, an undecodable one and any
        // other detail type get 10.
        const bool sense = detailInfo && detailInfo->detailInfoType() == kCorvexImageInfoObjectType && imageRead
            && !hasAlpha;
        Ext::setFileStateEx(file, QVariant::fromValue(qint64(sense ? 20 : 10)), updates);
    }
    return result;
}
