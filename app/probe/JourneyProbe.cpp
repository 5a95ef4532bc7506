#include "app/probe/JourneyProbe.h"

#include "common/launch/LocalSocketServer.h"
#include "common/ui/AccessibleItems.h"
#include "common/ui/AlertPanel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QErrorMessage>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// A query is a short line; anything longer is no peer of ours.
constexpr qint64 kMaxQueryLength = 64 * 1024;

QJsonArray pixelRectJson(const QRect& rect)
{
    return QJsonArray {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The X screen's pixels of a rectangle in the program's points: twice as many at 2x scale,
// which is what input and screenshots go by.
qreal screenRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRect screenPixels(const QRect& rect)
{
    const qreal ratio = screenRatio();
    if (ratio == 1)
        return rect;
    return QRect(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                 qRound(rect.height() * ratio));
}

QJsonArray rectJson(const QRect& rect)
{
    return pixelRectJson(screenPixels(rect));
}

// On screen, from the window's geometry rather than mapToGlobal: for a window moved before it was
// shown, the position mapToGlobal uses can stay where the window was made (seconds, under load)
// while the window is shown, and takes clicks, where it was moved to.
QRect globalRect(const QWidget* widget, const QRect& local)
{
    const QWidget* window = widget->window();
    return QRect(window->geometry().topLeft() + widget->mapTo(window, local.topLeft()), local.size());
}

// The part of the widget that is not clipped away by the widgets it lies in.
QRect visibleArea(const QWidget* widget)
{
    QRect area = globalRect(widget, widget->rect());
    for (const QWidget* up = widget->parentWidget(); up && !widget->isWindow(); up = up->parentWidget()) {
        area &= globalRect(up, up->rect());
        if (up->isWindow())
            break;
    }
    return area;
}

QString plainMenuText(QString text)
{
    // The shortcut after the tab and the mnemonic marks are not part of what a person reads.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // The tab shown.
    if (auto* tabs = qobject_cast<const QTabBar*>(widget))
        return tabs->tabText(tabs->currentIndex());
    if (widget->isWindow())
        return widget->windowTitle();
    return widget->property("text").toString();
}

QString classOf(const QWidget* widget)
{
    if (dynamic_cast<const AlertPanel*>(widget))
        return QStringLiteral("AlertPanel");
    return QString::fromLatin1(widget->metaObject()->className());
}

// A widget's accessible name is its own, or, as assistive tools take it, a button's text.
QString accessibleNameOf(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return plainMenuText(button->text());
    return {};
}

QJsonObject widgetJson(const QWidget* widget)
{
    QJsonObject json {
        {QStringLiteral("objectName"), widget->objectName()},
        {QStringLiteral("accessibleName"), accessibleNameOf(widget)},
        {QStringLiteral("class"), classOf(widget)},
        {QStringLiteral("rect"), rectJson(globalRect(widget, widget->rect()))},
        {QStringLiteral("visibleRect"), rectJson(widget->isVisible() ? visibleArea(widget) : QRect())},
        {QStringLiteral("visible"), widget->isVisible()},
        // The width below which the widget cannot show what it holds (a button's whole text).
        {QStringLiteral("minimumWidth"), std::max(widget->minimumSizeHint().width(), widget->minimumWidth())},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("focus"), widget->hasFocus()},
        {QStringLiteral("text"), textOf(widget)},
        {QStringLiteral("window"), widget->window()->windowTitle()},
        // Tells one widget from another of the same names (a walk by Tab comes back to its start).
        {QStringLiteral("id"), QString::number(quintptr(widget))},
    };
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->isCheckable())
            json.insert(QStringLiteral("checked"), button->isChecked());
        // Held down (a repeating button repeats only while it is).
        json.insert(QStringLiteral("down"), button->isDown());
    }
    // A view that tells whether what it shows is still on its way (a movie's step or seek).
    if (const QVariant busy = widget->property("busy"); busy.isValid())
        json.insert(QStringLiteral("busy"), busy.toBool());
    if (auto* slider = qobject_cast<const QAbstractSlider*>(widget)) {
        json.insert(QStringLiteral("value"), slider->value());
        json.insert(QStringLiteral("minimum"), slider->minimum());
        json.insert(QStringLiteral("maximum"), slider->maximum());
    }
    return json;
}

