// The document model of the pages of one print project: a page record for every page in
// page order, the page-sequence document and the page documents on disk, the analysed
// template pages (each template page's render layer lives in the page being shown, the
// target page), work creation from a theme design with the photographs flowed in by the auto
// layouter, page and layout changes, and backgrounds. Every structural change registers its
// inverse with the editor's undo manager, and nothing on disk changes before saveWork,
// which writes a whole new work folder and puts it in place of the old one at once.
//
// The calendar, card and collage plug-ins subclass it and override the hooks
// (calculatePageNumber, createLayoutInfo, changeLayout). Main thread only. References in
// documents resolve against the step's base folder, within the project folder only.
#pragma once

#include "platform/core/Object.h"
#include "workdocs/manager/WKXPageRecord.h"
#include "workdocs/svg/IWKXEntrySource.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {
class UndoManager;
}

class WorkManager : public platform::Object, public IWKXEntrySource {
public:
    // Page id to the editor's slots of that page ("objectData_entryName", "objectData_ID",
    // "objectData_origin", "objectData_size", "objectData_rotate").
    using CurrentInfo = QHash<QString, QList<QVariantMap>>;
    static inline const QString kPageIdPrefix = QStringLiteral("WorkPageID");

    WorkManager();
    ~WorkManager() override;
    WorkManager(const WorkManager&) = delete;
    WorkManager& operator=(const WorkManager&) = delete;

    // ---- The work and its files ----------------------------------------------------------
    const QString& projectFolderPath() const { return m_projectFolderPath; }
    void setProjectFolderPath(const QString& path) { m_projectFolderPath = path; }
    platform::UndoManager* undoManager() const { return m_undoManager; }
    void setUndoManager(platform::UndoManager* undoManager) { m_undoManager = undoManager; }

    // The page ids read, or none when no page could be read.
    std::optional<QStringList> loadWork();
    // Writes every page, its own background and the page sequence into a new work folder and
    // swaps it for the old one; a failure on the way leaves the last saved work as it was.
    bool saveWork();
    void releaseAllData();
    void setTargetPage(const QString& pageId);
    const QString& targetPageID() const { return m_targetPageID; }
    const QHash<QString, WKXPageRecordPtr>& pageInfos() const { return m_pageInfos; }
    const QStringList& pageIdList() const { return m_pageIdList; }
    const APPEntryTable* currentPageEntryElements() const override { return m_currentPageEntryElements; }

    // Another project's page order: {"docseqinfo_pageID", "docseqinfo_href"} per page.
    static std::optional<QList<QVariantMap>> docseqInfoList(const QString& projectFolderPath);
    // Writes "work/docseq.wkx" of the pages in page order; false for an empty work.
    bool createDocseqFile();
    WKXPageRecordPtr analyzeWorkXMLDocument(std::unique_ptr<WKXPageDocument> document, const QString& pageId);
    // The analysis of the template page the document's page refers to (cached per template
    // file and page), with the file name and template page id.
    const WKXLayoutAnalysis* analyzeTemplateWithWork(WKXPageDocument* document, QString* templateFileName,
                                                    QString* templatePageID);
    static std::unique_ptr<WKXPageDocument> getTemplateXMLDocument(const QString& templateFilePath,
                                                                   const QString& templatePageId);
    // The smallest "WorkPageID<n>" past the gap-free run from 0 of the given ids.
    static QString assignPageId(const QStringList& pageIdsInUse);
    static std::optional<QStringList> stringFromXMLDocuments(const std::vector<const platform::NSXMLDocument*>* documents);
    static std::optional<std::vector<std::unique_ptr<platform::NSXMLDocument>>> xmlDocumentsFromStrings(
        const QStringList* texts);

    // ---- Design creation and automatic flow ------------------------------------------------
    // A new work from the template file `design` of the project: its pages repeated as
    // often as the images need and the images flowed in. Nothing is written or registered.
    std::optional<QStringList> createDesign(const QString& design, const QStringList& images, qint32 category,
                                            const QString* subCategory, qint32 situation, bool doAutoFlow,
                                            bool useUpImage, qint32 flowType);
    virtual quint32 calculatePageNumber(const QString& templateFilePath, const QString& subCategory,
                                        const QStringList& images, bool doAutoFlow, bool useUpImage);
    std::optional<QStringList> executeAutoflow(const QStringList& designList, const QStringList& images, qint32 category,
                                               qint32 situation, qint32 flowType);
    virtual std::optional<QString> createLayoutInfo(const QStringList& designList, const QStringList& images);
    bool autoFlowInPages(const QStringList& pageIds, const QStringList& images, qint32 category, qint32 flowType,
                         const CurrentInfo* slotInfosOnPages);
    std::optional<QList<WKXPageEntry>> analyzeDesignStrings(const QStringList* texts);
    int pageType(const QString& pageId) const;
    // Earlier shooting (or modification) date first, then the paths in natural order.
    static int sortImage(const QString& a, const QString& b);

