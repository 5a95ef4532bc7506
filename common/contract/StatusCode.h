// Status codes that cross the interfaces between the host and its add-ons, in the style of
// HRESULT: 0 is success, the high bit marks a failure.
#pragma once

#include <QtGlobal>

using StatusCode = quint32;

inline constexpr StatusCode kStatusOK = 0;
inline constexpr StatusCode kStatusInvalidArgument = 0x80000001;
inline constexpr StatusCode kStatusNotInitialized = 0x80000002;
inline constexpr StatusCode kStatusFailure = 0x8000ffff;
inline constexpr StatusCode kStatusViewNotInitialized = 0x80030001;
inline constexpr StatusCode kStatusLiaisonFailure = 0x800a0001;
// The operation exists in the contract but the host does not provide it yet.
inline constexpr StatusCode kStatusNotImplemented = 0x80004001;
