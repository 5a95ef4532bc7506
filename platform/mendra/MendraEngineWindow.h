// The engine's window during a run: the run's pictures in a list, the selected one before and
// after the correction, the correction's options (or the effects), and Save / Save All /
// Close. Everything it knows of the pictures comes through the host's callback table, on the
// main thread; the corrections themselves run on a worker thread while the window stays
// responsive. Closing stores the window's place and ends the run.
//
// Corrected pictures are saved beside their source under a new name ("<name>_corrected",
// "<name>_effect", numbered when taken, <name> being the name the host shows the picture by),
// never over it; TIFF sources as TIFF, others as JPEG.
#pragma once

#include "platform/mendra/MendraApi.h"
#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/MendraEffects.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace mendra {

class MendraEngineWindow : public QDialog {
    Q_OBJECT
public:
    MendraEngineWindow(QWidget* owner, const MendraWindowPos& position, MendraCallbackTable* table, uint32_t flag);
    ~MendraEngineWindow() override;

    bool isEffectsMode() const { return m_flag == kMendraFlagEffect || m_flag == kMendraFlagEffectWS; }
    int imageCount() const { return int(m_names.size()); }
    // Saves the picture at list row `row` (0-based); the host's answer (0 saved, 1 failed,
    // 4 disk full), or 1 when the picture cannot be had.
    uint32_t saveImage(int row);
    void saveAll();
    // Stores the place and ends the run; the window closes.
    void endRun();
    // The options the check boxes give.
    CorrectionOptions options() const;
    // Where a corrected picture of `sourcePath` goes: beside it, under a name made from the name
    // the picture is shown by (the source's own name when none is given), not taken there.
    static QString savePathFor(const QString& sourcePath, bool effects, const QString& shownName = {});

    QListWidget* imageList() const { return m_list; }
    QImage previewBefore() const { return m_before; }
    QImage previewAfter() const { return m_after; }
    QString status() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void loadNames();
    void loadNextIcon();
    void showPreview(int row);
    void updateAfter();
    // The picture corrected as the window's options say.
    QImage corrected(const QImage& source, bool fromExifNight) const;
    bool exifSaysNight(uint32_t index);
    // Runs `work` on a worker thread while the event loop goes on.
    void runAside(const std::function<void()>& work);
    void setBusy(bool busy, const QString& text);

    MendraCallbackTable* m_table;
    uint32_t m_flag;
    bool m_ended = false;
    bool m_busy = false;
    bool m_refusedQuit = false;
    QList<QString> m_names;
    QList<QString> m_paths;
    int m_nextIcon = 0;
    int m_previewRow = -1;
    QImage m_before;
    QImage m_after;

    QListWidget* m_list = nullptr;
    QLabel* m_beforeView = nullptr;
    QLabel* m_afterView = nullptr;
    QCheckBox* m_levels = nullptr;
    QCheckBox* m_whiteBalance = nullptr;
    QCheckBox* m_contrast = nullptr;
    QCheckBox* m_vivid = nullptr;
    QCheckBox* m_noise = nullptr;
    QCheckBox* m_redEye = nullptr;
    QComboBox* m_effect = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAll = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace mendra
