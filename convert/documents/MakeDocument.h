#pragma once
// How each kind of document is made, in the order of its row (DocumentKinds.h).

#include <memory>

#include "convert/base/DocumentKinds.h"
#include "convert/documents/DocumentContext.h"
#include "convert/documents/FixDocument.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/read/SentenceSink.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// The document of `kind`, written with `writer` into `hFile`, for the reader to drive.
std::unique_ptr<SentenceSink> MakeDocument(DocumentKind kind, DocumentWriter& writer, HANDLE hFile,
                                           const DocumentContext& run);

// The same for a kind written from fixes, which a follow hands its shaped fixes.
std::unique_ptr<FixDocument> MakeFixDocument(DocumentKind kind, DocumentWriter& writer,
                                             HANDLE hFile, const DocumentContext& run);

}  // namespace convert
