// Makes a theme change undoable. Before a new theme is written into a project, the project's
// theme-dependent data (template, page thumbnails, page documents, settings file and the
// data manager's optional items) moves into an undo folder "undo/themeUndo_<8 characters>";
// the undo action swaps that folder's data with the project's, and registers itself again,
// so undo and redo alternate. The evacuater lives as long as its action is held by the undo
// manager and deletes its undo folder when it goes.
//
// Moves are all or nothing for the page documents and the settings file: they are copied
// first and taken from the source only when every copy succeeded; a failed copy removes only
// what this move copied, never the rest of the destination (which may be the add-on's work
// folder with every other project). Result codes: 0, or an errno value (13, 28).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EditDataManagerBase;
namespace platform {
class UndoManager;
}

class ProjectDataEvacuater : public std::enable_shared_from_this<ProjectDataEvacuater> {
public:
    static constexpr int kErrorPermission = 13;
    static constexpr int kErrorNoSpace = 28;
    static inline const QString kUndoPrefix = QStringLiteral("themeUndo_");
    static inline const QString kAddOnSettingsFile = QStringLiteral("AddOnSettingsFile.plist");

    // `workFolder` holds the project folder `projectId` and the add-on settings file;
    // `undoFolder` is the (existing, empty) folder the data goes to.
    ProjectDataEvacuater(platform::UndoManager* undoManager, const QString& workFolder, const QString& projectId,
                         const QString& undoFolder, const QStringList& optionalItems = {});
    ~ProjectDataEvacuater();
    ProjectDataEvacuater(const ProjectDataEvacuater&) = delete;
    ProjectDataEvacuater& operator=(const ProjectDataEvacuater&) = delete;

    // For the open project of a data manager: saves nothing itself (the caller has saved),
    // sets every page to fit, makes the undo folder and evacuates. Null with `*result` set
    // when that failed; the project is then as it was.
    static std::shared_ptr<ProjectDataEvacuater> evacuateProject(EditDataManagerBase* dataManager, int* result);

    // Moves the data aside and registers the undo action; on failure the project keeps its
    // data and nothing is registered.
    int evacuate();
    // Puts the evacuated data back after the new theme could not be written, and takes the
    // undo action off the stack.
    int rollBack();
    // The undo and redo action: the project's and the undo folder's data change places.
    int swap();

    // `from` and `to` are folders that hold (or will hold) the project folder.
    int moveProjectData(const QString& from, const QString& to);

    const QString& undoFolder() const { return m_tempItemPath; }
    QStringList evacuatedItems() const;
    // Called after a successful swap (the screen reloads the project from its files), and
    // before one (the screen saves what it shows).
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    void setSave(std::function<void()> save) { m_save = std::move(save); }
    // Called with the error number when a swap failed (the files are as before it).
    void setFailed(std::function<void(int)> failed) { m_failed = std::move(failed); }

    // Sets "locationData_isFit" in every entry of the project's "PreviewLocation" list.
    static bool setFitScaleToAllPages(const QString& settingsFile);

    // Copying a file; tests make copies fail here (null: the real one).
    using CopyFile = std::function<bool(const QString& from, const QString& to, int* error)>;
    static void setCopyFileForTesting(CopyFile copy);

private:
    void registerUndo();
    static bool copyFile(const QString& from, const QString& to, int* error);
    static void createDirectory(const QString& path);
    static bool moveBack(const QString& from, const QString& to);

    platform::UndoManager* m_undoManager = nullptr;
    QString m_projectID;
    QString m_tempItemPath;
    QString m_srcItemPath;
    QStringList m_optionalItemList;
    std::function<void()> m_reload;
    std::function<void()> m_save;
    std::function<void(int)> m_failed;
};
