// How the add-on view takes photos into its project: each photo copied into work/srcimage
// under a new random name (the slots, pages and the material list refer only to the copies),
// recorded in the project's information files and shown in the material list; drops of
// photos from the navigation tree and the desktop.
#include "editor/view/EditViewBase.h"

#include "common/launch/AnalyzeOption.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/MessageWindowController.h"
#include "common/ui/UiText.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXDragPayload.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditInformationDialogController.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/IScanRequester.h"
#include "templates/utility/TemplateUtility.h"

#include "platform/core/MainThread.h"
#include "platform/imageio/PictureReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSet>
#include <QThread>
#include <QPointer>
#include <QTimer>

namespace {

// Loads a text in the user's language. Without a main object or a resource selector the key itself
// is returned, so a message box still shows something, for example "FailedToLoad".
QString text(PrintMainBase* main, const QString& key)
{
    const auto selector = main ? main->resSelector() : nullptr;
    return selector ? selector->loadLocalizedString(key) : key;
}

// Looks at the last part of the path only: ".a.jpg" is hidden, while "b.jpg" inside a folder named
// ".old" is not. A bare "." is too short to count.
bool isHiddenName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() >= 2 && name.startsWith(QLatin1Char('.'));
}

// The quoted names of the files among `paths` that a project cannot take, when one of them is
// neither a movie nor a PDF (the kinds the library shows beside photos, which have their own
// note); empty otherwise.
QStringList refusedNonLibraryFiles(const QStringList& paths)
{
    constexpr qsizetype kNamed = 10;
    QStringList refused;
    bool other = false;
    // The loop runs to the end even after an unknown kind is found, because the result names the
    // refused movies and PDFs too. With "a.mov" and "b.docx" both are named; with "a.mov" alone
    // the result is empty and the caller shows its movie and PDF dialog instead.
    for (const QString& path : paths) {
        if (CommonEditHelper::isSupportedFileType(path))
            continue;
        const int kind = FileUtility::supprtFileTypeOf(path);
        other = other || (kind != FileUtility::kFileKindMovie && kind != FileUtility::kFileKindPDF);
        refused.append(QStringLiteral("“%1”").arg(QFileInfo(path).fileName()));
    }
    if (!other)
        return {};
    // Keeps the message box readable: twelve refused files give ten names followed by one "…".
    if (refused.size() > kNamed)
        refused = refused.mid(0, kNamed) << QStringLiteral("…");
    return refused;
}

} // namespace

StatusCode EditViewBase::addImages(const QStringList& paths)
{
    return addImagesToWorkshop(paths, nullptr);
}

