/*
 * Translates the editor's settings in both directions. On saving, convertData flattens each page's
 * template objects, its editable objects and then the layout entries neither of them covers into
 * 2.x arrays, added beside the 3.0 keys. On opening, convertDataForCurrentVersion walks each
 * page's layout, claims the 2.x record with the matching id and rebuilds the per-page maps with
 * their z-order. Both directions share the small slot and text converters, so a key changed in a
 * downgrade has to be changed in its upgrade too.
 */
#include "editor/model/EditDataConverterBetweenDifferentVersions.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/project/ProjectFileManager.h"
#include "workdocs/manager/WKXAnalyzer.h"
#include "workdocs/manager/WorkManager.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GeometryStrings.h"
#include "platform/core/PropertyList.h"

#include <QColor>

using namespace editkeys;
using Converter = EditDataConverterBetweenDifferentVersions;

namespace {

// The keys the slot shapes share, 2.x name to 3.0 name, copied as they are.
struct KeyPair {
    const char* v200;
    const QString& v300;
};
// The object type and the rectangle are not listed because their values change along with their
// names; the slot functions handle them on their own.
const KeyPair kSlotKeys[] = {
    { "objectData_slotObjID", kObjectID },
    { "objectData_pageObjID", kObjectPageID },
    { "objectData_imagePath", kSlotImagePath },
    { "objectData_trimmingValue", kSlotTrimmingValue },
    { "objectData_zoomValue", kSlotZoomValue },
    { "objectData_rotateAngle", kSlotRotateAngle },
    { "objectData_dateDisplay", kSlotDateDisplay },
    { "objectData_backgroundFilePath", kSlotBackgroundFilePath },
    { "objectData_Transparency", kSlotTransparency },
    { "objectData_solidColor", kSlotSolidColor },
    { "bgSettingDlg_defaultColorTag", kDefaultColorTag },
    { "editData_rotate", kObjectRotate },
};
const QString kObjType200 = QStringLiteral("objectData_objType");
const QString kSolidColor200 = QStringLiteral("objectData_solidColor");

// The rectangle of an origin and a size, or none when it is empty.
std::optional<QString> rectOf(const QVariantMap& data)
{
    if (!data.contains(kObjectOrigin) || !data.contains(kObjectSize))
        return std::nullopt;
    const QSizeF size = platform::sizeFromString(data.value(kObjectSize).toString());
    // The negated test also turns away sizes that are not a number.
    if (!(size.width() > 0 && size.height() > 0))
        return std::nullopt;
    return platform::stringFromRect(QRectF(platform::pointFromString(data.value(kObjectOrigin).toString()), size));
}

// The inverse of rectOf: one 2.x rectangle string becomes an origin and a size, replacing those
// already in `into`.
void splitRect(const QVariant& rect, QVariantMap* into)
{
    const QRectF r = platform::rectFromString(rect.toString());
    into->insert(kObjectOrigin, platform::stringFromPoint(r.topLeft()));
    into->insert(kObjectSize, platform::stringFromSize(r.size()));
}

QVariantMap controlOf(const WKXLayerRecord& layer)
{
    return layer.control ? layer.control->toDictionary() : QVariantMap();
}

// The last entry of `list` whose `key` is `id`, taken out of it.
std::optional<QVariantMap> takeLast(QVariantList* list, const QString& key, const QString& id)
{
    // Taking the entry out lets each record be claimed once. With ids A, B, A, a search for A
    // takes the third and leaves A, B for later entries. The `contains` test matters because a
    // missing key reads as an empty string and would match an empty `id`.
    for (qsizetype i = list->size() - 1; i >= 0; --i) {
        const QVariantMap entry = list->at(i).toMap();
        if (entry.contains(key) && entry.value(key).toString() == id) {
            list->removeAt(i);
            return entry;
        }
    }
    return std::nullopt;
}

// Sets up a page-object controller just as far as it needs to describe itself: frame, page, entry
// name and rotation from the layout's control, then the entry's internal information. Its
// controlInfo() is a 3.0 record, which callers still have to downgrade.
std::optional<QVariantMap> templateObjectInfo(qint32 type, const QVariantMap& control, const QVariantMap& internalInfo,
                                              const QString& pageId)
{
    auto object = platform::ClassRegistry::createAs<PageObjectControllerBase>(CommonEditHelper::controllerClassWithType(type));
    if (!object)
        return std::nullopt;
    object->initWithFrame(QRectF(platform::pointFromString(control.value(kObjectOrigin).toString()),
                                 platform::sizeFromString(control.value(kObjectSize).toString())),
                          QRectF(), nullptr, type);
    object->setPageID(pageId);
    object->setEntryName(control.value(kObjectEntryName).toString());
    object->setControlRotation(control.value(kObjectRotate).toFloat());
    object->setControlInfoWithLayout(internalInfo);
    return object->controlInfo();
}

} // namespace

