#include "core/RecordBlobs.h"

#include <bit>

namespace RecordBlobs {

std::uint32_t ReadUInt32(const QByteArray& blob, qsizetype offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(blob[offset + i]);
    return value;
}

void AppendUInt32(QByteArray& blob, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        blob.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

QByteArray PackFloat32s(const std::vector<double>& values)
{
    QByteArray blob;
    blob.reserve(static_cast<qsizetype>(values.size() * 4));
    for (double value : values)
        AppendUInt32(blob, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
    return blob;
}

std::vector<double> UnpackFloat32s(const QByteArray& blob)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(blob.size() / 4));
    for (qsizetype offset = 0; offset + 4 <= blob.size(); offset += 4)
        values.push_back(std::bit_cast<float>(ReadUInt32(blob, offset)));
    return values;
}

QByteArray PackInt32s(const std::vector<std::int32_t>& values)
{
    QByteArray blob;
    blob.reserve(static_cast<qsizetype>(values.size() * 4));
    for (std::int32_t value : values)
        AppendUInt32(blob, static_cast<std::uint32_t>(value));
    return blob;
}

std::vector<std::int32_t> UnpackInt32s(const QByteArray& blob)
{
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(blob.size() / 4));
    for (qsizetype offset = 0; offset + 4 <= blob.size(); offset += 4)
        values.push_back(static_cast<std::int32_t>(ReadUInt32(blob, offset)));
    return values;
}

}  // namespace RecordBlobs