void EditViewBase::showMaterialLimitMessage()
{
    MessageUtility::showMessage(text(m_printMain, QStringLiteral("MaterialListOverThousandMessage")).arg(kMaxMaterialCount),
                                text(m_printMain, QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                MessageUtility::kIconWarning, nullptr);
}

// Checks the batch, copies it through evCopyImages and cleans up afterwards. The checks run from
// cheap to costly, and each one that fails stops the call before the first file is written.
StatusCode EditViewBase::addImagesToWorkshop(const QStringList& paths, QStringList* addedImages)
{
    QStringList copied;
    StatusCode result = kStatusOK;
    // An empty path stands for "no project open". It is tested again before the clean-up, so a
    // call without a project deletes nothing.
    const QString srcimage = m_pjManager && !m_pjManager->currentIdentifier().isEmpty()
        ? m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()
        : QString();
    const QString ok = text(m_printMain, QStringLiteral("CommonEdit_00110"));
    // The steps sit in a lambda called on the spot, so that a return from any of them still
    // reaches the clean-up, the output list and the flag reset below.
    [&] {
        if (srcimage.isEmpty()) {
            result = kStatusNoProject;
            return;
        }
        // The count comes from the files in the folder, not from the records, so a photo that is
        // not recorded yet uses up the limit as well.
        qsizetype existing = 0;
        for (const QString& name : QDir(srcimage).entryList(QDir::Files | QDir::NoDotAndDotDot))
            existing += CommonEditHelper::isSupportedFileType(name) ? 1 : 0;
        QStringList supported;
        for (const QString& path : paths)
            if (CommonEditHelper::isSupportedFileType(path))
                supported.append(path);
        // The batch is taken whole or refused whole. With 990 photos present, 10 more make exactly
        // 1000 and pass, while 11 more are all refused. Unsupported files do not count.
        if (supported.size() + existing > kMaxMaterialCount) {
            showMaterialLimitMessage();
            result = kStatusInvalidArgument;
            return;
        }
        // These notes do not end the call: the supported rest of the batch is still copied. A drop
        // from the desktop gets one general text, other sources get the reason.
        if (supported.size() < paths.size()) {
            if (m_isDropFinder) {
                MessageUtility::showMessage(text(m_printMain, QStringLiteral("FailedToLoad")), ok, QString(), QString(),
                                            MessageUtility::kIconCritical, nullptr);
            } else if (const QStringList refused = refusedNonLibraryFiles(paths); !refused.isEmpty()) {
                // A file the library does not know either (a drawing, a document): named, with why.
                const QString key = supported.isEmpty() ? QStringLiteral("UnsupportedFilesNoneAdded")
                                                        : QStringLiteral("UnsupportedFilesLeftOut");
                MessageUtility::showMessage(text(m_printMain, key).arg(refused.join(QStringLiteral(", "))), ok, QString(),
                                            QString(), MessageUtility::kIconWarning, nullptr);
            } else {
                // Reached when the refused files are all movies or PDFs, since
                // refusedNonLibraryFiles answers an empty list just for that case.
                EditInformationDialogController dialog(this);
                dialog.setParentWindow(nullptr);
                dialog.setCentering(true);
                dialog.setInfoType(supported.isEmpty() ? EditInformationDialogController::kOnlyMovieAndPDF
                                                       : EditInformationDialogController::kExcludeMovieAndPDF);
                dialog.showWindow();
            }
        }
        // Tested before the first copy, so that a batch known to be too large is not started. A
        // single copy can still fail later, which evCopyImages handles itself.
        if (!supported.isEmpty() && !FileUtility::isCopyAvailablePathSize(srcimage, supported)) {
            MessageUtility::showMessage(text(m_printMain, QStringLiteral("InsufficientDiskSpace")), ok, QString(),
                                        QString(), MessageUtility::kIconCritical, nullptr);
            result = kStatusFailure;
            return;
        }
        // Nothing left to copy is not an error: the result stays kStatusOK, so the clean-up below
        // does not remove a new work over it.
        if (supported.isEmpty())
            return;
        // Behind the wait window the copy runs on a worker; its messages and the material
        // list's update go to the main thread.
        if (QThread::currentThread() == qApp->thread() && ModalWindowController::applicationMainWindow()) {
            MessageWindowController wait;
            wait.messageWindow()->setObjectName(QStringLiteral("PhotoCopyWaitWindow"));
            wait.setTitle(QString(), text(m_printMain, QStringLiteral("WaitMessage")), QString());
            wait.showCancelButton(true);
            wait.setCancelButtonAutoDisable(true);
            wait.showIndicator(false);
            // The worker writes to result and copied, which are locals of this call, so they may
            // be read only after this modal run has returned.
            wait.runModalWithSelector(
                [&](MessageWindowWorkerArgument* args) {
                    result = evCopyImages(supported, &copied, [args] { return args->canceled(); });
                },
                nullptr, {});
        } else {
            // Used off the main thread or without a main window to hang the wait window on. The
            // copy then runs on the calling thread and cannot be cancelled.
            result = evCopyImages(supported, &copied);
        }
    }();
    // A cancelled copy counts as a failure here. Deleting the files is enough, because
    // evCopyImages writes its records only after a complete run, so no record points to a deleted
    // copy.
    if (result != kStatusOK && !srcimage.isEmpty()) {
        // A new work the user never got goes with what was copied for it; any other project
        // keeps its folder and loses only this call's copies.
        if (isUnreceivedNewWork()) {
            m_pjManager->deleteCurrentProject();
            // Forgets the identifier together with the project, so that later calls do not take a
            // deleted project for a new work still to be abandoned.
            m_createdProjectIdentifier.clear();
        } else {
            for (const QString& copy : std::as_const(copied))
                QFile::remove(copy);
        }
        // The files are gone by now; the caller must not be handed their paths.
        copied.clear();
    }
    if (addedImages)
        *addedImages = copied;
    // The flag is valid for one add only. Left set, the next add from another source would show
    // the general desktop text.
    m_isDropFinder = false;
    return result;
}

// Works in two phases: it copies file by file, then records and shows the whole batch. It needs a
// project file manager, which it uses unchecked. If the user cancels before the fourth of five
// photos, three copies are returned for the caller to remove and nothing is recorded.
StatusCode EditViewBase::evCopyImages(const QStringList& paths, QStringList* copiedImages,
                                      const std::function<bool()>& canceled)
{
    const QString srcimage = m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    QDir().mkpath(srcimage);
    const QString ok = text(m_printMain, QStringLiteral("CommonEdit_00110"));
    QStringList copied;
    QList<QVariantMap> records;
    QStringList invalid;
    StatusCode status = kStatusOK;
    for (const QString& path : paths) {
        // Asked between files, so a copy that is already running is finished first.
        if (canceled && canceled()) {
            status = kStatusPhotoCopyCanceled;
            break;
        }
        // An unreadable photo is set aside and the rest goes on; the names are reported together
        // after the loop.
        if (!CommonEditHelper::isValidImageFile(path)) {
            invalid.append(QFileInfo(path).fileName());
            continue;
        }
        const QString extension = QFileInfo(path).suffix();
        QString copy;
        // Draws names until one is free, because QFile::copy refuses to overwrite an existing
        // file. The extension is kept, as the supported file types are recognised from the name.
        do
            copy = QDir(srcimage).filePath(CommonEditHelper::randomString() + QLatin1Char('.') + extension);
        while (QFileInfo::exists(copy));
        if (!QFile::copy(path, copy)) {
            // Removes what a broken copy may have left under the new name, which would otherwise
            // be counted and listed as a photo of the project.
            QFile::remove(copy);
            MessageUtility::showMessage(text(m_printMain, QStringLiteral("InsufficientDiskSpace")), ok, QString(),
                                        QString(), MessageUtility::kIconCritical, nullptr);
            status = kStatusFailure;
            break;
        }
        QFile file(copy);
        // QFile::copy carries the permissions over, so a photo from a write-protected source
        // arrives read-only and has to be made writable for its owner.
        const QFileDevice::Permissions rights = file.permissions();
        if (!(rights & QFileDevice::WriteOwner) && !file.setPermissions(rights | QFileDevice::WriteOwner)) {
            // A copy that cannot be recorded would count against the limit and turn up again
            // at the next opening.
            QFile::remove(copy);
            continue;
        }
        // Both lists grow only once the copy is complete and writable, so each returned copy has
        // its record.
        copied.append(copy);
        records.append({ { TemplateUtility::kOriginalFilePath, path }, { TemplateUtility::kWorkingFilePath, copy } });
    }
    // After a cancel or a failed copy neither the records nor the material list are touched, which
    // lets the caller undo the batch by deleting files.
    if (status == kStatusOK) {
        // The files left out are named: a user who picked forty photos cannot guess which.
        if (invalid.size() == paths.size() && QFileInfo::exists(m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting())) {
            MessageUtility::showMessage(text(m_printMain, QStringLiteral("OnlyInvalidImagesNamedMessage"))
                                            .arg(uitext::namedList(invalid)),
                                        ok, QString(), QString(), MessageUtility::kIconWarning, nullptr);
            // Fails only when every photo was invalid and the project already has its settings
            // file. Without that file the branch below names the photos and the status stays
            // kStatusOK.
            status = kStatusFailure;
        } else {
            // Some photos invalid is a warning, not a failure: of five photos with two unreadable
            // ones, two are named and three are recorded.
            if (!invalid.isEmpty())
                MessageUtility::showMessage(text(m_printMain, QStringLiteral("InvalidImagesNamedMessage"))
                                                .arg(uitext::namedList(invalid)),
                                            ok, QString(), QString(), MessageUtility::kIconWarning, nullptr);
            evAddImagesInformation(records);
            // Null while no edit screen is shown. The photos are then just recorded.
            IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
            if (materials && !copied.isEmpty())
                platform::MainThread::run([&] { materials->addThumbnails(copied, true, int(copied.size()) - 1); });
        }
    }
    // Filled on failure and cancel too, since the caller needs the paths to remove the copies.
    if (copiedImages)
        *copiedImages = copied;
    return status;
}

void EditViewBase::evAddImagesInformation(const QList<QVariantMap>& records)
{
    // With no records the information files stay untouched, so callers may pass an empty list.
    if (records.isEmpty() || !m_pjManager)
        return;
    const QString project = m_pjManager->pathAddOnXPrintWorkXPrintLmq();
    // The layout information is made last, after the image records have changed;
    // evCreateImageListFromSrcimage keeps the same order when it deletes records.
    TemplateUtility::addImageInfo(records, project);
    TemplateUtility::copyFaceImage(records, project, 0);
    TemplateUtility::createLayoutInfo(project);
}

// ---- Drops from the navigation tree and the desktop ----------------------------------------------

std::optional<QVariantMap> EditViewBase::evTypeInfo(const QVariantMap& drop, const QVariantMap& nodeInfo) const
{
    const QString addOn = nodeInfo.value(QStringLiteral("AddOnId")).toString();
    const QString node = nodeInfo.value(QStringLiteral("NodeId")).toString();
    // The target must be a project of this add-on. A node whose identifier equals the add-on's
    // name is refused, because the drop methods hand the node identifier to setProject.
    if (drop.isEmpty() || nodeInfo.isEmpty() || !m_printMain || addOn != m_printMain->addonName() || node == addOn)
        return std::nullopt;
    // The first "PathList" entry decides: each way through the rest of the loop body returns, so
    // later entries are not looked at.
    for (const QVariant& value : drop.value(QStringLiteral("TypeInfoList")).toList()) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("Type")).toString() != QLatin1String("PathList"))
            continue;
        // The entry names its origin as add-on, slash and node. When that equals the target, the
        // photos were dragged from this very project and dropping them would only duplicate them.
        if (entry.value(QStringLiteral("OptionalObject")).toString() == addOn + QLatin1Char('/') + node)
            return std::nullopt;
        // One supported, visible photo is enough to accept the whole entry. For ".x.jpg", "b.docx"
        // and "c.jpg" it is "c.jpg" that decides; the entry keeps all three paths, and
        // addImagesToWorkshop sorts out the unsupported ones.
        for (const QString& path : entry.value(QStringLiteral("Content")).toStringList()) {
            if (!CommonEditHelper::isSupportedFileType(path) || isHiddenName(path))
                continue;
            const QString operation = entry.value(QStringLiteral("Operation")).toString();
            // The photos are only ever copied into the project, so an entry that allows nothing
            // but another operation, such as a plain move, is turned down.
            if (operation == QLatin1String("Copy") || operation == QLatin1String("CopyOrMove")
                || operation == QLatin1String("RenameCopy"))
                return entry;
            return std::nullopt;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

StatusCode EditViewBase::canExecuteDrop(const QMimeData* pasteboard, quint32, const QVariantMap& nodeInfo,
                                        quint32* dragOperation)
{
    if (!pasteboard || nodeInfo.isEmpty() || !dragOperation)
        return kStatusInvalidArgument;
    *dragOperation = 0;
    const auto drop = GXDragPayload::read(pasteboard);
    if (!drop)
        return kStatusFailure;
    // A refused drop is reported through the operation, not the status: kStatusOK with 0 means no,
    // with 1 yes. A failure status means the payload could not be read.
    if (evTypeInfo(*drop, nodeInfo))
        *dragOperation = 1;
    return kStatusOK;
}

StatusCode EditViewBase::executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget*)
{
    if (!pasteboard || nodeInfo.isEmpty())
        return kStatusInvalidArgument;
    const auto drop = GXDragPayload::read(pasteboard);
    const auto entry = drop ? evTypeInfo(*drop, nodeInfo) : std::nullopt;
    // setProject makes the target node's project the current one, which is where addImages puts
    // its copies. It runs for desktop drops too, so a project that cannot be set is reported at
    // this stage.
    if (!entry || setProject(nodeInfo.value(QStringLiteral("NodeId")).toString()) != kStatusOK)
        return kStatusFailure;
    // Photos from the desktop are only accepted here; didExecuteDrop adds them afterwards. Adding
    // them in both places would copy each photo twice.
    if (drop->value(QStringLiteral("Source")).toString() == QLatin1String("FINDER"))
        return kStatusOK;
    m_isDropFinder = false;
    addImages(entry->value(QStringLiteral("Content")).toStringList());
    return kStatusOK;
}

