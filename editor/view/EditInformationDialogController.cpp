/*
 * Builds the dialog once in the constructor, then fills and runs it per kind of information. The
 * caller sets the kind with setInfoType and calls showWindow, which reads the shared settings, may
 * return without showing anything, and stores the check box after the modal run. The OK button
 * ends that run through okButtonAction.
 */
#include "editor/view/EditInformationDialogController.h"

#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 170;

} // namespace

EditInformationDialogController::EditInformationDialogController(EditViewBase* editView)
{
    // This has to precede the first localized() call below, or the title and buttons would take
    // their texts from the framework table even when the add-on has its own.
    if (editView && editView->printMain())
        m_resourceSelector = editView->printMain()->resSelector();

    // Each widget gets the dialog as its parent, directly or through a layout, so the raw member
    // pointers are valid only as long as the dialog handed to setWindow at the end.
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("EditInformationDialog"));
    // A title a screen reader can name the dialog by (an add-on may give its own).
    dialog->setWindowTitle(localized(QStringLiteral("EditInformationTitle")));
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->resize(kWidth, kHeight);

    m_imageView = new QLabel(dialog.get());
    const QIcon icon = QApplication::windowIcon();
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(64, 64);
    if (!pixmap.isNull())
        m_imageView->setPixmap(pixmap);
    else
        m_imageView->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    m_imageView->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_information = new QLabel(dialog.get());
    m_information->setWordWrap(true);
    m_information->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Plain text keeps Qt from reading markup into a message that happens to contain angle
    // brackets.
    m_information->setTextFormat(Qt::PlainText);

    m_checkBox = new QCheckBox(localized(QStringLiteral("DoNotShowAgain")), dialog.get());
    m_okButton = new QPushButton(localized(QStringLiteral("CommonEdit_00110")), dialog.get());
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_okButton->setMinimumWidth(90);
    QObject::connect(m_okButton, &QPushButton::clicked, [this] { okButtonAction(); });

    auto* text = new QVBoxLayout;
    text->addWidget(m_information, 1);
    text->addWidget(m_checkBox);
    auto* top = new QHBoxLayout;
    top->addWidget(m_imageView, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto* root = new QVBoxLayout(dialog.get());
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(14);
    root->addLayout(top, 1);
    root->addLayout(buttons);
    setWindow(std::move(dialog));
}

EditInformationDialogController::~EditInformationDialogController() = default;

QString EditInformationDialogController::keyOfInfoType(qint32 infoType)
{
    // Each string serves twice, as the key of the message text and as the entry in the settings
    // file. Renaming one would also forget the choices users have stored under it.
    switch (infoType) {
    case kOnlyMovieAndPDF:
        return QStringLiteral("OnlyMovieAndPDF");
    case kExcludeMovieAndPDF:
        return QStringLiteral("ExcludeMovieAndPDF");
    case kNotExistSrcImage:
        return QStringLiteral("NotExistSrcImage");
    case kCannotInsertImage:
        return QStringLiteral("CannotInsertImage");
    default:
        return {};
    }
}

QString EditInformationDialogController::localized(const QString& key) const
{
    return m_resourceSelector ? m_resourceSelector->loadLocalizedString(key)
                              : ResourceSelector::frameworkLocalizedString(key);
}

void EditInformationDialogController::setInfoType(qint32 infoType)
{
    m_infoType = infoType;
    const QString key = keyOfInfoType(infoType);
    m_information->setText(key.isEmpty() ? QString() : localized(key));
}

void EditInformationDialogController::showWindow()
{
    const QString key = keyOfInfoType(m_infoType);
    const QString path = ProjectFileManager::pathCommonXWorkshopXWorkshopSettingsFile();
    // The kind starts at -1, which has no key, so nothing is shown until setInfoType has been
    // given a known kind.
    if (key.isEmpty() || path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The whole dictionary is read and later written back with one entry changed, which keeps the
    // entries of the other kinds. An unreadable file counts as empty.
    QVariantMap settings = platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
    if (settings.value(key).toBool())
        return;
    if (m_infoType == kNotExistSrcImage)
        window()->resize(window()->width(), kNotExistSrcImageHeight);
    ModalWindowController::showWindow();
    // The check box is read after the modal run, when it holds the user's answer. An unchecked box
    // is stored as false, which lets the kind show again.
    settings.insert(key, m_checkBox->isChecked());
    // A failed write loses only the choice.
    platform::PropertyList::writeFile(path, settings);
}

void EditInformationDialogController::okButtonAction()
{
    stopModalWithCode(1);
}
