// The image information file "imageinfo.xml" of a project's work folder: one entry per
// photograph with what the layout engine weighs (size, shooting date, rating, counts, the
// photo engine's sensing data, the faces with their persons), built from the catalog or from
// sizes and dates, and kept in step as photographs enter and leave the project.
#include "templates/utility/TemplateUtility.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/CGImageUtility.h"
#include "common/util/FileUtility.h"
#include "templates/utility/TemplateXML.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

const QString kImageInfo = QStringLiteral("imageInfo");
const QString kFilePath = QStringLiteral("filepath");
constexpr int kChunkSize = 100;

// Only joins the names, as in "/p" and "imageinfo.xml" to "/p/work/imageinfo.xml"; whether the
// folder or the file exists is for the caller to check.
QString workFile(const QString& project, const char* name)
{
    return QDir(project).filePath(QStringLiteral("work/") + QLatin1String(name));
}

// The path changed through the new-file-names map (keys compared ignoring case).
QString renamedPath(const QString& path, const QString& folder, const TemplateUtility::FileNameMap& names)
{
    // The keys are whole original paths and the values bare new names. A scan is needed because a
    // keyed lookup would respect case. With the key "/pics/IMG.JPG" and the value "1.jpg", the
    // path "/pics/img.jpg" in folder "/pics" becomes "/pics/1.jpg".
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0)
            return folder + u'/' + it.value();
    // A path without a new name passes through unchanged.
    return path;
}

// Cuts towards zero without rounding, so 12.9 gives "12" and -3.7 gives "-3". Going through an
// integer keeps decimals and exponents out of the attribute.
QString truncated(float v)
{
    return QString::number(qint64(std::trunc(double(v))));
}

std::unique_ptr<NSXMLElement> sizeElement(const QString& width, const QString& height)
{
    auto size = std::make_unique<NSXMLElement>(QStringLiteral("imageSize"));
    size->setAttribute(QStringLiteral("width"), width);
    size->setAttribute(QStringLiteral("height"), height);
    return size;
}

// Builds the entry of one face, or null when the object is no face, has no person, belongs to an
// ignored person or lacks its detail information. The detail information must have been loaded
// before, which catalogEntry does for the whole list.
std::unique_ptr<NSXMLElement> faceElement(CORVEXHelper& helper, const CorvexObjectPtr& faceObject)
{
    auto face = std::dynamic_pointer_cast<CorvexFaceObject>(faceObject);
    if (!face)
        return nullptr;
    CorvexObjectPtr personObject;
    if (helper.getPersonObject(face, &personObject) != 0 || !personObject || CORVEXHelper::isIgnorePerson(personObject))
        return nullptr;
    auto person = std::dynamic_pointer_cast<CorvexPersonObject>(personObject);
    auto info = face->faceObjectInfo();
    if (!person || !info)
        return nullptr;
    // The geometry may be missing. The face is still listed then, as not manual and with the
    // corners of a default Points value, because its person matters even without a position.
    const std::unique_ptr<FaceInfo> geometry = FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray());
    auto e = std::make_unique<NSXMLElement>(QStringLiteral("face"));
    // The id written is that of the person, not of the face, so two faces of one person in a
    // photograph carry the same id.
    e->setAttribute(QStringLiteral("id"), QString::number(person->personId().toLongLong()));
    e->setAttribute(QStringLiteral("manual"), geometry && geometry->isManual() ? QStringLiteral("yes") : QStringLiteral("no"));
    auto quad = std::make_unique<NSXMLElement>(QStringLiteral("quadrangle"));
    const FaceInfo::Points p = geometry ? geometry->points() : FaceInfo::Points {};
    const std::pair<const char*, float> corners[] = { { "ltx", p.leftTop.x },     { "lty", p.leftTop.y },
                                                      { "rtx", p.rightTop.x },    { "rty", p.rightTop.y },
                                                      { "lbx", p.leftBottom.x },  { "lby", p.leftBottom.y },
                                                      { "rbx", p.rightBottom.x }, { "rby", p.rightBottom.y } };
    for (const auto& [name, value] : corners)
        quad->setAttribute(QLatin1String(name), truncated(value));
    auto area = std::make_unique<NSXMLElement>(QStringLiteral("area"));
    area->addChild(std::move(quad));
    e->addChild(std::move(area));
    return e;
}

