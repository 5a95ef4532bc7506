// The PDF edit view entered through the liaison "PDFEdit": another add-on hands over paths to
// open as pages and receives the paths of the PDFs saved from them when the user leaves.
#pragma once

#include "addons/pdfedit/PDFEditView.h"

#include "common/contract/IAddOnLiaisonDst.h"

#include <QVariant>

class PDFEditLiaisonExec : public PDFEditView, public IAddOnLiaisonDst {
public:
    ~PDFEditLiaisonExec() override;

    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    // The saved paths travel with the end of the liaison instead.
    QVariant getLiaisonResult() override { return {}; }
    void notifyEnd();

    QVariant resultParam() const { return m_resultParam; }
    void setResultParam(const QVariant& result) { m_resultParam = result; }
    platform::Object* liaisonSrcDelegate() const { return m_liaisonSrcDelegate; }

private:
    platform::Object* m_liaisonSrcDelegate = nullptr;
    QVariant m_resultParam;
};
