// One row of the navigation tree: the computer, a volume or folder ("Finder" nodes), or a
// node of an add-on, a print project or a thumbnail group ("Function" nodes). Nodes are
// shared between the tree's model, the settings (the saved selection) and the operations
// that add-ons ask for, so they are held by shared pointers.
//
// Only the documented fields are archived; a decoded node has no children, no action control
// and no font name, so it never equals the live node it came from and serves only for its
// ids, types and path.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class ActionControl;
class DirectoryInfo;
using DirectoryInfoPtr = std::shared_ptr<DirectoryInfo>;

class DirectoryInfo : public platform::Object, public platform::Archivable {
public:
    static constexpr const char* kTreeTypeFinder = "Finder";
    static constexpr const char* kTreeTypeFunction = "Function";
    static constexpr const char* kNodeTypeRootDirectory = "RootDirectory";
    static constexpr const char* kNodeTypeDirectory = "Directory";
    static constexpr const char* kNodeTypeAddOn = "AddOn";
    static constexpr const char* kNodeTypeProject = "Project";
    static constexpr const char* kNodeTypeWorkshop = "Workshop";
    // Fixed ids.
    static constexpr const char* kRootId = "Root";
    static constexpr const char* kRootDirectoryId = "RootDirectory";
    static constexpr const char* kWorkshopId = "Workshop";
    static constexpr const char* kCalendarGroupId = "CalendarGroup";

    static constexpr float kDefaultFontSize = 13.0f;
    static constexpr float kProjectFontSize = 16.0f;

    // A node with the creation values: an empty children list, leaf, selectable, opaque.
    DirectoryInfo();
    // A blank node, as decoding starts from: no children list, no font name, no colour.
    static DirectoryInfoPtr blank();
    static DirectoryInfoPtr create() { return std::make_shared<DirectoryInfo>(); }

    QString displayName() const;
    void setDisplayName(const QString& value);
    QString fullName() const;
    void setFullName(const QString& value);
    QImage icon() const;
    void setIcon(const QImage& value);
    QImage iconMouseOver() const;
    void setIconMouseOver(const QImage& value);
    QImage iconButtonDown() const;
    void setIconButtonDown(const QImage& value);

    // Empty optional: the node has no children list at all (a decoded node).
    std::optional<QList<DirectoryInfoPtr>> children() const;
    bool hasChildrenList() const;
    // Replacing the children of a Finder node sets isLeaf from whether the list is empty.
    void setChildren(const QList<DirectoryInfoPtr>& children);
    void clearChildrenList();

    QString addOnId() const;
    void setAddOnId(const QString& value);
    QString nodeId() const;
    void setNodeId(const QString& value);
    QString parentNodeId() const;
    void setParentNodeId(const QString& value);
    QString groupId() const;
    void setGroupId(const QString& value);
    qint32 groupPriority() const;
    void setGroupPriority(qint32 value);
    qint32 categoryPriority() const;
    void setCategoryPriority(qint32 value);
    QString treeType() const;
    void setTreeType(const QString& value);
    QString nodeType() const;
    void setNodeType(const QString& value);
    // Invalid colour: none.
    QColor textColor() const;
    void setTextColor(const QColor& value);
    bool isLeaf() const;
    void setIsLeaf(bool value);
    // An add-on node whose children its add-on makes only when it is first opened: it may
    // have some while it has none yet. Not stored.
    bool childrenPending() const;
    void setChildrenPending(bool value);
    bool isSelect() const;
    void setIsSelect(bool value);
    bool isSelected() const;
    void setIsSelected(bool value);
    bool isOpaque() const;
    void setIsOpaque(bool value);
    bool isValidChildExist() const;
    void setIsValidChildExist(bool value);
    bool canDrag() const;
    void setCanDrag(bool value);
    std::shared_ptr<ActionControl> actionControl() const;
    void setActionControl(const std::shared_ptr<ActionControl>& value);
    float fontSize() const;
    void setFontSize(float value);
    // Empty: none.
    QString fontName() const;
    void setFontName(const QString& value);

    bool isFinder() const { return treeType() == QLatin1String(kTreeTypeFinder); }

    // Every field equal; images compare by identity (a copy shares it, a decoded one does not).
    bool isEqual(const DirectoryInfo* other) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    // Archive data under `key` as the settings keep it; an empty node gives an archive
    // without that object.
    static QByteArray archivedData(const DirectoryInfo* node, const QString& key);
    // The node stored under `key`, or null when the data hold none or are not a node.
    static DirectoryInfoPtr unarchiveData(const QByteArray& data, const QString& key);

    // Sibling order of folder nodes: display names of the paths, case-insensitive, numbers by
    // their value; equal when either is missing. -1, 0 or 1.
    static int compareByDisplayName(const DirectoryInfo& a, const DirectoryInfo& b);

private:
    struct BlankTag {};
    explicit DirectoryInfo(BlankTag);

    mutable std::mutex m_lock;
    QString m_displayName;
    QString m_fullName;
    QImage m_icon;
    QImage m_iconMouseOver;
    QImage m_iconButtonDown;
    std::optional<QList<DirectoryInfoPtr>> m_children;
    QString m_addOnId;
    QString m_nodeId;
    QString m_parentNodeId;
    QString m_groupId;
    qint32 m_groupPriority = 0;
    qint32 m_categoryPriority = 0;
    QString m_treeType;
    QString m_nodeType;
    QColor m_textColor;
    bool m_isLeaf = true;
    bool m_childrenPending = false;
    bool m_isSelect = true;
    bool m_isSelected = false;
    bool m_isOpaque = true;
    bool m_isValidChildExist = false;
    bool m_canDrag = false;
    std::shared_ptr<ActionControl> m_actionControl;
    float m_fontSize = kDefaultFontSize;
    QString m_fontName;
};
