/*
 * Builds the JPEG quality sheet, a labelled pop-up above a button row; the buttons are left
 * unconnected for the owner to wire.
 */
#include "pdfutility/dialogs/PDFJPEGSettingPanel.h"

#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/dialogs/DialogButtonRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using pdfutilityframework::localizedString;

PDFJPEGSettingPanel::PDFJPEGSettingPanel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFJPEGSettingPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(localizedString("IDS_JPEG_QUALITY"), this);
    row->addWidget(label);
    m_imageQualityPopUp = new QComboBox(this);
    m_imageQualityPopUp->setAccessibleName(localizedString("IDS_JPEG_QUALITY_NAME"));
    label->setBuddy(m_imageQualityPopUp);
    // The order is part of the contract: the save dialog stores the item index itself as the JPEG
    // compression mode, so index 0 is high, 1 normal and 2 low. Reordering would change what
    // stored settings mean.
    m_imageQualityPopUp->addItems({localizedString("IDS_JPEG_QUALITY_HIGH"), localizedString("IDS_JPEG_QUALITY_NORMAL"),
                                   localizedString("IDS_JPEG_QUALITY_LOW")});
    row->addWidget(m_imageQualityPopUp);
    layout->addLayout(row);
    const dialogbuttonrow::Buttons buttons = dialogbuttonrow::make(this, localizedString("IDS_OK"));
    m_cancel = buttons.cancel;
    m_ok = buttons.defaultButton;
    layout->addLayout(buttons.row);
}
