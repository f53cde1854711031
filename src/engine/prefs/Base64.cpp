/*
 * Turns bytes into padded Base64 text and back, using lookup tables built at compile time. Encode
 * sends whole groups of three bytes through a table of character pairs and finishes one or two
 * left-over bytes character by character. Decode first strips the padding, then maps characters
 * back to six-bit values and drops the whole result at the first irregularity, so a caller gets
 * all the bytes or nothing.
 */
#include "engine/prefs/Base64.h"

#include <array>
#include <cstring>

namespace engine::Base64 {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;  // the high bit marks it apart from every sextet

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    // Inverts the alphabet: "A" maps to 0, "a" to 26, "+" to 62. Entries not reached here, "="
    // among them, keep kInvalid.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

// The two characters of every twelve bits: a save is some tens of kilobytes, encoded on the
// frame that asks for it, and half the look-ups halve the time.
constexpr std::array<std::array<char, 2>, 4096> MakePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    // The upper six bits pick the first character, the lower six the second: index 0x4D6 splits
    // into 19 and 22, giving "TW".
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kAlphabet[i >> 6], kAlphabet[i & 0x3F]};
    return table;
}

constexpr std::array<std::array<char, 2>, 4096> kPairTable = MakePairTable();

std::uint8_t SextetOf(char c) {
    // char may be signed, so without the cast a byte above 127 would become a negative index.
    return kDecodeTable[static_cast<unsigned char>(c)];
}

// Stops at two, so a third "=" stays in the data and fails there as a character outside the
// alphabet.
std::size_t PaddingOf(std::string_view text) {
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    return padding;
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    // Rounds up to whole groups: 4 bytes give 8 characters, none give an empty text. Prefilling
    // with "=" means the tail below writes data characters only.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, out += 4) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        std::memcpy(out, kPairTable[group >> 12].data(), 2);
        std::memcpy(out + 2, kPairTable[group & 0xFFF].data(), 2);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return text;
    // Missing bytes count as zero, which leaves the cut-off bits zero as Decode demands. The
    // single byte 0x4D becomes 19 and 16, so "TQ==".
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out[0] = kAlphabet[(group >> 18) & 0x3F];
    out[1] = kAlphabet[(group >> 12) & 0x3F];
    if (rest == 2) out[2] = kAlphabet[(group >> 6) & 0x3F];
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    // An empty text passes and decodes to an empty vector, which is distinct from nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t padding = PaddingOf(text);
    const std::string_view data = text.substr(0, text.size() - padding);

    std::vector<std::uint8_t> bytes(data.size() * 6 / 8);
    std::uint8_t* out = bytes.data();
    std::size_t i = 0;
    for (; i + 4 <= data.size(); i += 4, out += 3) {
        const std::uint32_t a = SextetOf(data[i]), b = SextetOf(data[i + 1]),
                            c = SextetOf(data[i + 2]), d = SextetOf(data[i + 3]);
        // A "=" before the end is outside the alphabet too.
        if (((a | b | c | d) & 0x80) != 0) return std::nullopt;
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
    }
    // The last group that padding cut short: two or three characters.
    std::uint32_t bits = 0;
    // Can be 0, 2 or 3, never 1: the full length is a multiple of four and at most two characters
    // were stripped.
    const std::size_t tail = data.size() - i;
    for (std::size_t k = 0; k < tail; ++k) {
        const std::uint8_t sextet = SextetOf(data[i + k]);
        if (sextet == kInvalid) return std::nullopt;
        bits = (bits << 6) | sextet;
    }
    // Two characters carry 12 bits, one byte and four spare. "TQ==" gives 0x4D0: byte 0x4D, spare
    // 0. "TR==" leaves 1 and is refused below.
    if (tail == 2) {
        out[0] = static_cast<std::uint8_t>(bits >> 4);
        bits &= 0x0F;
    } else if (tail == 3) {
        // Three characters carry 18 bits: two bytes and two spare bits.
        out[0] = static_cast<std::uint8_t>(bits >> 10);
        out[1] = static_cast<std::uint8_t>(bits >> 2);
        bits &= 0x03;
    }
    // A canonical encoder leaves the cut-off bits zero.
    if (bits != 0) return std::nullopt;
    return bytes;
}

}  // namespace engine::Base64
