// The page data of the project: the page list of its theme, each page's information and the
// records its layout makes, the page managers that build pages, and the page on screen.
#include "editor/model/EditDataManagerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"

#include "common/contract/IDiraVudeMessage.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/MessageWindowController.h"
#include "editor/main/PrintMainBase.h"
#include "platform/core/GeometryStrings.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>

using namespace editkeys;

namespace {

QString projectFolderOf(ProjectFileManager* files)
{
    return files ? files->pathAddOnXPrintWorkXPrintLmq() : QString();
}

// One of the editor's messages over the screen's window (from any thread).
void showEditorMessage(const EditDataManagerBase& data, const QString& text, qint32 icon)
{
    const auto selector = data.resSelector();
    EditViewBase* view = data.editView();
    MessageUtility::showMessage(text, selector->loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                icon, view ? view->mainWindow() : nullptr);
}

} // namespace

std::shared_ptr<EditPageManagerBase> EditDataManagerBase::createAddOnPageManager()
{
    return std::make_shared<EditPageManagerBase>();
}

std::shared_ptr<EditPageManagerBase> EditDataManagerBase::currentEditPageManager() const
{
    return std::dynamic_pointer_cast<EditPageManagerBase>(m_currentPageManager);
}

std::optional<QVariantMap> EditDataManagerBase::projectTheme() const
{
    const QString folder = projectFolderOf(projectFileManager());
    if (folder.isEmpty())
        return std::nullopt;
    ThemeUtility themes;
    // Without a language of its own, the papers of the user's residence, as the project's
    // paper check reads them when the project is opened again.
    return m_language.isEmpty() ? themes.getThemeFromDirectory(folder) : themes.getThemeFromDirectory(folder, m_language);
}

void EditDataManagerBase::initializeWorkshopData()
{
    m_pageDataList = {};
    m_backgroundDataList = {};
    m_templateObjectsInfo = {};
    m_editableObjectsInfo = {};
}

void EditDataManagerBase::initializePageLocationData()
{
    m_previewLocationList.clear();
    for (qsizetype i = 0; i < pageIDList().size(); ++i)
        m_previewLocationList.append(QVariantMap { { kLocationIsFit, true } });
}

std::optional<QVariantMap> EditDataManagerBase::initializePageInfo(const QString& pageId, const QString& layout,
                                                                   const std::optional<QVariantMap>& background)
{
    if (pageId.isNull() || layout.isNull())
        return std::nullopt;
    QVariantMap info { { kPageObjID, pageId }, { kPageLayoutID, layout } };
    if (background)
        info.insert(kPageBackgroundID, *background);
    return info;
}

void EditDataManagerBase::updatePageInfo(quint32 pageIndex, const QString& layout,
                                         const std::optional<QVariantMap>& background)
{
    if (pageIndex >= quint32(m_pageDataList.size()))
        return;
    QVariantMap info = m_pageDataList.at(pageIndex).toMap();
    const QString oldLayout = info.contains(kPageLayoutID) ? info.value(kPageLayoutID).toString() : QString();
    const std::optional<QVariantMap> oldBackground = info.contains(kPageBackgroundID)
        ? std::optional<QVariantMap>(info.value(kPageBackgroundID).toMap())
        : std::nullopt;
    registerUndo([this, pageIndex, oldLayout, oldBackground] { updatePageInfo(pageIndex, oldLayout, oldBackground); });
    if (layout.isNull())
        info.remove(kPageLayoutID);
    else
        info.insert(kPageLayoutID, layout);
    if (background)
        info.insert(kPageBackgroundID, *background);
    else
        info.remove(kPageBackgroundID);
    m_pageDataList[pageIndex] = info;
}

std::optional<QVariantMap> EditDataManagerBase::currentPaperInfo(const QVariantMap& theme) const
{
    const QString paper = m_paperSize ? m_paperSize->paperName() : m_paperName;
    for (const QVariant& entry : theme.value(QStringLiteral("paperInfoList")).toList()) {
        const QVariantMap info = entry.toMap();
        if (info.value(QStringLiteral("paperSize")).toString() == paper
            && info.value(QStringLiteral("paperOrientation")).toString() == m_paperOrientation)
            return info;
    }
    return std::nullopt;
}

