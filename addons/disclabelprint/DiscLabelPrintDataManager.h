// The disc label project's model: a page is a disc printed only on the ring between an outer
// and an inner diameter. The two diameters are kept per disc paper for all projects of the
// add-on ("setting_nonprinting_area" of its settings file) and copied into the project
// ("DiscLabelPrintDetailSettings.plist"); saved values outside the paper's limits are
// clamped and written back. The theme's texts and images are editable.
#pragma once

#include "editor/model/EditDataManagerBase.h"

#include <QString>
#include <QVariantMap>

class DiscLabelPrintDataManager : public EditDataManagerBase {
public:
    static inline const QString kOuterKey = QStringLiteral("setting_discLabel_outerCircle");
    static inline const QString kInnerKey = QStringLiteral("setting_discLabel_innerCircle");
    static inline const QString kDetailSettingsFile = QStringLiteral("DiscLabelPrintDetailSettings.plist");
    static constexpr double kInnerMin = 17;
    static constexpr double kInnerMax = 53;
    static constexpr double kHole = 15;

    // Millimetres of one disc paper; any paper not listed is a 12 cm disc.
    struct Paper {
        double disc, innerDefault, outerDefault, outerMin, outerMax;
    };
    static Paper paper(const QString& paperName);
    // The diameters for `paperName` from a saved record (missing or 0: the paper's default),
    // clamped to its limits; `rewrite` tells whether the record must be written back.
    static QVariantMap clampedDiameters(const QString& paperName, const QVariantMap& saved, bool* rewrite);
    static double outer(const QVariantMap& record) { return record.value(kOuterKey).toDouble(); }
    static double inner(const QVariantMap& record) { return record.value(kInnerKey).toDouble(); }

    DiscLabelPrintDataManager();

    int category() const override { return 5; }
    bool isScalingContentOnly() const override { return true; }
    // A text on an arc can always be added to a disc.
    bool hideInsertMenuItem(int menuTag) const override;
    void overwriteEditEnabled(const QString& projectFolder) override;
    bool createWorkInfo(int situation, bool autoLayout) override;
    std::shared_ptr<EditPageManagerBase> createAddOnPageManager() override;
    // The diameter dialog; confirmed, the new diameters as one undo step.
    bool showDetailSettingsDialog() override;
    // The default layout's print-position picture, ±5 mm.
    std::shared_ptr<PositioningInfo> positioningInfo() const override;

    // The diameters of the paper from the saved ones; a project whose own file differs loses
    // its page thumbnails. Both files are written when anything differs or was clamped.
    void loadSettings();
    // Writes the record under the paper's name in the add-on's file and as the project's file.
    bool saveSettings(const QVariantMap& record);
    // New diameters, undoably: saved, and the thumbnails and the page drawn again.
    void refleshDisplay(const QVariantMap& record);
    // Loaded on first use.
    QVariantMap dicPreOuterInnerValue();
    void setDicPreOuterInnerValue(const QVariantMap& record) { m_diameters = record; }

    QString paperName() const;

private:
    QString addOnSettingsPath() const;
    QString projectSettingsPath() const;

    QVariantMap m_diameters;
};
