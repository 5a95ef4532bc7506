// What the user does to an image slot's photo beyond placing the slot: moving it inside the
// slot, exchanging it with another slot, dropping or inserting a photo, the slot's part of
// the context menu, and the requests to the correction and scan add-ons.
#include "editor/page/SlotViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/ui/MessageUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/ProjectBackuperForMendra.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"

#include <QAction>
#include <QFileInfo>
#include <QTransform>

using namespace editkeys;

namespace {

// Null as soon as one link is absent. The limit checks are then skipped, while scanDidDone gives
// up.
IMaterialList* materialsOf(EditDataManagerBase* data)
{
    return data && data->editViewBaseController() ? data->editViewBaseController()->materialList() : nullptr;
}

// Without a resource selector the key itself is shown as the message, with a plain "OK" button.
// The argument replaces the %1 placeholder of the text.
void showWarning(EditDataManagerBase* data, const QString& key, const QString& argument = QString())
{
    const auto selector = data ? data->resSelector() : nullptr;
    QString message = selector ? selector->loadLocalizedString(key) : key;
    if (!argument.isEmpty())
        message = message.arg(argument);
    MessageUtility::showMessage(message, selector ? selector->loadLocalizedString(QStringLiteral("CommonEdit_00110")) : "OK",
                                QString(), QString(), MessageUtility::kIconWarning, nullptr);
}

} // namespace

EditDataManagerBase* SlotViewController::dataManager() const
{
    const EditPageManagerBase* manager = editPageManager();
    return manager ? manager->dataManager() : nullptr;
}

// The distance is in page coordinates with y down. The centre moves against the pointer, because
// dragging the photo to the right brings a point further left into the middle of the slot.
void SlotViewController::trimSlotImage(const QPointF& pageDelta)
{
    SlotView& v = *m_slotView;
    if (isEmpty() || v.selection() == QRectF(0, 0, 1, 1))
        return;
    // The slot draws the photo turned by -rotation about the centre point, whose y counts up
    // from the photo's lower edge: the pointer's distance turned into the photo's axes.
    const QPointF along = QTransform().rotate(v.rotation()).map(pageDelta);
    const QPointF centre = v.selectionCenterPoint();
    // With no turn, a drag of (10, 4) moves the centre from (200, 150) to (190, 154), before
    // clamping. With rotation 90, a drag of (10, 0) becomes (0, 10) along the photo and raises y
    // by 10.
    v.setSelectionCenterPoint(v.constrainSelectionCenterPoint(QPointF(centre.x() - along.x(), centre.y() + along.y())));
    // Comes after the clamping, so the other slots receive the centre that was really set.
    if (synchronizesOtherSlots())
        synchronizeOtherSlots();
}

// A slot that already holds a photo merely replaces it and is not held to the limit; neither is a
// slot without a data model.
bool SlotViewController::imageNumberWillOverLimit() const
{
    const EditDataManagerBase* data = dataManager();
    return isEmpty() && data && data->isUsedImageNumberExceedLimit();
}

// The limit is tested before the file is read, and insertImage changes nothing when it fails, so
// false means the slot is as it was.
bool SlotViewController::insertImageIfAllowed(const QString& path)
{
    if (path.isEmpty() || imageNumberWillOverLimit())
        return false;
    return insertImage(path);
}

void SlotViewController::exchangeImageWith(SlotViewController* other)
{
    if (!other || other == this)
        return;
    // Both paths are copied now, because the first receive below already overwrites this slot's
    // path.
    const QString mine = m_slotView->imagePath();
    const QString theirs = other->slotView()->imagePath();
    // Asked before either slot changes: which other object shows each photo already.
    const std::optional<QVariantMap> forMe = other->controlInfoToDragAndDrop(theirs);
    const std::optional<QVariantMap> forOther = controlInfoToDragAndDrop(mine);
    // Emptying first also resets the zoom factors. With an empty path the slot stays empty, so an
    // exchange with an empty slot simply moves the photo over.
    const auto receive = [](SlotViewController* slot, const QString& path, const std::optional<QVariantMap>& settings) {
        slot->removeImage();
        if (path.isEmpty())
            return;
        if (settings)
            slot->setControlInfoWithProject(*settings);
        else
            slot->insertImage(path);
    };
    receive(this, theirs, forMe);
    receive(other, mine, forOther);
    // Both slots are handed over in one call, after both have their new photo, so the records take
    // up the exchange as a whole.
    if (EditDataManagerBase* data = dataManager())
        data->updatePageObjectsInfo({ this, other });
}