void EditViewBase::didExecuteDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo)
{
    // Takes up just the desktop drops that executeDrop passed over, and repeats its checks,
    // because nothing is kept between the two calls.
    const auto drop = pasteboard ? GXDragPayload::read(pasteboard) : std::nullopt;
    if (!drop || drop->value(QStringLiteral("Source")).toString() != QLatin1String("FINDER"))
        return;
    const auto entry = evTypeInfo(*drop, nodeInfo);
    if (!entry || setProject(nodeInfo.value(QStringLiteral("NodeId")).toString()) != kStatusOK)
        return;
    // Makes addImagesToWorkshop use the general text for unsupported files; that call also resets
    // the flag.
    m_isDropFinder = true;
    const QStringList paths = entry->value(QStringLiteral("Content")).toStringList();
    // A view made for this drop alone is released by the host right after it: it adds now.
    if (!m_editViewBaseController) {
        addImages(paths);
        return;
    }
    // The shown view adds once the drag session has ended (its add shows modal steps).
    QTimer::singleShot(0, [this, alive = std::weak_ptr<int>(m_lifetime), paths] {
        // The timer has no context object that would stop it, so this test is what keeps a view
        // destroyed in the meantime from being used. The paths are captured by value because the
        // local list is gone by then.
        if (!alive.expired())
            addImages(paths);
    });
}