QJsonObject windowJson(const QWidget* window)
{
    QJsonObject json = widgetJson(window);
    json.insert(QStringLiteral("title"), window->windowTitle());
    json.insert(QStringLiteral("active"), window->isActiveWindow());
    json.insert(QStringLiteral("modal"), window->windowModality() != Qt::NonModal);
    json.insert(QStringLiteral("popup"), window->windowType() == Qt::Popup);
    // The window it belongs to (a message over its dialog): its parent's, else the one the
    // window system keeps it over.
    QString owner;
    if (const QWidget* parent = window->parentWidget())
        owner = parent->window()->windowTitle();
    else if (const QWindow* handle = window->windowHandle(); handle && handle->transientParent())
        owner = handle->transientParent()->title();
    json.insert(QStringLiteral("owner"), owner);
    return json;
}

QJsonObject itemJson(const QString& name, const QRect& rect, const QRect& hitRect, bool onScreen)
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("rect"), rectJson(rect)},
        {QStringLiteral("hitRect"), rectJson(hitRect)},
        {QStringLiteral("onScreen"), onScreen},
    };
}

QJsonArray actionItems(const QWidget* owner, const QList<QAction*>& actions,
                       const std::function<QRect(QAction*)>& geometry)
{
    QJsonArray items;
    for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QRect rect = globalRect(owner, geometry(action));
        QJsonObject item = itemJson(plainMenuText(action->text()), rect, rect, !rect.isEmpty());
        item.insert(QStringLiteral("enabled"), action->isEnabled());
        item.insert(QStringLiteral("submenu"), action->menu() != nullptr);
        if (action->isCheckable())
            item.insert(QStringLiteral("checked"), action->isChecked());
        if (!action->shortcut().isEmpty())
            item.insert(QStringLiteral("keys"), action->shortcut().toString(QKeySequence::NativeText));
        items.append(item);
    }
    return items;
}

QJsonArray itemViewItems(const QAbstractItemView* view)
{
    QJsonArray items;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return items;
    const QWidget* viewport = view->viewport();
    const auto item = [&](const QModelIndex& index) {
        const QRect local = view->visualRect(index);
        const QRect rect = globalRect(viewport, local);
        QJsonObject json = itemJson(index.data(Qt::DisplayRole).toString(), rect, rect, local.intersects(viewport->rect()));
        json.insert(QStringLiteral("selected"), view->selectionModel() && view->selectionModel()->isSelected(index));
        json.insert(QStringLiteral("hasChildren"), model->hasChildren(index));
        // A delegate that cuts names tells what it draws of one, and where (shownText and
        // shownRect, in the viewport).
        QObject* delegate = view->itemDelegateForIndex(index);
        if (delegate && delegate->metaObject()->indexOfMethod("shownText(QModelIndex)") >= 0) {
            QString text;
            QRectF where;
            QMetaObject::invokeMethod(delegate, "shownText", Q_RETURN_ARG(QString, text), Q_ARG(QModelIndex, index));
            QMetaObject::invokeMethod(delegate, "shownRect", Q_RETURN_ARG(QRectF, where), Q_ARG(QModelIndex, index));
            json.insert(QStringLiteral("shown"), text);
            json.insert(QStringLiteral("shownRect"), rectJson(globalRect(viewport, where.toAlignedRect())));
        }
        return json;
    };
    if (auto* tree = qobject_cast<const QTreeView*>(view)) {
        // The rows a person can see, in order: expanded nodes' children included.
        for (QModelIndex index = model->index(0, 0, tree->rootIndex()); index.isValid(); index = tree->indexBelow(index)) {
            int depth = 0;
            for (QModelIndex up = index.parent(); up.isValid() && up != tree->rootIndex(); up = up.parent())
                ++depth;
            QJsonObject json = item(index);
            json.insert(QStringLiteral("depth"), depth);
            json.insert(QStringLiteral("expanded"), tree->isExpanded(index));
            items.append(json);
        }
        return items;
    }
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        items.append(item(model->index(row, 0, view->rootIndex())));
    return items;
}

