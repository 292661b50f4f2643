#include "files/FileDialogs.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/FileChooser.h"

FileDialogProvider g_FileDialogProvider = Platform_ShowFileChooser;

namespace {
char s_NameBuffer[FILE_DIALOG_NAME_SIZE];

std::vector<std::pair<std::string, std::string>> SplitFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter) return pairs;
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = filter; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(*p);
        }
    }
    parts.push_back(cur);
    for (size_t i = 0; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string());
    return pairs;
}

const char* ShowDialog(bool save, const char* filter, const char* defaultName, const char* directory,
                       const char* title) {
    std::memset(s_NameBuffer, 0, sizeof s_NameBuffer);
    if (defaultName) {
        std::strncpy(s_NameBuffer, defaultName, sizeof s_NameBuffer - 1);
    }
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);

    FileDialogRequest request{};
    request.save = save;
    request.filter = filter;
    request.filters = SplitFilter(save || filter ? filter : "");
    request.defaultName = s_NameBuffer;
    request.directory = directory;
    request.title = title;
    std::string ext = save ? Dialog_DefaultExtension(filter) : std::string();
    request.defaultExtension = ext.empty() ? nullptr : ext.c_str();

    std::string chosen;
    bool ok = g_FileDialogProvider && g_FileDialogProvider(request, &chosen);
    if (!ec) std::filesystem::current_path(cwd, ec);
    // A chosen path that does not fit the name buffer is refused rather than
    // cut, since a cut path names another file.
    if (!ok || chosen.empty() || chosen.size() >= sizeof s_NameBuffer) return nullptr;
    std::memcpy(s_NameBuffer, chosen.c_str(), chosen.size() + 1);
    return s_NameBuffer;
}
}  // namespace

std::string Dialog_DefaultExtension(const char* filter) {
    if (!filter) return {};
    const char* bar = std::strchr(filter, '|');
    if (!bar) return {};
    const char* dot = std::strchr(bar + 1, '.');
    if (!dot) return {};
    const char* end = std::strchr(dot + 1, '|');
    return end ? std::string(dot + 1, end) : std::string(dot + 1);
}

const char* Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* directory,
                                   const char* title) {
    return ShowDialog(false, filter, defaultName, directory, title);
}

const char* Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* directory,
                                   const char* title) {
    return ShowDialog(true, filter, defaultName, directory, title);
}
