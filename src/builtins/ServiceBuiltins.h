// The services this platform does not provide (achievements and
// leaderboards, cloud saves, advertising, clickable areas, ratings, a social
// network, analytics, phone tiles, console platforms): built-ins that check
// their arguments and give fixed answers, so that a game written for
// several platforms runs unchanged. Achievement posts are still queued and
// kept in "playerachievementcache.dat" in the save area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The platform registrar's service rows, block by block in its order:
// 0 the achievement cache (before any row), 1 achievements and cloud,
// 2 advertising, clickables and ratings, 3 the older achievement names,
// 4 the social network, 5 analytics and phone tiles, 6 the console stubs.
void ServiceBuiltins_RegisterBlock(int32_t block);

struct AchievementPost {
    int32_t type;
    std::string name;
    int32_t value;
};
void Achievement_LoadCache();
void Achievement_Append(int32_t type, const char* name, int32_t value);
void Achievement_Service();
void Achievement_WriteCache();
const std::vector<AchievementPost>& Achievement_Pending();
void Achievement_Reset();
