// The object through which the host reaches a print-project add-on, in two roles: the view
// that builds the edit screen of one project and answers the view's life-cycle calls, and
// the project interface of short-lived instances that the host makes for one operation on
// one project (create, open, list, rename, duplicate, delete, information) and releases.
// Each print-project add-on registers a subclass under "IAddOnView" and "IProjectData".
//
// Its main object hands itself over on creation (setPrintMain); from then on the instance has
// its own project file manager. Operations answer the shared status codes and those of
// EditViewStatus.h; messages are application-modal alerts. Main thread.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "common/contract/IDragDst.h"
#include "common/contract/IEditView.h"
#include "common/contract/INotifyProjectData.h"
#include "editor/main/IPrintMainClient.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class EditDataManagerBase;
class GXPartsImage;
class IEditViewBaseController;
class IScanRequester;
class ProjectFileManager;

class EditViewBase : public AddOnView,
                     public virtual IEditView,
                     public IAddOnLiaisonDst,
                     public IDragDst,
                     public INotifyProjectData,
                     public IPrintMainClient {
public:
    // Bits of getProjectInfo's flags.
    enum InfoFlag : quint32 {
        kInfoIdentifier = 0x01,
        kInfoName = 0x02,
        kInfoModificationDate = 0x04,
        kInfoPaperSize = 0x08,
        kInfoPageThumbnail = 0x40,
        kInfoIcons = 0x80,
        kInfoAll = 0xFF,
    };
    static inline const QString kCloseOperatorNotification = QStringLiteral("Notification_PageManager_closeOperator");

    EditViewBase();
    ~EditViewBase() override;

    // ---- The view (IAddOnView) ---------------------------------------------------------------
    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    StatusCode updateView() override;
    bool canDestroyView() override;
    void destroyView() override;

    // ---- The project (IProjectData) ----------------------------------------------------------
    StatusCode createProject(QVariantMap* project) override;
    StatusCode setProject(const QString& projectId) override;
    StatusCode validateOpenProject(QWidget* parentWindow) override;
    // Files of the project that cannot be read are named to the user, who keeps the project
    // closed as it is or opens it with a copy of them kept aside; kStatusFailure unless opened.
    StatusCode checkDamagedFiles(QWidget* parentWindow);
    StatusCode deleteProject(bool askUser) override;
    StatusCode renameProject(const QString& name, QString* resultName) override;
    StatusCode duplicateProject(QVariantMap* project, bool needsErrorDialog, bool* dialogIsDisplayed) override;
    StatusCode enumProjects(QVariantList* projects, const QVariantMap& status, QVariant* result) override;
    QVariant getProjectID() override;
    StatusCode getProjectInfo(QVariant* info) override;
    StatusCode addImages(const QStringList& paths) override;

    // ---- Launch options, liaisons, drops, project notices ------------------------------------
    StatusCode setExecParameters(const QString& launchOptions) override;
    // The "Move" liaison named after the add-on, without a delegate: {"theme": an installed
    // theme's id, "paperSizeId", "images": paths} for a new project.
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    QVariant getLiaisonResult() override { return {}; }
    StatusCode canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags, const QVariantMap& nodeInfo,
                              quint32* dragOperation) override;
    StatusCode executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget* ownerWindow) override;
    void didExecuteDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo) override;
    // The entry of a drop payload that this project accepts (a path list of supported photos
    // to copy), or none.
    std::optional<QVariantMap> evTypeInfo(const QVariantMap& drop, const QVariantMap& nodeInfo) const;
    void didDeleteProject(const QString& projectId, const QString& addOnId) override;
    void didRenameProject(const QString& projectId, const QString& addOnId) override;
    void didDuplicateProject(const QString& projectId, const QString& addOnId) override;

    // ---- For subclasses and the rest of the editor -------------------------------------------
    // The add-on's data model; subclasses answer their own kind.
    virtual std::unique_ptr<EditDataManagerBase> newAddOnDataManager();
    // newAddOnDataManager() made ready for use (its second creation step done).
    std::unique_ptr<EditDataManagerBase> createDataManager();
    // The five images of the project's node in the navigation tree.
    virtual std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon();
    // The information of the project with that identifier, or of the current one for a null
    // identifier; a key only for its flag and a value. None when no project is loaded.
    std::optional<QVariantMap> getProjectInfo(const QString& identifier, quint32 flags);
    quint32 previewCount() const;
    QWidget* mainWindow() const { return ownerWindow(); }

    void setPrintMain(PrintMainBase* printMain) override;
    PrintMainBase* printMain() const override { return m_printMain; }
    std::shared_ptr<ProjectFileManager> projectFileManager() const { return m_pjManager; }
    IEditViewBaseController* editViewBaseController() const { return m_editViewBaseController.get(); }
    int execProjectMode() const { return m_execProjectMode; }
    QString showCaseProjectPath() const { return m_showCaseProjectPath; }
    void setShowCaseProjectPath(const QString& path) { m_showCaseProjectPath = path; }
    QString liaisonPaperSizeId() const { return m_liaisonPaperSizeId; }
    bool bCreateWorkshopCompleted() const { return m_bCreateWorkshopCompleted; }
    void setBCreateWorkshopCompleted(bool completed) { m_bCreateWorkshopCompleted = completed; }
    // The screen's build was cancelled or failed: the host is asked to close the view, which
    // then saves nothing; a new work never shown goes with its photos and its tree node.
    void closeAbandonedOpening();
    // The current project is one this view created and whose edit screen never came up.
    bool isUnreceivedNewWork() const;
    bool isDisplayCast() const { return m_isDisplayCast; }
    void setIsDisplayCast(bool display) { m_isDisplayCast = display; }
    bool isDropFinder() const { return m_isDropFinder; }
    void setIsDropFinder(bool drop) { m_isDropFinder = drop; }

    // ---- Adding images ------------------------------------------------------------------------
    static constexpr int kMaxMaterialCount = 1000;
    // Copies the supported photos into the project's "srcimage" under new random names and
    // records them; `addedImages` (may be null) gets the copies. On failure the copies of
    // this call are removed again, and a new work the user never got is removed whole.
    // Behind a wait window with Cancel on the main thread.
    StatusCode addImagesToWorkshop(const QStringList& paths, QStringList* addedImages);
    StatusCode evCopyImages(const QStringList& paths, QStringList* copiedImages,
                            const std::function<bool()>& canceled = {});
    // Records {"OriginalFilePath", "WorkingFilePath"} entries in the project's information files.
    void evAddImagesInformation(const QList<QVariantMap>& records);
    void showMaterialLimitMessage();
    // The object waiting for scanned photos; not owned. Removing clears it only when it is
    // the one stored.
    void setScanRequester(IScanRequester* requester);
    void removeScanRequester(IScanRequester* requester);
    IScanRequester* scanRequester() const;

    // ---- Photos handed back by the scanning program -------------------------------------------
    static constexpr int kScannedImageSizeLimit = 10000;
    // The launch options of the scanning program's return: "f" is `workKeyword`, ":" and the
    // project's identifier, "d" the list file of the scanned photos.
    StatusCode setScannedParameters(const QString& launchOptions, const QString& workKeyword);
    // The identifier must name a project of this add-on, and the list file must lie in that
    // project's "srcimage" folder (where the scanning program saves); another file is neither
    // read nor deleted.
    StatusCode setScannedParametersWithList(const QString& fOption, const QString& listPath);
    // The lines of the UTF-8 file split at CR LF, without empty ones; none for no file.
    static std::optional<QStringList> readListTextFile(const QString& path);
    // Wider and higher than 10000 pixels, after the orientation.
    static bool checkImageSize(const QString& path);
    // One warning for the first scanned photo past the size limit.
    void scanDidDonePart1();
    // With `add`, the requester (or, without one, the material list of the requesting project
    // when it is shown) gets the photos; the hand-off state is cleared in every case.
    void scanDidDonePart2(bool add);
    bool isOptionBootForScan() const { return m_isOptionBootForScan; }
    const QStringList& scanImages() const { return m_scanImages; }
    const QString& requesterProjectID() const { return m_requesterProjectID; }
    // Records the project's "srcimage" photos that its information files do not know and
    // drops the records of photos that are gone (told once); the photos in folder order.
    QStringList evCreateImageListFromSrcimage();

