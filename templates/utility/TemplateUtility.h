// The template utility's class operations on a print project's side files and page
// documents: design lists made from template files and the design-selection table; the
// image information file "imageinfo.xml"; the layout information file "layoutinfo.xml"; the
// source information file "srcinfo.xml" with its face thumbnails; rewriting of image
// references, slot and page counts and time-slice names of page documents; and the
// person-group, time-scale and capture-date elements. No state but the rotating selection
// counter; each call reads and writes its own documents, so calls may come from any thread.
// Values read from files reach XPath queries only as bound variables.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "platform/xml/NSXMLDocument.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/layoutinfo/TimeInfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TemplateUtility {
public:
    TemplateUtility() = delete;

    // Work codes of the design-selection table.
    enum Category : qint32 {
        kCollage = 0, kCard = 1, kCalendar = 2, kPhotoLayout = 3, kMovieLayout = 4, kDiscLabel = 5, kSticker = 6,
        kPaperCraft = 7, kCategoryNone = 8
    };
    enum Situation : qint32 { kNewWork = 0, kThemeChange = 1, kReflow = 2, kLayoutChange = 3, kReopen = 4 };
    // Image entries: the photograph in the library and its working copy in "work/srcimage".
    static inline const QString kOriginalFilePath = QStringLiteral("OriginalFilePath");
    static inline const QString kWorkingFilePath = QStringLiteral("WorkingFilePath");
    // The attribute of a source entry that keeps the name the photo had before it was copied in.
    static inline const QString kShownNameAttribute = QStringLiteral("name");
    using ImageEntry = QVariantMap;
    // Old path (or "filepath" value) to a new file name.
    using FileNameMap = QHash<QString, QString>;
    // Person identifier (decimal text) to group identifier.
    using PersonGroupMap = QHash<QString, QString>;

    // ---- Design lists and the design-selection table ------------------------------------
    // One page-document text per template page, each referring back to its template page
    // ("../../template/wkx/<file>#<id>"), without render layer, with "autoImageSelect" as the
    // table gives it. None for a missing or unreadable file, category 8, situation 4, or flow
    // type 3 outside situation 3.
    static std::optional<QStringList> createDesignXmlList(const QString& templatePath, qint32 category, qint32 situation,
                                                          qint32 flowType);
    // The same without the codes, "autoImageSelect" left as the template has it.
    static std::optional<QStringList> createDesignXmlList(const QString& templatePath);
    // -1 for refused codes; 0 for a row without selection id (the rotation restarts);
    // otherwise the next of 1 to 10.
    static qint32 getImageSelectId(qint32 category, qint32 situation, qint32 flowType);
    static bool isAutoImageSelectInfo(qint32 category, qint32 situation, qint32 flowType);
    // The first design made from the template page, or the whole list when none is.
    static QStringList choiceCurrentPageDesignXml(const QString& templatePageId, const QStringList& designList);

    // ---- Image information file -----------------------------------------------------------
    // Entries of catalog photographs: reduced (path and size) when the design exists and asks
    // for neither persons nor time slices, full otherwise. Never none.
    static std::unique_ptr<platform::NSXMLDocument> createImageInfoXmlDocument(const QString& designPath,
                                                                             const CorvexObjectList& files,
                                                                             const FileNameMap& newFileNames = {});
    // Its plain text; none when building failed (the document would have no root).
    static std::optional<QString> createImageInfoXml(const QString& designPath, const CorvexObjectList& files,
                                                     const FileNameMap& newFileNames = {});
    // Entries from sizes and dates (an invalid date writes no capture date); the root stays
    // empty unless the three lists are given alike and not empty.
    static std::unique_ptr<platform::NSXMLDocument> createImageInfoXml(const QStringList& paths,
                                                                     const QList<QSizeF>& sizes,
                                                                     const QList<QDateTime>& dates,
                                                                     const FileNameMap& newFileNames = {});
    static std::optional<QString> pickupImageInfoXml(const QString& path, const QStringList& pickupFileNames, bool save);
    // Texts of at most 100 entries each, for the auto layouter.
    static std::optional<QStringList> pickupImageInfoXmls(const QString& path, const QStringList& pickupFileNames);
    static bool updatePathImageInfoXml(platform::NSXMLDocument* document, const QString& dirPath);
    static std::optional<QString> updatePathImageInfoXml(const QString& path, const QString& dirPath, bool save);
    static std::optional<QString> renameFileNameImageInfoXml(const QString& path, const FileNameMap& newFileNames,
                                                             bool save);
    // Appends the document's entries to the file (or writes the document when there is none).
    static bool saveImageInfoXml(const QString& path, platform::NSXMLDocument* newImageInfo);
    static std::optional<QString> removeImageInfoXml(const QString& path, const QStringList& removeFileNames, bool save);
    static std::optional<QStringList> getAllImagePathList(const QString& path);
    static bool addImageInfo(const QList<ImageEntry>& images, const QString& projectFolderPath);
    // Both answer whether the file was processed and written.
    static bool deleteImageInfo(const QStringList& fileNames, const QString& projectFolderPath);
    static bool deleteFaceList(const QStringList& fileNames, const QString& projectFolderPath);

    // ---- Layout information file ------------------------------------------------------------
    // None when a time value is given but the design path names no file.
    static std::optional<QString> createLayoutInfoXml(const QString& designPath, const TimeInfo* timeInfo,
                                                      const PersonGroupInfo* personGroupInfo);
    static QString createLayoutInfoXml(const PersonGroupInfo& personGroupInfo);
    // Writes the groups of the map; a time-scale list of an earlier file at the path is kept.
    static bool createLayoutInfo(const PersonGroupMap& personGroups, const QString& layoutInfoFilePath);
    // Rebuilds the project's file from its source information, keeping the user's choices.
    static bool createLayoutInfo(const QString& projectFolderPath);
    static bool updateLayoutInfo(const QHash<qint64, QString>& personGroups, const QString& projectFolderPath);
    static void getPersonsAtSrcInfo(const QString& srcInfoPath, PersonGroupMap* personInfo);
    static void getPersonGroupAtLayoutInfo(const QString& layoutInfoPath, PersonGroupMap* personInfo);
    static bool getPersonList(const QStringList& imagePaths, const QString& projectFolderPath,
                              QList<QVariantMap>* personInfos);

    // ---- Source information file and face images --------------------------------------------
    static bool copyFaceImage(const QList<ImageEntry>& images, const QString& projectFolderPath, quint32 workType);
    // Both answer whether the file was read and written back.
    static bool deleteFace(const QStringList& fileNames, const QString& projectFolderPath);
    static bool deleteSrcinfo(const QStringList& fileNames, const QString& projectFolderPath);
    static std::optional<QStringList> listSrcInfoOriginalPath(const QString& projectFolderPath);
    // Working copy's file name -> the name of the photo it was copied from, for the copies
    // whose names differ.
    static QHash<QString, QString> shownImageNames(const QString& projectFolderPath);
    static std::optional<QString> getWSInfo(const QString& projectFolderPath);
    static bool copyThumbnailWithFaceId(qint32 faceId, const QString& sourcePath, const QString& destinPath,
                                        QString* destinFileName);
    static bool copyThumbnailAtPath(const QString& sourcePath, const QString& toPath, QString* dstFileName);
    static std::optional<QString> componentsSeparatedString(const QString& string, const QString& delimiter);

    // ---- Page documents: image references, counts, time slices ------------------------------
    static std::optional<QStringList> updatePathWorkXmlList(const QStringList& paths, const QString& newDirPath,
                                                            bool save);
    static std::optional<QStringList> renameFileNameWorkXmlList(const QStringList& paths,
                                                                const FileNameMap& newFileNames, bool save);
    static std::optional<QStringList> getUsedImagesPathList(const QStringList& documents);
    static quint32 getTemplatePageCount(const QString& path);
    static quint32 getImageSlotCount(const QString& path, quint32 pageNumber);
    static quint32 getAllPageImageSlotCount(const QString& path);
    static std::optional<QStringList> getTimeSliceNameList(const QString& path);

    // ---- Person-group, time-scale and capture-date elements ---------------------------------
    static bool hasPersonOrTimesliceInfo(const QString& path);
    static std::unique_ptr<platform::NSXMLElement> createPersonGroupInfo(const QString& groupId,
                                                                        const PersonGroupInfo& personGroupInfo);
    static std::unique_ptr<platform::NSXMLElement> createTimeScaleInfo(const QString& timescaleId,
                                                                      const TimeInfo& timeInfo);
    static std::unique_ptr<platform::NSXMLElement> createCapturedDateInfo(const QDateTime& date);
};
