// The usage report: once per process, at the end of the first Draw stage, a
// short description of the machine and the game, deflated, in Base64, sent
// as a fire-and-forget GET. Nothing is sent unless the user has set the
// report's address (the environment variable MARROWEN_USAGE_REPORT_ADDRESS,
// for example "https://reports.example.org"), and only for data files whose
// header carries the usage-report fields with a switch word other than 0.
#pragma once

#include <string>

// The address the report goes to; empty (the default): no report.
extern std::string g_UsageReportAddress;

// The report's JSON text as built for this run.
std::string UsageReport_Text();
// Percent-encoding: letters, digits and "-._~" stay, every other byte is
// "%XX" in upper-case hex.
std::string Http_UrlEncode(const std::string& text);
// The whole URL for a report text (the address, "/pingback?data=",
// "&validate=").
std::string UsageReport_Url(const std::string& text);
// Builds and sends the report when the header and the setting ask for it.
void UsageReport_Send();
