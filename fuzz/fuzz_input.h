// What the fuzz targets make of libFuzzer's bytes.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzz_bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut into names at every zero byte (which no file name holds), each read as UTF-8.
inline QStringList fuzz_names(const QByteArray& bytes) {
    QStringList names;
    for (const QByteArray& part : bytes.split('\0')) names << QString::fromUtf8(part);
    return names;
}

// A broken property: libFuzzer records the input that led here.
#define FUZZ_REQUIRE(condition)             \
    do {                                    \
        if (!(condition)) __builtin_trap(); \
    } while (false)