// One full or reduced entry; none for a file without common detail information.
std::unique_ptr<NSXMLElement> catalogEntry(CORVEXHelper& helper, const CorvexObjectPtr& object,
                                           const CorvexFileObject& file, bool reduced,
                                           const TemplateUtility::FileNameMap& newFileNames)
{
    const auto info = file.fileObjectInfo();
    if (!info)
        return nullptr;
    auto entry = std::make_unique<NSXMLElement>(kImageInfo);
    const QString folder = file.folderPath().toString();
    // The new name is put into the file's own folder. The lookup uses folder and name joined by a
    // slash, so the keys of newFileNames must be spelled that way, apart from case.
    entry->setAttribute(kFilePath, renamedPath(folder + u'/' + file.fileName().toString(), folder, newFileNames));
    entry->addChild(sizeElement(QString::number(info->pixelWidth().toLongLong()),
                                QString::number(info->pixelHeight().toLongLong())));
    // A reduced entry ends with path and size; dates, ratings, sensing data and faces are neither
    // read nor written.
    if (reduced)
        return entry;
    // An invalid shooting date yields null, and the entry then has no capturedDate.
    if (auto date = TemplateUtility::createCapturedDateInfo(CorvexFileObjectExtension::takenDateTimeEx(file)))
        entry->addChild(std::move(date));
    auto application = std::make_unique<NSXMLElement>(QStringLiteral("applicationData"));
    application->setAttribute(QStringLiteral("rating"), QString::number(file.rating().toLongLong()));
    application->setAttribute(QStringLiteral("browseTime"), QString::number(info->browseCount().toLongLong()));
    application->setAttribute(QStringLiteral("printTimes"), QString::number(info->printCount().toLongLong()));
    entry->addChild(std::move(application));

    // Files whose details are not image details are treated like images without sensing data.
    const auto image = std::dynamic_pointer_cast<CorvexImageObjectInfo>(file.fileDetailInfoObject());
    const QByteArray sensing = image ? image->sensingData().toByteArray() : QByteArray();
    // This also leaves out the faces: a faceList is written only for an entry that has sensing
    // data.
    if (sensing.isEmpty())
        return entry;
    auto param = std::make_unique<NSXMLElement>(QStringLiteral("ibSensingParam"));
    // The sensing data is binary, so it is stored as Base64 to fit into an attribute.
    param->setAttribute(QStringLiteral("value"), QString::fromLatin1(sensing.toBase64()));
    entry->addChild(std::move(param));

    OptionalCorvexObjectList faces;
    // A failed face lookup costs only the face list; the entry built so far is still returned.
    if (helper.getFaceObjectsWithFile(object, &faces) != 0 || !faces || faces->empty())
        return entry;
    // faceElement reads the detail information of each face, so it is loaded for the whole list in
    // one call before the loop.
    if (helper.loadDetailInfoObjects(&*faces, kCorvexFaceObjectType) != 0)
        return entry;
    auto list = std::make_unique<NSXMLElement>(QStringLiteral("faceList"));
    for (const CorvexObjectPtr& f : *faces)
        if (auto e = faceElement(helper, f))
            list->addChild(std::move(e));
    // The faces are released only after the loop, when the values needed have been copied into the
    // elements.
    helper.releaseDetailInfoObjects(&*faces, kCorvexFaceObjectType);
    // Faces of unknown or ignored persons give no element, so the list can end up empty and is
    // then left out.
    if (list->childCount() > 0)
        entry->addChild(std::move(list));
    return entry;
}

std::unique_ptr<NSXMLDocument> finish(std::unique_ptr<NSXMLElement> root)
{
    // The namespaces go onto the root while it is still held here; the next line hands its
    // ownership to the document.
    TemplateXML::declareSideFileNamespaces(root.get());
    return TemplateXML::documentWithRoot(std::move(root));
}

// Gives the entries directly below the root, not nested ones; a null root gives none. The result
// is a separate vector, so callers can detach entries while they loop over it.
std::vector<NSXMLElement*> imageInfoChildren(NSXMLElement* root)
{
    std::vector<NSXMLElement*> out;
    if (root)
        for (NSXMLElement* e : root->childElements())
            if (e->name() == kImageInfo)
                out.push_back(e);
    return out;
}