// In editing mode a drag belongs to the photo inside the slot, so the canvas must not move the
// slot itself.
bool SlotViewController::wantsTracker() const
{
    const EditDataManagerBase* data = dataManager();
    return data && data->slotEditEnabled() && !isPageObjectEditing();
}

// Sets what is visible; validateMenuItem answers whether an item applies to the slot's present
// content.
void SlotViewController::setupMenuItems(const QList<QAction*>& items) const
{
    const EditDataManagerBase* data = dataManager();
    for (QAction* item : items) {
        // While this flag is set the slot hides each item it is given, whatever its tag.
        if (m_didEditedText) {
            item->setVisible(false);
            continue;
        }
        const int tag = item->data().toInt();
        switch (tag) {
        case kTagCut:
        case kTagCopy:
        case kTagDelete:
        case kTagArrange:
            item->setVisible(wantsTracker());
            break;
        case kTagAlign:
            item->setVisible(wantsTracker());
            item->setEnabled(true);
            break;
        // Editable text is enough for pasting, even where slots themselves are locked, so this
        // does not go through wantsTracker.
        case kTagPaste:
            item->setVisible(data && (data->slotEditEnabled() || data->textEditEnabled()));
            break;
        default:
            item->setVisible(true);
            break;
        }
    }
}

// Inserting and scanning bring a photo in and so work on an empty slot; the other tags need one
// that is filled.
bool SlotViewController::validateMenuItem(int tag) const
{
    switch (tag) {
    case kTagInsertImage:
    case kTagDriverScan:
    case kTagAutoScan:
    case kTagScannerPreferences:
        return true;
    default:
        return !isEmpty();
    }
}

// Cut, copy, paste, delete, arrange and align fall through to the default and do nothing here.
void SlotViewController::menuAction(int tag)
{
    switch (tag) {
    case kTagClearImage: removeImageFromSlot(); break;
    case kTagCorrection: callMendra(0); break;
    case kTagEffects: callMendra(1); break;
    case kTagInsertImage: insertImageFromOpenDialog(); break;
    case kTagDriverScan:
    case kTagAutoScan:
    case kTagScannerPreferences: callScan(tag); break;
    default: break;
    }
}

// Leaving early on an empty slot avoids a record update and a redraw without a change.
void SlotViewController::removeImageFromSlot()
{
    if (isEmpty())
        return;
    removeImage();
    imageChanged();
}

// Call it once the slot holds its new content, since the slot itself is passed on to update the
// records. A detached slot has no records or screen and returns at once.
void SlotViewController::imageChanged()
{
    EditDataManagerBase* data = dataManager();
    if (!data)
        return;
    data->updatePageObjectsInfo({ this });
    data->refleshImageUsingMark();
    // A scan answers after its menu has closed: nothing else draws the page again then.
    if (IEditViewBaseController* screen = data->editViewBaseController())
        screen->redrawPageView(pageManager() ? pageManager()->pageNumber() : 0);
}

void SlotViewController::insertImageFromOpenDialog()
{
    EditDataManagerBase* data = dataManager();
    IEditViewBaseController* screen = data ? data->editViewBaseController() : nullptr;
    // No screen and no result from the dialog both arrive as an empty optional and end the command
    // quietly.
    const auto added = screen ? screen->addImageFromOpenDialog(false) : std::nullopt;
    if (!added || added->isEmpty())
        return;
    // The slot takes the first path returned; records and page are refreshed when it was really
    // inserted.
    if (insertImageIfAllowed(added->front()))
        imageChanged();
}

