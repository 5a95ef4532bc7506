// What the hub asks of the host: printing, the liaisons to other add-ons, the profile dialog,
// the information view, the folder nodes of the tree, and the payload of drags out of the
// screens.
#include "addons/person/hub/PersonViewController.h"

#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/dragdrop/PersonDragPayload.h"
#include "addons/person/frame/PersonView.h"
#include "addons/person/hub/PersonFuncViewController.h"
#include "addons/person/profile/ProfileSettingDialogController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewResource.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/FileInformation.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/IDiraVudeViewController.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include <QMimeData>

namespace {

// The type travels beside the value, which lets one QDateTime fill both a "Date" row and a "Time"
// row. The title is a bundle key that is looked up here, not the text to show.
QVariantMap row(const char* titleKey, const QVariant& value, const char* type)
{
    return QVariantMap {{QStringLiteral("Title"), PersonBundle::localizedString(titleKey)},
                        {QStringLiteral("Value"), value},
                        {QStringLiteral("Type"), QLatin1String(type)}};
}

} // namespace

// ---- Printing and liaisons ------------------------------------------------------------------------

void PersonViewController::print(QObject*)
{
    IPersonMainViewController* screen = currentViewController();
    auto* printing = m_host ? m_host->queryInterface<IDiraVudePrint>(QStringLiteral("IDiraVudePrint")) : nullptr;
    if (!screen || !printing)
        return;
    const QStringList paths = screen->selectedFilePathRedundantArray();
    // At most one of grid and stack is set: mode 3 works with the stack view, the other modes with
    // the collection view. Whichever exists stays paused for the whole print dialog call, so an
    // early return added further down would have to resume it first.
    GXCollectionView* grid = m_displayMode == kModeUnregistered ? nullptr : screen->collectionView();
    GXTitleThumbnailStackView* stack = m_displayMode == kModeUnregistered ? screen->stackView() : nullptr;
    if (grid)
        grid->pause();
    if (stack)
        stack->pause();
    printing->filePrintDialog(paths, screen->focusedItemIndexOfSelectedItems());
    if (grid)
        grid->resume();
    if (stack)
        stack->resume();
}

void PersonViewController::actionPopupButtonMenuDidSelect(const QString& liaisonType)
{
    // The menu's liaison type is used unchanged as the action name. With an empty type or no
    // current screen nothing is requested.
    IPersonMainViewController* screen = currentViewController();
    if (liaisonType.isEmpty() || !screen)
        return;
    liaisonWorkshop(liaisonType, screen->selectedFilePathArray());
}

StatusCode PersonViewController::liaisonWorkshop(const QString& action, const QStringList& files)
{
    // Null stands where performAsyncLiaison passes the hub, so this request names no receiver for
    // an answer. It also leaves the noted liaison type and paths alone.
    auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
                           : nullptr;
    if (!liaison)
        return kStatusFailure;
    // The files go out as one parameter: a.jpg and b.jpg make a single map whose "images" entry is
    // a list of two, not two parameters.
    const QVariantList parameters {QVariantMap {{QStringLiteral("images"), QVariantList(files.cbegin(), files.cend())}}};
    const StatusCode result = liaison->requestLiaison(action, QStringLiteral("Move"), nullptr, parameters, nullptr, currentView());
    if (result == kStatusOK) {
        if (auto* controller = m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))) {
            controller->showLeftView();
            // Comes last because it asks the host to take down the view this hub belongs to. After
            // it only the local result is read, no member. A refused request never gets here, and
            // the view stays open.
            controller->requestDestroyAddOnView(m_thumbnailView);
        }
    }
    return result;
}

void PersonViewController::performMendra(QObject*)
{
    IPersonMainViewController* screen = currentViewController();
    if (!screen)
        return;
    // The paths stay in the member after this call returns, and responseLiaisonResult empties them
    // when the answer comes.
    m_liaisonFilePathArray = screen->selectedFilePathRedundantArray();
    const QVariantList paths(m_liaisonFilePathArray.cbegin(), m_liaisonFilePathArray.cend());
    performAsyncLiaison(QStringLiteral("Mendra"), {QVariantMap {{QStringLiteral("TargetPath"), paths}}});
}

void PersonViewController::performFilter(QObject*)
{
    IPersonMainViewController* screen = currentViewController();
    if (!screen)
        return;
    m_liaisonFilePathArray = screen->selectedFilePathRedundantArray();
    const QVariantList paths(m_liaisonFilePathArray.cbegin(), m_liaisonFilePathArray.cend());
    performAsyncLiaison(QStringLiteral("Effect"), {QVariantMap {{QStringLiteral("TargetPath"), paths}}});
}

