// The keys of the editor's records: page information, view locations, page object sets,
// object information of page objects, backgrounds, control data, and the settings file.
// They are the names the settings files store, so they never change.
#pragma once

#include <QString>

namespace editkeys {

// Page information (an entry of the data manager's page list).
inline const QString kPageObjID = QStringLiteral("pageData_pageObjID");
inline const QString kPageLayoutID = QStringLiteral("pageData_layoutID");
inline const QString kPageBackgroundID = QStringLiteral("pageData_backgroundID");
// The work manager's background information of a page.
inline const QString kBackgroundType = QStringLiteral("background_type");
inline const QString kBackgroundOriginalName = QStringLiteral("background_original_name");

// View location of a page.
inline const QString kLocationIsFit = QStringLiteral("locationData_isFit");
inline const QString kLocationScale = QStringLiteral("locationData_scale");
inline const QString kLocationVisibleRect = QStringLiteral("locationData_visibleRect");

// Page object set: object ids back to front, and id to object information.
inline const QString kZOrder = QStringLiteral("pageObjectData_zOrder");
inline const QString kEditObjects = QStringLiteral("pageObjectData_editObjects");

// Object information of every page object.
inline const QString kObjectID = QStringLiteral("objectData_ID");
inline const QString kObjectPageID = QStringLiteral("objectData_pageObjID");
inline const QString kObjectType = QStringLiteral("objectData_objType");
inline const QString kObjectEntryName = QStringLiteral("objectData_entryName");
inline const QString kObjectOrigin = QStringLiteral("objectData_origin");
inline const QString kObjectSize = QStringLiteral("objectData_size");
inline const QString kObjectRotate = QStringLiteral("objectData_rotate");
// A layout entry's control.
inline const QString kControlType = QStringLiteral("objectData_type");
inline const QString kControlClipPathList = QStringLiteral("objectData_clipPathList");
inline const QString kControlOpacity = QStringLiteral("objectData_opacity");
// Ids of objects the user added hold this.
inline const QString kAddedObjectMark = QStringLiteral("_addObject_");

// Image slots and backgrounds.
inline const QString kSlotImagePath = QStringLiteral("imageslotData_imagePath");
inline const QString kSlotZoomValue = QStringLiteral("imageslotData_zoomValue");
inline const QString kSlotRotateAngle = QStringLiteral("imageslotData_rotateAngle");
inline const QString kSlotTrimmingValue = QStringLiteral("imageslotData_trimmingValue");
inline const QString kSlotTransparency = QStringLiteral("imageslotData_Transparency");
inline const QString kSlotDateDisplay = QStringLiteral("imageslotData_dateDisplay");
inline const QString kSlotBackgroundFilePath = QStringLiteral("imageslotData_backgroundFilePath");
inline const QString kSlotSolidColor = QStringLiteral("imageslotData_solidColor");
inline const QString kDefaultColorTag = QStringLiteral("bgSettingDlg_defaultColorTag");

// Text boxes.
inline const QString kTextIsCircular = QStringLiteral("textboxData_iscircular");
inline const QString kTextIsReverse = QStringLiteral("textboxData_isreverse");

// Control data of a page.
inline const QString kControlBackground = QStringLiteral("background");
inline const QString kControlTemplateObject = QStringLiteral("templateObject");
inline const QString kControlEditableObject = QStringLiteral("editableObject");

// The project settings file.
// The theme dialog's choices.
inline const QString kThemeDialogPaperSize = QStringLiteral("themeDlg_paperSize");
inline const QString kThemeDialogPaperOrientation = QStringLiteral("themeDlg_paperOrientation");
inline const QString kThemeDialogIsAutoLayout = QStringLiteral("themeDlg_isAutoLayout");
inline const QString kSettingsVersion = QStringLiteral("Version");
inline const QString kSettingsMaterialOrder = QStringLiteral("MaterialOrder");
inline const QString kSettingsBackgroundObjects = QStringLiteral("BackgroundObjects");
inline const QString kSettingsTemplateObjects = QStringLiteral("TemplateObjects");
inline const QString kSettingsEditableObjects = QStringLiteral("EditableObjects");
inline const QString kSettingsPreviewLocation = QStringLiteral("PreviewLocation");
inline const QString kSettingsPageNumber = QStringLiteral("PageNumber");
// Its keys of the previous version.
inline const QString kSettingsImageSlotData = QStringLiteral("ImageSlotData");
inline const QString kSettingsTextBoxData = QStringLiteral("TextBoxData");
inline const QString kSettingsEditData = QStringLiteral("EditData");
inline const QString kSettingsBackgroundData = QStringLiteral("BackgroundData");

// Object types; a query matches by bitwise AND.
enum ObjectType : qint32 {
    kTypeTemplatePattern = 1,
    kTypeSolidColor = 2,
    kTypeUserImage = 4,
    kTypeNoBackground = 8,
    kTypeBackgroundMask = 15,
    kTypeImageSlot = 16,
    kTypeTextBox = 32,
    kTypeOther = 64,
};

} // namespace editkeys
