/*
 * Builds the PDF options sheet on a three-column grid and sets only its starting state. The sheet
 * holds no settings: its owner loads the controls before showing it, reads them back after OK, and
 * switches controls off when the pages do not allow an option.
 */
#include "pdfutility/dialogs/PDFSaveOptionPanel.h"

#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/dialogs/DialogButtonRow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

using pdfutilityframework::localizedString;

PDFSaveOptionPanel::PDFSaveOptionPanel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFSaveOptionPanel"));
    auto* grid = new QGridLayout(this);
    m_searchablePDF = new QCheckBox(localizedString("IDS_OPTION_SEARCHABLE"), this);
    grid->addWidget(m_searchablePDF, 0, 0, 1, 3);
    m_languageLabel = new QLabel(localizedString("IDS_OPTION_LANGUAGE"), this);
    grid->addWidget(m_languageLabel, 1, 0);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    m_language->setAccessibleName(localizedString("IDS_LANGUAGE_NAME"));
    m_languageLabel->setBuddy(m_language);
    // Item tags are the OCR language codes of the scan settings.
    const std::pair<int, const char*> languages[] = {
        {0, "English"}, {1, "Fran\u00e7ais"}, {3, "Deutsch"}, {4, "Italiano"}, {5, "Nederlands"},
        {8, "Espa\u00f1ol"}, {10, "Portugu\u00eas"}, {14, "\u65e5\u672c\u8a9e"}, {49, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
        {52, "\u7b80\u4f53\u4e2d\u6587"},
    };
    // The code travels as item data because it differs from the position: Deutsch is item 2 but
    // has code 3. Readers must therefore use findData and currentData, never the index.
    for (const auto& [code, name] : languages)
        m_language->addItem(QString::fromUtf8(name), code);
    grid->addWidget(m_language, 1, 1, 1, 2);
    m_rotate = new QCheckBox(localizedString("IDS_OPTION_ROTATE"), this);
    grid->addWidget(m_rotate, 2, 0, 1, 3);
    m_tiltCorrect = new QCheckBox(localizedString("IDS_OPTION_TILT"), this);
    grid->addWidget(m_tiltCorrect, 3, 0, 1, 3);
    m_compressionModeLabel = new QLabel(localizedString("IDS_OPTION_COMPRESSION"), this);
    grid->addWidget(m_compressionModeLabel, 4, 0);
    m_compressionModeNormal = new QRadioButton(localizedString("IDS_OPTION_COMPRESSION_NORMAL"), this);
    m_compressionModeHigh = new QRadioButton(localizedString("IDS_OPTION_COMPRESSION_HIGH"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_compressionModeNormal);
    group->addButton(m_compressionModeHigh);
    // The group is exclusive, so with this first choice one of the two buttons is checked at any
    // time, and code that reads them finds an answer even if the sheet was never loaded from
    // settings.
    m_compressionModeNormal->setChecked(true);
    grid->addWidget(m_compressionModeNormal, 4, 1);
    grid->addWidget(m_compressionModeHigh, 4, 2);
    const dialogbuttonrow::Buttons buttons = dialogbuttonrow::make(this, localizedString("IDS_OK"));
    m_cancel = buttons.cancel;
    m_ok = buttons.defaultButton;
    grid->addLayout(buttons.row, 5, 0, 1, 3);
}
