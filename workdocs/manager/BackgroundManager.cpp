/*
 * Manages one page's background: finds the file, loads and analyses it, lets a solid colour be
 * changed, and saves or removes the page's own copy. The background type steers most steps, so the
 * loaders set it before analysis, which copies it into the detail info. Shared template files are
 * read here, while saving and removing work on files the page owns.
 */
#include "workdocs/manager/BackgroundManager.h"

#include "platform/core/SecureFile.h"
#include "platform/xml/XPath.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/layout/APPFCellElement.h"
#include "workdocs/manager/WKXAnalyzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Without a slash, lastIndexOf gives -1 and the whole reference is the name; a reference ending in
// a slash gives an empty name.
QString nameOf(const QString& reference)
{
    return reference.mid(reference.lastIndexOf(u'/') + 1);
}

// A bare file name: no folder part, not "." or "..".
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

BackgroundManager::BackgroundManager(const QString& pageId, const QString& projectFolderPath)
    : m_projectFolderPath(projectFolderPath), m_pageId(pageId)
{
}

std::shared_ptr<BackgroundManager> BackgroundManager::initWithPageId(const QString& pageId, const QString& projectFolderPath)
{
    return std::make_shared<BackgroundManager>(pageId, projectFolderPath);
}

std::shared_ptr<BackgroundManager> BackgroundManager::initWithProjectFolder(const QString& projectFolderPath)
{
    return std::make_shared<BackgroundManager>(projectFolderPath);
}

bool BackgroundManager::loadBGFile(const QString& reference)
{
    if (m_projectFolderPath.isEmpty() || m_pageId.isEmpty())
        return false;
    // An empty reference means no background: the state is cleared and the call succeeds.
    if (reference.isEmpty()) {
        m_originalBgFileName.clear();
        m_bgFileName.clear();
        m_bgType = kNone;
        m_document.reset();
        m_detailInfo.reset();
        return true;
    }
    const QString name = nameOf(reference);
    QStringList parts = reference.split(u'/');
    // Looks at the folder two levels above the file. "../../template/bg/a.bg" has template there,
    // while "../bg/user_1.bg" has ".." and is taken as the page's own file.
    const bool isTemplate = parts.size() >= 3 && parts[parts.size() - 3].endsWith(QLatin1String("template"));
    // Only the file name reaches the disk: a background lies in the project's "template/bg"
    // or "work/bg", whatever else the reference says.
    QString path;
    if (isTemplate) {
        m_originalBgFileName = name;
        m_bgFileName = name;
        m_bgType = kTemplate;
        ThemeUtility themes;
        // A theme can name one of its files as the empty background; using that file counts as
        // having none.
        if (const auto theme = themes.getThemeFromDirectory(m_projectFolderPath))
            if (theme->value(QStringLiteral("NoneBgFileName")).toString() == name)
                m_bgType = kNone;
        path = QDir(m_projectFolderPath).filePath(QStringLiteral("template/bg/") + name);
    } else {
        m_originalBgFileName.clear();
        m_bgFileName = name;
        m_bgType = name.startsWith(QLatin1String("solid")) ? kSolid : name.startsWith(QLatin1String("user")) ? kUser : kNone;
        path = QDir(m_projectFolderPath).filePath(QStringLiteral("work/bg/") + name);
    }
    // The name and type fields are already updated at this point, so after a failure they describe
    // the rejected reference, with no document behind them.
    if (!isPlainName(name)) {
        m_document.reset();
        m_detailInfo.reset();
        return false;
    }
    return analyzeBGFile(path);
}

bool BackgroundManager::loadPatternBGFile(const QString& themeFileName)
{
    if (!isPlainName(themeFileName))
        return false;
    m_bgType = kTemplate;
    m_originalBgFileName = themeFileName;
    m_bgFileName = themeFileName;
    return analyzeBGFile(QDir(m_projectFolderPath).filePath(QStringLiteral("template/bg/") + themeFileName));
}

// Starts a page's own background from a theme file. The content is read from the template folder,
// but the name becomes one such as "solid_7.bg" for page 7, so a later saveBGFile writes a
// separate copy.
bool BackgroundManager::prepareNewBGFile(const QString& themeFileName, int type)
{
    if (!isPlainName(themeFileName) || m_projectFolderPath.isEmpty() || m_pageId.isEmpty())
        return false;
    m_originalBgFileName = themeFileName;
    m_bgType = type;
    if (!analyzeBGFile(QDir(m_projectFolderPath).filePath(QStringLiteral("template/bg/") + themeFileName)))
        return false;
    // The prefix matters beyond naming: loadBGFile has only the start of the name to tell a solid
    // background from a user one. The name changes only after the template has loaded.
    m_bgFileName = (type == kSolid ? QStringLiteral("solid_%1.bg") : QStringLiteral("user_%1.bg")).arg(m_pageId);
    return true;
}

