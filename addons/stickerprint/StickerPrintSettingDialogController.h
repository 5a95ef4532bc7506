// The sticker's detail settings: drop each picture into all slots of one sheet (unticked on
// every opening, never stored) and slot synchronisation.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <QVariantMap>

class QCheckBox;

class StickerPrintSettingDialogController : public ModalWindowController {
public:
    StickerPrintSettingDialogController();

    // True for OK, with both boxes written into `settings` (0 or 1); Cancel leaves it.
    bool showPanel(QVariantMap* settings);
    // The window filled from `settings`, for showPanel and for a look at it.
    void initSettingDialog(const QVariantMap& settings);
    void dialogInfo(QVariantMap* settings) const;

private:
    QCheckBox* m_dropIntoAllSlot = nullptr;
    QCheckBox* m_synchronizeSlot = nullptr;
};
