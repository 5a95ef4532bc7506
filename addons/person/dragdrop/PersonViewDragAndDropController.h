// The drop target of the add-on's navigation-tree nodes: registered persons, the unregistered
// and the ignored node take persons and faces dragged out of the add-on's screens. The
// decision reads only the checked payload; the drop re-decides from the payload and the node
// instead of trusting what the pasteboard says was accepted, and runs its catalog work on the
// worker thread of a progress window.
#pragma once

#include "addons/person/dragdrop/PersonDragPayload.h"

#include "common/contract/IDragDst.h"
#include "common/ui/MessageWindowWorkerArgument.h"

#include "platform/core/Object.h"

#include <QVariantMap>

#include <atomic>
#include <optional>

class PersonViewDragAndDropController : public platform::Object, public IDragDst, public IMessageWindowDelegate {
public:
    static constexpr quint32 kDragOperationNone = 0;
    static constexpr quint32 kDragOperationMove = 16;

    StatusCode canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags, const QVariantMap& nodeInfo,
                              quint32* dragOperation) override;
    StatusCode executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget* ownerWindow) override;
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // The entry a node takes from the payload, none when it refuses it. A refusal that is no
    // fault (nothing of ours, onto itself) sets `quiet`.
    static std::optional<PersonDragPayload::Entry> decide(const QVariantMap& payload, const QVariantMap& nodeInfo,
                                                          bool* quiet = nullptr);
    // The catalog work of a drop of the entry onto the node; the catalog's answer (true when
    // there was nothing to do).
    static bool perform(const PersonDragPayload::Entry& entry, const QVariantMap& nodeInfo);

private:
    // Set by the worker when the catalog refused the drop's work.
    std::atomic<bool> m_refused {false};
};
