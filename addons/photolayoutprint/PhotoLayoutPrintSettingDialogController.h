// The photo layout's detail settings: the date switch for all pictures, the date style
// (direction, position, size, colour) and, for ID photos, the drop into all slots and slot
// synchronisation.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <QColor>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

class PhotoLayoutPrintSettingDialogController : public ModalWindowController {
public:
    PhotoLayoutPrintSettingDialogController();

    // True for OK, with the controls written into `settings`; Cancel leaves it.
    bool showPanel(QVariantMap* settings, bool idPhoto);
    void initSettingDialog(const QVariantMap& settings, bool idPhoto);
    void dialogInfo(QVariantMap* settings) const;
    // The date-on box follows the box that applies the switch to all pictures.
    void actDateSetChange();

    QCheckBox* dateSetToAllImage() const { return m_dateSetToAllImage; }
    QCheckBox* dateOn() const { return m_dateOn; }

private:
    void setColor(const QColor& color);

    QCheckBox* m_dateSetToAllImage = nullptr;
    QCheckBox* m_dateOn = nullptr;
    QComboBox* m_direction = nullptr;
    QComboBox* m_position = nullptr;
    QComboBox* m_size = nullptr;
    QPushButton* m_color = nullptr;
    QWidget* m_idPhotoOptions = nullptr;
    QCheckBox* m_dropIntoAllSlot = nullptr;
    QCheckBox* m_synchronizeSlot = nullptr;
    QColor m_chosenColor;
};
