#include "pdfutility/dialogs/PDFSaveWindow.h"

#include "common/ui/IGXSaveFileNameTextField.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/dialogs/DialogButtonRow.h"
#include "pdfutility/save/PDFSaveJob.h"
#include "platform/core/ClassRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using pdfutilityframework::localizedString;

namespace {

class FileKindPopUp : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> willPopUp;
    void showPopup() override
    {
        if (willPopUp)
            willPopUp();
        QComboBox::showPopup();
    }
};

} // namespace

void PDFSaveWindow::setFileKindWillPopUp(std::function<void()> handler)
{
    static_cast<FileKindPopUp*>(m_fileKind)->willPopUp = std::move(handler);
}

PDFSaveWindow::PDFSaveWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(localizedString("IDS_SAVE_WINDOW_TITLE"));
    setObjectName(QStringLiteral("PDFSaveWindow"));
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(localizedString("IDS_SAVE_FOLDER"), this), 0, 0);
    m_directoryPath = new QLineEdit(this);
    m_directoryPath->setReadOnly(true);
    m_directoryPath->setMinimumWidth(380);
    grid->addWidget(m_directoryPath, 0, 1);
    m_browseButton = new QPushButton(localizedString("IDS_SAVE_BROWSE"), this);
    grid->addWidget(m_browseButton, 0, 2);

    grid->addWidget(new QLabel(localizedString("IDS_SAVE_NAME"), this), 1, 0);
    // The name field is the control library's, found by its class name as the window is
    // built; the library must be loaded in the process.
    std::unique_ptr<platform::Object> made =
        platform::ClassRegistry::create(QString::fromLatin1(IGXSaveFileNameTextField::kClassName));
    if (auto* field = dynamic_cast<IGXSaveFileNameTextField*>(made.get())) {
        m_fileName = field;
        m_fileNameEdit = field->lineEdit();
        made.release(); // now owned by the window through its widget tree
        m_fileNameEdit->setParent(this);
    } else {
        qWarning("PDFSaveWindow: the control library is not loaded; the name field reports no edits");
        m_fileNameEdit = new QLineEdit(this);
    }
    m_fileNameEdit->setObjectName(QStringLiteral("fileName"));
    grid->addWidget(m_fileNameEdit, 1, 1, 1, 2);

    grid->addWidget(new QLabel(localizedString("IDS_SAVE_KIND"), this), 2, 0);
    m_fileKind = new FileKindPopUp(this);
    const std::pair<int, const char*> kinds[] = {
        {kFileKindJPEG, "IDS_KIND_JPEG"},          {kFileKindTIFF, "IDS_KIND_TIFF"},
        {kFileKindPNG, "IDS_KIND_PNG"},            {kFileKindPDFPerPage, "IDS_KIND_PDF_PER_PAGE"},
        {kFileKindPDFAdd, "IDS_KIND_PDF_ADD"},     {kFileKindPDFAll, "IDS_KIND_PDF_ALL"},
        {kFileKindOriginal, "IDS_KIND_ORIGINAL"},
    };
    for (const auto& [tag, key] : kinds)
        m_fileKind->addItem(localizedString(key), tag);
    grid->addWidget(m_fileKind, 2, 1);
    m_fileKindSetting = new QPushButton(localizedString("IDS_SAVE_SETTINGS"), this);
    grid->addWidget(m_fileKindSetting, 2, 2);

    m_todayDir = new QCheckBox(localizedString("IDS_SAVE_TODAY_DIR"), this);
    grid->addWidget(m_todayDir, 3, 1, 1, 2);

    const dialogbuttonrow::Buttons buttons = dialogbuttonrow::make(this, localizedString("IDS_SAVE_BUTTON"));
    m_cancelButton = buttons.cancel;
    m_saveButton = buttons.defaultButton;
    grid->addLayout(buttons.row, 4, 0, 1, 3);
}
