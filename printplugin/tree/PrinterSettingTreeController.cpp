/*
 * Builds the tree of printer settings and keeps the controls, the stored values and the printer in
 * step. A choice in a control goes to m_treeValue, comes back through treeValueDidChange, and is
 * written to the printer when it differs; the engine's reports come in through the update methods,
 * which refill m_treeRange and m_treeValue. refreshControls redraws the controls from those two,
 * and refreshAvailability shows, hides and enables rows by m_treeAvailability. initializeByMode
 * starts a printer search, printersDidArrive takes its result, and applyPrinters loads the chosen
 * printer; m_initialized stays false until that is done.
 */
#include "printplugin/tree/PrinterSettingTreeController.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/base/PrintDefaultPrinterNames.h"
#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/tree/PaperSizePopUpButton.h"
#include "printplugin/tree/PrinterSettingTreeExpandView.h"
#include "printplugin/tree/PrinterSettingTreeLabel.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"
#include "printplugin/tree/QualityViewController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/contract/PlaceHolderView.h"
#include "common/ui/InterfaceFont.h"
#include "common/util/GXNumberFormatter.h"
#include "common/util/GXRangeFormatter.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXColorWellCell.h"
#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "controls/hud/GXHUDScrollView.h"
#include "controls/text/GXNumberField.h"
#include "controls/text/GXRangeField.h"

#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRAEngine.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <initializer_list>

namespace {

// The columns are tied together: a row title starts at 24 and is kLabelWidth - 2 = 94 wide, so it
// ends at 118, where the controls begin. A control of 142 then ends at 260, 8 short of the tree's
// width.
constexpr int kTreeWidth = 268;
constexpr int kRowHeight = 26;
constexpr int kHeaderHeight = 24;
constexpr int kLabelWidth = 96;
constexpr int kControlX = 118;
constexpr int kControlWidth = 142;
constexpr quint32 kNotOffered = PrinterSettingTreeRange::kNotOfferedPaperSize;

// Used for the date stamp when the saved settings hold no colour with at least three components.
const QColor kDefaultDateColor = QColor::fromRgbF(192.0f / 255.0f, 32.0f / 255.0f, 0.0f, 1.0f);

QVariantList idArray(const QVariantMap& range)
{
    // A range without "IDArray" gives an empty list, which the callers treat as nothing offered.
    return range.value(QStringLiteral("IDArray")).toList();
}

QVariant currentID(const QVariantMap& current)
{
    return current.value(QStringLiteral("CurrentID"));
}

quint32 idOf(const QVariant& value)
{
    // An invalid value also becomes 0, and 0 is a real ID for media and edge over. Callers that
    // must tell the two apart test isValid() first.
    return quint32(value.toULongLong());
}

quint32 firstID(PrinterSettingArrayController* controller)
{
    const QList<quint32> ids = controller->itemIDs();
    // 0 stands for an empty list here but can also be a true first ID, so callers check for
    // emptiness separately.
    return ids.isEmpty() ? 0 : ids.first();
}

// The printer's current value of an item differs from `value`.
bool differs(int result, const QVariantMap& current, const QVariant& value)
{
    // A failed reading, a missing "CurrentID" or an invalid value all count as no difference, so
    // nothing is written on a doubtful comparison. A value that has just come from the printer
    // compares equal and is not sent back to it.
    return result == OMRAResult::kSuccess && current.contains(QStringLiteral("CurrentID")) && value.isValid()
        && idOf(currentID(current)) != idOf(value);
}

QVariant saved(const QVariantMap& settings, const QString& group, const QString& key)
{
    // An empty group name reads the top level of the settings, where for example "PaperSize" lies;
    // otherwise the key is looked up in the nested dictionary. A missing group or key gives an
    // invalid variant.
    if (group.isEmpty())
        return settings.value(key);
    return settings.value(group).toMap().value(key);
}

QVariant savedOr(const QVariantMap& settings, const QString& group, const QString& key, const QVariant& fallback)
{
    const QVariant value = saved(settings, group, key);
    // The fallback replaces a missing value, not a false one: a saved 0 or false is kept.
    return value.isValid() ? value : fallback;
}

// The first of `candidates` the controller offers, else `fallback`.
QVariant offeredOr(PrinterSettingArrayController* controller, std::initializer_list<QVariant> candidates, const QVariant& fallback)
{
    // The order of the candidates is the order of preference. With 7 saved, 3 current and only 3
    // and 5 offered, 7 is passed over and 3 is returned. The fallback itself is not checked
    // against the list.
    for (const QVariant& candidate : candidates) {
        if (candidate.isValid() && controller->containsItemID(idOf(candidate)))
            return candidate;
    }
    return fallback;
}

QString text(const char* key)
{
    return PrintHelperBundle::localizedString(QLatin1String(key));
}

// A pop-up's items from choice entries, keeping the selection of `selected`.
void fillChoices(GXHUDPopUpButton* popUp, const QVariantList& entries, const QVariant& selected,
                 const std::function<QString(const QVariantMap&)>& nameOf = {})
{
    // Clearing and refilling would otherwise send index changes to listeners although the user
    // chose nothing.
    const QSignalBlocker block(popUp);
    popUp->clear();
    for (const QVariant& entry : entries) {
        const QVariantMap e = entry.toMap();
        const QString name = nameOf ? nameOf(e) : e.value(QStringLiteral("ItemName")).toString();
        popUp->addItem(name, e.value(QStringLiteral("ItemID")));
    }
    // The match is by ID and not by position, because a new list may hold the same choice at
    // another index. An invalid selection matches nothing, so it is not mistaken for ID 0.
    for (int i = 0; i < popUp->count(); ++i) {
        if (selected.isValid() && idOf(popUp->itemData(i)) == idOf(selected))
            popUp->setCurrentIndex(i);
    }
}

void selectIndex(GXHUDPopUpButton* popUp, int index)
{
    const QSignalBlocker block(popUp);
    // An index outside the items leaves the selection as it is, so a stored value beyond the list
    // does no more than go unshown.
    if (index >= 0 && index < popUp->count())
        popUp->setCurrentIndex(index);
}

void check(GXHUDButton* box, bool on)
{
    // toggled is bound to the setters in bindControls, so without the block showing a stored value
    // would write it again and ask for another refresh.
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Holds one use of the engine's manager for a scope.
struct ManagerUse {
    // Taken on construction and given back by the destructor, so an early return from the scope
    // still releases it. Scopes may nest, as they do when applyPrinters calls
    // getCurrentPrinterHelper.
    OMRAManagerHelper* manager = OMRAManagerHelper::instance();
    ~ManagerUse() { OMRAManagerHelper::terminate(); }
};

} // namespace

PrinterSettingTreeController::PrinterSettingTreeController(QObject* parent)
    : QObject(parent)
    , m_treeValue(std::make_shared<PrinterSettingTreeValue>())
    , m_treeRange(std::make_unique<PrinterSettingTreeRange>())
    , m_treeAvailability(new PrinterSettingTreeAvailability(this))
{
    // Decides between millimetres and inches for the positioning fields, their limits and their
    // unit labels.
    m_usesMetricSystem = QLocale().measurementSystem() == QLocale::MetricSystem;
    // The view comes first: it creates the quality view controller used a few lines below and the
    // controls that bindControls and awakeFromNib work on.
    buildView();
    m_treeValue->setTreeController(this);
    m_treeRange->setTreeController(this);
    m_treeAvailability->setDelegate(this);
    m_qualityViewController->setTreeController(this);
    m_qualityViewController->setDelegate(m_treeValue.get());
    bindControls();
    awakeFromNib();
}

PrinterSettingTreeController::~PrinterSettingTreeController()
{
    // The engine's callbacks name this controller: they go with it.
    if (OMRAManagerHelper::useCount() > 0) {
        // The use count is tested beforehand so that the manager is not taken up merely to clear
        // callbacks. The callbacks registered in setDelegateOMRASettings capture this controller
        // and must not run after it is gone.
        ManagerUse use;
        for (int i = 0; i < kOMRAItemCount; ++i)
            use.manager->setCallback(OMRAItem(i), {});
    }
    // The value object is shared, the print-range field having been given the shared pointer, and
    // may outlive this controller. Its two pointers back to it are therefore cleared.
    m_treeValue->setDelegate(nullptr);
    m_treeValue->setTreeController(nullptr);
    if (IPrintDialog* dialog = IPrintDialog::shared()) {
        // The holder is emptied only when it still shows this tree; another view put there since
        // is left alone.
        if (PlaceHolderView* holder = dialog->printerSettingView(); holder && holder->displayView() == m_view)
            holder->setDisplayView(nullptr);
    }
    // The view has no parent, so it is deleted here. Members are destroyed after this body, which
    // means that the fields holding a raw pointer to the value object go before that object does.
    delete m_view;
}

QWidget* PrinterSettingTreeController::view() const
{
    return m_view;
}

// --- The view -----------------------------------------------------------------------------------

QWidget* PrinterSettingTreeController::addRow(PrinterSettingTreeExpandView* group, const QString& titleKey, int height)
{
    // The row is a direct child of its group, which rowOf and the search for visible detail rows
    // in refreshAvailability depend on. It starts at 0, 0 and is left for the group's layout to
    // place.
    auto* row = new QWidget(group);
    row->setGeometry(0, 0, kTreeWidth, height);
    if (!titleKey.isEmpty()) {
        QLabel* title = printerSettingTreeLabel(PrintHelperBundle::localizedString(titleKey), row);
        title->setGeometry(24, 5, kLabelWidth - 2, 16);
    }
    return row;
}

GXHUDButton* PrinterSettingTreeController::addCheckBox(QWidget* row, const QString& titleKey, int x, int width)
{
    auto* box = new GXHUDButton(row);
    box->setButtonType(GXHUDButtonCell::Switch);
    box->setBordered(false);
    // Each box is a setting of its own; automatic exclusion would let checking one clear a sibling
    // in the same parent.
    box->setAutoExclusive(false);
    box->setText(PrintHelperBundle::localizedString(titleKey));
    box->setAccessibleName(box->text());
    box->setFont(interfaceFont(11));
    box->setGeometry(x, 4, width, 18);
    return box;
}

void PrinterSettingTreeController::buildView()
{
    m_view = new GXHUDScrollView;
    m_view->setObjectName(QStringLiteral("PrinterSettingTree"));
    m_view->setAccessibleName(text("PrintOrderSettingTreeName"));
    m_view->setHasHorizontalScroller(false);
    m_view->setMinimumSize(kTreeWidth + 12, 200);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Window, QColor(38, 38, 38));
    m_view->setPalette(pal);
    m_view->setAutoFillBackground(true);

    m_expandView = new GXExpandView;
    m_expandView->setObjectName(QStringLiteral("TreeColumn"));
    m_expandView->setFixedWidth(kTreeWidth);
    m_expandView->setAutoFillBackground(true);
    m_expandView->setPalette(pal);
    // Inside the scroll view it would take the viewport's base colours.
    m_expandView->setBackgroundRole(QPalette::Window);

