/*
 * Turns a theme's theme.xml into a nested QVariantMap, and lists, copies and edits themes on disk.
 * getThemeFromDirectory loads the document into m_currentThemeXMLDocument, where the const parse
 * methods read it, so they work only between that load and the reset on return. Paper entries are
 * built in passes over one vector of shared maps: sizes and orientations first, then paper types,
 * layouts and patterns, which are looked up by those first values. The static functions that need
 * XML load documents of their own. copyTheme reads no XML and depends on a process-wide space
 * check kept behind a mutex.
 */
#include "templates/theme/ThemeUtility.h"

#include "common/settings/PreferenceSettings.h"
#include "common/util/FileUtility.h"
#include "common/util/NSXMLDocumentUtility.h"
#include "platform/core/ClassRegistry.h"
#include "platform/xml/XPath.h"
#include "templates/theme/ThemeExInfoParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <mutex>

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::XPath;
using platform::XPathVariables;

LUMENO_REGISTER_CLASS(ThemeUtility, platform::Object)

namespace {

std::mutex g_spaceCheckLock;
// Empty by default, which makes copyTheme fall back to the check in FileUtility. A function stored
// here serves every ThemeUtility in the process until it is replaced, so a test that sets one has
// to put an empty one back.
ThemeUtility::SpaceCheck g_spaceCheck;

// Accepts "yes" in any letter case; an empty value or any other word counts as no.
bool isYes(const QString& v)
{
    return v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

QString templateFolder(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("template"));
}

// A theme folder and a project folder are read alike, because copyTheme gives the project the same
// template/theme.xml. Callers test the result for null before they query it.
std::unique_ptr<NSXMLDocument> readThemeXml(const QString& folder)
{
    return NSXMLDocument::fromFile(
        NSXMLDocumentUtility::filePathOf(QDir(templateFolder(folder)).filePath(QStringLiteral("theme.xml"))));
}

// The pointers lead into the document's own tree, so they may be used only while that document is
// alive. Nodes of other kinds that match the query are dropped before the cast.
std::vector<NSXMLElement*> elements(const platform::NSXMLNode* context, const QString& query,
                                    const XPathVariables& variables = {})
{
    std::vector<NSXMLElement*> out;
    for (platform::NSXMLNode* n : XPath::nodesForXPath(context, query, variables))
        if (n->isElement())
            out.push_back(static_cast<NSXMLElement*>(n));
    return out;
}

// Copies the matched values out as strings, so the result may outlive the document. A query that
// fails, or yields something other than a node set, gives an empty vector, just like one without
// matches.
std::vector<QString> attributeValues(const platform::NSXMLNode* context, const QString& query,
                                     const XPathVariables& variables = {})
{
    std::vector<QString> out;
    const auto r = XPath::evaluate(context, query, variables);
    if (r.ok && r.type == platform::XPathResult::NodeSet)
        for (const auto& n : r.nodes)
            out.push_back(n.stringValue());
    return out;
}

// The default rule: the last element marked "yes" wins, else the first collected.
template <class T>
struct DefaultChoice {
    std::optional<T> value;
    bool marked = false;
    // Offered a, b (default), c, d (default) in turn, value goes a, b, b, d. With no default among
    // them it stays at a. After one call value is set, so callers that offered something may
    // dereference it.
    void offer(const T& v, bool isDefault)
    {
        if (isDefault || !value) {
            if (isDefault || !marked)
                value = v;
            marked = marked || isDefault;
        }
    }
};

// Stops at the first failure and leaves what it has copied so far; the caller deals with the
// partial copy. An existing file in the target also ends it, since QFile::copy does not overwrite.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Keeps the part of the path below the source: from "/t/template", the file
        // "/t/template/bg/a.jpg" yields "/bg/a.jpg", which is appended to the target folder.
        const QString target = to + path.mid(from.size());
        if (info.isSymLink())
            continue; // a theme's links are not followed into the project
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

} // namespace

