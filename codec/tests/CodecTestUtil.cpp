/*
 * Gives the codec tests their inputs and their yardsticks: fixture bytes, decodes and encodes
 * through the codec and through libjpeg-turbo, and measures of the distance between two results.
 * Pixels travel as packed Image buffers in B,G,R or grey order, so the output of either library
 * can go straight into psnr, maxDiff or an encoder. A failed decode comes back as an Image that
 * can have zero sizes and no pixels, and a failed libjpeg-turbo encode as an empty vector, so
 * callers check for these. Each helper opens and closes its own library handle and shares no state
 * with the others.
 */
#include "codec/tests/CodecTestUtil.h"

#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace codectest {

// With the environment variable unset, the path is relative to the working directory, so the tests
// then have to run from the source root.
std::string dataPath(const std::string& name)
{
    const char* src = std::getenv("LUMENO_SOURCE_DIR");
    return std::string(src ? src : ".") + "/codec/tests/data/" + name;
}

// A file that can't be opened yields an empty vector, the same as an empty file; no error is
// raised.
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The order matters: the prolog creates the handle, the process and channel count decide how sizes
// are asked for, and the buffer is sized from the answers before a line is decoded. With process
// 0x2000 the level is ignored and the full size is used.
Image decodeOurs(const std::vector<uint8_t>& jpeg, int level, uint32_t* status, uint32_t cpuMask, int linesPerCall)
{
    Image img;
    jpgHandle* h = nullptr;
    uint32_t st = jpgReadPrologFromMemory(jpeg.data(), jpeg.size(), 4, &h);
    if (st) {
        *status = st;
        return img;
    }
    jpgSetProcessorArchitectureFlag(h, cpuMask);
    uint32_t process = 0;
    jpgReadGetCodingProcess(h, &process);
    int32_t w = 0, hh = 0, n = 0;
    jpgReadGetNumberOfChannels(h, &n);
    if (process == 0x2000 || level == 3)
        jpgReadGetImageSize(h, &w, &hh);
    else
        jpgReadScaleOutputGetImageSize(h, &w, &hh, level);
    img.width = w;
    img.height = hh;
    img.channels = n;
    // The 64 extra zero bytes stay behind the last row while decoding. They are cut off afterwards
    // so that the buffer holds exactly w * hh * n bytes, the length psnr and maxDiff count on.
    img.pixels.assign(size_t(w) * hh * n + 64, 0);
    complibRect rect{};
    rect.width = w;
    rect.height = hh;
    rect.rowBytes = w * n;
    rect.channels = n;
    rect.bitsPerChannel = 8;
    rect.bitsPerPixel = 8 * n;
    rect.data = img.pixels.data();
    if (process == 0x2000) {
        st = jpgReadProgressiveToRect(h, &rect, hh, 0);
    } else {
        // Without a line count the whole height is one request. A height of 0 makes the step 0
        // too, but then the loop below is not entered.
        int step = linesPerCall > 0 ? linesPerCall : hh;
        st = 0;
        for (int done = 0; done < hh && st == 0; done += step) {
            complibRect part = rect;
            // Only the data pointer moves; the part keeps the full image's width, height and row
            // size. With 16 lines a call, the third call writes from byte 32 * rowBytes.
            part.data = rect.data + size_t(done) * rect.rowBytes;
            st = jpgReadScaleOutputToRect(h, &part, step, level);
        }
    }
    img.pixels.resize(size_t(w) * hh * n);
    jpgReadEpilog(h);
    *status = st;
    return img;
}

Image decodeTurbo(const std::vector<uint8_t>& jpeg, int level, bool fancy)
{
    Image img;
    tjhandle tj = tjInitDecompress();
    int w, h, sub, cs;
    if (tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &cs) == 0) {
        // Level 3 gives a shift of 0 and level 0 a shift of 3, which is 1/8.
        int s = 3 - level;
        // Sizes round up, as libjpeg-turbo's scaled sizes do: a width of 101 becomes 51 at level 2
        // and 13 at level 0. The library picks its scale from the size passed to it, so a size
        // rounded down could select a smaller scale.
        int sw = (w + (1 << s) - 1) >> s, sh = (h + (1 << s) - 1) >> s;
        bool grey = cs == TJCS_GRAY;
        img.width = sw;
        img.height = sh;
        img.channels = grey ? 1 : 3;
        img.pixels.resize(size_t(sw) * sh * img.channels);
        // Fast up-sampling repeats chroma samples; without the flag libjpeg-turbo smooths between
        // them.
        int flags = fancy ? 0 : TJFLAG_FASTUPSAMPLE;
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), img.pixels.data(), sw, 0, sh, grey ? TJPF_GRAY : TJPF_BGR,
                          flags) != 0)
            img = Image();
    }
    tjDestroy(tj);
    return img;
}

