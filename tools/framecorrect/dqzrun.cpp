// Runs one correction mode over raw R, G, B, A frames (as decode-frames.sh writes them)
// and saves the result as a PNG, with the time it took.
//
//   dqzrun MODE MAIN FRAMES.rgba OUT.png
//
// MODE 1 noise reduction, 4 doubling, 16 synthesis, 128 best frame (prints its choice).
#include "framecorrect/DQZLib.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The input is described by a side file, FRAMES.rgba.size, which holds width, height and frame
// count. All frames are handed to one library handle first, and a single DQZExec call then
// produces the result. Exit code 2 means wrong usage, 1 a failed read, library call or write.
int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: dqzrun MODE MAIN FRAMES.rgba OUT.png\n");
        return 2;
    }
    const long mode = std::strtol(argv[1], nullptr, 10);
    const DQZWORD mainIndex = std::strtoul(argv[2], nullptr, 10);
    DQZWORD w = 0, h = 0, n = 0;
    {
        std::ifstream size(std::string(argv[3]) + ".size");
        // A zero width, height or count is refused here, since every buffer size below is a
        // product of them.
        if (!(size >> w >> h >> n) || !w || !h || !n) {
            std::fprintf(stderr, "dqzrun: cannot read %s.size\n", argv[3]);
            return 1;
        }
    }
    // Frames are packed back to back with no row padding, so frame i starts at i * w * h * 4.
    // Three frames of 640x480 need 3,686,400 bytes. A shorter file fails the read, and surplus
    // bytes are ignored.
    std::vector<uint8_t> data(w * h * 4 * n);
    std::ifstream in(argv[3], std::ios::binary);
    if (!in.read(reinterpret_cast<char *>(data.data()), std::streamsize(data.size()))) {
        std::fprintf(stderr, "dqzrun: %s is shorter than %lu frames\n", argv[3], n);
        return 1;
    }
    std::vector<DQZINFO> infos(n, DQZINFO{4, 8, w, h, w * 4, 4, 0, 0, DQZSWORD(w), DQZSWORD(h)});
    std::vector<DQZ_CALC_SHOTPARAM> shots(n);
    // Doubling applies to both sides, so a 640x480 input gives 1280x960 and four times the bytes.
    const DQZWORD factor = mode == 4 ? 2 : 1;
    DQZINFO out{4, 8, w * factor, h * factor, w * factor * 4, 4, 0, 0, DQZSWORD(w * factor), DQZSWORD(h * factor)};
    std::vector<uint8_t> result(out.rowBytes * out.height, 255);
    const auto start = std::chrono::steady_clock::now();
    DQZWORD handle = 0;
    int32_t status = DQZInit(&handle);
    // The first failing call ends the loop, and its status also skips DQZExec. infos and shots got
    // their full size beforehand, so the addresses passed here stay valid until the handle is
    // freed.
    for (DQZWORD i = 0; i < n && status == 0; ++i) {
        shots[i] = {128, 1, i, 0};
        status = DQZCalc(&handle, data.data() + i * w * h * 4, &infos[i], mode == 128 ? &shots[i] : nullptr, 0);
    }
    DQZ_EXEC_LAYOUTPARAM param{1, mainIndex, 0, 0, 0, 0, 0, 0, 0};
    if (status == 0)
        status = DQZExec(&handle, result.data(), &out, &param, 0, mode);
    // Reached on failure too, so the handle is released on every path after DQZInit.
    DQZFree(&handle);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
        std::fprintf(stderr, "dqzrun: mode %ld failed with %d\n", mode, status);
        return 1;
    }
    if (mode == 128) {
        // In this mode the buffer holds DQZWORD values instead of pixels: word 0 is the chosen
        // frame and word 2 its score. Returning here keeps them from being saved as an image.
        const auto *words = reinterpret_cast<const DQZWORD *>(result.data());
        std::printf("best frame %lu (score %lu) in %.1f ms\n", words[0], words[2], ms);
        return 0;
    }
    // The Mat only wraps result without copying it. OpenCV writes PNGs from BGRA order, so red and
    // blue must be swapped first.
    cv::Mat rgba(int(out.height), int(out.width), CV_8UC4, result.data()), bgra;
    cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
    if (!cv::imwrite(argv[4], bgra)) {
        std::fprintf(stderr, "dqzrun: cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("mode %ld on %lu frames of %lux%lu in %.1f ms -> %s\n", mode, n, w, h, ms, argv[4]);
    return 0;
}
