// Status codes of the editor's interface operations beside the shared ones.
#pragma once

#include "common/contract/StatusCode.h"

// No current project, or its folder is missing.
inline constexpr StatusCode kStatusNoProject = 0x80070002;
// The edit screen could not build its view or control view.
inline constexpr StatusCode kStatusEditScreenFailed = 0x80030002;
// The add-on takes no launch options.
inline constexpr StatusCode kStatusLaunchOptionsNotHandled = 0x80010005;
// A new project was abandoned in the theme dialog.
inline constexpr StatusCode kStatusNewProjectAbandoned = 0x80010006;
// The user cancelled the copying of photos into the project.
inline constexpr StatusCode kStatusPhotoCopyCanceled = 0x80010007;
