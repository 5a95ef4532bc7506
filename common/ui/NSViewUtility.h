// Small helpers on views: ancestry, and the list of drag types a view takes. A view takes
// drops exactly while it has registered types; its drop handlers ask acceptsDrag.
#pragma once

#include <QStringList>

class QMimeData;
class QWidget;

class NSViewUtility {
public:
    NSViewUtility() = delete;

    // True when `ancestor` is above `view` in its chain of parents; a view is not its own child.
    static bool isChildViewOf(const QWidget* view, const QWidget* ancestor);

    static void registerForDraggedTypes(QWidget* view, const QStringList& types);
    static QStringList registeredDraggedTypes(const QWidget* view);
    // Unregisters the types in `types`; null changes nothing.
    static void unregisterForDraggedTypes(QWidget* view, const QStringList* types);
    static void unregisterForDraggedType(QWidget* view, const QString& type);
    static bool acceptsDrag(const QWidget* view, const QMimeData* data);
};
