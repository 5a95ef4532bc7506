// The source information file "srcinfo.xml" of a project's work folder: the photographs put
// into the project with their rating, faces, persons and events, and copies of the face
// thumbnails in "faceimage", so the project keeps its persons without the catalog. A
// person's name and state stay as they were when the person first entered the project.
#include "templates/utility/TemplateUtility.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/xml/XPath.h"
#include "templates/utility/TemplateXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

QString workFolder(const QString& project)
{
    return QDir(project).filePath(QStringLiteral("work"));
}

QString srcInfoPath(const QString& project)
{
    return QDir(project).filePath(QStringLiteral("work/srcinfo.xml"));
}

std::unique_ptr<NSXMLElement> textElement(const QString& name, const QString& text)
{
    auto e = std::make_unique<NSXMLElement>(name);
    e->setStringValue(text);
    return e;
}

// What the earlier file said of a person. The state is kept as the attribute's text, so it is
// written back unchanged without being read as a number.
struct RememberedPerson {
    QString state;
    QString name;
};

// The leading decimal digits of a text as an int (none for no digits or an overflow).
std::optional<qint64> leadingInt(const QString& text)
{
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        value = value * 10 + text[i].digitValue();
        // Tested after each digit, so the value is at most ten times the int maximum plus nine and
        // cannot overflow 64 bits, however long the digit run is.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (i == 0)
        return std::nullopt;
    return value;
}

// A thumbnail named in the file, as a file of "faceimage": only its last path component
// counts, so a name in the file cannot lead anywhere else.
QString faceImageFile(const QString& project, const QString& reference)
{
    const QString name = TemplateXML::lastPathComponent(reference);
    // "." and ".." would stand for "faceimage" itself and the folder above it. The null result
    // makes the deleting functions leave the disk alone.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir(workFolder(project)).filePath(QStringLiteral("faceimage/") + name);
}

bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Builds the "info" element of a photograph the catalog knows. Faces or events that cannot be
// fetched are left out and the element is returned all the same, so its rating and path do not
// depend on them.
std::unique_ptr<NSXMLElement> catalogInfo(CORVEXHelper& helper, const CorvexObjectPtr& object,
                                          const CorvexFileObject& file, const QString& workingName,
                                          const QHash<QString, RememberedPerson>& remembered, const QString& faceFolder)
{
    auto info = std::make_unique<NSXMLElement>(QStringLiteral("info"));
    info->setAttribute(QStringLiteral("rate"), QString::number(file.rating().toLongLong()));
    info->addChild(textElement(QStringLiteral("originalPath"), QStringLiteral("./srcimage/") + workingName));
    OptionalCorvexObjectList faces;
    // The helper's calls report success as 0. The detail must be loaded before the loop, which
    // reads thumbnail paths from it, and it is released after the loop once loading has succeeded;
    // the loop therefore uses `continue` and must not return early.
    if (helper.getFaceObjectsWithFile(object, &faces) == 0 && faces && !faces->empty()
        && helper.loadDetailInfoObjects(&*faces, kCorvexFaceObjectType) == 0) {
        for (const CorvexObjectPtr& f : *faces) {
            auto face = std::dynamic_pointer_cast<CorvexFaceObject>(f);
            CorvexObjectPtr personObject;
            // A face with no person, or with a person marked as ignored, gets no element, and its
            // thumbnail is not copied either.
            if (!face || helper.getPersonObject(face, &personObject) != 0 || !personObject
                || CORVEXHelper::isIgnorePerson(personObject))
                continue;
            auto person = std::dynamic_pointer_cast<CorvexPersonObject>(personObject);
            if (!person)
                continue;
            const qint64 faceId = face->faceId().toLongLong();
            auto faceElement = std::make_unique<NSXMLElement>(QStringLiteral("face"));
            faceElement->setAttribute(QStringLiteral("id"), QString::number(faceId));
            const QString personId = QString::number(person->personId().toLongLong());
            auto personElement = std::make_unique<NSXMLElement>(QStringLiteral("person"));
            personElement->setAttribute(QStringLiteral("id"), personId);
            // The lookup uses the decimal text of the id, the same form that is written to the
            // "id" attribute, so an entry from an earlier run is found again.
            const auto old = remembered.constFind(personId);
            const bool known = old != remembered.cend();
            // A remembered person wins over the catalog: if the file says "Ann" and the catalog
            // now says "Anna", new faces of that person are still written with "Ann".
            personElement->setAttribute(QStringLiteral("state"),
                                        known ? old->state : QString::number(person->personState().toLongLong()));
            personElement->addChild(textElement(QStringLiteral("name"), known ? old->name : person->personName().toString()));
            faceElement->addChild(std::move(personElement));
            const auto faceInfo = face->faceObjectInfo();
            QString copied;
            // If the copy fails the face element stays, just without a "faceThumbPath", so the
            // person is still recorded for the photograph.
            if (faceInfo
                && TemplateUtility::copyThumbnailWithFaceId(qint32(faceId), faceInfo->faceThumbnailFilePath().toString(),
                                                            faceFolder, &copied))
                faceElement->addChild(textElement(QStringLiteral("faceThumbPath"), QStringLiteral("./faceimage/") + copied));
            info->addChild(std::move(faceElement));
        }
        helper.releaseDetailInfoObjects(&*faces, kCorvexFaceObjectType);
    }
    OptionalCorvexObjectList masters;
    if (file.getEventMasterObjects(&masters) == 0 && masters) {
        for (const CorvexObjectPtr& m : *masters) {
            auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(m);
            if (!master)
                continue;
            auto event = std::make_unique<NSXMLElement>(QStringLiteral("event"));
            event->setAttribute(QStringLiteral("id"), QString::number(master->eventMasterId().toLongLong()));
            event->addChild(textElement(QStringLiteral("name"), master->eventName().toString()));
            info->addChild(std::move(event));
        }
    }
    return info;
}

} // namespace

