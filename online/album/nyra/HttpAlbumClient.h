// The album client over the HTTP client plug-in. The album service answers
//   GET <first address>/contents?album=<id>&area=<area>&type=<register type>
// with one line per item, "type<TAB>size<TAB>title", and
//   GET <second address>/image?album=<id>&index=<n>
// with the item's image. Only http and https addresses are taken. An image may be at most a
// little more than twice what the list declared (imageAllowance), and never more than
// kMaximumImageLength: a longer answer is cut off and nothing of it is stored. An image that
// cannot be had says why in words (the service's answer, a redirect, which is never followed,
// a time-out).
#pragma once

#include "online/album/nyra/IAlbumClient.h"
#include "online/interface/IKSQKHTTP.h"

#include <memory>

class HttpAlbumClient : public IAlbumClient {
public:
    static constexpr uint32_t kTimeoutSeconds = 60;

    // Null when the HTTP plug-in cannot be loaded from the application's PlugIns folder. Each
    // request must be over within `timeoutSeconds`.
    static std::unique_ptr<HttpAlbumClient> make(uint32_t timeoutSeconds = kTimeoutSeconds);
    explicit HttpAlbumClient(std::unique_ptr<IKSQKHTTP> http, uint32_t timeoutSeconds = kTimeoutSeconds);

    unsigned startupWithClientInfo(const QString& clientInfo, const QString& capi0236url, const QString& capi0251url,
                                   const QString& area, const QString& registerType, const QString& opsVersion,
                                   QString* error) override;
    unsigned getAlbumContentsListNum(uint32_t* count, const QString& albumID, QString* error) override;
    unsigned getContentsList(QList<QVariantMap>* list, uint32_t* available, uint32_t index, uint32_t count,
                             QString* error) override;
    unsigned getImageContentFile(const QString& path, uint32_t albumIndex, uint32_t contentsIndex,
                                 QString* error) override;
    void cancel() override { m_cancelled = true; }

    static constexpr qint64 kMaximumImageLength = qint64(256) << 20;
    // The most an image declared as `declared` bytes may bring.
    static qint64 imageAllowance(qint64 declared);

private:
    // GETs into `path`; true on a 200 answer. Keeps the window alive (and its Cancel
    // usable) while it waits. `status` receives the request's final status.
    bool fetch(const QString& url, const QString& path, qint64 maximumLength, QString* error,
               HTTPSTATUS* status = nullptr);

    std::unique_ptr<IKSQKHTTP> m_http;
    uint32_t m_timeoutSeconds = kTimeoutSeconds;
    QString m_contentsAddress;
    QString m_imageAddress;
    QString m_area;
    QString m_registerType;
    QString m_albumID;
    QList<QVariantMap> m_items;
    bool m_cancelled = false;
};
