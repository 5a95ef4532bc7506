/*
 * Saves full-size copies of chosen photos into a folder and enters them in the catalog. showWindow
 * closes on Save only once checkSaveFileNames accepts what targetNames built, and doSave then
 * keeps folder and names in members and runs a modal message window. Its worker,
 * messageWindowDoWork, queues the photos for download, and the queue calls back into this object
 * for progress, failures and cancelling. Each queue item carries its photo's index, by which
 * registerDB finds the author, title and licence again. Messages raised during the work go through
 * the main thread, and a lock guards the list of saved paths.
 */
#include "addons/PhotoSharing/view/SaveImageWindowController.h"

#include "addons/PhotoSharing/queue/DownloadQueue.h"
#include "addons/PhotoSharing/view/PhotoSharingUtility.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/ui/FileChooser.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "platform/core/MainThread.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// Name-check flags: name length, invalid name, path length, folder and parent writable,
// existing file writable, a file or folder there.
constexpr quint32 kNameChecks = 894;
// 80 is 0x40 plus 0x10, two of the bits in kNameChecks, so a folder can be checked alone with an
// empty name; checkSaveFileNames answers the same two bits with MSG0004.
constexpr quint32 kFolderChecks = 80;

QString text(const char* key)
{
    return PhotoSharingUtility::localizedStringForKey(QString::fromLatin1(key));
}

} // namespace

SaveImageWindowController::SaveImageWindowController(QList<PhotoInfo> photos, MessageSink messages, int maxConnection,
                                                     int timeout)
    : photoInfoArray(std::move(photos))
    , m_messages(std::move(messages))
    , m_maxConnection(maxConnection)
    , m_timeout(timeout)
    , m_maximumLength(DownloadQueue::kMaximumPictureLength)
{
}

// The extension is dropped because targetNames adds .jpg to a single photo's name: a safe name of
// a.b.jpg is offered as a.b. For any other number of photos the result is a fixed text, which
// targetNames ignores.
QString SaveImageWindowController::defaultFileName() const
{
    if (photoInfoArray.size() != 1)
        return text("UI0030");
    return QFileInfo(PhotoSharingUtility::safeFileNameForURL(photoInfoArray.first().imageURL)).completeBaseName();
}

QStringList SaveImageWindowController::targetNames(const QString& fileName) const
{
    if (photoInfoArray.size() == 1)
        return { FileUtility::swapColonsASlashes(fileName) + QLatin1String(".jpg") };
    // The name checked is the name written, and two photos never share one.
    QStringList names;
    QSet<QString> taken;
    // Name i must stay with photo i, since messageWindowDoWork pairs the two lists by index.
    for (const PhotoInfo& photo : photoInfoArray)
        names.append(PhotoSharingUtility::safeFileNameForURL(photo.imageURL, &taken));
    return names;
}

// Stops at the first name that fails, after telling why, so later names go unchecked. An empty
// list passes.
bool SaveImageWindowController::checkSaveFileNames(const QStringList& names, const QString& folder)
{
    bool overwriteAccepted = false;
    for (const QString& name : names) {
        const quint32 flags = FileUtility::isValidPath(folder, name, kNameChecks);
        if (flags & 0x2) {
            m_messages(QStringLiteral("MSG0024"), text("UI0033"), {});
            return false;
        }
        if (flags & 0x4) {
            m_messages(QStringLiteral("MSG0021"), text("UI0033"), {});
            return false;
        }
        if (flags & 0x8) {
            m_messages(QStringLiteral("MSG0024"), text("UI0033"), {});
            return false;
        }
        // Bit 0x20 counts only together with 0x100: flags of 0x120 are refused here, while 0x100
        // alone goes on to the overwrite question below.
        if ((flags & (0x200 | 0x40 | 0x10)) || ((flags & 0x100) && (flags & 0x20))) {
            m_messages(QStringLiteral("MSG0004"), text("UI0033"), {});
            return false;
        }
        // One yes covers the names that follow, so ten existing files raise one question. An
        // answer other than 1 ends the check as a failure, even if earlier names passed.
        if ((flags & 0x100) && !overwriteAccepted) {
            if (m_messages(QStringLiteral("MSG0018"), text("UI0034"), text("UI0035")) != 1)
                return false;
            overwriteAccepted = true;
        }
    }
    return true;
}

