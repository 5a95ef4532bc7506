// Text recognition of the images selected in the library; the run ends before execAddOn()
// returns.
#pragma once

#include "common/contract/ExecAddOnBase.h"

#include <memory>

class IDiraVudeInterface;
class OCRLinkController;

class OCRLinkView : public ExecAddOnBase {
public:
    OCRLinkView();
    // Defined in the .cpp, where OCRLinkController is a complete type; the unique_ptr member needs
    // that to delete it.
    ~OCRLinkView() override;
    void initialize() override;
    void unInitialize() override;
    StatusCode setDataSource(const QVariantList& dataSource) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode execAddOn(QWidget* ownerWindow) override;

    OCRLinkController* ocrLinkController() const { return m_controller.get(); }
    // Call this before setDataSource(), which passes the host on to the controller.
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }

private:
    // Not owned: this class only keeps the pointer and hands it on.
    IDiraVudeInterface* m_host = nullptr;
    std::unique_ptr<OCRLinkController> m_controller;
};