// The links of a text view by their text, each with its address as its description; a click
// goes to the link's first line.
QJsonArray linkItems(const QTextEdit* text)
{
    QJsonArray items;
    const QWidget* viewport = text->viewport();
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            QTextCursor cursor(text->document());
            cursor.setPosition(fragment.position());
            const QRect first = text->cursorRect(cursor);
            QRect local = first;
            for (int k = fragment.length(); k > 0; --k) {
                cursor.setPosition(fragment.position() + k);
                const QRect end = text->cursorRect(cursor);
                if (end.top() == first.top()) {
                    local = first.united(end);
                    break;
                }
            }
            const QRect rect = globalRect(viewport, local);
            QJsonObject item = itemJson(fragment.text(), rect, rect, local.intersects(viewport->rect()));
            item.insert(QStringLiteral("description"), fragment.charFormat().anchorHref());
            items.append(item);
        }
    }
    return items;
}

QJsonArray itemsOf(QWidget* widget);

// The items with the part of each that can be seen: inside the list's viewport.
QJsonArray itemsWithVisibleParts(QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    const QRect shown = visibleArea(area ? area->viewport() : widget);
    QJsonArray items = itemsOf(widget);
    for (QJsonValueRef value : items) {
        QJsonObject item = value.toObject();
        const QJsonArray hit = item.value(QStringLiteral("hitRect")).toArray();
        const QRect visible = QRect(hit[0].toInt(), hit[1].toInt(), hit[2].toInt(), hit[3].toInt()).intersected(screenPixels(shown));
        item.insert(QStringLiteral("visibleHitRect"), pixelRectJson(visible));
        value = item;
    }
    return items;
}

QJsonArray itemsOf(QWidget* widget)
{
    if (auto* painted = dynamic_cast<IAccessibleItems*>(widget)) {
        QJsonArray items;
        for (const AccessibleItem& entry : painted->accessibleItems()) {
            QJsonObject item = itemJson(entry.name, entry.rect, entry.hitRect, entry.onScreen);
            item.insert(QStringLiteral("selected"), entry.selected);
            item.insert(QStringLiteral("ready"), entry.ready);
            if (entry.failed)
                item.insert(QStringLiteral("failed"), true);
            if (!entry.description.isEmpty())
                item.insert(QStringLiteral("description"), entry.description);
            items.append(item);
        }
        return items;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        return itemViewItems(view);
    if (auto* menu = qobject_cast<QMenu*>(widget))
        return actionItems(menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); });
    if (auto* bar = qobject_cast<QMenuBar*>(widget))
        return actionItems(bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); });
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return linkItems(text);
    QJsonArray items;
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect rect = globalRect(tabs, tabs->tabRect(i));
            QJsonObject item = itemJson(plainMenuText(tabs->tabText(i)), rect, rect, tabs->isTabVisible(i));
            item.insert(QStringLiteral("selected"), tabs->currentIndex() == i);
            items.append(item);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            QJsonObject item = itemJson(combo->itemText(i), {}, {}, false);
            item.insert(QStringLiteral("selected"), combo->currentIndex() == i);
            items.append(item);
        }
    }
    return items;
}

bool nameMatches(const QWidget* widget, const QString& name)
{
    return widget->objectName() == name || accessibleNameOf(widget) == name;
}

QList<QWidget*> widgetsNamed(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (nameMatches(widget, name))
            found.append(widget);
    }
    return found;
}

// The visible one first: a name may also stand on a hidden copy (a view kept for later). A name
// given to the widget goes before a button's caption that happens to read the same.
QWidget* firstWidgetNamed(const QString& name)
{
    QWidget* best = nullptr;
    int bestRank = -1;
    for (QWidget* widget : widgetsNamed(name)) {
        const bool given = widget->objectName() == name || widget->accessibleName() == name;
        const int rank = (widget->isVisible() ? 2 : 0) + (given ? 1 : 0);
        if (rank > bestRank) {
            best = widget;
            bestRank = rank;
        }
    }
    return best;
}

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