// Every entry whose path ends in one of the names (compared exactly).
void removeEntries(NSXMLDocument& doc, const QStringList& names)
{
    // Matches are gathered first and detached afterwards, so that the walk does not run over a
    // tree that is changing.
    std::vector<NSXMLElement*> doomed;
    TemplateXML::forEachElementBelowRoot(doc, [&](NSXMLElement* e) {
        // Only the last path component counts: the name "a.jpg" matches "./srcimage/a.jpg" as well
        // as "/pics/a.jpg".
        if (e->name() == kImageInfo && names.contains(TemplateXML::lastPathComponent(e->attribute(kFilePath))))
            doomed.push_back(e);
        return true;
    });
    // In document order an entry comes before those nested in it, which go with it.
    for (NSXMLElement* e : doomed) {
        bool insideRemoved = false;
        for (platform::NSXMLNode* p = e->parent(); p && !insideRemoved; p = p->parent())
            insideRemoved = std::find(doomed.begin(), doomed.end(), p) != doomed.end();
        if (!insideRemoved)
            e->detach();
    }
}

std::optional<QString> textAndSave(NSXMLDocument& doc, const QString& path, bool save)
{
    // The text is returned with or without saving, and the result of the write is not part of the
    // answer.
    const QString text = doc.xmlString();
    if (save)
        TemplateXML::write(doc, path);
    return text;
}

} // namespace

std::unique_ptr<NSXMLDocument> TemplateUtility::createImageInfoXmlDocument(const QString& designPath,
                                                                         const CorvexObjectList& files,
                                                                         const FileNameMap& newFileNames)
{
    // Without files or without a running catalog helper the result is still a document, with an
    // empty imageInfoList.
    auto root = std::make_unique<NSXMLElement>(QStringLiteral("imageInfoList"));
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    if (!files.empty() && helper) {
        // Reduced entries are enough only for an existing design that asks for neither persons nor
        // time slices. An empty or missing design path gives full entries, since nothing is known
        // then about what the layout needs.
        const bool reduced = !designPath.isEmpty() && QFileInfo::exists(designPath) && !hasPersonOrTimesliceInfo(designPath);
        // Loaded in one call for all files, because catalogEntry takes size, counts and sensing
        // data from the detail information. The release after the loop is its counterpart and must
        // stay behind the last entry.
        helper->loadDetailInfoObjects(&files, kCorvexFileObjectType);
        for (const CorvexObjectPtr& object : files) {
            const auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
            // Objects that are not files are skipped, so the document can have fewer entries than
            // the list has objects.
            if (!file)
                continue;
            if (auto entry = catalogEntry(*helper, object, *file, reduced, newFileNames))
                root->addChild(std::move(entry));
        }
        helper->releaseDetailInfoObjects(&files, kCorvexFileObjectType);
    }
    return finish(std::move(root));
}

std::optional<QString> TemplateUtility::createImageInfoXml(const QString& designPath, const CorvexObjectList& files,
                                                           const FileNameMap& newFileNames)
{
    // A document that could not be built whole is no image information: handing its
    // declaration on would wipe a file written from it.
    try {
        return createImageInfoXmlDocument(designPath, files, newFileNames)->xmlString();
    } catch (const std::bad_alloc&) {
        // No value means that memory ran out, which differs from the valid text of an empty list.
        return std::nullopt;
    }
}

std::unique_ptr<NSXMLDocument> TemplateUtility::createImageInfoXml(const QStringList& paths, const QList<QSizeF>& sizes,
                                                                 const QList<QDateTime>& dates,
                                                                 const FileNameMap& newFileNames)
{
    auto root = std::make_unique<NSXMLElement>(QStringLiteral("imageInfoList"));
    // The three lists are read by a common index. If their lengths differ, no entry is made at
    // all, since sizes and dates could no longer be assigned to the right paths.
    if (!paths.isEmpty() && paths.size() == sizes.size() && paths.size() == dates.size()) {
        for (int i = 0; i < paths.size(); ++i) {
            auto entry = std::make_unique<NSXMLElement>(kImageInfo);
            entry->setAttribute(kFilePath,
                                renamedPath(paths[i], TemplateXML::deletingLastPathComponent(paths[i]), newFileNames));
            // Fractions of a size are cut off, so a width of 640.8 is written as 640.
            entry->addChild(sizeElement(truncated(float(sizes[i].width())), truncated(float(sizes[i].height()))));
            if (auto date = createCapturedDateInfo(dates[i]))
                entry->addChild(std::move(date));
            root->addChild(std::move(entry));
        }
    }
    return finish(std::move(root));
}

