/*
 * Holds the state of a tree node behind a mutex, compares nodes with their whole subtrees, and
 * turns them into archive data and back. Code that holds a node's lock reads the members directly,
 * because the mutex is not recursive and calling an accessor there would lock it twice. Saving
 * goes from archivedData through encodeWithCoder to an XML property list; initWithCoder reads the
 * same keys back. Sibling ordering works on copies that the accessors hand out.
 */
#include "app/tree/DirectoryInfo.h"

#include "app/tree/NaturalNameOrder.h"

#include "common/contract/ActionControl.h"
#include "controls/appearance/GXFontColors.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QBuffer>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(DirectoryInfo, platform::Object)

namespace {

// The tree's row font; the platform's stand-in for the original interface font.
const QString kDefaultFontName = QStringLiteral("DejaVu Sans");

// A null image gives empty bytes, which imageFromPng turns back into a null image, so "no icon"
// survives the round trip. PNG is lossless and keeps transparency.
QByteArray pngBytes(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The result is also null when the bytes cannot be read as PNG, so a damaged icon costs only the
// icon and not the node.
QImage imageFromPng(const QByteArray& bytes)
{
    QImage image;
    if (!bytes.isEmpty())
        image.loadFromData(bytes, "PNG");
    return image;
}

// The cache key is shared by copies of a QImage and changes when one of them is modified. Two
// images loaded separately from the same bytes therefore count as different, and no pixels are
// compared.
bool sameImage(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.cacheKey() == b.cacheKey();
}

// Two missing values are equal; a missing and a present value are not.
bool sameText(const QString& a, const QString& b)
{
    // QString's own == treats null and empty as equal, so the null test has to come first: null
    // against "" is false here, while "" against "" is true.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

// The explicit empty list gives the optional a value, so hasChildrenList() is true from the start;
// leaving it out would make the node look like a decoded one. The flags and the font size come
// from the member initializers in the class.
DirectoryInfo::DirectoryInfo()
    : m_children(QList<DirectoryInfoPtr>())
    , m_textColor(GXFontColors::normalColor())
    , m_fontName(kDefaultFontName)
{
}

// Members not named here keep their class initializers, so the priorities are 0 and canDrag is
// false, while the optional, the colour and the strings start without a value.
DirectoryInfo::DirectoryInfo(BlankTag)
    : m_isLeaf(false)
    , m_isSelect(false)
    , m_isOpaque(false)
    , m_fontSize(0)
{
}

DirectoryInfoPtr DirectoryInfo::blank()
{
    // The tagged constructor is private, which std::make_shared cannot reach, so the node is
    // created with new inside the class.
    return DirectoryInfoPtr(new DirectoryInfo(BlankTag {}));
}

// Defines a locked getter and setter for a type that is costly to pass, taken by const reference.
// The getter's return value is copied before the guard is released, so the caller owns a
// consistent copy. Each call locks on its own: reading a value, changing it and setting it back is
// not one atomic step.
#define LUMENO_NODE_FIELD(Type, getter, setter, member)                                                    \
    Type DirectoryInfo::getter() const                                                                     \
    {                                                                                                      \
        std::lock_guard<std::mutex> guard(m_lock);                                                         \
        return member;                                                                                     \
    }                                                                                                      \
    void DirectoryInfo::setter(const Type& value)                                                          \
    {                                                                                                      \
        std::lock_guard<std::mutex> guard(m_lock);                                                         \
        member = value;                                                                                    \
    }

// The same pair for small scalar types, with the setter taking its argument by value.
#define LUMENO_NODE_VALUE(Type, getter, setter, member)                                                    \
    Type DirectoryInfo::getter() const                                                                     \
    {                                                                                                      \
        std::lock_guard<std::mutex> guard(m_lock);                                                         \
        return member;                                                                                     \
    }                                                                                                      \
    void DirectoryInfo::setter(Type value)                                                                 \
    {                                                                                                      \
        std::lock_guard<std::mutex> guard(m_lock);                                                         \
        member = value;                                                                                    \
    }

// These setters change their one member and nothing else. Setting the tree type, for instance,
// does not recompute isLeaf from children that are already there.
LUMENO_NODE_FIELD(QString, displayName, setDisplayName, m_displayName)
LUMENO_NODE_FIELD(QString, fullName, setFullName, m_fullName)
LUMENO_NODE_FIELD(QImage, icon, setIcon, m_icon)
LUMENO_NODE_FIELD(QImage, iconMouseOver, setIconMouseOver, m_iconMouseOver)
LUMENO_NODE_FIELD(QImage, iconButtonDown, setIconButtonDown, m_iconButtonDown)
LUMENO_NODE_FIELD(QString, addOnId, setAddOnId, m_addOnId)
LUMENO_NODE_FIELD(QString, nodeId, setNodeId, m_nodeId)
LUMENO_NODE_FIELD(QString, parentNodeId, setParentNodeId, m_parentNodeId)
LUMENO_NODE_FIELD(QString, groupId, setGroupId, m_groupId)
LUMENO_NODE_VALUE(qint32, groupPriority, setGroupPriority, m_groupPriority)
LUMENO_NODE_VALUE(qint32, categoryPriority, setCategoryPriority, m_categoryPriority)
LUMENO_NODE_FIELD(QString, treeType, setTreeType, m_treeType)
LUMENO_NODE_FIELD(QString, nodeType, setNodeType, m_nodeType)
LUMENO_NODE_FIELD(QColor, textColor, setTextColor, m_textColor)
LUMENO_NODE_VALUE(bool, isLeaf, setIsLeaf, m_isLeaf)
LUMENO_NODE_VALUE(bool, childrenPending, setChildrenPending, m_childrenPending)
LUMENO_NODE_VALUE(bool, isSelect, setIsSelect, m_isSelect)
LUMENO_NODE_VALUE(bool, isSelected, setIsSelected, m_isSelected)
LUMENO_NODE_VALUE(bool, isOpaque, setIsOpaque, m_isOpaque)
LUMENO_NODE_VALUE(bool, isValidChildExist, setIsValidChildExist, m_isValidChildExist)
LUMENO_NODE_VALUE(bool, canDrag, setCanDrag, m_canDrag)
LUMENO_NODE_FIELD(std::shared_ptr<ActionControl>, actionControl, setActionControl, m_actionControl)
LUMENO_NODE_VALUE(float, fontSize, setFontSize, m_fontSize)
LUMENO_NODE_FIELD(QString, fontName, setFontName, m_fontName)

#undef LUMENO_NODE_FIELD
#undef LUMENO_NODE_VALUE

std::optional<QList<DirectoryInfoPtr>> DirectoryInfo::children() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The copy holds the same child nodes, not clones. A caller can walk it without the lock, and
    // a later setChildren() does not alter the list it holds.
    return m_children;
}

bool DirectoryInfo::hasChildrenList() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_children.has_value();
}

// The tree type must be set before this call for the leaf flag to follow the list. On a new node
// without a type, adding two children leaves isLeaf at true; with the Finder type set first, it
// becomes false. A caller that wants another value sets isLeaf afterwards.
void DirectoryInfo::setChildren(const QList<DirectoryInfoPtr>& children)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_children = children;
    // Folder nodes are expandable exactly while they have children; function nodes keep what
    // their add-on declared.
    if (m_treeType == QLatin1String(kTreeTypeFinder))
        m_isLeaf = children.isEmpty();
}

