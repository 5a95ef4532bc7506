// Generated photo libraries for benchmarks: JPEG files with EXIF shooting dates spread over
// two years, made fast by encoding a few distinct pictures once and giving each file its own
// EXIF block.
#pragma once

#include <QString>

#include <functional>

namespace jpeglibrary {

// The distinct pictures of a library: file number n shows picture n % kPictures.
constexpr int kPictures = 16;

struct Options {
    int count = 10000;
    int width = 640;
    int height = 480;
    int perFolder = 500;             // files per sub-folder
    QString prefix = QStringLiteral("IMG_");
    QString startDate = QStringLiteral("2023-01-01"); // dates spread over two years from here
    int orientation = 1;             // the EXIF orientation tag (6: a camera held upright)
};

// Writes the library into `folder` (made when missing); files already there with the right
// size are kept. Answers the number of files the library holds, or -1 on a write failure.
int make(const QString& folder, const Options& options, const std::function<void(int)>& progress = {});

} // namespace jpeglibrary
