// The Windows file interface over this system's file system, for code written against it:
// enumeration through find handles and find-data records, copy, move, delete, create,
// existence tests, a short-name form, the Windows language identifier and paths of installed
// template material. Paths are NUL-terminated UTF-8 byte strings unless a QString is named.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

using BOOL = int;
using DWORD = uint32_t;
using HANDLE = void*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(~uintptr_t(0)))

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Times are whole seconds since 1970-01-01 UTC; the name is the item's full path.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[1024];
    char cAlternateFileName[14];
};

// Fills the record from the item's attributes; false when the path does not fit the record
// (the record then holds no name). Attributes that cannot be read are left zero.
BOOL filePath2Win32FindData(const QString& path, WIN32_FIND_DATA* data);
// `wildcard`: the last component is "*text", "text*" or "*text*" (or "*"), matched without
// regard to case against the entries of the folder; otherwise a file, or a folder listed with
// everything below it ("*.*" stands for the folder).
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data, BOOL wildcard);
BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE handle);

// Fails when the destination exists.
BOOL CopyFileAtCocoa(const QString& source, const QString& destination);
// Replaces an existing destination in one step, so a failed copy leaves it as it was.
BOOL CopyFileCocoa(const QString& source, const QString& destination);
BOOL MoveFileEx(const char* source, const char* destination);
// The item at folder + name, joined as they are (no separator added).
BOOL DeleteFileAtCocoa(const char* folder, const char* name);
BOOL RemoveDirectoryCocoa(const char* path);
BOOL CreateFolderAtCocoa(const char* path);
// An empty file at the path (its folder made when missing); an existing file is replaced,
// an existing folder is not.
BOOL CreateFileAtCocoa(const char* path);
BOOL PathFileExistsCocoa(const char* path);
BOOL PathDirectoryExistsCocoa(const char* path, BOOL* isDirectory);
// folder + "/" + the name's first six characters + U+203E + "1" + "." + the extension; false
// when that does not fit `size` bytes.
BOOL GetShortPathNameAtCocoa(const char* folder, const char* name, char* buffer, size_t size);
DWORD GetLocalizedID();
// The folder that holds the application folder.
BOOL GetMaterialInstallPath(char* buffer, size_t size);
BOOL GetMacInstallFolderPath(char* buffer);
// The application's resource folder, followed by "/" and the name when one is given.
QString GetMacResourcePathWithFileName(const char* fileName);
QString ChangeMacTemplateFilePathFromWinPath(const QString& path);
QString ChangeMacTemplateFilePathExtension(const QString& pathA, const QString& pathB);
