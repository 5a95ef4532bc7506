// Removes the selected pages and keeps them whole until the command is dropped; the undo puts
// them back where they stood, except pages whose file has gone meanwhile.
#pragma once

#include "addons/pdfedit/PDFCommand.h"

class PageRemoveCommand : public PDFCommand {
public:
    void execute(GXCollectionView* list) override;
    void undo() override;

    const GXObjectList& thumbnailInfoArray() const { return m_thumbnailInfoArray; }

private:
    GXObjectList m_thumbnailInfoArray;
};
