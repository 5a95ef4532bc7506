// A heap string for paths and entry names: zero-terminated bytes with a length and a
// capacity, and the small path and search operations the archive code uses.
#pragma once

#include <cstddef>

namespace ziplib {

class UStringBuilder {
public:
    UStringBuilder() = default;
    UStringBuilder(const char* text);
    UStringBuilder(const UStringBuilder& other);
    explicit UStringBuilder(std::size_t capacity);
    ~UStringBuilder();
    UStringBuilder& operator=(const UStringBuilder& other);

    // Answers the text, or null (n <= 0 releases it; null also when memory fails).
    char* Alloc(long n);
    // The first n bytes of text (n = -1: all of it); answers n, 0 for no text, -1 on failure.
    long CopyString(const char* text, long n = -1);
    long AppendString(const char* text);
    long AppendLastDirectoryCode();
    long RemoveLastPathComponent();
    const char* GetLastPathComponent() const;
    bool HasSuffix(const char* text) const;
    bool HasPrefix(const char* text) const;
    int CompareString(const char* text, long n) const;
    int CompareString(const UStringBuilder& other, long n) const;
    long Search(char ch, long from = -1) const;
    long SearchReverse(char ch, long from = -1) const;
    long Search(const char* text) const;
    long Count(char ch) const;
    long Replace(char ch, char newch, long from = -1);
    long ReplaceReverse(char ch, char newch, long from = -1);
    void ReplaceAll(char ch, char newch);
    long Replace(const char* text, long pos);
    long Trim(long pos, long end);
    long TrimRight(char ch);
    void StringLower();
    char operator[](long i) const;
    bool operator==(const char* text) const;
    bool operator==(const UStringBuilder& other) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const UStringBuilder& other) const { return !(*this == other); }
    void ClearString();
    void Free();

    // The text, never null ("" when there is none).
    const char* c_str() const { return m_text ? m_text : ""; }
    long Length() const { return static_cast<long>(m_length); }
    std::size_t Capacity() const { return m_capacity; }

private:
    bool ensure(std::size_t bytes);

    char* m_text = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;
};

} // namespace ziplib