bool SaveImageWindowController::showWindow(QWidget* parent)
{
    QDialog window(parent);
    window.setObjectName(QStringLiteral("SaveImageWindow"));
    window.setWindowTitle(text("UI0054"));
    auto* form = new QFormLayout(&window);
    auto* folderRow = new QHBoxLayout;
    auto* folderField = new QLineEdit(platform::StandardFolders::picturesFolder());
    folderField->setObjectName(QStringLiteral("folderPathText"));
    auto* choose = new QPushButton(text("UI0055"));
    folderRow->addWidget(folderField, 1);
    folderRow->addWidget(choose);
    form->addRow(text("UI0056"), folderRow);
    // The row holds the field and its button: the label names the field.
    if (auto* folderLabel = qobject_cast<QLabel*>(form->labelForField(folderRow)))
        folderLabel->setBuddy(folderField);
    auto* nameField = new QLineEdit(defaultFileName());
    nameField->setObjectName(QStringLiteral("fileNameText"));
    nameField->setEnabled(photoInfoArray.size() == 1);
    form->addRow(text("UI0057"), nameField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    // Save needs a folder without complaints and, for a single photo, a name that isn't empty. The
    // captures by reference hold because the dialog runs modally inside this method.
    const auto update = [&] {
        const bool folderOk = FileUtility::isValidPath(folderField->text(), QString(), kFolderChecks) == 0;
        save->setEnabled(folderOk && (photoInfoArray.size() != 1 || !nameField->text().isEmpty()));
    };
    QObject::connect(folderField, &QLineEdit::textChanged, &window, update);
    QObject::connect(nameField, &QLineEdit::textChanged, &window, update);
    QObject::connect(choose, &QPushButton::clicked, &window, [&] {
        const QString shown = folderField->text();
        const QString chosen = FileChooser::chooseFolder(&window, QString(),
                                                         shown.isEmpty() ? platform::StandardFolders::homeFolder() : shown, true);
        if (!chosen.isEmpty())
            folderField->setText(chosen);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    // A failed check leaves the dialog open, with the folder and name as typed, so that they can
    // be corrected.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, [&] {
        if (checkSaveFileNames(targetNames(nameField->text()), folderField->text()))
            window.accept();
    });
    // The signals fire only on a change, so the button's first state has to be set by hand.
    update();
    if (window.exec() != QDialog::Accepted)
        return false;
    // The names are built again from the same field, and give the list that was just checked.
    doSave(folderField->text(), targetNames(nameField->text()), parent);
    return true;
}

void SaveImageWindowController::doSave(const QString& folder, const QStringList& names, QWidget* parent)
{
    // The worker reads these members, so they are set before the window runs. Clearing the cancel
    // flag keeps an earlier cancelled save from stopping this one.
    m_folder = folder;
    m_names = names;
    m_canceled = false;
    MessageWindowController window;
    window.setParentWindow(parent);
    window.showIndicator(photoInfoArray.size() >= 2);
    window.setIndicatorMinValue(0);
    window.setIndicatorMaxValue(photoInfoArray.size());
    window.setTitle(QString(),
                    photoInfoArray.size() == 1
                        ? text("MSG0012")
                        : text("IDS_PROGRESS_MSG_SAVE2").arg(QStringLiteral("0"), QString::number(photoInfoArray.size())),
                    QString());
    window.runModalWithDelegate(this, std::any());
}

QStringList SaveImageWindowController::savedPathArray() const
{
    std::lock_guard<std::mutex> guard(m_savedLock);
    return m_savedPathArray;
}

void SaveImageWindowController::messageWindowDoWork(MessageWindowController* window, MessageWindowWorkerArgument*)
{
    // The work must not show messages itself, so they are passed to the main thread. The key is
    // captured as a bare pointer, so pass string literals, which outlive the call.
    const auto tell = [this](const char* key) {
        platform::MainThread::run([this, key] { m_messages(QString::fromLatin1(key), text("UI0033"), {}); });
    };
    // The result isn't looked at here: the folder check that follows decides whether the save can
    // go on.
    platform::SecureFile::makeFolders(m_folder);
    if (FileUtility::isValidPath(m_folder, QString(), kFolderChecks) != 0) {
        tell("MSG0004");
        return;
    }
    DownloadQueue queue(this);
    queue.maxConnection = m_maxConnection;
    queue.timeout = m_timeout;
    queue.maximumLength = m_maximumLength;
    // The window travels as a void pointer and downloadComplete casts it back, so both places must
    // name the same type.
    queue.object = QVariant::fromValue(static_cast<void*>(window));
    // The index is stored with the item because the sort below may move it; position in the queue
    // says nothing about which photo it is.
    for (qsizetype i = 0; i < photoInfoArray.size() && i < m_names.size(); ++i) {
        queue.enqueue(std::make_shared<DownloadQueueItem>(photoInfoArray.at(i).imageURL,
                                                          m_folder + QLatin1Char('/') + m_names.at(i),
                                                          QVariant::fromValue(int(i))));
    }
    queue.sortUsingFunction(compare);
    // A run that ends in any other state, such as a cancelled one, registers nothing.
    if (queue.startDownload() != DownloadQueue::kFinished)
        return;
    // Missing photos are told about once, after the run, however many there were; downloadFailed
    // stays silent about them.
    if (queue.hasDownloadedItemsHttpStatus(404))
        tell("MSG0013");
    registerDB(queue);
}

void SaveImageWindowController::messageWindowDidCancel(MessageWindowController*, MessageWindowWorkerArgument*)
{
    // Only a flag is set: the queue learns of it through downloadWillStart and isDownloadCancel.
    m_canceled = true;
}

void SaveImageWindowController::downloadComplete(DownloadQueueItem* item)
{
    {
        std::lock_guard<std::mutex> guard(m_savedLock);
        m_savedPathArray.append(item->filePath);
    }
    auto* window = static_cast<MessageWindowController*>(item->queue->object.value<void*>());
    // A single photo keeps the plain title from doSave, which shows no indicator for it either.
    // With a count of 2 in a queue of 5, the title gets 3 and 5.
    if (window && item->queue->queueSize() > 1) {
        window->setTitle(QString(),
                         text("IDS_PROGRESS_MSG_SAVE2")
                             .arg(QString::number(item->queue->downloadedCount() + 1), QString::number(item->queue->queueSize())),
                         QString());
        window->incrementIndicator();
    }
}

// Answers false for a plain 404, where no other error is set, and true for every other failure.
// Those are told at once, unless keyForHttpLibError gives no key.
bool SaveImageWindowController::downloadFailed(DownloadQueueItem* item)
{
    if (item->errorCode == 0 && item->dwCommunicationStatus == 0 && item->dwHttpStatusCode == 404)
        return false;
    const QString key = PhotoSharingUtility::keyForHttpLibError(item->errorCode, int(item->dwCommunicationStatus),
                                                                int(item->dwHttpStatusCode));
    if (!key.isEmpty())
        platform::MainThread::run([this, key] { m_messages(key, text("UI0033"), {}); });
    return true;
}

// Does nothing when no catalog instance exists yet; it doesn't create one. That return comes
// before the first stop, so each stop of background registering keeps its matching start.
void SaveImageWindowController::registerDB(const DownloadQueue& queue)
{
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog)
        return;
    catalog->stopBackgroundRegistering();
    QStringList paths;
    const QList<DownloadQueue::ItemPtr> saved = queue.downloadedItems();
    for (const DownloadQueue::ItemPtr& item : saved)
        paths.append(item->filePath);
    if (!paths.isEmpty()) {
        catalog->stopBackgroundRegistering();
        // Entries of files just overwritten go first.
        catalog->unregisterFileObjectsFromPaths(paths);
        // The catalog refuses to register without somewhere to put the records.
        OptionalCorvexObjectList files;
        catalog->registerFileObjectsFromPaths(paths, &files);
        catalog->startBackgroundRegistering();
    }
    // Properties are written last, since the entries for these paths were removed and registered
    // anew above. The stored index picks the photo: an item holding 2 takes its details from the
    // third one.
    for (const DownloadQueue::ItemPtr& item : saved) {
        const PhotoInfo& photo = photoInfoArray.at(item->object.toInt());
        catalog->setFileProperties(item->filePath, QString(), QString(), photo.authorName, photo.title, photo.license,
                                   QVariant());
    }
    catalog->startBackgroundRegistering();
}