// Words of a window's title that say it reports a failure.
bool titleTellsOfAFailure(const QString& title)
{
    static const QRegularExpression words(QStringLiteral("\\b(error|errors|warning|failed|failure|problem|alert)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(title).hasMatch();
}

// What an alert window says: its message label, else every label it shows, else its title.
QString textOfAlert(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window))
        return box->informativeText().isEmpty() ? box->text() : box->text() + QLatin1Char('\n') + box->informativeText();
    if (auto* panel = dynamic_cast<AlertPanel*>(window); panel && panel->messageLabel())
        return panel->messageLabel()->text();
    if (auto* message = window->findChild<QLabel*>(QStringLiteral("message")))
        return message->text();
    QStringList said;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            said.append(label->text());
    }
    return said.isEmpty() ? window->windowTitle() : said.join(QLatin1Char('\n'));
}

// An alert is any top-level window that reports something, modal or not: a message box or an
// alert panel, a window the accessibility tree calls an alert, a modal dialog that says
// something in a label named "message" (the application's notices), and any other window
// whose title says it reports an error. A window that shows up beside the screen a journey
// works on and goes unseen is how a failure passes unnoticed.
bool isAlert(QWidget* window)
{
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    if (qobject_cast<QMessageBox*>(window) || qobject_cast<QErrorMessage*>(window) || dynamic_cast<AlertPanel*>(window))
        return true;
    if (const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        accessible && accessible->role() == QAccessible::AlertMessage)
        return true;
    if ((window->windowModality() != Qt::NonModal || window->isModal()) && window->findChild<QLabel*>(QStringLiteral("message")))
        return true;
    return titleTellsOfAFailure(window->windowTitle());
}

QJsonValue alertJson()
{
    for (QWidget* window : visibleTopLevels()) {
        if (!isAlert(window))
            continue;
        QJsonArray buttons;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                buttons.append(widgetJson(button));
        }
        QJsonObject alert = windowJson(window);
        alert.insert(QStringLiteral("text"), textOfAlert(window));
        alert.insert(QStringLiteral("buttons"), buttons);
        return alert;
    }
    return QJsonValue::Null;
}

QJsonObject menusJson()
{
    // Open menus, the innermost last.
    QJsonArray menus;
    QWidget* active = QApplication::activePopupWidget();
    QList<QMenu*> open;
    for (QWidget* window : visibleTopLevels()) {
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu != active)
            open.append(menu);
    }
    if (auto* menu = qobject_cast<QMenu*>(active))
        open.append(menu);
    for (QMenu* menu : open) {
        QJsonObject json = windowJson(menu);
        json.insert(QStringLiteral("items"), itemsOf(menu));
        menus.append(json);
    }
    return {{QStringLiteral("menus"), menus}};
}

// The keys let go that the program has handled, each counted once however far it travels up
// its widgets: a journey that reads the count grow after its key knows the key's press, which
// came before, has been handled too.
quint64 g_keysReleased = 0;

QJsonObject windowsJson()
{
    QJsonArray windows;
    for (QWidget* window : visibleTopLevels())
        windows.append(windowJson(window));
    QJsonObject json {{QStringLiteral("windows"), windows}};
    if (QWidget* modal = QApplication::activeModalWidget())
        json.insert(QStringLiteral("activeModal"), windowJson(modal));
    if (QWidget* active = QApplication::activeWindow())
        json.insert(QStringLiteral("activeWindow"), windowJson(active));
    if (QWidget* focus = QApplication::focusWidget())
        json.insert(QStringLiteral("focus"), widgetJson(focus));
    json.insert(QStringLiteral("keysReleased"), double(g_keysReleased));
    return json;
}