// Differs from setting an empty list: children() then returns no value at all, and isLeaf stays as
// it was even on a Finder node.
void DirectoryInfo::clearChildrenList()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_children.reset();
}

bool DirectoryInfo::isEqual(const DirectoryInfo* other) const
{
    // This must come before the locking below, since comparing a node with itself would otherwise
    // lock the same mutex twice.
    if (other == this)
        return true;
    if (!other)
        return false;
    // Both locks are taken together with deadlock avoidance, so a.isEqual(&b) on one thread and
    // b.isEqual(&a) on another cannot each hold one lock and wait for the other.
    std::scoped_lock guard(m_lock, other->m_lock);
    const auto sameChildren = [](const std::optional<QList<DirectoryInfoPtr>>& a,
                                 const std::optional<QList<DirectoryInfoPtr>>& b) {
        if (a.has_value() != b.has_value())
            return false;
        if (!a)
            return true;
        if (a->size() != b->size())
            return false;
        // Order counts: the lists A, B and B, A are different unless A and B are themselves equal.
        // The recursion descends the whole subtree while the locks of the parents stay held.
        for (qsizetype i = 0; i < a->size(); ++i) {
            const DirectoryInfo* x = a->at(i).get();
            const DirectoryInfo* y = b->at(i).get();
            // The condition reads as (!x || !y) ? x != y : !x->isEqual(y). Two null children
            // match, one null child is a difference, and otherwise the nodes are compared; a child
            // shared by both lists returns at once through the identity test.
            if (!x || !y ? x != y : !x->isEqual(y))
                return false;
        }
        return true;
    };
    const auto sameAction = [](const std::shared_ptr<ActionControl>& a, const std::shared_ptr<ActionControl>& b) {
        if (!a || !b)
            return !a && !b;
        return a->isEqual(b.get());
    };
    // Comparing rgba() ignores how a colour was specified, so the same red given as RGB or as HSV
    // is equal, which QColor's own == would deny. Two invalid colours match, but an invalid one
    // never matches black.
    const auto sameColor = [](const QColor& a, const QColor& b) {
        if (!a.isValid() || !b.isValid())
            return a.isValid() == b.isValid();
        return a.rgba() == b.rgba();
    };
    return sameText(m_displayName, other->m_displayName) && sameText(m_fullName, other->m_fullName)
        && sameImage(m_icon, other->m_icon) && sameImage(m_iconMouseOver, other->m_iconMouseOver)
        && sameImage(m_iconButtonDown, other->m_iconButtonDown) && sameChildren(m_children, other->m_children)
        && sameText(m_addOnId, other->m_addOnId) && sameText(m_nodeId, other->m_nodeId)
        && sameText(m_parentNodeId, other->m_parentNodeId) && sameText(m_groupId, other->m_groupId)
        && m_groupPriority == other->m_groupPriority && m_categoryPriority == other->m_categoryPriority
        && sameText(m_treeType, other->m_treeType) && sameText(m_nodeType, other->m_nodeType)
        && sameColor(m_textColor, other->m_textColor) && m_isLeaf == other->m_isLeaf
        && m_isSelect == other->m_isSelect && m_isOpaque == other->m_isOpaque
        && m_isValidChildExist == other->m_isValidChildExist && m_canDrag == other->m_canDrag
        && sameAction(m_actionControl, other->m_actionControl) && m_fontSize == other->m_fontSize
        && sameText(m_fontName, other->m_fontName) && m_isSelected == other->m_isSelected;
}

void DirectoryInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A null string writes no key, while an empty one is written, so the decoder can tell the two
    // apart by the presence of the key.
    const auto text = [&coder](const char* key, const QString& value) {
        if (!value.isNull())
            coder.encodeValue(QString::fromLatin1(key), value);
    };
    const auto image = [&coder](const char* key, const QImage& value) {
        if (!value.isNull())
            coder.encodeValue(QString::fromLatin1(key), pngBytes(value));
    };
    text("displayName", m_displayName);
    text("fullName", m_fullName);
    image("icon", m_icon);
    image("iconMouseOver", m_iconMouseOver);
    image("iconButtonDown", m_iconButtonDown);
    text("addOnId", m_addOnId);
    text("nodeId", m_nodeId);
    text("parentNodeId", m_parentNodeId);
    text("groupId", m_groupId);
    coder.encodeValue(QStringLiteral("groupPriority"), qlonglong(m_groupPriority));
    coder.encodeValue(QStringLiteral("categoryPriority"), qlonglong(m_categoryPriority));
    text("treeType", m_treeType);
    text("nodeType", m_nodeType);
    // The name includes alpha, so opaque red is stored as "#ffff0000". An invalid colour is left
    // out, because its name would read back as a real colour.
    if (m_textColor.isValid())
        coder.encodeValue(QStringLiteral("textColor"), m_textColor.name(QColor::HexArgb));
    coder.encodeValue(QStringLiteral("isLeaf"), m_isLeaf);
    coder.encodeValue(QStringLiteral("isSelect"), m_isSelect);
    coder.encodeValue(QStringLiteral("isOpaque"), m_isOpaque);
    coder.encodeValue(QStringLiteral("isValidChildExist"), m_isValidChildExist);
    coder.encodeValue(QStringLiteral("canDrag"), m_canDrag);
    coder.encodeValue(QStringLiteral("isSelected"), m_isSelected);
    coder.encodeValue(QStringLiteral("fontSize"), double(m_fontSize));
}