// An empty function restores the standard check.
void ThemeUtility::setSpaceCheckForTesting(SpaceCheck check)
{
    std::lock_guard guard(g_spaceCheckLock);
    g_spaceCheck = std::move(check);
}

std::optional<QVariantMap> ThemeUtility::getThemeFromDirectory(const QString& themeFolder)
{
    return getThemeFromDirectory(themeFolder, QString());
}

// Takes over only the attributes that are present. The map can therefore be empty, which
// getThemeFromDirectory treats like a missing element and refuses the theme.
std::optional<QVariantMap> ThemeUtility::parseType() const
{
    NSXMLElement* type = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/type"));
    if (!type)
        return std::nullopt;
    QVariantMap out;
    for (const char* key : { "category", "subCategory", "contents" })
        if (type->hasAttribute(QLatin1String(key)))
            out.insert(QLatin1String(key), type->attribute(QLatin1String(key)));
    return out;
}

// Hands on the attribute's text as written, not a bool. Without the element or the attribute the
// theme map gets no "textEdit" key at all, so a reader can tell "not stated" from "no".
std::optional<QString> ThemeUtility::parseTextboxInfo() const
{
    NSXMLElement* e = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/textboxInfo"));
    if (!e || !e->hasAttribute(QStringLiteral("enableEdit")))
        return std::nullopt;
    return e->attribute(QStringLiteral("enableEdit"));
}

std::optional<QString> ThemeUtility::parseImageboxInfo() const
{
    NSXMLElement* e = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/imageboxInfo"));
    if (!e || !e->hasAttribute(QStringLiteral("enableEdit")))
        return std::nullopt;
    return e->attribute(QStringLiteral("enableEdit"));
}

// Three outcomes: no element gives none, disableEdit="no" gives true, and disableEdit="yes" or an
// element without the attribute gives false. The value is turned round here, since the map's key
// "editIsEnable" speaks of enabling.
std::optional<bool> ThemeUtility::parseDXRInfo() const
{
    NSXMLElement* e = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/dxrInfo"));
    if (!e)
        return std::nullopt;
    return e->hasAttribute(QStringLiteral("disableEdit")) && e->attribute(QStringLiteral("disableEdit")) != QLatin1String("yes");
}

// Writes the thumbnail into the map itself but returns the extra information name, which the
// caller still has to check. Both attributes are required: if either is absent nothing is written
// and the theme is refused.
std::optional<QString> ThemeUtility::parseInfo(QVariantMap* theme) const
{
    NSXMLElement* info = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/info"));
    if (!info || !info->hasAttribute(QStringLiteral("thumbnail")) || !info->hasAttribute(QStringLiteral("exInfo")))
        return std::nullopt;
    theme->insert(QStringLiteral("thumbnail"), info->attribute(QStringLiteral("thumbnail")));
    return info->attribute(QStringLiteral("exInfo"));
}

