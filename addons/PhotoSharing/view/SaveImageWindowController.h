// Saving full-size copies of chosen photos: a window asks for the folder (and the name when one
// photo is saved) and checks the names; a worker window then downloads the pictures through the
// download queue, tells about photos that are gone, and registers the saved files in the
// catalog with their author, title and licence.
#pragma once

#include "addons/PhotoSharing/model/PhotoInfo.h"
#include "addons/PhotoSharing/queue/DownloadQueueDelegate.h"

#include "common/ui/MessageWindowWorkerArgument.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class DownloadQueue;
class QWidget;

class SaveImageWindowController : public IMessageWindowDelegate, public DownloadQueueDelegate {
public:
    // Shows a message of the add-on's texts; answers the button pressed (1 the default).
    using MessageSink = std::function<int(const QString& key, const QString& defaultButton, const QString& otherButton)>;

    SaveImageWindowController(QList<PhotoInfo> photos, MessageSink messages, int maxConnection, int timeout);

    // The save window; a Save whose names pass the checks runs the save. Answers whether it ran.
    bool showWindow(QWidget* parent);
    // The names the photos are written under in `folder`: for one photo `fileName` + ".jpg"
    // (its "/" and ":" exchanged), else one safe, distinct name per photo from its address.
    QStringList targetNames(const QString& fileName) const;
    // The name checks, with the overwrite question at most once.
    bool checkSaveFileNames(const QStringList& names, const QString& folder);
    // Downloads into `folder` under `names` in a worker window and registers what arrived.
    void doSave(const QString& folder, const QStringList& names, QWidget* parent);

    QStringList savedPathArray() const;
    QString defaultFileName() const;
    // The longest picture written; a longer answer fails the save and is told.
    void setMaximumPictureLength(qint64 bytes) { m_maximumLength = bytes; }

    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    void messageWindowDidCancel(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    bool downloadWillStart(DownloadQueue*, DownloadQueueItem*) override { return !m_canceled; }
    void downloadComplete(DownloadQueueItem* item) override;
    bool downloadFailed(DownloadQueueItem* item) override;
    bool isDownloadCancel() override { return m_canceled; }

private:
    void registerDB(const DownloadQueue& queue);

    QList<PhotoInfo> photoInfoArray;
    MessageSink m_messages;
    int m_maxConnection;
    int m_timeout;
    qint64 m_maximumLength;
    std::atomic<bool> m_canceled { false };
    mutable std::mutex m_savedLock;
    QStringList m_savedPathArray;
    QString m_folder;
    QStringList m_names;
};
