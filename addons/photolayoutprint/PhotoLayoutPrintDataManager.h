// The photo layout project's model: every photo is used, and the theme's sub-category chooses
// the flow (index sheets) and how the sheet is scaled when printed. Its detail settings: the
// date stamp's direction, position, size and colour (slots ask for it one by one, or all at
// once with the date switch), the drop of each picture into every slot of one sheet, and for
// ID photos slot synchronisation, whose last choice seeds new projects.
#pragma once

#include "editor/model/EditDataManagerBase.h"

#include <QColor>
#include <QString>

class PhotoLayoutPrintDataManager : public EditDataManagerBase {
public:
    static inline const QString kDirectionKey = QStringLiteral("setting_photoLayout_date_direction");
    static inline const QString kPositionKey = QStringLiteral("setting_photoLayout_date_position");
    static inline const QString kSizeKey = QStringLiteral("setting_photoLayout_date_size");
    static inline const QString kColorKey = QStringLiteral("setting_photoLayout_date_color");
    static inline const QString kSynchronizeKey = QStringLiteral("setting_photoLayout_synchronize_slot");
    static inline const QString kSetToAllImageKey = QStringLiteral("setting_photoLayout_date_setToAllImage");
    static inline const QString kDateOnKey = QStringLiteral("setting_photoLayout_date_on");
    static inline const QString kDropAllSlotKey = QStringLiteral("setting_photoLayout_drop_all_slot");
    static QColor defaultDateColor() { return QColor(192, 32, 0); }

    PhotoLayoutPrintDataManager();
    ~PhotoLayoutPrintDataManager() override;

    int category() const override { return 3; }
    int flowType() const override;
    bool isUseUpImages() const override { return true; }
    bool isScalingNoneE2E() const override;
    bool isScalingNoneEdgeOver() const override;
    bool createWorkInfo(int situation, bool autoLayout) override;
    std::shared_ptr<EditPageManagerBase> createAddOnPageManager() override;
    std::optional<QVariantMap> slotDateInfo() const override { return m_detailSettings; }
    bool showDetailSettingsDialog() override;
    // A proposed work's texts become editable, its slots too unless it is an ID photo.
    void overwriteEditEnabled(const QString& projectFolder) override;

    // The values for a theme of that sub-category (compared exactly).
    static int flowTypeFor(const QString& subCategory);
    static bool isScalingNoneE2EFor(const QString& subCategory);
    static bool isScalingNoneEdgeOverFor(const QString& subCategory);

    bool isIDPhoto() const;
    QString detailSettingsFilePath() const;
    QString previousSettingsFilePath() const;
    // Situation 0 a new project, 1 a theme change, 4 a stored project opened.
    void loadDetailSettings(int situation);
    void saveDetailSettings(const QVariantMap& settings, bool withPreviousSettings);
    // Whether `settings` change the date style or (unless `onlyDateSetting`) anything at all.
    bool isSettingChanged(const QVariantMap& settings, bool onlyDateSetting) const;
    // What confirmed settings do, as one undo step with the settings file: whether anything
    // changed; `overLimit` tells whether a drop had to leave pictures out.
    bool applyDetailSettings(const QVariantMap& settings, bool* overLimit);
    const QVariantMap& detailSettings() const { return m_detailSettings; }

    // The page objects with the date shown or hidden on every slot that holds a picture;
    // pages without objects or z-order are left out, none for an empty input.
    static std::optional<ObjectSets> changeAllDate(const ObjectSets& pageObjects, bool display);

private:
    QString subCategory() const;
    void setSynchronizeSlot();
    // The settings saved, the ones they replace registered as the undo step.
    void restoreDetailSettings(const QVariantMap& settings);

    QVariantMap m_detailSettings;
};
