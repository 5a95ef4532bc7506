// The card project's model: photos laid out by their dates through the add-on's work-manager
// plug-in; a proposed work's texts become editable, its slots stay as the theme has them. A
// folded card ("GC_Fold2_Type2") prints two pages on one sheet: pages 2n and 2n+1 make sheet
// n, and a last page without its partner makes no sheet.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class CardPrintDataManager : public EditDataManagerBase {
public:
    static inline const QString kWorkManagerPlugIn = QStringLiteral("kslmqcardprintworkmanager.plugin");
    static inline const QString kFoldedSubCategory = QStringLiteral("GC_Fold2_Type2");

    int category() const override { return 1; }
    // A card has the pages of its design: no page buttons, and no detail settings.
    quint32 actionButtonVisibility() const override { return 0x030; }
    quint32 actionButtonEnalbled() const override { return 0x200; }
    std::unique_ptr<WorkManager> createAddOnWorkManager() override;
    void overwriteEditEnabled(const QString& projectFolder) override;
    bool createWorkInfo(int situation, bool autoLayout) override;
    std::shared_ptr<EditPageManagerBase> createAddOnPageManager() override;
    quint32 previewCount() const override;
    std::shared_ptr<EditPageManagerBase> makePageManagerAtPageNumber(quint32 sheet, int pageState) override;
    // Both pages of a folded card's sheet are shown by its one preview.
    std::optional<quint32> previewIndexOfPage(const QString& pageId) const override;
    // A folded card draws on the second page of the sheet shown.
    void resetDrawTargetToCurrentPage() override;
    // A folded card's flow fills both pages of the sheet shown at once.
    void executeAutoflow(qint32 flowType, bool resetTextBox) override;
    // The photos not placed on another sheet.
    QStringList imageListForAutoflow() const override { return unusedImagesInOtherPage(true); }

    // 1 for a folded card, 0 otherwise; set when the page data are made.
    int pageType() const { return m_pageType; }
    void setPageType(int type) { m_pageType = type; }
    // The half of the sheet on screen whose objects are edited; kept when the sheet is built
    // again after a change.
    void setEditedHalf(quint32 sheet, int half) { m_editedHalf = { sheet, half }; }

private:
    int m_pageType = 0;
    std::pair<quint32, int> m_editedHalf { 0, 0 };
};