// Adds the photographs to the project's information file. The old content is read into memory
// first, the new entries are put after it, and the file is written once at the end. A return
// before that leaves the file on disk as it was, even if thumbnails have already been copied.
bool TemplateUtility::copyFaceImage(const QList<ImageEntry>& images, const QString& projectFolderPath, quint32 workType)
{
    if (projectFolderPath.isEmpty() || !QFileInfo(projectFolderPath).isDir())
        return false;
    const QString work = workFolder(projectFolderPath);
    // mkdir makes a single level, so "work" has to exist before "faceimage" can be made inside it.
    if (!QFileInfo(work).isDir() && !QDir(projectFolderPath).mkdir(QStringLiteral("work")))
        return false;
    const QString faceFolder = QDir(work).filePath(QStringLiteral("faceimage"));
    if (!QFileInfo(faceFolder).isDir() && !QDir(work).mkdir(QStringLiteral("faceimage")))
        return false;

    // The revision and work type built here are defaults for a project without an information
    // file. Those found in an old file replace them below, so `workType` has no effect once a
    // "WSinfo" has been stored.
    auto revision = textElement(QStringLiteral("formRevision"), QStringLiteral("1.0.0"));
    auto wsInfo = std::make_unique<NSXMLElement>(QStringLiteral("WSinfo"));
    wsInfo->setAttribute(QStringLiteral("workType"), QString::number(workType));
    std::vector<std::unique_ptr<NSXMLElement>> infos;
    QHash<QString, RememberedPerson> remembered;
    if (auto old = TemplateXML::read(srcInfoPath(projectFolderPath)); old && old->rootElement()) {
        for (NSXMLElement* child : old->rootElement()->childElements()) {
            // Detaching hands over ownership, and the release and cast carry it on under the
            // element type. An element with any other name than the three handled below is
            // destroyed at the end of its turn and does not reach the new file.
            auto owned = std::unique_ptr<NSXMLElement>(static_cast<NSXMLElement*>(child->detach().release()));
            if (owned->name() == QLatin1String("formRevision")) {
                revision = std::move(owned);
            } else if (owned->name() == QLatin1String("WSinfo")) {
                wsInfo = std::move(owned);
            } else if (owned->name() == QLatin1String("info")) {
                // Persons must be collected before `owned` is moved into the list two steps on.
                // One without an id or a "name" child is not remembered and takes its values from
                // the catalog again.
                for (NSXMLElement* face : owned->elementsForName(QStringLiteral("face")))
                    for (NSXMLElement* person : face->elementsForName(QStringLiteral("person")))
                        if (person->hasAttribute(QStringLiteral("id")))
                            if (NSXMLElement* name = person->firstChildElement(QStringLiteral("name")))
                                remembered.insert(person->attribute(QStringLiteral("id")),
                                                  { person->attribute(QStringLiteral("state")), name->stringValue() });
                infos.push_back(std::move(owned));
            }
        }
    }

    // May be null when no helper exists yet; the images then take the branch without catalog data.
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    for (const ImageEntry& image : images) {
        // The original path is required for an image, as both the catalog lookup and the shown
        // name come from it.
        if (!image.contains(kOriginalFilePath))
            return false;
        const QString workingName = TemplateXML::lastPathComponent(image.value(kWorkingFilePath).toString());
        CorvexObjectPtr object;
        if (helper)
            helper->getFileObjectFromPath(image.value(kOriginalFilePath).toString(), &object);
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        std::unique_ptr<NSXMLElement> info;
        if (helper && file && file->fileState().isValid()) {
            info = catalogInfo(*helper, object, *file, workingName, remembered, faceFolder);
        } else {
            info = std::make_unique<NSXMLElement>(QStringLiteral("info"));
            // An empty rating marks a photograph without catalog data, while one from the catalog
            // has a number, possibly 0.
            info->setAttribute(QStringLiteral("rate"), QString(""));
            info->addChild(textElement(QStringLiteral("originalPath"), QStringLiteral("./srcimage/") + workingName));
        }
        // The copy's own name is made up; the user knows the photo by the name it came with.
        const QString originalName = TemplateXML::lastPathComponent(image.value(kOriginalFilePath).toString());
        // Stored only when it tells something new: original "/p/Rome.jpg" copied as "0001.jpg"
        // gets the attribute "Rome.jpg", while a copy that kept its name gets none.
        // shownImageNames relies on this and leaves such photographs out.
        if (!originalName.isEmpty() && originalName != workingName)
            info->setAttribute(kShownNameAttribute, originalName);
        infos.push_back(std::move(info));
    }

    auto root = std::make_unique<NSXMLElement>(QStringLiteral("src"));
    root->addChild(std::move(revision));
    root->addChild(std::move(wsInfo));
    // Old entries come first in their earlier order, then the new ones in the order of `images`.
    // Nothing here merges entries, so a photograph added twice has two, which deleteSrcinfo takes
    // into account.
    for (auto& info : infos)
        root->addChild(std::move(info));
    return TemplateXML::write(*TemplateXML::documentWithRoot(std::move(root), QStringLiteral("utf-8")),
                              srcInfoPath(projectFolderPath));
}