QVariantMap EditDataManagerBase::defaultInfoWithTheme(const QVariantMap& theme) const
{
    // Without the project's paper in the theme's list, the theme's default paper.
    const QVariantMap paper = currentPaperInfo(theme).value_or(theme.value(QStringLiteral("DefaultPaperInfo")).toMap());
    QVariantMap result;
    const QString layout = paper.value(QStringLiteral("DefaultLayout")).toMap().value(QStringLiteral("LayoutFile")).toString();
    if (!layout.isEmpty())
        result.insert(kPageLayoutID, layout);
    if (!theme.contains(QStringLiteral("DefaultBackground")))
        return result;
    const int kind = theme.value(QStringLiteral("DefaultBackground")).toInt();
    QString file;
    switch (kind) {
    case 3:
        file = theme.value(QStringLiteral("NoneBgFileName")).toString();
        break;
    case 2:
        file = theme.value(QStringLiteral("UserFileName")).toString();
        break;
    case 1:
        file = theme.value(QStringLiteral("SolidFileName")).toString();
        break;
    default:
        file = paper.value(QStringLiteral("DefaultPattern")).toMap().value(QStringLiteral("BackgroundFile")).toString();
        break;
    }
    result.insert(kPageBackgroundID, QVariantMap { { kBackgroundType, kind }, { kBackgroundOriginalName, file } });
    return result;
}

QString EditDataManagerBase::currentLayoutId() const
{
    const QString page = m_currentPageManager ? m_currentPageManager->pageID() : QString();
    for (const QVariant& entry : m_pageDataList)
        if (entry.toMap().value(kPageObjID).toString() == page)
            return entry.toMap().value(kPageLayoutID).toString();
    return {};
}

QStringList EditDataManagerBase::designMaterials(int situation) const
{
    // A new theme flows the photos the list holds now, added ones too.
    return situation == 1 ? materialOrder() : m_designImages;
}

bool EditDataManagerBase::createWorkInfo(int situation, bool autoLayout)
{
    const QString folder = projectFolderOf(projectFileManager());
    if (!m_workManager || folder.isEmpty())
        return true;
    m_workManager->setProjectFolderPath(folder);
    if (situation == 4)
        return !m_workManager->loadWork();
    const auto theme = projectTheme();
    if (!theme)
        return true;
    const QString subCategory = theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("subCategory")).toString();
    const QVariantMap defaults = defaultInfoWithTheme(*theme);
    const QStringList images = designMaterials(situation);
    const auto pages = m_workManager->createDesign(defaults.value(kPageLayoutID).toString(), images, category(),
                                                   &subCategory, situation, autoLayout, isUseUpImages(), flowType());
    const QVariantMap background = defaults.value(kPageBackgroundID).toMap();
    m_workManager->setDefaultBackground(background.value(kBackgroundOriginalName).toString(),
                                        background.value(kBackgroundType).toInt());
    return !pages;
}

EditDataManagerBase::ObjectInfo EditDataManagerBase::createImageSlotInfo(const WKXControlRecord& control,
                                                                         const QVariantMap& internalInfo,
                                                                         const QString& pageId)
{
    SlotViewController slot;
    slot.initWithFrame(QRectF(control.origin, control.size), QRectF(), nullptr, kTypeImageSlot);
    slot.setPageID(pageId);
    slot.setEntryName(control.entryName);
    slot.setControlRotation(control.rotate);
    makeCacheImage(internalInfo.value(QStringLiteral("xlink:href")).toString());
    slot.setControlInfoWithLayout(internalInfo);
    return slot.controlInfo();
}

