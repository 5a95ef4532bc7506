// Real faces from opencv-doc's sample pictures and movie, cut with the library's own face
// cut from fixed boxes (found once with OpenCV's frontal cascade; fixed here because the
// cascade's multi-threaded search lists its detections in no fixed order).
#pragma once

#include "facematch/api/MNL.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct RealFace {
  std::string source;
  std::vector<uint8_t> pixels; // 96 x 120, rows bottom-up
};

// The box of a frontal detection widened to the library's box (twice the eye distance).
inline bool cutRealFace(const cv::Mat& bgr, const cv::Rect& r, std::vector<uint8_t>& face)
{
  cv::Mat flipped;
  cv::flip(bgr, flipped, 0); // the library takes rows bottom-up
  MNLimage image{bgr.cols, bgr.rows, 3, static_cast<int32_t>(flipped.step), 0, flipped.data};
  const double side = 0.8 * r.width, cx = r.x + 0.5 * r.width, cy = r.y + 0.57 * r.width;
  auto x = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.cols - 1); };
  auto y = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.rows - 1); };
  MNLfacePosition box{x(cx - side / 2), y(cy - side / 2), x(cx + side / 2), y(cy - side / 2),
                      x(cx - side / 2), y(cy + side / 2), x(cx + side / 2), y(cy + side / 2)};
  face.assign(96 * 120, 0);
  MNLfaceImage out{0, 0, 0, 0, 0, face.data()};
  return MNLgetFaceImage(&image, &box, &out) == MNL_OK;
}

// Two faces of messi5.jpg and three frames of Megamind.avi; empty when opencv-doc is missing.
// Needs an initialised library (the cut is the library's).
inline std::vector<RealFace> loadRealFaces()
{
  const std::string data = "/usr/share/doc/opencv-doc/examples/data/";
  std::vector<RealFace> faces;
  const cv::Mat messi = cv::imread(data + "messi5.jpg");
  if (messi.empty())
    return {};
  for (const cv::Rect& r : {cv::Rect(226, 92, 40, 40), cv::Rect(246, 65, 76, 76)}) {
    RealFace f{"messi5.jpg", {}};
    if (!cutRealFace(messi, r, f.pixels))
      return {};
    faces.push_back(std::move(f));
  }
  cv::VideoCapture movie(data + "Megamind.avi");
  const struct {
    int frame;
    cv::Rect box;
  } frames[] = {{80, {283, 166, 204, 204}}, {160, {189, 135, 197, 197}}, {240, {222, 90, 309, 309}}};
  cv::Mat picture;
  size_t next = 0;
  for (int i = 0; next < std::size(frames) && movie.read(picture); ++i)
    if (i == frames[next].frame) {
      RealFace f{"Megamind.avi#" + std::to_string(i), {}};
      if (!cutRealFace(picture, frames[next].box, f.pixels))
        return {};
      faces.push_back(std::move(f));
      ++next;
    }
  return next == std::size(frames) ? faces : std::vector<RealFace>();
}
