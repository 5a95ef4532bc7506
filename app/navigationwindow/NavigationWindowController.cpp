/*
 * Builds a modal window that offers the functions of the add-ons and of the folder view as rows of
 * buttons, and carries out the one chosen. Each showing collects the action controls again, and
 * their attribute maps decide a button's row, place, look and effect. A click stores the button
 * and ends the modal state with code 0, while closing ends it with 1. Only after showWindow has
 * returned does showModalNavigationWindow act on that code, and executeMenu then reads the stored
 * button's attributes.
 */
#include "app/navigationwindow/NavigationWindowController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewActionControl.h"
#include "app/window/MainWindow.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnEntry.h"
#include "common/ui/GXSettingDialogView.h"
#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDScroller.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace {

// The order here is the order of the rows from top to bottom. The names are also the keys of
// m_rows and the values a control's GroupId must match.
const char* const kGroups[] = { "Print1", "Print2", "FileManage", "Scan", "DXR" };
// The icons' side: the button's height without its caption band.
constexpr int kIconSide = 40;
// What the window manager adds around a window: its title bar and borders.
constexpr QSize kFrameAllowance(8, 32);

// The rows' area: the select-menu background image behind the buttons.
class FunctionArea : public QWidget {
public:
    explicit FunctionArea(QWidget* parent)
        : QWidget(parent)
        , m_back(HostBundle::image(QStringLiteral("SelectMenu_Back_N")))
    {
    }

protected:
    // The image is stretched to the area whatever its own size. Without an image nothing is
    // painted and the dialog's background shows through.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!m_back.isNull())
            painter.drawImage(rect(), m_back);
    }

private:
    QImage m_back;
};

void setFontColors(GXHUDButtonCell* cell)
{
    cell->setNormalFontColor(GXColorMaker::grey(160));
    cell->setMouseOverFontColor(Qt::white);
    cell->setClickFontColor(GXColorMaker::grey(160));
    cell->setGrayoutFontColor(GXColorMaker::grey(64));
}

QLabel* titleLabel(const QString& text, QWidget* parent, int pixels = 13)
{
    auto* label = new QLabel(text, parent);
    QFont font = interfaceFont(pixels);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, GXFontColors::normalColor());
    label->setPalette(palette);
    return label;
}

// A null button or one without a control gives an empty map, which executeMenu takes as nothing to
// run.
QVariantMap attributesOf(const GXActionButton* button)
{
    QVariantMap attributes;
    if (button && button->actionControl())
        button->actionControl()->attributes(&attributes);
    return attributes;
}

// Closing the window (Escape, its close button) is its Close button: the dialog's own reject
// would end it with the code of a chosen function, and no function was chosen.
class NavigationDialog : public QDialog {
public:
    explicit NavigationDialog(std::function<void()> close)
        : m_close(std::move(close))
    {
    }

    // The base class is not called: its Rejected code is 0, the same number functionButttonAction
    // uses for a chosen function. Ending the dialog is left to the callback.
    void reject() override { m_close(); }

private:
    std::function<void()> m_close;
};

} // namespace

QStringList NavigationWindowController::groups()
{
    QStringList names;
    for (const char* group : kGroups)
        names.append(QLatin1String(group));
    return names;
}

