#include "printplugin/image/ImagePrintSource.h"

#include "printplugin/image/IImagePrintSourceOwner.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/PrintOperationInfo.h"
#include "catalog/objects/CorvexFileObject.h"

#include "common/image/CGImageUtility.h"
#include "controls/collection/GXOperation.h"
#include "platform/core/MainThread.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <system_error>

ImagePrintSource::ImagePrintSource(const QStringList& paths, IImagePrintSourceOwner* owner)
    : m_owner(owner)
{
    m_printOrders.reserve(size_t(paths.size()));
    for (const QString& path : paths) {
        auto order = std::make_unique<ImagePrintOrder>(path);
        order->setPrintSource(this);
        m_printOrders.push_back(std::move(order));
    }
    m_observedFirst = 0;
    m_observedCount = m_printOrders.empty() ? 0 : 1;
    startObserveCopiesValue();
    updateTotal();
}

ImagePrintSource::~ImagePrintSource()
{
    if (m_checkPool) {
        m_checkPool->clear();
        // A check whose read does not return (a photo on a share that went away) holds only
        // its own worker: the pool is left to it, as its end would wait for it.
        if (!m_checkPool->waitForDone(int(GXOperation::kWaitBound.count())))
            (void)m_checkPool.release();
    }
    dropPreparedAhead();
    stopObserveCopiesValue();
    for (const auto& order : m_printOrders)
        order->setPrintSource(nullptr);
}

ImagePrintOrder* ImagePrintSource::orderAt(int index) const
{
    return index >= 0 && index < orderCount() ? m_printOrders[size_t(index)].get() : nullptr;
}

bool ImagePrintSource::isEnableCopiesPerImage() const
{
    return m_owner && m_owner->isEnableCopiesPerImage();
}

std::vector<ImagePrintOrder*> ImagePrintSource::unbrokenOrders() const
{
    std::vector<ImagePrintOrder*> out;
    for (const auto& order : m_printOrders)
        if (!order->isBroken())
            out.push_back(order.get());
    return out;
}

unsigned ImagePrintSource::printPageCount() const
{
    const std::vector<ImagePrintOrder*> orders = unbrokenOrders();
    if (!isEnableCopiesPerImage())
        return unsigned(orders.size());
    unsigned sum = 0;
    for (ImagePrintOrder* order : orders)
        sum += unsigned(std::max(order->copies(), 0));
    return sum;
}

ImagePrintOrder* ImagePrintSource::printOrderAtPage(unsigned page, bool forPrint) const
{
    if (page == 0)
        return nullptr;
    if (!forPrint)
        return orderAt(int(page) - 1);
    const std::vector<ImagePrintOrder*> orders = unbrokenOrders();
    if (!isEnableCopiesPerImage())
        return page <= orders.size() ? orders[page - 1] : nullptr;
    unsigned sum = 0;
    for (ImagePrintOrder* order : orders) {
        sum += unsigned(std::max(order->copies(), 0));
        if (sum >= page)
            return order;
    }
    return nullptr;
}

ImagePrintOrder* ImagePrintSource::makeImageAtPage(unsigned page, unsigned shortSideSize, unsigned resolution, bool forPrint)
{
    ImagePrintOrder* order = printOrderAtPage(page, forPrint);
    if (forPrint)
        prepareAhead(page, shortSideSize);
    if (!order)
        return order;
    const auto ahead = m_ahead.find(order);
    if (ahead != m_ahead.end()) {
        Ahead taken = std::move(ahead->second);
        m_ahead.erase(ahead);
        waitAnswering(taken.result);
        ImagePrintOrder::Prepared prepared = taken.result.get();
        // Made for other settings or another size (an earlier print): made again.
        if (forPrint && order->image().isNull() && taken.preparation == order->preparation(shortSideSize, true))
            order->adopt(std::move(prepared), forPrint);
    }
    order->makeImageForShortSideSize(shortSideSize, resolution, forPrint);
    return order;
}

