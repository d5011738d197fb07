/*
 * Replaces assets with short references in answers and puts the real assets back in calls. For an
 * answer, each asset is compared with the call's asset at the same index and only the difference
 * is kept. For a call, `resolve` looks up what `remember` stored for the window and can also hand
 * out the list that the later comparison needs. It therefore has to run before the command changes
 * the assets.
 */
#include "core/bulk_reply.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velto {
namespace {

// One search serves both the const and the mutable overload. An own `assets` member that is not an
// array ends the search with null, without a look at the other members.
template <typename Json>
Json* assets_in(Json& value) {
  if (!value.is_object()) return nullptr;
  if (auto own = value.find("assets"); own != value.end()) return own->is_array() ? &*own : nullptr;
  for (auto& member : value) {
    if (!member.is_object()) continue;
    if (auto found = member.find("assets"); found != member.end() && found->is_array()) return &*found;
  }
  return nullptr;
}

struct AnswerReference {
  uint64_t answer = 0;
  size_t index = 0;
};

// JSON numbers may be stored as signed or unsigned, so both are accepted. Negative numbers and
// floating-point ones such as 2.0 give none.
std::optional<uint64_t> whole_number(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer() && value.get<int64_t>() >= 0) return static_cast<uint64_t>(value.get<int64_t>());
  return std::nullopt;
}

// The reference an asset entry stands for; none for a real asset. A malformed
// reference counts as one to nothing, so that it is refused rather than stored.
std::optional<AnswerReference> answer_reference(const nlohmann::json& asset) {
  // A reference has exactly one member; an object that has the key among others counts as a real
  // asset.
  if (!asset.is_object() || asset.size() != 1) return std::nullopt;
  const auto found = asset.find(kSameAsAnswerKey);
  if (found == asset.end()) return std::nullopt;
  const nlohmann::json& pair = *found;
  // Nothing can match this pair: `remember` numbers answers from 1, and no list is long enough to
  // have the index SIZE_MAX.
  if (!pair.is_array() || pair.size() != 2) return AnswerReference{0, SIZE_MAX};
  const auto answer = whole_number(pair[0]);
  const auto index = whole_number(pair[1]);
  if (!answer || !index) return AnswerReference{0, SIZE_MAX};
  return AnswerReference{*answer, static_cast<size_t>(*index)};
}

// With `sent` {"id":1,"size":5,"old":true}, `answered` {"id":1,"size":7} and index 2, the result
// is {"$sameAsRequest":2,"$with":{"size":7},"$without":["old"]}. Equal objects give the first
// member alone.
nlohmann::json changes_from(const nlohmann::json& sent, const nlohmann::json& answered, size_t index) {
  nlohmann::json reference{{kSameAsRequestKey, index}};
  nlohmann::json with = nlohmann::json::object();
  for (const auto& [key, value] : answered.items()) {
    const auto before = sent.find(key);
    if (before == sent.end() || *before != value) with[key] = value;
  }
  nlohmann::json without = nlohmann::json::array();
  for (const auto& [key, value] : sent.items()) {
    if (!answered.contains(key)) without.push_back(key);
  }
  if (!with.empty()) reference[kWithKey] = std::move(with);
  if (!without.empty()) reference[kWithoutKey] = std::move(without);
  return reference;
}

}  // namespace

const nlohmann::json* carried_assets(const nlohmann::json& value) {
  return assets_in(value);
}

nlohmann::json* carried_assets(nlohmann::json& value) {
  return assets_in(value);
}

SentAssets copies_of(const nlohmann::json& assets) {
  SentAssets copies;
  if (!assets.is_array()) return copies;
  for (const auto& asset : assets) copies.push_back(std::make_shared<const nlohmann::json>(asset));
  return copies;
}

std::optional<nlohmann::json> request_reference(const SentAssets& sent, const nlohmann::json& asset, size_t index) {
  // Only objects are assets; anything else is sent as it is.
  if (index >= sent.size() || !asset.is_object() || !sent[index]->is_object()) return std::nullopt;
  // Assets are paired by position only. If the command inserts or reorders some, the references
  // stay correct but carry more differences.
  return changes_from(*sent[index], asset, index);
}

size_t refer_to_request_assets(const SentAssets& sent, nlohmann::json& result) {
  nlohmann::json* assets = carried_assets(result);
  if (assets == nullptr) return 0;
  size_t replaced = 0;
  for (size_t i = 0; i < assets->size(); ++i) {
    if (auto reference = request_reference(sent, (*assets)[i], i)) {
      (*assets)[i] = std::move(*reference);
      ++replaced;
    }
  }
  return replaced;
}

// Works in three passes: collect the references, check them all, then replace them. A failure thus
// leaves `assets` as it came.
Status AnswerMemories::resolve(const std::string& window, nlohmann::json& assets, SentAssets* sent) const {
  if (!assets.is_array()) return ok_status();
  std::vector<std::pair<size_t, AnswerReference>> references;
  for (size_t i = 0; i < assets.size(); ++i) {
    if (auto reference = answer_reference(assets[i])) references.emplace_back(i, *reference);
  }
  if (references.empty()) {
    if (sent) *sent = copies_of(assets);
    return ok_status();
  }
  Answer answer;
  {
    // Only the number and the shared pointer are copied under the lock. The pointer keeps the list
    // alive if another thread replaces or forgets this answer meanwhile.
    std::lock_guard<std::mutex> guard(mutex_);
    if (auto found = answers_.find(window); found != answers_.end()) answer = found->second;
  }
  // Every reference is checked before any is replaced.
  for (const auto& [at, reference] : references) {
    // A window without a remembered answer leaves `assets` null, which has to be tested before the
    // size is read.
    if (!answer.assets || reference.answer != answer.number || reference.index >= answer.assets->size()) {
      return fail(kStaleAnswerMessage);
    }
  }
  SentAssets shared(assets.size());
  for (const auto& [at, reference] : references) {
    // Shares the whole remembered list's ownership, pointing at its one asset.
    shared[at] = std::shared_ptr<const nlohmann::json>(answer.assets, &(*answer.assets)[reference.index]);
    // The call gets its own copy, so the command can change it without touching the remembered
    // list.
    assets[at] = *shared[at];
  }
  if (sent) {
    // Fills the slots of assets that came in full. No slot may stay null, because
    // `request_reference` dereferences each without a check.
    for (size_t i = 0; i < assets.size(); ++i) {
      if (!shared[i]) shared[i] = std::make_shared<const nlohmann::json>(assets[i]);
    }
    *sent = std::move(shared);
  }
  return ok_status();
}

uint64_t AnswerMemories::remember(const std::string& window, std::shared_ptr<const nlohmann::json> assets) {
  std::lock_guard<std::mutex> guard(mutex_);
  // One counter serves all windows and never restarts. If A gets 1, B gets 2 and A gets 3, a call
  // from A that names 1 is stale.
  const uint64_t number = ++last_number_;
  answers_[window] = Answer{number, std::move(assets)};
  return number;
}

// Later references from this window are refused as stale until a new answer is remembered.
void AnswerMemories::forget(const std::string& window) {
  std::lock_guard<std::mutex> guard(mutex_);
  answers_.erase(window);
}

}  // namespace velto