    // Makes the header of a group. The title label is handed to the expander as well as being its
    // child, and the group it opens is joined to it at the end of the method by setTargetView.
    auto header = [this](const char* key) {
        auto* expander = new GXExpander(m_expandView);
        expander->setGeometry(0, 0, kTreeWidth, kHeaderHeight);
        QLabel* title = printerSettingTreeLabel(text(key), expander);
        QFont bold = interfaceFont(11);
        bold.setBold(true);
        title->setFont(bold);
        title->setGeometry(24, 4, 200, 16);
        expander->setTitleText(title);
        return expander;
    };

    // The printer group.
    m_printerExpander = header("PrintOrderSettingPrinterGroup");
    m_printerExpander->setObjectName(QStringLiteral("PrinterExpander"));
    m_printerExpandView = new PrinterSettingTreeExpandView(m_expandView);
    m_printerExpandView->setObjectName(QStringLiteral("PrinterGroup"));
    m_printerExpandView->setGeometry(0, 0, kTreeWidth, 10);
    // The pop-up is made a direct child of the row, next to the title label, so that awakeFromNib
    // can pair the two for accessibility.
    auto popUpRow = [this](PrinterSettingTreeExpandView* group, const char* key, const char* name) {
        QWidget* row = addRow(group, QLatin1String(key));
        auto* popUp = new GXHUDPopUpButton(row);
        popUp->setObjectName(QLatin1String(name));
        popUp->setAccessibleName(text(key));
        popUp->setGeometry(kControlX, 2, kControlWidth, 22);
        return popUp;
    };
    m_printerList = popUpRow(m_printerExpandView, "PrintOrderSettingPrinter", "PrinterList");
    {
        // The row for the search message is taller than the others to hold wrapped text. It starts
        // hidden, and refreshAvailability shows it while m_searchNote holds text.
        QWidget* row = addRow(m_printerExpandView, {}, 46);
        m_printerSearchNote = printerSettingTreeLabel(QString(), row);
        m_printerSearchNote->setObjectName(QStringLiteral("PrinterSearchNote"));
        m_printerSearchNote->setWordWrap(true);
        m_printerSearchNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_printerSearchNote->setGeometry(24, 2, kTreeWidth - 32, 42);
        row->hide();
    }
    {
        QWidget* row = addRow(m_printerExpandView, QStringLiteral("PrintOrderSettingPaperSize"));
        // Built apart from popUpRow because it needs its own class, which can lock itself when one
        // size is left.
        m_paperSizePopUpButton = new PaperSizePopUpButton(row);
        m_paperSizePopUpButton->setObjectName(QStringLiteral("PaperSizeList"));
        m_paperSizePopUpButton->setGeometry(kControlX, 2, kControlWidth, 22);
    }
    m_mediaList = popUpRow(m_printerExpandView, "PrintOrderSettingMedia", "MediaList");
    m_paperSourceList = popUpRow(m_printerExpandView, "PrintOrderSettingPaperSource", "PaperSourceList");
    m_cartridgeList = popUpRow(m_printerExpandView, "PrintOrderSettingCartridge", "CartridgeList");
    m_qualityViewController = new QualityViewController(m_printerExpandView, this);
    {
        QWidget* row = addRow(m_printerExpandView, {});
        // The row has no title label, since the check box carries the text. awakeFromNib uses that
        // text to name the pop-up beside it.
        m_edgeToEdgeCheckBox = addCheckBox(row, QStringLiteral("PrintOrderSettingEdgeToEdge"), 22, 94);
        m_edgeOverList = new GXHUDPopUpButton(row);
        m_edgeOverList->setObjectName(QStringLiteral("EdgeOverList"));
        m_edgeOverList->setGeometry(kControlX, 2, kControlWidth, 22);
    }
    {
        QWidget* row = addRow(m_printerExpandView, {});
        m_grayscaleCheckBox = addCheckBox(row, QStringLiteral("PrintOrderSettingGrayscale"), 22, 94);
        m_grayBalanceList = new GXHUDPopUpButton(row);
        m_grayBalanceList->setObjectName(QStringLiteral("GrayBalanceList"));
        m_grayBalanceList->setGeometry(kControlX, 2, kControlWidth, 22);
        // The index of an item is the stored value: 0 cool, 1 neutral, 2 warm. Reordering them
        // would change the meaning of saved settings and of the default of 1 used elsewhere.
        for (const char* key : {"PrintOrderSettingGrayBalanceCool", "PrintOrderSettingGrayBalanceNeutral",
                                "PrintOrderSettingGrayBalanceWarm"})
            m_grayBalanceList->addItem(text(key));
    }
    {
        QWidget* row = addRow(m_printerExpandView, {});
        m_duplexCheckBox = addCheckBox(row, QStringLiteral("PrintOrderSettingDuplex"), 22, 200);
    }
    {
        QWidget* row = addRow(m_printerExpandView, {});
        m_printRangeCheckBox = addCheckBox(row, QStringLiteral("PrintOrderSettingPrintRange"), 22, 94);
        m_printRangeTextField = new GXRangeField(row);
        m_printRangeTextField->setObjectName(QStringLiteral("PrintRangeField"));
        m_printRangeTextField->setGeometry(kControlX, 3, 90, 20);
    }

    // The detail group.
    m_detailExpander = header("PrintOrderSettingDetailGroup");
    m_detailExpander->setObjectName(QStringLiteral("DetailExpander"));
    m_detailExpandView = new PrinterSettingTreeExpandView(m_expandView);
    m_detailExpandView->setObjectName(QStringLiteral("DetailGroup"));
    m_detailExpandView->setGeometry(0, 0, kTreeWidth, 10);
    {
        QWidget* row = addRow(m_detailExpandView, {});
        m_datePrintCheckBox = addCheckBox(row, QStringLiteral("PrintOrderSettingDatePrint"), 22, 94);
        m_dateColorWell = new GXColorWell(row);
        m_dateColorWell->setObjectName(QStringLiteral("DateColorWell"));
        m_dateColorWell->setAccessibleName(text("PrintOrderSettingDateColor"));
        m_dateColorWell->setGeometry(kControlX, 2, 44, 22);
        // These titles get their buddy at once, so awakeFromNib passes them over when it pairs the
        // remaining labels. The items are added in the order of their stored values, as the index
        // is what gets saved.
        auto dateRow = [this](const char* key, int width, std::initializer_list<const char*> items) {
            QWidget* row = addRow(m_detailExpandView, {});
            QLabel* title = printerSettingTreeLabel(text(key), row);
            title->setGeometry(40, 5, 76, 16);
            auto* popUp = new GXHUDPopUpButton(row);
            title->setBuddy(popUp);
            popUp->setGeometry(kControlX, 2, width, 22);
            for (const char* item : items)
                popUp->addItem(text(item));
            return popUp;
        };
        // The three lists store the index: orientation 0 is horizontal and 1 vertical, position 0
        // is bottom right, and size 1 is medium, the default in applyPrinters.
        m_dateOrientationList = dateRow("PrintOrderSettingDateOrientation", kControlWidth,
                                        {"PrintOrderSettingDateHorizontal", "PrintOrderSettingDateVertical"});
        m_datePositionList = dateRow("PrintOrderSettingDatePosition", kControlWidth,
                                     {"PrintOrderSettingDateBottomRight", "PrintOrderSettingDateBottomLeft",
                                      "PrintOrderSettingDateTopLeft", "PrintOrderSettingDateTopRight"});
        m_dateSizeList = dateRow("PrintOrderSettingDateSize", kControlWidth,
                                 {"PrintOrderSettingDateLarge", "PrintOrderSettingDateMedium", "PrintOrderSettingDateSmall"});
    }
    m_imageCorrectionCheckBox = addCheckBox(addRow(m_detailExpandView, {}), QStringLiteral("PrintOrderSettingImageCorrection"), 22, 230);
    // This box and the next start at 40 instead of 22, which sets them in under the
    // image-correction box.
    m_redEyeCheckBox = addCheckBox(addRow(m_detailExpandView, {}), QStringLiteral("PrintOrderSettingRedEyeCorrection"), 40, 210);
    m_exifCheckBox = addCheckBox(addRow(m_detailExpandView, {}), QStringLiteral("PrintOrderSettingExifCorrection"), 40, 210);
    m_equalizeMarginCheckBox = addCheckBox(addRow(m_detailExpandView, {}), QStringLiteral("PrintOrderSettingEqualizeMargin"), 22, 230);
    {
        QWidget* row = addRow(m_detailExpandView, QStringLiteral("PrintOrderSettingPositioning"), 64);
        m_directionView = new QLabel(row);
        m_directionView->setGeometry(22, 24, 36, 36);
        m_dirXFormatter = new GXNumberFormatter(row);
        m_dirYFormatter = new GXNumberFormatter(row);
        // Builds one line of the positioning row and hands the new field, unit and range labels
        // back through the pointers. Unit and range stay empty until applyPositioning fills them,
        // because both depend on the measurement system and the content's limits.
        auto axis = [&](int y, const char* key, GXNumberField** field, GXNumberFormatter* formatter, QLabel** unit,
                        QLabel** range) {
            printerSettingTreeLabel(text(key), row)->setGeometry(62, y + 2, 64, 16);
            *field = new GXNumberField(row);
            (*field)->setGeometry(128, y, 44, 20);
            (*field)->setFormatter(formatter);
            *unit = printerSettingTreeLabel(QString(), row);
            (*unit)->setGeometry(174, y + 2, 22, 16);
            *range = printerSettingTreeLabel(QString(), row);
            (*range)->setFont(interfaceFont(9));
            (*range)->setGeometry(196, y + 3, 72, 14);
        };
        axis(20, "PrintOrderSettingPositioningX", &m_positioningXField, m_dirXFormatter, &m_positioningUnitXText,
             &m_positioningRangeXText);
        axis(42, "PrintOrderSettingPositioningY", &m_positioningYField, m_dirYFormatter, &m_positioningUnitYText,
             &m_positioningRangeYText);
        m_positioningXField->setObjectName(QStringLiteral("PositioningXField"));
        m_positioningYField->setObjectName(QStringLiteral("PositioningYField"));
    }

    // Tied together once both groups are filled, and before awakeFromNib wakes the expanders.
    m_printerExpander->setTargetView(m_printerExpandView);
    m_detailExpander->setTargetView(m_detailExpandView);
    m_view->setDocumentView(m_expandView);
}