void EditViewBase::setScanRequester(IScanRequester* requester)
{
    // The lock covers the pointer, not the object behind it.
    std::lock_guard lock(m_scanRequesterLock);
    m_scanRequester = requester;
}

void EditViewBase::removeScanRequester(IScanRequester* requester)
{
    std::lock_guard lock(m_scanRequesterLock);
    // If A registers, then B, and A is removed late, B stays registered.
    if (m_scanRequester == requester)
        m_scanRequester = nullptr;
}

IScanRequester* EditViewBase::scanRequester() const
{
    // The pointer is used after the lock is released, so a requester has to remove itself before
    // it is destroyed.
    std::lock_guard lock(m_scanRequesterLock);
    return m_scanRequester;
}

// ---- The scanning program's return -------------------------------------------------------------------

StatusCode EditViewBase::setScannedParameters(const QString& launchOptions, const QString& workKeyword)
{
    if (launchOptions.isEmpty() || workKeyword.isEmpty())
        return kStatusInvalidArgument;
    const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
    const QString f = AnalyzeOption::optionParameter(items, QStringLiteral("f"));
    // A return meant for another kind of work is turned away before any path is built. The whole
    // "f" value is passed on, since the next step cuts the identifier out of it.
    if (!f.startsWith(workKeyword))
        return kStatusInvalidArgument;
    return setScannedParametersWithList(f, AnalyzeOption::optionParameter(items, QStringLiteral("d")));
}

