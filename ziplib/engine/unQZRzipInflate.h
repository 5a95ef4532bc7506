// The decompressor half of the zip library's deflate engine: reads a raw deflate
// stream (RFC 1951) or a wrapped one (RFC 1950) through a QZRStream, writing straight
// into the caller's output, and can stop and resume at any input or output boundary.
#pragma once

#include "ziplib/engine/QZRStream.h"

namespace ziplib {

int unQZRzipInit_(QZRStream* strm, const char* version, int recordSize);
int unQZRzipInit2_(QZRStream* strm, int windowBits, const char* version, int recordSize);
int unQZRzipReset(QZRStream* strm);
int unQZRzip(QZRStream* strm, int flush);
int unQZRzipEnd(QZRStream* strm);
int unQZRzipSetDictionary(QZRStream* strm, const std::uint8_t* bytes, unsigned length);
int unQZRzipSync(QZRStream* strm);
int unQZRzipSyncPoint(QZRStream* strm);

} // namespace ziplib
