#include "platform/net/DataBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace MallowFramework::NetWork {

namespace {

// Storage up to this size is kept between frames (the held bytes move instead of new storage being made for each
// frame); larger storage, grown for a large frame, goes back to the minimum once that frame is cut.
constexpr size_t kKeptStorage = 64 * 1024;

int32_t ReadInt32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

DataBuffer::DataBuffer(int minBuffLen, int32_t maxFrameLength)
    : minBuffLen(minBuffLen > 0 ? minBuffLen : 1024), maxFrameLength_(std::max(maxFrameLength, Constants::HEAD_LEN)),
      buff(static_cast<size_t>(this->minBuffLen))
{}

int32_t DataBuffer::PeekLength() const
{
    return curBuffPosition >= Constants::HEAD_LEN ? ReadInt32(buff.data() + start_) : 0;
}

void DataBuffer::Reserve(size_t needed)
{
    const size_t held = static_cast<size_t>(curBuffPosition);
    if (buff.size() - start_ - held >= needed) {
        return;
    }
    if (buff.size() - held >= needed) {
        std::memmove(buff.data(), buff.data() + start_, held);
        start_ = 0;
        return;
    }
    // Make room for the whole frame that is being assembled when its length is known and sane, so that a large
    // frame arriving in pieces is not copied again for every piece.
    // Within the kept size storage doubles, so that a stream of small frames settles on one block.
    size_t size = std::max(held + needed, std::min(buff.size() * 2, kKeptStorage));
    const int32_t frame = buffLength > 0 ? buffLength : PeekLength();
    if (frame >= Constants::HEAD_LEN && frame <= maxFrameLength_) {
        size = std::max(size, static_cast<size_t>(frame));
    }
    std::vector<uint8_t> grown(size);
    std::memcpy(grown.data(), buff.data() + start_, held);
    buff.swap(grown);
    start_ = 0;
}

void DataBuffer::AddBuffer(const uint8_t* data, int dataLen)
{
    if (data == nullptr || dataLen <= 0) {
        return;
    }
    Reserve(static_cast<size_t>(dataLen));
    std::memcpy(buff.data() + start_ + static_cast<size_t>(curBuffPosition), data, static_cast<size_t>(dataLen));
    curBuffPosition += dataLen;
}

bool DataBuffer::GetData(sSocketData& socketData)
{
    // Worked on in locals: the record's writes could otherwise alias the buffer's fields.
    const int held = curBuffPosition;
    const size_t start = start_;
    int32_t length = buffLength;
    if (length <= 0 && dataLength == 0 && held >= Constants::HEAD_LEN) {
        const uint8_t* head = buff.data() + start;
        length = ReadInt32(head);
        if (length < Constants::HEAD_LEN || length > maxFrameLength_) {
            throw FrameLengthException("a received frame declares " + std::to_string(length) + " bytes; frames hold " +
                                       std::to_string(Constants::HEAD_LEN) + " to " + std::to_string(maxFrameLength_) +
                                       " bytes");
        }
        buffLength = length;
        protocal = static_cast<int32_t>(static_cast<uint32_t>(head[4]) | static_cast<uint32_t>(head[5]) << 8);
        dataLength = length - Constants::HEAD_LEN;
    }
    if (length <= 0 || held < length) {
        socketData.data.clear();
        socketData.protocal = 0;
        socketData.buffLength = 0;
        socketData.dataLength = 0;
        return false;
    }
    const int32_t payloadLength = dataLength;
    const int32_t code = protocal;
    const uint8_t* payload = buff.data() + start + Constants::HEAD_LEN;
    socketData.data.assign(payload, payload + payloadLength);
    socketData.buffLength = length;
    socketData.dataLength = payloadLength;
    socketData.protocal = code;

    const int left = held - length;
    curBuffPosition = left;
    start_ = left == 0 ? 0 : start + static_cast<size_t>(length);
    buffLength = 0;
    dataLength = 0;
    protocal = 0;
    const size_t keep = std::max(static_cast<size_t>(minBuffLen), static_cast<size_t>(left));
    if (buff.size() > std::max(kKeptStorage, keep)) {
        std::vector<uint8_t> shrunk(keep);
        std::memcpy(shrunk.data(), buff.data() + start_, static_cast<size_t>(left));
        buff.swap(shrunk);
        start_ = 0;
    }
    return true;
}

void DataBuffer::Clear()
{
    start_ = 0;
    curBuffPosition = 0;
    buffLength = 0;
    dataLength = 0;
    protocal = 0;
    if (buff.size() > kKeptStorage) {
        std::vector<uint8_t>(static_cast<size_t>(minBuffLen)).swap(buff);
    }
}

} // namespace MallowFramework::NetWork
