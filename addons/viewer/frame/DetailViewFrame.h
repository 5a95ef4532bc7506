// The principal class of the detail viewer plug-in ("kslmqdetailviewcontrol.plugin"): the
// object that GXDetailViewHelper creates for a caller. It validates the caller's settings,
// builds the frame controller and forwards the caller's requests to it.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IDetailViewFrame.h"

#include <memory>

class DetailViewFrameController;
class DetailViewSettings;

class DetailViewFrame : public AddOnView, public IDetailViewFrame {
public:
    DetailViewFrame();
    ~DetailViewFrame() override;

    QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings) override;
    quint32 updateDetailView() override;
    quint32 deleteView() override;
    quint32 deleteCurrentView() override;
    quint32 printCurrentView() override;
    int getSelectedIndex() const override;
    void changeModePersonRegist(bool on) override;
    bool isPersonRegistMode() const override;
    bool canChangeModePersonRegist() const override;
    void unInitialize() override;

    DetailViewFrameController* detailViewFrameController() const { return m_detailViewFrameController.get(); }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const override { return m_detailViewSettings; }
    void setDetailViewSettings(const std::shared_ptr<DetailViewSettings>& settings) { m_detailViewSettings = settings; }

private:
    void releaseController();

    std::unique_ptr<DetailViewFrameController> m_detailViewFrameController;
    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
};
