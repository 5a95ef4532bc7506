// All orders of one image print dialog, one per file in the order given. It maps print and
// preview pages to orders (broken files print nothing; with copies per image each order
// covers as many pages as it has copies), keeps the copies in step with what the visible
// preview edits (one value for all images unless the thumbnail grid shows), sums them for the
// dialog and records a finished print in the catalog.
#pragma once

#include "printplugin/image/ImagePrintOrder.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IImagePrintSourceOwner;

class ImagePrintSource {
public:
    ImagePrintSource(const QStringList& paths, IImagePrintSourceOwner* owner);
    ~ImagePrintSource();
    ImagePrintSource(const ImagePrintSource&) = delete;
    ImagePrintSource& operator=(const ImagePrintSource&) = delete;

    const std::vector<std::unique_ptr<ImagePrintOrder>>& printOrders() const { return m_printOrders; }
    int orderCount() const { return int(m_printOrders.size()); }
    ImagePrintOrder* orderAt(int index) const;
    unsigned totalNumCopies() const { return m_totalNumCopies; }
    bool isPrintable() const { return m_isPrintable; }
    // Called with the new total and printable state whenever they are recomputed.
    void setTotalObserver(std::function<void(unsigned total, bool printable)> observer) { m_totalObserver = std::move(observer); }

    bool isEnableCopiesPerImage() const;
    unsigned printPageCount() const;
    // 1-based; null when no order prints that page.
    ImagePrintOrder* printOrderAtPage(unsigned page, bool forPrint) const;
    // For print, the pictures of the next pages are prepared on workers meanwhile (at most
    // aheadLimit() at a time); a page takes its order's picture from there when it was made
    // for the same size and settings.
    ImagePrintOrder* makeImageAtPage(unsigned page, unsigned shortSideSize, unsigned resolution, bool forPrint);
    static int aheadLimit();
    // Starts preparing the pictures of the first usable orders for pages whose imageable area
    // is `shortSideSize` pixels on its short side, while the print is still being checked.
    void prepareFirstAhead(unsigned shortSideSize);
    int preparingAheadCount() const { return int(m_ahead.size()); }
    // Waits for the pictures being prepared and lets them go (a print that ended early).
    void dropPreparedAhead();
    // The up to nine orders of a 1-based thumbnail page, which the source then observes.
    QList<ImagePrintOrder*> subsetPrintOrders(unsigned page);
    void resetCopies();
    void startObserveCopiesValue() { m_observing = true; }
    void stopObserveCopiesValue() { m_observing = false; }
    // Indexes of the observed orders: [first, first + count).
    int observationFirst() const { return m_observedFirst; }
    int observationCount() const { return m_observedCount; }
    // Adds the copies of the printed files to their print counts in the catalog.
    void addPrintCountToDB() const;

    // Whether each file decodes, checked in the background while the dialog is open (a few
    // workers), so that Print seldom waits for it.
    void startCheckingFiles();
    // Every background check has its answer.
    bool filesChecked() const;
    // One flag an order: its file does not decode. A background answer counts for a file whose
    // size and time are as they were when it was checked (waited for, while `stopped` says
    // no); any other file is checked now, side by side, waited for in the same way. None when
    // `stopped` ended the wait.
    std::optional<std::vector<char>> undecodableFiles(const std::function<bool()>& stopped);

    // From an order whose copies changed.
    void orderCopiesDidChange(ImagePrintOrder* order, int oldCopies);

private:
    static void waitAnswering(const std::future<ImagePrintOrder::Prepared>& result);
    void updateTotal();
    void prepareAhead(unsigned page, unsigned shortSideSize);
    bool startAhead(ImagePrintOrder* order, unsigned shortSideSize);
    std::vector<ImagePrintOrder*> unbrokenOrders() const;

    std::vector<std::unique_ptr<ImagePrintOrder>> m_printOrders;
    IImagePrintSourceOwner* m_owner;
    unsigned m_totalNumCopies = 0;
    bool m_isPrintable = false;
    bool m_observing = false;
    bool m_spreading = false;
    int m_observedFirst = 0;
    int m_observedCount = 1;
    std::function<void(unsigned, bool)> m_totalObserver;
    struct Ahead {
        ImagePrintOrder::Preparation preparation;
        std::future<ImagePrintOrder::Prepared> result;
    };
    std::map<ImagePrintOrder*, Ahead> m_ahead;
    struct FileCheck {
        bool broken = false;
        qint64 size = -1;
        QDateTime modified;
    };
    static FileCheck checkFile(const QString& path);
    // The check of one file on the checks' workers.
    std::future<FileCheck> startCheck(const QString& path);
    std::vector<std::future<FileCheck>> m_checks;
    // Last, so that its workers stop before the rest goes (left to a check whose read does not
    // return).
    std::unique_ptr<QThreadPool> m_checkPool;
};
