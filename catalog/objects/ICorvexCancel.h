// A cancel handle that a caller hands to catalog operations: `cancel` asks the engine
// calls of the operations carrying it to stop early, `reset` withdraws that.
#pragma once

class ICorvexCancel {
public:
    virtual ~ICorvexCancel() = default;
    virtual void reset() = 0;
    virtual void cancel() = 0;
};
