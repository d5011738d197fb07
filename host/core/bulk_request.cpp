/*
 * Parses the head of a call and builds the head of its answer. Parsing goes through the request
 * line, the headers, the method, the origin, the target and the length, and stops at the first one
 * that fails with a text for it. The token is only cut out of the path, not compared with an
 * issued one, and the body is not read; both are left to the caller.
 */
#include "core/bulk_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>

namespace velto {
namespace {

// The lambda takes an `unsigned char` because `tolower` is undefined for negative values, which a
// plain `char` above 127 can have.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Returns a view into `text`, so the caller copies it if it must outlive the head.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A status without a case still gets a complete status line; clients go by the number.
const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Content";
    default: return "Error";
  }
}

}  // namespace

Result<BulkRequest> parse_bulk_request(std::string_view head) {
  BulkRequest request;
  const size_t line_end = head.find("\r\n");
  const std::string_view line = head.substr(0, line_end);
  const size_t first_space = line.find(' ');
  // Without a first space, npos is carried over so that the one check below covers both; npos + 1
  // would wrap to 0 and search from the start again.
  const size_t second_space = first_space == std::string_view::npos ? first_space : line.find(' ', first_space + 1);
  if (second_space == std::string_view::npos) return fail("malformed request line");
  request.method = std::string(line.substr(0, first_space));
  // What follows the second space, the protocol version, is not looked at.
  const std::string_view target = line.substr(first_space + 1, second_space - first_space - 1);

  std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    const std::string_view header = rest.substr(0, end);
    // The last header may lack its line end, and then it runs to the end of the head.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    if (header.empty()) continue;
    const size_t colon = header.find(':');
    if (colon == std::string_view::npos) return fail("malformed header");
    request.headers[lower(trimmed(header.substr(0, colon)))] = std::string(trimmed(header.substr(colon + 1)));
  }

  if (request.method != "POST") return fail("only POST is served");
  // A page of any other origin, or a program that sends none, is refused.
  auto origin = request.headers.find("origin");
  if (origin == request.headers.end() || origin->second != kBulkOrigin) return fail("origin refused");

  constexpr std::string_view kPrefix = "/invoke/";
  constexpr std::string_view kFramedQuery = "?form=frames";
  std::string_view path = target;
  if (const size_t query = path.find('?'); query != std::string_view::npos) {
    // The query has to match exactly; "?form=frames&x=1" is refused too.
    if (path.substr(query) != kFramedQuery) return fail("unknown path");
    request.framed = true;
    path = path.substr(0, query);
  }
  if (path.substr(0, kPrefix.size()) != kPrefix) return fail("unknown path");
  const std::string_view tail = path.substr(kPrefix.size());
  const size_t slash = tail.find('/');
  // For "/invoke/ab12/build_project" the tail is "ab12/build_project" and the slash is at 4. An
  // empty token or an empty command is refused.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == tail.size()) return fail("unknown path");
  request.token = std::string(tail.substr(0, slash));
  request.command = std::string(tail.substr(slash + 1));
  // This also refuses further slashes and percent escapes, which would otherwise end up in the
  // command name. Whether such a command exists is not decided here.
  const bool plain_name = std::all_of(request.command.begin(), request.command.end(), [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '_' || c == ':';
  });
  if (!plain_name) return fail("unknown path");

  auto length = request.headers.find("content-length");
  if (length == request.headers.end()) return fail("a content length is required");
  const std::string& digits = length->second;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), request.content_length);
  // An empty value or one too large for `size_t` sets `error`, and "12abc" stops before the end. A
  // length of exactly the limit passes the next check.
  if (error != std::errc() || end != digits.data() + digits.size()) return fail("malformed content length");
  if (request.content_length > kBulkBodyLimit) return fail("arguments too large");
  return request;
}

std::string bulk_response_head(int status, std::optional<size_t> body_length, std::optional<uint64_t> answer,
                               bool framed) {
  const std::string length = body_length ? "\r\nContent-Length: " + std::to_string(*body_length) : "";
  // To a page of the app origin this is a cross-origin answer, so its script can read the custom
  // header only if it is exposed by name.
  const std::string numbered = answer ? "\r\n" + std::string(kBulkAnswerHeader) + ": " + std::to_string(*answer) +
                                            "\r\nAccess-Control-Expose-Headers: " + kBulkAnswerHeader
                                      : "";
  // The origin header goes on refusals too, since the page could not read their status otherwise.
  // The empty line at the end closes the head, so the body can follow directly.
  return "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) +
         "\r\nContent-Type: " + (framed ? std::string(kFramedAnswerType) : "application/json; charset=utf-8") + length +
         numbered + "\r\nAccess-Control-Allow-Origin: " + kBulkOrigin +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// Each digit stands for 4 random bits, which makes 128 bits for the 32 digits.
std::string new_bulk_token() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token(32, '0');
  for (char& c : token) c = "0123456789abcdef"[digit(source)];
  return token;
}

}  // namespace velto
