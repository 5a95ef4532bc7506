/*
 * Keeps a zero-terminated byte string in one heap buffer that the object owns, together with its
 * length and capacity. Text that may grow passes through ensure, which leaves the buffer alone if
 * it is large enough and otherwise has Alloc enlarge it; the caller then moves the bytes and
 * updates length and terminator. Queries work from the stored length and use c_str() where the
 * buffer may be null. Sizes passed to ensure include the terminator, so they are one more than the
 * length.
 */
#include "ziplib/support/UStringBuilder.h"

#include <cstdlib>
#include <cstring>

namespace ziplib {

UStringBuilder::UStringBuilder(const char* text)
{
    CopyString(text, -1);
}

UStringBuilder::UStringBuilder(const UStringBuilder& other)
{
    if (other.m_text)
        CopyString(other.m_text, static_cast<long>(other.m_length));
}

UStringBuilder::UStringBuilder(std::size_t capacity)
{
    if (capacity)
        Alloc(static_cast<long>(capacity));
    // Alloc zeroes just the last byte of a new buffer, so the first is cleared here to make the
    // text read as empty. With capacity 0 or no memory, m_text is still null.
    if (m_text)
        m_text[0] = 0;
}

UStringBuilder::~UStringBuilder()
{
    Free();
}

UStringBuilder& UStringBuilder::operator=(const UStringBuilder& other)
{
    if (this != &other) {
        // CopyString ignores a null source and would keep the old text, so assigning from an
        // object without a buffer has to free instead.
        if (other.m_text)
            CopyString(other.m_text, static_cast<long>(other.m_length));
        else
            Free();
    }
    return *this;
}

char* UStringBuilder::Alloc(long n)
{
    if (n <= 0) {
        Free();
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(n);
    if (size < m_capacity)
        return m_text;
    // The result goes into p first: when realloc fails, the old block is still valid and m_text
    // must keep owning it.
    auto* p = static_cast<char*>(std::realloc(m_text, size));
    if (!p)
        return nullptr;
    m_text = p;
    m_capacity = size;
    m_text[size - 1] = 0;
    if (m_length >= size)
        m_length = size - 1;
    return m_text;
}

bool UStringBuilder::ensure(std::size_t bytes)
{
    if (bytes <= m_capacity)
        return true;
    // Where long is as wide as size_t, a larger value would turn negative in the cast, and Alloc
    // would then release the text instead of growing it.
    if (bytes > static_cast<std::size_t>(-1) / 2)
        return false;
    return Alloc(static_cast<long>(bytes)) != nullptr;
}

long UStringBuilder::CopyString(const char* text, long n)
{
    if (!text)
        return 0;
    // With n given, strnlen reads at most n bytes, so the source needs no terminator within them;
    // an earlier zero ends the copy.
    const std::size_t len = n < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(n));
    if (!ensure(len + 1))
        return -1;
    std::memmove(m_text, text, len);
    m_text[len] = 0;
    m_length = len;
    return static_cast<long>(len);
}

long UStringBuilder::AppendString(const char* text)
{
    if (!text)
        return static_cast<long>(m_length);
    const std::size_t len = std::strlen(text);
    if (!ensure(m_length + len + 1))
        return -1;
    std::memmove(m_text + m_length, text, len);
    m_length += len;
    m_text[m_length] = 0;
    return static_cast<long>(m_length);
}

// Empty text stays empty, so a relative path does not turn into "/".
long UStringBuilder::AppendLastDirectoryCode()
{
    if (m_length > 0 && m_text[m_length - 1] != '/')
        AppendString("/");
    return static_cast<long>(m_length);
}

// Cuts at the separator before the last component and drops it too: "a/b/" becomes "a", and "/a"
// becomes empty. A name without a separator is left whole.
long UStringBuilder::RemoveLastPathComponent()
{
    std::size_t end = m_length;
    // One trailing "/" belongs to the last component (but "/" alone is a separator).
    if (end > 1 && m_text[end - 1] == '/')
        --end;
    while (end > 0 && m_text[end - 1] != '/')
        --end;
    if (end == 0)
        return static_cast<long>(m_length);
    m_length = end - 1;
    m_text[m_length] = 0;
    return static_cast<long>(m_length);
}

// Points into the buffer, so the result lasts only until the text is changed or freed. A trailing
// slash stays: "a/b/" gives "b/", while "/a" is answered whole.
const char* UStringBuilder::GetLastPathComponent() const
{
    std::size_t end = m_length;
    if (end > 1 && m_text[end - 1] == '/')
        --end;
    while (end > 0 && m_text[end - 1] != '/')
        --end;
    if (end <= 1)
        return c_str();
    return m_text + end;
}

bool UStringBuilder::HasSuffix(const char* text) const
{
    if (!text)
        return false;
    const std::size_t len = std::strlen(text);
    return len <= m_length && std::memcmp(c_str() + m_length - len, text, len) == 0;
}

bool UStringBuilder::HasPrefix(const char* text) const
{
    if (!text)
        return false;
    const std::size_t len = std::strlen(text);
    return len <= m_length && std::memcmp(c_str(), text, len) == 0;
}

// Only 0 is a clear answer: -1 means either a bad n, a text shorter than n, or possibly an
// ordinary difference. A negative n does not mean the whole text here.
int UStringBuilder::CompareString(const char* text, long n) const
{
    if (!text || n < 0 || static_cast<std::size_t>(n) > m_length || strnlen(text, static_cast<std::size_t>(n)) < static_cast<std::size_t>(n))
        return -1;
    return std::memcmp(c_str(), text, static_cast<std::size_t>(n));
}

int UStringBuilder::CompareString(const UStringBuilder& other, long n) const
{
    if (n < 0 || static_cast<std::size_t>(n) > other.m_length)
        return -1;
    return CompareString(other.c_str(), n);
}

long UStringBuilder::Search(char ch, long from) const
{
    if (from < 0)
        from = 0;
    for (std::size_t i = static_cast<std::size_t>(from); i < m_length; ++i)
        if (m_text[i] == ch)
            return static_cast<long>(i);
    return -1;
}

long UStringBuilder::SearchReverse(char ch, long from) const
{
    if (m_length == 0)
        return -1;
    // A negative or too large start means the last character. In "a/b/c", -1 starts at 4 and finds
    // '/' at 3; 2 finds it at 1.
    long i = from < 0 || static_cast<std::size_t>(from) >= m_length ? static_cast<long>(m_length) - 1 : from;
    for (; i >= 0; --i)
        if (m_text[i] == ch)
            return i;
    return -1;
}

long UStringBuilder::Search(const char* text) const
{
    if (!text || !m_text)
        return -1;
    const char* hit = std::strstr(m_text, text);
    return hit ? static_cast<long>(hit - m_text) : -1;
}

long UStringBuilder::Count(char ch) const
{
    long n = 0;
    for (std::size_t i = 0; i < m_length; ++i)
        n += m_text[i] == ch;
    return n;
}

long UStringBuilder::Replace(char ch, char newch, long from)
{
    const long i = Search(ch, from);
    if (i >= 0)
        m_text[i] = newch;
    return i;
}

long UStringBuilder::ReplaceReverse(char ch, char newch, long from)
{
    const long i = SearchReverse(ch, from);
    if (i >= 0)
        m_text[i] = newch;
    return i;
}

void UStringBuilder::ReplaceAll(char ch, char newch)
{
    for (std::size_t i = 0; i < m_length; ++i)
        if (m_text[i] == ch)
            m_text[i] = newch;
}

// Overwrites without inserting: "XY" at 2 turns "abcdef" into "abXYef", and at 5 into "abcdeXY". A
// pos equal to the length appends.
long UStringBuilder::Replace(const char* text, long pos)
{
    if (!text || pos < 0 || static_cast<std::size_t>(pos) > m_length)
        return -1;
    const std::size_t len = std::strlen(text);
    const std::size_t end = static_cast<std::size_t>(pos) + len;
    if (!ensure((end > m_length ? end : m_length) + 1))
        return -1;
    std::memmove(m_text + pos, text, len);
    if (end > m_length) {
        m_length = end;
        m_text[m_length] = 0;
    }
    return static_cast<long>(m_length);
}

long UStringBuilder::Trim(long pos, long end)
{
    if (pos < 0 || pos > end || static_cast<std::size_t>(end) >= m_length)
        return 0;
    // Both ends are inclusive, and the count takes in the terminator. Trimming 1 to 2 from
    // "abcdef" moves 6 - 2 = 4 bytes, "def" and the zero, giving "adef".
    std::memmove(m_text + pos, m_text + end + 1, m_length - static_cast<std::size_t>(end));
    m_length -= static_cast<std::size_t>(end - pos + 1);
    return static_cast<long>(m_length);
}

long UStringBuilder::TrimRight(char ch)
{
    if (m_length > 0 && m_text[m_length - 1] == ch)
        m_text[--m_length] = 0;
    return static_cast<long>(m_length);
}

void UStringBuilder::StringLower()
{
    // Only ASCII capitals change, so the bytes of multibyte UTF-8 characters stay intact.
    for (std::size_t i = 0; i < m_length; ++i)
        if (m_text[i] >= 'A' && m_text[i] <= 'Z')
            m_text[i] = static_cast<char>(m_text[i] - 'A' + 'a');
}

char UStringBuilder::operator[](long i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_length)
        return 0;
    return m_text[i];
}

bool UStringBuilder::operator==(const char* text) const
{
    if (!text)
        return false;
    return std::strlen(text) == m_length && std::memcmp(c_str(), text, m_length) == 0;
}

bool UStringBuilder::operator==(const UStringBuilder& other) const
{
    return m_length == other.m_length && std::memcmp(c_str(), other.c_str(), m_length) == 0;
}

void UStringBuilder::ClearString()
{
    Free();
}

void UStringBuilder::Free()
{
    std::free(m_text);
    // Resetting all three fields lets the object be filled again, and makes a second Free
    // harmless.
    m_text = nullptr;
    m_capacity = 0;
    m_length = 0;
}

} // namespace ziplib
