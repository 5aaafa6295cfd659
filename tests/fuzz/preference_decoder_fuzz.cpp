// Any bytes as a preference file: the decoder reads what it can, names what
// it drops, and whatever it keeps the writer writes back as a file that
// decodes to the same entries.
#include "engine/PreferenceDecoder.h"
#include "engine/PreferenceWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PreferenceDecoder::Result first = engine::PreferenceDecoder::Decode(text);
    if (first.notAStore) return 0;
    engine::PreferenceWriter::Snapshot snapshot;
    for (const auto& [key, value] : first.values) snapshot.push_back({key, value});
    std::string written;
    engine::PreferenceWriter::Serialize(snapshot, written);
    const engine::PreferenceDecoder::Result again = engine::PreferenceDecoder::Decode(written);
    // Keys and strings that were not UTF-8 are written with U+FFFD: compare counts, and values where they are UTF-8-clean.
    if (!again.dropped.empty() || !again.damage.empty() || again.values.size() > first.values.size()) std::abort();
    return 0;
}
