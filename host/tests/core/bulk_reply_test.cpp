/*
 * Checks how assets that both sides already hold are replaced by references. In one direction an
 * answer's assets are rewritten as differences from the request's own; in the other, a call's
 * references to the window's last answer are turned back into assets by `AnswerMemories`. The
 * number from `remember` ties the two sides together: it goes out in the response head and comes
 * back inside each reference.
 */
#include "core/bulk_reply.h"

#include <gtest/gtest.h>

#include "core/bulk_request.h"

namespace velto {
namespace {

using nlohmann::json;

std::shared_ptr<const json> shared(json assets) {
  return std::make_shared<const json>(std::move(assets));
}

// Builds `{key: [answer, index]}`. The parameters are plain JSON so that a test can also pass a
// negative index.
json same_as_answer(json answer, json index) {
  return json{{kSameAsAnswerKey, json::array({answer, index})}};
}

// Matching goes by position, not by id: the answer's second asset has the id `d` but is compared
// with the request's `b`, although the request holds a `d` at index 3.
TEST(BulkReply, AnAnswerAssetRefersToTheRequestAssetAtItsIndexWithWhatDiffers) {
  const json request = json::array(
      {json{{"id", "a"}, {"src", "data:a"}, {"missing", true}}, json{{"id", "b"}}, 7, json{{"id", "d"}, {"size", 1}}});
  // Longer than the request, an asset in another's place, a non-object entry, a refreshed one.
  json result = {
      {"path", "/p.velto"},
      {"project",
       {{"assets", json::array({json{{"id", "a"}, {"src", "data:a"}, {"sourcePath", "assets/a.png"}}, json{{"id", "d"}},
                                7, json{{"id", "d"}, {"size", 1}}, json{{"id", "e"}}})}}}};
  // Rewrites `result` in place and returns how many entries became references: indexes 0, 1 and 3.
  // The 7 is no object and index 4 is past the request's end, so both stay as they are.
  EXPECT_EQ(refer_to_request_assets(copies_of(request), result), 3u);
  EXPECT_EQ(result["project"]["assets"], json::array({json{{kSameAsRequestKey, 0},
                                                           {kWithKey, {{"sourcePath", "assets/a.png"}}},
                                                           {kWithoutKey, json::array({"missing"})}},
                                                      json{{kSameAsRequestKey, 1}, {kWithKey, {{"id", "d"}}}}, 7,
                                                      json{{kSameAsRequestKey, 3}}, json{{"id", "e"}}}));

  // Values without an asset list are left alone.
  for (json plain : {json(nullptr), json("text"), json{{"path", "/p"}}, json{{"assets", "none"}}}) {
    const json before = plain;
    EXPECT_EQ(refer_to_request_assets(copies_of(request), plain), 0u);
    EXPECT_EQ(plain, before);
  }
  // With both lists present the top-level one is chosen, hence size 0 and not 1. The pointer into
  // the temporary is valid only within this statement.
  EXPECT_EQ(carried_assets(json{{"assets", json::array()}, {"project", {{"assets", json::array({1})}}}})->size(), 0u);
}

TEST(AnswerMemories, ReferencesToTheWindowsLastAnswerAreReplacedByItsAssets) {
  AnswerMemories memories;
  const json given = json::array({json{{"id", "a"}, {"src", "data:a"}}, json{{"id", "b"}}});
  const uint64_t first = memories.remember("main", std::make_shared<const json>(given));
  const uint64_t other = memories.remember("preview", shared(json::array({json{{"id", "p"}}})));
  EXPECT_NE(first, other);

  // The references come in reverse order and after a new asset, so a mix-up between place in the
  // call and index in the answer would show.
  json sent = json::array({json{{"id", "new"}}, same_as_answer(first, 1), same_as_answer(first, 0)});
  SentAssets as_sent;
  ASSERT_TRUE(memories.resolve("main", sent, &as_sent).ok());
  EXPECT_EQ(sent, json::array({json{{"id", "new"}}, given[1], given[0]}));
  // What the call sent stays as it was while the command changes its arguments.
  sent[0]["sourcePath"] = "assets/new.png";
  sent[2]["src"] = "data:changed";
  // `as_sent` has an entry for each asset of the call, the new one included, not only for the
  // resolved references.
  ASSERT_EQ(as_sent.size(), 3u);
  EXPECT_EQ(*as_sent[0], json({{"id", "new"}}));
  EXPECT_EQ(*as_sent[1], given[1]);
  EXPECT_EQ(*as_sent[2], given[0]);

  // A list without references needs no memory at all.
  json plain = json::array({json{{"id", "x"}}});
  EXPECT_TRUE(AnswerMemories().resolve("main", plain).ok());
}

TEST(AnswerMemories, AReferenceToAnythingButTheLastAnswerIsRefusedAndNothingIsReplaced) {
  AnswerMemories memories;
  const uint64_t old = memories.remember("main", shared(json::array({json{{"id", "a"}}})));
  const uint64_t last = memories.remember("main", shared(json::array({json{{"id", "b"}}})));
  // Another window's answer must not push out the last one of `main`; the two are remembered
  // separately.
  const uint64_t preview = memories.remember("preview", shared(json::array({json{{"id", "p"}}})));
  struct Case {
    const char* what;
    json reference;
  };
  const Case cases[] = {
      {"an earlier answer", same_as_answer(old, 0)},
      {"another window's answer", same_as_answer(preview, 0)},
      {"an index past the end", same_as_answer(last, 1)},
      {"a malformed pair", json{{kSameAsAnswerKey, json::array({last})}}},
      {"a negative index", same_as_answer(last, -1)},
  };
  // Each list starts with a good reference, so a resolver that replaced entries before checking
  // them all would leave `sent` changed.
  for (const Case& c : cases) {
    json sent = json::array({same_as_answer(last, 0), c.reference});
    const json before = sent;
    const Status resolved = memories.resolve("main", sent);
    ASSERT_FALSE(resolved.ok()) << c.what;
    EXPECT_EQ(resolved.error(), kStaleAnswerMessage) << c.what;
    EXPECT_EQ(sent, before) << c.what;
  }
  // Index 0 of `last` is within that answer's single asset, so the refusal below comes from
  // forgetting the window.
  memories.forget("main");
  json sent = json::array({same_as_answer(last, 0)});
  EXPECT_FALSE(memories.resolve("main", sent).ok());
}

TEST(AnswerMemories, TheAnswerHeadNumbersRememberedAssetsForThePage) {
  // The line breaks on both sides make the search match a whole header line, not part of one.
  const std::string head = bulk_response_head(200, std::nullopt, 42);
  EXPECT_NE(head.find("\r\nX-Velto-Answer: 42\r\n"), std::string::npos);
  // A page's script can read a custom header of a cross-origin response only when it is listed
  // here.
  EXPECT_NE(head.find("\r\nAccess-Control-Expose-Headers: X-Velto-Answer\r\n"), std::string::npos);
  // Without a number the name must be missing altogether, from the expose list as well.
  EXPECT_EQ(bulk_response_head(200, std::nullopt).find("X-Velto-Answer"), std::string::npos);
  EXPECT_EQ(bulk_response_head(kStaleAnswerStatus, 3).rfind("HTTP/1.1 409 Conflict\r\n", 0), 0u);
}

}  // namespace
}  // namespace velto