StatusCode EditViewBase::setScannedParametersWithList(const QString& fOption, const QString& listPath)
{
    // The first colon separates the two parts: "Work:AB12" gives the identifier "AB12".
    const qsizetype colon = fOption.indexOf(QLatin1Char(':'));
    if (colon < 0 || !m_pjManager)
        return kStatusInvalidArgument;
    // Both values come from another process.
    const QString project = fOption.mid(colon + 1);
    m_pjManager->resetDataRoot();
    // The name is checked before it becomes part of a path, and the folder must exist. Up to here
    // none of the scan fields has changed, so a refused return leaves an earlier hand-off intact.
    if (!ProjectFileManager::isPlainName(project) || !QFileInfo(m_pjManager->lmqPathFromProjectId(project)).isDir())
        return kStatusInvalidArgument;
    // The canonical path resolves links and "..", so the comparisons below are about real
    // locations. It is empty when the folder does not exist, and the list file is then ignored.
    const QString srcimage = QFileInfo(m_pjManager->lmqPathFromProjectId(project) + QStringLiteral("/work/srcimage"))
                                 .canonicalFilePath();
    QStringList scanned;
    const QFileInfo list(listPath);
    // The list must lie directly in the folder, not in a subfolder. If it does not, the call still
    // succeeds, with no photos to hand over.
    if (!listPath.isEmpty() && list.isFile() && !srcimage.isEmpty() && list.canonicalPath() == srcimage) {
        for (const QString& line : readListTextFile(listPath).value_or(QStringList())) {
            // Photos only from the project's own folder.
            const QFileInfo photo(line);
            // A line naming a missing file or one in another folder is skipped without stopping
            // the rest.
            if (photo.isFile() && photo.canonicalPath() == srcimage)
                scanned.append(photo.canonicalFilePath());
        }
        QFile::remove(listPath);
    }
    m_requesterProjectID = project;
    m_scanImages = scanned;
    m_isOptionBootForScan = true;
    return kStatusOK;
}

std::optional<QStringList> EditViewBase::readListTextFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives no value, while an empty file gives an empty list.
    // "a.jpg", two CR LF pairs and "b.jpg" give two lines; a lone line feed does not separate.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