// Paints what the program has asked to be painted and waits until the X server has it on the
// screen: a state the probe has reported, or a file the program has written, can otherwise
// still wait for its paint (a change made by a queued call paints in a later pass of the
// event loop) when a screenshot is taken. Only paints and the layouts they follow run here,
// never other events: a posted event that opens a modal window would keep the answer back
// until the window closes.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // A round trip: the server has carried out every request sent before its reply, the
    // pictures of those paints among them.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

} // namespace

JourneyProbe::JourneyProbe(QObject* parent)
    : QObject(parent)
{
}

JourneyProbe::~JourneyProbe() = default;

void JourneyProbe::startFromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable(kSocketVariable);
    if (path.isEmpty())
        return;
    auto* probe = new JourneyProbe(parent);
    if (!probe->listen(path)) {
        delete probe;
        return;
    }
    qApp->installEventFilter(probe);
}

bool JourneyProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && event->spontaneous()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        static quint64 lastTime = 0;
        static int lastKey = 0;
        if (!key->isAutoRepeat() && (key->timestamp() != lastTime || key->key() != lastKey)) {
            lastTime = key->timestamp();
            lastKey = key->key();
            ++g_keysReleased;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool JourneyProbe::listen(const QString& path)
{
    // A fresh name in the test's own folder: an existing file there is not ours to remove.
    if (!QFileInfo(path).isAbsolute() || QFileInfo::exists(path)) {
        std::fprintf(stderr, "Lumeno: the probe socket %s must be a new absolute path\n", qPrintable(path));
        return false;
    }
    // The server accepts only peers of this user.
    m_server = std::make_unique<LocalSocketServer>();
    QString error;
    if (!m_server->listen(path, &error)) {
        std::fprintf(stderr, "Lumeno: the probe cannot listen on %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    m_server->onConnection = [](LocalSocketConnection* socket) {
        socket->onReadyRead = [socket] {
            QByteArray& received = socket->received();
            qsizetype end;
            while (socket->isOpen() && (end = received.indexOf('\n')) >= 0) {
                const QByteArray line = received.left(end + 1);
                received.remove(0, end + 1);
                const QJsonObject query = QJsonDocument::fromJson(line).object();
                socket->write(QJsonDocument(answer(query)).toJson(QJsonDocument::Compact) + '\n');
            }
            if (received.size() > kMaxQueryLength)
                socket->abort();
        };
    };
    return true;
}

QJsonObject JourneyProbe::answer(const QJsonObject& query)
{
    const QString kind = query.value(QStringLiteral("query")).toString();
    const QString name = query.value(QStringLiteral("name")).toString();
    if (kind == QLatin1String("windows"))
        return windowsJson();
    if (kind == QLatin1String("widgets")) {
        QJsonArray widgets;
        for (QWidget* widget : widgetsNamed(name))
            widgets.append(widgetJson(widget));
        return {{QStringLiteral("widgets"), widgets}};
    }
    if (kind == QLatin1String("items")) {
        QWidget* widget = firstWidgetNamed(name);
        if (!widget)
            return {{QStringLiteral("error"), QStringLiteral("no widget named %1").arg(name)}};
        return {{QStringLiteral("widget"), widgetJson(widget)}, {QStringLiteral("items"), itemsWithVisibleParts(widget)}};
    }
    if (kind == QLatin1String("at")) {
        // The widget under a screen point, and the ones it lies in.
        QJsonArray chain;
        const qreal ratio = screenRatio();
        const QPoint point(qRound(query.value(QStringLiteral("x")).toInt() / ratio), qRound(query.value(QStringLiteral("y")).toInt() / ratio));
        for (QWidget* widget = QApplication::widgetAt(point); widget; widget = widget->parentWidget())
            chain.append(widgetJson(widget));
        return {{QStringLiteral("widgets"), chain}};
    }
    if (kind == QLatin1String("menus"))
        return menusJson();
    if (kind == QLatin1String("alert"))
        return {{QStringLiteral("alert"), alertJson()}};
    if (kind == QLatin1String("paint")) {
        paintPending();
        return {{QStringLiteral("painted"), true}};
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown query %1").arg(kind)}};
}
