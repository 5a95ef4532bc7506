// Detail information of files and faces over a real catalog.
#include "ManagerFixture.h"

#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "catalog/objects/CorvexTemplateObjectInfo.h"

using namespace corvexobjtest;

namespace {

// Adds one file of kind 1 and hands back the same object, which carries its key from then on. The
// check is an EXPECT because gtest's ASSERT macros need a function that returns void.
std::shared_ptr<CorvexFileObject> addFile(const QString& name, int fileType)
{
    auto f = newFile(name, fileType);
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({f}, 1), kCorvexUtilSuccess);
    return f;
}

} // namespace

// The files are added one by one to a fresh catalog, so they get keys 1 to 6 in the order of the
// calls, and later steps rely on that. The second argument of addFile picks the detail class: 1
// image, 2 movie, 4 pdf, 5 template, while 3 has none.
TEST_F(ManagerFixture, LoadingFillsBothHoldersByFileKind)
{
    auto image = addFile(QStringLiteral("a.jpg"), 1);
    auto movie = addFile(QStringLiteral("b.mov"), 2);
    auto pdf = addFile(QStringLiteral("c.pdf"), 4);
    auto tmpl = addFile(QStringLiteral("d.tpl"), 5);
    auto other = addFile(QStringLiteral("e.xyz"), 3);
    auto bare = addFile(QStringLiteral("f.jpg"), 1); // no detail rows at all

    CorvexObjectList infos, details;
    for (const auto& f : {image, movie, pdf, tmpl, other}) {
        auto info = f->createFileObjectInfo();
        info->setPixelWidth(qlonglong(640));
        info->setKeyword(f->fileName());
        // The list mixes an integer and a string on purpose: the comparison after the reload needs
        // both the element types and their order to survive storage.
        info->setAttributeTypes(QVariantList{QVariant(qlonglong(1)), QStringLiteral("x")});
        infos.push_back(info);
    }
    // createDetailInfoCorvexObject returns a general pointer whose real class follows the file
    // type, so a cast is needed to reach the setters of that class. A wrong class would give null
    // here and crash on the next line.
    auto imageInfo = std::dynamic_pointer_cast<CorvexImageObjectInfo>(image->createDetailInfoCorvexObject());
    imageInfo->setSensingData(QByteArray(1024, '\x01'));
    auto movieInfo = std::dynamic_pointer_cast<CorvexMovieObjectInfo>(movie->createDetailInfoCorvexObject());
    movieInfo->setPlayTime(12.5);
    auto pdfInfo = std::dynamic_pointer_cast<CorvexPdfObjectInfo>(pdf->createDetailInfoCorvexObject());
    pdfInfo->setPageCount(3);
    pdfInfo->setPasswordType(1);
    auto tmplInfo = std::dynamic_pointer_cast<CorvexTemplateObjectInfo>(tmpl->createDetailInfoCorvexObject());
    tmplInfo->setCustomData(QByteArray("<xml/>"));
    // A null result is the normal answer for a file type without a detail class, so callers have
    // to test the pointer before they add it.
    EXPECT_EQ(other->createDetailInfoCorvexObject(), nullptr);
    // The common information of five files goes in as one batch of kind 6. The specific rows
    // follow in a call per kind, 7 to 10, since a call takes a single kind for its whole list.
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(infos, 6), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({imageInfo}, 7), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({movieInfo}, 8), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({pdfInfo}, 9), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({tmplInfo}, 10), kCorvexUtilSuccess);

    // Reopening replaces the cached files with new objects, so the values checked below can come
    // only from the stored rows and not from the objects filled above.
    reopen();
    CorvexObjectList files;
    // Files are collected by key, so index i holds key i + 1: files[0] is a.jpg with key 1 and
    // files[5] is f.jpg with key 6.
    for (qint64 key = 1; key <= 6; ++key)
        files.push_back(cached(1, key));
    // Something held before a load is replaced, also by none.
    auto bareCached = std::dynamic_pointer_cast<CorvexFileObject>(files[5]);
    // This file has no stored information, so the object placed here must be gone after the load.
    // A load that merely skipped files without rows would leave it in place and fail the check
    // further down.
    bareCached->setFileObjectInfo(std::make_shared<CorvexFileObjectInfo>());
    // The 1 names the kind of the owners in the list, not the kind of the details. This one call
    // looks up both the common row and the row that fits each file's type.
    ASSERT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects(files, 1), kCorvexUtilSuccess);

    auto fileAt = [&](std::size_t i) { return std::dynamic_pointer_cast<CorvexFileObject>(files[i]); };
    // Stops at index 4, because the file at index 5 was given no information and is checked on its
    // own below.
    for (std::size_t i = 0; i < 5; ++i) {
        auto info = fileAt(i)->fileObjectInfo();
        // An ASSERT, so that a missing object ends the test here instead of being dereferenced by
        // the next checks; the index is printed to tell which file failed.
        ASSERT_NE(info, nullptr) << i;
        EXPECT_EQ(info->keyword(), fileAt(i)->fileName());
        EXPECT_EQ(info->pixelWidth().toInt(), 640);
        EXPECT_EQ(info->attributeTypes().toList(), (QVariantList{QVariant(qlonglong(1)), QStringLiteral("x")}));
        // A loaded information object leads back to the very file object that holds it, compared
        // as a pointer.
        EXPECT_EQ(info->parentCorvexObject(), fileAt(i));
    }
    EXPECT_EQ(std::dynamic_pointer_cast<CorvexImageObjectInfo>(fileAt(0)->fileDetailInfoObject())->sensingData().toByteArray(),
              QByteArray(1024, '\x01'));
    EXPECT_EQ(std::dynamic_pointer_cast<CorvexMovieObjectInfo>(fileAt(1)->fileDetailInfoObject())->playTime().toDouble(), 12.5);
    EXPECT_EQ(std::dynamic_pointer_cast<CorvexPdfObjectInfo>(fileAt(2)->fileDetailInfoObject())->pageCount().toInt(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<CorvexTemplateObjectInfo>(fileAt(3)->fileDetailInfoObject())->customData().toByteArray(),
              QByteArray("<xml/>"));
    EXPECT_EQ(fileAt(4)->fileDetailInfoObject(), nullptr); // type 3 has no detail kind
    EXPECT_EQ(bareCached->fileObjectInfo(), nullptr);
    EXPECT_EQ(bareCached->fileDetailInfoObject(), nullptr);

    // Release works on the same list and owner kind as the load and empties both holders of a
    // file, the common one and the specific one.
    ASSERT_EQ(CorvexUtilManager::releaseDetailInfoOnAdvancedCorvexObjects(files, 1), kCorvexUtilSuccess);
    EXPECT_EQ(fileAt(0)->fileObjectInfo(), nullptr);
    EXPECT_EQ(fileAt(0)->fileDetailInfoObject(), nullptr);
}

