// What the work creation asks of the print add-ons: finishing a calendar work and rendering
// a work's preview. Work types: 0 collage, 1 card, 2 calendar.
#pragma once

#include <QVariantList>

class ProposalWorkDelegate {
public:
    virtual ~ProposalWorkDelegate() = default;
    // True when the work was finished (types other than calendar need nothing).
    virtual bool completeWorkData(int workType, const QVariantList& paramList) = 0;
    // True when the preview file was written.
    virtual bool createWorkPreviewImage(int workType, const QVariantList& paramList) = 0;
};
