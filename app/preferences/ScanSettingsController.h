// The scan pane of the preferences: the folder for temporary files, the folder scanned
// images go to, and the application that receives recognised text with its language. A
// chosen folder must have a path of at most 512 bytes and take a test file.
#pragma once

#include "app/preferences/SettingsBaseController.h"

#include <memory>

class LanguageSelectController;
class QLabel;
class QLineEdit;
class QPushButton;
class ScanSettings;

class ScanSettingsController : public SettingsBaseController {
public:
    static constexpr qint32 kPathTooLong = 0x40100008;
    static constexpr qint32 kCannotWrite = 0x4000000c;
    static constexpr int kMaximumPathBytes = 512;

    explicit ScanSettingsController(DiraVudeController& host, QWidget* parent = nullptr);
    ~ScanSettingsController() override;

    void setViewItemElements(const std::shared_ptr<platform::Object>& settings) override;
    std::shared_ptr<platform::Object> viewItemElements() override;

    std::shared_ptr<ScanSettings> defaultSettings() const { return m_defaultSettings; }
    void setDefaultSettings(const std::shared_ptr<ScanSettings>& settings) { m_defaultSettings = settings; }

    // 0x80000000 when the folder may be used; else the message that refuses it.
    static qint32 checkTemporaryFolder(const QString& path);
    // Puts a chosen folder into the field, or refuses it with its message.
    bool takeChosenFolder(QLineEdit* field, const QString& path);
    void browseAppTemporary();
    void browseScanTemporary();
    void setSelectLanguage();
    void defaultsButtonClick() override;

    QLineEdit* appTemporaryPathField() const { return m_appTemporaryPath; }
    QLineEdit* scanTemporaryPathField() const { return m_scanTemporaryPath; }
    QLabel* textApplicationName() const { return m_textApplicationName; }
    QLabel* textApplicationNameItemString() const { return m_textApplicationNameItemString; }
    QPushButton* textApplicationNameButton() const { return m_textApplicationNameButton; }
    QPushButton* languageButton() const { return m_langSetting; }
    LanguageSelectController* langDialog() const { return m_langDialog.get(); }
    qint32 ocrLanguage() const { return m_ocrLanguage; }
    bool ocrCombineText() const { return m_ocrCombineText; }
    QString ocrAppPath() const { return m_ocrAppPath; }

    // The name a desktop entry gives its application; its file name without ".desktop" else.
    static QString applicationDisplayName(const QString& desktopEntry);

private:
    void browseTemporaryFolder(QLineEdit* field);

    QLineEdit* m_appTemporaryPath = nullptr;
    QLineEdit* m_scanTemporaryPath = nullptr;
    QLabel* m_textApplicationName = nullptr;
    QLabel* m_textApplicationNameItemString = nullptr;
    QPushButton* m_textApplicationNameButton = nullptr;
    QPushButton* m_langSetting = nullptr;
    std::unique_ptr<LanguageSelectController> m_langDialog;
    std::shared_ptr<ScanSettings> m_defaultSettings;
    QString m_ocrAppPath;
    bool m_ocrCombineText = false;
    qint32 m_ocrLanguage = 0;
};