// The kind is checked even when the list is empty: kind 1 with nothing to do succeeds, while 2 and
// 5 fail although there is no object to work on.
TEST_F(ManagerFixture, LoadAndReleaseRefuseOtherTypes)
{
    EXPECT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({}, 1), kCorvexUtilSuccess);
    EXPECT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({}, 2), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::releaseDetailInfoOnAdvancedCorvexObjects({}, 5), kCorvexUtilFailure);
    auto cancel = CorvexUtilManager::createICorvexCancel();
    cancel->cancel();
    auto file = addFile(QStringLiteral("a.jpg"), 1);
    // The cancel object was set before the call, so the call ends with the cancelled code. It is
    // passed as a raw pointer, and the local shared pointer keeps it alive meanwhile.
    EXPECT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({file}, 1, cancel.get()), kCorvexUtilCancelled);
}

// Information made from a file is stored under that file's own key, so two objects made from the
// same file compete for one row. This is what lets an add recognise a row as stored already.
TEST_F(ManagerFixture, AddingDetailRowsSkipsThoseStoredAlready)
{
    auto a = addFile(QStringLiteral("a.jpg"), 1);
    auto b = addFile(QStringLiteral("b.jpg"), 1);
    auto infoA = a->createFileObjectInfo();
    infoA->setComment(QStringLiteral("first"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({infoA}, 6), kCorvexUtilSuccess);
    auto againA = a->createFileObjectInfo();
    againA->setComment(QStringLiteral("second"));
    auto infoB = b->createFileObjectInfo();
    // One row exists and one is new. The call reports skipped for the batch as a whole, yet the
    // new row is written: key 1 keeps "first" and key 2 appears.
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({againA, infoB}, 6), kCorvexUtilSkipped);
    EXPECT_EQ(stored(6, 1)->dbEntity()->value(corvex::CommonExtTableEntity::kComment).toString(), QStringLiteral("first"));
    EXPECT_NE(stored(6, 2), nullptr);
    EXPECT_EQ(a->fileObjectInfo(), nullptr); // added, not held

    // Written back through the update.
    infoA->setComment(QStringLiteral("edited"));
    // The same row that an add would skip is overwritten by an update, so changing stored
    // information needs this call or the combined one tested next.
    ASSERT_EQ(CorvexUtilManager::updateCorvexObjects({infoA}, 6), kCorvexUtilSuccess);
    EXPECT_EQ(stored(6, 1)->dbEntity()->value(corvex::CommonExtTableEntity::kComment).toString(), QStringLiteral("edited"));
}

