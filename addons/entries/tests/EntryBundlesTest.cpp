// The real entry bundles as the host sees them: every add-on registered and offered, its
// actions with their captions and icons, and the names the rest of the system relies on.
#include "addons/entries/tests/EntryHost.h"

#include "app/addon/DiraVudeInterface.h"

#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnEntryData.h"
#include "common/contract/ExecOptions.h"
#include "common/contract/LiaisonAction.h"
#include "common/contract/ProjectAction.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

using entries::EntryHost;

namespace {

// The order counts: the host's list of project add-ons is compared with this one as it stands, so
// sorting it would break that check.
const QStringList kPrintAddOns { "PhotoLayoutPrint", "CollagePrint",   "CardPrint",        "CalendarPrint",
                                 "StickerPrint",     "DiscLabelPrint", "MovieLayoutPrint", "PaperCraftPrint" };

// The pixel size of each kind of icon, from its name.
int iconSize(const QString& attribute, const QString& controlType)
{
    // The size follows from the control type alone; types not named here, such as Button and
    // ButtonMenu, fall through to 36.
    if (controlType == QLatin1String("TreeNode"))
        return 16;
    if (controlType == QLatin1String("NavigationSelect") || controlType == QLatin1String("NavigationCreate"))
        return 64;
    if (controlType == QLatin1String("ArtletTopButton"))
        return 48;
    Q_UNUSED(attribute);
    return 36;
}

// The action of the first add-on, in registry order, that declares the liaison action type.
std::shared_ptr<LiaisonAction> liaisonTarget(const AddOnManager& registry, const QString& type, QString* addOnId)
{
    // When two add-ons declare the same type, the earlier record wins. Records are not asked
    // whether their unit is available, so the actions of a withdrawn add-on are found too.
    for (const auto& record : registry.addOnDataList()) {
        const auto unit = record->addOnEntryData()->unitAssociation();
        // A record without a unit association is treated as having no liaison actions, which
        // spares the loop a null check.
        for (const auto& action : unit ? unit->liaisonActionList() : QList<std::shared_ptr<LiaisonAction>>()) {
            if (action->actionType() == type) {
                *addOnId = record->addOnID();
                return action;
            }
        }
    }
    // Nothing declares the type: the result is null and *addOnId keeps its former value.
    return nullptr;
}

} // namespace

TEST(EntryBundles, EveryAddOnOfTheApplicationFolderIsRegisteredAndOffered)
{
    EntryHost entries;
    const AddOnManager& registry = entries.registry();
    // The problems are joined into the message, so a bundle that fails to load is named in the
    // output.
    EXPECT_TRUE(registry.problems().isEmpty()) << registry.problems().join("\n").toStdString();

    QStringList ids;
    for (const auto& record : registry.addOnDataList()) {
        ids.append(record->addOnID());
        // Goes up one level and takes the last component: a path ending in
        // "/Scan/kslmqscan.plugin" gives the folder "/Scan" and then "Scan".
        const QString folder = QFileInfo(QFileInfo(record->addOnEntryPath()).absolutePath()).fileName();
        EXPECT_EQ(folder, record->addOnID()) << "each add-on's folder is named after its id";
        // File names use the folder name in lower case: "CardPrint" holds kslmqcardprint.plugin
        // for the entry and kslmqcardprintmain.plugin for the main object.
        EXPECT_EQ(record->addOnEntryPath(), entries::addOnFolder() + "/" + folder + "/kslmq" + folder.toLower() + ".plugin");
        EXPECT_EQ(record->addOnMainPath(), entries::addOnFolder() + "/" + folder + "/kslmq" + folder.toLower() + "main.plugin");
        // The main object's class, as the add-ons' own descriptions name it.
        EXPECT_EQ(record->classIfNameForIF("IAddOnMainBasic"), folder + "Main");
        // Scan is still registered and listed when it is withdrawn; only its availability turns
        // false.
        EXPECT_EQ(record->availableUnit(), folder != "Scan") << folder.toStdString() << ": no scanning application here";
    }
    // The ids are expected in case-sensitive order, so "PDFEdit" comes before "PaperCraftPrint"
    // because D sorts before a. liaisonTarget() walks the records in this same order.
    EXPECT_EQ(ids, (QStringList { "Artlet", "Calendar", "CalendarPrint", "CardPrint", "CollagePrint", "DiscLabelPrint",
                                  "Mendra", "MovieCapture", "MovieLayoutPrint", "OCRLink", "PDFEdit", "PaperCraftPrint",
                                  "Person", "PhotoLayoutPrint", "PhotoSharing", "PremiumMaterial", "Presentation", "Scan",
                                  "StickerPrint" }));
}