QVariantMap EditDataManagerBase::makeControlDataOfPage(const QString& pageId, bool showMessage)
{
    QVariantMap control;
    if (const auto background = createBackgroundInfo(pageId))
        control.insert(kControlBackground, QVariantList { *background });
    const WKXLayoutAnalysis* layout = detailLayoutInfo(pageId);
    // Filled slots elsewhere in the project count against the limit; this page's own do not.
    int used = 0;
    for (const QString& page : pageIDList()) {
        if (page == pageId)
            continue;
        if (const auto objects = arrayObjectInfoInPage(page, kTypeImageSlot, true, true))
            for (const ObjectInfo& o : *objects)
                if (!o.value(kSlotImagePath).toString().isEmpty())
                    ++used;
    }
    int placed = 0;
    QVariantList zOrder;
    QVariantMap objects;
    if (layout && m_workManager) {
        for (const WKXLayerRecord& item : layout->drawingInfoList) {
            if (!item.control
                || (item.control->type != WKXControlRecord::kImageSlot && item.control->type != WKXControlRecord::kTextbox))
                continue;
            const WKXControlRecord& c = *item.control;
            auto internal = m_workManager->getControlInternalInfo(c.entryName, c.type, pageId);
            if (!internal)
                continue;
            if (c.type == WKXControlRecord::kTextbox) {
                const ObjectInfo text = TextBoxViewController::createTextBoxInfo(c.toDictionary(), *internal, pageId);
                const QString textId = text.value(kObjectID).toString();
                if (!textId.isEmpty()) {
                    zOrder.append(textId);
                    objects.insert(textId, text);
                }
                continue;
            }
            if (!internal->value(QStringLiteral("xlink:href")).toString().isEmpty()) {
                ++placed;
                if (placed + used > kMaxUsedImageCount)
                    internal->insert(QStringLiteral("xlink:href"), QString(QLatin1String("")));
            }
            const ObjectInfo info = createImageSlotInfo(c, *internal, pageId);
            const QString id = info.value(kObjectID).toString();
            if (id.isEmpty())
                continue;
            zOrder.append(id);
            objects.insert(id, info);
        }
    }
    if (layout && showMessage && placed + used > kMaxUsedImageCount)
        showEditorMessage(*this,
                          resSelector()->loadLocalizedString(QStringLiteral("MaterialListOverThousandMessage")).arg(kMaxUsedImageCount),
                          MessageUtility::kIconWarning);
    if (!zOrder.isEmpty())
        control.insert(kControlTemplateObject,
                       QVariantMap { { pageId, QVariantMap { { kZOrder, zOrder }, { kEditObjects, objects } } } });
    return control;
}

QSizeF EditDataManagerBase::pageSizeInPoints() const
{
    // The page documents are laid out in points and are the truth of the page (all pages of
    // a project share one paper); only the target page's document knows its size, and the
    // layout analysis knows it for any page. The paper table answers while no page exists.
    if (m_workManager)
        for (const QString& page : pageIDList()) {
            const WKXPageRecordPtr r = m_workManager->pageInfos().value(page);
            if (r && r->tree && !r->tree->pageSize().isEmpty())
                return r->tree->pageSize();
        }
    if (!pageIDList().isEmpty())
        if (const WKXLayoutAnalysis* layout = detailLayoutInfo(pageIDList().front()); layout && layout->backgroundInfo)
            if (!layout->backgroundInfo->size.isEmpty())
                return layout->backgroundInfo->size;
    if (!m_paperSize)
        return {};
    const QSizeF size(m_paperSize->width().PT(), m_paperSize->height().PT());
    return m_paperOrientation == QLatin1String("Landscape") ? size.transposed() : size;
}

std::shared_ptr<EditPageManagerBase> EditDataManagerBase::makePageManagerAtPageNumber(quint32 pageIndex, int pageState)
{
    if (pageIndex >= quint32(m_pageDataList.size()))
        return nullptr;
    std::shared_ptr<EditPageManagerBase> manager = createAddOnPageManager();
    manager->setDataManager(this);
    manager->setPageID(m_pageDataList.at(pageIndex).toMap().value(kPageObjID).toString());
    manager->setPageNumber(pageIndex);
    manager->createPage(QRectF(QPointF(), pageSizeInPoints()), pageState);
    return manager;
}

void EditDataManagerBase::releaseCurrentPageManager()
{
    if (const auto old = currentEditPageManager()) {
        if (m_editViewBaseController)
            updateLocationData(old->pageNumber(), m_editViewBaseController->pageViewIsFitting(),
                               CommonEditHelper::pageScale(), m_editViewBaseController->pageViewCenter());
        old->releasePageObject();
        old->setDataManager(nullptr);
        m_currentPageManager.reset();
    }
}

void EditDataManagerBase::makeCurrentPageManagerAtPageNumber(quint32 pageIndex)
{
    releaseCurrentPageManager();
    if (m_editViewBaseController)
        m_editViewBaseController->hideBackgroundToolTipImmediately();
    const auto manager = makePageManagerAtPageNumber(pageIndex, EditPageManagerBase::kStateEditing);
    if (!manager)
        return;
    setCurrentPageManager(manager);
    manager->arrangeObjects();
    setEnabledToAutoFlowButton();
}

quint32 EditDataManagerBase::clampedPageIndex(quint32 stored) const
{
    const quint32 count = previewCount();
    return count == 0 ? 0 : std::min(stored, count - 1);
}

