// An element that keeps a typed model of its attributes and writes it back into them
// before its document is saved.
#pragma once

class WKXSerializable {
public:
    virtual ~WKXSerializable() = default;
    virtual void serializeAttributes() = 0;
};
