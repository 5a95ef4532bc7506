// The entry bundle of the sample add-on that the contract tests load.
#include "common/contract/ActionControl.h"
#include "common/contract/AddOnEntry.h"

#include "platform/core/ClassRegistry.h"

class SampleActionControl : public ActionControl {
public:
    // Refuses to run without a selection.
    StatusCode canExecute(const QVariantList& selection, bool* result) override
    {
        const StatusCode status = ActionControl::canExecute(selection, result);
        if (status == kStatusOK)
            *result = !selection.isEmpty();
        return status;
    }
};

// Not an action control: a list asked of this class stays empty.
class SampleNotAControl : public platform::Object {
};

class SampleEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override
    {
        return getActionControlsWithClassName(QStringLiteral("SampleActionControl"));
    }
};

LUMENO_REGISTER_CLASS(SampleActionControl, ActionControl)
LUMENO_REGISTER_CLASS(SampleNotAControl, platform::Object)
LUMENO_REGISTER_CLASS(SampleEntry, AddOnEntry)
