/*
 * Checks the framing of calls and answers, in which each frame is a kind letter, a ten-digit body
 * length and the body. `framed_text` runs the real writer into memory and `frames_of` cuts the
 * result apart, so the tests can compare frames one by one. `frame` builds single frames by hand
 * for calls the writer would not produce. Answers and calls share the format, which lets one test
 * feed the writer's output to `parse_framed_call` and expect the first value back.
 */
#include "core/bulk_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/bulk_reply.h"
#include "core/json_io.h"

namespace velto {
namespace {

using nlohmann::json;

std::string framed_text(const json& value) {
  // `open_memstream` sets `buffer` and `size` reliably only after a flush or close, so the stream
  // is closed before they are read. The memory belongs to the caller and is released with `free`.
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  // The answer's carried assets are taken out of its shell, as the channel does.
  json shell = value;
  json assets;
  // The pointer leads into `shell` and is null when the value has no asset list. The list is
  // emptied, not removed: `"assets":[]` stays in the shell frame and marks where the assets
  // belong.
  if (json* carried = carried_assets(shell)) {
    assets = std::move(*carried);
    *carried = json::array();
  }
  // With an empty `SentAssets` there is nothing to refer to, so each asset is written out in full.
  write_framed_answer(out, shell, assets, SentAssets());
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Bodies are copied out, so the argument may view a temporary string. The check inside is not a
// fatal one because gtest's fatal checks need a function returning void.
std::vector<std::pair<char, std::string>> frames_of(std::string_view text) {
  std::vector<std::pair<char, std::string>> frames;
  while (!text.empty()) {
    EXPECT_GE(text.size(), kFrameHeadSize);
    const size_t length = std::stoul(std::string(text.substr(1, kFrameHeadSize - 1)));
    frames.emplace_back(text[0], std::string(text.substr(kFrameHeadSize, length)));
    // Steps over head and body together: a frame with the body `5` takes the head and one byte
    // more.
    text.remove_prefix(kFrameHeadSize + length);
  }
  return frames;
}

// The length counts bytes, not characters: `frame('Q', "")` gives `Q0000000000`, and a body of
// `data:,x` gives the length `0000000007`.
std::string frame(char kind, const std::string& body) {
  char head[kFrameHeadSize + 1];
  std::snprintf(head, sizeof head, "%c%010zu", kind, body.size());
  return head + body;
}

// Quote, backslash, line feed and a letter outside ASCII: what JSON text would escape.
const std::string kAwkwardSource = "data:text/plain;base64,aGk=\"\\\n\u00e9";

// One asset for each way of writing: a text source, a source that is no text, a reference, an
// entry that is no object, and an empty source.
json opened_project() {
  return {{"path", "/p.velto"},
          {"project",
           {{"id", "p"},
            {"assets", json::array({json{{"id", "a"}, {"src", kAwkwardSource}}, json{{"id", "b"}, {"src", 7}},
                                    json{{kSameAsRequestKey, 1}}, 5, json{{"id", "c"}, {"src", ""}}})}}}};
}

// Only a text `src` moves to a frame of its own; the number 7 stays in the asset's JSON. An empty
// source still gets a frame, of length 0, so it stays distinct from an asset without a source.
TEST(BulkFrames, AnAnswerCarriesTheShellThenEachAssetWithItsSourceUnquoted) {
  const auto frames = frames_of(framed_text(opened_project()));
  const std::vector<std::pair<char, std::string>> expected = {
      {kShellFrame, R"({"path":"/p.velto","project":{"assets":[],"id":"p"}})"},
      {kAssetFrame, R"({"id":"a"})"},
      {kSourceFrame, kAwkwardSource},
      {kAssetFrame, R"({"id":"b","src":7})"},
      {kAssetFrame, R"({"$sameAsRequest":1})"},
      {kAssetFrame, "5"},
      {kAssetFrame, R"({"id":"c"})"},
      {kSourceFrame, ""},
  };
  EXPECT_EQ(frames, expected);

  // Without carried assets the whole value is the one frame.
  for (const json& plain : {json(nullptr), json{{"path", "/p"}}, json{{"assets", "none"}}}) {
    const auto only = frames_of(framed_text(plain));
    ASSERT_EQ(only.size(), 1u) << plain.dump();
    EXPECT_EQ(only[0], std::make_pair(kShellFrame, to_compact_text(plain)));
  }
}

// Assets are matched by index. Asset 0 only gains `sourcePath`, and asset 1 has another `src`,
// which travels inside `$with` and not in a source frame. Asset 2 lies past the request's two
// entries and is written in full.
TEST(BulkFrames, AnAnswerRefersToTheCallsOwnAssetsWhereItHasThem) {
  const json request = json::array({json{{"id", "a"}, {"src", "data:a"}}, json{{"id", "b"}, {"src", "data:b"}}});
  const json assets = json::array({json{{"id", "a"}, {"src", "data:a"}, {"sourcePath", "assets/a.png"}},
                                   json{{"id", "b"}, {"src", "data:B"}}, json{{"id", "c"}, {"src", "data:c"}}});
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  write_framed_answer(out, json{{"assets", json::array()}}, assets, copies_of(request));
  std::fclose(out);
  const auto frames = frames_of(std::string(buffer, size));
  std::free(buffer);
  const std::vector<std::pair<char, std::string>> expected = {
      {kShellFrame, R"({"assets":[]})"},
      {kAssetFrame, R"({"$sameAsRequest":0,"$with":{"sourcePath":"assets/a.png"}})"},
      {kAssetFrame, R"({"$sameAsRequest":1,"$with":{"src":"data:B"}})"},
      {kAssetFrame, R"({"id":"c"})"},
      {kSourceFrame, "data:c"},
  };
  EXPECT_EQ(frames, expected);
}

TEST(BulkFrames, ACallReadsBackToTheValueItsFramesWereWrittenFrom) {
  for (const json& value :
       {opened_project(), json{{"projectPath", "/p.velto"}}, json{{"assets", json::array()}}, json(nullptr)}) {
    auto parsed = parse_framed_call(framed_text(value));
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value(), value);
  }
}

TEST(BulkFrames, AMalformedCallIsRefusedWithWhatIsWrong) {
  const std::string shell = frame(kShellFrame, R"({"project":{"assets":[]}})");
  const std::string whole = shell + frame(kAssetFrame, R"({"id":"a"})") + frame(kSourceFrame, "data:,x");
  struct Case {
    std::string body;
    const char* error;
  };
  // `whole` is a valid call, and the cases cut or extend it. Without its last two bytes the source
  // frame promises 7 bytes and has 5; cut at `shell.size() + 4` it ends inside the second head. A
  // source frame must directly follow an asset that has no `src` yet, so a second one is refused
  // too.
  const Case cases[] = {
      {"", "the call ends in the middle of a frame"},
      {whole.substr(0, whole.size() - 2), "the call ends in the middle of a frame"},
      {whole.substr(0, shell.size() + 4), "the call ends in the middle of a frame"},
      {"S00000000x2{}", "a frame length is not ten digits"},
      {frame(kAssetFrame, "{}"), "the call does not start with its shell frame"},
      {frame(kShellFrame, R"({"assets":[1]})"), "the shell frame carries assets"},
      {frame(kShellFrame, R"({"path":"/p"})") + frame(kAssetFrame, "{}"), "an asset frame without a project"},
      {shell + frame(kSourceFrame, "x"), "a source frame without its asset"},
      {shell + frame(kAssetFrame, R"({"src":"kept"})") + frame(kSourceFrame, "x"), "a source frame without its asset"},
      {whole + frame(kSourceFrame, "x"), "a source frame without its asset"},
      {shell + frame('Q', ""), "an unknown frame kind 'Q'"},
      {shell + frame(kAssetFrame, "{"), ""},
      {shell + frame(kAssetFrame, "{}") + frame(kSourceFrame, "\xff"), ""},
  };
  for (const Case& c : cases) {
    auto parsed = parse_framed_call(c.body);
    ASSERT_FALSE(parsed.ok()) << c.body;
    // An empty `error` means only the refusal counts: broken JSON and bytes that are not UTF-8 are
    // refused without fixing the wording.
    if (*c.error != '\0') {
      EXPECT_EQ(parsed.error(), c.error) << c.body;
    }
  }
}

}  // namespace
}  // namespace velto
