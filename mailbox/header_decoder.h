#pragma once

#include <string>
#include <string_view>

// Decodes the encoded words of a header value (such as "=?utf-8?q?Gr=C3=BC=C3=9Fe?="): true
// when the value held at least one, with the text to show in `decoded`; false leaves the value
// as it stands. The program hands the collection the decoder of its MIME library; the scan
// calls it from its worker threads, so it must be safe to call from several at once. Null:
// values are shown as they stand.
using HeaderDecoder = bool (*)(std::string_view value, std::string& decoded);
