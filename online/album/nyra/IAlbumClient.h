// The online-album client the downloader drives: four operations, each answering 1 on
// success and 0 on failure (an image that cannot be stored answers why with the codes
// below). An item of the contents list holds "VQLContentInfoType" (2 and 3 are not
// downloaded), "VQLContentInfoImageSize" (bytes) and "VQLContentInfoTitle" (the file name).
//
// Header only.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class IAlbumClient {
public:
    virtual ~IAlbumClient() = default;

    enum Result : unsigned {
        kFailed = 0,
        kOK = 1,
        // The image was far longer than the contents list declared it.
        kImageTooLarge = 2,
        // The volume filled up, or the file could not be written.
        kDiskFull = 3,
        kWriteFailed = 4,
        // The album's contents list is longer than the client takes (getAlbumContentsListNum).
        kListTooLarge = 5,
    };

    virtual unsigned startupWithClientInfo(const QString& clientInfo, const QString& capi0236url,
                                           const QString& capi0251url, const QString& area,
                                           const QString& registerType, const QString& opsVersion, QString* error) = 0;
    virtual unsigned getAlbumContentsListNum(uint32_t* count, const QString& albumID, QString* error) = 0;
    // `available` comes in as the count wanted and goes out as the number of usable entries.
    virtual unsigned getContentsList(QList<QVariantMap>* list, uint32_t* available, uint32_t index, uint32_t count,
                                     QString* error) = 0;
    // Stores the image at `path`, or leaves nothing there.
    virtual unsigned getImageContentFile(const QString& path, uint32_t albumIndex, uint32_t contentsIndex,
                                         QString* error) = 0;
    // Asked (on the thread that runs the operations, from inside one of them) to end the
    // operation under way and fail the ones that follow.
    virtual void cancel() { }
};
