/*
 * Builds material items from a path, an id or an XML document, and fills their fields from the
 * document through XPath queries. The first document with a root element sets a flag, after which
 * later loads return at once. Loading copies the fields out under the lock, queries without it and
 * stores the results under it again. The description methods turn the stored ids into localised
 * text at each call.
 */
#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"
#include "platform/xml/XPath.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Values from the user's settings reach the queries as bound variables only.
QStringList valuesOf(const platform::NSXMLNode* root, const QString& query, const platform::XPathVariables& variables = {})
{
    // A failed query and a result that is not a node set both end as an empty list, the same as no
    // match, so callers need only one test.
    QStringList values;
    const platform::XPathResult result = platform::XPath::evaluate(root, query, variables);
    if (!result.ok || result.type != platform::XPathResult::NodeSet)
        return values;
    for (const platform::XPathNode& node : result.nodes)
        values.append(node.stringValue());
    return values;
}

// Leaves the field as it was when nothing matches, so the caller can pass in the present value as
// the fallback.
void takeFirst(const platform::NSXMLNode* root, const QString& query, QString* field)
{
    const QStringList values = valuesOf(root, query);
    if (!values.isEmpty())
        *field = values.first();
}

// Tries the wanted language, then the string marked as default, and leaves the field alone when
// neither exists. The element name goes into the query text itself, so it has to be a fixed name
// from the code.
void takeLocalized(const platform::NSXMLNode* root, const QString& element, const QString& language, QString* field)
{
    QStringList values = valuesOf(root, QStringLiteral("/themeExInfo/%1/stringList/string[@lang=$lang]").arg(element),
                                  { { QStringLiteral("lang"), language } });
    if (values.isEmpty())
        values = valuesOf(root, QStringLiteral("/themeExInfo/%1/stringList/string[@default='yes']").arg(element));
    if (!values.isEmpty())
        *field = values.first();
}

} // namespace

std::shared_ptr<PremiumMaterialItem> PremiumMaterialItem::materialWithPath(const QString& path)
{
    auto item = std::make_shared<PremiumMaterialItem>();
    item->m_path = path;
    item->m_themeId = themeIdFromPath(path);
    return item;
}

std::shared_ptr<PremiumMaterialItem> PremiumMaterialItem::materialWithId(const QString& themeId,
                                                                        const QString& addOnName)
{
    auto item = std::make_shared<PremiumMaterialItem>();
    item->m_themeId = themeId;
    item->m_addOnName = addOnName;
    item->m_path = QStringLiteral("%1/%2/template/%3.lmq")
                       .arg(PremiumMaterialResourceProvider::addOnDataRoot(), addOnName, themeId);
    return item;
}

std::shared_ptr<PremiumMaterialItem> PremiumMaterialItem::materialWithXMLDocument(const platform::NSXMLDocument& document)
{
    auto item = std::make_shared<PremiumMaterialItem>();
    // Loading comes first because the path is built from the add-on name and theme id it reads.
    item->loadXMLDocument(document);
    item->m_path = QStringLiteral("%1/%2/template/%3.lmq")
                       .arg(PremiumMaterialResourceProvider::addOnDataRoot(), item->m_addOnName, item->m_themeId);
    return item;
}

QString PremiumMaterialItem::themeIdFromPath(const QString& path)
{
    // Cuts only the last suffix: "/x/abc.def.lmq" gives "abc.def".
    return QFileInfo(path).completeBaseName();
}

void PremiumMaterialItem::loadThemeExInfoXML()
{
    // Without the file the item stays unloaded, and a later call tries again.
    const QString file = themeExInfoPath();
    if (!QFileInfo::exists(file))
        return;
    if (const auto document = platform::NSXMLDocument::fromFile(file))
        loadXMLDocument(*document);
}

