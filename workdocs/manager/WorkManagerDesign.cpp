// Design creation and the automatic flow: a work made from a template file of the project's
// theme, its pages repeated as the images need and the images laid into the slotList by the
// auto layouter; and the re-flow of images into existing pages.
#include "workdocs/manager/WorkManager.h"

#include "common/util/FileUtility.h"
#include "platform/xml/XPath.h"
#include "shared/autolayout/AutoLayouter.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/foundation/NaturalOrder.h"
#include "workdocs/manager/WKXAnalyzer.h"
#include "workdocs/manager/WorkManagerTemplateEntry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

using platform::NSXMLDocument;

namespace {

// More images than this count as this many when the pages of a new work are counted.
constexpr qint64 kMaxCountedImages = 400;

// Gives an invalid date when the file information or its "fileDateTime" value is missing;
// compareImages takes that as "undated".
QDateTime imageDate(const QString& path)
{
    const auto info = FileUtility::getFileInformationDictionary(path);
    return info ? info->value(QStringLiteral("fileDateTime")).toDateTime() : QDateTime();
}

// An image without a date comes after the dated ones; equal dates go by path.
int compareImages(const QString& a, const QDateTime& da, const QString& b, const QDateTime& db)
{
    // Exactly one of the two has a date here, and that one goes first.
    if (da.isValid() != db.isValid())
        return da.isValid() ? -1 : 1;
    // Equal dates and pairs without any date both fall through to the comparison by path.
    if (da.isValid() && da != db)
        return da < db ? -1 : 1;
    return NaturalOrder::compare(a, b);
}

} // namespace

// Replaces the pages in memory with a new work made from the template and returns the page ids in
// order. The argument checks come before releaseAllData, so a refused call leaves the current
// pages as they are; a nullopt from further down comes after the release.
std::optional<QStringList> WorkManager::createDesign(const QString& design, const QStringList& images, qint32 category,
                                                     const QString* subCategory, qint32 situation, bool doAutoFlow,
                                                     bool useUpImage, qint32 flowType)
{
    if (design.isNull() || !subCategory || situation == TemplateUtility::kReopen)
        return std::nullopt;
    releaseAllData();
    const QString templatePath = templateFile(design);
    QStringList designs;
    // Without a category the template's pages are taken once, as they are: doAutoFlow and the
    // images play no part.
    if (category == TemplateUtility::kCategoryNone) {
        designs = TemplateUtility::createDesignXmlList(templatePath).value_or(QStringList());
    } else {
        const QStringList list = TemplateUtility::createDesignXmlList(templatePath, category, situation, 0).value_or(QStringList());
        // The whole design list is repeated, not single pages: a list of 2 designs with a repeat
        // of 3 makes 6 page texts. The count is at least 1.
        const quint32 repeat = calculatePageNumber(templatePath, *subCategory, images, doAutoFlow, useUpImage);
        QStringList pages;
        for (quint32 i = 0; i < repeat; ++i)
            pages.append(list);
        designs = pages;
        if (doAutoFlow && !images.isEmpty()) {
            // A flow that fails makes a work of the design list once.
            std::optional<QStringList> flowed;
            // An exception in the flow is handled like a flow without result, so creation goes on
            // with the plain designs.
            try {
                flowed = executeAutoflow(pages, images, category, situation, flowType);
            } catch (const std::exception&) {
                flowed.reset();
            }
            // An empty result counts as a failure too.
            designs = flowed && !flowed->isEmpty() ? *flowed : list;
        }
    }
    // A list that comes back has at least one entry, which the front() call below depends on.
    const auto records = analyzeDesignStrings(&designs);
    if (!records)
        return std::nullopt;
    for (const WKXPageEntry& e : *records) {
        m_pageInfos.insert(e.first, e.second);
        m_pageIdList.append(e.first);
    }
    setTargetPage(m_pageIdList.front());
    return m_pageIdList;
}

// Divides the images by the template's image slots and rounds up. The sub-category is accepted but
// not used. Both doAutoFlow and useUpImage must be set, otherwise the design is used once.
quint32 WorkManager::calculatePageNumber(const QString& templateFilePath, const QString&, const QStringList& images,
                                         bool doAutoFlow, bool useUpImage)
{
    if (!doAutoFlow || !useUpImage)
        return 1;
    const quint32 slotList = TemplateUtility::getAllPageImageSlotCount(templateFilePath);
    // A template without image slots would make the division below one by zero.
    if (slotList == 0)
        return 1;
    // 10 images on 4 slots give (10 + 3) / 4 = 3 repeats; 1000 images on 8 slots count as 400 and
    // give 50.
    const qint64 counted = std::min<qint64>(images.size(), kMaxCountedImages);
    const qint64 pages = (counted + slotList - 1) / slotList;
    // No images at all give 0 above, but a work needs one set of pages.
    return pages == 0 ? 1 : quint32(pages);
}

