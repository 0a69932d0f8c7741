#pragma once

#include "formats/wmf/wmf_records.h"

#include <QByteArrayView>

namespace platform::wmf {

struct ParseResult
{
    Metafile metafile;
    QString error; // why the bytes are not a sound metafile; empty when they are
    bool ok() const { return error.isEmpty(); }
};

// Turns the bytes of a metafile into its drawing commands, checking every
// record against its own length and every object reference against the
// object table. Depends on nothing but the bytes.
ParseResult Parse(QByteArrayView bytes);

// Whether the bytes begin like a metafile, with or without a placeable header.
bool HasMetafileSignature(QByteArrayView head);

// Bytes needed to tell by HasMetafileSignature.
constexpr int SignatureBytes = 28;

} // namespace platform::wmf