void PrinterSettingTreeController::awakeFromNib()
{
    // Each pop-up and field of a row is read by the row's title, or by the check box it serves.
    const auto popUpOrField = [](QWidget* w) {
        // A pop-up's own text field is read with the pop-up.
        return qobject_cast<QComboBox*>(w) || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
    };
    // The search runs through all descendants, so the quality rows built by the other controller
    // are considered as well as the rows made here.
    for (QWidget* popUp : m_expandView->findChildren<QWidget*>()) {
        if (!popUpOrField(popUp))
            continue;
        QWidget* row = popUp->parentWidget();
        QLabel* title = nullptr;
        for (QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // A label that already has a buddy is passed over, which leaves the date rows with the
            // pairing they were built with. Empty labels, such as the direction picture, cannot
            // name a control.
            if (!label->buddy() && !label->text().isEmpty())
                title = label;
        }
        if (!title) {
            const QList<GXHUDButton*> boxes = row->findChildren<GXHUDButton*>(Qt::FindDirectChildrenOnly);
            // With neither a title nor a check box that has text, there is nothing to name the
            // control by.
            if (boxes.isEmpty() || boxes.front()->text().isEmpty())
                continue;
            // Not shown: the check box beside it says it on the screen.
            title = new QLabel(boxes.front()->text(), row);
            title->hide();
        }
        title->setBuddy(popUp);
    }
    for (GXExpander* expander : {m_printerExpander, m_detailExpander}) {
        // The delegate is set before the expander is woken, so it is in place for whatever the
        // expander does then.
        expander->setDelegate(m_expandView);
        expander->awakeFromNib();
    }
    m_qualityViewController->easyQualityView()->setDelegate(m_printerExpandView);
    m_qualityViewController->awakeFromNib();
    // From here on each layout of a group comes back through expandViewDidLayout, which fits the
    // outer column to the new height.
    m_printerExpandView->setLayoutedDelegate(this);
    m_detailExpandView->setLayoutedDelegate(this);
    m_expandView->awakeFromNib();
    m_printerExpandView->awakeFromNib();
    m_detailExpandView->awakeFromNib();
    // One group open at a time, and always one.
    m_expandView->setBMultipleExpand(false);
    // Group switching depends on this pair of rules: initializeByMode and applyPrinters close the
    // other groups and then open the printer group.
    m_expandView->setBEnableAllClose(false);
    m_printerExpandView->setBottomMargin(4.0);
    m_printerExpandView->layout();
    const std::shared_ptr<GXPartsImage> open = PrintHelperBundle::partsImage(QStringLiteral("PrintOrder_SettingItemsExpander_Expanded"));
    const std::shared_ptr<GXPartsImage> folded = PrintHelperBundle::partsImage(QStringLiteral("PrintOrder_SettingItemsExpander_Folded"));
    // The drawn triangles are used only when both pictures are there and the open one has an
    // image; otherwise the expanders keep their own look.
    if (open && folded && !open->normal().isNull()) {
        for (GXExpander* expander : m_expandView->expanders()) {
            // Places the triangle 5 above the lower edge of the header. A header of 24 with a
            // picture of 12 gives y = 7; a picture of 20 would give -1, which the call below
            // raises to 0.
            const double y = expander->height() - open->normal().height() - 5.0;
            expander->setDisclosurePartsImage(open, folded, QPointF(5.0, std::max(0.0, y)));
        }
    }
    m_dateColorWell->setColorWellCell(std::make_unique<GXDevRGBColorWellCell>());
    m_view->setRightMargin(0);
    m_view->setBottomMargin(0);
    m_equalizeMarginCheckBox->setText(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderSettingEqualizeMargin"), QString()));
    relayout();
}

void PrinterSettingTreeController::expandViewDidLayout(GXExpandView* view)
{
    (void)view;
    // A group has changed its height, so the column that holds both is laid out again and resized
    // to match. The scroll view shows this column as its document.
    m_expandView->layout();
    m_expandView->resize(kTreeWidth, int(m_expandView->frameHeight()));
}

void PrinterSettingTreeController::relayout()
{
    // The groups come first and the column after them, because the column's frame height is read
    // last and must reflect the new heights of the groups.
    m_printerExpandView->layout();
    m_detailExpandView->layout();
    m_expandView->layout();
    m_expandView->resize(kTreeWidth, int(m_expandView->frameHeight()));
}

QWidget* PrinterSettingTreeController::rowOf(QWidget* control) const
{
    QWidget* row = control;
    // Climbs until the parent is one of the two groups, so a control nested deeper still finds its
    // row. A control outside both groups gives null, and callers use the result unchecked: pass
    // only controls of this tree.
    while (row && row->parentWidget() != m_printerExpandView && row->parentWidget() != m_detailExpandView)
        row = row->parentWidget();
    return row;
}

void PrinterSettingTreeController::bindControls()
{
    // The raw pointer is captured by the handlers below. It stays good for them because the
    // controller owns a share of the value object and deletes the view first.
    PrinterSettingTreeValue* v = m_treeValue.get();
    auto chosen = [](GXHUDPopUpButton* popUp, int index) { return popUp->itemData(index); };
    connect(m_printerList, &QComboBox::activated, this, [this, v](int index) {
        // While a search message is shown the items are not printers. Picking "look again" starts
        // a new search, and picking the message itself merely redraws the pop-up; neither may
        // reach setPrinterNameValue.
        if (!m_searchText.isEmpty()) {
            if (m_printerList->itemData(index).toString() == QLatin1String("lookAgain"))
                lookForPrinters();
            else
                refreshControls();
            return;
        }
        v->setPrinterNameValue(m_printerList->itemText(index));
        refreshControls();
    });
    connect(m_paperSizePopUpButton, &QComboBox::activated, this, [this, v, chosen](int index) {
        // The item's data holds the ID. Setting it can alter other lists, for instance the media
        // offered for a paper size, so the whole tree is refreshed afterwards.
        v->setPaperSizeValue(chosen(m_paperSizePopUpButton, index));
        refreshControls();
    });
    connect(m_mediaList, &QComboBox::activated, this, [this, v, chosen](int index) {
        v->setMediaValue(chosen(m_mediaList, index));
        refreshControls();
    });
    connect(m_paperSourceList, &QComboBox::activated, this, [this, v, chosen](int index) {
        v->setPaperSourceValue(chosen(m_paperSourceList, index));
        refreshControls();
    });
    connect(m_cartridgeList, &QComboBox::activated, this, [this, v, chosen](int index) {
        v->setCartridgeValue(chosen(m_cartridgeList, index));
        refreshControls();
    });
    connect(m_edgeOverList, &QComboBox::activated, this, [this, v, chosen](int index) {
        v->setEdgeOverValue(chosen(m_edgeOverList, index));
        refreshControls();
    });
    connect(m_grayBalanceList, &QComboBox::activated, this, [this, v](int index) {
        // Here the index itself is the value, as the items carry no data; the three date lists
        // below work the same way.
        v->setGrayBalanceValue(index);
        refreshControls();
    });
    connect(m_dateOrientationList, &QComboBox::activated, this, [v](int index) { v->setDateOrientationValue(index); });
    connect(m_datePositionList, &QComboBox::activated, this, [v](int index) { v->setDatePositionValue(index); });
    connect(m_dateSizeList, &QComboBox::activated, this, [v](int index) { v->setDateSizeValue(index); });
    connect(m_dateColorWell, &GXColorWell::colorChanged, this, [v](const QColor& color) { v->setDateColorValue(color); });
    auto toggled = [this](GXHUDButton* box, std::function<void(bool)> set) {
        // The setter runs first and the refresh after it, so the box ends up showing the stored
        // value even if the setter did not take the new state. check() blocks toggled, which keeps
        // the refresh from coming back here.
        connect(box, &QAbstractButton::toggled, this, [this, set](bool on) {
            set(on);
            refreshControls();
        });
    };
    toggled(m_edgeToEdgeCheckBox, [v](bool on) { v->setEnableEdgeToEdgeValue(on); });
    toggled(m_grayscaleCheckBox, [v](bool on) { v->setEnableGrayscalePrintValue(on); });
    toggled(m_duplexCheckBox, [v](bool on) { v->setEnableDuplexValue(on); });
    toggled(m_printRangeCheckBox, [v](bool on) { v->setEnablePrintRangeValue(on); });
    toggled(m_datePrintCheckBox, [v](bool on) { v->setEnableDatePrintValue(on); });
    // Image correction is stored as a type number and not as a flag, hence 1 or 0.
    toggled(m_imageCorrectionCheckBox, [v](bool on) { v->setImageCorrectionTypeValue(on ? 1 : 0); });
    toggled(m_redEyeCheckBox, [v](bool on) { v->setUseRedEyeCorrectionValue(on); });
    toggled(m_exifCheckBox, [v](bool on) { v->setUseExifCorrectionValue(on); });
    toggled(m_equalizeMarginCheckBox, [v](bool on) { v->setEnableEqualizeMarginValue(on); });
    m_printRangeTextField->setDelegate(m_treeValue);
    m_positioningXField->setDelegate(v);
    m_positioningYField->setDelegate(v);
    // A list replaced by an engine report or by a new printer redraws the pop-ups without each
    // caller asking for it.
    for (PrinterSettingArrayController* controller :
         {m_treeRange->supportedPrintersController(), m_treeRange->paperSizeRangeController(), m_treeRange->mediaRangeController(),
          m_treeRange->paperSourceRangeController(), m_treeRange->cartridgeRangeController(),
          m_treeRange->edgeOverRangeController()}) {
        connect(controller, &PrinterSettingArrayController::contentChanged, this, [this] { refreshControls(); });
    }
    // The signal comes once for each availability flag set, so one configurability change can call
    // this several times. refreshAvailability lays the tree out again only when a row's visibility
    // really changed.
    connect(m_treeAvailability, &PrinterSettingTreeAvailability::availabilityChanged, this, [this] { refreshAvailability(); });
}

void PrinterSettingTreeController::refreshControls()
{
    // A refresh asked for while one is running is dropped; the running one reads the same stored
    // values.
    if (m_refreshing)
        return;
    m_refreshing = true;
    PrinterSettingTreeValue* v = m_treeValue.get();
    {
        const QSignalBlocker block(m_printerList);
        m_printerList->clear();
        // m_searchText is the switch between the two states: filled, the pop-up carries a message;
        // empty, it lists printers. printersDidArrive must therefore clear it before the printers
        // are applied.
        if (!m_searchText.isEmpty()) {
            // Looking, or nothing found: the pop-up says so, and offers to look again.
            m_printerList->addItem(m_searchText);
            if (m_offerSearchAgain)
                m_printerList->addItem(text("PrintOrderSettingLookAgain"), QStringLiteral("lookAgain"));
            m_printerList->setCurrentIndex(0);
        } else {
            for (const QVariant& name : m_treeRange->supportedPrintersController()->arrangedObjects())
                m_printerList->addItem(name.toString());
            // A name that is not in the list gives index -1, so no printer appears selected.
            m_printerList->setCurrentIndex(m_printerList->findText(v->printerNameValue()));
        }
        // The longer note is preferred; while the search is still running the note is empty and
        // the short text is read instead.
        m_printerList->setAccessibleDescription(m_searchNote.isEmpty() ? m_searchText : m_searchNote);
        m_printerList->setToolTip(m_searchNote);
        m_printerSearchNote->setText(m_searchNote);
        m_printerSearchNote->setAccessibleName(m_searchNote);
    }
    fillChoices(m_paperSizePopUpButton, m_treeRange->paperSizeRangeController()->arrangedObjects(), v->paperSizeValue(),
                [](const QVariantMap& entry) {
                    const quint32 id = idOf(entry.value(QStringLiteral("ItemID")));
                    // The marker for a size that is not offered has no entry in the size
                    // resources, so it is not looked up. It falls through to its "ItemName", as
                    // does a size without a display name.
                    const std::shared_ptr<GXPaperSize> size =
                        id == kNotOffered ? nullptr : GXPaperSizeResources::paperSizeForItemID(id);
                    const QString name = size ? size->displayName() : QString();
                    return name.isEmpty() ? entry.value(QStringLiteral("ItemName")).toString() : name;
                });
    fillChoices(m_mediaList, m_treeRange->mediaRangeController()->arrangedObjects(), v->mediaValue());
    fillChoices(m_paperSourceList, m_treeRange->paperSourceRangeController()->arrangedObjects(), v->paperSourceValue());
    fillChoices(m_cartridgeList, m_treeRange->cartridgeRangeController()->arrangedObjects(), v->cartridgeValue());
    fillChoices(m_edgeOverList, m_treeRange->edgeOverRangeController()->arrangedObjects(), v->edgeOverValue());
    // An unset gray balance is shown as 1, neutral. A plain toInt() would give 0 and show cool.
    selectIndex(m_grayBalanceList, v->grayBalanceValue().isValid() ? v->grayBalanceValue().toInt() : 1);
    // Any stored value other than 1 is shown as horizontal, the first item.
    selectIndex(m_dateOrientationList, v->dateOrientationValue().toInt() == 1 ? 1 : 0);
    selectIndex(m_datePositionList, v->datePositionValue().toInt());
    // Unset means medium, the same default that applyPrinters stores.
    selectIndex(m_dateSizeList, v->dateSizeValue().isValid() ? v->dateSizeValue().toInt() : 1);
    // Without a valid stored colour the well keeps the one it shows.
    if (v->dateColorValue().isValid()) {
        const QSignalBlocker block(m_dateColorWell);
        m_dateColorWell->setColor(v->dateColorValue());
    }
    check(m_edgeToEdgeCheckBox, v->enableEdgeToEdgeValue().toBool());
    check(m_grayscaleCheckBox, v->enableGrayscalePrintValue().toBool());
    check(m_duplexCheckBox, v->enableDuplexValue().toBool());
    check(m_printRangeCheckBox, v->enablePrintRangeValue().toBool());
    check(m_datePrintCheckBox, v->enableDatePrintValue().toBool());
    check(m_imageCorrectionCheckBox, v->isEnabledImageCorrect());
    check(m_redEyeCheckBox, v->useRedEyeCorrectionValue().toBool());
    check(m_exifCheckBox, v->useExifCorrectionValue().toBool());
    check(m_equalizeMarginCheckBox, v->enableEqualizeMarginValue().toBool());
    m_refreshing = false;
    // Comes last because it reads what was just filled in: the number of edge-over items and the
    // state of the check boxes.
    refreshAvailability();
}

void PrinterSettingTreeController::refreshAvailability()
{
    PrinterSettingTreeAvailability* a = m_treeAvailability;
    auto available = [a](const char* name) { return a->flag(QStringLiteral("isAvailable") + QLatin1String(name)); };
    // Two questions are kept apart below: a part the print mode bars is hidden, while one that is
    // merely unavailable for the moment stays visible but disabled.
    auto never = [a](const char* name) { return a->isContainAvailability(QStringLiteral("isAvailable") + QLatin1String(name)); };
    bool changed = false;
    auto show = [&changed](QWidget* row, bool visible) {
        // isHidden() tells whether the row itself was hidden. isVisible() would also be false
        // while the dialog is off the screen, and each refresh would then count as a change. Equal
        // values mean that the row is in the wrong state.
        if (row->isHidden() == visible) {
            row->setVisible(visible);
            changed = true;
        }
    };
    show(rowOf(m_printerSearchNote), !m_searchNote.isEmpty());
    const bool properties = available("PrinterPropertyGroup");
    // The whole row is disabled, so that its title is disabled together with the control.
    for (QWidget* control : {static_cast<QWidget*>(m_paperSizePopUpButton), static_cast<QWidget*>(m_mediaList),
                             static_cast<QWidget*>(m_paperSourceList)})
        rowOf(control)->setEnabled(properties);
    m_qualityViewController->easyQualityView()->setEnabled(properties);
    m_qualityViewController->customQualityView()->setEnabled(properties);
    // Rows whose choices the printer does not have are hidden rather than shown empty.
    show(rowOf(m_paperSourceList), !m_treeRange->paperSourceRangeController()->isEmpty());
    // An empty list hides the row, whereas a single cartridge keeps it visible but disabled,
    // because the cartridge flag is set only for more than one entry.
    show(rowOf(m_cartridgeList), !m_treeRange->cartridgeRangeController()->isEmpty());
    rowOf(m_cartridgeList)->setEnabled(available("CartridgeGroup"));
    show(m_qualityViewController->easyQualityView(), !m_treeRange->easyQualityRangeController()->isEmpty());

    show(rowOf(m_edgeToEdgeCheckBox), !never("EdgeToEdgeTree"));
    m_edgeToEdgeCheckBox->setEnabled(available("EdgeToEdgeTree") && available("EdgeToEdgeGroup"));
    // With a single amount there is nothing to choose: one item stays disabled, two are enabled.
    m_edgeOverList->setEnabled(available("EdgeToEdgeGroup") && m_edgeOverList->count() > 1);
    show(rowOf(m_grayscaleCheckBox), !never("GrayscaleTree"));
    m_grayscaleCheckBox->setEnabled(available("GrayscaleTree") && available("GrayscaleGroup"));
    // The gray balance matters only while grayscale printing is checked, whatever the printer
    // allows.
    m_grayBalanceList->setEnabled(available("GraybalanceGroup") && m_grayscaleCheckBox->isChecked());
    show(rowOf(m_duplexCheckBox), !never("DuplexTree"));
    m_duplexCheckBox->setEnabled(available("DuplexTree") && available("DuplexGroup"));
    show(rowOf(m_printRangeCheckBox), !never("PrintPagesRangeTree"));
    m_printRangeCheckBox->setEnabled(available("PrintPagesRangeTree") && available("PrintPagesRangeGroup"));
    // The field needs both the permission, taken from the box's own enabled state set just above,
    // and the box being checked.
    m_printRangeTextField->setEnabled(m_printRangeCheckBox->isEnabled() && m_printRangeCheckBox->isChecked());

    const bool detail = available("DetailGroup");
    for (QWidget* control : {static_cast<QWidget*>(m_datePrintCheckBox), static_cast<QWidget*>(m_dateOrientationList),
                             static_cast<QWidget*>(m_datePositionList), static_cast<QWidget*>(m_dateSizeList)}) {
        show(rowOf(control), !never("DatePrintTree"));
        rowOf(control)->setEnabled(detail && available("DatePrintTree"));
    }
    // This sets the controls and the loop above sets their rows; Qt keeps a child disabled while
    // its parent is, so both must agree. The colour well appears only here because it shares the
    // row of the check box.
    for (QWidget* control : {static_cast<QWidget*>(m_dateColorWell), static_cast<QWidget*>(m_dateOrientationList),
                             static_cast<QWidget*>(m_datePositionList), static_cast<QWidget*>(m_dateSizeList)})
        control->setEnabled(m_datePrintCheckBox->isChecked());
    for (GXHUDButton* box : {m_imageCorrectionCheckBox, m_redEyeCheckBox, m_exifCheckBox}) {
        show(rowOf(box), !never("ImageCorrectionGroup"));
        rowOf(box)->setEnabled(detail && available("ImageCorrectionGroup"));
    }
    show(rowOf(m_equalizeMarginCheckBox), !never("EqualizeMargin"));
    // Equal margins and borderless printing exclude each other, so the row is disabled while the
    // borderless box is checked.
    rowOf(m_equalizeMarginCheckBox)->setEnabled(detail && available("EqualizeMargin") && available("EqualizeMarginGroup")
                                                && !m_edgeToEdgeCheckBox->isChecked());
    // The row needs content that brings its own positioning limits; without them there would be no
    // range to enter. The Y field lies in the same row and follows it.
    show(rowOf(m_positioningXField), !never("PositioningTree") && m_printContentInfo && m_printContentInfo->positioningInfo());
    rowOf(m_positioningXField)->setEnabled(detail && available("PositioningTree") && available("PositioningGroup"));

    // The detail header is useful only while some row under it can be seen. In mode 2 each detail
    // row built here is barred by the mode, which leaves the header nothing to open.
    bool anyDetail = false;
    for (QObject* child : m_detailExpandView->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isHidden())
            anyDetail = true;
    }
    if (m_detailExpander->isHidden() == anyDetail) {
        m_detailExpander->setVisible(anyDetail);
        changed = true;
    }
    // Layout is skipped when no visibility changed, which matters because this method runs for
    // each flag that is announced.
    if (changed)
        relayout();
}

