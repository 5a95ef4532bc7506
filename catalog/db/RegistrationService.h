// The registration pipeline: the start-up walk of the managed folders and the reconciliation
// of the file records with what it found (records of files gone or moved out of the library
// go, new files get a base record, the path and attribute tables are made again), the
// first-start sample, the registration of files the system has just written, the first
// values of a new file record, and the detail information of files that have only their base
// record (common information from the picture, then the kind's own record), in units, each
// unit one write. Files move on from state 0 to 10 or 20 (40 when nothing more is to be done,
// or nothing could be read).
//
// What it needs of the other domains (the managed folders and movie types, the analysis
// switch, the path lookups, record removal, the one-transaction write, the notes of failed
// writes) comes in as `Domains`, which the owner fills in; a call left empty must not be
// reached.
//
// Threads: the scan (`baseInfoRegister`) runs on one thread at a time, the starting thread
// or the start-up worker; the detail steps on the registration thread, or inside a writing
// operation that has passed the context's write gate. The steps take the context's table
// lock for short copies and the detail lock around each unit's write: call none while
// holding either. `registerFileObjectsFromPaths` passes the write gate itself. The scan's
// cancel word and its flags may be read and set on any thread.
#pragma once

#include "catalog/db/CatalogService.h"
#include "catalog/db/ImageProperties.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CorvexFileObject;
class CorvexFileObjectInfo;
namespace corvex {
class WriteBatch;
}
class DetailInfoCorvexObject;

class RegistrationService : public CatalogService {
public:
    using FileHashTable = CatalogContext::FileHashTable;
    using CancelWord = CatalogContext::CancelWord;

    // Unit size of detail registration, size of the first-start sample.
    static constexpr int kDetailUnitCount = 100;
    static constexpr int kFirstStartDataCount = 300;
    // The records of downloaded design materials: outside the library, never removed by a scan.
    static constexpr qint32 kPremiumFileType = 5;

    struct Domains {
        std::function<QStringList()> managedFolders;
        std::function<QStringList()> movieFileExtensions;
        std::function<bool()> registerAnalysisInformationToDB;
        std::function<quint32(const QString& path, CorvexObjectPtr* file)> getFileObjectFromPath;
        std::function<quint32(const QStringList& paths, bool ignoreError, bool keepSize,
                              OptionalCorvexObjectList* files)>
            getFileObjectsFromPathsKeepArraySize;
        std::function<bool(const QString& path)> isManagedPath;
        std::function<quint32(const CorvexObjectList& files, UpdateCorvexObjects* updates)> unregisterFileObjects;
        // `body`'s writes as one transaction, under the detail lock.
        std::function<quint32(const std::function<quint32()>& body, bool redoable)> writeTogether;
        // Notes a failed write of `what` (the scan's apart); forgets the scan's note.
        std::function<void(const QString& what, bool ofScan)> setLastRegistrationError;
        std::function<void()> clearLastScanError;
    };

    RegistrationService(CatalogContext& context, Domains domains);

