/*
 * Writes the XML lists that describe the slideshow and the proposed works, and deletes a work's
 * data again. Both kinds of list are built in memory and then written in one step, with photos
 * drawn at random and put back into date order first. Each entry carries a launch line with a
 * keyword for the kind of item to open. Removal starts from a list file's name and works out the
 * slot folder from it, so the two must keep sharing one base name. The only state is the folder
 * path.
 */
#include "addons/presentation/ShowcaseLists.h"

#include "addons/presentation/ScenarioFileOperation.h"
#include "platform/core/SecureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

QString launchLine(const char* keyword)
{
    // Only %1 is filled in. The other percent signs are not followed by a digit, so arg() leaves
    // names such as %printQueueName% in the text as they are.
    return QStringLiteral("-f=\"%1\" -d=\"%OptionFilePath%\" -p=\"%printQueueName%\" -s=\"%scannerName%\"")
        .arg(QLatin1String(keyword));
}

// Needed after getRandomFileObjects, which returns a drawn selection in the order of the draw.
// Photos with the same time keep the order they had.
void sortByTakenDate(ProposalPhotoList* photos)
{
    std::stable_sort(photos->begin(), photos->end(), [](const ProposalPhoto& a, const ProposalPhoto& b) {
        return a.takenDateTime < b.takenDateTime;
    });
}

} // namespace

ShowcaseLists::ShowcaseLists(const QString& showcaseFolder)
    : m_showcaseFolder(showcaseFolder)
{
}

QString ShowcaseLists::photoLaunchLine()
{
    return launchLine("QDK_DispImageCVD");
}

// Any type other than 0 and 1 gets the calendar keyword.
QString ShowcaseLists::workLaunchLine(int workType)
{
    return launchLine(workType == 0 ? "QDK_DispWorkWSCollage" : workType == 1 ? "QDK_DispWorkWSCard" : "QDK_DispWorkWSCalendar");
}

QString ShowcaseLists::imageListPath() const
{
    return m_showcaseFolder + QStringLiteral("/ImageList.xml");
}

bool ShowcaseLists::createSlideshowList(const ProposalPhotoList& catalogFiles) const
{
    const ProposalPhotoList targets = ScenarioFileOperation::targetPhotos(catalogFiles);
    // With no target photos nothing is written, and a list from an earlier run stays in place.
    if (targets.isEmpty())
        return false;
    ProposalPhotoList picked = getRandomFileObjects(targets, kSlideshowPhotos);
    sortByTakenDate(&picked);
    return createSlideshowListXml(picked);
}

bool ShowcaseLists::createSlideshowListXml(const ProposalPhotoList& photos) const
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("imageList"));
    xml.writeTextElement(QStringLiteral("formRevision"), QStringLiteral("1.0.0"));
    xml.writeTextElement(QStringLiteral("createTime"), WorkListManager::timeString(QDateTime::currentDateTime()));
    int order = 0;
    for (const ProposalPhoto& p : photos) {
        xml.writeStartElement(QStringLiteral("info"));
        // Raised before use, so the numbers start at 1 and follow the order of the photos passed
        // in.
        xml.writeAttribute(QStringLiteral("displayOrder"), QString::number(++order));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("image"));
        xml.writeTextElement(QStringLiteral("originalPath"), p.path);
        xml.writeTextElement(QStringLiteral("launchMainAppInfo"), photoLaunchLine());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    if (!QDir().mkpath(m_showcaseFolder))
        return false;
    // The old list goes before the new one is written, so a failed write leaves no list instead of
    // the previous one.
    QFile::remove(imageListPath());
    // The comma expression closes the document before data is passed on; handing over data first
    // would write a file without its closing part.
    return platform::SecureFile::writeAtomically(imageListPath(), (xml.writeEndDocument(), data), nullptr, 0644);
}