void EditDataManagerBase::enableDesignButtons(const QVariantMap& theme, const QString& paperName,
                                              const QString& orientation)
{
    for (const QVariant& value : theme.value(QStringLiteral("paperInfoList")).toList()) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("paperSize")).toString() != paperName
            || entry.value(QStringLiteral("paperOrientation")).toString() != orientation)
            continue;
        m_editViewBaseController->isEnabledChangeActionButtons(
            entry.value(QStringLiteral("layoutList")).toList().size() > 1, kButtonLayout);
        int choices = int(entry.value(QStringLiteral("PatternList")).toList().size());
        for (const char* key : { "UserFileName", "NoneBgFileName" })
            choices += theme.value(QLatin1String(key)).toString().isEmpty() ? 0 : 1;
        m_editViewBaseController->isEnabledChangeActionButtons(
            !theme.value(QStringLiteral("SolidFileName")).toString().isEmpty() || choices >= 2, kButtonBackground);
        return;
    }
}

bool EditDataManagerBase::makeAllPageDataOfSelectedTheme(const std::optional<QVariantMap>& theme, int situation,
                                                         const std::function<bool()>& canceled)
{
    const QString folder = projectFolderOf(projectFileManager());
    // The paper: the project's own, else the theme's default.
    const auto paper = folder.isEmpty() ? std::nullopt : ThemeUtility::getPaperSizeAndOrientation(folder);
    // The theme dialog's choices name the paper of the theme now in the project.
    const bool chosen = theme && theme->contains(kThemeDialogPaperSize);
    const auto themeInfo = theme && !chosen ? theme : projectTheme();
    QString paperName, orientation;
    bool autoLayout = false;
    if (chosen) {
        paperName = theme->value(kThemeDialogPaperSize).toString();
        orientation = theme->value(kThemeDialogPaperOrientation).toString();
        autoLayout = theme->value(kThemeDialogIsAutoLayout).toBool();
    } else if (paper) {
        paperName = paper->value(QStringLiteral("paperSize")).toString();
        orientation = paper->value(QStringLiteral("paperOrientation")).toString();
    } else if (themeInfo) {
        // A new project: the paper a liaison asked for when the theme offers it, else the
        // theme's default.
        QVariantMap entry = themeInfo->value(QStringLiteral("DefaultPaperInfo")).toMap();
        const QString asked = editView() ? editView()->liaisonPaperSizeId() : QString();
        if (!asked.isEmpty()) {
            for (const QVariant& offered : themeInfo->value(QStringLiteral("paperInfoList")).toList()) {
                if (offered.toMap().value(QStringLiteral("paperSize")).toString() == asked) {
                    entry = offered.toMap();
                    break;
                }
            }
        }
        paperName = entry.value(QStringLiteral("paperSize")).toString();
        orientation = entry.value(QStringLiteral("paperOrientation")).toString();
    }
    if (!orientation.isEmpty())
        m_paperOrientation = orientation;
    m_paperName = paperName;
    // The theme says whether its text boxes and image slots may be moved, resized and added.
    if (themeInfo) {
        m_textEditEnabled = themeInfo->value(QStringLiteral("textEdit")).toString().compare(u"yes", Qt::CaseInsensitive) == 0;
        m_slotEditEnabled = themeInfo->value(QStringLiteral("slotEdit")).toString().compare(u"yes", Qt::CaseInsensitive) == 0;
    }
    if (m_editViewBaseController) {
        // The bar: the kind's hidden buttons (the insert button follows the editing rights),
        // and layout and background only where the theme offers a choice for this paper.
        m_editViewBaseController->setHiddenActionButtons(actionButtonVisibility());
        if (themeInfo)
            enableDesignButtons(*themeInfo, paperName, m_paperOrientation);
    }
    const auto size = CommonEditHelper::paperSizeForPaperName(paperName);
    if (!size || m_paperOrientation.isEmpty()) {
        // Nothing is built on a paper the paper table does not know. The theme change the
        // user asked for says so (the rebuild is then undone); an opening does not.
        if (situation == 1)
            showEditorMessage(*this, resSelector()->loadLocalizedString(QStringLiteral("FailedToLoad")),
                              MessageUtility::kIconCritical);
        return false;
    }
    setPaperSize(size);

    const bool reopening = situation == 4;
    // A new work without the theme dialog's choices (one a liaison handed over) is laid out
    // automatically, so that the photos it came with are on its pages.
    if (!chosen)
        autoLayout = !reopening;
    const auto noPages = [this] {
        showEditorMessage(*this, resSelector()->loadLocalizedString(QStringLiteral("FailedToLoad")), MessageUtility::kIconCritical);
        return false;
    };
    if (createWorkInfo(situation, autoLayout))
        return noPages();
    const bool keepRecords = reopening && !(m_templateObjectsInfo.isEmpty() && m_backgroundDataList.isEmpty());
    if (!keepRecords)
        initializeWorkshopData();
    m_pageDataList = {};
    for (const QString& page : pageIDList()) {
        if (canceled && canceled())
            return false;
        const auto layout = m_workManager->layoutWKXFileName(page);
        if (const auto info = initializePageInfo(page, layout.value_or(QString(QLatin1String(""))),
                                                 m_workManager->backgroundFileInfo(page)))
            m_pageDataList.append(*info);
        if (keepRecords && (m_templateObjectsInfo.contains(page) || dictionaryBackgroundInfoFromPageID(page)))
            continue;
        const QVariantMap control = makeControlDataOfPage(page, false);
        for (const QVariant& bg : control.value(kControlBackground).toList())
            if (!dictionaryBackgroundInfoFromPageID(page))
                m_backgroundDataList.append(bg);
        const QVariantMap templates = control.value(kControlTemplateObject).toMap();
        for (auto it = templates.cbegin(); it != templates.cend(); ++it)
            m_templateObjectsInfo.insert(it.key(), it.value());
    }
    // A location list shorter or longer than the pages is renewed as fitted where missing.
    while (m_previewLocationList.size() < m_pageDataList.size())
        m_previewLocationList.append(QVariantMap { { kLocationIsFit, true } });
    while (m_previewLocationList.size() > m_pageDataList.size())
        m_previewLocationList.removeLast();
    // A kind that uses every photo up places no more than the project's limit of them.
    if (!reopening && autoLayout && isUseUpImages() && designMaterials(situation).size() > kMaxUsedImageCount)
        showEditorMessage(*this,
                          resSelector()->loadLocalizedString(QStringLiteral("MaterialListOverThousandMessage")).arg(kMaxUsedImageCount),
                          MessageUtility::kIconWarning);
    if (m_pageDataList.isEmpty())
        return noPages();
    return true;
}

