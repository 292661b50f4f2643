// The event and result records the Steam client library hands to the
// callback objects, with their ids and sizes. Only the fields the glue reads
// are named; the rest is padding that keeps the library's layout (natural
// alignment).
#pragma once

#include <cstddef>
#include <cstdint>

struct GameOverlayActivated_t {
    static constexpr int32_t ID = 331, SIZE = 1;
    uint8_t active;
};
struct ScreenshotRequested_t {
    static constexpr int32_t ID = 2302, SIZE = 1;
    uint8_t unused;
};
struct RemoteStorageFileShareResult_t {
    static constexpr int32_t ID = 1307, SIZE = 280;
    int32_t result;
    uint64_t fileHandle;
    char fileName[260];
};
struct RemoteStoragePublishFileResult_t {
    static constexpr int32_t ID = 1309, SIZE = 24;
    int32_t result;
    uint64_t publishedFileId;
    uint8_t legalAgreementRequired;
};
struct LeaderboardFindResult_t {
    static constexpr int32_t ID = 1104, SIZE = 16;
    uint64_t board;
    uint8_t found;
};
struct LeaderboardScoresDownloaded_t {
    static constexpr int32_t ID = 1105, SIZE = 24;
    uint64_t board;
    uint64_t entries;
    int32_t entryCount;
};
struct LeaderboardScoreUploaded_t {
    static constexpr int32_t ID = 1106, SIZE = 32;
    uint8_t success;
    uint64_t board;
    int32_t score;
    uint8_t scoreChanged;
    int32_t globalRankNew;
    int32_t globalRankPrevious;
};
// One downloaded leaderboard entry.
struct LeaderboardEntry_t {  // 32 bytes
    uint64_t user;
    int32_t globalRank;
    int32_t score;
    int32_t details;
    uint64_t ugc;
};
struct UserStatsReceived_t {
    static constexpr int32_t ID = 1101, SIZE = 24;
    uint64_t gameId;
    int32_t result;
    uint64_t user;
};
struct UserStatsStored_t {
    static constexpr int32_t ID = 1102, SIZE = 16;
    uint64_t gameId;
    int32_t result;
};
struct UserAchievementStored_t {
    static constexpr int32_t ID = 1103, SIZE = 152;
    uint64_t gameId;
    uint8_t groupAchievement;
    char achievementName[128];
    uint32_t currentProgress;
    uint32_t maxProgress;
};
struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int32_t ID = 1321, SIZE = 16;
    uint64_t publishedFileId;
    uint32_t appId;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int32_t ID = 1322, SIZE = 16;
    uint64_t publishedFileId;
    uint32_t appId;
};
struct ItemInstalled_t {
    static constexpr int32_t ID = 3405, SIZE = 16;
    uint32_t appId;
    uint64_t publishedFileId;
};
struct RemoteStorageDownloadUGCResult_t {
    static constexpr int32_t ID = 1317, SIZE = 296;
    int32_t result;
    uint64_t fileHandle;
    uint32_t appId;
    int32_t sizeInBytes;
    char fileName[260];
    uint64_t owner;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int32_t ID = 1313, SIZE = 16;
    int32_t result;
    uint64_t publishedFileId;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int32_t ID = 1315, SIZE = 16;
    int32_t result;
    uint64_t publishedFileId;
};
struct CreateItemResult_t {
    static constexpr int32_t ID = 3403, SIZE = 24;
    int32_t result;
    uint64_t publishedFileId;
    uint8_t legalAgreementRequired;
};
struct SubmitItemUpdateResult_t {
    static constexpr int32_t ID = 3404, SIZE = 8;
    int32_t result;
    uint8_t legalAgreementRequired;
};
struct SteamUGCQueryCompleted_t {
    static constexpr int32_t ID = 3401, SIZE = 24;
    uint64_t query;
    int32_t result;
    uint32_t resultsReturned;
    uint32_t totalMatching;
    uint8_t cachedData;
};
// One workshop item's details (9776 bytes).
struct SteamUGCDetails_t {
    uint64_t publishedFileId;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppId;
    uint32_t consumerAppId;
    char title[129];
    char description[8000];
    uint64_t owner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    uint8_t banned;
    uint8_t acceptedForUse;
    uint8_t tagsTruncated;
    char tags[1025];
    uint64_t file;
    uint64_t previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};
struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int32_t ID = 3402, SIZE = 9784;
    SteamUGCDetails_t details;
    uint8_t cachedData;
};

static_assert(sizeof(RemoteStorageFileShareResult_t) == 280);
static_assert(sizeof(RemoteStoragePublishFileResult_t) == 24);
static_assert(sizeof(LeaderboardFindResult_t) == 16 && sizeof(LeaderboardScoresDownloaded_t) == 24);
static_assert(sizeof(LeaderboardScoreUploaded_t) == 32 && sizeof(LeaderboardEntry_t) == 32);
static_assert(sizeof(UserStatsReceived_t) == 24 && sizeof(UserStatsStored_t) == 16);
static_assert(sizeof(UserAchievementStored_t) == 152);
static_assert(sizeof(ItemInstalled_t) == 16 && sizeof(RemoteStoragePublishedFileSubscribed_t) == 16);
static_assert(sizeof(RemoteStorageDownloadUGCResult_t) == 296);
static_assert(sizeof(CreateItemResult_t) == 24 && sizeof(SubmitItemUpdateResult_t) == 8);
static_assert(sizeof(SteamUGCQueryCompleted_t) == 24);
static_assert(sizeof(SteamUGCDetails_t) == 9776 && sizeof(SteamUGCRequestUGCDetailsResult_t) == 9784);
static_assert(offsetof(SteamUGCDetails_t, owner) == 8160 && offsetof(SteamUGCDetails_t, tags) == 8187);
static_assert(offsetof(SteamUGCDetails_t, file) == 9216 && offsetof(SteamUGCDetails_t, url) == 9500);
static_assert(offsetof(SteamUGCDetails_t, numChildren) == 9768);