void ImagePrintSource::waitAnswering(const std::future<ImagePrintOrder::Prepared>& result)
{
    // On the main thread of the program the window (the print's modal panel) answers
    // meanwhile.
    const bool answering = qobject_cast<QApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (answering && result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int ImagePrintSource::aheadLimit()
{
    // A page's picture is a few tens of megabytes while it is made; the machine's cores but a
    // few, so that the print's memory stays bounded.
    return std::clamp(QThread::idealThreadCount(), 1, 6);
}

bool ImagePrintSource::startAhead(ImagePrintOrder* order, unsigned shortSideSize)
{
    if (order->isBroken() || !order->image().isNull() || m_ahead.count(order) || int(m_ahead.size()) >= aheadLimit())
        return false;
    Ahead ahead;
    ahead.preparation = order->preparation(shortSideSize, true);
    try {
        ahead.result = std::async(std::launch::async, &ImagePrintOrder::prepare, ahead.preparation);
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the page makes its picture itself
    }
    m_ahead.emplace(order, std::move(ahead));
    return true;
}

void ImagePrintSource::prepareAhead(unsigned page, unsigned shortSideSize)
{
    // Orders found broken since they were started print nothing.
    for (auto it = m_ahead.begin(); it != m_ahead.end();)
        it = it->first->isBroken() ? m_ahead.erase(it) : std::next(it);
    for (unsigned next = page; next <= page + unsigned(aheadLimit()); ++next) {
        ImagePrintOrder* order = printOrderAtPage(next, true);
        if (!order)
            break;
        startAhead(order, shortSideSize);
    }
}

void ImagePrintSource::prepareFirstAhead(unsigned shortSideSize)
{
    for (const auto& order : m_printOrders)
        startAhead(order.get(), shortSideSize);
}

void ImagePrintSource::dropPreparedAhead()
{
    // Each waits for its worker.
    m_ahead.clear();
}

QList<ImagePrintOrder*> ImagePrintSource::subsetPrintOrders(unsigned page)
{
    QList<ImagePrintOrder*> out;
    if (page == 0)
        return out;
    const int start = 9 * int(page - 1);
    const int end = std::min(9 * int(page), orderCount());
    stopObserveCopiesValue();
    m_observedFirst = start;
    m_observedCount = std::max(0, end - start);
    startObserveCopiesValue();
    for (int i = start; i < end; ++i)
        out.append(orderAt(i));
    return out;
}

void ImagePrintSource::resetCopies()
{
    stopObserveCopiesValue();
    for (const auto& order : m_printOrders)
        order->setCopies(1);
    if (!(m_owner && m_owner->isShowingThumbnails())) {
        m_observedFirst = 0;
        m_observedCount = m_printOrders.empty() ? 0 : 1;
    }
    startObserveCopiesValue();
    updateTotal();
}

void ImagePrintSource::orderCopiesDidChange(ImagePrintOrder* order, int oldCopies)
{
    (void)oldCopies;
    if (!m_observing || m_spreading)
        return;
    const auto it = std::find_if(m_printOrders.begin(), m_printOrders.end(),
                                 [order](const auto& held) { return held.get() == order; });
    const int index = int(it - m_printOrders.begin());
    if (index < m_observedFirst || index >= m_observedFirst + m_observedCount)
        return;
    if (!(m_owner && m_owner->isShowingThumbnails())) {
        // One value serves all images.
        m_spreading = true;
        for (const auto& other : m_printOrders)
            other->setCopies(order->copies());
        m_spreading = false;
    }
    updateTotal();
}

void ImagePrintSource::updateTotal()
{
    unsigned total = 0;
    for (const auto& order : m_printOrders)
        total += unsigned(std::max(order->copies(), 0));
    m_totalNumCopies = total;
    m_isPrintable = total != 0;
    if (m_owner)
        m_owner->moveTotalNumCopies(total);
    if (m_totalObserver)
        m_totalObserver(total, m_isPrintable);
}

void ImagePrintSource::addPrintCountToDB() const
{
    const std::vector<ImagePrintOrder*> orders = unbrokenOrders();
    QStringList paths;
    for (ImagePrintOrder* order : orders)
        paths.append(order->sourcePath());
    CORVEXHelper* catalog = CORVEXHelper::instance();
    if (!catalog || paths.isEmpty())
        return;
    OptionalCorvexObjectList files;
    if (catalog->getFileObjectsFromPaths(paths, true, &files) != 0 || !files)
        return;
    PrintOperationInfoList infos;
    for (const CorvexObjectPtr& object : *files) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        if (!file)
            continue;
        const QString path = QDir(file->folderPath().toString()).filePath(file->fileName().toString());
        const auto order = std::find_if(orders.begin(), orders.end(),
                                        [&](ImagePrintOrder* o) { return o->sourcePath() == path; });
        if (order == orders.end())
            continue;
        auto info = std::make_shared<PrintOperationInfo>();
        info->setFile(object);
        info->setAddValue((*order)->copies());
        infos.push_back(info);
    }
    if (!infos.empty())
        catalog->addPrintCountWithInfo(infos);
}

ImagePrintSource::FileCheck ImagePrintSource::checkFile(const QString& path)
{
    // The file as it is before it is read: a change while it is read is a change after it.
    const QFileInfo info(path);
    FileCheck check;
    check.size = info.size();
    check.modified = info.lastModified();
    // Decoding at an eighth of the size reads all of a file's coded data at a fraction of the
    // cost of a full decode.
    check.broken = CGImageUtility::imageSizeAtPath(path).isEmpty();
    return check;
}

std::future<ImagePrintSource::FileCheck> ImagePrintSource::startCheck(const QString& path)
{
    if (!m_checkPool) {
        // Two workers: the preview's pictures come first.
        m_checkPool = std::make_unique<QThreadPool>();
        m_checkPool->setMaxThreadCount(2);
    }
    // The work holds all it uses: it may end after the source.
    auto promise = std::make_shared<std::promise<FileCheck>>();
    std::future<FileCheck> check = promise->get_future();
    m_checkPool->start([promise, path] {
        platform::MainThread::giveWayOnThisThread();
        promise->set_value(checkFile(path));
    });
    return check;
}

void ImagePrintSource::startCheckingFiles()
{
    if (!m_checks.empty())
        return;
    for (const auto& order : m_printOrders)
        m_checks.push_back(startCheck(order->sourcePath()));
}

bool ImagePrintSource::filesChecked() const
{
    if (m_checks.size() != m_printOrders.size())
        return false;
    return std::all_of(m_checks.begin(), m_checks.end(), [](const std::future<FileCheck>& check) {
        return check.valid() && check.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

std::optional<std::vector<char>> ImagePrintSource::undecodableFiles(const std::function<bool()>& stopped)
{
    const size_t count = m_printOrders.size();
    std::vector<char> broken(count, 0);
    std::vector<size_t> again;
    for (size_t i = 0; i < count; ++i) {
        const QString path = m_printOrders[i]->sourcePath();
        if (i < m_checks.size() && m_checks[i].valid()) {
            while (m_checks[i].wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                if (stopped())
                    return std::nullopt;
            const FileCheck& check = m_checks[i].get();
            const QFileInfo now(path);
            if (now.size() == check.size && now.lastModified() == check.modified) {
                broken[i] = check.broken ? 1 : 0;
                continue;
            }
        }
        again.push_back(i);
    }
    // The files not checked before, or changed since, side by side on the checks' workers,
    // waited for as the background answers are: a read that does not return is given up with
    // the wait, not joined.
    std::vector<std::future<FileCheck>> fresh;
    for (const size_t i : again)
        fresh.push_back(startCheck(m_printOrders[i]->sourcePath()));
    if (m_checkPool && !again.empty())
        m_checkPool->setMaxThreadCount(std::max(m_checkPool->maxThreadCount(), QThread::idealThreadCount()));
    for (size_t k = 0; k < again.size(); ++k) {
        while (fresh[k].wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            if (stopped())
                return std::nullopt;
        broken[again[k]] = fresh[k].get().broken ? 1 : 0;
    }
    // A background answer once taken is gone; the next print checks again.
    m_checks.clear();
    return broken;
}
