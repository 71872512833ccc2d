#pragma once

#include <cstdint>
#include <vector>

namespace MallowFramework::NetWork {

/// The frame layout and the client's fixed values.
struct Constants
{
    /// Bytes of the frame-length field.
    static constexpr int HEAD_DATA_LEN = 4;
    /// Bytes of the protocol-code field.
    static constexpr int HEAD_TYPE_LEN = 4;
    /// Bytes of the whole header.
    static constexpr int HEAD_LEN = HEAD_DATA_LEN + HEAD_TYPE_LEN;
    /// The protocol code of the keep-alive ping (and of the server's answer to it).
    static constexpr int PING_PROTO_CODE = 1;
    /// The largest frame the client accepts unless told otherwise, in bytes.
    static constexpr int32_t MAX_FRAME_LEN = 16 * 1024 * 1024;
};

/// The stage at which the socket client failed, as OnErrorCode reports it.
enum class NetErrorEnum
{
    BeginConnectError = 1,
    ConnnectedError = 2,
    SendMsgError = 3,
    ReceiveError = 4,
};

/// Protocol codes declared for the framework's users (the client itself pings with PING_PROTO_CODE).
enum class eProtocalCommand
{
    sc_ping = 4096,
    sc_message = 8192,
};

/// One frame: its payload, protocol code, whole length (header included) and payload length.
struct sSocketData
{
    std::vector<uint8_t> data;
    int32_t protocal = 0;
    int32_t buffLength = 0;
    int32_t dataLength = 0;
};

/// A received message for the main thread: protocol code and payload.
struct NetMessageData
{
    int32_t protocol = 0;
    std::vector<uint8_t> eventData;
};

} // namespace MallowFramework::NetWork