Image decodeTurboPlanesOurUpsampling(const std::vector<uint8_t>& jpeg)
{
    Image img;
    tjhandle tj = tjInitDecompress();
    int w, h, sub, cs;
    // Only three-component YCbCr data has the planes this reference is built from; grey and other
    // colour spaces return the empty Image.
    if (tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &cs) != 0 || cs != TJCS_YCbCr) {
        tjDestroy(tj);
        return img;
    }
    std::vector<uint8_t> planes[3];
    unsigned char* ptrs[3];
    int strides[3], pw[3], ph[3];
    for (int c = 0; c < 3; ++c) {
        // Plane sizes are padded to whole chroma samples: a 4:2:0 image 101 wide has a luma plane
        // of 102 and chroma planes of 51. That is why luma is indexed below with pw[0] and not
        // with w.
        pw[c] = tjPlaneWidth(c, w, sub);
        ph[c] = tjPlaneHeight(c, h, sub);
        strides[c] = pw[c];
        planes[c].resize(size_t(pw[c]) * ph[c]);
        ptrs[c] = planes[c].data();
    }
    if (tjDecompressToYUVPlanes(tj, jpeg.data(), jpeg.size(), ptrs, w, strides, h, 0) != 0) {
        tjDestroy(tj);
        return img;
    }
    tjDestroy(tj);
    // The MCU size in blocks of 8 is the chroma reduction: 4:2:0 has an MCU of 16 x 16, so both
    // factors are 2.
    int fx = tjMCUWidth[sub] / 8, fy = tjMCUHeight[sub] / 8;
    img.width = w;
    img.height = h;
    img.channels = 3;
    img.pixels.resize(size_t(w) * h * 3);
    // Fetches one chroma value at full-size position (x, y). The row is the nearest one above,
    // repeated fy times; along the row the value runs linearly from sample sx to its right
    // neighbour. Both indices are held inside the plane, and past the last column s0 is its own
    // neighbour.
    auto chroma = [&](int c, int x, int y) {
        int sy = y / fy;
        if (sy >= ph[c])
            sy = ph[c] - 1;
        int sx = x / fx, r = x % fx;
        int s0 = planes[c][size_t(sy) * pw[c] + (sx < pw[c] ? sx : pw[c] - 1)];
        int s1 = sx + 1 < pw[c] ? planes[c][size_t(sy) * pw[c] + sx + 1] : s0;
        // With fx 2, even columns give s0 itself and odd ones the rounded mean: 100 and 103 give
        // (1 + 103 + 100) / 2 = 102. With fx 4 and r 1 they give (2 + 103 + 300) / 4 = 101.
        return fx == 1 ? s0 : (fx / 2 + r * s1 + (fx - r) * s0) / fx;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t r, g, b;
            jpgReadYuv2RGB(&r, &g, &b, planes[0][size_t(y) * pw[0] + x], chroma(1, x, y), chroma(2, x, y));
            uint8_t* o = &img.pixels[(size_t(y) * w + x) * 3];
            o[0] = b;
            o[1] = g;
            o[2] = r;
        }
    return img;
}

// Returns 0 for images that differ in shape or are empty, so a failed decode falls below a
// positive threshold. An error of one in every sample gives about 48.1 dB.
double psnr(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height || a.channels != b.channels || a.pixels.empty())
        return 0;
    double se = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        double d = double(a.pixels[i]) - double(b.pixels[i]);
        se += d * d;
    }
    // Equal images would divide by zero below; 99 stands for the infinite ratio.
    if (se == 0)
        return 99;
    double mse = se / double(a.pixels.size());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// Compares only up to the end of the shorter buffer and ignores the sizes, so an empty image gives