std::optional<QString> TemplateUtility::pickupImageInfoXml(const QString& path, const QStringList& pickupFileNames,
                                                           bool save)
{
    // The file is read twice: one document is emptied and becomes the result, the other supplies
    // the entries to put back.
    auto doc = TemplateXML::read(path);
    auto copy = TemplateXML::read(path);
    if (!doc || !copy)
        return std::nullopt;
    std::vector<NSXMLElement*> all;
    TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
        if (e->name() == kImageInfo)
            all.push_back(e);
        return true;
    });
    for (NSXMLElement* e : all)
        if (e->parent())
            e->detach();
    // Taken entries leave the copy, so a name listed twice takes a second entry.
    std::vector<NSXMLElement*> pool;
    // The pool keeps document order, so of several entries with the same path the earliest is
    // taken first.
    TemplateXML::forEachElementBelowRoot(*copy, [&](NSXMLElement* e) {
        if (e->name() == kImageInfo)
            pool.push_back(e);
        return true;
    });
    NSXMLElement* root = doc->rootElement();
    // Entries are put back only below a root named imageInfoList; under another root the taken
    // ones are dropped.
    const bool appendable = root && root->name() == QLatin1String("imageInfoList");
    for (const QString& name : pickupFileNames) {
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            // The name is compared with the whole filepath value, case included. For an entry
            // "./srcimage/a.jpg" the bare name "a.jpg" finds nothing.
            if (!(*it)->parent() || (*it)->attribute(kFilePath) != name)
                continue;
            std::unique_ptr<platform::NSXMLNode> taken = (*it)->detach();
            pool.erase(it);
            if (appendable)
                root->addChild(std::move(taken));
            // Erasing has invalidated the iterator, so the inner loop must end here. It also
            // limits each listing to one entry.
            break;
        }
    }
    return textAndSave(*doc, path, save);
}

// Splits the picked entries into documents of at most kChunkSize entries, in the order of the
// names. With 250 names found, the result is three texts of 100, 100 and 50 entries. The file
// itself is not changed.
std::optional<QStringList> TemplateUtility::pickupImageInfoXmls(const QString& path, const QStringList& pickupFileNames)
{
    auto doc = TemplateXML::read(path);
    if (!doc || !doc->rootElement())
        return std::nullopt;
    NSXMLElement* root = doc->rootElement();
    // Entries are not used up: the first entry of a path is copied for every listing.
    std::vector<std::unique_ptr<platform::NSXMLNode>> entries;
    QHash<QString, NSXMLElement*> firstByPath;
    for (NSXMLElement* e : imageInfoChildren(root)) {
        if (!firstByPath.contains(e->attribute(kFilePath)))
            firstByPath.insert(e->attribute(kFilePath), e);
        // Detached entries are owned by this vector. It must live as long as firstByPath, whose
        // plain pointers refer to them.
        entries.push_back(e->detach());
    }
    // Whatever else stood below the root goes too, so that each text holds only picked entries.
    root->removeAllChildren();
    QStringList out;
    int inChunk = 0;
    for (const QString& name : pickupFileNames) {
        NSXMLElement* e = firstByPath.value(name);
        // A name without an entry is passed over and does not count towards the chunk.
        if (!e)
            continue;
        // A copy is added because the same entry may be asked for again, also in a later chunk.
        root->addChild(e->plainCopy());
        if (++inChunk == kChunkSize) {
            out.append(doc->xmlString());
            // The one document is reused for each chunk, so it is emptied as soon as its text has
            // been taken.
            root->removeAllChildren();
            inChunk = 0;
        }
    }
    // Writes the incomplete last chunk. After exactly 200 entries the counter is 0 and no empty
    // text follows. If nothing was found, the result is an empty list, not a missing value.
    if (inChunk > 0)
        out.append(doc->xmlString());
    return out;
}

bool TemplateUtility::updatePathImageInfoXml(NSXMLDocument* document, const QString& dirPath)
{
    if (!document || dirPath.isNull())
        return false;
    // Changes the direct children of the root that have a filepath, whatever their element name.
    // The file name stays and the folder is replaced: "/pics/a.jpg" with "./srcimage" becomes
    // "./srcimage/a.jpg".
    if (NSXMLElement* root = document->rootElement())
        for (NSXMLElement* e : root->childElements())
            if (e->hasAttribute(kFilePath))
                TemplateXML::replaceAttribute(e, kFilePath,
                                              dirPath + u'/' + TemplateXML::lastPathComponent(e->attribute(kFilePath)));
    return true;
}