// Unlike the plain add, the combined call answers success for a mixed batch: the row under key 1
// changes from "first" to "second", and key 2 is created with "new".
TEST_F(ManagerFixture, AddOrUpdateRewritesStoredDetailRowsAndAddsTheRest)
{
    auto a = addFile(QStringLiteral("a.jpg"), 1);
    auto b = addFile(QStringLiteral("b.jpg"), 1);
    auto infoA = a->createFileObjectInfo();
    infoA->setComment(QStringLiteral("first"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({infoA}, 6), kCorvexUtilSuccess);
    auto againA = a->createFileObjectInfo();
    againA->setComment(QStringLiteral("second"));
    auto infoB = b->createFileObjectInfo();
    infoB->setComment(QStringLiteral("new"));
    ASSERT_EQ(CorvexUtilManager::addOrUpdateDetailInfoCorvexObjects({againA, infoB}, 6), kCorvexUtilSuccess);
    // Gives the word "none" for an absent row, so a missing row shows up as a failed comparison
    // and not as a null dereference.
    const auto comment = [](qint64 key) {
        const auto row = stored(6, key);
        return row ? row->dbEntity()->value(corvex::CommonExtTableEntity::kComment).toString() : QStringLiteral("none");
    };
    EXPECT_EQ(comment(1), QStringLiteral("second"));
    EXPECT_EQ(comment(2), QStringLiteral("new"));
    EXPECT_EQ(CorvexUtilManager::addOrUpdateDetailInfoCorvexObjects({a}, 1), kCorvexUtilFailure); // a main kind
}

// Covers three removals: a detail row by itself, a file together with its details, and a file
// alone. The last argument of removeCorvexObjects decides between the latter two and is off when
// left out.
TEST_F(ManagerFixture, RemovingDetailRowsEmptiesTheHolders)
{
    auto image = addFile(QStringLiteral("a.jpg"), 1);
    auto imageInfo = image->createDetailInfoCorvexObject();
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({imageInfo}, 7), kCorvexUtilSuccess);
    // Adding a row does not place it in the file's holder, so a load has to come first; otherwise
    // there would be nothing for the removal to empty.
    ASSERT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({image}, 1), kCorvexUtilSuccess);
    ASSERT_NE(image->fileDetailInfoObject(), nullptr);
    // The object removed is the one the file holds. The argument list keeps its own pointer to it,
    // so it stays alive while the file lets go of it.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({image->fileDetailInfoObject()}, 7), kCorvexUtilSuccess);
    EXPECT_EQ(image->fileDetailInfoObject(), nullptr);
    EXPECT_EQ(stored(7, 1), nullptr);

    // A movie removed with its detail scope takes its information and movie rows along.
    auto movie = addFile(QStringLiteral("b.mov"), 2);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({movie->createFileObjectInfo()}, 6), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({movie->createDetailInfoCorvexObject()}, 8), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({movie}, 1), kCorvexUtilSuccess);
    // The movie has key 2, as the image still occupies key 1. With the flag set, the rows under
    // key 2 of kinds 6, 8 and 1 go in one call, and both holders of the object in memory are
    // emptied.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({movie}, 1, true), kCorvexUtilSuccess);
    EXPECT_EQ(stored(6, 2), nullptr);
    EXPECT_EQ(stored(8, 2), nullptr);
    EXPECT_EQ(stored(1, 2), nullptr);
    EXPECT_EQ(movie->fileObjectInfo(), nullptr);
    EXPECT_EQ(movie->fileDetailInfoObject(), nullptr);

    // Without the detail scope the detail rows stay.
    auto pdf = addFile(QStringLiteral("c.pdf"), 4);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({pdf->createDetailInfoCorvexObject()}, 9), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({pdf}, 1), kCorvexUtilSuccess);
    // The key is taken from the object because the movie's freed key 2 was the largest and is
    // given out again, so the pdf does not get 3 as the order of creation might suggest.
    EXPECT_NE(stored(9, pdf->fileId().toLongLong()), nullptr);
}

// Faces are kind 3 and their information is kind 12, stored under the face's key. Only the first
// of the two faces gets a row, so the second shows that a load leaves a face without one empty.
TEST_F(ManagerFixture, FaceInformationLoadsAndGoesWithTheFace)
{
    auto faces = makeMany<CorvexFaceObject>(2);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(faces), 3), kCorvexUtilSuccess);
    auto info = faces[0]->createFaceObjectInfo();
    info->setFaceThumbnailFilePath(QStringLiteral("/data/Fthumb/1.jpcache"));
    info->setFaceSensingData(QByteArray("archive"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({info}, 12), kCorvexUtilSuccess);

    ASSERT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects(listOf(faces), 3), kCorvexUtilSuccess);
    ASSERT_NE(faces[0]->faceObjectInfo(), nullptr);
    EXPECT_NE(faces[0]->faceObjectInfo(), info); // every load makes new objects
    EXPECT_EQ(faces[0]->faceObjectInfo()->faceThumbnailFilePath().toString(), QStringLiteral("/data/Fthumb/1.jpcache"));
    EXPECT_EQ(faces[0]->faceObjectInfo()->faceSensingData().toByteArray(), QByteArray("archive"));
    EXPECT_EQ(faces[1]->faceObjectInfo(), nullptr);

    // Removing the face with its details clears the holder in memory and deletes both rows under
    // key 1, in kinds 12 and 3.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({faces[0]}, 3, true), kCorvexUtilSuccess);
    EXPECT_EQ(faces[0]->faceObjectInfo(), nullptr);
    EXPECT_EQ(stored(12, 1), nullptr);
    EXPECT_EQ(stored(3, 1), nullptr);
}