// --- Initialisation -----------------------------------------------------------------------------

int PrinterSettingTreeController::initializeByMode(int printMode, const QString& directory)
{
    // Refused before anything is touched, so an earlier state stays as it was.
    if (printMode == kNoMode)
        return PrintDialogUtility::kPrintFailed;
    m_initialized = false;
    m_messageQueueID = 0;
    m_printMode = printMode;
    // All three parts must know the mode before the search begins, as the tables, the ranges and
    // the applicable saved settings depend on it.
    m_treeValue->setPrintMode(printMode);
    m_treeRange->setPrintMode(printMode);
    m_treeAvailability->setPrintMode(printMode);
    // Needed before lookForPrinters, which reads the saved printer name from the settings.
    m_treeValue->setUserSettingDirectory(directory);
    IPrintDialog* dialog = IPrintDialog::shared();
    if (dialog && dialog->printerSettingView())
        dialog->printerSettingView()->setDisplayView(m_view);

    {
        // The scope releases the manager before the search takes it again. Without an engine
        // backend the method gives up, by which time the view is already in the dialog.
        ManagerUse use;
        if (!OMRAEngine::shared().backend())
            return PrintDialogUtility::kPrintFailed;
    }
    // The printer group open, as it is once the printer's settings are in.
    for (GXExpander* expander : m_expandView->expanders()) {
        if (expander != m_printerExpander)
            expander->closeExpand();
    }
    m_printerExpander->setExpand(true);
    // Success below means that the search has been started, not that a printer was found; the
    // outcome reaches printersDidArrive and is kept in m_searchResult.
    lookForPrinters();
    return OMRAResult::kSuccess;
}

void PrinterSettingTreeController::lookForPrinters()
{
    // An earlier search is let go before the state is reset, so that one handle at most is held
    // when the user looks again.
    m_search.reset();
    m_initialized = false;
    // The waiting state is set up in full before refreshControls draws it: the text fills the
    // pop-up, and no "look again" entry is offered while the search runs.
    m_searchResult = kStillLooking;
    m_searchText = text("PrintOrderSettingLookingForPrinters");
    m_searchNote.clear();
    m_offerSearchAgain = false;
    // Nothing can be printed, or set, before a printer is there.
    m_treeAvailability->setIsConfigurablePrint(false);
    refreshControls();
    // The printer of the caller, else the one the settings were saved with, else the system's
    // default, else the first.
    const QString wanted = PrintDefaultPrinterNames::name(m_printMode);
    const QString savedPrinter = m_treeValue->userSettingDictionary().value(QStringLiteral("PrinterName")).toString();
    // The names are captured as copies, so the choice does not depend on this controller's state
    // when the engine calls it. A wanted printer that is not in the list is skipped in favour of
    // the next candidate; an empty list gives an empty name.
    auto choose = [wanted, savedPrinter](const QStringList& printers, const QString& systemDefault) {
        for (const QString& candidate : {wanted, savedPrinter, systemDefault}) {
            if (!candidate.isEmpty() && printers.contains(candidate))
                return candidate;
        }
        return printers.value(0);
    };
    ManagerUse use;
    m_search = use.manager->searchPrinters(this, choose, [this](const OMRAPrinterSearch& search) { printersDidArrive(search); });
}