    // ---- Pages and layouts (undoable) ------------------------------------------------------
    void addPage(const QString& design, int index);
    // {"background_original_name", "background_type"}.
    void addPages(const QString& design, const QVariantMap& background, int pageNumber);
    void removePages(const QStringList& pageIds);
    // Moves one page in the page order (the page sequence follows at the next save); not
    // registered: the editor's page strip registers the inverse move.
    void movePageId(int from, int to);
    // Each record goes to the position of the same rank in `indexes`, counted in the list
    // after the insertion.
    void insertPageInfos(const QList<WKXPageEntry>& pageInfos, const QList<int>& indexes);
    virtual void changeLayout(const QString& design, const QStringList& pageIds, const QStringList& images,
                              qint32 category, qint32 flowType);
    void updatePageInfo(const WKXPageRecordPtr& pageInfo, const QString& pageId);
    const WKXLayoutAnalysis* detailedLayoutInfo(const QString& pageId);
    std::optional<QVariantMap> getControlInternalInfo(const QString& entryName, int controlType, const QString& pageId) const;
    std::optional<QString> layoutWKXFileName(const QString& pageId) const;
    std::optional<QStringList> mergeCurrentInfo(const CurrentInfo& currentInfo, const QStringList& designs,
                                                const QStringList& pageIds) const;
    static WKXSlotRecords matchInternalInfo(const WKXSlotRecords& slotInfos, const QList<QVariantMap>& currentSlots);
    static void updateTQVEntry(platform::NSXMLElement* entry, const QVariantMap& slot);

    // ---- Backgrounds ------------------------------------------------------------------------
    void setDefaultBackground(const QString& name, int backgroundType);
    void setUsingBackgroundFile(const QString& name, int backgroundType, const QStringList& pageIds);
    void prepareBackground(const QString& name, int backgroundType, const QStringList& pageIds, bool undo);
    void setBackgroundInfo(const std::shared_ptr<BackgroundManager>& manager, const QString& pageId, bool undo);
    void setBackgroundFilePath(const std::optional<QString>& reference, platform::NSXMLElement* entry, bool undo);
    void setBackgroundColor(const std::optional<QColor>& color, const QStringList& pageIds);
    void setBackgroundColor(const std::optional<QColor>& color, const QString& pageId);
    std::optional<QColor> getBackgroundColor(const QString& pageId) const;
    std::optional<QVariantMap> backgroundFileInfo(const QString& pageId) const;
    const WKXLayoutAnalysis* detailedBackgroundInfo(const QString& pageId) const;

protected:
    // Writes one page document of a save; subclasses (tests) may refuse.
    virtual bool writePageDocument(WKXPageDocument& page, const QString& path);

private:
    struct TemplateEntry;

    WKXPageRecordPtr record(const QString& pageId) const;
    void registerUndo(std::function<void()> action);
    // Gives a template page's render layer back to its template entry when `record`'s tree
    // holds it (the record leaves the work).
    void reclaimTemplateRender(const WKXPageRecord& record);
    TemplateEntry* templateEntry(const QString& fileName, const QString& pageId) const;
    QString workFolder() const;
    QString templateFile(const QString& design) const;
    QStringList allowedFolders() const;
    bool writeWorkInto(const QString& stage);

    QString m_projectFolderPath;
    QHash<QString, WKXPageRecordPtr> m_pageInfos;
    QStringList m_pageIdList;
    QHash<QString, QHash<QString, std::shared_ptr<TemplateEntry>>> m_templatesForPreview;
    QHash<QString, std::shared_ptr<BackgroundManager>> m_patternBackgrounds;
    QString m_targetPageID;
    platform::UndoManager* m_undoManager = nullptr;
    const APPEntryTable* m_currentPageEntryElements = nullptr;
};