// Writes one work, with up to kSourcePhotos of the photos it was made from nested under "src". A
// work made without photos gets no "src" element at all. The target is work.workListPath, whose
// folder is not created here.
bool ShowcaseLists::createWorkListXml(const WorkInfo& work, int workType, bool noImageTarget,
                                      const ProposalPhotoList& usedPhotos, const QStringList& personNames,
                                      const QString& eventName, const QDateTime& workDateTime) const
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("workList"));
    xml.writeTextElement(QStringLiteral("formRevision"), QStringLiteral("1.0.0"));
    xml.writeTextElement(QStringLiteral("createTime"), WorkListManager::timeString(QDateTime::currentDateTime()));
    xml.writeStartElement(QStringLiteral("info"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("work"));
    xml.writeAttribute(QStringLiteral("scenarioPriority"), QString::number(work.priority));
    for (const QString& name : personNames)
        xml.writeTextElement(QStringLiteral("personName"), name);
    // Tests for a null string, not an empty one: an event name that is empty but not null still
    // writes an empty element.
    if (!eventName.isNull())
        xml.writeTextElement(QStringLiteral("eventName"), eventName);
    xml.writeTextElement(QStringLiteral("workMonth"), WorkListManager::timeString(workDateTime));
    xml.writeTextElement(QStringLiteral("thumbnailPath"), work.previewPath);
    xml.writeTextElement(QStringLiteral("originalPath"), work.workPath);
    xml.writeTextElement(QStringLiteral("launchMainAppInfo"), workLaunchLine(workType));
    if (!noImageTarget) {
        // From 10 used photos 4 are drawn; with 4 or fewer all of them are listed.
        ProposalPhotoList sources = getRandomFileObjects(usedPhotos, kSourcePhotos);
        sortByTakenDate(&sources);
        xml.writeStartElement(QStringLiteral("src"));
        int order = 0;
        for (const ProposalPhoto& p : sources) {
            xml.writeStartElement(QStringLiteral("info"));
            xml.writeAttribute(QStringLiteral("displayOrder"), QString::number(++order));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("srcimage"));
            xml.writeTextElement(QStringLiteral("originalPath"), p.path);
            xml.writeTextElement(QStringLiteral("launchMainAppInfo"), photoLaunchLine());
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    return platform::SecureFile::writeAtomically(work.workListPath, (xml.writeEndDocument(), data), nullptr, 0644);
}

// Succeeds when there is nothing left to delete, so a repeated call for the same path is harmless.
// The slot goes before the list file: if deleting the slot fails, the list remains and
// removePresentationAllData can find the work again.
bool ShowcaseLists::removePresentationDataByXML(const QString& listFile) const
{
    if (listFile.isEmpty())
        return false;
    const QFileInfo info(listFile);
    const QString folder = QFileInfo(m_showcaseFolder).absoluteFilePath();
    // Compared after cleaning, so "." and ".." parts are resolved before the folder is checked.
    // This test is what keeps the recursive delete below inside the Showcase folder.
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder) || !info.fileName().startsWith(u"PRInfo")
        || info.suffix() != u"xml")
        return false;
    // Drops the ".xml" that the suffix test has just confirmed: "PRInfo00012.xml" gives the folder
    // "PRInfo00012".
    const QString slot = folder + QLatin1Char('/') + info.fileName().chopped(4);
    // A link is removed as a link, leaving the folder it points to alone. It is tested first
    // because exists() follows links and reports false for one whose target is gone.
    if (QFileInfo(slot).isSymLink()) {
        if (!QFile::remove(slot))
            return false;
    } else if (QFileInfo::exists(slot) && !QDir(slot).removeRecursively())
        return false;
    const QString path = folder + QLatin1Char('/') + info.fileName();
    // The extra link test catches a dangling link, for which exists() is false.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return QFile::remove(path);
    return true;
}

// Works are found through their list files, so a slot folder goes only together with its list. The
// first failure ends the run and leaves the remaining works in place.
bool ShowcaseLists::removePresentationAllData() const
{
    const QStringList lists =
        QDir(m_showcaseFolder).entryList({QStringLiteral("PRInfo*.xml")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : lists) {
        if (!removePresentationDataByXML(m_showcaseFolder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}
