// The detector data the face search uses: the learned face detector (platform/facenet,
// weights shipped in the application folder) and OpenCV cascades from opencv-data (the LBP
// frontal-face cascade, a Haar frontal-face cascade that confirms doubtful faces, the Haar
// eye cascade and the Haar smile cascade, which finds mouths). Loading them takes a while
// and a cascade may serve one search at a time, so loaded sets are kept in a pool and lent
// out one per run; the detector's weights are loaded once and shared by every set.
#pragma once

#include "platform/facenet/FaceDetectorNet.h"

#include <opencv2/objdetect.hpp>

#include <memory>
#include <string>

namespace tqv {

struct CascadeSet {
    cv::CascadeClassifier face;
    cv::CascadeClassifier confirm; // Haar frontal face, to confirm a face whose eyes were not found
    cv::CascadeClassifier eyes;
    cv::CascadeClassifier mouth;
    std::shared_ptr<const facenet::FaceDetectorNet> detector;
};

class CascadePool {
public:
    // A set on loan until the lease goes away; empty when the data files or the
    // detector's weights are missing.
    class Lease {
    public:
        explicit Lease(std::unique_ptr<CascadeSet> set) : m_set(std::move(set)) {}
        ~Lease();
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        explicit operator bool() const { return m_set != nullptr; }
        CascadeSet& operator*() const { return *m_set; }
        CascadeSet* operator->() const { return m_set.get(); }

    private:
        std::unique_ptr<CascadeSet> m_set;
    };

    static Lease acquire();
    // Empty when a set can be had; else why not (data files or the detector's weights missing).
    static std::string unavailableReason();
    // The folder holding "lbpcascades" and "haarcascades": $LUMENO_CASCADE_DIR when set,
    // else the first of /usr/share/opencv4 and /usr/share/opencv that has them; empty when
    // none has.
    static std::string dataFolder();
};

} // namespace tqv
