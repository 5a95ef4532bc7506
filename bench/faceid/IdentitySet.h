// The hand-labelled identity set (identity-set.txt beside this file): faces of real people
// and of the two main characters of Megamind.avi in opencv-doc, with their pictures; and
// folders of real photos labelled by an "identities.tsv" (file, person: one labelled face
// a photo, the largest one sensing finds).
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace identityset {

inline const std::string kDocRoot = "/usr/share/doc/opencv-doc/";

struct Face {
  std::string file, person, shot;
  int frame = -1;
  cv::Mat picture; // BGR
  cv::Rect box;    // the labelled face box; empty: the largest face sensing finds
  bool sensed = false;
};

inline std::vector<Face> loadIdentitySet(const std::string& path)
{
  std::ifstream in(path);
  std::vector<Face> faces;
  std::map<std::string, cv::VideoCapture> movies;
  std::map<std::string, int> moviePos;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream f(line);
    Face face;
    f >> face.file >> face.frame >> face.box.x >> face.box.y >> face.box.width >> face.box.height >> face.person >> face.shot;
    if (!f)
      return {};
    if (face.frame < 0) {
      face.picture = cv::imread(kDocRoot + face.file, cv::IMREAD_COLOR);
    } else {
      // Frames are listed in order; the movie is read forward.
      auto& cap = movies[face.file];
      if (!cap.isOpened()) {
        cap.open(kDocRoot + face.file);
        moviePos[face.file] = 0;
      }
      cv::Mat frame;
      while (moviePos[face.file] <= face.frame && cap.read(frame))
        ++moviePos[face.file];
      if (moviePos[face.file] == face.frame + 1)
        face.picture = frame.clone();
    }
    if (face.picture.empty())
      return {};
    faces.push_back(std::move(face));
  }
  return faces;
}

// The labelled photos of a folder; `prefix` keeps its people apart from other sets'.
inline std::vector<Face> loadLabelledFolder(const std::string& folder, const std::string& prefix)
{
  std::ifstream in(folder + "/identities.tsv");
  std::vector<Face> faces;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream f(line);
    Face face;
    f >> face.file >> face.person;
    if (!f)
      return {};
    face.shot = face.file;
    face.person = prefix + face.person;
    face.picture = cv::imread(folder + "/" + face.file, cv::IMREAD_COLOR);
    if (face.picture.empty())
      return {};
    faces.push_back(std::move(face));
  }
  return faces;
}

} // namespace identityset