// The results 0 to 5 are the indexes of the table in upgradeObjectTypeFromV200ToV300, so the two
// must stay in step: an image slot goes to 4, and index 4 leads back to kTypeImageSlot. Any other
// type becomes 6 and returns as kTypeOther.
int Converter::downgradeObjectTypeFromV300ToV200(int type)
{
    switch (type) {
    case kTypeTemplatePattern:
        return 0;
    case kTypeSolidColor:
        return 1;
    case kTypeUserImage:
        return 2;
    case kTypeNoBackground:
        return 3;
    case kTypeImageSlot:
        return 4;
    case kTypeTextBox:
        return 5;
    default:
        return 6;
    }
}

int Converter::upgradeObjectTypeFromV200ToV300(int type)
{
    static const int table[] = { kTypeTemplatePattern, kTypeSolidColor, kTypeUserImage, kTypeNoBackground,
                                 kTypeImageSlot,       kTypeTextBox };
    return type >= 0 && type < 6 ? table[type] : kTypeOther;
}

// Builds a new record from known keys only, so a 3.0 key outside the table, the type and the
// rectangle is dropped. An empty size writes no rectangle at all.
QVariantMap Converter::downgradeSlotDataFromV300ToV200(const QVariantMap& data)
{
    QVariantMap old;
    for (const KeyPair& k : kSlotKeys)
        if (data.contains(k.v300))
            old.insert(QLatin1String(k.v200), data.value(k.v300));
    if (data.contains(kObjectType))
        old.insert(kObjType200, QString::number(downgradeObjectTypeFromV300ToV200(data.value(kObjectType).toInt())));
    if (const auto rect = rectOf(data))
        old.insert(kEditRect, *rect);
    return old;
}

QVariantMap Converter::upgradeSlotDataFromV200ToV300(const QVariantMap& data)
{
    QVariantMap current;
    for (const KeyPair& k : kSlotKeys)
        if (data.contains(QLatin1String(k.v200)))
            current.insert(k.v300, data.value(QLatin1String(k.v200)));
    // Stays kTypeOther without a stored type, and then no type is written to the result either.
    int type = kTypeOther;
    if (data.contains(kObjType200)) {
        type = upgradeObjectTypeFromV200ToV300(data.value(kObjType200).toInt());
        current.insert(kObjectType, QString::number(type));
    }
    if (data.contains(kEditRect))
        splitRect(data.value(kEditRect), &current);
    // A background is known by its page.
    if (data.contains(kObjType200) && type < kTypeImageSlot && current.contains(kObjectPageID))
        current.insert(kObjectID, current.value(kObjectPageID));
    else if (!current.contains(kObjectID) && data.contains(kSlotObjID))
        current.insert(kObjectID, data.value(kSlotObjID));
    return current;
}

// Unlike the slot version this starts from a full copy, so keys it does not rename pass through
// unchanged.
QVariantMap Converter::downgradeTextDataFromV300ToV200(const QVariantMap& data)
{
    QVariantMap old = data;
    if (old.contains(kObjectID))
        old.insert(kTextObjID, old.take(kObjectID).toString().replace(kAddedObjectMark, QStringLiteral("_addTextbox_")));
    if (old.contains(kObjectPageID))
        old.insert(kTextPageObjID, old.take(kObjectPageID));
    if (old.contains(kObjectRotate))
        old.insert(kEditRotate, old.take(kObjectRotate));
    // With an empty size the origin and size stay under their 3.0 names.
    if (const auto rect = rectOf(data)) {
        old.insert(kEditRect, *rect);
        old.remove(kObjectOrigin);
        old.remove(kObjectSize);
    }
    old.remove(kObjectType);
    // The 2.x number of a text box, as in downgradeObjectTypeFromV300ToV200.
    old.insert(kEditObjectType, QStringLiteral("5"));
    return old;
}

// The added-text mark is lost here, so a caller that needs it must read it from the 2.x record.
QVariantMap Converter::upgradeTextDataFromV200ToV300(const QVariantMap& data)
{
    QVariantMap current = data;
    current.remove(kAddedTextBox);
    if (current.contains(kTextObjID))
        current.insert(kObjectID, current.take(kTextObjID));
    if (current.contains(kTextPageObjID))
        current.insert(kObjectPageID, current.take(kTextPageObjID));
    // take() removes the old key before splitRect writes into the same map.
    if (current.contains(kEditRect))
        splitRect(current.take(kEditRect), &current);
    if (current.contains(kEditRotate))
        current.insert(kObjectRotate, current.take(kEditRotate));
    current.insert(kObjectType, QString::number(kTypeTextBox));
    current.remove(kEditObjectType);
    return current;
}