// Puts the images in order, collects their info texts and the work's layout info, and lets the
// layout engine fill the designs. Shared by createDesign, autoFlowInPages and changeLayout, which
// differ in the situation they pass.
std::optional<QStringList> WorkManager::executeAutoflow(const QStringList& designList, const QStringList& images,
                                                        qint32 category, qint32 situation, qint32 flowType)
{
    // Flow types other than 2 keep the caller's order of images.
    QStringList ordered = images;
    if (flowType == 2) {
        // Each date is read once, not once per comparison.
        QHash<QString, QDateTime> dates;
        for (const QString& image : ordered)
            dates.insert(image, imageDate(image));
        // The sort is stable, so images that compare equal stay in the order they were given.
        std::stable_sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) {
            return compareImages(a, dates.value(a), b, dates.value(b)) < 0;
        });
    }
    QStringList names;
    // Built from the sorted list, so the names follow the order just made: "/a/b/photo.jpg"
    // becomes "./srcimage/photo.jpg". A path without a slash is kept whole, as lastIndexOf then
    // gives -1.
    for (const QString& image : ordered)
        names.append(QStringLiteral("./srcimage/") + image.mid(image.lastIndexOf(u'/') + 1));
    const auto picked = TemplateUtility::pickupImageInfoXmls(QDir(workFolder()).filePath(QStringLiteral("imageinfo.xml")), names);
    AutoLayouter::ImageInfoXmlList pool;
    if (picked)
        for (const QString& text : *picked)
            pool.append(text);
    const std::optional<QString> layoutInfo = createLayoutInfo(designList, ordered);
    // A layout change (flow type 3) has no selection id of its own; the engine then makes its
    // plain choice rather than refusing, so the page keeps its photographs.
    const qint32 selectId = std::max<qint32>(0, TemplateUtility::getImageSelectId(category, situation, flowType));
    std::optional<QStringList> result;
    // Image infos or layout info that could not be read go in as null pointers, not as empty
    // values.
    const qint32 status = AutoLayouter::executeAutoLayout(&designList, selectId, picked ? &pool : nullptr,
                                                          layoutInfo ? &*layoutInfo : nullptr, &result);
    if (status != AutoLayouter::kResultSuccess)
        return std::nullopt;
    // Even on success the list can be absent or empty; createDesign and autoFlowInPages check for
    // both.
    return result;
}

// Reads the work folder's layoutinfo.xml and returns the parsed document written out again.
// Neither argument is used. Without a readable file the engine runs with no layout info.
std::optional<QString> WorkManager::createLayoutInfo(const QStringList&, const QStringList&)
{
    auto doc = NSXMLDocument::fromFile(QDir(workFolder()).filePath(QStringLiteral("layoutinfo.xml")));
    if (!doc)
        return std::nullopt;
    return doc->xmlString();
}

// Flows images into pages that exist already. Only the slotInfos of the page records change; their
// trees and the page list stay. False means the call was refused, while true does not promise that
// each page got new slots.
bool WorkManager::autoFlowInPages(const QStringList& pageIds, const QStringList& images, qint32 category, qint32 flowType,
                                  const CurrentInfo* slotInfosOnPages)
{
    if (pageIds.isEmpty() || category == TemplateUtility::kCategoryNone || flowType == 3)
        return false;
    // The first page alone decides the template and the designs for all the pages given.
    const WKXPageRecordPtr first = record(pageIds.front());
    if (!first)
        return false;
    const QString templatePath = templateFile(first->fileName);
    QStringList designs = TemplateUtility::choiceCurrentPageDesignXml(
        first->pageID,
        TemplateUtility::createDesignXmlList(templatePath, category, TemplateUtility::kReflow, flowType).value_or(QStringList()));
    // The editor's slot geometry has to be in the designs before the flow, so that the engine lays
    // out the slots as they now stand. With nothing to merge the designs stay unchanged.
    if (slotInfosOnPages)
        if (const auto merged = mergeCurrentInfo(*slotInfosOnPages, designs, pageIds))
            designs = *merged;
    std::optional<QStringList> flowed;
    try {
        flowed = executeAutoflow(designs, images, category, TemplateUtility::kReflow, flowType);
    } catch (const std::exception&) {
        flowed.reset();
    }
    // Without a flow result the slots are still read, from the designs themselves.
    const QStringList texts = flowed && !flowed->isEmpty() ? *flowed : designs;
    const auto docs = xmlDocumentsFromStrings(&texts);
    // Pages and documents are paired by position; pages beyond the last document keep their slots.
    const qsizetype n = std::min<qsizetype>(pageIds.size(), qsizetype(docs->size()));
    for (qsizetype i = 0; i < n; ++i) {
        const WKXPageRecordPtr r = record(pageIds[i]);
        if (!r)
            continue;
        auto slotList = WKXAnalyzer::analyzeImageSlots((*docs)[size_t(i)].get(), pageIds[i], m_projectFolderPath);
        if (!slotList || slotList->isEmpty())
            continue;
        // Runs after the check for an empty list, so matching may still leave a page with no
        // slots.
        if (slotInfosOnPages)
            slotList = matchInternalInfo(*slotList, slotInfosOnPages->value(pageIds[i]));
        r->slotInfos = std::move(slotList);
    }
    return true;
}

// Turns page texts into records with new ids but does not add them to the work; that is left to
// the caller. Texts that cannot be read are skipped, and nullopt stands for "no page at all", so
// callers never get an empty list.
std::optional<QList<WKXPageEntry>> WorkManager::analyzeDesignStrings(const QStringList* texts)
{
    if (!texts)
        return std::nullopt;
    // New page texts resolve their references as the saved pages will: from "work/wkx".
    WKXReferenceScope scope(QDir(workFolder()).filePath(QStringLiteral("wkx")), allowedFolders());
    // Starts with the work's ids and grows with the batch, because the new pages are not yet in
    // m_pageIdList and two of them could otherwise get the same id.
    QStringList inUse = m_pageIdList;
    QList<WKXPageEntry> out;
    for (const QString& text : *texts) {
        auto doc = WKXPageDocument::fromData(text.toUtf8());
        if (!doc)
            continue;
        const QString id = assignPageId(inUse);
        if (WKXPageRecordPtr r = analyzeWorkXMLDocument(std::move(doc), id)) {
            out.append({ id, r });
            inUse.append(id);
        }
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

// The same order as flow type 2, negative when a comes first. Both files' dates are read on each
// call.
int WorkManager::sortImage(const QString& a, const QString& b)
{
    return compareImages(a, imageDate(a), b, imageDate(b));
}
