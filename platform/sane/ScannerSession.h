// Scanners through SANE: the devices the backends see, the options of one device and pages
// scanned from it as pictures. SANE is started once per process on first use and ended at
// exit; its configuration folder comes from SANE_CONFIG_DIR like every SANE front end's, which
// is how the tests enable the "test" backend without touching the machine's configuration.
//
// One session is used from one thread at a time (SANE handles are not shared); cancel() may
// be called from another thread while a page is being read.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

struct ScannerDevice {
    QString name;    // what open() takes, for example "test:0"
    QString vendor;
    QString model;
    QString type;
};

// One option of a device as a front end shows it.
struct ScannerOption {
    enum Type { Bool, Int, Fixed, String, Button, Group };
    enum Constraint { None, Range, List };

    int index = 0;
    QString name;
    QString title;
    QString description;
    Type type = Int;
    int unit = 0;            // SANE's unit codes: 0 none, 1 pixel, 2 bit, 3 mm, 4 dpi, 5 %, 6 µs
    bool settable = false;
    bool active = false;
    bool scalar = true;      // false for word arrays, which are shown but not edited here
    Constraint constraint = None;
    double minimum = 0, maximum = 0, quantum = 0;
    QVariantList choices;    // strings, or numbers for a word list
    QVariant value;          // bool, int, double or string; invalid when it cannot be read
};

class ScannerSession {
public:
    enum class PageResult { Page, NoMoreDocuments, Cancelled, Failed };

    // The devices of every configured backend; empty with the reason when SANE cannot start
    // or none is found.
    static QList<ScannerDevice> devices(QString* error = nullptr);
    // A session on the device, or none with the reason.
    static std::unique_ptr<ScannerSession> open(const QString& deviceName, QString* error = nullptr);

    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    QString deviceName() const { return m_deviceName; }
    QList<ScannerOption> options() const;
    // The option of that name; an option with an empty name when the device has none.
    ScannerOption option(const QString& name) const;
    bool hasOption(const QString& name) const;
    // Sets an active, settable option. Numbers are brought into the option's range or onto
    // its nearest listed value; a string must be one of the listed choices when there is a
    // list. False with the reason otherwise.
    bool setOption(const QString& name, const QVariant& value, QString* error = nullptr);
    // The first listed choice of a string option that one of `wanted` names (compared
    // without case), for options whose wording differs between backends ("Color", "Colour").
    QString choiceMatching(const QString& name, const QStringList& wanted) const;

    // The next page. `progress` (may be empty) gets the bytes read and the expected total
    // (0 when the device does not know) and stops the scan by answering false. A feeder
    // that has no more paper answers NoMoreDocuments. The page carries the scan's resolution
    // as its dots per metre; `dpi` (may be null) receives it too.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    PageResult scanPage(QImage* page, double* dpi, QString* error, const Progress& progress = {});
    // Ends the batch (after the last page, or to stop early); the next scanPage() starts anew.
    void endBatch();
    // From any thread: the page being read ends as cancelled.
    void cancel();

private:
    ScannerSession(void* handle, QString deviceName);
    int indexOf(const QString& name) const;
    ScannerOption describe(int index) const;

    void* m_handle = nullptr;
    QString m_deviceName;
    bool m_started = false;
    std::atomic<bool> m_cancelRequested { false };
};

} // namespace platform