NavigationWindowController::NavigationWindowController(DiraVudeController& host)
    : m_host(host)
{
    // The callback holds this controller's pointer, so the dialog must not outlive the controller.
    auto window = std::make_unique<NavigationDialog>([this] { cancelButtonAction(); });
    window->setObjectName(QStringLiteral("NavigationWindow"));
    window->setWindowTitle(HostBundle::text("NavigateWindowTitle"));
    auto* background = new GXSettingDialogView(window.get());
    auto* outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    layout->addWidget(titleLabel(HostBundle::text("NavigateWindowTitle"), background, 17));

    auto* functions = new FunctionArea(background);
    functions->setObjectName(QStringLiteral("oFuncImageView"));
    auto* rows = new QVBoxLayout(functions);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(2);
    // Print2 has no title on purpose of the lookup below: a group missing here gets a row without
    // a heading, so its buttons follow directly under those of Print1.
    const QHash<QString, QString> titles {
        { QStringLiteral("Print1"), HostBundle::text("NavigateWindowSubTitlePrint") },
        { QStringLiteral("FileManage"), HostBundle::text("NavigateWindowSubTitleFileManage") },
        { QStringLiteral("Scan"), HostBundle::text("NavigateWindowSubTitleScan") },
        { QStringLiteral("DXR"), HostBundle::text("NavigateWindowSubTitleDXR") },
    };
    for (const QString& group : groups()) {
        if (titles.contains(group))
            rows->addWidget(titleLabel(titles.value(group), functions));
        auto* row = new GXActionButtonView(functions);
        row->setObjectName(QStringLiteral("o%1FuncView").arg(group));
        row->setActionButtonHeight(kButtonHeight);
        row->setActionButtonWidth(kButtonWidth);
        row->setActionButtonMargin(kButtonMargin);
        row->setFixedHeight(kButtonHeight + 4);
        // Wide enough for five buttons with their margins and 20 more. With buttons of 80 and
        // margins of 4 that would be 5 * 84 + 20 = 440.
        row->setMinimumWidth(5 * (kButtonWidth + kButtonMargin) + 20);
        rows->addWidget(row);
        m_rows.insert(group, row);
    }
    // On a screen too small for every row (a small screen at a high scale) the rows scroll.
    auto* scroller = new QScrollArea(background);
    scroller->setObjectName(QStringLiteral("oFuncScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Its buttons take the keyboard and it follows them; a stop of its own would show nothing.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBar(new GXHUDScroller(Qt::Vertical, scroller));
    scroller->setHorizontalScrollBar(new GXHUDScroller(Qt::Horizontal, scroller));
    // The window's background shows in the corner between the two bars.
    scroller->setCornerWidget(new QWidget(scroller));
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setWidget(functions);
    // Has to follow setWidget, which turns the widget's background filling on; set earlier, it
    // would be undone.
    functions->setAutoFillBackground(false);
    layout->addWidget(scroller, 1);

    auto* bottom = new QHBoxLayout;
    m_showAtLaunchButton = new GXHUDButton(background);
    m_showAtLaunchButton->setObjectName(QStringLiteral("oShowAtLaunchButton"));
    m_showAtLaunchButton->setButtonType(GXHUDButtonCell::Switch);
    m_showAtLaunchButton->setBordered(false);
    m_showAtLaunchButton->setText(HostBundle::text("NavigateWindowCheckShowWindow"));
    setFontColors(m_showAtLaunchButton->cell());
    m_showAtLaunchButton->setFixedSize(320, 20);
    m_closeButton = new GXHUDButton(background);
    m_closeButton->setObjectName(QStringLiteral("oCloseButton"));
    m_closeButton->setText(HostBundle::text("NavigateWindowClose"));
    m_closeButton->setFixedSize(96, 24);
    bottom->addWidget(m_showAtLaunchButton);
    bottom->addStretch(1);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    // The hidden button whose look the generated buttons copy.
    m_prototypeButton = new GXActionButton(background);
    m_prototypeButton->setObjectName(QStringLiteral("prototypeButton"));
    m_prototypeButton->setGeometry(0, 0, kButtonWidth, kButtonHeight);
    m_prototypeButton->setBordered(false);
    m_prototypeButton->setFont(interfaceFont(11));
    m_prototypeButton->hide();

    // The dialog is the context object of both connections, so they end when it is deleted.
    QObject::connect(m_closeButton, &QAbstractButton::clicked, window.get(), [this] { cancelButtonAction(); });
    QObject::connect(m_showAtLaunchButton, &QAbstractButton::clicked, window.get(),
                     [this] { changeNavigationWindowShowState(); });
    // As large as the rows where the screen has room for them.
    const QSize wanted = functions->sizeHint();
    // A scroll area's own size hint is capped at a modest size, so the rows' full size is asked
    // for as a minimum. The window's hint taken below then includes it.
    scroller->setMinimumSize(wanted);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window's hint less the rows' size is what the rest of the dialog needs. If the hint
        // is 700 x 640 for rows of 640 x 520, the rest is 60 x 120. A screen of 1280 x 600 then
        // has room for 1212 x 448 after the frame's 8 x 32, and the scroller's minimum becomes 640
        // x 448.
        const QSize room = screen->availableGeometry().size() - (window->sizeHint() - wanted) - kFrameAllowance;
        scroller->setMinimumSize(wanted.boundedTo(room));
        // The sizes asked for above are kept by the layouts until told.
        background->updateGeometry();
    }
    window->adjustSize();
    // Ownership passes on here, so this stays the last step: the local pointer is null afterwards.
    setWindow(std::move(window));
}

NavigationWindowController::~NavigationWindowController() = default;

// Returns null for a name that is not one of the groups.
GXActionButtonView* NavigationWindowController::rowView(const QString& group) const
{
    return m_rows.value(group);
}

void NavigationWindowController::cancelButtonAction()
{
    stopModalWithCode(1);
}

// The button is stored before the modal state ends, because executeMenu reads it once showWindow
// has returned.
void NavigationWindowController::functionButttonAction(GXActionButton* sender)
{
    m_actionButton = sender;
    stopModalWithCode(0);
}

void NavigationWindowController::changeNavigationWindowShowState()
{
    m_host.changeNavigationWindowShowSetting();
    // The mark is set from the host's answer and not from the click, so it shows the setting as it
    // now stands even if the change did not take.
    m_showAtLaunchButton->setChecked(m_host.isNavigationWindowShowAtStarted());
}

// The id sits in a map nested under the options key. If either level is missing the result is an
// empty string, which matches no group, and the control gets no button.
QString NavigationWindowController::groupId(const QVariantMap& attributes)
{
    return attributes.value(QLatin1String(ActionControl::kOptions)).toMap().value(QStringLiteral("GroupId")).toString();
}

QString NavigationWindowController::nodeId(const QVariantMap& attributes)
{
    return attributes.value(QLatin1String(ActionControl::kOptions)).toMap().value(QStringLiteral("NodeId")).toString();
}

// A control without a priority sorts to the end of its row. One whose value cannot be read as a
// number counts as 0: "12" gives 12, "first" gives 0.
qint32 NavigationWindowController::priority(const QVariantMap& attributes)
{
    const QVariantMap options = attributes.value(QLatin1String(ActionControl::kOptions)).toMap();
    const QVariant value = options.value(QStringLiteral("GroupPriority"));
    if (!value.isValid())
        return kLargestPriority;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

// Expects a row already in ascending order, which holds because buttons enter a row only at the
// index returned here. Equal priorities put the newcomer in front: in a row of 10, 20, 20 a new 20
// goes to index 1, and a 30 to index 3, the end.
int NavigationWindowController::indexAtObjectWillInserted(const QList<GXActionButton*>& row, qint32 newPriority)
{
    for (int i = 0; i < row.size(); ++i) {
        if (priority(attributesOf(row.at(i))) >= newPriority)
            return i;
    }
    return int(row.size());
}

bool NavigationWindowController::isEnable(const std::shared_ptr<ActionControl>& control) const
{
    if (!control)
        return false;
    QVariantMap attributes;
    control->attributes(&attributes);
    const QString addOnId = attributes.value(QLatin1String(ActionControl::kAddOnId)).toString();
    // A control that names no add-on belongs to the program itself and is not checked further.
    if (addOnId.isEmpty())
        return true;
    const AddOnManager* registry = m_host.addOnManager();
    const auto record = registry ? registry->addOnDataWithAddOnId(addOnId) : nullptr;
    // Without a registry the record is null too, so the registry is used here only when there is
    // one.
    if (!record || !registry->addOnCheckAvailable(*record))
        return false;
    bool result = false;
    // The call must succeed and also answer true; a failed query leaves the button grey.
    return control->canExecute({}, &result) == kStatusOK && result;
}

QList<std::shared_ptr<ActionControl>> NavigationWindowController::navigationControls() const
{
    QList<std::shared_ptr<ActionControl>> controls;
    if (const AddOnManager* registry = m_host.addOnManager()) {
        // An add-on without an entry adds no controls.
        for (const auto& record : registry->addOnDataList()) {
            if (AddOnEntry* entry = record->addOnEntry())
                controls.append(entry->getActionControls());
        }
    }
    // Appended last, which matters for ties: with equal priorities a later control is placed in
    // front of an earlier one.
    controls.append(FolderViewActionControl::folderViewActionControls());
    return controls;
}

// Makes new buttons at each call, without a parent; loadViewContents passes them on to the row
// views.
QHash<QString, QList<GXActionButton*>> NavigationWindowController::navigationControlsFromActionControl(
    const QList<std::shared_ptr<ActionControl>>& controls)
{
    QHash<QString, QList<GXActionButton*>> rows;
    // Every group gets a list, even an empty one, so the test for a known group below can simply
    // ask whether the key exists.
    for (const QString& group : groups())
        rows.insert(group, {});
    for (const std::shared_ptr<ActionControl>& control : controls) {
        QVariantMap attributes;
        if (!control || control->attributes(&attributes) != kStatusOK)
            continue;
        const QString type = attributes.value(QLatin1String(ActionControl::kControlType)).toString();
        // These are the two types executeMenu can carry out; a button for another type would do
        // nothing.
        if (type != QLatin1String("NavigationSelect") && type != QLatin1String("NavigationCreate"))
            continue;
        const QString group = groupId(attributes);
        if (!rows.contains(group))
            continue;
        auto* button = new GXActionButton;
        // Size, border and font come from the hidden prototype, which the constructor must have
        // made by now.
        button->setGeometry(m_prototypeButton->geometry());
        button->setBordered(m_prototypeButton->isBordered());
        button->setFont(m_prototypeButton->font());
        // The prototype scales images down proportionally: the icon keeps clear of the caption.
        auto image = [&attributes](const char* key) {
            // Only a height above 40 leads to scaling, and the longer side then becomes 40: an
            // icon of 80 x 50 turns into 40 x 25. A missing picture stays a null image.
            const QImage icon = attributes.value(QLatin1String(key)).value<QImage>();
            return icon.isNull() || icon.height() <= kIconSide
                ? icon
                : icon.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        };
        auto parts = std::make_shared<GXPartsImage>();
        parts->setNormal(image("IconImage"));
        parts->setSelect(image("IconImageMouseOver"));
        parts->setClick(image("IconImageButtonDown"));
        parts->setHold(image("IconImageHold"));
        parts->setGrayout(image("IconImageDisable"));
        button->setPartsImage(parts);
        button->setImage(parts->normal());
        button->setText(attributes.value(QLatin1String(ActionControl::kCaption)).toString());
        button->setAccessibleName(button->text());
        button->setToolTip(attributes.value(QLatin1String(ActionControl::kToolTip)).toString());
        // Decided once, as the button is made; a change in the add-on's state shows only after the
        // rows are built again.
        button->setEnabled(isEnable(control));
        setFontColors(button->cell());
        button->setActionControl(control);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { functionButttonAction(button); });
        QList<GXActionButton*>& row = rows[group];
        // The reference into the hash is used at once, before anything else is inserted there. The
        // new button's priority comes from the attributes already read, those of its neighbours
        // are asked for again.
        row.insert(indexAtObjectWillInserted(row, priority(attributes)), button);
    }
    return rows;
}

void NavigationWindowController::loadViewContents()
{
    const auto rows = navigationControlsFromActionControl(navigationControls());
    for (const QString& group : groups()) {
        QList<QWidget*> buttons;
        for (GXActionButton* button : rows.value(group))
            buttons.append(button);
        // The constructor made a row for each name in groups(), so the lookup finds one every
        // time. A group without functions passes an empty list, which replaces the buttons of an
        // earlier showing.
        m_rows.value(group)->setActionButtonList(buttons);
    }
}

void NavigationWindowController::showModalNavigationWindow(bool showAtStart)
{
    // The mark starts from the argument; clicks while the window is open set it from the host's
    // setting.
    m_showAtLaunchButton->setChecked(showAtStart);
    loadViewContents();
    setCentering(true);
    setParentWindow(m_host.mainWindow());
    showWindow();
    // The code is meaningful only now, after showWindow has returned.
    if (resultCode() == 1) {
        // Launching left the first selection to this window.
        if (m_isStartup)
            m_host.selectNodeFirstExec();
    } else if (resultCode() == 0) {
        window()->close();
        executeMenu();
    }
    if (QWidget* main = m_host.mainWindow()) {
        // Closed without a choice: the keys go where the photos are chosen.
        if (resultCode() != 0) {
            if (auto* window = qobject_cast<MainWindow*>(main))
                window->giveKeysToTreeUnlessChosen();
        }
        main->raise();
        main->activateWindow();
    }
}

void NavigationWindowController::executeMenu()
{
    // Read before the request below, which may put another view on display; afterwards the old one
    // could no longer be told apart.
    platform::Object* shownBefore = m_host.displayingAddOnView();
    const QVariantMap attributes = attributesOf(m_actionButton.data());
    if (attributes.isEmpty())
        return;
    const QString addOnId = attributes.value(QLatin1String(ActionControl::kAddOnId)).toString();
    const QString type = attributes.value(QLatin1String(ActionControl::kControlType)).toString();
    // No add-on id means one of the folder view's own functions, which leads to the folder tree
    // instead of an add-on.
    if (addOnId.isEmpty()) {
        m_host.changeSelectFinderTreePath(m_isStartup);
        return;
    }
    if (type == QLatin1String("NavigationCreate")) {
        // The add-on is started with an empty list of images, as nothing has been picked for it in
        // this window.
        const QVariantList parameters { QVariantMap { { QStringLiteral("images"), QVariantList() } } };
        const StatusCode status
            = m_host.requestLiaison(addOnId, QStringLiteral("Move"), nullptr, parameters, nullptr, window());
        // The view shown before is given up only once the add-on has accepted. If it refuses, the
        // display stays as it was, except at startup, where the Workshop node of Artlet is
        // selected instead.
        if (status == kStatusOK)
            m_host.requestDestroyAddOnView(shownBefore);
        else if (m_isStartup)
            m_host.changeSelectNode(QStringLiteral("Artlet"), QStringLiteral("Workshop"));
        return;
    }
    // Selecting needs no request to the add-on: the host changes to the node the attributes name,
    // and an absent NodeId is passed as an empty string.
    if (type == QLatin1String("NavigationSelect"))
        m_host.changeSelectNode(addOnId, nodeId(attributes));
}
