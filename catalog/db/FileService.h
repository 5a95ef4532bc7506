// Files and folders: the path table's lookups (a path is catalogued exactly when the table
// holds it), a file's name, rating, counts and descriptive properties, the summaries the
// information panels show, and keeping the records in step after files or folders were
// deleted, copied, moved or renamed on disk (nothing here touches a file).
//
// Writing operations come in two forms: the long one takes a change set that may be null
// (it then makes and announces its own), the short one makes a change set, calls the long one
// and announces it.
//
// What it needs of the other domains (the managed folders and movie types, record removal,
// the registration of new files and of detail information, detail loading, a file's faces,
// the wait for a start-up scan) comes in as `Domains`, which the owner fills in; a call left
// empty must not be reached.
//
// Threads: any thread. Lookups wait while the path table is being made (by the load or by a
// start-up scan); a change of the table waits for a start-up scan under way. Every write
// passes the context's write gate first, so it waits for a running registration pass: call
// none while holding the context's table or detail lock.
#pragma once

#include "catalog/db/CatalogService.h"
#include "catalog/db/PersonFacesInfo.h"

#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CorvexFileObject;
class CorvexFileObjectInfo;
class DetailInfoCorvexObject;
class FileInformation;
class FileOperationInfo;
class FilePersonInfo;
class PrintOperationInfo;

using FileOperationInfoList = std::vector<std::shared_ptr<FileOperationInfo>>;
using PrintOperationInfoList = std::vector<std::shared_ptr<PrintOperationInfo>>;
using FilePersonInfoList = std::vector<std::shared_ptr<FilePersonInfo>>;

class FileService : public CatalogService {
public:
    using FileHashTable = CatalogContext::FileHashTable;
    using CancelWord = std::atomic<quint32>;

    struct Domains {
        std::function<QStringList()> managedFolders;
        std::function<QStringList()> movieFileExtensions;
        std::function<quint32(const CorvexObjectList& files, UpdateCorvexObjects* updates)> unregisterFileObjects;
        std::function<quint32(const QStringList& paths, OptionalCorvexObjectList* files)> registerFileObjectsFromPaths;
        // Pauses the background registration (nestably) and lifts the pause again.
        std::function<void()> stopBackgroundRegistering;
        std::function<void()> startBackgroundRegistering;
        std::function<quint32(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                              UpdateCorvexObjects* updates)>
            registDetailInfos;
        // A file's common information from the picture itself (`initFlag`: first values too).
        std::function<quint32(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo,
                              DetailInfoCorvexObject* detailInfo, bool initFlag, UpdateCorvexObjects* updates)>
            setFileInfo;
        std::function<quint32(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces)> getFaceObjectsWithFile;
        std::function<void()> waitForBaseInfoRegistration;
    };

    FileService(CatalogContext& context, Domains domains);