bool EditViewBase::checkImageSize(const QString& path)
{
    platform::PictureReader reader(path);
    QSize size = reader.size();
    // This bit is also part of the 270 degree and the mirrored quarter turns, so one test covers
    // each orientation that swaps the sides.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    // Both sides must exceed the limit: 12000 by 9000 passes without a warning, and so does
    // exactly 10000 by 10000.
    return size.width() > kScannedImageSizeLimit && size.height() > kScannedImageSizeLimit;
}

void EditViewBase::scanDidDonePart1()
{
    for (const QString& path : std::as_const(m_scanImages)) {
        if (!checkImageSize(path))
            continue;
        // Each arg call fills the lowest place marker left, so the limit is given twice, for the
        // width and for the height. The photo stays in the list; this is only a warning.
        MessageUtility::showMessage(text(m_printMain, QStringLiteral("ScannedImageMayNotBeProcessed"))
                                        .arg(kScannedImageSizeLimit)
                                        .arg(kScannedImageSizeLimit),
                                    text(m_printMain, QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                    MessageUtility::kIconWarning, nullptr);
        return;
    }
}

void EditViewBase::scanDidDonePart2(bool add)
{
    if (add) {
        if (IScanRequester* requester = scanRequester()) {
            // Called with the lock already released, so the requester may remove itself from
            // inside this call without a deadlock.
            requester->scanDidDone(m_scanImages, m_requesterProjectID);
        } else if (m_pjManager && m_requesterProjectID == m_pjManager->currentIdentifier()) {
            IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
            // The photos already lie in the project's "srcimage", so they are shown directly
            // instead of being copied again.
            if (materials && !m_scanImages.isEmpty())
                materials->addThumbnails(m_scanImages, true, int(m_scanImages.size()) - 1);
        }
    }
    // Comes after the hand-off, and also runs when the photos are declined, so the next scan
    // starts without an old requester.
    removeScanRequester(scanRequester());
    m_requesterProjectID.clear();
    m_scanImages.clear();
}

// ---- The project's photo folder and its records ----------------------------------------------------

QStringList EditViewBase::evCreateImageListFromSrcimage()
{
    // Brings folder and records into line in both directions, with the folder as the authority:
    // records without a file are dropped, files without a record get one.
    QStringList listed;
    if (!m_pjManager)
        return listed;
    const QDir folder(m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    for (const QString& name : folder.entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (CommonEditHelper::isSupportedFileType(name))
            listed.append(folder.filePath(name));
    const QString project = m_pjManager->pathAddOnXPrintWorkXPrintLmq();
    const QStringList recorded = TemplateUtility::listSrcInfoOriginalPath(project).value_or(QStringList());
    QSet<QString> known;
    QStringList missing;
    for (const QString& path : recorded) {
        const QString name = QFileInfo(path).fileName();
        // Compared by file name without regard to case, so a record "AB12.JPG" matches the file
        // "ab12.jpg". The set then holds the path as the folder spells it, which lets the exact
        // lookup below find it.
        const auto hit = std::find_if(listed.cbegin(), listed.cend(), [&](const QString& file) {
            return QFileInfo(file).fileName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (hit != listed.cend())
            known.insert(*hit);
        else if (!name.isEmpty())
            missing.append(name);
    }
    if (!missing.isEmpty()) {
        // The records go first and the layout information is made once from what remains, not once
        // per photo.
        TemplateUtility::deleteImageInfo(missing, project);
        TemplateUtility::deleteSrcinfo(missing, project);
        TemplateUtility::createLayoutInfo(project);
        // Cached pictures are looked up under the photo's own file name in both cache folders.
        // Removing one that was not there does no harm.
        for (const QString& name : std::as_const(missing))
            for (const QString& cache : { m_pjManager->pathAddOnXPrintWorkXPrintLmqCachePict(),
                                          m_pjManager->pathAddOnXPrintWorkXPrintLmqCacheImage() })
                QFile::remove(QDir(cache).filePath(name));
        MessageUtility::showMessageWithID(0x40000007, ownerWindow());
    }
    // Where such a photo came from is unknown, so its working path stands in for the original path
    // as well.
    QList<QVariantMap> records;
    for (const QString& path : std::as_const(listed))
        if (!known.contains(path))
            records.append({ { TemplateUtility::kOriginalFilePath, path }, { TemplateUtility::kWorkingFilePath, path } });
    evAddImagesInformation(records);
    return listed;
}
