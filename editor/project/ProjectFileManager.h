// The folders of a print-project add-on and its current project: the layout below the add-on
// data root R, creating, listing, loading, renaming, duplicating, copying in and deleting
// project folders, and the undo folders of a project.
//
//   R/A/template            installed themes                  A = the add-on name
//   R/A/work                every project of the add-on       at most 1000
//   R/A/work/<ID>.lmq = P   one project: ProjectIdentifier.plist, template/, work/ (with
//                           ProjectSettings.plist, srcimage/, faceimage/, wkx/, bg/ and the
//                           information files), cache/ (ImageSlot/, PictureThumbnail/,
//                           PageThumbnail/) and undo/
//   T/A/<ID>.lmq            the project's temporary folder     T = the add-on temporary root
//   U/Workshop              settings all print-project add-ons share (U = the users' common
//                           folder)
//
// Every accessor builds its path anew from the data roots and the current identifier; with no
// current project the project paths are null. Any number of managers may address the same
// project: they share nothing but the files. Operations run on the caller's thread; nothing
// here throws.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "editor/project/ProjectFileController.h"
#include "editor/project/ProjectFileIdentifier.h"

#include "platform/core/Object.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class EditDataManagerBase;
class PrintMainBase;
class QWidget;
class ResourceSelector;

class ProjectFileManager : public platform::Object, public IMessageWindowDelegate {
public:
    static constexpr int kMaxProjectCount = 1000;
    static inline const QString kProjectExtension = QStringLiteral("lmq");

    explicit ProjectFileManager(PrintMainBase* printMain = nullptr);
    ~ProjectFileManager() override;

    PrintMainBase* printMain() const { return m_printMain; }
    // The add-on's own folder: the bundle path without its last component.
    void setAddOnInfo(const QString& bundlePath);
    const QString& pathUnitFolder() const { return m_pathUnitFolder; }

    // Both data roots from the host's current preferences; kept when the host cannot answer.
    void resetDataRoot();
    // A root not known yet is asked for first.
    QString pathAddOn();
    QString pathTempAddOn();

    const std::shared_ptr<ProjectFileIdentifier>& currentProjectId() const { return m_currentProject->projectId(); }
    QString currentIdentifier() const { return currentProjectId()->identifier(); }
    QString lmqPathFromProjectId(const QString& identifier);
    // A name that can only ever name an entry of its folder: not empty, no "/" or NUL, not
    // "." or "..". Identifiers and theme ids from outside are checked with it.
    static bool isPlainName(const QString& name);

    QString pathAddOnXPrint();
    QString pathAddOnXPrintTemplate();
    QString pathAddOnXPrintWork();
    QString pathAddOnXPrintWorkAddOnSetting();
    QString pathAddOnXPrintWorkDefaultTextInfo();
    QString pathAddOnXPrintWorkXPrintLmq();
    QString pathAddOnXPrintWorkXPrintLmqTemplate();
    QString pathAddOnXPrintWorkXPrintLmqWork();
    QString pathAddOnXPrintWorkXPrintLmqWorkProjectSetting();
    QString pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    QString pathAddOnXPrintWorkXPrintLmqWorkImageinfo();
    QString pathAddOnXPrintWorkXPrintLmqWorkLayoutinfo();
    QString pathAddOnXPrintWorkXPrintLmqWorkSrcinfo();
    QString pathAddOnXPrintWorkXPrintLmqCache();
    QString pathAddOnXPrintWorkXPrintLmqCacheImage();
    QString pathAddOnXPrintWorkXPrintLmqCachePict();
    QString pathAddOnXPrintWorkXPrintLmqCachePage();
    QString pathAddOnXPrintWorkXPrintLmqUndo();
    QString pathPreferenceTemporary();
    static QString pathCommonXWorkshop();
    static QString pathCommonXWorkshopXWorkshopSettingsFile();

    // A new identifier and the first free default name; with `create` the folder with its
    // sub-folders and identifier file. Null at 1000 projects (with the limit message when
    // `dialog`) or when the folder cannot be made. The current project is not changed.
    std::shared_ptr<ProjectFileIdentifier> prepareNewProject(bool create);
    std::shared_ptr<ProjectFileIdentifier> prepareNewProject(bool create, bool dialog);
    bool loadProject(const QString& identifier);
    bool saveCurrentProject();
    bool reloadCurrentProject();
    bool renameCurrentProject(const QString& name);
    // Unlocks and deletes the undo folders, then the project folder; the manager is left
    // without a current project. False when something of the folder could not be removed.
    bool deleteCurrentProject();
    // A copy of the current project under a new identifier and name; the current project
    // stays. Null at 1000 projects, without room (with a message when `dialog`) or when the
    // copy fails.
    std::shared_ptr<ProjectFileIdentifier> duplicateCurrentProject(bool dialog = true);
    // The projects of the work folder in the file system's order; folders that do not load
    // (no identifier file or no name) are left out.
    QList<std::shared_ptr<ProjectFileIdentifier>> enumProjectIds();
    void pfmCreateWorkFolders(const QString& projectFolder);
    void pfmCreateCacheFolders(const QString& projectFolder);
    // A new folder P/undo/<prefix><8 random letters and digits>; null without a project or
    // when it cannot be made.
    QString createUndoFolder(const QString& prefix);

    // Puts a copy of a finished work (a project folder) in place of the current project's
    // folder; the old folder goes only once the copy is whole. Runs behind the progress
    // window when the application has a main window.
    bool copyProject(const QString& sourceFolder);
    bool copyProjectForPresentation(const QString& sourceFolder);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // Of the settings file, else of the identifier file; invalid when neither exists.
    QDateTime projectModificationDate();
    bool isExistProjectSettingsFile();

    // Runs the theme dialog over `parent` (for the open project of `dataManager`, or for a
    // new project without one). True for OK with the theme in place; then the theme selection
    // information holds the paper, the orientation and the automatic-layout choice.
    bool showThemeSelectionDialog(QWidget* parent, EditDataManagerBase* dataManager, const QStringList& images,
                                  bool isDisplayCast, bool* isChanged, quint32* error);
    QVariantMap themeSelectionInfo() const { return m_themeSelectionInfo; }
    void setThemeSelectionInfo(const QVariantMap& info) { m_themeSelectionInfo = info; }

    // Seconds since 1 January 2001 GMT; tests put a frozen clock here (null: the real one).
    using Clock = std::function<double()>;
    static void setClockForTesting(Clock clock);

private:
    QString localized(const QString& key) const;
    QString projectPath(const QString& relative);
    static double referenceSeconds();

    PrintMainBase* m_printMain = nullptr;
    QString m_pathAddOn;
    QString m_pathTempAddOn;
    QString m_pathUnitFolder;
    std::unique_ptr<ProjectFileController> m_currentProject;
    QVariantMap m_themeSelectionInfo;
    // The result of a copy run on the progress window's worker.
    bool m_bRet = false;
};