void PersonViewController::moveToPdfEdit(QObject*)
{
    IPersonMainViewController* screen = currentViewController();
    if (!screen)
        return;
    m_liaisonFilePathArray = screen->selectedFilePathRedundantArray();
    // Each path is a parameter of its own here, while performMendra and performFilter wrap the
    // list in one map under "TargetPath". Two selected files therefore give two parameters here
    // and one there.
    performAsyncLiaison(QStringLiteral("PDFEdit"), QVariantList(m_liaisonFilePathArray.cbegin(), m_liaisonFilePathArray.cend()));
}

StatusCode PersonViewController::performAsyncLiaison(const QString& action, const QVariantList& parameters)
{
    // Noted before the request goes out, so that an answer delivered while requestLiaison is still
    // running already finds the type. There is a single slot, meant for one request at a time.
    m_performingLiaisonType = action;
    auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
                           : nullptr;
    if (!liaison)
        return kStatusFailure;
    // The hub goes along as the IAddOnLiaisonSrc whose responseLiaisonResult takes the answer. The
    // status returned here only covers the request itself.
    return liaison->requestLiaison(action, QStringLiteral("Liaison"), this, parameters, nullptr, currentView());
}

void PersonViewController::responseLiaisonResultNotification(const QVariantMap& userInfo)
{
    // An answer that comes once the view is marked destroyed is dropped before any screen is
    // touched.
    if (m_destroyed)
        return;
    // A missing "resultParam" gives an invalid QVariant, which does no harm because
    // responseLiaisonResult does not read its argument.
    responseLiaisonResult(userInfo.value(QStringLiteral("resultParam")));
}

StatusCode PersonViewController::responseLiaisonResult(const QVariant&)
{
    IPersonMainViewController* screen = currentViewController();
    // Only PDFEdit drops the selection; after "Mendra" and "Effect" the selected items stay
    // selected. As in print, mode 3 keeps its selection in the stack view and the other modes keep
    // it in the grid.
    if (m_performingLiaisonType == QLatin1String("PDFEdit") && screen) {
        if (m_displayMode == kModeUnregistered) {
            if (GXTitleThumbnailStackView* stack = screen->stackView())
                stack->clearSelection();
        } else if (GXCollectionView* grid = screen->collectionView()) {
            grid->layoutManager()->clearSelection();
        }
    }
    // Runs after the selection was cleared, so that the information view is built from the
    // selection as it now is.
    if (screen && screen->respondsToUpdateInfoView())
        screen->updateInfoView();
    m_liaisonFilePathArray.clear();
    // The type may only be reset here, since the PDFEdit test above still needs it.
    m_performingLiaisonType.clear();
    return kStatusOK;
}

// ---- The profile dialog ------------------------------------------------------------------------------

void PersonViewController::registerProfile(QObject*)
{
    IPersonMainViewController* screen = currentViewController();
    // Only the registered person list offers a single focused person to edit, so the other modes
    // leave without opening anything.
    if (m_displayMode != kModePersonList || !screen)
        return;
    const std::optional<qint64> personId = screen->focusedPersonId();
    if (!personId)
        return;
    ProfileSettingDialogController dialog;
    dialog.setSurvey(m_survey);
    dialog.setPersonId(*personId);
    dialog.setPersonNameMaxLength(m_resources ? m_resources->personNameMaxLength() : 0);
    dialog.setParentWindow(m_view ? m_view->window() : nullptr);
    dialog.setCentering(true);
    GXHUDButton* button = m_funcViewController->profileRegistButton();
    // Off for as long as the dialog is up, so that the button cannot start a second one.
    // updateControlState at the end decides its state again.
    button->setEnabled(false);
    // Every early return lies above this line, so each stop is matched by the start below. The
    // pair relies on showWindow returning only when the dialog is closed, as does the dialog being
    // a local object.
    CORVEXHelper::instance()->stopBackgroundRegistering();
    dialog.showWindow();
    CORVEXHelper::instance()->startBackgroundRegistering();
    // On again as the selection has it now: a person merged away in the dialog leaves nothing
    // selected.
    updateControlState();
}

// ---- Information view and tree -------------------------------------------------------------------------

