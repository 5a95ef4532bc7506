/*
 * Thin wrappers over the C library and pthreads that the counter lists build on, mostly adding
 * checks for null arguments. Return values often differ from the standard functions of similar
 * name. Memory from the allocating functions here is released with _lib_mem_free, and mutexes with
 * _lib_mutex_destroy.
 */
#include "common/counters/SurveyLib.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

extern "C" {

size_t _lib_strlen(const char* s, size_t max)
{
    if (!s)
        return 0;
    const size_t n = ::strnlen(s, max);
    // Without a NUL in the first max bytes the answer is 0, as for an empty string: "abc" gives 3
    // with max 4, but 0 with max 3.
    return n < max ? n : 0;
}

// Answers the full source length, so a result of size or more means the text was cut: "abcdef"
// into 4 bytes stores "abc" and answers 6. A null source leaves the destination untouched.
size_t _lib_strcpy(char* dst, const char* src, size_t size)
{
    if (!src)
        return 0;
    const size_t length = std::strlen(src);
    if (!dst || size == 0)
        return length;
    const size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return length;
}

size_t _lib_strncpy(char* dst, size_t size, const char* src, size_t)
{
    return _lib_strcpy(dst, src, size);
}

size_t _lib_strcat(char* dst, const char* src, size_t size)
{
    if (!dst || size == 0)
        return 0;
    const size_t used = ::strnlen(dst, size);
    // No NUL within size, so there is no end to append to. The buffer is only terminated.
    if (used >= size) {
        dst[size - 1] = '\0';
        return size - 1;
    }
    if (!src)
        return used;
    _lib_strcpy(dst + used, src, size - used);
    // The length really stored, unlike _lib_strcpy: "ab" plus "cdef" in 4 bytes gives "abc" and 3.
    return std::strlen(dst);
}

int _lib_sprintf(char* buffer, size_t size, const char* format, ...)
{
    if (!buffer || size == 0 || !format)
        return -1;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

char* _lib_strdup(const char* s)
{
    // Null, empty and 1024 bytes or longer all come out as 0, and so as a null result.
    const size_t n = _lib_strlen(s, 1024);
    if (n == 0)
        return nullptr;
    char* copy = static_cast<char*>(_lib_mem_alloc(n + 1));
    if (copy)
        std::memcpy(copy, s, n);
    return copy;
}

void* _lib_mem_alloc(size_t size)
{
    // Zero-filled, which callers rely on for terminators and null links. A size of 0 still asks
    // for one byte.
    return std::calloc(1, size == 0 ? 1 : size);
}

void _lib_mem_free(void* p)
{
    std::free(p);
}

void* _lib_memcpy(void* dst, const void* src, size_t, size_t length)
{
    if (!dst || !src)
        return dst;
    return std::memcpy(dst, src, length);
}

void* _lib_memdup(const void* src, size_t size)
{
    if (!src || size == 0)
        return nullptr;
    void* copy = std::malloc(size);
    if (copy)
        std::memcpy(copy, src, size);
    return copy;
}

int _lib_strcmp(const char* a, const char* b)
{
    return (a && b && std::strcmp(a, b) == 0) ? 1 : 0;
}

void* _lib_mutex_create(void)
{
    auto* mutex = static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)));
    if (mutex && ::pthread_mutex_init(mutex, nullptr) != 0) {
        std::free(mutex);
        return nullptr;
    }
    return mutex;
}

int _lib_mutex_lock(void* mutex)
{
    // A null mutex counts as success, though nothing is locked.
    return mutex ? ::pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex)) : 0;
}

int _lib_mutex_unlock(void* mutex)
{
    return mutex ? ::pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)) : 0;
}

int _lib_mutex_destroy(void* mutex)
{
    if (!mutex)
        return 0;
    const int rc = ::pthread_mutex_destroy(static_cast<pthread_mutex_t*>(mutex));
    std::free(mutex);
    return rc;
}

int _lib_fopen(FILE** file, const char* path, const char* mode)
{
    if (!file)
        return -1;
    *file = (path && mode) ? std::fopen(path, mode) : nullptr;
    return *file ? 0 : -1;
}

int _lib_fclose(FILE* file)
{
    return file ? std::fclose(file) : 0;
}

int _lib_fremove(const char* path)
{
    return path ? std::remove(path) : 0;
}

long _lib_atol(const char* s)
{
    return s ? std::strtol(s, nullptr, 10) : 0;
}

int _lib_ltoa(long value, char* buffer, size_t size)
{
    return _lib_sprintf(buffer, size, "%ld", value);
}

int _lib_localtime(struct tm* calendar)
{
    if (!calendar)
        return -1;
    const time_t now = std::time(nullptr);
    return ::localtime_r(&now, calendar) ? 0 : -1;
}

} // extern "C"
