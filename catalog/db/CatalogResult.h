// The catalog database's result codes.
#pragma once

#include <QtGlobal>

enum CatalogResult : quint32 {
    kCatalogSuccess = 0,
    // The object layer's call was stopped by its cancel handle.
    kCatalogCancelled = 2,
    // The face dictionary reported an error.
    kCatalogFaceDictionaryError = 3,
    // A missing argument, or any other failure of the object layer.
    kCatalogFailure = 5,
    // Face detection or face identification cannot start (its data or weights are missing).
    kCatalogFaceEngineError = 6,
};