void PrinterSettingTreeController::endSearch(int result, const QString& why, const QString& note, bool offerAgain)
{
    // Shared end of the failed searches. The texts are stored first, because refreshControls
    // builds the pop-up and the note from them, and the dialog is told last, when the tree already
    // shows the outcome.
    m_searchResult = result;
    m_searchText = why;
    m_searchNote = note;
    m_offerSearchAgain = offerAgain;
    m_treeAvailability->setIsConfigurablePrint(false);
    refreshControls();
    if (IPrintDialog* dialog = IPrintDialog::shared())
        dialog->printerSearchDidEnd();
}

void PrinterSettingTreeController::printersDidArrive(const OMRAPrinterSearch& search)
{
    // Without an engine, looking again is not offered; for the other failures it is.
    if (search.result == OMRAResult::kNoEngine)
        return endSearch(PrintDialogUtility::kPrintFailed, text("PrintOrderSettingNoPrintSystem"),
                         text("PrintOrderSettingNoPrintSystemNote"), false);
    if (search.result != OMRAResult::kSuccess)
        return endSearch(OMRAResult::kNotAnswering, text("PrintOrderSettingPrintSystemNotAnswering"),
                         text("PrintOrderSettingPrintSystemNotAnsweringNote"), true);
    auto noPrinter = [this] {
        endSearch(PrintDialogUtility::kNoPrinter, text("PrintOrderSettingNoPrinterFound"), text("PrintOrderSettingNoPrinterFoundNote"),
                  true);
    };
    if (search.printers.isEmpty())
        return noPrinter();
    // With the text still filled, refreshControls would go on showing the message in place of the
    // printer names.
    m_searchText.clear();
    m_searchNote.clear();
    m_offerSearchAgain = false;
    // The one failure applyPrinters returns is that no helper was found for the chosen printer,
    // which is shown as if there were no printer. Unreadable settings are not a failure here: they
    // switch printing off and queue a message.
    if (applyPrinters(search.printers, search.chosen) != OMRAResult::kSuccess)
        return noPrinter();
    m_searchResult = OMRAResult::kSuccess;
    IPrintDialog* dialog = IPrintDialog::shared();
    if (dialog)
        dialog->printerSearchDidEnd();
    // A message about a dialog that is not on screen yet would stand alone before it: the
    // dialog shows it once its window is up (showPendingMessage), over that window.
    QWidget* window = dialog ? dialog->dialogWindow() : nullptr;
    if (!window || window->isVisible())
        showPendingMessage();
}

int PrinterSettingTreeController::applyPrinters(const QStringList& printers, const QString& chosen)
{
    const int printMode = m_printMode;
    IPrintDialog* dialog = IPrintDialog::shared();
    // Held for the whole method, around the shorter uses taken by the calls below.
    ManagerUse use;
    QVariantList names;
    for (const QString& name : printers)
        names.append(name);
    m_treeRange->setSupportedPrinters(names);
    // The callbacks are registered before the printer is prepared and its settings are read or
    // written.
    setDelegateOMRASettings();

    const QVariantMap file = m_treeValue->userSettingDictionary();
    const QString savedPrinter = file.value(QStringLiteral("PrinterName")).toString();
    // With the delegate in place, the new name would reach treeValueDidChange and run
    // rearrangePrintSettings, which takes over the printer's own values. Here the saved settings
    // must be considered as well, so the name is set silently.
    m_treeValue->setDelegate(nullptr);
    m_treeValue->setPrinterNameValue(chosen);
    m_treeValue->setDelegate(this);

    // Saved settings apply only to the printer they were saved with. For another printer the map
    // is empty, and each lookup below falls to the printer's value or a fixed default.
    const QVariantMap settings = chosen == savedPrinter ? PrinterSettingTreeValue::applicableSettings(file, printMode) : QVariantMap();
    const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper();
    if (!helper)
        return PrintDialogUtility::kNoPrinter;
    PrinterSettingTreeValue* v = m_treeValue.get();
    const std::shared_ptr<PrintContentInfo> content = m_printContentInfo;
    // A printer whose settings cannot be read (or whose reading the user stopped) offers
    // nothing to print with; the message says what happened.
    bool valid = true;
    if (const int ready = helper->prepare(); ready != OMRAResult::kSuccess) {
        queueMessage(ready);
        // The reading goes on after a failure so that the tree still shows what can be had; valid
        // is collected along the way and used once at the end.
        valid = false;
    }

    // Raw media, for the image mode's paper sizes.
    QVariantMap range, current;
    // The media are read twice. This first reading supplies the raw list before the paper sizes
    // are set, and its result decides later whether the second is tried.
    const int mediaResult = helper->enumMedia(&range);
    m_treeRange->setRawMediaList(idArray(range));

    // Borderless printing.
    const bool canBorderless = helper->isSupportedEdgeToEdge() && helper->isAvailableEdgeToEdge();
    // Four cases in order of strength: the mode or the content's scaling forbids borders to go;
    // the content demands borderless printing; the printer can do it and the saved choice counts;
    // the printer cannot. Only the third leaves the user a choice.
    if (printMode == 2 || (content && (content->scalingNone() || content->scalingContentOnly()))) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        v->setEnableEdgeToEdgeValue(false);
    } else if (content && content->scalingNoneE2E()) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        if (canBorderless) {
            v->setEnableEdgeToEdgeValue(true);
        } else {
            v->setEnableEdgeToEdgeValue(false);
            // The content must be printed without borders and the printer cannot do so with this
            // paper, so printing is refused instead of quietly adding a margin.
            queueMessage(PrintDialogUtility::kPaperSizeNotSupported);
            valid = false;
        }
    } else if (canBorderless) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(true);
        // With nothing saved, borderless printing starts switched on.
        v->setEnableEdgeToEdgeValue(savedOr(settings, QStringLiteral("EdgeToEdgePrintData"), QStringLiteral("IsEnabledEdgeToEdge"), true));
    } else {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        v->setEnableEdgeToEdgeValue(false);
    }

    // Paper size: the saved one, else the printer's own default, as long as it is offered.
    if (helper->enumPaperSize(&range, &current) == OMRAResult::kSuccess)
        m_treeRange->setPaperSizeRange(idArray(range));
    PrinterSettingArrayController* sizes = m_treeRange->paperSizeRangeController();
    if (printMode == 1) {
        // In mode 1 the size is not the user's to choose: the first entry counts. If it is the
        // marker for a size not offered, it is still selected so that the pop-up can name it, but
        // printing is switched off.
        const quint32 first = firstID(sizes);
        if (sizes->isEmpty() || first == kNotOffered)
            valid = false;
        if (!sizes->isEmpty())
            v->setPaperSizeValue(qulonglong(first));
    } else if (!sizes->isEmpty()) {
        // The saved size comes first, then the printer's current one, then the first of the list,
        // so a saved size the printer no longer offers does no harm.
        v->setPaperSizeValue(offeredOr(sizes, {saved(settings, {}, QStringLiteral("PaperSize")), currentID(current)},
                                       qulonglong(firstID(sizes))));
    } else {
        // Nothing to print on.
        valid = false;
    }

    // Media, as the printer offers them with the chosen paper size: the saved one, else the
    // printer's default, else the first (the second after plain paper, for photos).
    if (mediaResult == OMRAResult::kSuccess && helper->enumMedia(&range, &current) == OMRAResult::kSuccess) {
        m_treeRange->setMediaRange(idArray(range));
        const QList<quint32> ids = m_treeRange->mediaRangeController()->itemIDs();
        if (!ids.isEmpty()) {
            // ID 0 is plain paper. The IDs 0, 5, 7 give 5 in modes 0 and 1 but 0 in mode 2, and a
            // list of 0 alone gives 0. This is the last resort, after the saved and the current
            // media.
            const quint32 first = ids.first() == 0 && printMode != 2 && ids.size() >= 2 ? ids[1] : ids.first();
            v->setMediaValue(offeredOr(m_treeRange->mediaRangeController(),
                                       {saved(settings, {}, QStringLiteral("PaperType")), currentID(current)}, qulonglong(first)));
        }
    }

    // Edge over.
    if (helper->enumEdgeOver(&range, &current) == OMRAResult::kSuccess) {
        m_treeRange->setEdgeOverRange(idArray(range));
        const QList<quint32> ids = m_treeRange->edgeOverRangeController()->itemIDs();
        if (content && content->scalingNoneE2E()) {
            // Content that fixes its own borderless scaling must not be enlarged further, so the
            // amount 0 is chosen if offered; otherwise the value is left as it was.
            if (ids.contains(0))
                v->setEdgeOverValue(0);
        } else {
            const QVariant wanted = saved(settings, QStringLiteral("EdgeToEdgePrintData"), QStringLiteral("EdgeOver"));
            // A saved amount must still be offered, and 0 is a legal one, hence the test for
            // validity before the ID is compared. The fixed default takes its place otherwise, not
            // the printer's current value.
            v->setEdgeOverValue(wanted.isValid() && ids.contains(idOf(wanted)) ? wanted : QVariant(qulonglong(kOMRAEdgeOverDefault)));
        }
    }

    {
        const int result = helper->enumOrientation(&range, &current);
        // The handler of the engine's report is reused, so that the orientation the mode needs is
        // set in one place.
        updateOrientation(result, current, range);
    }

    // Cartridge, paper source, quality.
    if (helper->enumCartridge(&range, &current) == OMRAResult::kSuccess) {
        m_treeRange->setCartrdigeRange(idArray(range));
        const QVariant wanted = saved(settings, {}, QStringLiteral("Cartridge"));
        // The saved cartridge is used if still offered, else the printer's current one. Paper
        // source and quality below follow the same pattern.
        v->setCartridgeValue(wanted.isValid() && m_treeRange->cartridgeRangeController()->containsItemID(idOf(wanted)) ? wanted
                                                                                                                      : currentID(current));
        // One cartridge is no choice, so the control is enabled from two on.
        m_treeAvailability->setIsConfigurableCartridge(m_treeRange->cartridgeRangeController()->count() > 1);
    } else {
        m_treeAvailability->setIsConfigurableCartridge(false);
    }
    if (helper->enumPaperSource(&range, &current) == OMRAResult::kSuccess) {
        m_treeRange->setPaperSourceRange(idArray(range));
        const QVariant wanted = saved(settings, {}, QStringLiteral("PaperFeeding"));
        v->setPaperSourceValue(wanted.isValid() && m_treeRange->paperSourceRangeController()->containsItemID(idOf(wanted))
                                   ? wanted
                                   : currentID(current));
    }
    if (helper->enumQuality(&range, &current) == OMRAResult::kSuccess) {
        m_treeRange->setQualityRange(idArray(range));
        const QVariant wanted = saved(settings, QStringLiteral("DetailSettingData"), QStringLiteral("PrintQuality"));
        v->setQualityValue(wanted.isValid() && m_treeRange->isEnableQualityItemID(idOf(wanted)) ? wanted : currentID(current));
    }

    // Grayscale and gray balance.
    if (helper->getGrayscalePrint(&current) == OMRAResult::kSuccess)
        v->setEnableGrayscalePrintValue(savedOr(settings, QStringLiteral("GrayscalePrintData"), QStringLiteral("IsEnabledGrayscale"), 0));
    v->setGrayBalanceValue(savedOr(settings, QStringLiteral("GrayscalePrintData"), QStringLiteral("Graybalance"), 1));
    applyGrayscaleAvailabilities(helper->getDirectGrayscale(&current));

    // Two-sided printing.
    const bool duplexSupported = helper->isSupportedDuplexAutomatic();
    // Three outcomes: supported and available restores the saved choice; supported but not
    // available now clears the value and bars the group; not supported bars the tree flag, which
    // is enough to disable the box.
    m_treeAvailability->setIsConfigurableDuplexTree(duplexSupported);
    if (duplexSupported && helper->isAvailableDuplex()) {
        v->setEnableDuplexValue(savedOr(settings, QStringLiteral("DetailSettingData"), QStringLiteral("IsEnabledDuplex"), 0));
        m_treeAvailability->setIsConfigurableDuplexGroup(true);
    } else if (duplexSupported) {
        v->setIsEnableDuplex(QVariant());
        m_treeAvailability->setIsConfigurableDuplexGroup(false);
    }

    v->setEnableEqualizeMarginValue(savedOr(settings, QStringLiteral("DetailSettingData"), QStringLiteral("IsEnabledEqualizeMargin"), 0));
    {
        const int result = helper->enumColorCorrection(&range, &current);
        // Uses the report handler as well, which sets the printer's colour correction to 0 if it
        // is anything else.
        updateColorCorrection(result, current, range);
    }
    {
        const int result = helper->getPreviewInfo(&current);
        updatePreviewInfo(result, current, {});
    }

    // Date stamp and image correction.
    const QString date = QStringLiteral("DatePrintData");
    // The date stamp and the corrections come from the saved settings alone, no printer being
    // asked. The numbers are the list indexes, so size 1 is medium.
    v->setEnableDatePrintValue(savedOr(settings, date, QStringLiteral("IsEnabledDatePrint"), 0));
    v->setDateOrientationValue(savedOr(settings, date, QStringLiteral("Orientation"), 0));
    v->setDatePositionValue(savedOr(settings, date, QStringLiteral("Position"), 0));
    v->setDateSizeValue(savedOr(settings, date, QStringLiteral("Size"), 1));
    const QVariantList color = saved(settings, date, QStringLiteral("Color")).toList();
    // The colour is saved as a list of red, green and blue from 0 to 1, further entries being
    // ignored. A list with fewer than three, or none, gives the default colour.
    v->setDateColorValue(color.size() >= 3 ? QColor::fromRgbF(color[0].toFloat(), color[1].toFloat(), color[2].toFloat(), 1.0f)
                                           : kDefaultDateColor);
    const QString detail = QStringLiteral("DetailSettingData");
    v->setImageCorrectionTypeValue(savedOr(settings, detail, QStringLiteral("IsEnabledImageCorrection"), 1));
    v->setUseRedEyeCorrectionValue(savedOr(settings, detail, QStringLiteral("UseRedEyeCorrection"), 0));
    v->setUseExifCorrectionValue(savedOr(settings, detail, QStringLiteral("UseExif"), 0));

    // Print range over all pages.
    const unsigned pages = dialog ? dialog->totalPageCount() : 0;
    // The page range is not restored from the saved settings: it belongs to the document and
    // starts switched off.
    v->setEnablePrintRangeValue(0);
    if (GXRangeFormatter* formatter = m_printRangeTextField->rangeFormatter()) {
        formatter->setMinValue(1);
        formatter->setMaxValue(pages);
    }
    // Twelve pages give "1-12" and a single page gives "1". The same text goes to the field and to
    // the stored value, so that the two agree from the start.
    const QString all = pages == 1 ? QStringLiteral("1") : QStringLiteral("1-%1").arg(pages);
    m_printRangeTextField->setText(all);
    v->setPrintRangeValue(all);

    // Must follow the orientation step above, because the saved position is turned to match the
    // orientation the printer then reports.
    applyPositioning(settings);

    // Applied once, after the failures have been collected, so that a message queued earlier is
    // not replaced by the general one.
    applyIsValidPrint(valid);
    relayout();
    for (GXExpander* expander : m_expandView->expanders()) {
        if (expander != m_printerExpander)
            expander->closeExpand();
    }
    m_printerExpander->setExpand(true);
    // Mode 1 can end up with a single paper size; the pop-up then locks itself instead of opening
    // on one item.
    if (printMode == 1)
        m_paperSizePopUpButton->setDisabledWhenOneItem(true);
    refreshControls();
    relayout();
    // Set last. Until now treeValueDidChange has held back its preview and date-stamp updates, so
    // loading many values does not redraw the dialog for each of them.
    m_initialized = true;
    return OMRAResult::kSuccess;
}

