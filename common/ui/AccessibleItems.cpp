/*
 * Supplies Qt's accessibility layer with interfaces for two kinds of widget, through factories
 * that installAccessibleItems() registers. A list that implements IAccessibleItems gets an
 * interface that takes a snapshot of its items and makes a child interface for an item when one is
 * asked for. Such a child stores only the list and an index, and looks its data up in the snapshot
 * at each question, so it follows changes in the list. Combo boxes get an interface that separates
 * their name from their value. notifyAccessibleItemFocus() uses the same child interfaces to
 * announce keyboard moves.
 */
#include "common/ui/AccessibleItems.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

class PaintedListAccessible;

// One painted item, known by its list and its place in it.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    PaintedItemAccessible(QWidget* list, int index)
        : m_list(list)
        , m_index(index)
    {
    }

    bool isValid() const override;
    // A painted item has no QObject of its own, so Qt can know it only by the id that child()
    // registers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return m_list ? QAccessible::queryAccessibleInterface(m_list) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return item().rect; }
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    AccessibleItem item() const;

    QPointer<QWidget> m_list;
    int m_index;
};

// The list: its painted items first, then its child widgets (scroll bars, a field being edited).
class PaintedListAccessible : public QAccessibleWidget {
public:
    PaintedListAccessible(QWidget* widget, IAccessibleItems* source)
        : QAccessibleWidget(widget, source->accessibleListRole())
        , m_source(source)
    {
    }

    // The item interfaces live in Qt's registry under their ids, not under a QObject whose end
    // would remove them, so the list has to take them out itself.
    ~PaintedListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Read once for the questions a screen reader asks in one go, again on the next turn of
    // the event loop, not once for each question about each item.
    const QList<AccessibleItem>& items() const
    {
        if (!m_fresh || !*m_fresh) {
            m_items = m_source->accessibleItems();
            m_fresh = std::make_shared<bool>(true);
            // The widget is the context, so the call is dropped if the widget goes first; the weak
            // pointer covers the interface going first. Until the call runs, repeated calls return
            // the same unchanged list, which lets callers keep the reference while they call
            // child().
            QMetaObject::invokeMethod(widget(), [fresh = std::weak_ptr<bool>(m_fresh)] {
                if (auto flag = fresh.lock())
                    *flag = false;
            }, Qt::QueuedConnection);
        }
        return m_items;
    }

    AccessibleItem itemAt(int index) const
    {
        const QList<AccessibleItem>& all = items();
        // An index past the end, such as 3 in a list of three, gives a blank item with an empty
        // rectangle and all flags false.
        return index >= 0 && index < all.size() ? all.at(index) : AccessibleItem {};
    }

    QAccessible::Role itemRole() const { return m_source->accessibleItemRole(); }

