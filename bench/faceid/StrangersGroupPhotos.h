// Group photos of strangers made for the face grouping study: faces of different people, each
// cut from a real photo of its own, laid side by side on a real background at the sizes group
// photos give faces (15 to 30 pixels from eye to eye, the face 30 to 60 pixels wide) and
// stored as a camera stores them (JPEG, quality 80). In a library most faces of group photos
// belong to people seen once, and two such faces joined are two people in one person; a real
// group photo or two hold too few of them to show that error.
#pragma once

#include <QImage>
#include <QPointF>

#include <string>
#include <vector>

namespace strangers {

// A face to lay down: its picture and its eyes there.
struct Piece {
  const QImage* picture = nullptr;
  QPointF leftEye, rightEye;
  std::string person;
};

// Where a piece's face came to lie: the middle of its eyes and their distance, in the made
// photo's pixels.
struct Placed {
  std::string person;
  QPointF eyes;
  double eyeDistance = 0;
};

struct GroupPhoto {
  QImage image; // RGBA8888, decoded from its JPEG
  std::vector<Placed> faces;
};

// The pieces in groups of at most `perPhoto`, in the order given; `seed` varies the sizes,
// places and backgrounds. `backgrounds` are real photos (none: a grey ground).
std::vector<GroupPhoto> make(const std::vector<Piece>& pieces, int perPhoto, unsigned seed,
                             const std::vector<QImage>& backgrounds);

// Real photos without people for the grounds: the desktop's wallpapers, at most `count`.
std::vector<QImage> wallpapers(int count);

} // namespace strangers
