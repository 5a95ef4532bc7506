/*
 * Builds the dialog once, fills it anew for each list of paper sizes, and ends the modal run with
 * 1 for OK or 0 for Cancel. The constructor hands the dialog to the base class before
 * setTableViewItems() can run, because the sizing goes through window(). The list's rows and
 * m_tableViewItems keep one order, which is how OK gets from the chosen row to its id.
 */
#include "addons/PremiumMaterial/view/MaterialPaperSizeSettingWindowController.h"

#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"
#include "addons/PremiumMaterial/view/MaterialPaperSizeSettingTableView.h"

#include "common/ui/MessageUtility.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using Resources = PremiumMaterialResourceProvider;

MaterialPaperSizeSettingWindowController::MaterialPaperSizeSettingWindowController()
{
    auto window = std::make_unique<QDialog>();
    window->setObjectName(QStringLiteral("paperSizeSettingWindow"));
    window->setStyleSheet(QStringLiteral("QDialog { background: #2b2b2b; } QLabel { color: #e6e6e6; }"));
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(20, 16, 20, 14);
    auto* title = new QLabel(Resources::localizedStringForKey(QStringLiteral("SettingPaperSize")), window.get());
    layout->addWidget(title);
    m_tableView = new MaterialPaperSizeSettingTableView(window.get());
    m_tableView->setAccessibleName(title->text());
    layout->addWidget(m_tableView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(Resources::localizedStringForKey(QStringLiteral("Cancel")), window.get());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(Resources::localizedStringForKey(QStringLiteral("OK")), window.get());
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The dialog is the context object of both connections, so they end together with it.
    QObject::connect(ok, &QPushButton::clicked, window.get(), [this] { okButtonAction(); });
    QObject::connect(cancel, &QPushButton::clicked, window.get(), [this] { cancelButtonAction(); });
    // Ownership moves to the base class here; m_tableView stays a plain pointer to a child of that
    // dialog.
    setWindow(std::move(window));
}

void MaterialPaperSizeSettingWindowController::setTableViewItems(const QList<MaterialPaperSizeSettingTableViewItem>& items)
{
    m_tableViewItems = items;
    setUpWindow();
}

void MaterialPaperSizeSettingWindowController::setUpWindow()
{
    m_tableView->clear();
    for (const MaterialPaperSizeSettingTableViewItem& row : m_tableViewItems)
        m_tableView->addItem(row.displayName);
    const int rows = int(m_tableViewItems.size());
    // The list shows ten rows at most, so from the eleventh on it scrolls and the text has less
    // room.
    const int limit = rows <= 10 ? kTextLimit : kTextLimitWithScroller;
    int widest = 0;
    const QFontMetricsF metrics(m_tableView->font());
    for (const MaterialPaperSizeSettingTableViewItem& row : m_tableViewItems)
        widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(row.displayName))));
    const int shownRows = std::clamp(rows, 3, 10);
    // The width comes to 67 plus the larger of limit and widest: names up to 223 wide give 290, a
    // name 260 wide gives 327. Two rows still get the height of three, 3 * 28 + 110 = 194; twelve
    // rows get that of ten, 390.
    window()->resize(27 + limit + 40 + std::max(0, widest - limit),
                     shownRows * MaterialPaperSizeSettingTableView::kRowHeight + 110);
    m_tableView->clearSelection();
}

void MaterialPaperSizeSettingWindowController::okButtonAction()
{
    const QList<QListWidgetItem*> chosen = m_tableView->selectedItems();
    if (chosen.isEmpty()) {
        MessageUtility::showMessage(Resources::localizedStringForKey(QStringLiteral("SettingPaperSizeWarningMessage")),
                                    Resources::localizedStringForKey(QStringLiteral("OK")), QString(), QString(), 2,
                                    nullptr);
        return;
    }
    // The lookup goes by row and not by name, so two sizes with the same displayed name still give
    // their own ids.
    m_selectedPaperSizeId = m_tableViewItems.value(m_tableView->row(chosen.first())).paperSizeId;
    stopModalWithCode(1);
}

// The id of an earlier OK is left as it was, so selectedPaperSizeId() tells something only after
// result 1.
void MaterialPaperSizeSettingWindowController::cancelButtonAction()
{
    stopModalWithCode(0);
}
