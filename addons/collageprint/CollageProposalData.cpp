/*
 * Registers the proposal exec and gives each preview a new collage data manager.
 */
#include "addons/collageprint/CollageProposalData.h"

#include "addons/collageprint/CollagePrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollageProposalData, ExecAddOnBase)

CollageProposalData::~CollageProposalData()
{
    // Belongs in this destructor: the base destructor could no longer reach this class's
    // newPreviewDataManager.
    cancelAndWait();
}

std::unique_ptr<EditDataManagerBase> CollageProposalData::newPreviewDataManager() const
{
    return std::make_unique<CollagePrintDataManager>();
}