void PremiumMaterialItem::loadXMLDocument(const platform::NSXMLDocument& document)
{
    {
        std::lock_guard guard(m_lock);
        if (m_isLoadedXML)
            return;
    }
    const platform::NSXMLNode* root = document.rootElement();
    if (!root)
        return;
    const QString language = PremiumMaterialResourceProvider::currentLanguageCode();
    const QString region = PremiumMaterialResourceProvider::currentRegionCode();
    QString addOn, category, theme, themeName, templateName, artist, copyright, paperType;
    {
        // The locals start from the present values, so whatever the document lacks keeps its old
        // value when they are stored back. The path is not among them: an item made from a path
        // keeps it even if the document names another theme id.
        std::lock_guard guard(m_lock);
        addOn = m_addOnName;
        category = m_categoryId;
        theme = m_themeId;
        themeName = m_themeName;
        templateName = m_templateName;
        artist = m_artist;
        copyright = m_copyright;
        paperType = m_paperTypeId;
    }
    takeFirst(root, QStringLiteral("/themeExInfo/dxrCategory/@addOn"), &addOn);
    takeFirst(root, QStringLiteral("/themeExInfo/dxrCategory/@id"), &category);
    takeFirst(root, QStringLiteral("/themeExInfo/themeId/@id"), &theme);
    takeLocalized(root, QStringLiteral("themeName"), language, &themeName);
    takeLocalized(root, QStringLiteral("templateName"), language, &templateName);
    takeLocalized(root, QStringLiteral("artistName"), language, &artist);
    takeLocalized(root, QStringLiteral("copyright"), language, &copyright);
    const QStringList sizes =
        valuesOf(root, QStringLiteral("/themeExInfo/paperSizeInfo/region[@regionName=$region]/paperSizeList/paperSize/@size"),
                 { { QStringLiteral("region"), region } });
    takeFirst(root, QStringLiteral("/themeExInfo/paperTypeInfo/paperType/@type"), &paperType);
    {
        std::lock_guard guard(m_lock);
        m_addOnName = addOn;
        m_themeId = theme;
        m_themeName = themeName;
        m_templateName = templateName;
        m_artist = artist;
        m_copyright = copyright;
        // Unlike the other locals, sizes does not start from the stored value, so an empty result
        // must not overwrite the list.
        if (!sizes.isEmpty())
            m_paperSizeIds = sizes;
        m_paperTypeId = paperType;
    }
    // Called outside the guarded blocks because setCategoryId() locks the same non-recursive
    // mutex.
    setCategoryId(category);
    std::lock_guard guard(m_lock);
    m_isLoadedXML = true;
}

QString PremiumMaterialItem::path() const
{
    std::lock_guard guard(m_lock);
    return m_path;
}

void PremiumMaterialItem::setPath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_path = path;
}

QString PremiumMaterialItem::categoryId() const
{
    std::lock_guard guard(m_lock);
    return m_categoryId;
}

void PremiumMaterialItem::setCategoryId(const QString& categoryId)
{
    std::lock_guard guard(m_lock);
    // In Qt a null string equals an empty one, so the second test lets null through to be stored.
    // The three numbers then keep their values.
    if (categoryId == m_categoryId && !categoryId.isNull())
        return;
    m_categoryId = categoryId;
    if (categoryId.isNull())
        return;
    static const QRegularExpression letters(QStringLiteral("[ctd]"));
    const QStringList parts = categoryId.split(letters);
    // "c1t2d3" splits into "", "1", "2" and "3", so the numbers begin at index 1. "c1t2" gives
    // three parts and is passed over; a part that is not a number becomes 0.
    if (parts.size() == 4) {
        m_categoryA = parts[1].toInt();
        m_categoryB = parts[2].toInt();
        m_categoryC = parts[3].toInt();
    }
}

// Returning by value makes the copy while the guard is still held; a reference would be read after
// the lock is gone.
#define PREMIUM_ITEM_GETTER(Type, name, field) \
    Type PremiumMaterialItem::name() const     \
    {                                          \
        std::lock_guard guard(m_lock);         \
        return field;                          \
    }

PREMIUM_ITEM_GETTER(QString, addOnName, m_addOnName)
PREMIUM_ITEM_GETTER(QString, themeId, m_themeId)
PREMIUM_ITEM_GETTER(QString, themeName, m_themeName)
PREMIUM_ITEM_GETTER(QString, templateName, m_templateName)
PREMIUM_ITEM_GETTER(QString, artist, m_artist)
PREMIUM_ITEM_GETTER(QString, copyright, m_copyright)
PREMIUM_ITEM_GETTER(QStringList, paperSizeIds, m_paperSizeIds)
PREMIUM_ITEM_GETTER(QString, paperTypeId, m_paperTypeId)
PREMIUM_ITEM_GETTER(QDateTime, downloadDateTime, m_downloadDateTime)

#undef PREMIUM_ITEM_GETTER

void PremiumMaterialItem::setDownloadDateTime(const QDateTime& when)
{
    std::lock_guard guard(m_lock);
    m_downloadDateTime = when;
}

QString PremiumMaterialItem::workshopName() const
{
    const int category = categoryA();
    // 3 looks up "Category_3"; 0, the value before an id has been split, falls to "Other".
    if (category >= 1 && category <= 8)
        return PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("Category_%1").arg(category));
    return PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("Other"));
}

QString PremiumMaterialItem::paperSizeDescription() const
{
    const QStringList ids = paperSizeIds();
    if (ids.isEmpty())
        return PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("None"));
    // The delimiter is a localised text too, and a single id gives its name alone.
    QStringList names;
    for (const QString& id : ids)
        names.append(PremiumMaterialResourceProvider::localizedPaperSizeNameForKey(id));
    return names.join(PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("Delimiter")));
}

QString PremiumMaterialItem::mediaDescription() const
{
    // Also empty while no document has been loaded, so such an item shows "None" as well.
    const QString type = paperTypeId();
    if (type.isEmpty())
        return PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("None"));
    return PremiumMaterialResourceProvider::localizedMediaNameForKey(type);
}
