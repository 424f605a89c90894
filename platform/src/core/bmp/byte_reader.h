// Little-endian reads from a byte buffer that never leave it: a read past the end gives
// false (or zero for the optional fields of short headers) instead of touching memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kivo::bmp {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t size() const { return m_bytes.size(); }
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }

    bool u16(std::size_t offset, std::uint16_t& out) const {
        if (!has(offset, 2)) return false;
        out = static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
        return true;
    }
    bool u32(std::size_t offset, std::uint32_t& out) const {
        if (!has(offset, 4)) return false;
        out = static_cast<std::uint32_t>(m_bytes[offset]) |
              (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8) |
              (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) |
              (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
        return true;
    }
    bool i32(std::size_t offset, std::int32_t& out) const {
        std::uint32_t value;
        if (!u32(offset, value)) return false;
        out = static_cast<std::int32_t>(value);
        return true;
    }

    // The bytes from `offset` to the end (empty when `offset` is past it).
    std::span<const std::uint8_t> tail(std::size_t offset) const {
        return offset < m_bytes.size() ? m_bytes.subspan(offset) : std::span<const std::uint8_t>{};
    }

  private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace kivo::bmp
