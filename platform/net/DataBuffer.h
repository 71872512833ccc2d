#pragma once

#include "platform/net/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace MallowFramework::NetWork {

/// Raised by DataBuffer::GetData for a frame whose length field is below the header's 8 bytes or above the limit:
/// the byte stream can no longer be cut into frames.
class FrameLengthException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Cuts a received byte stream into frames: a little-endian 32-bit length of the whole frame (header included), a
/// 32-bit protocol code of which only the lower two bytes count, then the payload. Bytes are added as they arrive
/// and complete frames taken out in order; the bytes of an incomplete frame wait for more. Storage grows as far as
/// the frame being assembled needs and goes back to the minimum once a frame larger than the kept size has been
/// cut. One thread at a time.
class DataBuffer
{
public:
    /// A buffer keeping at least `minBuffLen` bytes of storage (1024 for 0 or less), accepting frames of up to
    /// `maxFrameLength` bytes.
    explicit DataBuffer(int minBuffLen = 1024, int32_t maxFrameLength = Constants::MAX_FRAME_LEN);

    /// Appends received bytes.
    void AddBuffer(const uint8_t* data, int dataLen);
    /// Appends received bytes.
    void AddBuffer(std::span<const uint8_t> data) { AddBuffer(data.data(), static_cast<int>(data.size())); }
    /// Takes the next complete frame into `socketData` (its payload storage is reused); false while none is
    /// complete. Throws FrameLengthException when the next frame's length field is out of range.
    bool GetData(sSocketData& socketData);

    /// Bytes held (of frames not yet taken).
    int HeldBytes() const { return curBuffPosition; }
    /// Bytes of storage.
    size_t StorageSize() const { return buff.size(); }
    /// Drops every held byte, as for a new connection.
    void Clear();

private:
    void Reserve(size_t needed);
    int32_t PeekLength() const;

    int minBuffLen;
    int32_t maxFrameLength_;
    std::vector<uint8_t> buff;
    size_t start_ = 0; // offset of the first held byte
    int curBuffPosition = 0;
    int32_t buffLength = 0;
    int32_t dataLength = 0;
    int32_t protocal = 0;
};

} // namespace MallowFramework::NetWork