std::optional<QVariantMap> Converter::createImageSlotInfo(const QVariantMap& control, const QVariantMap& internalInfo,
                                                          const QString& pageId)
{
    return templateObjectInfo(kTypeImageSlot, control, internalInfo, pageId);
}

std::optional<QVariantMap> Converter::createTextBoxInfo(const QVariantMap& control, const QVariantMap& internalInfo,
                                                        const QString& pageId)
{
    return templateObjectInfo(kTypeTextBox, control, internalInfo, pageId);
}

// `settings` holds the 3.0 records, and `manager` must have a work manager, which supplies the
// page documents and layouts. A text box ends up in the flat text array, in its page's dictionary,
// or in both by way of a link.
QVariantMap Converter::convertData(const QVariantMap& settings, const EditDataManagerBase& manager)
{
    QVariantList slotList;
    QVariantList texts;
    QVariantMap editData;
    const QVariantMap templates = settings.value(kSettingsTemplateObjects).toMap();
    const QVariantMap editables = settings.value(kSettingsEditableObjects).toMap();
    // Stands in a page's dictionary for a text box whose full record is in the flat array this
    // link names.
    const QVariantMap textLink { { kLinkID, kSettingsTextBoxData } };
    WorkManager* work = manager.workManager();
    for (const QString& page : manager.pageIDList()) {
        const WKXPageRecordPtr record = work->pageInfos().value(page);
        // Layout entries of the page that no record stands for yet.
        WKXTextboxRecords textEntries = record && record->textboxInfos ? *record->textboxInfos : WKXTextboxRecords();
        // Both sets start with all entries found on the page and shrink as objects claim them.
        // With slots A, B and C, a template object for A and a moved object for B, only C is left
        // for the layout pass at the end.
        WKXSlotRecords slotEntries;
        if (record && record->tree)
            slotEntries = WKXAnalyzer::analyzeImageSlots(record->tree->document(), page, work->projectFolderPath())
                              .value_or(WKXSlotRecords());
        const WKXLayoutAnalysis* layout = work->detailedLayoutInfo(page);
        const auto layoutControl = [layout](const QString& entryName) {
            if (layout)
                for (const WKXLayerRecord& layer : layout->drawingInfoList)
                    if (layer.control && layer.control->entryName == entryName)
                        return controlOf(layer);
            return QVariantMap();
        };

        for (const QVariant& value : templates.value(page).toMap().value(kEditObjects).toMap()) {
            QVariantMap object = value.toMap();
            const QString entryName = object.value(kObjectEntryName).toString();
            if (object.value(kObjectType).toInt() == kTypeTextBox) {
                textEntries.remove(entryName);
                if (object.value(kTextIsCircular).toBool()) {
                    // An arc text box keeps its layout's geometry in the old shape.
                    const QVariantMap control = layoutControl(entryName);
                    // Without a layout entry `control` is empty, and the object keeps its own
                    // geometry.
                    for (const QString& key : { kObjectOrigin, kObjectSize, kObjectRotate })
                        if (control.contains(key))
                            object.insert(key, control.value(key));
                }
                texts.append(downgradeTextDataFromV300ToV200(object));
            } else {
                slotEntries.remove(entryName);
                slotList.append(downgradeSlotDataFromV300ToV200(object));
            }
        }

        QVariantMap pageObjects;
        QVariantList pageOrder;
        const QVariantMap editableSet = editables.value(page).toMap();
        const QVariantMap editableObjects = editableSet.value(kEditObjects).toMap();
        // Going by the z-order writes the 2.x records in stacking order; ids without an object are
        // passed over.
        for (const QVariant& id : editableSet.value(kZOrder).toList()) {
            const QVariantMap object = editableObjects.value(id.toString()).toMap();
            if (object.isEmpty())
                continue;
            const QString entryName = object.value(kObjectEntryName).toString();
            // A template object brought forward keeps its entry's name; added ones are named
            // by their own id.
            const bool moved = object.value(kObjectID).toString() != entryName;
            if (object.value(kObjectType).toInt() == kTypeTextBox) {
                QVariantMap text = downgradeTextDataFromV300ToV200(object);
                const QString textId = text.value(kTextObjID).toString();
                QVariant stored = text;
                // A moved text box T goes in full, marked as added, to `texts`, while the page's
                // dictionary holds only a link under T. A text box the user added is stored in
                // full in the dictionary and does not appear in `texts`.
                if (moved) {
                    text.insert(kAddedTextBox, QStringLiteral("1"));
                    texts.append(text);
                    textEntries.remove(entryName);
                    stored = textLink;
                }
                // Dictionary and order both use the downgraded id, so each id in the order can be
                // looked up.
                pageObjects.insert(textId, stored);
                pageOrder.append(textId);
            } else if (moved) {
                slotList.append(downgradeSlotDataFromV300ToV200(object));
                slotEntries.remove(entryName);
            }
        }
        // Written before the layout check, so a page without a layout still gets its entry, if
        // only an empty one.
        editData.insert(page, QVariantMap { { kEditDataObjects, pageObjects }, { kEditDataZOrder, pageOrder } });

        if (!layout)
            continue;
        for (const WKXLayerRecord& layer : layout->drawingInfoList) {
            if (!layer.control)
                continue;
            const QVariantMap control = controlOf(layer);
            const QString& name = layer.control->entryName;
            // An entry still in the set has no object on the page. A slot also needs an object id,
            // since that id is all the internal information passed on.
            if (layer.control->type == WKXControlRecord::kImageSlot && slotEntries.contains(name)
                && slotEntries.value(name).contains(kObjectID)) {
                if (const auto info = createImageSlotInfo(
                        control, { { kObjectID, slotEntries.value(name).value(kObjectID) } }, page))
                    slotList.append(downgradeSlotDataFromV300ToV200(*info));
            } else if (layer.control->type == WKXControlRecord::kTextbox && textEntries.contains(name)) {
                if (const auto info = createTextBoxInfo(control, textEntries.value(name), page)) {
                    QVariantMap text = downgradeTextDataFromV300ToV200(*info);
                    // Marked as added but given no link in the page's dictionary. On opening, such
                    // a text is claimed by its layout entry, set aside in `addedTexts` and never
                    // asked for, so an entry without an object does not come back as one.
                    text.insert(kAddedTextBox, QStringLiteral("1"));
                    texts.append(text);
                }
            }
        }
    }
    QVariantList backgrounds;
    for (const QVariant& background : settings.value(kSettingsBackgroundObjects).toList())
        if (background.typeId() == QMetaType::QVariantMap)
            backgrounds.append(downgradeSlotDataFromV300ToV200(background.toMap()));

    // Starting from a copy keeps the 3.0 records beside the 2.x ones.
    QVariantMap out = settings;
    out.insert(kSettingsImageSlotData, slotList);
    out.insert(kSettingsTextBoxData, texts);
    out.insert(kSettingsEditData, editData);
    out.insert(kSettingsBackgroundData, backgrounds);
    return out;
}