QStringList ThemeUtility::parseScenarioIDList() const
{
    QStringList out;
    for (const QString& id : attributeValues(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/scenarioIDList/scenarioID/@id")))
        out.append(id);
    return out;
}

// Maps 1, 2 and 3 to the child elements "solid", "user" and "none" and returns the first
// background file named there. Type 0 is no valid argument, because in "DefaultBackground" that
// number stands for the sample backgrounds.
std::optional<QString> ThemeUtility::bgFileNameWithBgType(int type, const NSXMLElement* backgroundInfo, bool* isDefault) const
{
    static const char* kNames[] = { nullptr, "solid", "user", "none" };
    if (isDefault)
        *isDefault = false;
    if (type < 1 || type > 3 || !backgroundInfo)
        return std::nullopt;
    NSXMLElement* choice = backgroundInfo->firstChildElement(QLatin1String(kNames[type]));
    if (!choice)
        return std::nullopt;
    // Set before the file name is looked up, so the flag can be true while the result is none. The
    // caller has to look at the result first, as parseBackgroundInfos does.
    if (isDefault)
        *isDefault = isYes(choice->attribute(QStringLiteral("default")));
    const auto data = attributeValues(choice, QStringLiteral("./background/@data"));
    if (data.empty())
        return std::nullopt;
    return data.front();
}

// Stores the file name of each background type found and picks "DefaultBackground": 0 for sample,
// 1 to 3 for the types. The result tells only whether a sample element exists, which decides
// whether parsePatternInfos runs.
bool ThemeUtility::parseBackgroundInfos(QVariantMap* theme) const
{
    NSXMLElement* info = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(), QStringLiteral("/theme/backgroundInfo"));
    if (!info)
        return false;
    static const char* kKeys[] = { nullptr, "SolidFileName", "UserFileName", "NoneBgFileName" };
    std::optional<int> chosen;
    bool found[4] = {};
    for (int type = 1; type <= 3; ++type) {
        bool isDefault = false;
        const auto name = bgFileNameWithBgType(type, info, &isDefault);
        if (!name)
            continue;
        found[type] = true;
        theme->insert(QLatin1String(kKeys[type]), *name);
        if (isDefault)
            chosen = type;
    }
    NSXMLElement* sample = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(),
                                                       QStringLiteral("/theme/backgroundInfo/sample"));
    // Checked after the loop so that a sample marked as default beats any marked type. If "user"
    // and "none" are both marked, the loop leaves 3, and a marked sample then turns it into 0.
    if (sample && isYes(sample->attribute(QStringLiteral("default"))))
        chosen = 0;
    // Nothing is marked: an existing sample comes first, then the lowest type that has a file.
    // With only "user" and "none" present and no sample the choice is 2. If nothing was found
    // either, the key stays out of the map.
    if (!chosen) {
        if (sample)
            chosen = 0;
        else
            for (int type = 1; type <= 3 && !chosen; ++type)
                if (found[type])
                    chosen = type;
    }
    if (chosen)
        theme->insert(QStringLiteral("DefaultBackground"), *chosen);
    return sample != nullptr;
}

// Creates one entry for each paper size and orientation pair of the region. The default entry is
// the same shared map as the one in the vector, so whatever the later passes add shows up in both.
void ThemeUtility::parsePaperInfoInRegion(const QString& regionName, QVariantMap* theme, PaperEntries* entries,
                                          std::shared_ptr<QVariantMap>* defaultEntry) const
{
    NSXMLElement* region = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(),
                                                       QStringLiteral("/theme/paperSizeInfo/region[@regionName=$region]"),
                                                       { { QStringLiteral("region"), regionName } });
    if (!region)
        return;
    DefaultChoice<std::shared_ptr<QVariantMap>> choice;
    for (NSXMLElement* size : elements(region, QStringLiteral("./paperSizeList/paperSize"))) {
        const QString name = size->attribute(QStringLiteral("size"));
        const QString orientation = size->attribute(QStringLiteral("orientation"));
        // Both values are lookup keys for the later passes, so an entry lacking one could never be
        // given its layouts.
        if (name.isEmpty() || orientation.isEmpty())
            continue;
        auto entry = std::make_shared<QVariantMap>();
        entry->insert(QStringLiteral("paperSize"), name);
        entry->insert(QStringLiteral("paperOrientation"), orientation);
        entries->push_back(entry);
        choice.offer(entry, isYes(size->attribute(QStringLiteral("default"))));
    }
    if (!entries->empty() && choice.value) {
        *defaultEntry = *choice.value;
        theme->insert(QStringLiteral("paperInfoList"), QVariant()); // filled in at the end
    }
}

