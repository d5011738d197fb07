// The build rules the portable export shares with the builder sidecar, run
// from the one table of cases that the sidecar's tests read too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/asset_content.h"
#include "core/asset_paths.h"
#include "core/base64.h"
#include "core/build_pipeline.h"
#include "core/portable_export.h"

namespace velto {
namespace {

using nlohmann::json;

// The table is read and parsed on the first call and kept until the program ends, so references
// into it stay valid. If the file cannot be opened, the text is empty and json::parse throws.
const json& rules() {
  static const json table = [] {
    std::ifstream in(std::string(VELTO_SOURCE_DIR) + "/tools/builder/shared-cases/build-rules.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
  }();
  return table;
}

const json& cases(const char* rule) {
  const json& found = rules().at(rule);
  // An empty list would let the loop of a test pass without checking anything. ASSERT cannot be
  // used here because it needs a function that returns void; an unknown rule name already throws
  // in at().
  EXPECT_FALSE(found.empty()) << rule;
  return found;
}

TEST(SharedBuildRules, EffectiveAppName) {
  for (const auto& c : cases("effectiveAppName")) {
    EXPECT_EQ(effective_app_name(c["options"], c["project"]), c["expected"].get<std::string>()) << c.dump();
  }
}

TEST(SharedBuildRules, PortableSlug) {
  for (const auto& c : cases("portableSlug")) {
    EXPECT_EQ(portable_slug(c["text"].get<std::string>()), c["expected"].get<std::string>()) << c.dump();
  }
}

TEST(SharedBuildRules, PortableBuildConfig) {
  for (const auto& c : cases("portableBuildConfig")) EXPECT_EQ(portable_build_config(c["options"]), c["expected"]);
}

TEST(SharedBuildRules, AssetsPackable) {
  for (const auto& c : cases("assetsPackable")) {
    const auto checked = check_assets_packable(json{{"assets", c["assets"]}});
    // A null error marks assets that must be accepted; otherwise the message must match word for
    // word, since both builders share it.
    if (c["error"].is_null()) {
      EXPECT_TRUE(checked.ok()) << c.dump() << checked.error();
    } else {
      ASSERT_FALSE(checked.ok()) << c.dump();
      EXPECT_EQ(checked.error(), c["error"].get<std::string>());
    }
  }
}

TEST(SharedBuildRules, AssetSourceBytes) {
  for (const auto& c : cases("assetSourceBytes")) {
    const auto bytes = asset_source_bytes(c["asset"]);
    // There are three outcomes: an error, success without bytes when base64 is null, and success
    // with bytes. The bytes are compared as base64 because JSON strings cannot hold arbitrary
    // binary data.
    if (c.contains("error")) {
      ASSERT_FALSE(bytes.ok()) << c.dump();
      EXPECT_EQ(bytes.error(), c["error"].get<std::string>());
    } else if (c["base64"].is_null()) {
      ASSERT_TRUE(bytes.ok()) << c.dump() << bytes.error();
      EXPECT_FALSE(bytes->has_value()) << c.dump();
    } else {
      ASSERT_TRUE(bytes.ok() && bytes->has_value()) << c.dump();
      EXPECT_EQ(encode_base64(**bytes), c["base64"].get<std::string>()) << c.dump();
    }
  }
}

TEST(SharedBuildRules, SafeAssetFileName) {
  for (const auto& c : cases("safeAssetFileName")) {
    EXPECT_EQ(safe_asset_file_name(c["asset"]), c["expected"].get<std::string>()) << c.dump();
  }
}

TEST(SharedBuildRules, PackagedFileNames) {
  for (const auto& c : cases("packagedFileNames")) {
    json project = {{"schemaVersion", 1}, {"scenes", json::array()}, {"assets", json::array()}};
    for (const auto& asset : c["assets"]) {
      json record = {{"type", "image"}};
      // The image type is only a default: update() overwrites it when the case names a type of its
      // own.
      record.update(asset);
      project["assets"].push_back(record);
    }
    auto prepared = prepare_portable_project(project);
    ASSERT_TRUE(prepared.ok()) << prepared.error();
    json written = json::array();
    const std::string prefix = "./assets/game/";
    for (const auto& asset : prepared->project["assets"]) {
      const std::string src = asset.value("src", "");
      // Turns each source back into the form of the expected list: "./assets/game/a.png" becomes
      // "a.png", and a source outside that folder becomes null because it was not packaged.
      written.push_back(src.rfind(prefix, 0) == 0 ? json(src.substr(prefix.size())) : json(nullptr));
    }
    EXPECT_EQ(written, c["names"]);
    // Each expected string stands for one file to write, and a null adds none, so the file list
    // must be exactly that long.
    size_t files = 0;
    for (const auto& name : c["names"]) files += name.is_string() ? 1 : 0;
    EXPECT_EQ(prepared->files.size(), files);
  }
}

TEST(PortableSlug, AHugeNameIsCutToTheNameLimitBeforeItIsSlugged) {
  // 50 MB of name: only its first characters are ever decoded.
  std::string huge(50'000'000, 'a');
  // The space is the last character within the limit. After the cut it is at the end and leaves no
  // trace in the slug, while any character read beyond it would make the slug longer than
  // kAppNameLimit - 1.
  huge[kAppNameLimit - 1] = ' ';
  EXPECT_EQ(portable_slug(huge), std::string(kAppNameLimit - 1, 'a'));
}

}  // namespace
}  // namespace velto
