// Portable support functions of the usage-counter lists: bounded string and memory helpers,
// a heap mutex, file opening and the local time. Plain functions over the C library.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

extern "C" {

// The length of `s` when below `max`, else 0.
size_t _lib_strlen(const char* s, size_t max);
// Bounded copies that always terminate (at most size-1 bytes); answer the source length.
size_t _lib_strcpy(char* dst, const char* src, size_t size);
size_t _lib_strncpy(char* dst, size_t size, const char* src, size_t n);
// Bounded append that always terminates; answers the length of the result.
size_t _lib_strcat(char* dst, const char* src, size_t size);
int _lib_sprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A heap copy of a string of 1 to 1023 bytes; null for an empty or longer one.
char* _lib_strdup(const char* s);
// Zero-filled allocation; free accepts null.
void* _lib_mem_alloc(size_t size);
void _lib_mem_free(void* p);
void* _lib_memcpy(void* dst, const void* src, size_t dstSize, size_t length);
void* _lib_memdup(const void* src, size_t size);
// 1 when both are given and hold the same text, else 0: an equality test, not an ordering.
int _lib_strcmp(const char* a, const char* b);

void* _lib_mutex_create(void);
int _lib_mutex_lock(void* mutex);
int _lib_mutex_unlock(void* mutex);
int _lib_mutex_destroy(void* mutex);

// 0 with the file, or -1.
int _lib_fopen(FILE** file, const char* path, const char* mode);
int _lib_fclose(FILE* file);
int _lib_fremove(const char* path);
long _lib_atol(const char* s);
int _lib_ltoa(long value, char* buffer, size_t size);
int _lib_localtime(struct tm* calendar);

} // extern "C"