// Adds the paper types by size alone, so portrait and landscape entries of one size get the same
// list. An entry whose size has no types is dropped from the vector.
void ThemeUtility::parsePaperTypeList(PaperEntries* entries) const
{
    // Runs from the back because entries are erased on the way: an erase shifts only the elements
    // behind it, and those have been handled already.
    for (int i = int(entries->size()) - 1; i >= 0; --i) {
        QVariantMap& entry = *(*entries)[size_t(i)];
        const QString size = entry.value(QStringLiteral("paperSize")).toString();
        DefaultChoice<QString> choice;
        QStringList groups;
        if (!size.isEmpty())
            for (NSXMLElement* type : elements(m_currentThemeXMLDocument.get(),
                                               QStringLiteral("/theme/paperTypeInfo/paperSize[@size=$size]/paperTypeList/paperType"),
                                               { { QStringLiteral("size"), size } }))
                if (type->hasAttribute(QStringLiteral("group"))) {
                    groups.append(type->attribute(QStringLiteral("group")));
                    choice.offer(groups.back(), isYes(type->attribute(QStringLiteral("default"))));
                }
        if (groups.isEmpty()) {
            // Gives up only the vector's share of the map. If this was the default entry,
            // getThemeFromDirectory still holds it.
            entries->erase(entries->begin() + i);
            continue;
        }
        entry.insert(QStringLiteral("paperType"), groups);
        entry.insert(QStringLiteral("DefaultPaperType"), *choice.value);
    }
}

// Adds the layouts for the entry's exact size and orientation, and drops entries that end up with
// none. The loop runs backwards for the same reason as in parsePaperTypeList.
void ThemeUtility::parseLayoutInfos(PaperEntries* entries) const
{
    for (int i = int(entries->size()) - 1; i >= 0; --i) {
        QVariantMap& entry = *(*entries)[size_t(i)];
        const QString size = entry.value(QStringLiteral("paperSize")).toString();
        const QString orientation = entry.value(QStringLiteral("paperOrientation")).toString();
        QVariantList layouts;
        DefaultChoice<QVariantMap> choice;
        if (!size.isEmpty() && !orientation.isEmpty()) {
            const auto found = elements(
                m_currentThemeXMLDocument.get(),
                QStringLiteral("/theme/layoutInfo/paperSize[@size=$size]/paperOrientation[@orientation=$orientation]/layoutList/layout"),
                { { QStringLiteral("size"), size }, { QStringLiteral("orientation"), orientation } });
            for (NSXMLElement* layout : found) {
                // A layout without a file name is neither listed nor offered as the default, even
                // if it is marked. The thumbnail and the print position image are optional, and
                // their keys are simply left out.
                if (layout->attribute(QStringLiteral("data")).isEmpty())
                    continue;
                QVariantMap l;
                l.insert(QStringLiteral("LayoutFile"), layout->attribute(QStringLiteral("data")));
                if (layout->hasAttribute(QStringLiteral("thumbnail")))
                    l.insert(QStringLiteral("LayoutThumbnailFile"), layout->attribute(QStringLiteral("thumbnail")));
                if (layout->hasAttribute(QStringLiteral("prtPositionBmp")))
                    l.insert(QStringLiteral("LayoutPrintPositionImageFile"), layout->attribute(QStringLiteral("prtPositionBmp")));
                layouts.append(l);
                choice.offer(l, isYes(layout->attribute(QStringLiteral("default"))));
            }
        }
        if (layouts.isEmpty()) {
            entries->erase(entries->begin() + i);
            continue;
        }
        entry.insert(QStringLiteral("layoutList"), layouts);
        entry.insert(QStringLiteral("DefaultLayout"), *choice.value);
    }
}