void EditDataManagerBase::showSelectThemeDialog()
{
    ProjectFileManager* files = projectFileManager();
    if (!files)
        return;
    bool changed = false;
    quint32 error = 0;
    const QStringList images = materialOrder();
    const bool shown = files->showThemeSelectionDialog(nullptr, this, images, editView() && editView()->isDisplayCast(),
                                                       &changed, &error);
    if (shown && changed) {
        EditViewBase* view = editView();
        MessageWindowController wait;
        wait.messageWindow()->setObjectName(QStringLiteral("ThemeChangeWaitWindow"));
        wait.setParentWindow(view ? view->mainWindow() : nullptr);
        wait.setTitle(QString(), resSelector()->loadLocalizedString(QStringLiteral("WaitMessage")), QString());
        wait.showIndicator(false);
        wait.showCancelButton(false);
        bool built = false;
        wait.runModalWithSelector([this, &built](MessageWindowWorkerArgument*) { built = changeThemeInWorkerThread(); },
                                  nullptr, {});
        // A theme that gave no pages (the user was told) leaves the work as it was.
        if ((!built || wait.failed()) && m_undoManager && m_undoManager->canUndo())
            executeUndo();
    }
    if (m_editViewBaseController)
        m_editViewBaseController->focusPageStripIfWindowHasFocus();
    if (shown && changed) {
        checkImageNumberAndSlotNumber(true);
        if (m_editViewBaseController)
            m_editViewBaseController->setPageThumbnailViewAutoClose();
    }
}

bool EditDataManagerBase::changeThemeInWorkerThread()
{
    m_contextCopyObjectsList.clear();
    // Nothing on the main thread reads the records while they are made anew.
    if (m_editViewBaseController)
        m_editViewBaseController->clearScreenForRebuild();
    m_majorVersion = 3;
    m_minorVersion = 0;
    ProjectFileManager* files = projectFileManager();
    const bool built = files && makeAllPageDataOfSelectedTheme(files->themeSelectionInfo(), 1);
    if (m_editViewBaseController)
        m_editViewBaseController->rebuildScreen(0);
    // The new pages place other photos: the list's marks follow them.
    refleshImageUsingMark();
    if (!built)
        return false;
    resetDrawTargetToCurrentPage();
    saveProjectData();
    resetDrawTargetToCurrentPage();
    return true;
}

void EditDataManagerBase::reloadAfterThemeSwap()
{
    m_contextCopyObjectsList.clear();
    const quint32 stored = loadProjectData();
    makeAllPageDataOfSelectedTheme(std::nullopt, 4);
    if (m_editViewBaseController)
        m_editViewBaseController->rebuildScreen(clampedPageIndex(stored));
    refleshImageUsingMark();
    resetDrawTargetToCurrentPage();
}
