#include "pdfutility/dialogs/PDFJPEGSettingPanel.h"

#include "pdfutility/PdfUtilityFramework.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return pdfutilityframework::localizedString(QString::fromLatin1(key));
}

} // namespace

PDFJPEGSettingPanel::PDFJPEGSettingPanel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFJPEGSettingPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text("IDS_JPEG_QUALITY"), this));
    m_imageQualityPopUp = new QComboBox(this);
    m_imageQualityPopUp->addItems({text("IDS_JPEG_QUALITY_HIGH"), text("IDS_JPEG_QUALITY_NORMAL"), text("IDS_JPEG_QUALITY_LOW")});
    row->addWidget(m_imageQualityPopUp);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(text("IDS_CANCEL"), this);
    m_ok = new QPushButton(text("IDS_OK"), this);
    m_ok->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
}