void PersonViewController::clearInfoView()
{
    // An empty row list is how the information view is emptied; there is no separate call for it.
    displayInfoView({});
}

void PersonViewController::displayInfoView(const QVariantList& rows)
{
    if (auto* info = m_host ? m_host->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView")) : nullptr)
        info->displayInfoView(rows);
}

void PersonViewController::updateInfoViewForExpandView(const QString& path)
{
    std::shared_ptr<FileInformation> info;
    // An empty path is sorted out before the catalog is asked. Any failed lookup empties the view,
    // so the rows of the file shown before do not remain beside a different one.
    if (path.isEmpty() || PersonViewDataManager::getFileInformationAtPath(path, &info) != kCatalogSuccess || !info) {
        clearInfoView();
        return;
    }
    const QDateTime taken = info->takenDateTime();
    // Both branches below add two rows, so the list has seven rows in the same order with or
    // without a date.
    QVariantList rows;
    rows.append(row("Person_00001", info->fileName(), "String"));
    // A file without a shooting date shows none rather than a made-up one.
    if (taken.isValid()) {
        rows.append(row("Person_00002", taken, "Date"));
        rows.append(row("Person_00003", taken, "Time"));
    } else {
        rows.append(row("Person_00002", QString(), "String"));
        rows.append(row("Person_00003", QString(), "String"));
    }
    // A size that cannot be read as a number converts to 0 and shows as "0 KB".
    rows.append(row("Person_00004", QStringLiteral("%1 %2").arg(info->fileSize().toLongLong()).arg(QStringLiteral("KB")),
                    "String"));
    // A file without a rating gets 0, so that the "Rate" row still carries a number.
    rows.append(row("Person_00005", info->rating().isValid() ? info->rating() : QVariant(0), "Rate"));
    rows.append(row("Person_00006", info->eventName(), "String"));
    rows.append(row("Person_00007", info->personName(), "String"));
    displayInfoView(rows);
}

void PersonViewController::selectPersonNode(qint64 personId)
{
    auto* tree = m_host ? m_host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    if (!tree)
        return;
    DiraVudeGlobalMenuNodeInfo node;
    // The node is described by the add-on and the person id as text; id 12 looks for the unique
    // key of person 12. The map is passed by address and is still alive when selectNode runs.
    const QVariantMap attributes {{QStringLiteral("AddOnId"), QStringLiteral("Person")},
                                  {QStringLiteral("Uniquekey"), PersonRecords::idString(personId)}};
    node.setAttribute(&attributes);
    tree->selectNode(&node);
}

void PersonViewController::selectFolderNodeAtPath(const QString& path)
{
    if (auto* tree = m_host ? m_host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr)
        tree->selectFolderNode(path);
}

// ---- Drags out of the screens ---------------------------------------------------------------------------

StatusCode PersonViewController::draggingViewWillDrag(QWidget* view, QMimeData* pasteboard)
{
    // The view is only tested for null. What is dragged comes from the current screen's selection.
    if (!view || !pasteboard)
        return kStatusInvalidArgument;
    IPersonMainViewController* screen = currentViewController();
    const QList<qint64> ids = screen ? screen->selectedIdArray() : QList<qint64>();
    // This also covers a missing screen, whose list is empty, so screen can be used without a test
    // from here on.
    if (ids.isEmpty())
        return kStatusFailure;
    const char* source = nullptr;
    // Face ids are the rule, and only the person list replaces them with person ids. The ids come
    // from the same call in each mode, so the type is what tells a drop target how to read them.
    const char* type = PersonDragPayload::kTypeFaceIds;
    switch (m_displayMode) {
    case kModePersonPhotos:
        source = PersonDragPayload::kSourceRegisteredPerson;
        break;
    case kModePersonList:
        source = PersonDragPayload::kSourceRegisteredPersonGroup;
        type = PersonDragPayload::kTypePersonIds;
        break;
    case kModeUnregistered:
        source = PersonDragPayload::kSourceUnregisteredPerson;
        break;
    case kModeIgnored:
        source = PersonDragPayload::kSourceIgnoredPerson;
        break;
    default:
        return kStatusFailure;
    }
    PersonDragPayload::write(pasteboard, PersonDragPayload::make(source, type, ids, screen->selectedFilePathArray()));
    // Success is judged by what the pasteboard now holds, because the result of the write is not
    // looked at.
    return pasteboard->hasFormat(PersonDragPayload::kMimeType) ? kStatusOK : kStatusFailure;
}
