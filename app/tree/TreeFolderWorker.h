// The slow part of the navigation tree's folder commands, run on the worker thread of the
// progress window: the catalog's rename of a folder (120), a folder to the Trash (130), a
// folder copied into another (230, optionally replacing one of the same name) and a folder
// duplicated in place (250). It touches only the file system and the catalog, never the tree.
// 230 with the move flag moves the folder instead of copying it.
//
// A replace never deletes first: the copy (or the moved folder) is put under a temporary name
// beside the folder it replaces, the replaced folder goes to the Trash, and only then does the
// new one take its name.
#pragma once

#include <QVariantMap>

class CORVEXHelper;

class TreeFolderWorker {
public:
    TreeFolderWorker() = delete;

    static constexpr int kTagNewFolder = 100;
    static constexpr int kTagRename = 120;
    static constexpr int kTagDelete = 130;
    static constexpr int kTagCopy = 220;
    static constexpr int kTagPaste = 230;
    static constexpr int kTagDuplicate = 250;

    static constexpr const char* kArgMenuItemTag = "messageWindowWorkerArgumentDicKeyMenuItemTag";
    static constexpr const char* kArgSrcPath = "messageWindowWorkerArgumentDicKeySrcPath";
    static constexpr const char* kArgDstPath = "messageWindowWorkerArgumentDicKeyDstPath";
    static constexpr const char* kArgFolderName = "messageWindowWorkerArgumentDicKeyFolderName";
    static constexpr const char* kArgOldFolderName = "messageWindowWorkerArgumentDicKeyOldFolderName";
    static constexpr const char* kArgNewFolderName = "messageWindowWorkerArgumentDicKeyNewFolderName";
    static constexpr const char* kArgDestroyDirectory = "messageWindowWorkerArgumentDicKeyDestroyDirectory";
    static constexpr const char* kArgMove = "messageWindowWorkerArgumentDicKeyMove";

    static constexpr const char* kResultRetVal = "messageWindowContollerResultObjectDicKeyRetVal";
    static constexpr const char* kResultErrno = "messageWindowContollerResultObjectDicKeyErrno";
    static constexpr const char* kResultDBErrno = "messageWindowContollerResultObjectDicKeyDBErrno";

    // The result dictionary of one operation.
    static QVariantMap doWork(const QVariantMap& arguments, CORVEXHelper* helper);

    static QVariantMap result(bool ok, int err, quint32 dbErr);
};