// Success means the document loaded; the detail info can still be empty. The old info is dropped
// first so that it never outlasts its document.
bool BackgroundManager::analyzeBGFile(const QString& path)
{
    m_detailInfo.reset();
    m_document = WKXPageDocument::load(path);
    if (!m_document)
        return false;
    // The scope object must stay alive through both analysis calls below, so it is a named local.
    WKXReferenceScope scope(QFileInfo(path).absolutePath(), { m_projectFolderPath });
    WKXAnalyzer::analyzeAPPElement(m_document.get(), m_pageId, true);
    WKXAnalyzer analyzer;
    m_detailInfo = analyzer.analyzeWKX(m_document.get(), WKXAnalyzer::kBackgroundMode);
    if (m_detailInfo)
        m_detailInfo->backgroundType = m_bgType;
    return true;
}

// Gives a name only for a loaded background that belongs to the page. saveBGFile relies on this to
// refuse template and empty backgrounds.
std::optional<QString> BackgroundManager::ownFileName() const
{
    if (m_pageId.isEmpty() || m_bgType == kTemplate || m_bgType == kNone || m_bgType == kNotLoaded
        || !isPlainName(m_bgFileName))
        return std::nullopt;
    return m_bgFileName;
}

bool BackgroundManager::saveBGFile(const QString& bgFolder)
{
    const auto name = ownFileName();
    if (!name || !m_document)
        return false;
    const QString folder = bgFolder.isEmpty() ? QDir(m_projectFolderPath).filePath(QStringLiteral("work/bg")) : bgFolder;
    // A plain file in the folder's place would make mkpath fail, so it is removed first.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        QFile::remove(folder);
    if (!QDir().mkpath(folder))
        return false;
    // The typed fields must be written into the attributes before the XML text is produced, or
    // changes such as a new colour could be missing from the file.
    if (APPAPPElement* app = m_document->appElement())
        app->serializeAttributes();
    // Unlike page documents, backgrounds keep their render layer on disk.
    return platform::SecureFile::writeAtomically(QDir(folder).filePath(*name), m_document->document()->xmlData(), nullptr, 0600);
}

// Clears the name even if no file was deleted, so relativePathFromWork then gives none. The loaded
// document stays in memory.
void BackgroundManager::removeBGFile()
{
    if (m_projectFolderPath.isEmpty() || m_pageId.isEmpty() || m_bgType == kTemplate)
        return;
    if (isPlainName(m_bgFileName))
        QFile::remove(QDir(m_projectFolderPath).filePath(QStringLiteral("work/bg/") + m_bgFileName));
    m_bgFileName.clear();
}

// The first matching cell, in any entry, stands for the background colour. The document keeps
// ownership, so the pointer must not be used after another load.
APPFCellElement* BackgroundManager::colourCell() const
{
    if (!m_document)
        return nullptr;
    for (platform::NSXMLNode* n : platform::XPath::nodesForXPath(
             m_document->document(), QStringLiteral("/wkx/child::*/page/app/entry/child::*[self::fcell or self::cell]")))
        if (auto* cell = dynamic_cast<APPFCellElement*>(n))
            return cell;
    return nullptr;
}

std::optional<QColor> BackgroundManager::bgColor() const
{
    if (m_bgType != kSolid)
        return std::nullopt;
    auto* cell = colourCell();
    if (!cell)
        return std::nullopt;
    return cell->fill();
}

void BackgroundManager::setBGColor(const std::optional<QColor>& color)
{
    if (m_bgType != kSolid)
        return;
    // No colour means opaque black. The change lives in the loaded document until saveBGFile is
    // called.
    if (auto* cell = colourCell())
        cell->setFill(color.value_or(QColor::fromRgbF(0, 0, 0, 1)));
}

// Builds the reference in the form loadBGFile reads: a template path has template third from the
// end, which is what marks it as one there.
std::optional<QString> BackgroundManager::relativePathFromWork() const
{
    if (m_bgFileName.isEmpty())
        return std::nullopt;
    return (m_bgType == kTemplate ? QStringLiteral("../../template/bg/") : QStringLiteral("../bg/")) + m_bgFileName;
}

QVariantMap BackgroundManager::backgroundFileInfo() const
{
    QVariantMap info { { QStringLiteral("background_type"), m_bgType } };
    // The original name appears only for backgrounds that came from a theme file in this session
    // of the object.
    if (!m_originalBgFileName.isEmpty())
        info.insert(QStringLiteral("background_original_name"), m_originalBgFileName);
    return info;
}
