#include "bench/faceid/StrangersGroupPhotos.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace strangers {

namespace {

// As large as a group photo handed round by phone: face sensing sees it at 512 pixels, so that
// faces of group-photo size are not lost to its reduction.
constexpr int kWidth = 720, kHeight = 480;
// Eye distances of faces in group photos (faces about 2.3 times as wide).
constexpr double kEyeSizes[] = {15, 18, 21, 24, 27, 30};

unsigned next(unsigned& state)
{
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// The head around the eyes, `e` their distance: two and a half eye distances to each side,
// two and a half above and three and a half below (hair, chin and neck), as far as the
// picture has it, faded out towards its edge as an oval so that no straight edge of a cut
// shows.
QImage headOf(const Piece& p, double scale, QPointF* eyesInHead)
{
  const QPointF mid = (p.leftEye + p.rightEye) / 2;
  const double e = std::hypot(p.rightEye.x() - p.leftEye.x(), p.rightEye.y() - p.leftEye.y());
  const QRectF region(mid.x() - 2.5 * e, mid.y() - 2.5 * e, 5.0 * e, 6.0 * e);
  const QRect inPicture = region.toAlignedRect() & p.picture->rect();
  const int w = std::max(1, static_cast<int>(std::lround(inPicture.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(inPicture.height() * scale)));
  QImage head = p.picture->copy(inPicture)
                    .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
  const double sx = double(w) / inPicture.width(), sy = double(h) / inPicture.height();
  *eyesInHead = QPointF((mid.x() - inPicture.x()) * sx, (mid.y() - inPicture.y()) * sy);
  // The oval inside what the picture holds of the region, in the head's pixels.
  const double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0, ry = h / 2.0;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(head.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double r = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
      const double a = std::clamp((1.0 - r) / 0.3, 0.0, 1.0);
      row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), static_cast<int>(std::lround(a * 255)));
    }
  }
  return head;
}

QImage ground(const std::vector<QImage>& backgrounds, unsigned& state)
{
  if (backgrounds.empty()) {
    QImage grey(kWidth, kHeight, QImage::Format_RGB888);
    grey.fill(QColor(118, 112, 104));
    return grey;
  }
  const QImage& b = backgrounds[next(state) % backgrounds.size()];
  return b.convertToFormat(QImage::Format_RGB888);
}

} // namespace

std::vector<GroupPhoto> make(const std::vector<Piece>& pieces, int perPhoto, unsigned seed,
                             const std::vector<QImage>& backgrounds)
{
  std::vector<GroupPhoto> photos;
  unsigned state = seed;
  for (size_t first = 0; first < pieces.size(); first += static_cast<size_t>(perPhoto)) {
    const size_t n = std::min(pieces.size() - first, static_cast<size_t>(perPhoto));
    QImage canvas = ground(backgrounds, state);
    GroupPhoto photo;
    {
      QPainter painter(&canvas);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      for (size_t k = 0; k < n; ++k) {
        const Piece& p = pieces[first + k];
        if (!p.picture || p.picture->isNull())
          continue;
        const double e = std::hypot(p.rightEye.x() - p.leftEye.x(), p.rightEye.y() - p.leftEye.y());
        if (!(e > 1))
          continue;
        const double target = kEyeSizes[next(state) % std::size(kEyeSizes)];
        QPointF eyes;
        const QImage head = headOf(p, std::min(1.0, target / e), &eyes);
        // Side by side across the photo, each a little higher or lower.
        const double x = kWidth * (k + 0.5) / n + static_cast<double>(next(state) % 61) - 30;
        const double y = kHeight * 0.42 + static_cast<double>(next(state) % 121) - 60;
        painter.drawImage(QPointF(x - eyes.x(), y - eyes.y()), head);
        photo.faces.push_back({p.person, QPointF(x, y), std::min(e, target)});
      }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    canvas.save(&buffer, "JPEG", 80);
    photo.image = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGBA8888);
    photos.push_back(std::move(photo));
  }
  return photos;
}

std::vector<QImage> wallpapers(int count)
{
  QStringList files;
  QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << it.next();
  files.sort();
  std::vector<QImage> grounds;
  // Every few-th one, for variety; each read reduced to the photo's size and cut to it.
  const qsizetype step = std::max<qsizetype>(1, files.size() / std::max(1, count));
  for (qsizetype i = 0; i < files.size() && static_cast<int>(grounds.size()) < count; i += step) {
    QImageReader reader(files[i]);
    const QSize size = reader.size();
    if (!size.isValid())
      continue;
    const double scale = std::max(double(kWidth) / size.width(), double(kHeight) / size.height());
    reader.setScaledSize(QSize(static_cast<int>(std::ceil(size.width() * scale)),
                               static_cast<int>(std::ceil(size.height() * scale))));
    const QImage image = reader.read();
    if (image.isNull())
      continue;
    grounds.push_back(image.copy((image.width() - kWidth) / 2, (image.height() - kHeight) / 2, kWidth, kHeight));
  }
  return grounds;
}

} // namespace strangers
