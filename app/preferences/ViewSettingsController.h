// The view pane of the preferences: the folders the library manages, image analysis, face
// detection and the precision with which faces are grouped into persons, and two commands
// that maintain the catalog (optimise it, delete what analysis found).
#pragma once

#include "app/preferences/SettingsBaseController.h"

#include "common/ui/MessageWindowWorkerArgument.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class ViewSettings;

class ViewSettingsController : public SettingsBaseController, public IMessageWindowDelegate {
public:
    static constexpr qint32 kChangeMessage = 0x20100004;
    static constexpr qint32 kOptimizeQuestion = 0x20100001;
    static constexpr qint32 kDeleteAnalysisQuestion = 0x40100004;
    // The slider's resolution: tenths of the precision.
    static constexpr int kSliderSteps = 10;

    explicit ViewSettingsController(DiraVudeController& host, QWidget* parent = nullptr);

    void setViewItemElements(const std::shared_ptr<platform::Object>& settings) override;
    std::shared_ptr<platform::Object> viewItemElements() override;

    std::shared_ptr<ViewSettings> defaultSettings() const { return m_defaultSettings; }
    void setDefaultSettings(const std::shared_ptr<ViewSettings>& settings) { m_defaultSettings = settings; }

    // Appends a folder the user chose, unless it is listed already.
    void addFolder(const QString& path);
    void addButtonClick();
    void deleteButtonClick();
    void defaultsButtonClick() override;
    void registerAnalysisInformationToDBButtonClick();
    void useFaceDetectionButtonClick();
    void tableViewSelectionDidChange();
    void executeOptimizationButtonClick();
    void deleteAnalysisInformationButtonClick();
    // The maintenance work, on the progress window's worker thread.
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    QStringList rowFolders() const;
    QListWidget* folderListTableView() const { return m_folderList; }
    QCheckBox* registerAnalysisBox() const { return m_registerAnalysis; }
    QCheckBox* useFaceDetectionBox() const { return m_useFaceDetection; }
    QSlider* groupingPrecisionSlider() const { return m_slider; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    bool isDisplayChangeMessage() const { return m_isDisplayChangeMessage; }
    double personGroupingPrecisionV1() const { return m_personGroupingPrecisionV1; }

private:
    void setRows(const QStringList& folders);
    void setSliderEnabled(bool enabled);
    void showChangeMessage();
    void runMaintenance(const char* command);
    double sliderValue() const;
    void setSliderValue(double precision);

    QListWidget* m_folderList = nullptr;
    QCheckBox* m_registerAnalysis = nullptr;
    QCheckBox* m_useFaceDetection = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_groupingPrecisionText = nullptr;
    QLabel* m_precisionLooseText = nullptr;
    QLabel* m_precisionStrictText = nullptr;
    QPushButton* m_deleteButton = nullptr;
    std::shared_ptr<ViewSettings> m_defaultSettings;
    bool m_isDisplayChangeMessage = false;
    double m_personGroupingPrecisionV1 = 0;
    double m_minimum = 0;
    double m_maximum = 10;
};
