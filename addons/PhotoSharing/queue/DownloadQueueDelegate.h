// What a download batch tells its maker. Calls about one request's end come on that request's
// thread with the queue's lock held: user-interface work must be handed to the main thread.
#pragma once

class DownloadQueue;
class DownloadQueueItem;

class DownloadQueueDelegate {
public:
    virtual ~DownloadQueueDelegate() = default;
    // false skips the item.
    virtual bool downloadWillStart(DownloadQueue*, DownloadQueueItem*) { return true; }
    // The item's file holds the answer of an HTTP 200.
    virtual void downloadComplete(DownloadQueueItem*) { }
    // true aborts the whole batch.
    virtual bool downloadFailed(DownloadQueueItem*) { return false; }
    // Asked while the batch waits; true cancels it.
    virtual bool isDownloadCancel() { return false; }
};
