/*
 * Shows one ScanSettings object in the pane and builds a new one from what the pane holds. The two
 * folders live in their line edits, while the text application's path, language and combine flag
 * live in members because no control holds them in full. Folders picked by the user pass a check
 * before they reach a field; folders that come from settings are shown as they are. Edits stay in
 * the pane until viewItemElements collects them.
 */
#include "app/preferences/ScanSettingsController.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/preferences/LanguageSelectController.h"

#include "common/settings/ScanSettings.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>

#include <typeinfo>

namespace {

constexpr const char* kWriteTestFile = ".lmqwrtck";

} // namespace

ScanSettingsController::ScanSettingsController(DiraVudeController& host, QWidget* parent)
    : SettingsBaseController(host, parent)
    , m_langDialog(std::make_unique<LanguageSelectController>(host))
{
    setObjectName(QStringLiteral("ScanSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* grid = new QGridLayout;
    m_appTemporaryPath = new QLineEdit(this);
    m_appTemporaryPath->setObjectName(QStringLiteral("oAppTemporaryPath"));
    // Read-only, so the user can change a path only through the folder chooser and its check, not
    // by typing.
    m_appTemporaryPath->setReadOnly(true);
    auto* browseTemporary = new QPushButton(HostBundle::text("Preference_Choose"), this);
    browseTemporary->setObjectName(QStringLiteral("browseAppTemporary"));
    m_scanTemporaryPath = new QLineEdit(this);
    m_scanTemporaryPath->setObjectName(QStringLiteral("oScanTemporaryPath"));
    m_scanTemporaryPath->setReadOnly(true);
    auto* browseScan = new QPushButton(HostBundle::text("Preference_Choose"), this);
    browseScan->setObjectName(QStringLiteral("browseScanTemporary"));
    // Each path is read with its label.
    auto* temporaryLabel = new QLabel(HostBundle::text("Preference_TemporaryFolder"), this);
    temporaryLabel->setBuddy(m_appTemporaryPath);
    m_appTemporaryPath->setAccessibleName(temporaryLabel->text().remove(QLatin1Char(':')).trimmed());
    auto* scanLabel = new QLabel(HostBundle::text("Preference_ScanFolder"), this);
    scanLabel->setBuddy(m_scanTemporaryPath);
    m_scanTemporaryPath->setAccessibleName(scanLabel->text().remove(QLatin1Char(':')).trimmed());
    grid->addWidget(temporaryLabel, 0, 0);
    grid->addWidget(m_appTemporaryPath, 0, 1);
    grid->addWidget(browseTemporary, 0, 2);
    grid->addWidget(scanLabel, 1, 0);
    grid->addWidget(m_scanTemporaryPath, 1, 1);
    grid->addWidget(browseScan, 1, 2);
    m_textApplicationNameItemString = new QLabel(HostBundle::text("Preference_TextApplication"), this);
    m_textApplicationName = new QLabel(this);
    m_textApplicationName->setObjectName(QStringLiteral("oTextApplicationName"));
    m_textApplicationNameButton = new QPushButton(HostBundle::text("Preference_TextApplicationShow"), this);
    m_textApplicationNameButton->setObjectName(QStringLiteral("oTextApplicationNameButton"));
    grid->addWidget(m_textApplicationNameItemString, 2, 0);
    grid->addWidget(m_textApplicationName, 2, 1);
    grid->addWidget(m_textApplicationNameButton, 2, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* language = new QHBoxLayout;
    m_langSetting = new QPushButton(HostBundle::text("Preference_LanguageButton"), this);
    m_langSetting->setObjectName(QStringLiteral("oLangSetting"));
    language->addWidget(m_langSetting);
    language->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(language);
    addDefaultsButtonRow(layout);

    QObject::connect(browseTemporary, &QPushButton::clicked, this, [this] { browseAppTemporary(); });
    QObject::connect(browseScan, &QPushButton::clicked, this, [this] { browseScanTemporary(); });
    QObject::connect(m_langSetting, &QPushButton::clicked, this, [this] { setSelectLanguage(); });
}

// Defined here, where LanguageSelectController is a complete type, because the unique_ptr to it
// has to delete it.
ScanSettingsController::~ScanSettingsController() = default;

// Takes the first line starting with Name= inside the [Desktop Entry] group. Translated entries
// such as Name[de]= do not match, and neither does a Name= line in another group, for example that
// of a desktop action. A file that cannot be opened or has no such line falls through to the file
// name.
QString ScanSettingsController::applicationDisplayName(const QString& desktopEntry)
{
    QFile file(desktopEntry);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool inEntry = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Each group header switches the flag on or off, so leaving the main group also ends
            // the search for its name.
            if (line.startsWith(QLatin1Char('[')))
                inEntry = line == QLatin1String("[Desktop Entry]");
            else if (inEntry && line.startsWith(QLatin1String("Name=")))
                return line.mid(5);
        }
    }
    // For example /usr/share/applications/editor.desktop gives editor, the suffix being 8
    // characters long.
    QString name = QFileInfo(desktopEntry).fileName();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

void ScanSettingsController::setViewItemElements(const std::shared_ptr<platform::Object>& object)
{
    const auto settings = std::dynamic_pointer_cast<ScanSettings>(object);
    // Accepts exactly ScanSettings. Null, another type or a derived class leaves the whole pane as
    // it was.
    if (!settings || typeid(*settings) != typeid(ScanSettings))
        return;
    m_appTemporaryPath->setText(settings->displayAppTemporaryPath());
    // Shown only: the first scan saved there makes the folder.
    m_scanTemporaryPath->setText(settings->scanTemporaryPath());
    // The path is cleared first so that settings without an application do not keep the previous
    // one. The language and the combine flag are replaced only along with a path; otherwise they
    // keep their earlier values, and viewItemElements hands those back.
    m_ocrAppPath.clear();
    if (!settings->ocrAppPath().isEmpty()) {
        m_ocrAppPath = settings->ocrAppPath();
        m_ocrLanguage = settings->ocrLanguage();
        m_ocrCombineText = settings->ocrCombineText();
    }
    // The caption and button are hidden when no application is set, and the name label is emptied.
    const bool hasApplication = !m_ocrAppPath.isEmpty();
    m_textApplicationNameItemString->setVisible(hasApplication);
    m_textApplicationNameButton->setVisible(hasApplication);
    m_textApplicationName->setText(hasApplication ? applicationDisplayName(m_ocrAppPath) : QString());
}

std::shared_ptr<platform::Object> ScanSettingsController::viewItemElements()
{
    auto settings = std::make_shared<ScanSettings>();
    settings->setDisplayAppTemporaryPath(m_appTemporaryPath->text());
    settings->setScanTemporaryPath(m_scanTemporaryPath->text());
    settings->setOcrAppPath(m_ocrAppPath);
    settings->setOcrCombineText(m_ocrCombineText);
    settings->setOcrLanguage(m_ocrLanguage);
    return settings;
}

// Runs the cheap length test first, then the permission query, and last a real write, since
// permission bits alone do not prove that a file can be created, for example on a full disk.
qint32 ScanSettingsController::checkTemporaryFolder(const QString& path)
{
    // The limit counts UTF-8 bytes, not characters: 512 bytes pass and 513 are refused, so 200
    // characters of three bytes each are already too long.
    if (path.toUtf8().size() > kMaximumPathBytes)
        return kPathTooLong;
    if (!FileUtility::hasPermission(path, 2))
        return kCannotWrite;
    const QString probe = QDir(path).filePath(QLatin1String(kWriteTestFile));
    // QSaveFile writes to a temporary file and commit renames it to the final name, so success
    // shows that the folder allows both creating and renaming.
    QSaveFile test(probe);
    if (!test.open(QIODevice::WriteOnly) || !test.commit())
        return kCannotWrite;
    // Only a successful commit leaves the test file behind, so this is the one path that has to
    // remove it.
    QFile::remove(probe);
    return MessageUtility::kNoMessage;
}

bool ScanSettingsController::takeChosenFolder(QLineEdit* field, const QString& path)
{
    // A refused folder leaves the field's old path in place; the message is shown and the chooser
    // is not opened again.
    const qint32 refusal = checkTemporaryFolder(path);
    if (refusal != MessageUtility::kNoMessage) {
        showMessageWithID(refusal);
        return false;
    }
    field->setText(path);
    return true;
}

void ScanSettingsController::browseTemporaryFolder(QLineEdit* field)
{
    // The chooser starts in the folder now in the field, or in the home folder when the field is
    // empty. An empty result changes nothing.
    const QString chosen = DialogLook::chooseFolder(preferenceDialogWindowHandle(), QString(),
                                                    field->text().isEmpty() ? QDir::homePath() : field->text(),
                                                    QStringLiteral("browseFolderPanel"));
    if (!chosen.isEmpty())
        takeChosenFolder(field, chosen);
}

void ScanSettingsController::browseAppTemporary()
{
    browseTemporaryFolder(m_appTemporaryPath);
}

void ScanSettingsController::browseScanTemporary()
{
    browseTemporaryFolder(m_scanTemporaryPath);
}

void ScanSettingsController::setSelectLanguage()
{
    // The dialog starts from the pane's current values, and they are replaced only when it returns
    // 1.
    if (m_langDialog->runModalDialog(preferenceDialogWindowHandle(), m_ocrLanguage, m_ocrCombineText) == 1) {
        m_ocrLanguage = m_langDialog->ocrLanguage();
        m_ocrCombineText = m_langDialog->ocrCombine();
    }
}

void ScanSettingsController::defaultsButtonClick()
{
    // Goes through the base class back to setViewItemElements, so unset defaults change nothing,
    // and defaults without an application path remove the current one.
    revertDefaultSettings(m_defaultSettings);
}