// Below version 3 the result always has its three keys. A missing or unreadable file leaves them
// empty, and without a work manager there are no layouts, so only text boxes stored in full in a
// page's dictionary, and the backgrounds, are converted.
std::optional<QVariantMap> Converter::convertDataForCurrentVersion(const EditDataManagerBase& manager)
{
    if (manager.majorVersion() > 2)
        return std::nullopt;
    ProjectFileManager* files = manager.projectFileManager();
    const QString path = files ? files->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting() : QString();
    const QVariantMap file = path.isEmpty() ? QVariantMap() : platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
    WorkManager* work = manager.workManager();

    // Before 2.0 a solid background kept its colour only in the page document.
    QVariantList backgrounds;
    for (const QVariant& entry : file.value(kSettingsBackgroundData).toList()) {
        QVariantMap background = entry.toMap();
        if (background.isEmpty())
            continue;
        if (manager.majorVersion() < 2) {
            const QString page = background.value(QStringLiteral("objectData_pageObjID")).toString();
            const auto info = work ? work->backgroundFileInfo(page) : std::nullopt;
            QColor color(255, 255, 255);
            // White remains unless the page's background has type 1 and a colour can be read.
            // `info` is only set when `work` is, so the inner call needs no check of its own.
            if (info && info->value(kBackgroundType).toInt() == 1)
                color = work->getBackgroundColor(page).value_or(color);
            // Stored under the 2.x key so that the slot upgrade below carries it over like a
            // colour from a 2.x file.
            background.insert(kSolidColor200, SolidColorArchive::archivedData(color));
        }
        backgrounds.append(background);
    }

    // These copies shrink as layout entries claim their records; what remains unclaimed is left
    // out of the result.
    QVariantList slotList = file.value(kSettingsImageSlotData).toList();
    QVariantList texts = file.value(kSettingsTextBoxData).toList();
    const QVariantMap editData = file.value(kSettingsEditData).toMap();
    QVariantMap templates;
    QVariantMap editables;
    for (const QString& page : manager.pageIDList()) {
        const WKXLayoutAnalysis* layout = work ? work->detailedLayoutInfo(page) : nullptr;
        QVariantMap objects;
        QVariantList order;
        QVariantMap addedTexts;
        if (layout) {
            for (const WKXLayerRecord& layer : layout->drawingInfoList) {
                if (!layer.control)
                    continue;
                const QString& name = layer.control->entryName;
                const int type = layer.control->type;
                // The internal information holds the object id that links a layout entry to its
                // 2.x record.
                const QVariantMap internal = work->getControlInternalInfo(name, type, page).value_or(QVariantMap());
                const QString id = internal.value(kObjectID).toString();
                QVariantMap object = controlOf(layer);
                object.remove(kControlType);
                object.remove(kControlClipPathList);
                object.remove(kControlOpacity);
                if (type == WKXControlRecord::kTextbox) {
                    const auto text = takeLast(&texts, kTextObjID, id);
                    if (!text)
                        continue;
                    // The saved record overwrites the layout's values, so an edited rectangle
                    // wins, while a record without one keeps the layout's geometry. The entry name
                    // is set afterwards so that the layout's name stands.
                    object.insert(upgradeTextDataFromV200ToV300(*text));
                    object.insert(kObjectEntryName, name);
                    // 1 gives a circular text, 2 a circular and reversed one, and any other value
                    // neither.
                    const int circular = internal.value(QStringLiteral("text-circular")).toInt();
                    object.insert(kTextIsCircular, circular == 1 || circular == 2 ? QStringLiteral("1") : QStringLiteral("0"));
                    object.insert(kTextIsReverse, circular == 2 ? QStringLiteral("1") : QStringLiteral("0"));
                    // Read from the 2.x record because the upgrade has removed the mark from
                    // `object`. Added texts wait here for a link in the page's z-order.
                    if (text->value(kAddedTextBox).toBool()) {
                        addedTexts.insert(id, object);
                    } else {
                        objects.insert(id, object);
                        order.append(id);
                    }
                } else if (type == WKXControlRecord::kImageSlot) {
                    const auto slot = takeLast(&slotList, kSlotObjID, id);
                    if (!slot)
                        continue;
                    object.insert(upgradeSlotDataFromV200ToV300(*slot));
                    object.insert(kObjectEntryName, name);
                    objects.insert(id, object);
                    order.append(id);
                }
            }
        }
        if (!objects.isEmpty())
            templates.insert(page, QVariantMap { { kEditObjects, objects }, { kZOrder, order } });

        const QVariantMap pageEdit = editData.value(page).toMap();
        const QVariantMap edited = pageEdit.value(kEditDataObjects).toMap();
        if (edited.isEmpty())
            continue;
        QVariantMap added;
        QVariantList addedOrder;
        for (const QVariant& idValue : pageEdit.value(kEditDataZOrder).toList()) {
            const QString id = idValue.toString();
            const QVariantMap entry = edited.value(id).toMap();
            // A link is resolved through the texts set aside above and keeps its place in the
            // order; one whose text no layout entry claimed is dropped.
            if (entry.contains(kLinkID)) {
                if (!addedTexts.contains(id))
                    continue;
                added.insert(id, addedTexts.value(id));
            } else if (!entry.isEmpty()) {
                QVariantMap text = upgradeTextDataFromV200ToV300(entry);
                text.insert(kObjectID, id);
                // Naming the entry by its own id is what convertData tests to tell an added text
                // box from a moved one, so the next save stores it in full again.
                text.insert(kObjectEntryName, id);
                text.insert(kObjectPageID, page);
                text.insert(kTextIsCircular, QStringLiteral("0"));
                text.insert(kTextIsReverse, QStringLiteral("0"));
                added.insert(id, text);
            } else {
                continue;
            }
            // Only ids that made an object stay in the order, so every id there has a record.
            addedOrder.append(id);
        }
        if (!added.isEmpty())
            editables.insert(page, QVariantMap { { kEditObjects, added }, { kZOrder, addedOrder } });
    }
    // Runs after the colours were filled in, and each background takes its page's id as its object
    // id.
    QVariantList upgradedBackgrounds;
    for (const QVariant& background : std::as_const(backgrounds))
        upgradedBackgrounds.append(upgradeSlotDataFromV200ToV300(background.toMap()));
    return QVariantMap { { kSettingsTemplateObjects, templates },
                         { kSettingsEditableObjects, editables },
                         { kSettingsBackgroundObjects, upgradedBackgrounds } };
}