// 0. Check the dimensions separately.
int maxDiff(const Image& a, const Image& b)
{
    int m = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        m = std::max(m, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return m;
}

std::vector<uint8_t> encodeTurbo(const Image& img, int quality, int subsamp)
{
    tjhandle tj = tjInitCompress();
    // A null pointer and size 0 let libjpeg-turbo allocate the output itself, so it has to be
    // released with tjFree after the copy.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> result;
    if (tjCompress2(tj, img.pixels.data(), img.width, 0, img.height, img.channels == 1 ? TJPF_GRAY : TJPF_BGR, &out,
                    &size, img.channels == 1 ? TJSAMP_GRAY : subsamp, quality, 0) == 0)
        result.assign(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return result;
}

namespace {

// The same coefficients written again with the given transform options (lossless).
std::vector<uint8_t> rewritten(const std::vector<uint8_t>& jpeg, int options)
{
    tjhandle tj = tjInitTransform();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjtransform xf{};
    // No rotation or flip. The quantized coefficients are carried over and only their entropy
    // coding changes, so decoded pixels stay the same.
    xf.op = TJXOP_NONE;
    xf.options = options;
    std::vector<uint8_t> result;
    if (tjTransform(tj, jpeg.data(), jpeg.size(), 1, &out, &size, &xf, 0) == 0)
        result.assign(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return result;
}

} // namespace

std::vector<uint8_t> toProgressive(const std::vector<uint8_t>& jpeg)
{
    return rewritten(jpeg, TJXOPT_PROGRESSIVE);
}

std::vector<uint8_t> toSequential(const std::vector<uint8_t>& jpeg)
{
    return rewritten(jpeg, 0);
}

// Returns just the files that exist, so the list can be empty.
std::vector<std::string> smoothPhotos()
{
    std::vector<std::string> out;
    for (const char* c : {"/usr/share/wallpapers/Kite/contents/images/2560x1600.jpg",
                          "/usr/share/wallpapers/Flow/contents/images/5120x2880.jpg"})
        if (std::filesystem::exists(c))
            out.push_back(c);
    return out;
}

std::string wallpaperPhoto()
{
    const char* candidates[] = {"/usr/share/wallpapers/Autumn/contents/images/2560x1600.jpg",
                                "/usr/share/wallpapers/Kite/contents/images/2560x1600.jpg"};
    for (const char* c : candidates)
        if (std::filesystem::exists(c))
            return c;
    return "";
}

std::vector<uint8_t> encodeOurs(const Image& img, int quality, uint32_t sampling, uint32_t cpuMask, int method,
                                uint32_t restart, uint32_t* status)
{
    jpgHandle* h = nullptr;
    uint32_t st = jpgWritePrologToMemory(0, &h);
    // From here the first error is kept in st and the later status-checked steps are skipped.
    if (!st) {
        jpgSetProcessorArchitectureFlag(h, cpuMask);
        if (sampling)
            st = jpgWriteSetSubsamplingFactor(h, sampling);
        if (!st)
            st = jpgWriteSetQuantizationFactor(h, quality);
        if (method >= 0)
            jpgWriteSetSubsamplingMethod(h, method);
        jpgWriteSetRestartInterval(h, restart);
        // For a 100 pixel wide B,G,R image this is 300 bytes a row and 24 bits a pixel. The cast
        // is needed because the rect's data pointer isn't const, as it also serves for reading.
        complibRect r{img.width, img.height, img.width * img.channels, 8 * img.channels, img.channels, 8,
                      const_cast<uint8_t*>(img.pixels.data()), uint32_t(img.pixels.size())};
        if (!st)
            st = jpgWriteFromRect(h, &r, img.height);
        uint8_t* bytes = nullptr;
        uint64_t n = 0;
        // The epilog runs after a failure as well, since it ends the session begun by the prolog.
        // Its own code is reported only if nothing failed before.
        uint32_t end = jpgWriteEpilogToMemory(h, &bytes, &n);
        if (!st)
            st = end;
        // Copied before the encoder's buffer is freed. If the epilog sets neither output, the null
        // pointer and length 0 make an empty vector.
        std::vector<uint8_t> out(bytes, bytes + n);
        jpgWriteFreeBitstream(bytes);
        if (status)
            *status = st;
        return out;
    }
    if (status)
        *status = st;
    return {};
}

Image photoCrop(int w, int h)
{
    std::string photo = wallpaperPhoto();
    Image src;
    if (photo.empty()) {
        src.width = w;
        src.height = h;
        src.channels = 3;
        src.pixels.resize(size_t(w) * h * 3);
        // Here i / 3 is the pixel number, so the value is (x + y) * 2 plus 40 per channel, wrapped
        // at 256: pixel (10, 5) becomes 30, 70, 110.
        for (size_t i = 0; i < src.pixels.size(); ++i)
            src.pixels[i] = uint8_t((i / 3 % w + i / 3 / w) * 2 + (i % 3) * 40);
        return src;
    }
    Image full = decodeTurbo(readBytes(photo), 3);
    src.width = w;
    src.height = h;
    src.channels = 3;
    src.pixels.resize(size_t(w) * h * 3);
    // The crop starts at column 700, row 300, and the bounds are not checked: the photo needs
    // three channels and at least 700 + w by 300 + h pixels. A photo of 2560 x 1600 allows crops
    // up to 1860 x 1300.
    for (int y = 0; y < h; ++y)
        std::memcpy(&src.pixels[size_t(y) * w * 3], &full.pixels[(size_t(y + 300) * full.width + 700) * 3], size_t(w) * 3);
    return src;
}

} // namespace codectest
