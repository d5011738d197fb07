// The loopback exchange that carries large command arguments and results
// between a page and the host as UTF-8 bytes, beside the web channel (which
// would convert a 50 MB document through UTF-16 strings several times on the
// GUI thread). A page POSTs the arguments' JSON text to
// http://127.0.0.1:PORT/invoke/TOKEN/COMMAND and gets the result's JSON text
// back; the token names the window and is known only to its page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

// The only origin whose pages may call (the app:// scheme of the front end).
inline constexpr const char* kBulkOrigin = "app://localhost";
// A request head larger than this is refused unread.
inline constexpr size_t kBulkHeadLimit = 16 * 1024;
// Arguments larger than this are refused unread.
inline constexpr size_t kBulkBodyLimit = size_t{1} << 30;

struct BulkRequest {
  std::string method;
  std::string token;
  std::string command;
  size_t content_length = 0;
  // The call's arguments and its answer are framed (core/bulk_frames.h): "?form=frames".
  bool framed = false;
  std::map<std::string, std::string> headers;  // names in lower case
};

// Reads the request line and headers (the text before the blank line) of a
// call: POST to /invoke/TOKEN/COMMAND (optionally "?form=frames") from the
// app origin with a body length.
// The error text says what is wrong, for the 4xx answer.
Result<BulkRequest> parse_bulk_request(std::string_view head);

// The header that numbers an answer whose assets the host remembers (core/bulk_reply.h).
inline constexpr const char* kBulkAnswerHeader = "X-Velto-Answer";

// The media type of a framed answer; other answers are JSON.
inline constexpr const char* kFramedAnswerType = "application/x-velto-frames";

// The status line and headers of an answer with `body_length` bytes of JSON
// (or frames, with `framed`); without a length the body runs to the end of the
// connection (it is written while it is being made). `answer` is the number of
// remembered assets, shown to the page.
std::string bulk_response_head(int status, std::optional<size_t> body_length,
                               std::optional<uint64_t> answer = std::nullopt, bool framed = false);

// A fresh random token (32 hexadecimal digits).
std::string new_bulk_token();

}  // namespace velto
