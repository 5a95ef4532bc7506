// The drop target of the calendar's event nodes in the navigation tree: files dragged from the
// calendar may be dropped on an event, which links them and adds their days to its periods.
// A day carries at most four events, so a drag whose days are full of other events is refused.
//
// The payload is read field by field: anything that is not the type a field must have refuses
// the drag. Drags from other programs reach the target only as plain files (the tree's view of
// a foreign drag), which it refuses.
#pragma once

#include "common/contract/IDragDst.h"
#include "common/ui/MessageWindowWorkerArgument.h"

#include "platform/core/Object.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

class CalendarViewDragAndDropController : public platform::Object, public IDragDst, public IMessageWindowDelegate {
public:
    static constexpr quint32 kOperationNone = 0;
    static constexpr quint32 kOperationCopy = 1;
    static constexpr quint32 kOperationMove = 16;

    StatusCode canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags, const QVariantMap& nodeInfo,
                              quint32* dragOperation) override;
    // Runs the work in a progress window and answers its status.
    StatusCode executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget* ownerWindow) override;
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // The drop's work itself (a worker thread): links the files of a path-list type
    // information to the event of the node and adds their days to its periods.
    static StatusCode dropFiles(const QVariantMap& acceptTypeInfo, const QVariantMap& nodeInfo);

    // The payload on the pasteboard; none when it is missing or not a dictionary.
    static std::optional<QVariantMap> readPayload(const QMimeData* pasteboard);
    // A type information {"Type": "PathList", "Content": [paths], "Operation": text}, checked;
    // none when any field has the wrong type.
    static std::optional<QVariantMap> checkedPathList(const QVariant& typeInfo);
    static QStringList pathsOf(const QVariantMap& typeInfo);

private:
    StatusCode m_workStatus = 0;
};