std::optional<QString> TemplateUtility::updatePathImageInfoXml(const QString& path, const QString& dirPath, bool save)
{
    // Checked before the file is read, so a null folder costs no file access.
    if (dirPath.isNull())
        return std::nullopt;
    auto doc = TemplateXML::read(path);
    if (!doc || !updatePathImageInfoXml(doc.get(), dirPath))
        return std::nullopt;
    return textAndSave(*doc, path, save);
}

std::optional<QString> TemplateUtility::renameFileNameImageInfoXml(const QString& path, const FileNameMap& newFileNames,
                                                                   bool save)
{
    auto doc = TemplateXML::read(path);
    if (!doc)
        return std::nullopt;
    if (NSXMLElement* root = doc->rootElement()) {
        for (NSXMLElement* e : root->childElements()) {
            const QString old = e->attribute(kFilePath);
            // Here the key is the entry's whole current path, matched with case, unlike in
            // renamedPath. With "./srcimage/a.jpg" mapped to "b.jpg", the entry becomes
            // "./srcimage/b.jpg". Entries without a match keep their path.
            const auto it = newFileNames.constFind(old);
            if (e->hasAttribute(kFilePath) && it != newFileNames.cend())
                TemplateXML::replaceAttribute(e, kFilePath, TemplateXML::deletingLastPathComponent(old) + u'/' + *it);
        }
    }
    return textAndSave(*doc, path, save);
}

// Creates the file or appends to it. When appending, the entries are moved out of newImageInfo, so
// the caller must not count on its content afterwards. Paths are not compared, so a photograph
// already listed gets a second entry.
bool TemplateUtility::saveImageInfoXml(const QString& path, NSXMLDocument* newImageInfo)
{
    if (path.isEmpty() || !newImageInfo)
        return false;
    if (!QFileInfo::exists(path))
        return TemplateXML::write(*newImageInfo, path);
    auto existing = TemplateXML::read(path);
    // An existing file that cannot be read is left as it is rather than replaced by the new
    // entries alone.
    if (!existing || !existing->rootElement())
        return false;
    NSXMLElement* root = existing->rootElement();
    for (NSXMLElement* e : imageInfoChildren(newImageInfo->rootElement()))
        root->addChild(e->detach());
    return TemplateXML::write(*existing, path);
}

std::optional<QString> TemplateUtility::removeImageInfoXml(const QString& path, const QStringList& removeFileNames,
                                                           bool save)
{
    auto doc = TemplateXML::read(path);
    if (!doc)
        return std::nullopt;
    removeEntries(*doc, removeFileNames);
    return textAndSave(*doc, path, save);
}

std::optional<QStringList> TemplateUtility::getAllImagePathList(const QString& path)
{
    auto doc = TemplateXML::read(path);
    if (!doc)
        return std::nullopt;
    QStringList out;
    // Entries at any depth below the root are visited in document order, and a path that occurs
    // twice is listed twice.
    TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
        if (e->name() == kImageInfo && e->hasAttribute(kFilePath))
            out.append(e->attribute(kFilePath));
        return true;
    });
    return out;
}