    int childCount() const override { return int(items().size()) + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int count = int(items().size());
        if (index < 0)
            return nullptr;
        // With 4 items and 2 child widgets, indexes 0 to 3 are items, and 4 and 5 become widget
        // children 0 and 1.
        if (index >= count)
            return QAccessibleWidget::child(index - count);
        // One interface is kept per position, so the id a screen reader holds stays the same. It
        // stands for whatever item is at that position now, not for the item that was there when
        // it was made.
        if (const auto known = m_children.constFind(index); known != m_children.cend())
            return QAccessible::accessibleInterface(*known);
        auto* item = new PaintedItemAccessible(widget(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            // An interface made for position 5 outlives a list that shrinks to 4 items; it then
            // counts as no child.
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < items().size() ? it.key() : -1;
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        // Not found must stay -1: added to a count of 4 it would become 3, the index of the last
        // item.
        return widgetIndex < 0 ? -1 : int(items().size()) + widgetIndex;
    }

    // The items first: the viewport they are painted on is a child widget that covers them all.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QList<AccessibleItem>& all = items();
        for (int i = 0; i < all.size(); ++i) {
            // Items scrolled out of view are skipped, as their rectangles may lie under something
            // else on the screen.
            if (all.at(i).onScreen && all.at(i).rect.contains(x, y))
                return child(i);
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface* focusChild() const override
    {
        // An item counts as focused only while the list itself has the keyboard; when a child
        // widget has it, such as an edit field, the base class finds that child.
        if (widget()->hasFocus()) {
            const QList<AccessibleItem>& all = items();
            for (int i = 0; i < all.size(); ++i) {
                if (all.at(i).focused)
                    return child(i);
            }
        }
        return QAccessibleWidget::focusChild();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        return s;
    }

private:
    IAccessibleItems* m_source;
    mutable QList<AccessibleItem> m_items;
    mutable std::shared_ptr<bool> m_fresh;
    // Ids by item position. Entries stay when the list shrinks and are used again if it grows; the
    // destructor clears them.
    mutable QHash<int, QAccessible::Id> m_children;
};

// Null when the list is gone or its interface is of another kind, so callers check the result
// before they use it.
const PaintedListAccessible* listInterface(QWidget* list)
{
    return list ? dynamic_cast<const PaintedListAccessible*>(QAccessible::queryAccessibleInterface(list)) : nullptr;
}

bool PaintedItemAccessible::isValid() const
{
    const PaintedListAccessible* owner = listInterface(m_list);
    // An item stops being valid when its list goes or becomes too short to reach its index.
    return owner && m_index < owner->items().size();
}

AccessibleItem PaintedItemAccessible::item() const
{
    const PaintedListAccessible* owner = listInterface(m_list);
    return owner ? owner->itemAt(m_index) : AccessibleItem {};
}

QString PaintedItemAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return item().name;
    case QAccessible::Description: return item().description;
    default: return {};
    }
}

QAccessible::Role PaintedItemAccessible::role() const
{
    const PaintedListAccessible* owner = listInterface(m_list);
    return owner ? owner->itemRole() : QAccessible::ListItem;
}

QAccessible::State PaintedItemAccessible::state() const
{
    // One copy serves all the flags, so they describe the same moment. For an item that no longer
    // exists it is blank, which reads as off screen and not selected.
    const AccessibleItem shown = item();
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    s.selected = shown.selected;
    s.focused = shown.focused && m_list && m_list->hasFocus();
    s.offscreen = !shown.onScreen;
    s.invisible = !m_list || !m_list->isVisible();
    return s;
}

QAccessibleInterface* paintedListFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* source = dynamic_cast<IAccessibleItems*>(widget);
    // Null tells Qt to go on looking for another interface. An object that is no widget ends here
    // too, since the cast of a null pointer gives null.
    if (!source || !source->paintsAccessibleItems())
        return nullptr;
    return new PaintedListAccessible(widget, source);
}

// The label a widget is the buddy of, as it reads on the screen (no mnemonic, no colon).
QString buddyLabelText(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return {};
    // Only labels with the same parent as the widget are searched; a buddy label elsewhere in the
    // window is not found.
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        if (label->buddy() != widget)
            continue;
        QString text = label->text();
        // Drops each ampersand that no other follows: "Cut && &Paste:" becomes "Cut & Paste:", and
        // the colon goes below.
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text.replace(QLatin1String("&&"), QLatin1String("&"));
        text = text.trimmed();
        // The second character is the full-width colon of East Asian text. Trimming before the
        // test makes the colon the last character, and trimming after it turns "Size :" into
        // "Size".
        if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
            text.chop(1);
        return text.trimmed();
    }
    return {};
}

// A pop-up read by what it is for (its accessible name, else its row's label) and, as its
// value, by what it is set to. Qt's own interface on this platform reads the value twice and
// the name never.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            if (const QString given = box()->accessibleName(); !given.isEmpty())
                return given;
            if (const QString label = buddyLabelText(box()); !label.isEmpty())
                return label;
            // A pop-up nothing names is at least read by what it shows.
            return value();
        }
        case QAccessible::Value: return value();
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    // The numbering that child() and indexOfChild() share: 0 is the pop-up's list, 1 the edit
    // field, which only an editable box has.
    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0 && box()->view())
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // Children are compared by the widget behind them, not by interface pointer.
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return { QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction() };
    }

    void doAction(const QString& action) override
    {
        // Both actions open the list; choosing an entry is then up to the list's own interface.
        if (action == QAccessibleActionInterface::showMenuAction() || action == QAccessibleActionInterface::pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // In an editable box the typed text may match no entry, so the field is read and not the
    // current item.
    QString value() const { return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText(); }
};

QAccessibleInterface* comboBoxFactory(const QString&, QObject* object)
{
    // The cast also accepts subclasses of QComboBox, so they get this interface as well.
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new NamedComboBoxAccessible(box) : nullptr;
}

} // namespace

void installAccessibleItems()
{
    // Keeps a repeated call from registering the factories again.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(paintedListFactory);
        QAccessible::installFactory(comboBoxFactory);
        installed = true;
    }
}

void notifyAccessibleItemFocus(QWidget* list, int index)
{
    // With no assistive technology active, no interfaces are built just to announce a move.
    if (!QAccessible::isActive() || !list)
        return;
    QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(list);
    if (QAccessibleInterface* item = owner ? owner->child(index) : nullptr) {
        // The event is built from the interface, because an item has no object to name. An index
        // that leads to no child sends nothing.
        QAccessibleEvent event(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
