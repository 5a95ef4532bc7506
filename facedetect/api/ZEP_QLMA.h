/* ZEP_QLMA: face detection and face attributes as plain C functions.
 *
 * PROVISIONAL. These six functions, their names, records and result codes are this
 * project's own and may change: no caller in Lumeno uses them (faces in the catalog are
 * sensed by the photo engine). Faces are found with OpenCV's cascades from opencv-data;
 * the smile score weighs the smile cascade's windows on the normalised mouth and the teeth
 * the mouth shows; the blink scores count the windows of the open-eye cascades on each
 * eye. Both were calibrated on real faces labelled by eye (bench/facedetect). The
 * library's own trained classifiers do not exist here.
 *
 * A caller fills a work block with ZEP_QLMA_Initialize, passes it to the other functions
 * from one thread at a time, and releases it with ZEP_QLMA_Release. Every function returns
 * ZEP_QLMA_OK or a negative code; none lets an exception out.
 */
#ifndef ZEP_QLMA_H
#define ZEP_QLMA_H

#include <stdint.h>

#if defined(__GNUC__)
#define ZEP_QLMA_EXPORT __attribute__((visibility("default")))
#else
#define ZEP_QLMA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZEP_QLMA_OK = 0,
    ZEP_QLMA_E_ARGUMENT = -1,        /* a missing pointer, a bad picture or face record */
    ZEP_QLMA_E_NOT_INITIALIZED = -2, /* the work block was not filled, or was released */
    ZEP_QLMA_E_TOO_LARGE = -3,       /* the picture exceeds ZEP_QLMA_MAX_SIDE, _MAX_PIXELS or _MAX_BYTES */
    ZEP_QLMA_E_NO_DATA = -4,         /* opencv-data's cascades are not installed */
    ZEP_QLMA_E_FACE = -5,            /* the face is not frontal (type 1) or lies outside the picture */
    ZEP_QLMA_E_MEMORY = -6,          /* memory ran out */
    ZEP_QLMA_E_INTERNAL = -7         /* any other failure inside the library */
};

enum {
    ZEP_QLMA_MIN_SIDE = 24,          /* pictures smaller than the smallest face are refused */
    ZEP_QLMA_MAX_SIDE = 32768,
    ZEP_QLMA_MAX_PIXELS = 134217728, /* 2^27 */
    ZEP_QLMA_MAX_BYTES = 1073741824, /* |stride| * height, 2^30 */
    ZEP_QLMA_FACE_FRONTAL = 1
};

/* The work block; its contents are the library's. */
typedef struct ZEP_QLMA_WORK {
    uint32_t magic;
    uint32_t reserved;
    void* engine;
} ZEP_QLMA_WORK;

/* A picture the caller keeps: 1 channel (grey) or 3 (blue, green, red). A positive stride
 * stores rows top-down from data; a negative one stores them bottom-up, data pointing at
 * the lowest address (the bottom row). |stride| must be at least width * channels. */
typedef struct ZEP_QLMA_IMAGE {
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t stride;
    const uint8_t* data;
} ZEP_QLMA_IMAGE;

/* A face: eight coordinates, the four corners of its square (left top, right top, right
 * bottom, left bottom) and three trailing values. Coordinates are pixels of the picture,
 * x to the right and y down from its top-left corner. The first eye is the one nearer the
 * picture's left edge; the fourth point is the mouth. */
typedef struct ZEP_QLMA_FACE {
    int32_t centerX, centerY;
    int32_t firstEyeX, firstEyeY;
    int32_t secondEyeX, secondEyeY;
    int32_t mouthX, mouthY;
    int32_t cornerX[4], cornerY[4];
    int32_t faceType;  /* ZEP_QLMA_FACE_FRONTAL */
    int32_t angle;     /* roll angle of the eye line, degrees, clockwise on the screen */
    int32_t score;     /* the detector's confidence, 0 and up */
} ZEP_QLMA_FACE;

/* Expressions scored by ZEP_QLMA_EvaluateExpression, each 0 ... 1000. */
enum {
    ZEP_QLMA_EXPRESSION_NEUTRAL = 0,
    ZEP_QLMA_EXPRESSION_SMILING = 1,
    ZEP_QLMA_EXPRESSION_EYES_CLOSED = 2,
    ZEP_QLMA_EXPRESSION_COUNT = 3
};

/* Fills the work block (loads the cascades). */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_Initialize(ZEP_QLMA_WORK* work);

/* Releases what ZEP_QLMA_Initialize put into the block; the block reads as released. */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_Release(ZEP_QLMA_WORK* work);

/* Finds the frontal faces, left to right. *count receives how many were found; at most
 * capacity of them are written to faces (which may be NULL when capacity is 0). */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_DetectFaces(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, ZEP_QLMA_FACE* faces,
                                             int32_t capacity, int32_t* count);

/* How much the face smiles: 0 (not at all) ... 1000 (broadly), as the chance in thousandths
 * that a person would call it smiling; 500 and more is a smile. */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_EvaluateSmile(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image,
                                               const ZEP_QLMA_FACE* face, int32_t* smile);

/* The eyes' closure and centres, six values: the closure of the first and of the second
 * eye, 0 (open) ... 1000 (closed), 500 and more shut, or -1 for an eye with nothing to judge
 * (eyes less than 30 pixels apart, an even picture); then the first eye's x, y and the
 * second eye's x, y in the picture. */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_EvaluateBlink(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image,
                                               const ZEP_QLMA_FACE* face, int32_t blink[6]);

/* Scores of the expressions above, from the measured smile and eye closure: smiling is the
 * smile score, eyes closed the closure of the less closed eye, neutral what neither takes. */
ZEP_QLMA_EXPORT int32_t ZEP_QLMA_EvaluateExpression(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image,
                                                    const ZEP_QLMA_FACE* face,
                                                    int32_t scores[ZEP_QLMA_EXPRESSION_COUNT]);

#ifdef __cplusplus
}
#endif

#endif
