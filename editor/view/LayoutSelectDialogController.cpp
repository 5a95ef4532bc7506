/*
 * Shows the theme's layouts as a list of thumbnails and keeps the user's pick for the caller to
 * read once the modal run has ended. The first showing builds the widgets, reads the theme from
 * the project folder and fills the list, so the setters have to be called before it. List rows and
 * m_items share one index, which is how OK turns the selected row into a layout file name. The
 * modal run ends with 1 for OK and 0 for cancel.
 */
#include "editor/view/LayoutSelectDialogController.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/view/EditDialogText.h"
#include "editor/view/ThemePaperThumbnails.h"

#include "templates/theme/ThemeUtility.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LayoutSelectDialogController::LayoutSelectDialogController() = default;
LayoutSelectDialogController::~LayoutSelectDialogController() = default;

QList<ThumbnailViewItemInfo> LayoutSelectDialogController::getLayoutList(const QVariantMap& theme, const QString& paperName,
                                                                         const QString& orientation,
                                                                         const QString& projectFolder)
{
    return ThemePaperThumbnails::items(theme, paperName, orientation, projectFolder,
                                       { "layoutList", "LayoutFile", "LayoutThumbnailFile", "/template/wkx/thmb/" });
}

void LayoutSelectDialogController::showWindow()
{
    // The window has to exist before the base class shows it. On later calls the load returns at
    // once, and the earlier list is shown again.
    windowDidLoad();
    ModalWindowController::showWindow();
}

void LayoutSelectDialogController::buildWindow()
{
    // The widgets made below get the dialog as their parent through the layouts, so the raw member
    // pointers last only as long as the dialog.
    auto dialog = std::make_unique<QDialog>(parentWindow());
    dialog->setObjectName(QStringLiteral("LayoutSelectDialog"));
    dialog->setWindowTitle(editDialogText(m_dataManager, QStringLiteral("LayoutSelectTitle")));
    dialog->resize(560, 300);
    auto* column = new QVBoxLayout(dialog.get());
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("layoutList"));
    m_list->setAccessibleName(editDialogText(m_dataManager, QStringLiteral("LayoutListName")));
    // Icons only, wrapped in rows: the list mode highlights the chosen thumbnail itself.
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setIconSize(QSize(160, 160));
    m_list->setSpacing(6);
    m_list->setUniformItemSizes(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(false);
    column->addWidget(m_list, 1);
    m_allPages = new QCheckBox(editDialogText(m_dataManager, QStringLiteral("LayoutChangeAllPages")));
    m_allPages->setObjectName(QStringLiteral("changeAllPages"));
    column->addWidget(m_allPages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(editDialogText(m_dataManager, QStringLiteral("ThemeCancel")));
    cancel->setObjectName(QStringLiteral("cancel"));
    m_okButton = new QPushButton(editDialogText(m_dataManager, QStringLiteral("CommonEdit_00110")));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_okButton);
    column->addLayout(buttons);
    // The box and the flag are opposites: ticking it sets m_forSinglePage to false. It starts
    // unticked, which matches the true set on loading.
    QObject::connect(m_allPages, &QCheckBox::toggled, m_allPages, [this](bool on) { m_forSinglePage = !on; });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [this] { okButtonAction(); });
    QObject::connect(m_okButton, &QPushButton::clicked, m_okButton, [this] { okButtonAction(); });
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { cancelButtonAction(); });
    setWindow(std::move(dialog));
}

void LayoutSelectDialogController::windowDidLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_forSinglePage = true;
    buildWindow();
    // Without a data manager or a project folder the list stays empty, and OK then leaves the
    // dialog open.
    if (m_dataManager && !m_projectFolderPath.isEmpty()) {
        ThemeUtility themes;
        const QString language = m_dataManager->language();
        const auto theme = language.isEmpty() ? themes.getThemeFromDirectory(m_projectFolderPath)
                                              : themes.getThemeFromDirectory(m_projectFolderPath, language);
        if (theme)
            m_items = getLayoutList(*theme, m_dataManager->paperName(), m_dataManager->paperOrientation(),
                                    m_projectFolderPath);
    }
    // One row is added for each item in the order of m_items, because okButtonAction uses the row
    // number as an index into it.
    for (const ThumbnailViewItemInfo& item : m_items)
        new QListWidgetItem(QIcon(QPixmap::fromImage(item.image)), QString(), m_list);
    if (m_items.isEmpty())
        return;
    // The search stops at the first match. With layouts a, b, c and current layout c, selected
    // becomes 2; with an unknown current layout it stays -1, and the max below turns that into row
    // 0.
    int selected = -1;
    if (!m_currentLayoutId.isEmpty())
        for (int i = 0; i < m_items.size() && selected < 0; ++i)
            if (m_items[i].fileName == m_currentLayoutId)
                selected = i;
    m_list->setCurrentRow(std::max(selected, 0));
}

bool LayoutSelectDialogController::okButtonAction()
{
    // A list that was never built, or one without a current row, gives -1 and is refused by the
    // range check.
    const int row = m_list ? m_list->currentRow() : -1;
    if (row < 0 || row >= m_items.size())
        return false;
    m_selectedLayoutFileName = m_items[row].fileName;
    // Confirming the layout the page already has still ends with 1, but isChanged() is then false.
    m_isChanged = m_selectedLayoutFileName != m_currentLayoutId;
    stopModalWithCode(1);
    return true;
}

void LayoutSelectDialogController::cancelButtonAction()
{
    stopModalWithCode(0);
}
