// The collage add-on's service to the proposal add-on: "Collage_PreviewImage" writes a PNG of a
// proposed collage work's first page.
#pragma once

#include "editor/main/ProposalPreviewExec.h"

class CollageProposalData : public ProposalPreviewExec {
public:
    static inline const QString kPreviewAction = QStringLiteral("Collage_PreviewImage");

    ~CollageProposalData() override;

    QString previewAction() const override { return kPreviewAction; }

protected:
    // The add-on's data manager with its work-manager plug-in; tests give their own.
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override;
};