TEST(EntryBundles, EveryActionHasItsLocalisedCaptionAndItsIcons)
{
    EntryHost entries;
    const QStringList imageKeys { "IconImage", "IconImageMouseOver", "IconImageButtonDown", "IconImageDisable", "IconImageHold" };
    // Both the order and the number of control types are compared, so repeated types are listed
    // repeatedly: Calendar has two tree nodes, Person three. An action added to one of these
    // add-ons needs an entry here.
    const struct {
        const char* addOn;
        QStringList controlTypes;
    } expected[] = {
        { "Artlet", { "TreeNode", "NavigationSelect" } },
        { "Calendar", { "TreeNode", "TreeNode", "NavigationSelect" } },
        { "Mendra", { "Button", "Button", "Menu", "Menu" } },
        { "MovieCapture", { "Button", "TreeNode" } },
        { "OCRLink", { "Button", "Menu" } },
        { "PDFEdit", { "Button", "Menu" } },
        { "Person", { "TreeNode", "TreeNode", "TreeNode", "NavigationSelect" } },
        { "PhotoSharing", { "TreeNode", "NavigationSelect" } },
        { "PremiumMaterial", { "TreeNode", "TreeNode", "NavigationSelect", "NavigationSelect" } },
        { "Presentation", {} },
        { "Scan", {} }, // withdrawn: no scanning application
    };
    for (const auto& e : expected) {
        QStringList types;
        for (const auto& action : entries.actionsOf(QLatin1String(e.addOn)))
            types.append(action->attributesDictionary().value("ControlType").toString());
        EXPECT_EQ(types, e.controlTypes) << e.addOn;
    }
    // The print add-ons share one set of four control types, so they are checked in a loop instead
    // of through rows in the table.
    for (const QString& print : kPrintAddOns) {
        QStringList types;
        for (const auto& action : entries.actionsOf(print))
            types.append(action->attributesDictionary().value("ControlType").toString());
        EXPECT_EQ(types, (QStringList { "TreeNode", "ButtonMenu", "NavigationCreate", "ArtletTopButton" })) << print.toStdString();
    }

    // The list as a user would read it, and what every action carries.
    for (const auto& action : entries.host.actionControlList()) {
        const QVariantMap attributes = action->attributesDictionary();
        const QString type = attributes.value("ControlType").toString();
        const QString caption = attributes.value("Caption").toString();
        // The columns are add-on id, control type, caption and liaison action type; they are
        // printed for reading and nothing compares them.
        std::printf("%-16s %-17s %-22s %s\n", qPrintable(attributes.value("AddOnId").toString()), qPrintable(type),
                    qPrintable(caption), qPrintable(attributes.value("LiaisonActionType").toString()));
        EXPECT_FALSE(caption.isEmpty()) << qPrintable(attributes.value("AddOnId").toString()) << " " << qPrintable(type);
        // Text keys contain underscores, so shown text must have none. An empty tooltip passes the
        // check below, while an empty caption has already failed above.
        EXPECT_FALSE(caption.contains('_')) << "an untranslated key: " << caption.toStdString();
        EXPECT_FALSE(attributes.value("ToolTip").toString().contains('_')) << caption.toStdString();
        if (type == QLatin1String("Menu"))
            continue; // menu items carry no icons
        for (const QString& key : imageKeys) {
            // A missing key or a value that is not an image gives a null QImage, whose size is 0
            // by 0, so the size check also catches absent icons.
            const QImage image = attributes.value(key).value<QImage>();
            const int size = iconSize(key, type);
            EXPECT_EQ(image.size(), QSize(size, size)) << caption.toStdString() << " " << key.toStdString();
        }
    }
    const auto menu = entries.actionOf("CardPrint", "ButtonMenu");
    ASSERT_NE(menu, nullptr);
    // The caption belongs to the shared pop-up and the sub-caption tells the add-ons apart, so a
    // print add-on with a caption of its own would fall out of the group.
    EXPECT_EQ(menu->attributesDictionary().value("Caption").toString(), QStringLiteral("Print Works"))
        << "the print add-ons share one pop-up";
    EXPECT_EQ(menu->attributesDictionary().value("SubCaption").toString(), QStringLiteral("Cards"));
}

