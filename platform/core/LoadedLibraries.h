// Shared objects loaded at their first use rather than with the program. The start loads and
// relocates every library the program links, most of them for work a start never does
// (movies, PDFs, face sensing, the network); a folder that wraps such a library loads it here
// the first time it is asked for, and reports a library that cannot be loaded to its caller
// instead of stopping the program.
#pragma once

#include <QString>

#include <initializer_list>
#include <mutex>
#include <vector>

namespace platform {

class LoadedLibraries {
public:
    // Loads each of `names` as the dynamic loader finds it (the loading library's run path,
    // then the system's folders), each with its own symbols; `what` names them in a problem
    // ("the movie libraries"). Loading stops at the first that fails.
    LoadedLibraries(std::initializer_list<const char*> names, const QString& what);
    LoadedLibraries(const LoadedLibraries&) = delete;
    LoadedLibraries& operator=(const LoadedLibraries&) = delete;

    // False once a library or a symbol asked for is missing.
    bool isComplete() const { return m_problem.isEmpty(); }
    // Why they are not loaded, or why a symbol asked for is missing; empty when all is well.
    const QString& problem() const { return m_problem; }

    // The symbol in the first library that has it (each library's handle also finds the
    // symbols of the libraries it needs); null when none has it or nothing is loaded.
    void* find(const char* symbol) const;
    // Sets `pointer` to the symbol `name`; false, with the problem set, when it is missing.
    template <class Pointer>
    bool resolve(Pointer& pointer, const char* name)
    {
        pointer = reinterpret_cast<Pointer>(find(name));
        if (!pointer && m_problem.isEmpty())
            m_problem = m_what + QStringLiteral(" have no ") + QString::fromLatin1(name);
        return pointer != nullptr;
    }

    // A library of ours that hands out its functions as one table: the table its C entry
    // point `entryPoint` answers, or null with the problem set.
    template <class Table>
    const Table* entryTable(const char* entryPoint)
    {
        const Table* (*entry)() = nullptr;
        if (!isComplete() || !resolve(entry, entryPoint))
            return nullptr;
        return entry();
    }

private:
    std::vector<void*> m_handles;
    QString m_what;
    QString m_problem;
};

// Functions found once, at the first call from any thread, by `fill`: it loads what it needs,
// sets the functions and answers why it could not (empty when it could). Kept as a static of
// the folder that wraps the library.
template <class Functions>
class LoadedFunctions {
public:
    using Fill = QString (*)(Functions& functions);
    explicit LoadedFunctions(Fill fill)
        : m_fill(fill)
    {
    }

    // False, with the reason, when they could not be loaded (and so at every later call).
    bool load(QString* error = nullptr) const
    {
        const QString& why = problem();
        if (!why.isEmpty() && error)
            *error = why;
        return why.isEmpty();
    }
    // The functions; only after load() answered true.
    const Functions& functions() const
    {
        problem();
        return m_functions;
    }
    // Why they could not be loaded; empty when they could.
    const QString& problem() const
    {
        std::call_once(m_once, [this] {
            Functions functions {};
            m_problem = m_fill(functions);
            if (m_problem.isEmpty())
                m_functions = functions;
        });
        return m_problem;
    }

private:
    Fill m_fill;
    mutable std::once_flag m_once;
    mutable Functions m_functions {};
    mutable QString m_problem;
};

} // namespace platform
