/*
 * Reads each file's metadata with the exiv2 library in this process, one after the other, as a
 * time to measure registration against.
 */
#include "bench/registration/Exiv2Reference.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

namespace exiv2reference {

int readAll(const QStringList& paths)
{
    int dated = 0;
    for (const QString& path : paths) {
        // The handler is inside the loop, so a file exiv2 cannot open or parse is skipped and the
        // rest are still read.
        try {
            auto image = Exiv2::ImageFactory::open(std::string(QFile::encodeName(path).constData()));
            image->readMetadata();
            const Exiv2::ExifData& exif = image->exifData();
            const auto original = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
            const auto digitized = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeDigitized"));
            const auto comment = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
            std::string text;
            // The original date wins; the digitized one is used only when it is missing.
            if (original != exif.end())
                text = original->toString();
            else if (digitized != exif.end())
                text = digitized->toString();
            // Turning the values into text makes their reading part of the measured work.
            if (comment != exif.end())
                text += comment->toString();
            const Exiv2::IptcData& iptc = image->iptcData();
            // Keywords may repeat, one entry for each, so the whole list is walked.
            for (auto it = iptc.begin(); it != iptc.end(); ++it) {
                if (it->key() == "Iptc.Application2.Keywords")
                    text += it->toString();
            }
            if (image->pixelWidth() > 0 && !text.empty())
                ++dated;
        } catch (const Exiv2::AnyError&) {
        }
    }
    return dated;
}

} // namespace exiv2reference
