/*
 * Each read casts the shared record pointer to the kind it expects, so a null pointer and a record
 * of another kind both end in the fallback. Numbers pass through intOf and text through
 * QVariant::toString, which lets callers skip checks of their own. The list functions convert
 * between plain ids and the variant lists the catalog calls use. Nothing here keeps state or
 * writes.
 */
#include "addons/person/data/PersonRecords.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QDir>

#include <memory>

qint64 PersonRecords::intOf(const QVariant& value, qint64 fallback)
{
    qint64 n = 0;
    // A value that can't be read gives the same answer as a missing record, so -1 from an id read
    // doesn't tell the two apart.
    return corvexkey::toInt64(value, &n) ? n : fallback;
}

qint64 PersonRecords::personIdOf(const CorvexObjectPtr& person)
{
    const auto p = std::dynamic_pointer_cast<CorvexPersonObject>(person);
    return p ? intOf(p->personId()) : -1;
}

qint64 PersonRecords::faceIdOf(const CorvexObjectPtr& face)
{
    const auto f = std::dynamic_pointer_cast<CorvexFaceObject>(face);
    return f ? intOf(f->faceId()) : -1;
}

qint64 PersonRecords::fileIdOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    return f ? intOf(f->fileId()) : -1;
}

qint64 PersonRecords::personStateOf(const CorvexObjectPtr& person)
{
    const auto p = std::dynamic_pointer_cast<CorvexPersonObject>(person);
    return p ? intOf(p->personState()) : -1;
}

QString PersonRecords::personNameOf(const CorvexObjectPtr& person)
{
    const auto p = std::dynamic_pointer_cast<CorvexPersonObject>(person);
    return p ? p->personName().toString() : QString();
}

QString PersonRecords::filePathOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    if (!f)
        return QString();
    const QString folder = f->folderPath().toString();
    const QString name = f->fileName().toString();
    // The name decides: a folder without a file name gives nothing. A name without a folder is
    // returned bare, because QDir takes an empty path as the current directory.
    if (name.isEmpty())
        return QString();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString PersonRecords::fileNameOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    return f ? f->fileName().toString() : QString();
}

QString PersonRecords::folderPathOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    return f ? f->folderPath().toString() : QString();
}

QDateTime PersonRecords::takenWallClockOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    return f ? CorvexObjectExtensionUtil::wallClockFromGmtDate(f->takenDateTime().toDateTime()) : QDateTime();
}

CorvexObjectPtr PersonRecords::photoOfFace(const CorvexObjectPtr& face)
{
    const auto f = std::dynamic_pointer_cast<CorvexFaceObject>(face);
    CorvexObjectPtr file;
    if (f)
        CorvexFaceObjectExtension::getFileObjectEx(*f, &file);
    return file;
}

qint64 PersonRecords::ratingOf(const CorvexObjectPtr& file)
{
    const auto f = std::dynamic_pointer_cast<CorvexFileObject>(file);
    // The fallback is 0 here, not -1, so an unrated file adds nothing when ratings are summed.
    return f ? intOf(f->rating(), 0) : 0;
}

QVariantList PersonRecords::idList(const QList<qint64>& ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (qint64 id : ids)
        list.append(QVariant::fromValue(id));
    return list;
}

std::optional<QList<qint64>> PersonRecords::idsOf(const QVariantList& list)
{
    QList<qint64> ids;
    ids.reserve(list.size());
    for (const QVariant& value : list) {
        qint64 n = 0;
        const int type = value.typeId();
        // The type is tested before the conversion, so a string "12" or a double 3.0 refuses the
        // list. An empty list is accepted and gives an empty result.
        const bool numeric = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::ULongLong;
        if (!numeric || !corvexkey::toInt64(value, &n))
            return std::nullopt;
        ids.append(n);
    }
    return ids;
}

QString PersonRecords::idString(qint64 id)
{
    // The cast keeps the low 32 bits: -1 becomes "4294967295".
    return QString::number(quint32(id));
}
