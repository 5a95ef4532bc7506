// An interface object that keeps a back-reference to the add-on's main object, which the main
// object hands it right after creating it.
#pragma once

class PrintMainBase;

class IPrintMainClient {
public:
    virtual ~IPrintMainClient() = default;
    // Not owned: the main object outlives the interface objects it created.
    virtual void setPrintMain(PrintMainBase* printMain) = 0;
    virtual PrintMainBase* printMain() const = 0;
};
