// Saving a work: every page document (without render layer), every page's own background and
// the page sequence go into a new work folder that takes the old one's place at once.
#include "workdocs/manager/WorkManager.h"

#include "platform/xml/NSXMLDocument.h"
#include "templates/utility/WKXNamespaces.h"
#include "workdocs/manager/WorkFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

// Builds the page sequence in memory, with pages in the order of the list. createDocseqFile and
// writeWorkInto both use it, so the two write the same format.
std::unique_ptr<NSXMLDocument> docseqDocument(const QStringList& pageIds)
{
    auto root = std::make_unique<NSXMLElement>(QStringLiteral("wkx"));
    root->setAttribute(QStringLiteral("xmlns"), WKXNamespaces::kFormatURI);
    root->setAttribute(QStringLiteral("xmlns:xlink"), WKXNamespaces::kXLinkURI);
    auto contents = std::make_unique<NSXMLElement>(QStringLiteral("contents"));
    for (const QString& id : pageIds) {
        auto page = std::make_unique<NSXMLElement>(QStringLiteral("page"));
        page->setAttribute(QStringLiteral("id"), id);
        // The reference is relative to the work folder and must match the file name writeWorkInto
        // gives the page: id "p1" gives "wkx/p1.wkx".
        page->setAttribute(QStringLiteral("xlink:href"), QStringLiteral("wkx/%1.wkx").arg(id));
        contents->addChild(std::move(page));
    }
    root->addChild(std::move(contents));
    auto doc = std::make_unique<NSXMLDocument>();
    doc->setRootElement(std::move(root));
    return doc;
}

} // namespace

// Writes the sequence straight into the current work folder, without the staging that saveWork
// uses. A work without pages is refused.
bool WorkManager::createDocseqFile()
{
    if (m_pageIdList.isEmpty() || m_projectFolderPath.isEmpty())
        return false;
    const QString work = workFolder();
    if (!QDir().mkpath(work))
        return false;
    return docseqDocument(m_pageIdList)->writeToFile(QDir(work).filePath(QStringLiteral("docseq.wkx")));
}

bool WorkManager::writePageDocument(WKXPageDocument& page, const QString& path)
{
    return WorkFolderWriter::writeNewFile(path, page.xmlDataForSaving());
}

// Fills the staging folder and only reads from the current work folder. Any step that fails ends
// it with false, and saveWork then removes the half-filled stage.
bool WorkManager::writeWorkInto(const QString& stage)
{
    const QString work = workFolder();
    // What the save does not write comes along as it is: photographs, side files, thumbnails.
    if (!WorkFolderWriter::linkTree(work, stage, { QStringLiteral("wkx"), QStringLiteral("bg"), QStringLiteral("docseq.wkx") }))
        return false;
    const QDir staged(stage);
    // Both folders were left out of the linked tree, so they start empty and hold only what this
    // save puts there.
    if (!staged.mkdir(QStringLiteral("wkx")) || !staged.mkdir(QStringLiteral("bg")))
        return false;
    const QString bg = staged.filePath(QStringLiteral("bg"));
    for (const QString& id : m_pageIdList) {
        const WKXPageRecordPtr r = record(id);
        if (!r || !r->tree)
            continue;
        // A page's own background; one that could not be read keeps its old file.
        if (r->background) {
            // Several pages may name the same background file; the first one writes it, and the
            // check for an existing file skips the rest.
            if (const auto name = r->background->ownFileName(); name && !QFileInfo::exists(QDir(bg).filePath(*name))) {
                if (r->background->bgXMLDocument()) {
                    if (!r->background->saveBGFile(bg))
                        return false;
                } else {
                    const QString old = QDir(work).filePath(QStringLiteral("bg/") + *name);
                    // An old file that no longer exists is not an error; only a failed copy stops
                    // the save.
                    if (QFileInfo::exists(old) && !QFile::copy(old, QDir(bg).filePath(*name)))
                        return false;
                }
            }
        }
        if (!r->tree->page())
            continue;
        if (!writePageDocument(*r->tree, staged.filePath(QStringLiteral("wkx/%1.wkx").arg(id))))
            return false;
    }
    if (!m_pageIdList.isEmpty())
        return WorkFolderWriter::writeNewFile(staged.filePath(QStringLiteral("docseq.wkx")),
                                              docseqDocument(m_pageIdList)->xmlData());
    // An empty work writes no page sequence; the previous one stays.
    const QString old = QDir(work).filePath(QStringLiteral("docseq.wkx"));
    // Having no earlier sequence file counts as success.
    return !QFileInfo::exists(old) || QFile::copy(old, staged.filePath(QStringLiteral("docseq.wkx")));
}

// The order matters: the stage is written in full, then flushed, and only then put in the place of
// the work folder. A failure in any step skips the later ones, removes the stage and reports
// false.
bool WorkManager::saveWork()
{
    if (m_projectFolderPath.isEmpty() || !QFileInfo(m_projectFolderPath).isDir())
        return false;
    const QString work = workFolder();
    const QString stage = WorkFolderWriter::makeStagingFolder(work);
    if (stage.isEmpty())
        return false;
    if (!writeWorkInto(stage) || !WorkFolderWriter::flush(stage) || !WorkFolderWriter::replaceFolder(stage, work)) {
        WorkFolderWriter::removeFolder(stage);
        return false;
    }
    return true;
}