// Copies a thumbnail under a name made of the face id in eight hex digits, a running number and
// the source's suffix. Face 255 with "000000ff_0001.jpg" and "000000ff_0003.png" in the folder
// gets "000000ff_0004.jpg" for a jpg source: gaps are not filled, and the suffix plays no part in
// the numbering.
bool TemplateUtility::copyThumbnailWithFaceId(qint32 faceId, const QString& sourcePath, const QString& destinPath,
                                              QString* destinFileName)
{
    if (sourcePath.isEmpty() || destinPath.isEmpty())
        return false;
    // The cast makes a negative id print as its 32-bit pattern, so -1 gives "ffffffff_".
    const QString prefix = QString::asprintf("%08x_", quint32(faceId));
    qint64 largest = 0;
    const QDir folder(destinPath);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        if (entry.isDir() || name.startsWith(u'.') || !name.startsWith(prefix))
            continue;
        // The piece after the first underscore still carries the suffix, as in "0003.png";
        // leadingInt stops at the dot and gives 3. A name with no digits there is ignored.
        const auto piece = componentsSeparatedString(name, QStringLiteral("_"));
        const auto number = piece ? leadingInt(*piece) : std::nullopt;
        if (number && *number != 0)
            largest = std::max(largest, *number);
    }
    const QString name = prefix + QString::asprintf("%04d", int(largest + 1)) + u'.' + QFileInfo(sourcePath).suffix();
    const QString target = folder.filePath(name);
    // An existing file is never overwritten. The new name is handed out only after the copy has
    // succeeded, so on failure `destinFileName` keeps what it held.
    if (QFileInfo::exists(target) || !QFile::copy(sourcePath, target))
        return false;
    if (destinFileName)
        *destinFileName = name;
    return true;
}