    // ---- Folder scan ---------------------------------------------------------------------
    // The full scan, then the first-start sample of 300 files.
    void registerBaseInfo();
    void baseInfoRegisterEx(const QVariantMap* options);
    void baseInfoRegister();
    void createHashTableWithFolderPath(const QStringList& folders, const QStringList* extensions,
                                       AttributeTable* margeTable, AttributeTable* attrTable);
    void createHashTableWithFileNames(const QStringList& fileNames, const QStringList* extensions,
                                      const FileStatTable& tempAttrs, AttributeTable* margeTable,
                                      AttributeTable* attrTable);
    // Brings the file records in step with the scan table `scan` or the given files `added`.
    // With `unchangedTable`, a full scan that changes no record leaves `hashTable` empty and
    // sets it: the table of the records the caller holds is still the one.
    void baseInfoUpdate(AttributeTable* scan, AttributeTable* added, FileHashTable* hashTable,
                        const AttributeTable& attrTable, UpdateCorvexObjects* updates,
                        bool* unchangedTable = nullptr);
    bool checkCannotAccessFile(const CorvexObjectPtr& file, const QString& hash, AttributeTable* table);
    std::shared_ptr<CorvexFileObject> setFileObjectWithPath(const QString& hash, const AttributeTable& attrTable);
    void setFileObjectHashTable(const CorvexObjectList& files, FileHashTable* hashTable);
    // Registers files the system has just written: base records, detail information at once,
    // one entry per path (null where a path got no record).
    quint32 registerFileObjectsFromPathArray(const QStringList& paths, CorvexObjectList* files);
    // The same for the managed ones of `paths`, behind the write gate.
    quint32 registerFileObjectsFromPaths(const QStringList& paths, OptionalCorvexObjectList* files);
    quint32 getImageFileObjects(OptionalCorvexObjectList* files);
    // Set to end a scan under way before it changes anything; cleared when one begins.
    std::atomic<bool>& scanCancel() { return m_baseScanCancel; }
    // Whether the last full scan removed or added records.
    std::atomic<bool>& lastScanChanged() { return m_lastScanChanged; }
    // Set once a full scan has reconciled the records: registration passes may start.
    std::atomic<bool>& baseInfoRegisteredComplete() { return m_baseInfoRegisteredComplete; }

    // ---- Detail information registration ------------------------------------------------
    quint32 registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                              UpdateCorvexObjects* updates);
    quint32 registDetailInfoUnits(const CorvexObjectList& files, const CancelWord* cancel,
                                  UpdateCorvexObjects* updates);
    void addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                       CorvexObjectList* imageInfos, CorvexObjectList* movieInfos, CorvexObjectList* pdfInfos,
                       CorvexObjectList* tempInfos, UpdateCorvexObjects* updates);
    quint32 setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                 const QByteArray& sensingData, UpdateCorvexObjects* updates);
    quint32 setMovieInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                 UpdateCorvexObjects* updates);
    quint32 setPdfInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                               UpdateCorvexObjects* updates);
    quint32 setTemplateInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                    UpdateCorvexObjects* updates);

    // ---- First values of a file record -------------------------------------------------------
    void setFileObject(CorvexFileObject& file, const QString& folderPath, const QString& fileName, qint32 fileType,
                       const FileStat* fileStat, const QDateTime& takenDateTime, const QDateTime& createDateTime,
                       const QDateTime& updateDateTime, UpdateCorvexObjects* updates);
    static QDateTime dateWithDateString(const QString& text);
    static int fileCharacteristic1(const QString& fileName);
    static int fileCharacteristic2(const QString& fileName);
    // A file's common information from the picture itself (`initFlag`: first values too).
    quint32 setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo, DetailInfoCorvexObject* detailInfo,
                        bool initFlag, UpdateCorvexObjects* updates);

    // ---- Database version ----------------------------------------------------------------
    // Sends every sensed image back to "waiting for sensing"; false when nothing can be read
    // or written.
    bool setResensingState();