protected:
    // The edit screen controller made for a shown view; the view owns it.
    void setEditViewBaseController(std::unique_ptr<IEditViewBaseController> controller);
    // The paper asked for with a liaison's theme, for a subclass that takes the theme itself.
    void setLiaisonPaperSizeId(const QString& paperSizeId) { m_liaisonPaperSizeId = paperSizeId; }

    // The scan hand-off of a start from the scanning program.
    QString m_requesterProjectID;
    QStringList m_scanImages;
    bool m_isOptionBootForScan = false;

private:
    QString pathLiaisonTheme() const { return m_pathLiaisonTheme; }

    PrintMainBase* m_printMain = nullptr;
    std::shared_ptr<ProjectFileManager> m_pjManager;
    std::unique_ptr<IEditViewBaseController> m_editViewBaseController;
    QString m_pathLiaisonTheme;
    QString m_liaisonPaperSizeId;
    int m_execProjectMode = 0;
    QStringList m_passedImages;
    QString m_showCaseProjectPath;
    bool m_bCreateWorkshopCompleted = false;
    bool m_isDisplayCast = true;
    bool m_isDropFinder = false;
    // The project this view made with createProject; only it may be abandoned by a failed add
    // or a cancelled opening.
    QString m_createdProjectIdentifier;
    IScanRequester* m_scanRequester = nullptr;
    // Expires with the view: work queued for later checks it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    mutable std::mutex m_scanRequesterLock;
};