// Adds sample backgrounds for the entry's size and orientation. Unlike paper types and layouts
// they are optional.
void ThemeUtility::parsePatternInfos(PaperEntries* entries) const
{
    NSXMLElement* sample = XPath::firstElementForXPath(m_currentThemeXMLDocument.get(),
                                                       QStringLiteral("/theme/backgroundInfo/sample"));
    for (int i = int(entries->size()) - 1; i >= 0; --i) {
        QVariantMap& entry = *(*entries)[size_t(i)];
        const QString size = entry.value(QStringLiteral("paperSize")).toString();
        const QString orientation = entry.value(QStringLiteral("paperOrientation")).toString();
        if (size.isEmpty() || orientation.isEmpty()) {
            entries->erase(entries->begin() + i);
            continue;
        }
        if (!sample)
            continue;
        QVariantList patterns;
        DefaultChoice<QVariantMap> choice;
        const auto found = elements(
            sample, QStringLiteral("./paperSize[@size=$size]/paperOrientation[@orientation=$orientation]/backgroundList/background"),
            { { QStringLiteral("size"), size }, { QStringLiteral("orientation"), orientation } });
        for (NSXMLElement* bg : found) {
            if (bg->attribute(QStringLiteral("data")).isEmpty())
                continue;
            QVariantMap p;
            p.insert(QStringLiteral("BackgroundFile"), bg->attribute(QStringLiteral("data")));
            if (bg->hasAttribute(QStringLiteral("thumbnail")))
                p.insert(QStringLiteral("BackgroundThumbnailFile"), bg->attribute(QStringLiteral("thumbnail")));
            patterns.append(p);
            choice.offer(p, isYes(bg->attribute(QStringLiteral("default"))));
        }
        // No sample background for this paper: the entry stays in the list without "PatternList"
        // and "DefaultPattern", so readers must expect both keys to be absent.
        if (patterns.isEmpty())
            continue;
        entry.insert(QStringLiteral("PatternList"), patterns);
        entry.insert(QStringLiteral("DefaultPattern"), *choice.value);
    }
}