void PrinterSettingTreeController::applyPositioning(const QVariantMap& settings)
{
    // Without content there are no limits and no scaling to go by, so the flags stay as the mode
    // set them.
    if (!m_printContentInfo)
        return;
    const std::shared_ptr<PositioningInfo> limits = m_printContentInfo->positioningInfo();
    if (!limits) {
        m_treeAvailability->setIsConfigurablePositioning(false);
    } else {
        const bool metric = m_usesMetricSystem;
        // Everything the user sees is in millimetres or inches, while the saved position below is
        // handled in the MM1000 unit of the converters.
        auto limit = [metric](const LengthUnitConverter& length) { return metric ? length.MM() : length.INCH(); };
        auto fmt = [metric](double value, bool sign) {
            // Millimetres get one decimal and inches two; with the sign requested, 2.5 mm reads
            // "+2.5" and 0.1 inch reads "+0.10". The range labels carry the sign and the fields do
            // not.
            return QString::asprintf(sign ? (metric ? "%+.1f" : "%+.2f") : (metric ? "%.1f" : "%.2f"), value);
        };
        // Groups what one axis needs, so that X and Y get the same treatment in a single loop.
        struct Axis {
            GXNumberField* field;
            GXNumberFormatter* formatter;
            QLabel* unit;
            QLabel* range;
            const LengthUnitConverter& min;
            const LengthUnitConverter& max;
        };
        const Axis axes[] = {{m_positioningXField, m_dirXFormatter, m_positioningUnitXText, m_positioningRangeXText,
                              limits->minValueX(), limits->maxValueX()},
                             {m_positioningYField, m_dirYFormatter, m_positioningUnitYText, m_positioningRangeYText,
                              limits->minValueY(), limits->maxValueY()}};
        for (const Axis& axis : axes) {
            axis.formatter->setAcceptsDecimal(true);
            axis.formatter->setAcceptsMinus(true);
            axis.formatter->setAcceptsEmpty(false);
            axis.formatter->setMaxDecimalLength(metric ? 4 : 5);
            axis.formatter->setMaxLength(metric ? 5 : 6);
            // The limits are converted to the user's unit first, since that is the unit of the
            // numbers typed into the field.
            axis.field->setMinValue(limit(axis.min));
            axis.field->setMaxValue(limit(axis.max));
            axis.unit->setText(text(metric ? "PrintOrderSettingPositioningUnitMm" : "PrintOrderSettingPositioningUnitInch"));
            axis.range->setText(text("PrintOrderSettingPositioningRange").arg(fmt(limit(axis.min), true), fmt(limit(axis.max), true)));
        }
        m_positioningXField->setAcceptsMenu(false);
        // 2 stands for landscape here, which picks the landscape arrow. If the printer cannot be
        // asked, the method answers 1.
        const qint64 orientation = currentPrinterHelperOrientation();
        m_printDirectionImage = PrintHelperBundle::image(orientation == 2 ? QStringLiteral("PrintOrder_PrintPosition_Landscape_DirectionArrow_N")
                                                                          : QStringLiteral("PrintOrder_PrintPosition_Portrait_DirectionArrow_N"));
        m_directionView->setPixmap(QPixmap::fromImage(m_printDirectionImage));

        const QString group = QStringLiteral("PositioningData");
        const QVariant x = saved(settings, group, QStringLiteral("PosAdjustX"));
        const QVariant y = saved(settings, group, QStringLiteral("PosAdjustY"));
        const QVariant savedOrientation = saved(settings, group, QStringLiteral("Orientation"));
        // All three are needed: without the orientation it was saved for, a position cannot be
        // placed correctly, so the fields start at zero.
        if (x.isValid() && y.isValid() && savedOrientation.isValid()) {
            double px = x.toDouble(), py = y.toDouble();
            if (orientation != savedOrientation.toLongLong()) {
                // The position was saved for the other orientation: turn it a quarter.
                if (orientation == 2) {
                    // A portrait position (10, 5) becomes (-5, 10) in landscape. The other branch
                    // undoes exactly this: (-5, 10) saved in landscape becomes (10, 5) in
                    // portrait.
                    px = -y.toDouble();
                    py = x.toDouble();
                } else {
                    px = y.toDouble();
                    py = -x.toDouble();
                }
            }
            // Clamped after the turn, because the limits hold for the axes as they now lie. The
            // saved position may also come from content with wider limits.
            px = std::clamp(px, limits->minValueX().MM1000(), limits->maxValueX().MM1000());
            py = std::clamp(py, limits->minValueY().MM1000(), limits->maxValueY().MM1000());
            // The clamped values are stored first and the fields are then filled from the store,
            // so the text cannot differ from what is kept.
            m_treeValue->printPositionXUnitConverter().setMM1000(px);
            m_treeValue->printPositionYUnitConverter().setMM1000(py);
            m_positioningXField->setText(fmt(m_treeValue->printPositionX(), false));
            m_positioningYField->setText(fmt(m_treeValue->printPositionY(), false));
        } else {
            m_positioningXField->setText(m_positioningXField->formattedString(0.0));
            m_positioningYField->setText(m_positioningYField->formattedString(0.0));
        }
    }
    // Checked whether or not there are positioning limits. For these two scalings the size is
    // fixed by the content, so scaling is not configurable.
    const qint32 scaling = m_printContentInfo->scalingType();
    if (scaling == PrintContentInfo::kScalingNone || scaling == PrintContentInfo::kScalingNoneE2E)
        m_treeAvailability->setIsConfigurableScaling(false);
}

