// What the movie-capture add-on asks about the maker's H.264 decompressor. Movies are decoded
// by the frame layer here, which always has one, so there is nothing to register.
#pragma once

class H264LibUtility {
public:
    H264LibUtility() = delete;

    static int registRalvoH264Decompressor() { return 0; }
    static int unregistRalvoH264Decompressor() { return 0; }
    static bool existRalvoH264Decompressor() { return true; }
};