// Sorts the images into those the catalog can describe and plain files, builds a document for each
// kind, joins them, points the paths to the project's copies and appends the result to
// imageinfo.xml.
bool TemplateUtility::addImageInfo(const QList<ImageEntry>& images, const QString& projectFolderPath)
{
    if (images.isEmpty() || projectFolderPath.isEmpty() || !QFileInfo(projectFolderPath).isDir())
        return false;
    const QString work = QDir(projectFolderPath).filePath(QStringLiteral("work"));
    if (!QFileInfo(work).isDir() && !QDir(projectFolderPath).mkdir(QStringLiteral("work")))
        return false;
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    CorvexObjectList catalogued;
    FileNameMap catalogNames, plainNames;
    QStringList plainPaths;
    QList<QSizeF> plainSizes;
    QList<QDateTime> plainDates;
    for (const ImageEntry& image : images) {
        const QString original = image.value(kOriginalFilePath).toString();
        const QString working = TemplateXML::lastPathComponent(image.value(kWorkingFilePath).toString());
        CorvexObjectPtr object;
        // A failing lookup ends the whole call before anything is written. A lookup that succeeds
        // without an object is no failure; that image is handled as a plain file.
        if (helper && helper->getFileObjectFromPath(original, &object) != 0)
            return false;
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        bool usable = false;
        // A file object can only have come from the helper, so the helper is not null inside this
        // block.
        if (file && file->fileState().isValid()) {
            const CorvexObjectList one { file };
            // A trial load: only a file whose details really arrive goes the catalog way, since
            // catalogEntry would otherwise give no entry for it. The details are released at once,
            // because createImageInfoXmlDocument loads them again for all files together.
            usable = helper->loadDetailInfoObjects(&one, kCorvexFileObjectType) == 0 && file->fileObjectInfo();
            helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
        }
        if (usable) {
            catalogued.push_back(file);
            catalogNames.insert(original, working);
            continue;
        }
        plainPaths.append(original);
        // Without catalog details the size is taken from the image file itself.
        const QSize size = CGImageUtility::imageSizeAtPath(original);
        plainSizes.append(QSizeF(size));
        const auto info = FileUtility::getFileInformationDictionary(original);
        // A file that has gone gives no date: its entry has no capture date.
        plainDates.append(info ? info->value(QStringLiteral("fileDateTime")).toDateTime() : QDateTime());
        plainNames.insert(original, working);
    }
    std::unique_ptr<NSXMLDocument> doc;
    // The empty design path asks for full entries.
    if (!catalogued.empty())
        doc = createImageInfoXmlDocument(QString(), catalogued, catalogNames);
    if (!plainPaths.isEmpty()) {
        auto plain = createImageInfoXml(plainPaths, plainSizes, plainDates, plainNames);
        if (!doc) {
            doc = std::move(plain);
        } else {
            // Plain files follow all catalogued ones. For the images A, B and C with only B plain,
            // the order in the document is A, C, B.
            for (NSXMLElement* e : imageInfoChildren(plain->rootElement()))
                doc->rootElement()->addChild(e->detach());
        }
    }
    // This must come after the renaming, whose keys are the original paths. "/pics/a.jpg" first
    // becomes "/pics/0001.jpg" through the map and then "./srcimage/0001.jpg".
    if (!doc || !updatePathImageInfoXml(doc.get(), QStringLiteral("./srcimage")))
        return false;
    return saveImageInfoXml(workFile(projectFolderPath, "imageinfo.xml"), doc.get());
}

namespace {

// The project's image information to change, with its path; none for missing arguments or
// a file that is missing or unreadable.
std::unique_ptr<NSXMLDocument> projectImageInfo(const QStringList& fileNames, const QString& projectFolderPath, QString* path)
{
    if (fileNames.isEmpty() || projectFolderPath.isEmpty())
        return nullptr;
    *path = workFile(projectFolderPath, "imageinfo.xml");
    auto doc = QFileInfo::exists(*path) ? TemplateXML::read(*path) : nullptr;
    // A document without a root counts as unreadable, so callers may use the root without a check.
    return doc && doc->rootElement() ? std::move(doc) : nullptr;
}

} // namespace

// Both answer whether the file on disk changed, not only that it was looked at.
bool TemplateUtility::deleteImageInfo(const QStringList& fileNames, const QString& projectFolderPath)
{
    QString path;
    auto doc = projectImageInfo(fileNames, projectFolderPath, &path);
    if (!doc)
        return false;
    removeEntries(*doc, fileNames);
    return TemplateXML::write(*doc, path);
}

bool TemplateUtility::deleteFaceList(const QStringList& fileNames, const QString& projectFolderPath)
{
    QString path;
    auto doc = projectImageInfo(fileNames, projectFolderPath, &path);
    if (!doc)
        return false;
    for (NSXMLElement* e : imageInfoChildren(doc->rootElement())) {
        const QString name = TemplateXML::lastPathComponent(e->attribute(kFilePath));
        // Names are matched by comparePath, where 0 means equal, and not by the plain string
        // comparison used in removeEntries.
        const bool listed = std::any_of(fileNames.begin(), fileNames.end(),
                                        [&](const QString& n) { return FileUtility::comparePath(n, name) == 0; });
        if (!listed)
            continue;
        // Only the faces go; size, date, rating and sensing data of the entry stay.
        for (NSXMLElement* child : e->childElements())
            if (child->name() == QLatin1String("faceList"))
                child->detach();
    }
    return TemplateXML::write(*doc, path);
}
