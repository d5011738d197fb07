/*
 * Checks how the head of a local HTTP call is read and how the head of its answer is written.
 * Request texts are built from a request line and a header block, then parsed into token, command,
 * length, headers and a framed flag, or refused with an exact error text. The answer side is
 * checked by searching the produced head for header lines. Nothing here opens a socket, so the
 * tests share no state and can run in any order.
 */
#include "core/bulk_request.h"

#include <gtest/gtest.h>

#include <set>

namespace velto {
namespace {

// The head is joined without the blank line that ends it on the wire, so the parser is expected to
// take the text before that terminator.
std::string head(const std::string& request_line, const std::string& headers) {
  return request_line + "\r\n" + headers;
}

constexpr const char* kGoodHeaders =
    "Host: 127.0.0.1:4000\r\nOrigin: app://localhost\r\nContent-Type: text/plain\r\nContent-Length: 42";

TEST(BulkRequest, AcceptsAPostFromTheAppOriginWithItsTokenCommandAndLength) {
  auto request = parse_bulk_request(head("POST /invoke/abc123/save_project_file HTTP/1.1", kGoodHeaders));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->token, "abc123");
  EXPECT_EQ(request->command, "save_project_file");
  EXPECT_EQ(request->content_length, 42u);
  // Header names are looked up in lower case, although the request spells it Content-Type.
  EXPECT_EQ(request->headers.at("content-type"), "text/plain");
  EXPECT_FALSE(request->framed);

  auto framed = parse_bulk_request(head("POST /invoke/abc123/open_project_file?form=frames HTTP/1.1", kGoodHeaders));
  ASSERT_TRUE(framed.ok()) << framed.error();
  EXPECT_EQ(framed->command, "open_project_file");
  EXPECT_TRUE(framed->framed);
  EXPECT_NE(bulk_response_head(200, std::nullopt, 1, true).find("\r\nContent-Type: application/x-velto-frames\r\n"),
            std::string::npos);
}

TEST(BulkRequest, RefusesWhatIsNotACallFromTheAppsOwnPage) {
  struct Case {
    std::string line;
    std::string headers;
    const char* error;
  };
  // The other parts of a row stay valid, so the expected text points at one check. For example,
  // ?x=1 fails on the path alone, while ?form=frames was accepted in the test above.
  const Case cases[] = {
      {"GET /invoke/abc/open_project_file HTTP/1.1", kGoodHeaders, "only POST is served"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Origin: https://example.test\r\nContent-Length: 2",
       "origin refused"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Content-Length: 2", "origin refused"},
      {"POST /other/abc/open_project_file HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke/abc/ HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke//open_project_file HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke/abc/open_project_file?x=1 HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke/abc/open_project_file?form=frames&x=1 HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke/abc?form=frames/open_project_file HTTP/1.1", kGoodHeaders, "unknown path"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Origin: app://localhost", "a content length is required"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Origin: app://localhost\r\nContent-Length: 12x",
       "malformed content length"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Origin: app://localhost\r\nContent-Length: 99999999999",
       "arguments too large"},
      {"POST", kGoodHeaders, "malformed request line"},
      {"POST /invoke/abc/open_project_file HTTP/1.1", "Origin: app://localhost\r\nContent-Length 2",
       "malformed header"},
  };
  for (const Case& c : cases) {
    auto request = parse_bulk_request(head(c.line, c.headers));
    ASSERT_FALSE(request.ok()) << c.line;
    EXPECT_EQ(request.error(), c.error) << c.line << " / " << c.headers;
  }
}

TEST(BulkRequest, AnswersNameTheirLengthAndTheAppOriginAndTokensDiffer) {
  const std::string answer = bulk_response_head(422, 17);
  EXPECT_EQ(answer.rfind("HTTP/1.1 422 ", 0), 0u);
  EXPECT_NE(answer.find("\r\nContent-Length: 17\r\n"), std::string::npos);
  EXPECT_NE(answer.find("\r\nAccess-Control-Allow-Origin: app://localhost\r\n"), std::string::npos);
  // The head must close with the blank line, since body bytes follow it directly.
  EXPECT_EQ(answer.substr(answer.size() - 4), "\r\n\r\n");
  // A streamed answer runs to the end of the connection instead.
  const std::string streamed = bulk_response_head(200, std::nullopt);
  EXPECT_EQ(streamed.find("Content-Length"), std::string::npos);
  EXPECT_NE(streamed.find("\r\nConnection: close\r\n"), std::string::npos);
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) tokens.insert(new_bulk_token());
  // A set drops duplicates, so 20 entries mean that no two of the 20 tokens were equal.
  EXPECT_EQ(tokens.size(), 20u);
  EXPECT_EQ(tokens.begin()->size(), 32u);
}

}  // namespace
}  // namespace velto
