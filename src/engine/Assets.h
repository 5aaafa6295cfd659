#pragma once
// The game's assets by name, a path below the asset folder ("strings/ja.json",
// "fonts/Game.ttf"), and the font file a host names. A host gives them as
// bytes by name (an Android app's packaged assets are not files) or as a
// folder; a name its bytes lack is looked up in the folder. Without a folder
// from the host: $SWISH_ASSETS when set, else the folder the build names.
// Read while the scene and the renderer are made, before the first frame;
// main thread. The bytes are shared, never copied, and never change once given.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
public:
    using Bytes = std::vector<unsigned char>;
    using ByName = std::map<std::string, Bytes, std::less<>>;

    Assets();

    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }
    void SetBytes(std::shared_ptr<const ByName> bytes) { bytes_ = std::move(bytes); }
    // A font file for texts when the system's font lookup finds none.
    void SetFontFile(std::string path) { fontFile_ = std::move(path); }
    const std::string& fontFile() const { return fontFile_; }

    // The whole asset into `out`; `where` names what was read ("host:NAME"
    // or the file's path), or where it was looked for when false.
    bool Read(std::string_view name, Bytes& out, std::string& where) const;
    // The names below `folder` ("fonts"), from the bytes and the folder
    // alike, sorted, each once. The folder's own folders are not entered.
    std::vector<std::string> List(std::string_view folder) const;

    // $SWISH_ASSETS when set, else the build's assets/ folder.
    static std::string DefaultFolder();

private:
    std::string folder_;
    std::shared_ptr<const ByName> bytes_;
    std::string fontFile_;
};

}  // namespace engine