// Returns none when the document, the type, the info attributes or the region element is missing.
// Other gaps only leave keys out of the map.
std::optional<QVariantMap> ThemeUtility::getThemeFromDirectory(const QString& themeFolder, const QString& regionCode)
{
    if (themeFolder.isEmpty())
        return std::nullopt;
    // Null and empty differ here: a null code is replaced by the residence area, while an empty
    // string is taken as given and ends up in the "Other" region.
    const QString region = regionCode.isNull() ? PreferenceSettings::countryOrAreaWithContentsOfResidencePlist() : regionCode;
    m_currentThemeXMLDocument = readThemeXml(themeFolder);
    if (!m_currentThemeXMLDocument)
        return std::nullopt;
    // Holds a reference to the member and frees the document on every way out, including the early
    // returns below. The map built here contains copied values and no nodes, so it can outlive the
    // document.
    struct Release {
        std::unique_ptr<NSXMLDocument>& doc;
        ~Release() { doc.reset(); }
    } release { m_currentThemeXMLDocument };

    QVariantMap theme;
    theme.insert(QStringLiteral("path"), themeFolder);
    const auto type = parseType();
    if (!type || type->isEmpty())
        return std::nullopt;
    theme.insert(QStringLiteral("type"), *type);
    if (const auto v = parseTextboxInfo())
        theme.insert(QStringLiteral("textEdit"), *v);
    if (const auto v = parseImageboxInfo())
        theme.insert(QStringLiteral("slotEdit"), *v);
    if (const auto v = parseDXRInfo())
        theme.insert(QStringLiteral("editIsEnable"), *v);
    theme.insert(QStringLiteral("language"), region);

    const auto exInfo = parseInfo(&theme);
    if (!exInfo)
        return std::nullopt;
    // The extra information file must lie in the theme's own folder.
    const QString exInfoPath = QDir(templateFolder(themeFolder)).filePath(*exInfo);
    const QString cleanTemplate = QDir::cleanPath(QFileInfo(templateFolder(themeFolder)).absoluteFilePath());
    // The slash at the end of the prefix matters: without it a sibling such as "/t/template2"
    // would pass for "/t/template". Cleaning first resolves "..", so "../x" fails the test. The
    // theme is still returned then, only without "themeExInfo".
    if (QDir::cleanPath(QFileInfo(exInfoPath).absoluteFilePath()).startsWith(cleanTemplate + u'/')) {
        ThemeExInfoParser parser;
        if (const auto ex = parser.parseThemeExInfoWithPath(exInfoPath))
            theme.insert(QStringLiteral("themeExInfo"), *ex);
    }
    theme.insert(QStringLiteral("scenarioIDList"), parseScenarioIDList());
    const bool hasSample = parseBackgroundInfos(&theme);

    // Theme files are divided into just two regions. "jp" and "JP" select "JP" and any other code
    // selects "Other", while "language" above keeps the code as it was given.
    const QString regionName = region.compare(QLatin1String("JP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("JP")
                                                                                             : QStringLiteral("Other");
    if (!XPath::firstElementForXPath(m_currentThemeXMLDocument.get(),
                                     QStringLiteral("/theme/paperSizeInfo/region[@regionName=$region]"),
                                     { { QStringLiteral("region"), regionName } }))
        return std::nullopt;
    PaperEntries entries;
    std::shared_ptr<QVariantMap> defaultEntry;
    parsePaperInfoInRegion(regionName, &theme, &entries, &defaultEntry);
    // Takes away the placeholder set by parsePaperInfoInRegion, so that a theme whose region has
    // no usable paper size is returned without the key instead of with a null value.
    theme.remove(QStringLiteral("paperInfoList"));
    if (!defaultEntry)
        return theme;
    // Each pass sees only the entries the previous one kept. A default entry dropped for want of
    // paper types therefore stays at its size and orientation, with no "layoutList" or
    // "DefaultLayout".
    parsePaperTypeList(&entries);
    parseLayoutInfos(&entries);
    if (hasSample)
        parsePatternInfos(&entries);
    QVariantList list;
    // Copies the maps, so this has to come after all passes; later changes to an entry would not
    // reach the list.
    for (const auto& e : entries)
        list.append(*e);
    theme.insert(QStringLiteral("paperInfoList"), list);
    // The entry as it stands at the end, also when it left the list.
    theme.insert(QStringLiteral("DefaultPaperInfo"), *defaultEntry);
    return theme;
}

// Parses each theme for the user's residence area. One that getThemeFromDirectory refuses is left
// out silently, so the list can be shorter than that of availableThemeList.
std::optional<QList<QVariantMap>> ThemeUtility::getThemeList(const QStringList& themeRoots)
{
    if (themeRoots.isEmpty())
        return std::nullopt;
    QList<QVariantMap> themes;
    for (const QString& root : themeRoots) {
        const QDir templates(templateFolder(root));
        // An empty root is skipped, as its template folder would otherwise be looked for relative
        // to the working directory.
        if (root.isEmpty() || !QFileInfo(templates.path()).isDir())
            continue;
        for (const QString& entry : templates.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (auto theme = getThemeFromDirectory(templates.filePath(entry)))
                themes.append(*theme);
    }
    return themes;
}

std::optional<QStringList> ThemeUtility::availableThemeList(const QStringList& themeRoots) const
{
    if (themeRoots.isEmpty())
        return std::nullopt;
    QStringList themes;
    for (const QString& root : themeRoots) {
        const QDir templates(templateFolder(root));
        if (root.isEmpty() || !QFileInfo(templates.path()).isDir())
            continue;
        // Sorted by name: the listing order of the file system is no order at all.
        const QStringList entries = templates.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& entry : entries) {
            const QString description = templates.filePath(entry) + QLatin1String("/template/theme.xml");
            const QFileInfo info(description);
            if (info.exists() && !info.isDir())
                themes.append(description);
        }
    }
    return themes;
}

// Success is told by the return value alone: a failure for any reason but lack of room also sets
// the code to 0. With no theme or an empty project folder the code is not touched.
bool ThemeUtility::copyTheme(const QVariantMap* theme, const QString& projectFolder, quint32* error)
{
    if (!theme || projectFolder.isEmpty())
        return false;
    auto fail = [&](quint32 code) {
        if (error)
            *error = code;
        return false;
    };
    const QString source = templateFolder(theme->value(QStringLiteral("path")).toString());
    const QString destination = templateFolder(projectFolder);
    if (!QFileInfo(source).isDir())
        return fail(kErrorNone);
    SpaceCheck check;
    {
        std::lock_guard guard(g_spaceCheckLock);
        // Copies the function so that the lock is released before the check runs; the check may
        // then take its time on the disk or even set a new one.
        check = g_spaceCheck;
    }
    if (!check)
        check = [](const QString& d, const QString& s) { return FileUtility::isCopyAvailablePathSize(d, s); };
    // The new copy is made beside the old one and takes its place once whole, so a failed
    // copy leaves the project's theme as it was. Only when the volume has room for the copy
    // alone is the old one removed first.
    if (!QFileInfo::exists(destination) || check(projectFolder, source)) {
        // Created inside the project folder so that the renames below stay on one volume. The
        // destructor removes a partial copy on every failed return; after success the folder has
        // been renamed, and nothing is left at this path.
        QTemporaryDir staging(QDir(projectFolder).filePath(QStringLiteral(".template-XXXXXX")));
        if (!staging.isValid() || !copyFolder(source, staging.path()))
            return fail(check(projectFolder, source) ? kErrorNone : kErrorNoSpace);
        const QString old = staging.path() + QStringLiteral(".old");
        // The name must be free before the new folder can take it, so the old copy is moved aside
        // rather than deleted and can still be brought back.
        if (QFileInfo::exists(destination) && !QDir().rename(destination, old))
            return fail(kErrorNone);
        if (!QDir().rename(staging.path(), destination)) {
            // Puts the old copy back under its name. If the project had none, there is nothing to
            // rename and the call has no effect.
            QDir().rename(old, destination);
            return fail(kErrorNone);
        }
        // Deleted only now that the new copy is in place. For a first copy there is no such
        // folder, which does no harm.
        QDir(old).removeRecursively();
        if (error)
            *error = kErrorNone;
        return true;
    }
    QDir(destination).removeRecursively();
    if (!check(projectFolder, source))
        return fail(kErrorNoSpace);
    const bool copied = copyFolder(source, destination);
    if (error)
        *error = kErrorNone;
    return copied;
}

// Works backwards from a page: the first .wkx by name gives the layout it was made from, the
// project's theme.xml gives the sizes and orientation that use this layout, and the region's paper
// list confirms the pair. None means a step found nothing to read; an empty map means that no
// paper of the region matched.
std::optional<QVariantMap> ThemeUtility::getPaperSizeAndOrientation(const QString& projectFolder)
{
    if (projectFolder.isEmpty())
        return std::nullopt;
    const QDir wkx(QDir(projectFolder).filePath(QStringLiteral("work/wkx")));
    QString first;
    for (const QString& name : wkx.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".wkx"))) {
            first = name;
            break;
        }
    if (first.isEmpty())
        return std::nullopt;
    auto page = NSXMLDocument::fromFile(wkx.filePath(first));
    if (!page)
        return std::nullopt;
    const auto hrefs = attributeValues(page.get(), QStringLiteral("/wkx/child::*/page/@xlink:href"));
    if (hrefs.empty())
        return std::nullopt;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name is kept.
    QString layout = hrefs.front().mid(hrefs.front().lastIndexOf(u'/') + 1);
    // "A.wkx#P1": the extension keeps its three characters, the fragment goes.
    const qsizetype dot = layout.lastIndexOf(u'.');
    // In "A.wkx#P1" the dot is at 1 and six characters follow, so left(5) leaves "A.wkx". In plain
    // "A.wkx" three follow and nothing is cut.
    if (dot >= 0 && layout.size() - dot - 1 != 3)
        layout = layout.left(dot + 4);
    auto theme = readThemeXml(projectFolder);
    if (!theme)
        return std::nullopt;
    const auto layouts = elements(theme.get(), QStringLiteral("/theme/layoutInfo//layout[@data=$data]"),
                                  { { QStringLiteral("data"), layout } });
    if (layouts.empty())
        return std::nullopt;
    // One layout file can be listed under several papers. The orientation comes from the first
    // match alone, while the loop below gathers the sizes of all matches.
    const auto orientations = attributeValues(layouts.front(), QStringLiteral("./ancestor::paperOrientation/@orientation"));
    if (orientations.empty())
        return std::nullopt;
    const QString orientation = orientations.front();
    QStringList sizes;
    for (NSXMLElement* l : layouts) {
        const auto s = attributeValues(l, QStringLiteral("./ancestor::paperSize/@size"));
        if (!s.empty())
            sizes.append(s.front());
    }
    const auto regions = elements(theme.get(), QStringLiteral("/theme/paperSizeInfo/region"));
    if (regions.empty())
        return std::nullopt;
    const QString residence = PreferenceSettings::countryOrAreaWithContentsOfResidencePlist();
    const QString wanted = residence == QLatin1String("JP") ? QStringLiteral("JP") : QStringLiteral("Other");
    for (NSXMLElement* region : regions) {
        if (region->attribute(QStringLiteral("regionName")) != wanted)
            continue;
        for (NSXMLElement* size : elements(region, QStringLiteral("./paperSizeList/paperSize"))) {
            // The first paper in the region's list that agrees in both size and orientation wins,
            // so the order in theme.xml decides when a layout serves several sizes.
            if (!sizes.contains(size->attribute(QStringLiteral("size")))
                || size->attribute(QStringLiteral("orientation")) != orientation)
                continue;
            return QVariantMap { { QStringLiteral("paperSize"), size->attribute(QStringLiteral("size")) },
                                 { QStringLiteral("paperOrientation"), orientation },
                                 { QStringLiteral("language"), residence } };
        }
    }
    return QVariantMap();
}

