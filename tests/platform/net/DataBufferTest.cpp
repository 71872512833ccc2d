/*
 * Checks how a byte stream is cut back into frames, each made of a 4-byte length, a 4-byte
 * protocol code and the payload. SocketManager builds the frames, AddBuffer takes in pieces of any
 * size, and GetData hands out one complete frame per call until it returns false. The length
 * counts the 8 header bytes too, and one outside the limits raises an exception.
 */
#include "platform/net/DataBuffer.h"
#include "platform/net/SocketManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MallowFramework::NetWork;

namespace {

std::vector<uint8_t> Frame(int protocol, const std::string& payload)
{
    return SocketManager::DataToBytes(protocol, std::vector<uint8_t>(payload.begin(), payload.end()));
}

// Makes a bare header with a chosen length by overwriting the first four bytes of an empty frame,
// lowest byte first: 101 gives 101, 0, 0, 0. The cast to unsigned keeps the shift well defined for
// -1.
std::vector<uint8_t> Header(int32_t length, int32_t protocol)
{
    auto bytes = SocketManager::SocketDataToBytes({{}, protocol, 8, 0});
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
    }
    return bytes;
}

// Takes out whatever is complete and leaves a partial frame in the buffer for the next piece. Each
// frame's total length must be its payload length plus 8.
std::vector<std::string> Drain(DataBuffer& buffer)
{
    std::vector<std::string> out;
    sSocketData frame;
    while (buffer.GetData(frame)) {
        out.push_back(std::to_string(frame.protocal) + ":" + std::string(frame.data.begin(), frame.data.end()));
        EXPECT_EQ(frame.buffLength, frame.dataLength + 8);
    }
    return out;
}

} // namespace

TEST(DataBufferTest, FramesAreWrittenLittleEndianWithTheirWholeLength)
{
    const auto bytes = Frame(0x01020304, "ab");
    // The length is 8 + 2 = 10, and the code 0x01020304 appears as 4, 3, 2, 1.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 0, 0, 0, 4, 3, 2, 1, 'a', 'b'}));
    EXPECT_EQ(Frame(-2, "").size(), 8u);
}

TEST(DataBufferTest, CutsFramesWhateverPiecesTheyArriveIn)
{
    const auto one = Frame(8192, "hello");
    const auto two = Frame(20, "");
    const auto three = Frame(65537, "ping answer"); // only the lower two code bytes count: code 1
    std::vector<uint8_t> stream = one;
    stream.insert(stream.end(), two.begin(), two.end());
    stream.insert(stream.end(), three.begin(), three.end());

    // Every way of cutting the stream in three pieces gives the same frames at the same moments.
    for (size_t a = 0; a <= stream.size(); ++a) {
        // Starting b at a makes empty pieces part of the test, both in the middle and at the ends.
        for (size_t b = a; b <= stream.size(); b += 3) {
            // Sixteen bytes hold neither the last frame of 19 bytes nor the whole stream of 40, so
            // the storage has to grow while frames are being cut.
            DataBuffer buffer(16);
            std::vector<std::string> got;
            size_t cuts[] = {a, b, stream.size()};
            size_t from = 0;
            for (size_t to : cuts) {
                buffer.AddBuffer(stream.data() + from, static_cast<int>(to - from));
                for (const auto& f : Drain(buffer)) {
                    got.push_back(f);
                }
                // The frames end at bytes 13, 21 and 40. A cut at 12 therefore yields none, one at
                // 13 yields the first, and one at 21 yields two.
                const size_t complete = to >= stream.size() ? 3 : to >= one.size() + two.size() ? 2 : to >= one.size();
                ASSERT_EQ(got.size(), complete) << "pieces " << a << ", " << b;
                from = to;
            }
            EXPECT_EQ(got, (std::vector<std::string>{"8192:hello", "20:", "1:ping answer"}));
            EXPECT_EQ(buffer.HeldBytes(), 0);
        }
    }
}

TEST(DataBufferTest, StorageGrowsForALargeFrameAndGoesBackAfterIt)
{
    DataBuffer buffer(1024);
    const std::string big(300000, 'x');
    const auto frame = Frame(9, big);
    // The frame is 300008 bytes long and arrives in 4096-byte pieces, so the storage is checked at
    // every stage of its growth. Doubling without a cap would go past the frame's size.
    for (size_t at = 0; at < frame.size(); at += 4096) {
        buffer.AddBuffer(frame.data() + at, static_cast<int>(std::min<size_t>(4096, frame.size() - at)));
        EXPECT_LE(buffer.StorageSize(), frame.size()) << "no more than the frame needs";
    }
    sSocketData out;
    ASSERT_TRUE(buffer.GetData(out));
    EXPECT_EQ(out.dataLength, 300000);
    EXPECT_EQ(buffer.StorageSize(), 1024u);
}

TEST(DataBufferTest, LengthsOutsideTheFrameLimitsAreRefused)
{
    // With a limit of 100, the value 7 is one less than the header alone and 101 is one more than
    // the limit.
    for (int32_t length : {0, -1, 7, 101}) {
        DataBuffer buffer(1024, 100);
        const auto head = Header(length, 5);
        buffer.AddBuffer(head);
        sSocketData out;
        // Only the header has arrived, so the length is judged before any payload is waited for or
        // room is made for it.
        EXPECT_THROW(buffer.GetData(out), FrameLengthException) << length;
    }
    DataBuffer buffer(1024, 100);
    buffer.AddBuffer(Header(100, 5));
    sSocketData out;
    // Both limits are inclusive at the top: length 100 is accepted, and the missing 92 payload
    // bytes are simply awaited.
    EXPECT_FALSE(buffer.GetData(out)) << "a frame at the limit waits for its payload";
}
