// Renders a print view into the PDF document of a job, page by page from the view's range,
// each page the size of its rectangle, while the engine's progress panel shows how far it is
// and lets the user stop. A view that may be drawn on any thread is drawn on a worker while the
// main thread answers the panel; any other on the main thread, the panel answering between
// pages. An exception thrown while a page draws ends the document (the file is removed) and
// passes on unchanged.
#pragma once

#include "printengine/interface/OMRAPrintJob.h"
#include "printengine/interface/OMRAPrintView.h"

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;

class OMRAPrintRenderer {
public:
    OMRAPrintRenderer();
    ~OMRAPrintRenderer();
    OMRAPrintRenderer(const OMRAPrintRenderer&) = delete;
    OMRAPrintRenderer& operator=(const OMRAPrintRenderer&) = delete;

    // Writes the pages to a new file in the private temporary folder; an engine result code.
    int render(OMRAPrintView* view, OMRAPrintJob* job);
    // Shown while the rendered job goes to the printer.
    void showSending();
    bool wasCancelled() const;
    // The progress panel, once shown; null without a widget application.
    QProgressDialog* panel() const { return m_panel.get(); }

private:
    void ensurePanel(int pages);
    // The pages into the PDF at `path`, on whatever thread calls it; `stopped` is asked before
    // each page, `progress` told of each.
    static int writePages(OMRAPrintView* view, const QString& path, const QString& title, int first, int count,
                          const std::function<bool()>& stopped, const std::function<void(int)>& progress);

    std::unique_ptr<QProgressDialog> m_panel;
};
