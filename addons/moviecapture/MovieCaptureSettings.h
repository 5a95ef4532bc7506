// The movie capture add-on's small per-user settings: where the remote-control window last
// stood, the do-not-show-again answers of three dialogs and the last states of two check
// boxes of the save window. A keyed archive "MovieCaptureSettings.plist" in the add-on's data
// folder. Every user makes an instance, loads, changes and saves it: the file is the only
// lasting copy. A missing, damaged or foreign file loads as nothing.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QPointF>
#include <QString>

class MovieCaptureSettings : public platform::Object, public platform::Archivable {
public:
    MovieCaptureSettings() = default;

    // Empty when the host names no add-on data folder.
    static QString propertyFilePath();
    void createMovieCaptureFileDirectory() const;
    bool loadSettings();
    // True whatever the write did (a failed write is seen by the next load).
    bool saveSettings() const;
    // The file of a first start: origin (-1, -1), no dialog silenced, states 0 and 1.
    static void writeDefaultSettingsIfMissing();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    QPointF remoconWindowOrigin() const { return m_remoconWindowOrigin; }
    void setRemoconWindowOrigin(const QPointF& origin) { m_remoconWindowOrigin = QPointF(float(origin.x()), float(origin.y())); }
    bool neverShowMovieEditingClearMsg() const { return m_neverShowMovieEditingClearMsg; }
    void setNeverShowMovieEditingClearMsg(bool value) { m_neverShowMovieEditingClearMsg = value; }
    bool neverShowMergeFrameExplanationMsg() const { return m_neverShowMergeFrameExplanationMsg; }
    void setNeverShowMergeFrameExplanationMsg(bool value) { m_neverShowMergeFrameExplanationMsg = value; }
    bool neverShowLmqTerminateWhenEditingMsg() const { return m_neverShowLmqTerminateWhenEditingMsg; }
    void setNeverShowLmqTerminateWhenEditingMsg(bool value) { m_neverShowLmqTerminateWhenEditingMsg = value; }
    qint32 btnStateAddCaptureTime() const { return m_btnStateAddCaptureTime; }
    void setBtnStateAddCaptureTime(qint32 state) { m_btnStateAddCaptureTime = state; }
    qint32 btnStateMakeMovieNameDir() const { return m_btnStateMakeMovieNameDir; }
    void setBtnStateMakeMovieNameDir(qint32 state) { m_btnStateMakeMovieNameDir = state; }

private:
    QPointF m_remoconWindowOrigin;
    bool m_neverShowMovieEditingClearMsg = false;
    bool m_neverShowMergeFrameExplanationMsg = false;
    bool m_neverShowLmqTerminateWhenEditingMsg = false;
    qint32 m_btnStateAddCaptureTime = 0;
    qint32 m_btnStateMakeMovieNameDir = 0;
};