// Copies a file under its own name, numbering it when that name is taken.
bool TemplateUtility::copyThumbnailAtPath(const QString& sourcePath, const QString& toPath, QString* dstFileName)
{
    if (sourcePath.isEmpty() || toPath.isEmpty())
        return false;
    const QFileInfo source(sourcePath);
    const QDir folder(toPath);
    QString name = source.fileName();
    // Each try starts again from the source's name, so the numbers do not pile up: "a.b.jpg" is
    // tried as "a.b_1.jpg", then "a.b_2.jpg". The complete base name keeps the inner dots.
    for (int n = 1; QFileInfo::exists(folder.filePath(name)); ++n)
        name = source.completeBaseName() + QStringLiteral("_%1").arg(n)
               + (source.suffix().isEmpty() ? QString() : u'.' + source.suffix());
    if (!QFile::copy(sourcePath, folder.filePath(name)))
        return false;
    if (dstFileName)
        *dstFileName = name;
    return true;
}

// Gives the piece between the first and second delimiter, or up to the end if there is just one:
// "a_b_c" gives "b". For "a_" the result is an empty string, which differs from no result, the
// answer when the delimiter does not occur.
std::optional<QString> TemplateUtility::componentsSeparatedString(const QString& string, const QString& delimiter)
{
    if (string.isNull() || delimiter.isEmpty() || !string.contains(delimiter))
        return std::nullopt;
    return string.split(delimiter).value(1);
}

// Strips the faces from the named photographs but keeps their entries, with rating, path and
// events. Each entry with a matching name is treated, unlike in deleteSrcinfo, and case does not
// matter. The result reports whether the file was written, so names that match nothing still give
// true if writing succeeds.
bool TemplateUtility::deleteFace(const QStringList& fileNames, const QString& projectFolderPath)
{
    if (projectFolderPath.isEmpty() || !QFileInfo::exists(srcInfoPath(projectFolderPath)))
        return false;
    auto doc = TemplateXML::read(srcInfoPath(projectFolderPath));
    if (!doc || !doc->rootElement())
        return false;
    for (NSXMLElement* info : doc->rootElement()->elementsForName(QStringLiteral("info"))) {
        const auto paths = info->elementsForName(QStringLiteral("originalPath"));
        if (paths.empty())
            continue;
        // The names to match are those of the copies in "srcimage", not the shown names. If an
        // entry has several paths, the last one counts.
        const QString name = TemplateXML::lastPathComponent(paths.back()->stringValue());
        if (!std::any_of(fileNames.begin(), fileNames.end(), [&](const QString& n) { return sameNameIgnoringCase(n, name); }))
            continue;
        for (NSXMLElement* face : info->elementsForName(QStringLiteral("face"))) {
            for (NSXMLElement* thumb : face->elementsForName(QStringLiteral("faceThumbPath"))) {
                const QString file = faceImageFile(projectFolderPath, thumb->stringValue());
                if (!file.isEmpty())
                    QFile::remove(file);
            }
            // The thumbnails are removed first because their names are read from this element;
            // detaching it and dropping the result destroys it.
            face->detach();
        }
    }
    return TemplateXML::write(*doc, srcInfoPath(projectFolderPath));
}

