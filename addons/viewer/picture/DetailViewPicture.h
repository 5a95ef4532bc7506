// The concrete viewer of pictures, and of any file that the other viewers cannot show: it
// never fails, showing the decode-failure image for a file that does not decode.
#pragma once

#include "addons/viewer/frame/DetailViewBaseObject.h"

#include <memory>

class DetailViewPictureController;

class DetailViewPicture : public DetailViewBaseObject {
public:
    DetailViewPicture();
    ~DetailViewPicture() override;

    quint32 createView(QWidget* ownerWindow, QWidget** detailView, QWidget** controlView) override;
    void setContextMenu(QMenu* menu) override;
    void changeModePersonRegist(bool on) override;
    bool isPersonRegistMode() override;
    bool canChangeModePersonRegist() override;
    void updateImage() override;

    DetailViewPictureController* detailViewPictureController() const { return m_controller.get(); }

private:
    std::unique_ptr<DetailViewPictureController> m_controller;
};
