// One download of a batch: where from, where to, the caller's object and how it ended.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class DownloadQueue;

class DownloadQueueItem {
public:
    DownloadQueueItem(QString url, QString path, QVariant callerObject = {})
        : targetURL(std::move(url))
        , filePath(std::move(path))
        , object(std::move(callerObject))
    {
    }

    bool isRedirect() const
    {
        return dwHttpStatusCode == 301 || dwHttpStatusCode == 302 || dwHttpStatusCode == 303 || dwHttpStatusCode == 307;
    }

    QString targetURL;
    QString filePath;
    QVariant object;
    DownloadQueue* queue = nullptr;
    long errorCode = 0;
    uint32_t dwCommunicationStatus = 0;
    uint32_t dwHttpStatusCode = 0;
    int redirectsFollowed = 0;
};
