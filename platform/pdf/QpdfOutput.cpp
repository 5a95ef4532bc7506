/*
 * Streams a qpdf document through a pipeline into an AtomicFile and commits the file only once the
 * writer has finished. A pipeline's write() returns nothing, so a failed write is thrown as an
 * exception. writePdf catches it, aborts the file and turns the cause into a result code.
 */
#include "platform/pdf/QpdfOutput.h"

#include "platform/pdf/AtomicFile.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace platform::pdf {

namespace {

// Hands qpdf's output to the AtomicFile so that the errno of a failed write survives.
class AtomicFilePipeline final : public Pipeline {
public:
    explicit AtomicFilePipeline(AtomicFile& file)
        : Pipeline("lumeno output", nullptr)
        , m_file(file)
    {
    }
    void write(unsigned char const* data, size_t len) override
    {
        if (!m_file.write(data, len))
            throw std::runtime_error("write failed");
    }
    void finish() override {}

private:
    AtomicFile& m_file;
};

} // namespace

WriteResult writePdf(QPDF& pdf, const std::string& path)
{
    AtomicFile file;
    if (!file.open(path))
        return file.diskFull() ? WriteResult::DiskFull : WriteResult::Failed;
    try {
        AtomicFilePipeline pipeline(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception&) {
        // Asked before abort(), so the answer cannot depend on what abort() does to the file's
        // state.
        const bool full = file.diskFull();
        file.abort();
        return full ? WriteResult::DiskFull : WriteResult::Failed;
    }
    if (!file.commit())
        return file.diskFull() ? WriteResult::DiskFull : WriteResult::Failed;
    return WriteResult::Written;
}

} // namespace platform::pdf
