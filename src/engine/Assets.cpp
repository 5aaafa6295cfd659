/*
 * Finds assets by name, first among the bytes a host gave and then below a folder. Read and List
 * consult both places, so a host can supply some names as bytes and leave the rest to files. The
 * folder is settled at construction until SetFolder replaces it, and Read opens the file anew on
 * each call.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

Assets::Assets() : folder_(DefaultFolder()) {}

std::string Assets::DefaultFolder() {
    if (const char* env = std::getenv("SWISH_ASSETS"); env && *env) return env;
#ifdef SWISH_ASSET_DIR
    return SWISH_ASSET_DIR;
#else
    return "assets";
#endif
}

bool Assets::Read(std::string_view name, Bytes& out, std::string& where) const {
    out.clear();
    if (bytes_) {
        if (auto it = bytes_->find(name); it != bytes_->end()) {
            out = it->second;
            where = "host:" + std::string(name);
            return true;
        }
    }
    where = (fs::path(folder_) / fs::path(std::string(name))).string();
    // Opening at the end lets tellg give the size, so the buffer is sized once before the read.
    std::ifstream in(where, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

std::vector<std::string> Assets::List(std::string_view folder) const {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    if (bytes_)
        for (const auto& [name, bytes] : *bytes_)
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.find('/', prefix.size()) == std::string::npos)
                names.push_back(name);
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder_) / prefix, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(prefix + it->path().filename().string());
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring repeats, so the sort must come first; a name in both places
    // is listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace engine
