// The few reads of catalog records that every part of the person add-on makes: ids as whole
// numbers, a file's full path, a person's state and name. A record of another kind, or none,
// answers the fallback.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class PersonRecords {
public:
    PersonRecords() = delete;

    // Person states of the catalog.
    static constexpr qint64 kStateUnregistered = 1;
    static constexpr qint64 kStateRegistered = 2;

    static qint64 intOf(const QVariant& value, qint64 fallback = -1);
    // The id of a person, face or file record; -1 for none.
    static qint64 personIdOf(const CorvexObjectPtr& person);
    static qint64 faceIdOf(const CorvexObjectPtr& face);
    static qint64 fileIdOf(const CorvexObjectPtr& file);
    static qint64 personStateOf(const CorvexObjectPtr& person);
    static QString personNameOf(const CorvexObjectPtr& person);
    // The folder path joined with the file name; empty without a file.
    static QString filePathOf(const CorvexObjectPtr& file);
    static QString fileNameOf(const CorvexObjectPtr& file);
    static QString folderPathOf(const CorvexObjectPtr& file);
    // The shooting date's wall-clock reading as the catalog stores it (a GMT date that no zone
    // shifts): what an order by date compares, without a zone lookup per file.
    static QDateTime takenWallClockOf(const CorvexObjectPtr& file);
    static qint64 ratingOf(const CorvexObjectPtr& file);
    // A face's photo as the catalog relates them, without the access check (a file status
    // read) that CORVEXHelper::getFaceFileObject makes.
    static CorvexObjectPtr photoOfFace(const CorvexObjectPtr& face);

    // Ids as the catalog takes them in lists.
    static QVariantList idList(const QList<qint64>& ids);
    // A list of whole numbers (any other element refuses the whole list).
    static std::optional<QList<qint64>> idsOf(const QVariantList& list);
    // "%d" of the id taken as an unsigned 32-bit value, as node keys and group ids are written.
    static QString idString(qint64 id);
};
