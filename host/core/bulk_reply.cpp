#include "core/bulk_reply.h"

namespace velto {
namespace {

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

}  // namespace

const nlohmann::json* carried_assets(const nlohmann::json& value) {
  return assets_in(value);
}

nlohmann::json* carried_assets(nlohmann::json& value) {
  return assets_in(value);
}

size_t refer_to_request_assets(const nlohmann::json& request_assets, nlohmann::json& result) {
  nlohmann::json* assets = carried_assets(result);
  if (assets == nullptr || !request_assets.is_array()) return 0;
  size_t replaced = 0;
  const size_t shared = std::min(assets->size(), request_assets.size());
  for (size_t i = 0; i < shared; ++i) {
    // Only objects are assets; anything else is sent as it is.
    if (!(*assets)[i].is_object() || (*assets)[i] != request_assets[i]) continue;
    (*assets)[i] = nlohmann::json{{kSameAsRequestKey, i}};
    ++replaced;
  }
  return replaced;
}

}  // namespace velto
