// The sticker project's model: sheets of many image slots, every photo used, printed unscaled.
// Its detail settings: slot synchronisation (stored in the project and, as the choice for new
// projects, beside the add-on's projects) and the one-shot drop of each picture into every
// slot of one sheet.
#pragma once

#include "editor/model/EditDataManagerBase.h"

#include <QVariantMap>

class StickerPrintDataManager : public EditDataManagerBase {
public:
    static inline const QString kSynchronizeKey = QStringLiteral("setting_sticker_synchronize_slot");
    static inline const QString kDropAllSlotKey = QStringLiteral("setting_sticker_drop_all_slot");

    StickerPrintDataManager();
    ~StickerPrintDataManager() override;

    int category() const override { return 6; }
    bool isUseUpImages() const override { return true; }
    bool isScalingNone() const override { return true; }
    bool createWorkInfo(int situation, bool autoLayout) override;
    bool showDetailSettingsDialog() override;
    // The first page's layout's print-position picture, ±2 mm.
    std::shared_ptr<PositioningInfo> positioningInfo() const override;

    QString detailSettingsFilePath() const;
    QString previousSettingsFilePath() const;
    // Situation 4 (a stored project is opened) reads the project's file, others the choice
    // last confirmed; synchronisation is on for a first project, off for an old one.
    void loadDetailSettings(int situation);
    // Undoably (files included); the drop request is never written.
    void saveDetailSettings(const QVariantMap& settings, bool withPreviousSettings);
    // What the confirmed dialog's settings do: whether the project changed. `overLimit` tells
    // whether a drop had to leave pictures out.
    bool applyDetailSettings(const QVariantMap& settings, bool* overLimit);
    const QVariantMap& detailSettings() const { return m_detailSettings; }

private:
    QVariantMap m_detailSettings;
};
