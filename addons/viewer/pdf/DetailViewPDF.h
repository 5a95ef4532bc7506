// The concrete viewer of PDF files. A file that the page library cannot open, or one without
// pages, is refused (0), and the frame shows it with the picture viewer instead.
#pragma once

#include "addons/viewer/frame/DetailViewBaseObject.h"

#include <memory>

class DetailViewPDFController;

class DetailViewPDF : public DetailViewBaseObject {
public:
    DetailViewPDF();
    ~DetailViewPDF() override;

    quint32 createView(QWidget* ownerWindow, QWidget** detailView, QWidget** controlView) override;
    void setContextMenu(QMenu* menu) override;

    DetailViewPDFController* detailViewPDFController() const { return m_controller.get(); }

private:
    std::unique_ptr<DetailViewPDFController> m_controller;
};
