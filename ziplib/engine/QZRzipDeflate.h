// The compressor half of the zip library's deflate engine: turns a byte stream into a
// raw deflate stream (RFC 1951) or one wrapped in the RFC 1950 header and Adler-32
// trailer, driven through a QZRStream with resumable buffer-to-buffer calls.
#pragma once

#include "ziplib/engine/QZRStream.h"

namespace ziplib {

int QZRzipInit_(QZRStream* strm, int level, const char* version, int recordSize);
int QZRzipInit2_(QZRStream* strm, int level, int method, int windowBits, int memLevel, int strategy,
                 int maxMatch, const char* version, int recordSize);
int QZRzipReset(QZRStream* strm);
int QZRzip(QZRStream* strm, int flush);
int QZRzipEnd(QZRStream* strm);
int QZRzipParams(QZRStream* strm, int level, int strategy);
int QZRzipSetDictionary(QZRStream* strm, const std::uint8_t* bytes, unsigned length);
int QZRzipCopy(QZRStream* dest, QZRStream* source);

} // namespace ziplib
