// An interface shared by the tests and the test bundle.
#pragma once

#include <QString>

class ITestGreeter {
public:
    virtual ~ITestGreeter() = default;
    virtual QString greet(const QString& name) const = 0;
};
