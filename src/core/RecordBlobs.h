#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// The byte layouts in which records keep their series in blob columns. Each value is written and
// read byte by byte in little-endian order, so the stored bytes are the same on every machine and
// never depend on how the compiler lays a value out in memory. Trailing bytes that do not fill a
// whole value are ignored when reading.
namespace RecordBlobs {

// 4-byte IEEE single-precision floats; the doubles are reduced to single precision on the way.
QByteArray PackFloat32s(const std::vector<double>& values);
std::vector<double> UnpackFloat32s(const QByteArray& blob);

// 4-byte signed integers (two's complement).
QByteArray PackInt32s(const std::vector<std::int32_t>& values);
std::vector<std::int32_t> UnpackInt32s(const QByteArray& blob);

// One 32-bit value at `offset` of `blob`, which must hold four bytes from there on.
std::uint32_t ReadUInt32(const QByteArray& blob, qsizetype offset);
void AppendUInt32(QByteArray& blob, std::uint32_t value);

}  // namespace RecordBlobs
