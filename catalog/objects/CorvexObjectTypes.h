// Shared names of the catalog object layer: object types (which are also the engine's
// table types), result codes, object lists and key comparison.
#pragma once

#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class CorvexObject;

enum CorvexObjectType : int {
    kCorvexFileObjectType = 1,
    kCorvexPersonObjectType = 2,
    kCorvexFaceObjectType = 3,
    kCorvexEventMasterObjectType = 4,
    kCorvexEventObjectType = 5,
    kCorvexFileInfoObjectType = 6,
    kCorvexImageInfoObjectType = 7,
    kCorvexMovieInfoObjectType = 8,
    kCorvexPdfInfoObjectType = 9,
    kCorvexTemplateInfoObjectType = 10,
    kCorvexFaceInfoObjectType = 12,
    kCorvexEventRelationType = 100,
};

enum CorvexUtilResult : int {
    kCorvexUtilSuccess = 0,
    // Not open, a type the operation does not take, a missing argument, a relation an
    // object refuses, or any engine failure but a cancel.
    kCorvexUtilFailure = -20001,
    // The engine call was stopped by its wait handle (the engine's -10007).
    kCorvexUtilCancelled = -20002,
    // Success, but some given objects were skipped as keyed or stored already.
    kCorvexUtilSkipped = 20001,
};

using CorvexObjectPtr = std::shared_ptr<CorvexObject>;
using CorvexObjectList = std::vector<CorvexObjectPtr>;
// An out-list: none (nullopt) is told apart from an empty list.
using OptionalCorvexObjectList = std::optional<CorvexObjectList>;

namespace corvexkey {
// A key as a whole number; false for none or a value that is not a whole number.
bool toInt64(const QVariant& key, qint64* out);
// True when both keys are set and equal as whole numbers.
bool equal(const QVariant& a, const QVariant& b);
} // namespace corvexkey