// Removes whole entries together with their face thumbnails. The photograph's own copy in
// "srcimage" is not touched.
bool TemplateUtility::deleteSrcinfo(const QStringList& fileNames, const QString& projectFolderPath)
{
    if (fileNames.isEmpty() || projectFolderPath.isEmpty() || !QFileInfo::exists(srcInfoPath(projectFolderPath)))
        return false;
    auto doc = TemplateXML::read(srcInfoPath(projectFolderPath));
    if (!doc || !doc->rootElement())
        return false;
    // Each given name pays for one entry. If two entries are "a.jpg" and the list holds "a.jpg"
    // once, the first is removed and the second stays; to remove both, the name must be given
    // twice.
    QStringList remaining = fileNames;
    for (NSXMLElement* child : doc->rootElement()->childElements()) {
        if (child->name() != QLatin1String("info") || remaining.isEmpty())
            continue;
        NSXMLElement* original = child->firstDescendant(QStringLiteral("originalPath"));
        const QString name = original ? TemplateXML::lastPathComponent(original->stringValue()) : QString();
        // Stays -1 when the entry has no path or no name matches, and the entry is then kept. The
        // `at < 0` test in the loop stops it at the first match, so one entry cannot use up two
        // names.
        qsizetype at = -1;
        for (qsizetype i = 0; i < remaining.size() && at < 0 && !name.isEmpty(); ++i)
            if (sameNameIgnoringCase(remaining[i], name))
                at = i;
        if (at < 0)
            continue;
        remaining.removeAt(at);
        TemplateXML::forEachElementBelow(child, [&](NSXMLElement* e) {
            if (e->name() == QLatin1String("faceThumbPath")) {
                const QString file = faceImageFile(projectFolderPath, e->stringValue());
                if (!file.isEmpty())
                    QFile::remove(file);
            }
            return true;
        });
        child->detach();
    }
    return TemplateXML::write(*doc, srcInfoPath(projectFolderPath));
}

// No result means that the project folder itself is missing. A folder without a readable
// information file gives an empty list, so callers can tell the two apart.
std::optional<QStringList> TemplateUtility::listSrcInfoOriginalPath(const QString& projectFolderPath)
{
    if (projectFolderPath.isEmpty() || !QFileInfo(projectFolderPath).isDir())
        return std::nullopt;
    QStringList out;
    auto doc = TemplateXML::read(srcInfoPath(projectFolderPath));
    if (!doc || !doc->rootElement())
        return out;
    // The file stores paths relative to "work", such as "./srcimage/0001.jpg". They are rebuilt
    // from the project's present location, so the list stays right after the project folder is
    // moved.
    const QDir srcimage(QDir(workFolder(projectFolderPath)).filePath(QStringLiteral("srcimage")));
    for (NSXMLElement* info : doc->rootElement()->elementsForName(QStringLiteral("info")))
        if (NSXMLElement* original = info->firstChildElement(QStringLiteral("originalPath")))
            if (!original->stringValue().isEmpty())
                out.append(srcimage.filePath(TemplateXML::lastPathComponent(original->stringValue())));
    return out;
}

// Returns the work type as the text stored by copyFaceImage, with no check that it is a number.
std::optional<QString> TemplateUtility::getWSInfo(const QString& projectFolderPath)
{
    if (projectFolderPath.isEmpty())
        return std::nullopt;
    auto doc = TemplateXML::read(srcInfoPath(projectFolderPath));
    if (!doc)
        return std::nullopt;
    NSXMLElement* ws = platform::XPath::firstElementForXPath(doc.get(), QStringLiteral("/src/WSinfo"));
    if (!ws || !ws->hasAttribute(QStringLiteral("workType")))
        return std::nullopt;
    return ws->attribute(QStringLiteral("workType"));
}

// Maps the name of a copy in "srcimage" to the name the user knows. A photograph missing from the
// map has no separate shown name, so the caller should fall back to the copy's name.
QHash<QString, QString> TemplateUtility::shownImageNames(const QString& projectFolderPath)
{
    QHash<QString, QString> names;
    if (projectFolderPath.isEmpty())
        return names;
    auto doc = TemplateXML::read(srcInfoPath(projectFolderPath));
    if (!doc || !doc->rootElement())
        return names;
    for (NSXMLElement* info : doc->rootElement()->elementsForName(QStringLiteral("info"))) {
        const QString shown = info->attribute(kShownNameAttribute);
        NSXMLElement* path = info->firstChildElement(QStringLiteral("originalPath"));
        if (shown.isEmpty() || !path)
            continue;
        // If two entries have the same copy name, the later one replaces the earlier.
        names.insert(TemplateXML::lastPathComponent(path->stringValue()), shown);
    }
    return names;
}
