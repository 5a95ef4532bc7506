// One text recognition run: checks the images, recognises them one at a time through the
// capture engine into text files of the working folder, and opens those files in the text
// application (of the preferences, or one found or chosen), combined into one file or one file per image.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class IDiraVudeInterface;
class QWidget;
class ScanSettings;

class OCRLinkController : public IMessageWindowDelegate {
public:
    static constexpr int kMaxCombinedImages = 99;
    static constexpr int kMaxSeparateImages = 10;
    static constexpr int kMaxPixels = 10500;
    static constexpr int kMinResolution = 75;
    static constexpr int kMaxResolution = 600;

    OCRLinkController();
    ~OCRLinkController() override;

    // The run started from the library or a liaison, on the main thread.
    void execOCR();
    // The run started by a launch option, on the option's thread; `canceled` is its cancel flag.
    void execOptionOCR(const std::function<bool()>& canceled);
    void separateOCR();
    void execOptionOCRWork(const std::function<bool()>& canceled);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    bool execSimpleOCR(const QString& imagePath, const QString& dstPath);
    void launchOCRApplication(const QStringList& files);
    bool checkImageFiles(const QStringList& paths, QStringList* outValidPaths);
    std::shared_ptr<ScanSettings> scanSettings() const;

    // The user's working folder of this add-on; emptied when the add-on starts.
    static QString workingFolderPath();

    QString ocrTempFolderPath() const { return m_ocrTempFolderPath; }
    QStringList imagePathArray() const { return m_imagePathArray; }
    void setImagePathArray(const QStringList& paths) { m_imagePathArray = paths; }
    // Null once a launch of the text application failed.
    QStringList resultOCRPathArray() const { return m_resultOCRPathArray; }
    bool hasResult() const { return m_hasResult; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    QWidget* parentWindow() const { return m_parentWindow; }
    void setParentWindow(QWidget* window) { m_parentWindow = window; }
    bool isOptionExec() const { return m_isOptionExec; }
    void setIsOptionExec(bool value) { m_isOptionExec = value; }

private:
    bool prepareRun();
    // The combined recognition; `progress` is null for option runs.
    void combinedOCR(MessageWindowController* progress, const std::function<bool()>& canceled);
    void showMessage(const QString& text, int iconType) const;
    // The program that opens the text (see OCRTextApplication); empty when there is none,
    // or when the user declined to choose one (`cancelled`).
    QString textApplication(bool* cancelled) const;
    QString addOnDataRoot() const;

    IDiraVudeInterface* m_host = nullptr;
    QWidget* m_parentWindow = nullptr;
    QString m_ocrTempFolderPath;
    QStringList m_imagePathArray;
    QStringList m_resultOCRPathArray;
    bool m_hasResult = false;
    bool m_isOptionExec = false;
    std::shared_ptr<ScanSettings> m_settings;
};
