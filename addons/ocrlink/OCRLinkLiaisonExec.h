// The "OCRLink" liaison: another view hands over image paths and gets back the text files
// that went to the text application.
#pragma once

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"

#include <memory>

class IDiraVudeInterface;
class OCRLinkController;

class OCRLinkLiaisonExec : public ExecAddOnBase, public IAddOnLiaisonDst {
public:
    OCRLinkLiaisonExec();
    ~OCRLinkLiaisonExec() override;
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    // The text files as a list; null when the text application could not be opened.
    QVariant getLiaisonResult() override;
    bool isLiaisonWithViewChange() override { return false; }
    StatusCode execAddOn(QWidget* ownerWindow) override;

    OCRLinkController* ocrLinkController() const { return m_controller.get(); }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }

private:
    IDiraVudeInterface* m_host = nullptr;
    std::unique_ptr<OCRLinkController> m_controller;
};
