// The editor's records between the settings file's current shape (3.0) and the shape of the
// previous version (2.x): image slots, text boxes and backgrounds in flat arrays with other
// key names, and the user's added text boxes in a per-page "EditData" dictionary. Every save
// also writes the 2.x keys; a file of 2.x or lower is turned into 3.0 records when it opens.
// The layouts and page documents come from the data manager's work manager; only objects
// that still match a layout entry of the page documents are taken over. Class functions only.
#pragma once

#include <QVariantMap>

#include <optional>

class EditDataManagerBase;

class EditDataConverterBetweenDifferentVersions {
public:
    EditDataConverterBetweenDifferentVersions() = delete;

    // 2.x keys ("objectData_addedTextBox" marks text boxes placed by a link or without a
    // template object any more).
    static inline const QString kAddedTextBox = QStringLiteral("textboxData_addedTextBox");
    static inline const QString kTextObjID = QStringLiteral("textboxData_textObjID");
    static inline const QString kTextPageObjID = QStringLiteral("textboxData_pageObjID");
    static inline const QString kEditRect = QStringLiteral("editData_rect");
    static inline const QString kEditRotate = QStringLiteral("editData_rotate");
    static inline const QString kEditObjectType = QStringLiteral("editData_objectType");
    static inline const QString kEditDataObjects = QStringLiteral("editData_editObjects");
    static inline const QString kEditDataZOrder = QStringLiteral("editData_zOrder");
    static inline const QString kLinkID = QStringLiteral("editData_linkID");
    static inline const QString kSlotObjID = QStringLiteral("objectData_slotObjID");

    // The 3.0 settings with the four 2.x keys added.
    static QVariantMap convertData(const QVariantMap& settings, const EditDataManagerBase& manager);
    // None for a file of version 3 or later; else {"TemplateObjects", "EditableObjects",
    // "BackgroundObjects"} made from the 2.x keys of the file (image paths as stored).
    static std::optional<QVariantMap> convertDataForCurrentVersion(const EditDataManagerBase& manager);

    static QVariantMap downgradeSlotDataFromV300ToV200(const QVariantMap& data);
    static QVariantMap downgradeTextDataFromV300ToV200(const QVariantMap& data);
    static QVariantMap upgradeSlotDataFromV200ToV300(const QVariantMap& data);
    static QVariantMap upgradeTextDataFromV200ToV300(const QVariantMap& data);
    static int downgradeObjectTypeFromV300ToV200(int type);
    static int upgradeObjectTypeFromV200ToV300(int type);

    // The object information of a template object of a layout entry ("Control") with the
    // entry's internal information, made by the page-object class of its type; none while
    // that class is not there.
    static std::optional<QVariantMap> createImageSlotInfo(const QVariantMap& control, const QVariantMap& internalInfo,
                                                          const QString& pageId);
    static std::optional<QVariantMap> createTextBoxInfo(const QVariantMap& control, const QVariantMap& internalInfo,
                                                        const QString& pageId);
};
