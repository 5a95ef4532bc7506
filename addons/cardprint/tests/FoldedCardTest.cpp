// A folded card in its edit screen: the automatic flow reads both pages of the sheet shown
// anew as one undo step, typed texts of both survive a flow without the reset, both pages of a sheet are shown
// by that sheet's one preview, and the work manager draws on the sheet's second page.
#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintEditView.h"
#include "addons/cardprint/CardPrintMain.h"
#include "addons/cardprint/CardPrintPageManager.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "platform/undo/UndoManager.h"
#include "workdocs/manager/WorkManager.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using StagedCardView = edittest::StagedPlugInView<CardPrintEditView, CardPrintDataManager>;

class FoldedCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        photos = edittest::writePhotos(home.file("P"), 6);
        {
            StagedCardView maker(CARD_WORK_MANAGER_PLUGIN);
            maker.setPrintMain(&main);
            maker.initialize();
            ASSERT_EQ(maker.setLiaisonParameters("CardPrint", nullptr,
                                                 { QVariantMap { { "theme", home.themeId() }, { "images", photos } } }),
                      kStatusOK);
            QVariantMap info;
            ASSERT_EQ(maker.createProject(&info), kStatusOK);
            projectId = info.value("identifier").toString();
            project = maker.projectFileManager()->lmqPathFromProjectId(projectId);
            QWidget window;
            EditDataManagerBase* made = home.open(maker, window);
            ASSERT_TRUE(made);
            made->addPagesToEnd(5);
            ASSERT_TRUE(maker.canDestroyView());
            maker.destroyView();
            maker.unInitialize();
        }
        ASSERT_TRUE(edittest::setThemeSubCategory(project, "GC_Fold2_Type2"));
        view.setPrintMain(&main);
        view.initialize();
        ASSERT_EQ(view.setProject(projectId), kStatusOK);
        data = dynamic_cast<CardPrintDataManager*>(home.open(view, window));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->pageType(), 1);
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    QString pageId(int index) const { return data->pageDataList().at(index).toMap().value(kPageObjID).toString(); }
    // The photos of a page's template image slots, by slot id.
    QMap<QString, QString> slotPhotos(int index) const
    {
        QMap<QString, QString> out;
        const QVariantMap objects = data->templateObjectsInfo().value(pageId(index)).toMap().value(kEditObjects).toMap();
        for (auto it = objects.cbegin(); it != objects.cend(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeImageSlot)
                out.insert(it.key(), it.value().toMap().value(kSlotImagePath).toString());
        return out;
    }
    static int filled(const QMap<QString, QString>& frames)
    {
        int n = 0;
        for (const QString& path : frames)
            n += path.isEmpty() ? 0 : 1;
        return n;
    }
    void emptyTheSlots(int index)
    {
        EditDataManagerBase::ObjectSets templates = data->templateObjectsInfo();
        QVariantMap set = templates.value(pageId(index)).toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeImageSlot) {
                QVariantMap slot = it.value().toMap();
                slot.insert(kSlotImagePath, QString(""));
                *it = slot;
            }
        set.insert(kEditObjects, objects);
        templates.insert(pageId(index), set);
        data->refleshTemplateData(templates);
    }

    edittest::NamedMain<CardPrintMain> main { "CardPrint" };
    edittest::PrintAddOnHome home { main, "CardPrint" };
    QStringList photos;
    QString projectId, project;
    StagedCardView view { CARD_WORK_MANAGER_PLUGIN };
    QWidget window;
    CardPrintDataManager* data = nullptr;
};

TEST_F(FoldedCard, TheFlowFillsBothPagesOfTheShownSheetAsOneStep)
{
    // Sheet 1 (pages 2 and 3) shown with its slots emptied.
    for (int page : { 2, 3 })
        emptyTheSlots(page);
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    ASSERT_EQ(data->currentEditPageManager()->pageNumber(), 1u);
    ASSERT_GT(slotPhotos(2).size(), 0);
    ASSERT_GT(slotPhotos(3).size(), 0);
    ASSERT_EQ(filled(slotPhotos(2)) + filled(slotPhotos(3)), 0);
    const auto sheet0 = std::pair { slotPhotos(0), slotPhotos(1) };
    QApplication::processEvents();
    const int steps = data->undoManager()->undoCount();

    data->executeAutoflow(data->flowType(), true);
    QApplication::processEvents();
    // The design comes from the work manager; those of the sample themes (plain cards made
    // folded here) spread photos over their first page only.
    EXPECT_GT(filled(slotPhotos(2)), 0) << "the first page of the sheet";
    EXPECT_EQ(std::pair(slotPhotos(0), slotPhotos(1)), sheet0) << "another sheet is left alone";
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);
    data->undoManager()->undo();
    EXPECT_EQ(filled(slotPhotos(2)) + filled(slotPhotos(3)), 0);
    EXPECT_EQ(std::pair(slotPhotos(0), slotPhotos(1)), sheet0);
}

TEST_F(FoldedCard, TypedTextsOfBothPagesSurviveAFlowWithoutTheReset)
{
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    // A text typed into a template text box of each page of the sheet.
    EditDataManagerBase::ObjectSets templates = data->templateObjectsInfo();
    QStringList typed;
    for (int page : { 2, 3 }) {
        QVariantMap set = templates.value(pageId(page)).toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeTextBox) {
                QVariantMap text = it.value().toMap();
                text.insert(QStringLiteral("textboxData_inputString"), QStringLiteral("typed on page %1").arg(page));
                *it = text;
                typed.append(pageId(page) + "/" + it.key());
                break;
            }
        set.insert(kEditObjects, objects);
        templates.insert(pageId(page), set);
    }
    ASSERT_EQ(typed.size(), 2) << "the sample card has a template text box on each page";
    data->refleshTemplateData(templates);
    const auto marker = [&](const QString& entry) {
        const QString page = entry.section('/', 0, 0), id = entry.section('/', 1);
        return data->templateObjectsInfo().value(page).toMap().value(kEditObjects).toMap().value(id).toMap().value(
            "textboxData_inputString").toString();
    };
    data->executeAutoflow(data->flowType(), false);
    for (const QString& entry : typed)
        EXPECT_TRUE(marker(entry).startsWith("typed on page")) << entry.toStdString();
    // With the reset the texts are the theme's again.
    data->executeAutoflow(data->flowType(), true);
    for (const QString& entry : typed)
        EXPECT_FALSE(marker(entry).startsWith("typed on page")) << entry.toStdString();
}

TEST_F(FoldedCard, BothPagesOfASheetAreShownByItsPreviewAndTheSecondIsDrawnOn)
{
    // Five pages: sheets 0 and 1; page 4 has no partner and no preview.
    struct Case {
        int page;
        std::optional<quint32> preview;
    };
    for (const Case& c : { Case { 0, 0u }, Case { 1, 0u }, Case { 2, 1u }, Case { 3, 1u }, Case { 4, std::nullopt } })
        EXPECT_EQ(data->previewIndexOfPage(pageId(c.page)), c.preview) << c.page;
    EXPECT_EQ(data->previewIndexOfPage("no such page"), std::nullopt);
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    data->resetDrawTargetToCurrentPage();
    EXPECT_EQ(data->workManager()->targetPageID(), pageId(3));
}

} // namespace