    // ---- File lookup by path -------------------------------------------------------------
    quint32 getFileObjects(OptionalCorvexObjectList* files);
    quint32 getFileObjectFromPath(const QString& path, CorvexObjectPtr* file) const;
    // One entry per path with `keepSize` and `ignoreError` (null where a path has no record);
    // without `ignoreError` the walk ends at the first path without a record.
    quint32 getFileObjectsFromPathsKeepArraySize(const QStringList& paths, bool ignoreError, bool keepSize,
                                                 OptionalCorvexObjectList* files) const;
    quint32 getFileObjectsFromPaths(const QStringList& paths, bool ignoreError, OptionalCorvexObjectList* files) const;
    // The records of the files directly in `folder` by file name, from the path table's index
    // by folder: a listing's one look-up.
    quint32 getFileObjectsInFolder(const QString& folder, QHash<QString, CorvexObjectPtr>* byName) const;
    bool isManagedPath(const QString& path) const;
    quint32 unregisterFileObjectsFromPaths(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 unregisterFileObjectsFromPaths(const QStringList& paths);
    // A copy of the path table (path key -> record) and of the attribute table.
    FileHashTable fileHashTable() const;
    AttributeTable attrHashTable() const;
    // Puts a record in the path table under `key`, or takes the key out.
    void setHashEntry(const QString& key, const CorvexObjectPtr& file);
    void removeHashEntry(const QString& key);

    // ---- File name, rating, counts and properties ------------------------------------------
    quint32 registerDetailInfos(const CorvexObjectList& files);
    // The name is a file-system name: "/" , NUL, "." and ".." are refused (5).
    quint32 setFileName(const CorvexObjectPtr& file, const QString& name, UpdateCorvexObjects* updates);
    quint32 setFileName(const CorvexObjectPtr& file, const QString& name);
    // Ratings 0 to 5 and -1; others change nothing. A null rating gives 5.
    quint32 setRating(const CorvexObjectList& files, const QVariant& rate);
    quint32 addPrintCountWithInfo(const PrintOperationInfoList& infos);
    quint32 incrementBrowseCount(const CorvexObjectList& files);
    // Null texts and a null attribute list are left as they are; the copyright type is written.
    quint32 setFileProperties(const QString& path, const QString& keyword, const QString& comment,
                              const QString& author, const QString& workName, qint32 copyrightType,
                              const QVariant& attributeTypes);

    // ---- File information and person summaries --------------------------------------------
    quint32 getFileInformation(const CorvexObjectPtr& file, std::shared_ptr<FileInformation>* info);
    quint32 getFileInformationFromFace(const CorvexObjectPtr& face, std::shared_ptr<FileInformation>* info);
    quint32 setFileInformationFromFileObjectInfo(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromEventMasterObject(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromPersonObject(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromFaceObjects(const CorvexObjectList& faces, FileInformation* info);
    quint32 getFilePersons(const CorvexObjectList& files, std::optional<FilePersonInfoList>* infos);
    quint32 getPersonFacesInfo(const CorvexObjectList& files, qint64* faceCount,
                               std::optional<PersonFacesInfoList>* infos);
    static int sortEventMasterIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);
    static int sortPersonIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

    // ---- Keeping the catalog in step with file operations -----------------------------------
    // The operations run after the file system changed; none touches a file.
    quint32 getChildFiles(const QString& folder, OptionalCorvexObjectList* files);
    quint32 getChildFileInfos(const FileOperationInfo& folders, std::optional<FileOperationInfoList>* infos);
    quint32 deleteFiles(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 deleteFiles(const QStringList& paths);
    quint32 deleteDirectories(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 deleteDirectories(const QStringList& paths);
    quint32 copyFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 copyFiles(const FileOperationInfoList& infos);
    quint32 copyFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates);
    quint32 copyFile(const QString& sourcePath, const QString& destPath);
    quint32 copyDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 copyDirectories(const FileOperationInfoList& infos);
    quint32 copyDirectory(const QString& sourceFolder, const QString& destFolder);
    quint32 moveFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 moveFiles(const FileOperationInfoList& infos);
    quint32 moveFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates);
    quint32 moveFile(const QString& sourcePath, const QString& destPath);
    quint32 moveDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 moveDirectories(const FileOperationInfoList& infos);
    quint32 moveDirectory(const QString& sourceFolder, const QString& destFolder, UpdateCorvexObjects* updates);
    quint32 moveDirectory(const QString& sourceFolder, const QString& destFolder);
    // Names are file-system names; one holding "/" or NUL, or "." or "..", gives 5.
    quint32 renameFile(const QString& folder, const QString& oldName, const QString& newName,
                       UpdateCorvexObjects* updates);
    quint32 renameFile(const QString& folder, const QString& oldName, const QString& newName);
    quint32 renameDirectory(const QString& parent, const QString& oldName, const QString& newName,
                            UpdateCorvexObjects* updates);
    quint32 renameDirectory(const QString& parent, const QString& oldName, const QString& newName);

private:
    template <typename Change>
    quint32 changeInformation(const CorvexObjectList& files, Change change);

    QStringList managedFolders() const { return m_domains.managedFolders(); }
    QStringList movieFileExtensions() const { return m_domains.movieFileExtensions(); }
    quint32 unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates)
    {
        return m_domains.unregisterFileObjects(files, updates);
    }
    quint32 registerFileObjectsFromPaths(const QStringList& paths, OptionalCorvexObjectList* files)
    {
        return m_domains.registerFileObjectsFromPaths(paths, files);
    }
    void stopBackgroundRegistering() { m_domains.stopBackgroundRegistering(); }
    void startBackgroundRegistering() { m_domains.startBackgroundRegistering(); }
    quint32 registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                              UpdateCorvexObjects* updates)
    {
        return m_domains.registDetailInfos(files, unitCount, cancel, updates);
    }
    quint32 setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo, DetailInfoCorvexObject* detailInfo,
                        bool initFlag, UpdateCorvexObjects* updates)
    {
        return m_domains.setFileInfo(file, fileInfo, detailInfo, initFlag, updates);
    }
    quint32 getFaceObjectsWithFile(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces)
    {
        return m_domains.getFaceObjectsWithFile(file, faces);
    }
    void waitForBaseInfoRegistration() { m_domains.waitForBaseInfoRegistration(); }
    static constexpr const char* kIgnorePersonName = CatalogContext::kIgnorePersonName;

    Domains m_domains;
    // The context's path and attribute tables, under its table lock.
    std::shared_mutex& m_tableLock;
    FileHashTable& m_fileHashTable;
    AttributeTable& m_attrHashTable;
    bool& m_pathTablePending;
    bool& m_pathTableLoading;
    std::condition_variable_any& m_pathTableReady;
};
