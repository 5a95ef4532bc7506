// A file handle over the C library's buffered files, reading into and writing from
// UMemory buffers. Files opened for writing are created 0600 and never through a
// symbolic link.
#pragma once

#include <cstdio>

namespace ziplib {

class UMemory;

class UFile {
public:
    UFile() = default;
    ~UFile();
    UFile(const UFile&) = delete;
    UFile& operator=(const UFile&) = delete;

    // mode 1 read, 2 create or truncate for writing, 3 create or truncate for update.
    int Create(const char* path, int mode);
    // As Create, but mode 2 appends and mode 3 appends with reading.
    int Open(const char* path, int mode);
    // Answers -4 when buffered bytes could not be written out.
    int Close();
    // type 1 from the beginning, 2 from the current position, 3 from the end.
    int Seek(long offset, int type);
    long GetSize();
    // n = -1 reads the whole file; the bytes go to the buffer's cursor.
    int Read(UMemory* buffer, long n);
    // n = -1 writes the buffer's length; bytes come from the buffer's start.
    int Write(UMemory* buffer, long n);

    bool IsOpen() const { return m_file != nullptr; }

private:
    int openWith(const char* path, const char* mode, int flags);

    std::FILE* m_file = nullptr;
};

} // namespace ziplib
