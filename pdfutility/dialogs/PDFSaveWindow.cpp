/*
 * Lays out the save window row by row on a grid and gives its controls the object and accessible
 * names they are found by. The file kinds carry their tags as item data, and the name field comes
 * from the class registry, with a plain line edit in its place when the class is not there. The
 * controller connects the signals, supplies the notice text, and switches the busy row on and off
 * through showChecking.
 */
#include "pdfutility/dialogs/PDFSaveWindow.h"

#include "common/ui/IGXSaveFileNameTextField.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/dialogs/DialogButtonRow.h"
#include "pdfutility/save/PDFSaveJob.h"
#include "platform/core/ClassRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using pdfutilityframework::localizedString;

namespace {

// A combo box that calls a handler before its list opens. QComboBox reports a choice only after
// the current index has changed, so this is the moment at which the old index can still be read.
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
    // The cast is unchecked: m_fileKind must stay a FileKindPopUp, as the constructor makes it. A
    // new handler replaces the earlier one.
    static_cast<FileKindPopUp*>(m_fileKind)->willPopUp = std::move(handler);
}

PDFSaveWindow::PDFSaveWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(localizedString("IDS_SAVE_WINDOW_TITLE"));
    setObjectName(QStringLiteral("PDFSaveWindow"));
    auto* grid = new QGridLayout(this);

    auto* folderLabel = new QLabel(localizedString("IDS_SAVE_FOLDER"), this);
    grid->addWidget(folderLabel, 0, 0);
    m_directoryPath = new QLineEdit(this);
    m_directoryPath->setObjectName(QStringLiteral("directoryPath"));
    m_directoryPath->setAccessibleName(localizedString("IDS_SAVE_FOLDER_NAME"));
    folderLabel->setBuddy(m_directoryPath);
    // Read-only, so the shown folder changes through code alone and not by typing an unchecked
    // path.
    m_directoryPath->setReadOnly(true);
    m_directoryPath->setMinimumWidth(380);
    grid->addWidget(m_directoryPath, 0, 1);
    m_browseButton = new QPushButton(localizedString("IDS_SAVE_BROWSE"), this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setAccessibleName(localizedString("IDS_SAVE_BROWSE_NAME"));
    grid->addWidget(m_browseButton, 0, 2);

    auto* nameLabel = new QLabel(localizedString("IDS_SAVE_NAME"), this);
    grid->addWidget(nameLabel, 1, 0);
    // The name field is the control library's, found by its class name as the window is
    // built; the library must be loaded in the process.
    std::unique_ptr<platform::Object> made =
        platform::ClassRegistry::create(QString::fromLatin1(IGXSaveFileNameTextField::kClassName));
    // An unregistered class or one of another type fails the cast. m_fileName then stays null,
    // which tells the controller to listen to the plain line edit instead, while m_fileNameEdit is
    // set in both cases.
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
    m_fileNameEdit->setAccessibleName(localizedString("IDS_SAVE_NAME_NAME"));
    nameLabel->setBuddy(m_fileNameEdit);
    grid->addWidget(m_fileNameEdit, 1, 1, 1, 2);

    auto* kindLabel = new QLabel(localizedString("IDS_SAVE_KIND"), this);
    grid->addWidget(kindLabel, 2, 0);
    m_fileKind = new FileKindPopUp(this);
    m_fileKind->setObjectName(QStringLiteral("fileKind"));
    m_fileKind->setAccessibleName(localizedString("IDS_SAVE_KIND_NAME"));
    kindLabel->setBuddy(m_fileKind);
    const std::pair<int, const char*> kinds[] = {
        {kFileKindJPEG, "IDS_KIND_JPEG"},          {kFileKindTIFF, "IDS_KIND_TIFF"},
        {kFileKindPNG, "IDS_KIND_PNG"},            {kFileKindPDFPerPage, "IDS_KIND_PDF_PER_PAGE"},
        {kFileKindPDFAdd, "IDS_KIND_PDF_ADD"},     {kFileKindPDFAll, "IDS_KIND_PDF_ALL"},
        {kFileKindOriginal, "IDS_KIND_ORIGINAL"},
    };
    // The tag is stored with the item because positions shift when the controller removes kinds;
    // look a kind up with findData, not by its place in this table.
    for (const auto& [tag, key] : kinds)
        m_fileKind->addItem(localizedString(key), tag);
    grid->addWidget(m_fileKind, 2, 1);
    m_fileKindSetting = new QPushButton(localizedString("IDS_SAVE_SETTINGS"), this);
    m_fileKindSetting->setObjectName(QStringLiteral("fileKindSetting"));
    m_fileKindSetting->setAccessibleName(localizedString("IDS_SAVE_SETTINGS_NAME"));
    grid->addWidget(m_fileKindSetting, 2, 2);

    m_todayDir = new QCheckBox(localizedString("IDS_SAVE_TODAY_DIR"), this);
    m_todayDir->setObjectName(QStringLiteral("todayDir"));
    grid->addWidget(m_todayDir, 3, 1, 1, 2);

    m_contentNotice = new QLabel(this);
    m_contentNotice->setObjectName(QStringLiteral("contentNotice"));
    m_contentNotice->setAccessibleName(localizedString("IDS_SAVE_NOTICE_NAME"));
    m_contentNotice->setWordWrap(true);
    // Plain text keeps characters such as < in a translated notice from being read as markup.
    m_contentNotice->setTextFormat(Qt::PlainText);
    m_contentNotice->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Read aloud and reachable by Tab, not editable; after the flags, which set a label's policy.
    m_contentNotice->setFocusPolicy(Qt::StrongFocus);
    m_contentNotice->hide();
    grid->addWidget(m_contentNotice, 4, 1, 1, 2);

    auto* checking = new QHBoxLayout;
    m_checkingBar = new QProgressBar(this);
    m_checkingBar->setObjectName(QStringLiteral("checkingBar"));
    m_checkingBar->setAccessibleName(localizedString("IDS_SAVE_CHECKING"));
    m_checkingBar->setRange(0, 0); // busy: the length of the work is not known
    m_checkingBar->setTextVisible(false);
    m_checkingBar->setMaximumWidth(120);
    m_checkingLabel = new QLabel(localizedString("IDS_SAVE_CHECKING"), this);
    m_checkingLabel->setObjectName(QStringLiteral("checkingLabel"));
    checking->addWidget(m_checkingBar);
    checking->addWidget(m_checkingLabel, 1);
    grid->addLayout(checking, 5, 1, 1, 2);
    // The busy row starts hidden; the controller shows it only while there are pictures to look
    // at.
    showChecking(false);

    const dialogbuttonrow::Buttons buttons = dialogbuttonrow::make(this, localizedString("IDS_SAVE_BUTTON"));
    m_cancelButton = buttons.cancel;
    m_saveButton = buttons.defaultButton;
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    grid->addLayout(buttons.row, 6, 0, 1, 3);
}

// Bar and label change together, so the sign is never half shown.
void PDFSaveWindow::showChecking(bool checking)
{
    m_checkingBar->setVisible(checking);
    m_checkingLabel->setVisible(checking);
}
