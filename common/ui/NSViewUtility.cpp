/*
 * Keeps a view's drag types in a dynamic property of the widget itself, so the list goes with the
 * view and no table is needed here. Changes go through setTypes, which keeps the drop flag in step
 * with the list; readers go through registeredDraggedTypes.
 */
#include "common/ui/NSViewUtility.h"

#include <QMimeData>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kDraggedTypesProperty = "lumenoDraggedTypes";

void setTypes(QWidget* view, const QStringList& types)
{
    view->setProperty(kDraggedTypesProperty, types);
    view->setAcceptDrops(!types.isEmpty());
}
} // namespace

bool NSViewUtility::isChildViewOf(const QWidget* view, const QWidget* ancestor)
{
    if (!view || !ancestor)
        return false;
    // parentWidget also leads from a window to its parent, so the walk does not stop at a window's
    // edge.
    for (const QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

void NSViewUtility::registerForDraggedTypes(QWidget* view, const QStringList& types)
{
    if (!view)
        return;
    // Merges: types already held keep their place, and a repeated type is added once.
    QStringList all = registeredDraggedTypes(view);
    for (const QString& type : types) {
        if (!all.contains(type))
            all.append(type);
    }
    setTypes(view, all);
}

QStringList NSViewUtility::registeredDraggedTypes(const QWidget* view)
{
    return view ? view->property(kDraggedTypesProperty).toStringList() : QStringList();
}

void NSViewUtility::unregisterForDraggedTypes(QWidget* view, const QStringList* types)
{
    if (!view || !types)
        return;
    QStringList remaining;
    for (const QString& type : registeredDraggedTypes(view)) {
        if (!types->contains(type))
            remaining.append(type);
    }
    // Cleared first because registerForDraggedTypes adds to what is held: taking b from {a, b}
    // would otherwise leave b registered. With nothing remaining, this also turns drops off.
    setTypes(view, {});
    if (!remaining.isEmpty())
        registerForDraggedTypes(view, remaining);
}

void NSViewUtility::unregisterForDraggedType(QWidget* view, const QString& type)
{
    const QStringList types { type };
    unregisterForDraggedTypes(view, &types);
}

bool NSViewUtility::acceptsDrag(const QWidget* view, const QMimeData* data)
{
    if (!view || !data)
        return false;
    const QStringList types = registeredDraggedTypes(view);
    for (const QString& format : data->formats()) {
        if (types.contains(format))
            return true;
    }
    return false;
}