void PrinterSettingTreeController::showPendingMessage()
{
    if (m_messageQueueID == 0)
        return;
    const qint32 code = m_messageQueueID;
    // Cleared before the message is shown: a call that arrives while the message is up finds
    // nothing pending and does not show it again.
    m_messageQueueID = 0;
    PrintDialogUtility::showMessage(code);
}

void PrinterSettingTreeController::applyIsValidPrint(bool valid)
{
    // The general paper-size message is only a stand-by. If a more exact one is waiting, such as
    // the reason why the printer could not be prepared, it is kept.
    if (!valid && m_messageQueueID == 0)
        queueMessage(PrintDialogUtility::kPaperSizeNotSupported);
    m_treeAvailability->setIsConfigurablePrint(valid);
}

void PrinterSettingTreeController::applyGrayscaleAvailabilities(int result)
{
    // Success allows both grayscale and gray balance, kDirectGrayscaleOpen allows grayscale alone,
    // and any other result switches both off.
    m_treeAvailability->setIsConfigurableGrayscale(result == OMRAResult::kSuccess || result == OMRAResult::kDirectGrayscaleOpen);
    m_treeAvailability->setIsConfigurableGraybalance(result == OMRAResult::kSuccess);
}

void PrinterSettingTreeController::setDelegateOMRASettings()
{
    ManagerUse use;
    using Member = bool (PrinterSettingTreeController::*)(int, const QVariantMap&, const QVariantMap&);
    // One handler for each engine item, all with the same signature. A handler added here should
    // accept a failed result, as the ones listed do.
    const std::pair<OMRAItem, Member> table[] = {
        {OMRAItem::Cartridge, &PrinterSettingTreeController::updateCartridge},
        {OMRAItem::Media, &PrinterSettingTreeController::updateMedia},
        {OMRAItem::EdgeToEdge, &PrinterSettingTreeController::updateEdgeToEdge},
        {OMRAItem::PaperSource, &PrinterSettingTreeController::updatePaperSource},
        {OMRAItem::Duplex, &PrinterSettingTreeController::updateDuplex},
        {OMRAItem::Quality, &PrinterSettingTreeController::updateQuality},
        {OMRAItem::Orientation, &PrinterSettingTreeController::updateOrientation},
        {OMRAItem::Copies, &PrinterSettingTreeController::updateCopies},
        {OMRAItem::PaperSize, &PrinterSettingTreeController::updatePaperSize},
        {OMRAItem::GrayscalePrint, &PrinterSettingTreeController::updateGrayscalePrint},
        {OMRAItem::DirectGrayscale, &PrinterSettingTreeController::updateDirectGrayscale},
        {OMRAItem::GrayBalance, &PrinterSettingTreeController::updateGrayBalance},
        {OMRAItem::EdgeOver, &PrinterSettingTreeController::updateEdgeOver},
        {OMRAItem::PreviewInfo, &PrinterSettingTreeController::updatePreviewInfo},
        {OMRAItem::ColorCorrection, &PrinterSettingTreeController::updateColorCorrection},
    };
    for (const auto& [item, member] : table) {
        // The handler updates the stored lists and values, the controls are redrawn from them, and
        // the handler's answer goes back to the engine. The callback captures this controller,
        // which is why the destructor clears it.
        use.manager->setCallback(item, [this, member](int result, const QVariantMap& current, const QVariantMap& range) {
            const bool answer = (this->*member)(result, current, range);
            refreshControls();
            return answer;
        });
    }
}

std::shared_ptr<OMRAPrinterHelper> PrinterSettingTreeController::getCurrentPrinterHelper(bool* cached)
{
    const QString name = m_treeValue->printerNameValue();
    // The range object keeps the helpers already fetched, so the manager is asked only for a
    // printer not yet known there. `cached` tells the caller which of the two happened.
    if (std::shared_ptr<OMRAPrinterHelper> helper = m_treeRange->printerHelperWithName(name)) {
        if (cached)
            *cached = true;
        return helper;
    }
    std::shared_ptr<OMRAPrinterHelper> helper;
    {
        ManagerUse use;
        helper = use.manager->getPrinter(name);
    }
    m_treeRange->addPrinterCollection(helper);
    if (cached)
        *cached = false;
    // The manager's answer is passed on as it is; callers test for null before using it.
    return helper;
}

qint64 PrinterSettingTreeController::currentPrinterHelperOrientation()
{
    const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper();
    QVariantMap current;
    // A missing printer or a failed reading counts as 1, which applyPositioning treats as
    // portrait.
    if (!helper || helper->getOrientation(&current) != OMRAResult::kSuccess)
        return 1;
    return currentID(current).toLongLong();
}

// --- Printer change -----------------------------------------------------------------------------

void PrinterSettingTreeController::rearrangePrintSettings()
{
    // Runs when the user changes the printer. Unlike applyPrinters it does not look at the saved
    // settings: the tree takes over what the new printer reports.
    const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper();
    if (!helper)
        return;
    IPrintDialog* dialog = IPrintDialog::shared();
    if (dialog)
        dialog->printerSettingsWillUpdate();
    const int ready = helper->prepare();
    // A printer that could not be prepared bars printing, but the readings below are still made so
    // that the tree no longer shows the previous printer's state unasked.
    m_treeAvailability->setIsConfigurablePrint(ready == OMRAResult::kSuccess);
    if (ready != OMRAResult::kSuccess)
        queueMessage(ready);
    QVariantMap range, current;
    helper->enumMedia(&range);
    // The raw list must be in place before the paper sizes are set, as in applyPrinters.
    m_treeRange->setRawMediaList(idArray(range));
    // From here each reading goes to the same handler that serves the engine's reports, with its
    // result code, so a failed reading is dealt with there.
    int r = helper->enumCartridge(&range, &current);
    updateCartridge(r, current, range);
    r = helper->enumPaperSize(&range, &current);
    updatePaperSize(r, current, range);
    // Read after the paper size, since the media offered can depend on it.
    r = helper->enumMedia(&range, &current);
    updateMedia(r, current, range);
    r = helper->enumPaperSource(&range, &current);
    updatePaperSource(r, current, range);
    r = helper->enumQuality(&range, &current);
    updateQuality(r, current, range);
    r = helper->getGrayscalePrint(&current);
    updateGrayscalePrint(r, current, {});
    r = helper->getGrayBalance(&current);
    updateGrayBalance(r, current, {});
    r = helper->getDirectGrayscale(&current);
    updateDirectGrayscale(r, current, {});
    r = helper->getEdgeToEdge(&current);
    updateEdgeToEdge(r, current, {});
    r = helper->enumEdgeOver(&range, &current);
    updateEdgeOver(r, current, range);
    // Support decides whether the feature exists at all; the reading that follows decides whether
    // it can be used now. The box needs both.
    m_treeAvailability->setIsConfigurableDuplexTree(helper->isSupportedDuplexAutomatic());
    r = helper->getDuplex(&current);
    updateDuplex(r, current, {});
    r = helper->enumOrientation(&range, &current);
    updateOrientation(r, current, range);
    r = helper->getPreviewInfo(&current);
    updatePreviewInfo(r, current, {});
    r = helper->enumColorCorrection(&range, &current);
    updateColorCorrection(r, current, range);
    if (dialog)
        dialog->printerSettingsDidUpdate();
    // The controls are refreshed once the lists and values are complete, then the rows are laid
    // out. A waiting message is shown last, over a tree that is already up to date.
    refreshControls();
    relayout();
    showPendingMessage();
}

// --- Value changes ------------------------------------------------------------------------------

void PrinterSettingTreeController::treeValueDidChange(const QVariant& object, int valueType)
{
    // The way back from the stored values to the printer: each case compares with the printer's
    // current value and writes only a difference, so values that came from the printer are not
    // sent to it again.
    const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper();
    if (!helper)
        return;
    IPrintDialog* dialog = IPrintDialog::shared();
    // Null until applyPrinters has finished, so that loading the settings does not redraw the
    // preview for each value. Calls through `dialog` itself are made even during loading.
    IPrintDialog* refresh = m_initialized ? dialog : nullptr;
    QVariantMap current, range;
    switch (valueType) {
    case PrinterSettingTreeValue::kPrinter:
        rearrangePrintSettings();
        break;
    case PrinterSettingTreeValue::kCartridge:
        if (differs(helper->getCartridge(&current), current, object))
            helper->setCartridge(idOf(object));
        break;
    case PrinterSettingTreeValue::kPaperSize: {
        if (differs(helper->getPaperSize(&current), current, object))
            helper->setPaperSize(idOf(object));
        // A different paper size can change the media offered, so the list and the current media
        // are read again at once.
        const int r = helper->enumMedia(&range, &current);
        updateMedia(r, current, range);
        // Content whose scaling fixes its borders keeps borderless printing as it was set.
        const std::shared_ptr<PrintContentInfo> content = m_printContentInfo;
        // Borderless printing can also depend on the paper size. Content with a fixed scaling is
        // left out, because its flag was switched off for good when the printer was loaded.
        if (!(content && (content->scalingNone() || content->scalingContentOnly() || content->scalingNoneE2E())))
            m_treeAvailability->setIsConfigurableEdgeToEdge(helper->isAvailableEdgeToEdge());
        break;
    }
    case PrinterSettingTreeValue::kMedia:
        if (differs(helper->getMedia(&current), current, object))
            helper->setMedia(idOf(object));
        break;
    case PrinterSettingTreeValue::kPaperSource:
        if (differs(helper->getPaperSource(&current), current, object))
            helper->setPaperSource(idOf(object));
        break;
    case PrinterSettingTreeValue::kPrintRange:
        if (dialog)
            dialog->updatePrintRangeSettings();
        break;
    case PrinterSettingTreeValue::kDuplex:
        // The stored value may be a boolean or a number, so it is brought to 1 or 0 before it is
        // compared with the printer's "CurrentID".
        if (differs(helper->getDuplex(&current), current, object.toBool() ? 1 : 0))
            helper->setDuplex(object.toBool());
        break;
    case PrinterSettingTreeValue::kQuality:
        if (differs(helper->getQuality(&current), current, object))
            helper->setQuality(idOf(object));
        break;
    case PrinterSettingTreeValue::kDatePrint:
        if (refresh)
            refresh->updateDatePrintSettings();
        break;
    case PrinterSettingTreeValue::kGrayscale:
        // The dialog is told only when the printer had to be changed; an unchanged setting needs
        // no new monochrome display.
        if (differs(helper->getGrayscalePrint(&current), current, object.toBool() ? 1 : 0)) {
            helper->setGrayscalePrint(object.toBool());
            if (refresh)
                refresh->updateMonochromeSettings();
        }
        break;
    case PrinterSettingTreeValue::kGrayBalance: {
        // The stored index is turned into the three numbers the engine uses. An empty answer means
        // that there is nothing to write.
        const QVariantMap wanted = m_treeValue->omraGraybalance();
        if (!wanted.isEmpty()) {
            const bool got = helper->getGrayBalance(&current) == OMRAResult::kSuccess;
            // All three numbers must be present and equal to count as the same. A failed reading
            // counts as different, so the balance is then written.
            bool same = got;
            for (const char* key : {"CurrentValue1", "CurrentValue2", "CurrentValue3"}) {
                const QString k = QLatin1String(key);
                same = same && current.contains(k) && current.value(k).toInt() == wanted.value(k).toInt();
            }
            if (!same)
                helper->setGrayBalance(wanted.value(QStringLiteral("CurrentValue1")).toInt(),
                                       wanted.value(QStringLiteral("CurrentValue2")).toInt(),
                                       wanted.value(QStringLiteral("CurrentValue3")).toInt());
        }
        const int direct = helper->getDirectGrayscale(&current);
        applyGrayscaleAvailabilities(direct);
        // Direct grayscale is switched off once a gray balance is applied, provided that the
        // printer reports it and it is on. The availabilities above use the result code of this
        // same reading.
        if (direct == OMRAResult::kSuccess && current.value(QStringLiteral("CurrentFlag")).toBool())
            helper->setDirectGrayscale(false);
        if (refresh)
            refresh->updateMonochromeSettings();
        break;
    }
    case PrinterSettingTreeValue::kEdgeToEdge:
        // The borderless state is reported as "CurrentFlag" and not as an ID, so differs() cannot
        // be used. A printer that lacks the feature, or has it barred for now, is not written to.
        if (helper->isSupportedEdgeToEdge() && helper->isAvailableEdgeToEdge()
            && helper->getEdgeToEdge(&current) == OMRAResult::kSuccess
            && current.value(QStringLiteral("CurrentFlag")).toBool() != object.toBool())
            helper->setEdgeToEdge(object.toBool());
        // Told even when the printer refused or during loading, since the dialog needs the state
        // for its own layout.
        if (dialog)
            dialog->updateEdgeToEdgeSettings(object.toBool() ? 1 : 0);
        if (refresh)
            refresh->updatePreview();
        break;
    case PrinterSettingTreeValue::kEdgeOver:
        if (differs(helper->getEdgeOver(&current), current, object)) {
            helper->setEdgeOver(idOf(object));
            if (refresh)
                refresh->updatePreview();
        }
        break;
    case PrinterSettingTreeValue::kPaperGeometry:
        if (refresh)
            refresh->updatePreview();
        break;
    case PrinterSettingTreeValue::kEqualizeMargin:
        // A change of the margins alters the printable area, so the paper information is read
        // again before the preview is drawn from it.
        if (helper->getPreviewInfo(&current) == OMRAResult::kSuccess)
            m_treeValue->updatePaperInfo(current);
        if (refresh)
            refresh->updatePreview();
        break;
    default:
        break;
    }
}

