// The card add-on's service to the proposal add-on: "Card_PreviewImage" writes a PNG of a
// proposed card work's first page.
#pragma once

#include "editor/main/ProposalPreviewExec.h"

class CardProposalData : public ProposalPreviewExec {
public:
    static inline const QString kPreviewAction = QStringLiteral("Card_PreviewImage");

    ~CardProposalData() override;

    QString previewAction() const override { return kPreviewAction; }

protected:
    // The add-on's data manager with its work-manager plug-in; tests give their own.
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override;
};
