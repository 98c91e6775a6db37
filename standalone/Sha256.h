#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tomelet {

// SHA-256 over bytes given in pieces; names a standalone player's files by their content.
class Sha256 {
public:
    Sha256();
    void add(const void* bytes, std::size_t count);
    // The digest in lower-case hexadecimal; the object is spent afterwards.
    std::string hex();

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingCount_ = 0;
    std::uint64_t length_ = 0;
};

} // namespace tomelet