void PrinterSettingTreeController::treeAvailabilityDidChange(bool available, int type)
{
    // The numbers are places in the availability table: 9 is EdgeToEdgeTree and 8 is
    // GraybalanceGroup. Other types need nothing here beyond the refresh their signal has already
    // caused.
    if (type == 9) {
        if (IPrintDialog* dialog = IPrintDialog::shared())
            dialog->updateIsConfigurableEdgeToEdge(available);
    } else if (type == 8) {
        // The gray balance goes back to neutral whenever its group is switched on or off, so a
        // setting made under other conditions does not linger. The test avoids setting a 1 that is
        // already there.
        if (!m_treeValue->grayBalanceValue().isValid() || m_treeValue->grayBalanceValue().toInt() != 1)
            m_treeValue->setGrayBalanceValue(1);
    }
}

// --- The engine's reports -----------------------------------------------------------------------

bool PrinterSettingTreeController::updateCartridge(int result, const QVariantMap& current, const QVariantMap& range)
{
    if (result == OMRAResult::kSuccess) {
        // The list is replaced before the value is set, here and in the handlers below, so that
        // the new value is looked up among the new choices.
        m_treeRange->setCartrdigeRange(idArray(range));
        m_treeValue->setCartridgeValue(currentID(current));
        m_treeAvailability->setIsConfigurableCartridge(idArray(range).size() > 1);
    } else {
        m_treeAvailability->setIsConfigurableCartridge(false);
    }
    return true;
}

bool PrinterSettingTreeController::updateMedia(int result, const QVariantMap& current, const QVariantMap& range)
{
    // On failure the old list and the old choice both stay, which keeps them consistent with each
    // other.
    if (result == OMRAResult::kSuccess) {
        m_treeRange->setMediaRange(idArray(range));
        m_treeValue->setMediaValue(currentID(current));
    }
    return true;
}

bool PrinterSettingTreeController::updatePaperSource(int result, const QVariantMap& current, const QVariantMap& range)
{
    if (result == OMRAResult::kSuccess) {
        m_treeRange->setPaperSourceRange(idArray(range));
        m_treeValue->setPaperSourceValue(currentID(current));
    }
    return true;
}

bool PrinterSettingTreeController::updateQuality(int result, const QVariantMap& current, const QVariantMap& range)
{
    if (result == OMRAResult::kSuccess) {
        // The quality list is not among the controllers bound to refreshControls; the refresh
        // comes from the callback or from the end of rearrangePrintSettings.
        m_treeRange->setQualityRange(idArray(range));
        m_treeValue->setQualityValue(currentID(current));
    }
    return true;
}

bool PrinterSettingTreeController::updatePaperSize(int result, const QVariantMap& current, const QVariantMap& range)
{
    if (result != OMRAResult::kSuccess)
        return true;
    m_treeRange->setPaperSizeRange(idArray(range));
    // The same rule as in applyPrinters: mode 1 takes the first entry, whatever the printer has as
    // its current size. An empty list, or one that starts with the marker for a size not offered,
    // switches printing off.
    if (m_printMode == 1) {
        const bool exists = !m_treeRange->paperSizeRangeController()->isEmpty();
        const quint32 first = firstID(m_treeRange->paperSizeRangeController());
        if (exists)
            m_treeValue->setPaperSizeValue(qulonglong(first));
        applyIsValidPrint(exists && first != kNotOffered);
    } else {
        m_treeValue->setPaperSizeValue(currentID(current));
    }
    return true;
}

bool PrinterSettingTreeController::updateEdgeOver(int result, const QVariantMap& current, const QVariantMap& range)
{
    if (result != OMRAResult::kSuccess)
        return true;
    m_treeRange->setEdgeOverRange(idArray(range));
    // Content with its own borderless scaling takes the amount 0 if offered, and the printer's
    // current amount is disregarded.
    if (m_printContentInfo && m_printContentInfo->scalingNoneE2E()) {
        if (m_treeRange->edgeOverRangeController()->containsItemID(0))
            m_treeValue->setEdgeOverValue(0);
    } else {
        m_treeValue->setEdgeOverValue(currentID(current));
    }
    return true;
}

bool PrinterSettingTreeController::updateDuplex(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    // This reading sets the group flag alone; whether the printer supports two-sided printing at
    // all is set by the callers that load a printer.
    if (result == OMRAResult::kSuccess) {
        m_treeValue->setEnableDuplexValue(currentID(current));
        m_treeAvailability->setIsConfigurableDuplexGroup(true);
    } else {
        m_treeAvailability->setIsConfigurableDuplexGroup(false);
    }
    return true;
}

bool PrinterSettingTreeController::updateGrayscalePrint(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    if (result == OMRAResult::kSuccess)
        m_treeValue->setEnableGrayscalePrintValue(currentID(current));
    return true;
}

bool PrinterSettingTreeController::updateDirectGrayscale(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)current;
    (void)range;
    // The result code alone carries the answer, so the reported value is not used.
    applyGrayscaleAvailabilities(result);
    return true;
}

bool PrinterSettingTreeController::updateGrayBalance(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    if (result == OMRAResult::kSuccess)
        m_treeValue->convertFromOMRAGraybalance(current);
    return true;
}

bool PrinterSettingTreeController::updatePreviewInfo(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    if (result == OMRAResult::kSuccess)
        m_treeValue->updatePaperInfo(current);
    return true;
}

bool PrinterSettingTreeController::updateColorCorrection(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    // The printer's own colour correction is kept at 0: any other value reported, from a reading
    // or by the engine, is set back at once. A missing "CurrentID" counts as 0.
    if (result == OMRAResult::kSuccess && idOf(currentID(current)) != 0) {
        if (const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper())
            helper->setColorCorrection(0);
    }
    return true;
}

bool PrinterSettingTreeController::updateCopies(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)result;
    (void)current;
    (void)range;
    // The number of copies has no control in this tree, so the report is accepted without changing
    // anything.
    return true;
}

bool PrinterSettingTreeController::updateOrientation(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    if (result != OMRAResult::kSuccess)
        return true;
    // The orientation follows from the mode: 2 is portrait, 0 is landscape, and 1 follows the
    // content, with portrait if there is none. For any other mode it stays 0, and the printer is
    // left as it is.
    quint32 wanted = 0;
    if (m_printMode == 2)
        wanted = kOMRAPortrait;
    else if (m_printMode == 0)
        wanted = kOMRALandscape;
    else if (m_printMode == 1)
        wanted = m_printContentInfo && m_printContentInfo->landscape() ? kOMRALandscape : kOMRAPortrait;
    // Written only when the printer has something else, so the report caused by the change itself
    // does not lead to another one.
    if (wanted && idOf(currentID(current)) != wanted) {
        if (const std::shared_ptr<OMRAPrinterHelper> helper = getCurrentPrinterHelper())
            helper->setOrientation(wanted);
    }
    return true;
}

bool PrinterSettingTreeController::updateEdgeToEdge(int result, const QVariantMap& current, const QVariantMap& range)
{
    (void)range;
    std::shared_ptr<OMRAPrinterHelper> helper;
    {
        ManagerUse use;
        helper = use.manager->getPrinter(m_treeValue->printerNameValue());
    }
    // Borderless printing counts as possible when the printer supports it, allows it with the
    // present settings and could be read; a missing helper or a failed reading makes it
    // impossible.
    const bool flag = helper && helper->isSupportedEdgeToEdge() && helper->isAvailableEdgeToEdge() && result == OMRAResult::kSuccess;
    const std::shared_ptr<PrintContentInfo> content = m_printContentInfo;
    // The same four cases as in applyPrinters, with two differences: where the user may choose,
    // the printer's reported flag is taken instead of the saved one, and a refusal switches
    // printing off right here.
    if (m_printMode == 2 || (content && (content->scalingNone() || content->scalingContentOnly()))) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        m_treeValue->setEnableEdgeToEdgeValue(false);
    } else if (content && content->scalingNoneE2E()) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        if (flag) {
            m_treeValue->setEnableEdgeToEdgeValue(true);
        } else {
            m_treeValue->setEnableEdgeToEdgeValue(false);
            // Content that must be borderless cannot be printed in this state, so printing is
            // barred and the reason waits for showPendingMessage.
            m_treeAvailability->setIsConfigurablePrint(false);
            queueMessage(PrintDialogUtility::kPaperSizeNotSupported);
        }
    } else if (flag) {
        m_treeAvailability->setIsConfigurableEdgeToEdge(true);
        m_treeValue->setEnableEdgeToEdgeValue(current.value(QStringLiteral("CurrentFlag")));
    } else {
        m_treeAvailability->setIsConfigurableEdgeToEdge(false);
        m_treeValue->setEnableEdgeToEdgeValue(false);
    }
    return true;
}
