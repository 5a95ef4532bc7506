// One run of the movie-frame correction library: each picture becomes an R,G,B,X bitmap with
// its image record, the frames are fed in order, one mode runs, and the output buffer
// becomes a picture again. The two class operations do a whole run; a manager is used by one
// thread from creation to release.
#pragma once

#include "addons/moviecapture/DQZContextHolder.h"

#include "framecorrect/DQZLib.h"

#include <QImage>
#include <QList>

#include <memory>
#include <vector>

class DQZManager {
public:
    // Null when the library's work block cannot be made.
    static std::unique_ptr<DQZManager> initWithMode(DQZWORD mode);
    ~DQZManager();
    DQZManager(const DQZManager&) = delete;
    DQZManager& operator=(const DQZManager&) = delete;

    qint16 DQZInit();
    // Feeds one frame; a frame the library refuses (-3 for a side under 240) still counts.
    qint16 DQZCalc(const QImage& image);
    qint16 DQZExec(int mainShot, QImage* outImage);
    qint16 DQZExecForBestFrame(int shotNumber, int* outBestFrameNo);
    qint16 DQZFree();
    DQZWORD hDQZ() const { return m_handle; }
    int frameCount() const { return int(m_contexts.size()); }

    // Noise reduction (1), double resolution (4) or synthesis (16) around the main shot;
    // null on any failure.
    static QImage dqzCorrect(const QList<QImage>& images, int mainShotNo, DQZWORD mode);
    // The index of the sharpest frame, the held one preferred on near ties; -1 when the run
    // cannot start, 0 when the library's execution fails.
    static int dqzBestFrame(const QList<QImage>& images, int mainShotNo);

private:
    explicit DQZManager(DQZWORD mode) : m_mode(mode) {}

    std::vector<std::unique_ptr<DQZINFO>> m_dqzInfoArray;
    std::vector<std::unique_ptr<DQZ_CALC_SHOTPARAM>> m_dqzExtInfo1Array;
    std::vector<std::unique_ptr<DQZContextHolder>> m_contexts;
    DQZWORD m_handle = 0;
    DQZWORD m_mode = 0;
};