TEST(EntryBundles, TheNamesOtherPartsAskForAreDeclaredByTheRightAddOn)
{
    EntryHost entries;
    const AddOnManager& registry = entries.registry();

    // Liaison actions that the other add-ons and the host request, with the flow they use.
    struct Liaison {
        QString type;
        QString flow;
        QString addOn;
        QString interface;
    };
    // An action type need not match its add-on's name: "Effect" belongs to Mendra and
    // "ArrangeDXRData" to Presentation. The Scan rows hold although that add-on is withdrawn here,
    // since liaisonTarget() does not ask for availability.
    QList<Liaison> liaisons {
        { "Mendra", "Liaison", "Mendra", "IExecAddOn" },        { "Effect", "Liaison", "Mendra", "IExecAddOn" },
        { "MendraWS", "Liaison", "Mendra", "IExecAddOn" },      { "EffectWS", "Liaison", "Mendra", "IExecAddOn" },
        { "OCRLink", "Modal", "OCRLink", "IExecAddOn" },        { "PDFEdit", "Liaison", "PDFEdit", "IInputView" },
        { "MovieCapture", "Move", "MovieCapture", "IInputView" }, { "AutoScan", "Modal", "Scan", "IExecAddOn" },
        { "DriverScan", "Modal", "Scan", "IExecAddOn" },        { "ScannerPreferences", "Modal", "Scan", "IExecAddOn" },
        { "ArrangeDXRData", "Liaison", "Presentation", "IExecAddOn" },
        { "Calendar_Work", "Liaison", "CalendarPrint", "IExecAddOn" },
        { "Calendar_PreviewImage", "Liaison", "CalendarPrint", "IExecAddOn" },
        { "Card_PreviewImage", "Liaison", "CardPrint", "IExecAddOn" },
        { "Collage_PreviewImage", "Liaison", "CollagePrint", "IExecAddOn" },
    };
    for (const QString& print : kPrintAddOns) {
        // Each print add-on brings two more rows: "CardPrint" with flow Move on IAddOnView, and
        // "CardPrintDelete" with flow Modal on IExecAddOn.
        liaisons.append({ print, "Move", print, "IAddOnView" });
        liaisons.append({ print + "Delete", "Modal", print, "IExecAddOn" });
    }
    for (const Liaison& l : liaisons) {
        QString owner;
        const auto action = liaisonTarget(registry, l.type, &owner);
        // Stops the test here, because the checks below call methods on the action.
        ASSERT_NE(action, nullptr) << l.type.toStdString();
        // Since liaisonTarget() returns the first match, this fails when an add-on earlier in the
        // registry declares the same type.
        EXPECT_EQ(owner, l.addOn) << l.type.toStdString();
        EXPECT_EQ(action->flowType(), l.flow) << l.type.toStdString();
        EXPECT_EQ(action->actionInterface(), l.interface) << l.type.toStdString();
        EXPECT_FALSE(action->actionClass().isEmpty()) << l.type.toStdString();
    }

    // Launch functions and who serves them (the scan add-on is withdrawn here).
    const struct {
        const char* function;
        const char* addOn;
        const char* className;
    } launches[] = {
        { "ZUL_OCR", "OCRLink", "OCROptionExec" },
        { "QDK_CreateListBG", "Presentation", "ProposalData" },
        { "QDK_ArrangeListBG", "Presentation", "ArrangeData" },
        { "QDK_DispImageCVD", "Calendar", "CalendarThumbnailGroupView" },
        { "QDK_DispWorkWSCalendar", "CalendarPrint", "CalendarPrintEditView" },
        { "QDK_DispWorkWSCard", "CardPrint", "CardPrintEditView" },
        { "QDK_DispWorkWSCollage", "CollagePrint", "CollagePrintEditView" },
        { "QDK_DXR", "PremiumMaterial", "MaterialBrowserView" },
        { "QDK_DispDXRContents", "PremiumMaterial", "MaterialBrowserView" },
        { "ZUL_WorkShop_StickerPrint", "StickerPrint", "StickerPrintEditView" },
    };
    for (const auto& launch : launches) {
        // For the first row the option text becomes -f="ZUL_OCR:P1", with the quotes as part of
        // the text.
        const ExecOptionsMatch match
            = registry.getLiaisonAddOnDataExecOptions(QStringLiteral("-f=\"%1:P1\"").arg(QLatin1String(launch.function)));
        // The index is a position in addOnDataList(), so a negative one must stop the test before
        // it is passed to at().
        ASSERT_GE(match.index, 0) << launch.function;
        EXPECT_EQ(registry.addOnDataList().at(match.index)->addOnID(), QLatin1String(launch.addOn)) << launch.function;
        EXPECT_EQ(match.execOptions->classIfName(), QLatin1String(launch.className)) << launch.function;
    }
    // The same option is accepted in the last test, where a scan utility is set up, so the refusal
    // comes from the withdrawal and not from an unknown function.
    EXPECT_FALSE(registry.isAddOnSupportedOptions("-f=\"ZUL_Scan\"")) << "served only by the withdrawn scan add-on";
    EXPECT_FALSE(registry.isAddOnSupportedOptions("-f=\"ZUL_WorkShop_PaperCraftPrint\"")) << "paper craft takes no launch";

    // Navigation-tree nodes: the projects node, the calendar's and the person add-on's nodes,
    // and a category node under the projects node for every print add-on, whose projects its
    // "Operate" action lists.
    const struct {
        const char* addOn;
        const char* nodeId;
        const char* parent;
    } nodes[] = { { "Artlet", "Workshop", nullptr },
                  { "Calendar", "CalendarGroup", nullptr },
                  { "Calendar", "EventGroup", nullptr },
                  { "Person", "RegisteredPersonGroup", nullptr },
                  { "Person", "UnregisteredPersonGroup", nullptr },
                  { "Person", "IgnoredPersonGroup", nullptr },
                  { "PremiumMaterial", "MaterialBrowser", nullptr },
                  { "MovieCapture", "MovieCapture", nullptr } };
    auto nodeOf = [&](const QString& addOn, const QString& nodeId) -> QVariantMap {
        for (const auto& action : entries.actionsOf(addOn)) {
            const QVariantMap attributes = action->attributesDictionary();
            const QVariantMap options = attributes.value("Options").toMap();
            // A tree node without a NodeId counts under its add-on's id: one of CardPrint would be
            // found as "CardPrint". Other control types are skipped even if they carry the same
            // id.
            if (attributes.value("ControlType") == "TreeNode" && options.value("NodeId", addOn) == nodeId)
                return options;
        }
        // An empty map stands for "no such node", which the caller checks before reading any
        // option.
        return {};
    };
    for (const auto& node : nodes) {
        const QVariantMap options = nodeOf(QLatin1String(node.addOn), QLatin1String(node.nodeId));
        ASSERT_FALSE(options.isEmpty()) << node.addOn << " " << node.nodeId;
        // A node that names no parent counts as lying directly under "Root".
        EXPECT_EQ(options.value("ParentNodeId", "Root").toString(), QStringLiteral("Root")) << node.nodeId;
    }
    for (const QString& print : kPrintAddOns) {
        const QVariantMap options = nodeOf(print, print);
        // No default is given here: a print add-on's node has to name its parent itself, and
        // "Workshop" is the node that Artlet declares in the table above.
        EXPECT_EQ(options.value("ParentNodeId").toString(), QStringLiteral("Workshop")) << print.toStdString();
        // "Operate" is declared by the print add-ons and by Calendar; the interface tells them
        // apart, IProjectData for the former and IThumbnailGroup for the latter.
        const auto operate = registry.addOnDataWithAddOnId(print)->projectActionForActionType("Operate");
        ASSERT_NE(operate, nullptr) << print.toStdString();
        EXPECT_EQ(operate->actionInterface(), QStringLiteral("IProjectData"));
    }
    const auto events = registry.addOnDataWithAddOnId("Calendar")->projectActionForActionType("Operate");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->actionInterface(), QStringLiteral("IThumbnailGroup"));

    // The gallery asks for the project add-ons in the shipped category order.
    QStringList projectAddOns;
    ASSERT_EQ(entries.host.diraVudeInterface()->getAddOnIdWithInterface(&projectAddOns, "IProjectData"), kStatusOK);
    // This order differs from the registry's: PhotoLayoutPrint comes first here, while
    // CalendarPrint is the first print add-on among the sorted ids. Calendar stays out, as its
    // "Operate" action uses another interface.
    EXPECT_EQ(projectAddOns, kPrintAddOns);
}