private:
    class PictureReadAhead;
    // A picture's properties and the shooting date made of them (invalid when neither EXIF
    // date reads), both made on the reader threads; read ahead, also the file's status taken
    // just before.
    struct PictureRead {
        catalogmedia::ImageProperties props;
        QDateTime shot;
        std::optional<FileStat> stat;
    };
    static PictureRead readPicture(const QString& path);
    // Per file, its index among the pictures whose properties are read ahead (or none), and
    // those pictures' paths.
    void pictureList(const CorvexObjectList& files, std::vector<std::size_t>* pictureOf, std::vector<QString>* pictures);
    quint32 registDetailInfoUnit(const CorvexObjectList& files, const std::vector<std::size_t>& pictureOf,
                                 PictureReadAhead& ahead, const CancelWord* cancel, UpdateCorvexObjects* updates);
    // addDetailInfo and setFileInfo with the picture's properties read beforehand (null:
    // read there).
    void addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                       CorvexObjectList* imageInfos, CorvexObjectList* movieInfos, CorvexObjectList* pdfInfos,
                       CorvexObjectList* tempInfos, const PictureRead* read, UpdateCorvexObjects* updates);
    quint32 setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo, DetailInfoCorvexObject* detailInfo,
                        bool initFlag, const PictureRead* read, UpdateCorvexObjects* updates);
    // A file record's state; 0 for none.
    static qint64 stateOf(const CorvexObject* object);
    void firstStartSample(int dataCount);
    // The dates setFileObject gives a record: the taken date (local), the created and the
    // updated date (none where there is none).
    struct FirstDates {
        QDateTime taken;
        QVariant created;
        QVariant updated;
    };
    static FirstDates firstDatesOf(const FileStat* fileStat, const QDateTime& takenDateTime,
                                   const QDateTime& createDateTime, const QDateTime& updateDateTime);
    // A new record holding what setFileObject gives an empty one (no dates given), its row
    // filled in one go; with `batch`, the row's write counts move when the batch ends.
    static std::shared_ptr<CorvexFileObject> newFileObject(const QString& folderPath, const QString& fileName,
                                                           qint32 fileType, const FileStat* fileStat,
                                                           corvex::WriteBatch* batch);
    class FolderStrings;
    // A new file record for an attribute entry (setFileObjectWithPath without the lookup);
    // `folders` shares one folder string among the records of a folder; `recordPath` is given
    // the path the record reads back (null for none).
    std::shared_ptr<CorvexFileObject> newFileObject(const AttributeEntry& entry, const QStringList& movieTypes,
                                                    FolderStrings* folders = nullptr,
                                                    corvex::WriteBatch* batch = nullptr,
                                                    QString* recordPath = nullptr);
    // What the scan reads of a file record, in one hold of its lock; an empty path for none.
    struct RecordFields {
        QString path;
        qint64 type = 0;
        qint64 state = 0;
        QVariant updated;
        QVariant size;
    };
    static RecordFields recordFieldsOf(const CorvexObject* object);

    void waitForCatalogLoad() const { m_context.waitForLoad(); }
    QStringList managedFolders() const { return m_domains.managedFolders(); }
    QStringList movieFileExtensions() const { return m_domains.movieFileExtensions(); }
    quint32 getFileObjectFromPath(const QString& path, CorvexObjectPtr* file) const
    {
        return m_domains.getFileObjectFromPath(path, file);
    }
    quint32 getFileObjectsFromPathsKeepArraySize(const QStringList& paths, bool ignoreError, bool keepSize,
                                                 OptionalCorvexObjectList* files) const
    {
        return m_domains.getFileObjectsFromPathsKeepArraySize(paths, ignoreError, keepSize, files);
    }
    quint32 getFileObjectsFromPaths(const QStringList& paths, bool ignoreError, OptionalCorvexObjectList* files) const
    {
        return getFileObjectsFromPathsKeepArraySize(paths, ignoreError, false, files);
    }
    bool isManagedPath(const QString& path) const { return m_domains.isManagedPath(path); }
    quint32 unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates)
    {
        return m_domains.unregisterFileObjects(files, updates);
    }
    quint32 writeTogether(const std::function<quint32()>& body, bool redoable = false)
    {
        return m_domains.writeTogether(body, redoable);
    }
    void setLastRegistrationError(const QString& what, bool ofScan = false)
    {
        m_domains.setLastRegistrationError(what, ofScan);
    }

    Domains m_domains;
    // The context's path and attribute tables, under its table lock.
    std::shared_mutex& m_tableLock;
    FileHashTable& m_fileHashTable;
    AttributeTable& m_attrHashTable;
    bool& m_pathTablePending;
    bool& m_pathTableFromLoad;
    std::condition_variable_any& m_pathTableReady;

    std::atomic<bool> m_baseScanCancel{false};
    std::atomic<bool> m_lastScanChanged{false};
    std::atomic<bool> m_baseInfoRegisteredComplete{false};
};
