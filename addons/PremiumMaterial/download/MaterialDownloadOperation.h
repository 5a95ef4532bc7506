// One material download: the description (extended theme information) is fetched first, off
// the window's thread, to learn which material it is; then, on the operation's own thread,
// the archive is fetched, unpacked into the material's folder through the zip library's
// limits, the description stored beside it and the material registered. Both answers are
// capped in length, and every redirect of either must stay on the scheme, host and port of
// its first address.
//
// A journal (".ticket" in the add-on's data folder) names every download between its start
// and its end, so that one cut short by a crash is undone the next time the add-on starts.
// Every failure after the journal entry leaves the disk as it was before the download.
#pragma once

#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include "common/util/GXURLConnectionOperation.h"

#include <QByteArray>

#include <atomic>

class MaterialDownloadOperation : public GXURLConnectionOperation {
public:
    enum Status { kDone = 0, kCancelled = 1, kFailed = 2 };

    static std::shared_ptr<MaterialDownloadOperation> operationWithRequest(const platform::URLRequest& request,
                                                                           IGXURLConnectionOperationDelegate* delegate);
    MaterialDownloadOperation(const platform::URLRequest& request, IGXURLConnectionOperationDelegate* delegate);

    // Fetches and checks the description: 0, -7 (failed or refused) or -3 (already there).
    int canDownloadWithRequest(const platform::URLRequest& descriptionRequest);
    // The two halves of that: the fetch (any thread; a cancel ends it at once) and the check
    // of what it brought (the window's thread).
    void fetchDescription(const platform::URLRequest& descriptionRequest);
    int checkDescription();
    bool isCancelRequested() const { return m_cancelRequested.load(); }

    PremiumMaterialItemPtr material() const;
    void setMaterial(const PremiumMaterialItemPtr& material);
    QByteArray xmlData() const;

    bool preprocess() override;
    bool postprocess() override;
    // Marks the cancel before the transfer stops, so that the end it causes reads as a cancel.
    void cancel() override;

    static bool enterDownloadSection(const PremiumMaterialItemPtr& material);
    static bool leaveDownloadSection(const PremiumMaterialItemPtr& material);
    static void rollbackDownload();
    static QString journalPath();
    // Whether `next` lies on the same scheme, host and port as `site` (default ports filled in).
    static bool isOnTheSite(const QUrl& site, const QUrl& next);
    // Longest description accepted, in bytes.
    static constexpr qint64 kMaximumDescriptionSize = 4 << 20;

protected:
    void connectionDidReceiveResponse(platform::URLConnection* connection, const platform::URLResponse& response) override;
    void connectionDidFailWithError(platform::URLConnection* connection, const platform::URLError& error) override;

private:
    bool undo();

    mutable std::mutex m_fieldLock;
    PremiumMaterialItemPtr m_material;
    QByteArray m_xmlData;
    platform::URLResponse m_descriptionResponse;
    bool m_descriptionFetched = false;
    std::atomic<bool> m_entered { false };
    std::atomic<bool> m_refused { false };
    std::atomic<bool> m_cancelRequested { false };
};
