// The duration of a QuickTime or MP4 movie, from its movie header box ("moov" / "mvhd"),
// without decoding anything. Box sizes and offsets are checked against the file.
//
// STAND-IN: detail registration reads play times through this one function until the movie
// utilities are in the tree; then readMovieDuration is to be replaced by opening the movie
// through them and this reader removed. Not part of the library's interface.
#pragma once

#include <QString>

#include <optional>

namespace catalogmedia {

// Seconds, or none when the file is no movie of these containers or has no duration.
std::optional<double> readMovieDuration(const QString& path);

} // namespace catalogmedia
