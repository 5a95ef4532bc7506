// The views and the list state of one detail viewer: the viewer area (the concrete viewer's
// detail view between the large previous and next buttons) and the control strip (the
// concrete viewer's controls, the caller's buttons, the print button). It shows the file at
// `selectedIndex` of the caller's path list, steps through the list, drops the shown path,
// prints the shown file, and counts a file as browsed in the catalog once it has stayed on
// screen for 10 seconds.
//
// It owns the concrete viewer (through its factory) and its own two views; a caller that
// took the views into its windows gets them deleted with the controller.
#pragma once

#include <QWidget>
#include <QTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "platform/core/NotificationCenter.h"

class DetailViewFactory;
class DetailViewSettings;
class GXHUDButton;
class PlaceHolderView;

class DetailViewFrameController : public QObject {
    Q_OBJECT
public:
    static constexpr int kBrowseCountDelayMs = 10000;

    explicit DetailViewFrameController(const std::shared_ptr<DetailViewSettings>& settings);
    ~DetailViewFrameController() override;

    QWidget* view() const { return m_view; }
    QWidget* oControlView() const { return m_controlView; }
    PlaceHolderView* oPlaceViewerView() const { return m_placeViewerView; }
    PlaceHolderView* oPlaceButtonView() const { return m_placeButtonView; }
    PlaceHolderView* oPlaceControlView() const { return m_placeControlView; }
    DetailViewFactory* detailViewFactory() const { return m_detailViewFactory.get(); }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const { return m_detailViewSettings; }
    QString displayFilePath() const { return m_displayFilePath; }

    quint32 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(quint32 index) { m_selectedIndex = index; }

    // Builds the viewer for the file at `selectedIndex`.
    void create();
    // The settings' index (already checked) becomes the controller's: another file is built
    // anew, the same file re-read.
    void updateDetailView();
    void deleteCurrentView();
    // True when the print dialog reported that the file was printed.
    bool printCurrentView();
    void next();
    void previous();

    bool canChangeModePersonRegist() const;
    // Turning the mode on for a picture the catalog does not hold shows why no face can be
    // named on it (whyNoFaceCanBeNamed) and leaves it off.
    void changeModePersonRegist(bool on);
    QString whyNoFaceCanBeNamed() const;
    bool isPersonRegistMode() const;

private:
    void buildViews();
    void layoutViewerArea();
    void callNext();
    void callPrevious();
    void execContextMenu(int tag);
    void stopTimer();
    void incrementBrowseCount(const QString& path);
    void updateCallerManagementInfo();
    void updateNavigationButtons();

    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    std::unique_ptr<DetailViewFactory> m_detailViewFactory;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_controlView;
    PlaceHolderView* m_placeViewerView = nullptr;
    PlaceHolderView* m_placeButtonView = nullptr;
    PlaceHolderView* m_placeActionButtonView = nullptr;
    PlaceHolderView* m_placeControlView = nullptr;
    GXHUDButton* m_nextButton = nullptr;
    GXHUDButton* m_previousButton = nullptr;
    GXHUDButton* m_printButton = nullptr;
    quint32 m_selectedIndex = 0;
    QString m_displayFilePath;
    QPointer<QTimer> m_timer;
    std::vector<platform::ObserverId> m_observers;
};