// Only ever grants rights: a false argument leaves that right as it is and does not withdraw it.
void ThemeUtility::overwriteEnableEdit(const QString& folder, bool text, bool image)
{
    auto doc = readThemeXml(folder);
    if (!doc)
        return;
    NSXMLElement* type = XPath::firstElementForXPath(doc.get(), QStringLiteral("/theme/type"));
    // Compared in upper case, so "dxr" counts too. A document without a type element is not held
    // back here.
    if (type && type->attribute(QStringLiteral("contents")).toUpper() == QLatin1String("DXR"))
        return;
    bool changed = false;
    // Makes sure the named element under the root says "yes", creating it if it is missing. It
    // sets the shared flag only for a real change.
    auto widen = [&](const char* name) {
        NSXMLElement* e = XPath::firstElementForXPath(doc.get(), QStringLiteral("/theme/") + QLatin1String(name));
        if (!e) {
            if (NSXMLElement* root = doc->rootElement()) {
                auto added = std::make_unique<NSXMLElement>(QLatin1String(name));
                added->setAttribute(QStringLiteral("enableEdit"), QStringLiteral("yes"));
                root->addChild(std::move(added));
                changed = true;
            }
            return;
        }
        if (isYes(e->attribute(QStringLiteral("enableEdit"))))
            return;
        e->setAttributes({ { QStringLiteral("enableEdit"), QStringLiteral("yes") } });
        changed = true;
    };
    if (text)
        widen("textboxInfo");
    if (image)
        widen("imageboxInfo");
    // The file is rewritten only after a change, so a call for rights already granted leaves it
    // untouched.
    if (changed)
        doc->writeToFile(QDir(templateFolder(folder)).filePath(QStringLiteral("theme.xml")));
}
