// Face alignment on processor 0: landmark centroids from the convolution engine's
// response maps, the landmark model's projection, class vote and regression, the choice
// between centroid and model point, and the transform that maps the normalised face onto
// the input face.
#pragma once

#include "facematch/simulator/SimulatorState.h"

#include <cstdint>

// Pairwise class vote of a classifier table over a feature vector.
int KTR_voteLandmarkClass(const uint8_t* table, const int32_t* features, int shift);
// Projection, decision chain and class-selected regression: returns the class code.
int KTR_regressLandmarks(const uint8_t* model, int force, uint32_t forcedBits, const uint8_t* data, uint8_t* out);

struct KTR_Point {
  int x = 0, y = 0;
};

struct KTR_Transform {
  int32_t mxx = 256, mxy = 0, myx = 0, myy = 256, tx = 0, ty = 0;
  int64_t Ax = 1, Bx = 0, Cx = 0, Ay = 0, By = 1, Cy = 0, D = 1; // forward map numerators / D
  bool identity = true;
};

// Normalising transform from the chosen points (rule 1 or 2) and the model's targets.
KTR_Transform KTR_normalisingTransform(const KTR_Point* points, KTR_Point t1, KTR_Point t2, KTR_Point t3, int rule,
                                       int rotationCheckWidth);
int KTR_forwardMap(const KTR_Transform& t, int x, int y, bool yAxis);

// Centroid of a response map inside a window; weight 0 gives the window centre.
struct KTR_Centroid {
  KTR_Point point;
  uint32_t weight = 0;
};
KTR_Centroid KTR_landmarkCentroid(const int8_t* map, int type, int phase, int originX, int originY, int stride,
                                  int x0, int y0, int w, int h);

// Processor 0's program body: fills the alignment record from the face.
void KTR_alignFace(KTR_AlignmentRecord& record);
