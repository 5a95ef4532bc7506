// Where the references inside documents may lead. A scope names the folder that relative
// references resolve against while one step runs (reading a page, measuring a layer) and the
// folders that document content may read from (the project and the theme). Scopes belong to
// the thread that opens them and nest; without one, no file a document names is read.
#pragma once

#include <QString>
#include <QStringList>

class WKXReferenceScope {
public:
    WKXReferenceScope(const QString& baseFolder, const QStringList& allowedFolders);
    ~WKXReferenceScope();
    WKXReferenceScope(const WKXReferenceScope&) = delete;
    WKXReferenceScope& operator=(const WKXReferenceScope&) = delete;

    // The innermost scope of this thread, or none.
    static const WKXReferenceScope* current();

    const QString& baseFolder() const { return m_base; }
    const QStringList& allowedFolders() const { return m_allowed; }

    // The base folder in force: the current scope's, else the process's current folder.
    static QString currentBaseFolder();
    // Whether document content may read the file: it must lie, after its links are
    // resolved, inside one of the allowed folders of the current scope.
    static bool mayRead(const QString& fullPath);

private:
    QString m_base;
    QStringList m_allowed;
    const WKXReferenceScope* m_outer;
};