// Walks from the data model to the host and gives null at the first gap. Callers cast the result,
// and a cast of null is null again, so one test covers a missing host and a missing interface.
platform::Object* SlotViewController::liaisonHost() const
{
    EditDataManagerBase* data = dataManager();
    EditViewBase* view = data ? data->editView() : nullptr;
    PrintMainBase* main = view ? view->printMain() : nullptr;
    IDiraVudeInterface* host = main ? main->diraVudeIF() : nullptr;
    return host ? host->getInterface(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
}

// The checks and the backup come before the request, because the answer arrives separately in
// responseLiaisonResult, which needs the backup made here.
StatusCode SlotViewController::callMendra(int kind)
{
    if (isEmpty())
        return kStatusInvalidArgument;
    const QString path = m_slotView->imagePath();
    if (const StatusCode status = preCallMendra(path); status != kStatusOK)
        return status;
    const QString action = kind == 1 ? QStringLiteral("EffectWS") : kind == 0 ? QStringLiteral("MendraWS") : QString();
    auto* liaison = dynamic_cast<IDiraVudeLiaisonAction*>(liaisonHost());
    if (!liaison)
        return kStatusFailure;
    // This slot is passed as the receiver and no result variable is given, the opposite of
    // callScan. Path and name are lists of one entry each that belong together.
    return liaison->requestLiaison(action, QStringLiteral("Liaison"), this,
                                   { QVariantMap { { QStringLiteral("TargetPath"), QStringList { path } },
                                                   { QStringLiteral("TargetName"),
                                                     QStringList { CommonEditHelper::shownImageName(path) } } } },
                                   nullptr,
                                   nullptr);
}

// Both checks run even if the first fails, so two warnings can follow each other. The backup is
// made when both pass and there is a data model; without one the status is OK and no backup
// exists.
StatusCode SlotViewController::preCallMendra(const QString& targetPath)
{
    EditDataManagerBase* data = dataManager();
    StatusCode status = kStatusOK;
    // A list of 999 photos passes, one of 1000 is refused.
    if (IMaterialList* materials = materialsOf(data); materials && materials->materialCount() >= 1000) {
        showWarning(data, QStringLiteral("MaterialListOverThousandMessage"), QStringLiteral("1000"));
        status = kStatusFailure;
    }
    if (!CommonEditHelper::isValidImageFile(targetPath)) {
        showWarning(data, QStringLiteral("MsgWarningProcessCannotIncorrectImages"));
        status = kStatusFailure;
    }
    if (status == kStatusOK && data) {
        m_backuper = std::make_unique<ProjectBackuperForMendra>();
        m_backuper->setDataManager(data);
        m_backuper->setSlotViewController(this);
        // A failed backup is dropped at once, so responseLiaisonResult cannot find a half-made one
        // and use it.
        if (!m_backuper->backupProjectBeforeMendra()) {
            m_backuper.reset();
            status = kStatusFailure;
        }
    }
    return status;
}

// An empty answer counts as success and just cleans up the backup. With entries the status is
// failure unless a backup exists, it accepts the file paths and the project could be moved to the
// undo folder, in that order.
StatusCode SlotViewController::responseLiaisonResult(const QVariant& result)
{
    StatusCode status = kStatusOK;
    // Taken out of the member first, so the backup serves a single answer and the member is free
    // for the next request.
    std::unique_ptr<ProjectBackuperForMendra> backuper = std::move(m_backuper);
    const QVariantList entries = result.toList();
    if (!entries.isEmpty()) {
        status = kStatusFailure;
        if (backuper && backuper->checkSaveFilePath(entries) && backuper->moveProjectToUndoFolder()) {
            // The backup's ownership passes on here; the cleaning below is for the paths that
            // still hold it.
            ProjectBackuperForMendra::refleshProject(std::move(backuper));
            status = kStatusOK;
        }
    }
    if (backuper)
        backuper->cleaning();
    EditDataManagerBase* data = dataManager();
    EditViewBase* view = data ? data->editView() : nullptr;
    CommonEditHelper::showInvalidImageMessageIfNeeded(view ? view->mainWindow() : nullptr);
    return status;
}

// Scans are refused at the material limit, whereas the scanner preferences add no photo and open
// regardless of it.
StatusCode SlotViewController::callScan(int tag)
{
    EditDataManagerBase* data = dataManager();
    QString action;
    if (tag == kTagDriverScan || tag == kTagAutoScan) {
        // The same limit as in preCallMendra, written the other way round: 999 passes, 1000 does
        // not.
        if (IMaterialList* materials = materialsOf(data); materials && materials->materialCount() > 999) {
            showWarning(data, QStringLiteral("MaterialListOverThousandMessage"), QStringLiteral("1000"));
            return kStatusInvalidArgument;
        }
        action = tag == kTagAutoScan ? QStringLiteral("AutoScan") : QStringLiteral("DriverScan");
    } else if (tag == kTagScannerPreferences) {
        action = QStringLiteral("ScannerPreferences");
    } else {
        return kStatusInvalidArgument;
    }
    EditViewBase* view = data ? data->editView() : nullptr;
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    auto* liaison = dynamic_cast<IDiraVudeLiaisonAction*>(liaisonHost());
    if (!view || !files || !liaison)
        return kStatusFailure;
    const QVariantMap params {
        { QStringLiteral("savePath"), files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage() },
        { QStringLiteral("addOnName"), view->printMain() ? view->printMain()->addonName() : QString() },
        { QStringLiteral("projectId"), files->currentIdentifier() },
    };
    // Registered before the request, so the view already knows whom to serve if photos arrive
    // while it runs. The view is remembered so that the destructor can withdraw the slot from it.
    view->setScanRequester(this);
    m_scanView = view;
    QVariant result;
    const StatusCode status = liaison->requestLiaison(action, QStringLiteral("Modal"), nullptr, { params }, &result, nullptr);
    // The scan add-on here answers with the scanned photos when its program returns at once.
    if (status == kStatusOK && result.canConvert<QStringList>() && !result.toStringList().isEmpty())
        scanDidDone(result.toStringList(), files->currentIdentifier());
    return status;
}

// Can be reached from callScan directly or later through the requester interface, so the project
// may have changed meanwhile; photos for another project are ignored.
void SlotViewController::scanDidDone(const QStringList& paths, const QString& projectId)
{
    EditDataManagerBase* data = dataManager();
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    IMaterialList* materials = materialsOf(data);
    if (!files || !materials || projectId != files->currentIdentifier())
        return;
    // Only photos inside the project's own folder are taken as they are; any other is copied in.
    const QString srcimage = QFileInfo(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()).absoluteFilePath();
    QStringList inside;
    QStringList elsewhere;
    // Compares the direct parent folder: with the folder /w/src, /w/src/a.jpg is inside, while
    // /w/src/x/b.jpg counts as elsewhere and is copied.
    for (const QString& path : paths)
        (QFileInfo(path).absolutePath() == srcimage ? inside : elsewhere).append(path);
    if (!elsewhere.isEmpty())
        if (EditViewBase* view = data->editView()) {
            QStringList copies;
            view->addImagesToWorkshop(elsewhere, &copies);
            // The paths of the copies, not of the originals, join the list, after the photos that
            // were already in the folder.
            inside.append(copies);
        }
    materials->addThumbnails(inside, true, 0);
    // One unreadable photo leads to a warning but does not stop the valid ones from being used.
    if (materials->hasInvalidImage())
        showWarning(data, QStringLiteral("InvalidImageMessage"));
    const QStringList valid = materials->validImages();
    // The first valid photo goes into the slot, replacing one already there. The limit is asked
    // before insertImage because that call changes the slot.
    if (!valid.isEmpty() && !imageNumberWillOverLimit() && insertImage(valid.front())) {
        setEditingFlag(true);
        imageChanged();
    }
    // Runs whether or not the slot took a photo, and after the list has been asked for its invalid
    // and valid images.
    materials->clearAddedImages();
}
