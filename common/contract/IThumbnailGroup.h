// Groups that an add-on shows as nodes of the navigation tree (events, persons), by group type
// and group id.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QVariantList>

// The group id names no group, the group type is not one of the add-on's, the user declined
// deleting a group.
inline constexpr StatusCode kStatusGroupNotFound = 0x80090001;
inline constexpr StatusCode kStatusGroupTypeUnsupported = 0x80090002;
inline constexpr StatusCode kStatusGroupDeleteDeclined = 0x80090006;

class IThumbnailGroup {
public:
    virtual ~IThumbnailGroup() = default;
    virtual StatusCode deleteThumbnailGroup(const QString& groupType, const QString& groupId) = 0;
    virtual StatusCode renameThumbnailGroup(const QString& groupType, const QString& groupId, const QString& groupName,
                                            QString* resultName) = 0;
    // Group dictionaries {"Type", "Identifier", "Name", "Image", "ImageMouseOver", ...}.
    virtual StatusCode enumThumbnailGroups(QVariantList* groups) = 0;
    virtual StatusCode addThumbnails(const QString& groupType, const QString& groupId, const QVariantList& objects) = 0;
    virtual StatusCode moveThumbnails(const QString& srcGroupType, const QString& srcGroupId,
                                      const QString& dstGroupType, const QString& dstGroupId,
                                      const QVariantList& objects, bool isDelete) = 0;
    virtual StatusCode moveThumbnailGroup(const QString& srcGroupType, const QString& srcGroupId,
                                          const QString& dstGroupType, const QString& dstGroupId, bool isDelete) = 0;
    virtual bool canAssistRename(const QString& groupType, const QString& groupId) = 0;
    // Spelled so in the contract.
    virtual StatusCode createThumbnaimlGroup(const QString& groupType, const QString& groupName) = 0;
    virtual StatusCode copyThumbnails(const QString& srcGroupType, const QString& srcGroupId,
                                      const QString& dstGroupType, const QString& dstGroupId,
                                      const QVariantList& objects) = 0;
};
