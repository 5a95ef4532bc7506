// The catalog's files and persons as the proposals see them: the few values the selection,
// the ranking and the family counts read, copied out of the catalog once per run.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct ProposalPhoto {
    qint64 fileId = 0;
    QString path;
    QDateTime takenDateTime;
    int fileType = 0;
    int fileState = 0;
    unsigned rating = 0;
    unsigned printCount = 0;
    unsigned browseCount = 0;
    bool hasSensingData = false;
    // The persons whose faces are on the photo.
    QList<qint64> personIds;

    QString folder() const;
    // State 10 or more, an image, a "jpg" or "jpeg" name.
    bool isTarget() const;
};

struct ProposalPerson {
    qint64 personId = 0;
    int relationshipType = 0;
    QDate birthday;
    int personState = 0;
    QString name;
};

struct ProposalEvent {
    qint64 eventId = 0;
    qint64 eventMasterId = 0;
    QDate start;
    QDate end;
};

struct ProposalEventMaster {
    qint64 eventMasterId = 0;
    QString eventType;
    QString eventSubType;
    QString name;
    QList<qint64> fileIds;
    QList<ProposalEvent> events;
};

using ProposalPhotoList = QList<ProposalPhoto>;