// Goes through both states of the scan add-on: first with a utility found through a settings file,
// then with the same entry asked again after the utility is gone.
TEST(EntryBundles, TheScanAddOnIsOfferedOnlyWithTheScanningApplication)
{
    QTemporaryDir root;
    // A small script stands in for the scanning application, so the test does not depend on what
    // is installed on the machine.
    const QString program = root.filePath("kqvutility");
    ASSERT_TRUE(testsupport::writeFile(program, "#!/bin/sh\n"));
    // The program's path sits three levels deep, under AppInfo, ScanUtility and AppPath, and
    // points to the script just written.
    const QVariantMap settings { { "AppInfo", QVariantMap { { "ScanUtility", QVariantMap { { "AppPath", program } } } } } };
    ASSERT_TRUE(testsupport::writeFile(root.filePath("older/KQVUtilitySetting.plist"), *platform::PropertyList::toData(settings)));

    // The current edition is missing, the older one is installed.
    EntryHost entries({ root.filePath("current"), root.filePath("older") });
    const auto scan = entries.registry().addOnDataWithAddOnId("Scan");
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->availableUnit());
    // The five actions appear only in this state; in the caption test above, the same add-on is
    // expected to offer none.
    EXPECT_EQ(entries.actionsOf("Scan").size(), 5);
    EXPECT_TRUE(entries.registry().isAddOnSupportedOptions("-f=\"ZUL_Scan\""));

    // Without it the entry itself answers "false", for the host and the add-on's main object alike.
    ScanUtilityLocator::setSupportFoldersForTesting({ root.filePath("current") });
    // Scan looks up the utility path on each call when its data claims availability, so the entry
    // made earlier gives the new answer without a new host.
    const auto data = scan->addOnEntry()->getAddOnEntryData();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->value("AddOnEntryData").toMap().value("Available").toString(), QStringLiteral("false"));
    // Only "Available" is replaced; the other values, such as the ID, survive because Scan changes
    // a copy of the inner map and returns that.
    EXPECT_EQ(data->value("AddOnEntryData").toMap().value("ID").toString(), QStringLiteral("Scan"));
}
