/*
 * Registers the card's preview service and gives it the card's own data manager to build previews
 * from.
 */
#include "addons/cardprint/CardProposalData.h"

#include "addons/cardprint/CardPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardProposalData, ExecAddOnBase)

CardProposalData::~CardProposalData()
{
    // Done here and not left to a base destructor, because newPreviewDataManager no longer
    // resolves to this class once this body has finished.
    cancelAndWait();
}

std::unique_ptr<EditDataManagerBase> CardProposalData::newPreviewDataManager() const
{
    return std::make_unique<CardPrintDataManager>();
}
