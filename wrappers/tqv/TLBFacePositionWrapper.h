// One face as the engine's face record, made from a FacePosition, for the engine's overlap
// test: does a newly sensed face stand where a known one stood?
#pragma once

#include <memory>

class FacePosition;
class TLBFacePosition;

class TLBFacePositionWrapper {
public:
    // Every coordinate -1 (not set) and the last integer 0; for a position its seven points
    // in the record's order, each coordinate truncated toward zero.
    explicit TLBFacePositionWrapper(const FacePosition* position);
    ~TLBFacePositionWrapper();
    TLBFacePositionWrapper(const TLBFacePositionWrapper&) = delete;
    TLBFacePositionWrapper& operator=(const TLBFacePositionWrapper&) = delete;

    TLBFacePosition* tlbFacePosition() const { return m_record.get(); }

    // The engine's overlap test with this face as the new one; false for none.
    bool judgeFacePosOverlap(const TLBFacePositionWrapper* other) const;

private:
    std::unique_ptr<TLBFacePosition> m_record;
};
