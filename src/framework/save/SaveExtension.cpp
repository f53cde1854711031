#include "framework/save/SaveExtension.h"

#include "engine/prefs/Base64.h"

namespace Corvel {

namespace {

// Far deeper than any record the game writes, far shallower than the decoder's stack allows.
constexpr std::size_t kDeepestRecord = 64;
// Far larger than any record the game writes.
constexpr std::size_t kLargestText = 16u << 20;

// Walks the CBOR items without recursion and refuses what would make the recursive decoder
// overflow its stack or reserve memory for lengths the bytes cannot hold.
const char* CheckCborShape(const std::vector<std::uint8_t>& bytes) {
    constexpr std::uint64_t kOpenEnded = ~std::uint64_t{0};
    std::vector<std::uint64_t> open;  // items still owed by each open array, map or chunked text
    std::size_t at = 0;
    const std::size_t size = bytes.size();
    while (at < size) {
        const std::uint8_t head = bytes[at++];
        const int major = head >> 5;
        const int info = head & 0x1f;
        std::uint64_t arg = static_cast<std::uint64_t>(info);
        if (info >= 24 && info <= 27) {
            const std::size_t width = std::size_t{1} << (info - 24);
            if (size - at < width) return "a CBOR item runs past the end";
            arg = 0;
            for (std::size_t i = 0; i < width; ++i)
                arg = (arg << 8) | bytes[at++];
        } else if (info >= 28 && info <= 30) {
            return "a CBOR item has a reserved length";
        }
        const bool openEnded = info == 31;
        const std::uint64_t left = size - at;
        bool opensContainer = false;
        std::uint64_t owed = 0;
        if (major == 7 && openEnded) {  // a break closes the open-ended container on top
            if (open.empty() || open.back() != kOpenEnded) return "a CBOR break closes nothing";
            open.pop_back();
        } else if (major == 2 || major == 3) {
            if (openEnded) {
                opensContainer = true;
                owed = kOpenEnded;
            } else if (arg > left) {
                return "a CBOR text is longer than the record";
            } else {
                at += static_cast<std::size_t>(arg);
            }
        } else if (major == 4 || major == 5) {
            const std::uint64_t items = major == 5 && !openEnded ? arg * 2 : arg;
            if (!openEnded && (arg > left || items > left))
                return "a CBOR array or map is longer than the record";
            opensContainer = openEnded || items > 0;
            owed = openEnded ? kOpenEnded : items;
        } else if (major == 6) {
            continue;  // a tag belongs to the item after it
        } else if (openEnded && major != 7) {
            return "a CBOR number has no length";
        }
        if (!opensContainer) {
            // One item done (a closed container counts as one): it settles one owed by each
            // container it completes.
            while (!open.empty() && open.back() != kOpenEnded && --open.back() == 0)
                open.pop_back();
        }
        if (opensContainer) {
            if (open.size() >= kDeepestRecord) return "the record is nested too deeply";
            open.push_back(owed);
        }
        if (open.empty()) break;  // the record is whole
    }
    return nullptr;
}

}  // namespace

std::string SaveExtension::Encode(const engine::Json& graph) {
    return EncodeBytes(engine::Json::to_cbor(graph));
}

std::string SaveExtension::EncodeBytes(const std::vector<std::uint8_t>& cbor) {
    return engine::Base64::Encode(cbor);
}

engine::Json SaveExtension::Decode(const std::string& text) {
    if (text.size() > kLargestText) throw SaveDecodeError("saved text is far too long");
    const auto bytes = engine::Base64::Decode(text);
    if (!bytes) throw SaveDecodeError("saved text is not Base64");
    if (const char* fault = CheckCborShape(*bytes)) throw SaveDecodeError(fault);
    engine::Json graph = engine::Json::from_cbor(*bytes, true, false);
    if (graph.is_discarded()) throw SaveDecodeError("saved bytes are not a CBOR record");
    if (!graph.is_object()) throw SaveDecodeError("saved record is not an object");
    return graph;
}

}  // namespace Corvel