// Overwrites the node from the archive and returns true even when keys are missing; absent texts
// become null.
bool DirectoryInfo::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A decoded node starts blank, not with the creation values.
    const auto text = [&coder](const char* key) {
        const QString name = QString::fromLatin1(key);
        return coder.containsValue(name) ? coder.decodeString(name) : QString();
    };
    m_displayName = text("displayName");
    m_fullName = text("fullName");
    m_icon = imageFromPng(coder.decodeBytes(QStringLiteral("icon")));
    m_iconMouseOver = imageFromPng(coder.decodeBytes(QStringLiteral("iconMouseOver")));
    m_iconButtonDown = imageFromPng(coder.decodeBytes(QStringLiteral("iconButtonDown")));
    // Children, action control and font name are not in the archive, so they are cleared here
    // instead of keeping what the object held before.
    m_children.reset();
    m_addOnId = text("addOnId");
    m_nodeId = text("nodeId");
    m_parentNodeId = text("parentNodeId");
    m_groupId = text("groupId");
    m_groupPriority = coder.decodeInt(QStringLiteral("groupPriority"));
    m_categoryPriority = coder.decodeInt(QStringLiteral("categoryPriority"));
    m_treeType = text("treeType");
    m_nodeType = text("nodeType");
    const QString color = text("textColor");
    // A missing key arrives as a null string, which isEmpty() also covers, and gives the invalid
    // colour that stands for none.
    m_textColor = color.isEmpty() ? QColor() : QColor::fromString(color);
    // The stored flag is taken as it is and not derived from the children, so a folder saved as
    // expandable stays so although it now has no list.
    m_isLeaf = coder.decodeBool(QStringLiteral("isLeaf"));
    m_isSelect = coder.decodeBool(QStringLiteral("isSelect"));
    m_isOpaque = coder.decodeBool(QStringLiteral("isOpaque"));
    m_isValidChildExist = coder.decodeBool(QStringLiteral("isValidChildExist"));
    m_canDrag = coder.decodeBool(QStringLiteral("canDrag"));
    m_isSelected = coder.decodeBool(QStringLiteral("isSelected"));
    m_actionControl.reset();
    m_fontSize = float(coder.decodeDouble(QStringLiteral("fontSize")));
    m_fontName = QString();
    return true;
}

namespace {

// The archive that the settings keep: a dictionary with the node under its key.
class NodeArchiveRoot : public platform::Archivable {
public:
    // Keeps a plain pointer and does not own the node, so the node must outlive this object;
    // archivedData uses it only as a temporary.
    NodeArchiveRoot(const DirectoryInfo* node, QString key)
        : m_node(node)
        , m_key(std::move(key))
    {
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeObject(m_key, m_node); }
    // This wrapper is for writing only: unarchiveData takes the node out of the dictionary by its
    // key instead.
    bool initWithCoder(const platform::KeyedUnarchiver&) override { return false; }

private:
    const DirectoryInfo* m_node;
    QString m_key;
};

} // namespace

QByteArray DirectoryInfo::archivedData(const DirectoryInfo* node, const QString& key)
{
    platform::KeyedArchiver coder;
    NodeArchiveRoot(node, key).encodeWithCoder(coder);
    const std::optional<QByteArray> bytes
        = platform::PropertyList::toData(coder.dictionary(), platform::PropertyList::Format::Xml);
    // If the property list cannot be written, the result is empty bytes, which unarchiveData
    // answers with null.
    return bytes.value_or(QByteArray());
}

DirectoryInfoPtr DirectoryInfo::unarchiveData(const QByteArray& data, const QString& key)
{
    if (data.isEmpty())
        return nullptr;
    const std::optional<QVariant> root = platform::PropertyList::fromData(data);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap fields = root->toMap();
    const QVariant nested = fields.value(key);
    // A missing key yields an invalid QVariant, whose type is not a map, so this one test covers
    // both an absent node and a value of the wrong kind.
    if (nested.typeId() != QMetaType::QVariantMap)
        return nullptr;
    std::unique_ptr<DirectoryInfo> node = platform::KeyedUnarchiver::unarchiveAs<DirectoryInfo>(
        nested.toMap(), { QStringLiteral("DirectoryInfo") });
    // Ownership passes from the unique to the shared pointer. If decoding gave no node, release()
    // returns null and so does this function.
    return DirectoryInfoPtr(node.release());
}

// Takes the last part of each full path and ignores the displayName field, despite the method's
// name: "/data/trip2" is compared as "trip2".
int DirectoryInfo::compareByDisplayName(const DirectoryInfo& a, const DirectoryInfo& b)
{
    const QString nameA = QFileInfo(a.fullName()).fileName();
    const QString nameB = QFileInfo(b.fullName()).fileName();
    // A path that ends in a slash, the root "/" included, has no file name and so compares as
    // equal to everything.
    if (a.fullName().isEmpty() || b.fullName().isEmpty() || nameA.isEmpty() || nameB.isEmpty())
        return 0;
    return NaturalNameOrder::compare(nameA, nameB);
}
