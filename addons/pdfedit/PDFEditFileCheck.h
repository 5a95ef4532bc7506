// What the add-on must know of a file before its pages join the list: whether a PDF opens and
// every page of it draws, its page count, whether a picture decodes, and the size check of its
// pages. Finding that out opens a PDF several times and walks its pages, or decodes a picture
// whole, so it is done on a worker thread while the window goes on drawing; the answers are
// kept per file (path, size, change times), so that adding the pages and checking them again
// on an undo read nothing on the main thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class QWidget;

class PDFEditFileCheck {
public:
    PDFEditFileCheck() = delete;

    struct Facts {
        bool pdf = false;     // by the extension, as everywhere in the add-on
        bool opens = false;   // PDF: the page-image library opens it
        bool locked = false;  // PDF: it does not open without the password that protects it
        int pdfImage = 0;     // PDF: DRFCaptureUtility::isValidPdfImage's answer
        bool decodes = false; // picture: it decodes
        int size = 0;         // DRFCaptureUtility::isValidSizeAtPath's answer (PDF: every page)
        int pageCount = 0;    // PDF: VWNWUtility::pdfPageNum's answer; 1 for a picture
    };

    static bool isPDFPath(const QString& path);

    // Reads the file; any thread. A stop asked for between its steps leaves the rest unread
    // (and the answer unkept).
    static Facts inspect(const QString& path, const std::atomic<bool>* stop = nullptr);
    // The kept answer while the file is unchanged since it was read.
    static std::optional<Facts> known(const QString& path);
    // The kept answer, or the file read now on the calling thread.
    static Facts factsOf(const QString& path);
    static void forgetAll();

    // Reads those of `paths` not yet known on a worker thread. The calling (main) thread keeps
    // its event loop running and takes no input meanwhile; when the reading lasts, a window
    // over `window` says so and offers Cancel. False when the user cancelled or the program
    // was asked to end: nothing is to be added then.
    static bool inspectInBackground(const QStringList& paths, QWidget* window);
    // How long the reading runs before its window shows.
    static constexpr int kWindowDelayMs = 300;

    // While one lives (main thread), each file's admission into the list is decided once: the
    // pages of a file join the list together, and asking the folder again for every page of a
    // long PDF adds up.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // The answer given for the file in the running batch; none outside a batch.
        static std::optional<bool> answer(const QString& path);
        static void remember(const QString& path, bool admitted);
    };

    // Told, on the reading thread, of every file the add-on reads itself (checked here, or
    // drawn large by the preview); for tests that look at which thread reads.
    using ReadingObserver = std::function<void(const QString& path)>;
    static void setReadingObserver(ReadingObserver observer);
    static void noteReading(const QString& path);
};
