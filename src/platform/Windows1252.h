#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page of the 8-bit files that other programs read (exports, the
// communication log, the platform record's name bytes). A character the code page lacks
// becomes '?'.
namespace Windows1252 {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
QChar decodeByte(unsigned char byte);

}  // namespace Windows1252
