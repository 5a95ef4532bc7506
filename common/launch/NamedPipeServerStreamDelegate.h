// Told by a server stream each time a request arrived.
#pragma once

class NamedPipeServerStream;

class NamedPipeServerStreamDelegate {
public:
    virtual ~NamedPipeServerStreamDelegate() = default;
    virtual void dataWritten(NamedPipeServerStream* stream) = 0;
};
