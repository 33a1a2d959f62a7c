// A built scene as JSON, member by member, for tests that compare two builds:
// every node's name, activity, placement, sort order, image, text, mask
// flags and pointer flag, and every component's type, enabled flag and
// registered fields as their codecs write them (references as paths).
// Pictures and fonts also show which loaded resource they are, so two dumps
// are equal only when the builds share the store's handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace trovik::test {

inline nlohmann::json DumpVec(Vec2 v) { return {v.x, v.y}; }
inline nlohmann::json DumpVec(Vec3 v) { return {v.x, v.y, v.z}; }
inline nlohmann::json DumpColor(Color c) { return {c.r, c.g, c.b, c.a}; }

template <class Handle>
nlohmann::json DumpHandle(const Handle& handle) {
  if (!handle) return nullptr;
  return {handle->path, reinterpret_cast<std::uintptr_t>(handle.get())};
}

inline nlohmann::json DumpNodeTree(const Node& node, const ComponentRegistry& registry) {
  nlohmann::json j;
  j["name"] = node.name();
  j["active"] = node.activeSelf();
  j["shown"] = node.activeInHierarchy();
  j["anchorMin"] = DumpVec(node.anchorMin());
  j["anchorMax"] = DumpVec(node.anchorMax());
  j["offsetMin"] = DumpVec(node.offsetMin());
  j["offsetMax"] = DumpVec(node.offsetMax());
  j["position"] = DumpVec(node.localPosition());
  j["scale"] = DumpVec(node.localScale());
  j["rotation"] = node.rotation();
  j["sortOrder"] = node.sortOrder();
  if (const auto& image = node.image())
    j["image"] = {
        {"sprite", DumpHandle(image->sprite)}, {"color", DumpColor(image->color)}, {"enabled", image->enabled}};
  if (const auto& text = node.text())
    j["text"] = {{"text", text->text},
                 {"font", DumpHandle(text->font)},
                 {"size", text->fontSize},
                 {"color", DumpColor(text->color)},
                 {"alignment", static_cast<int>(text->alignment)},
                 {"lineSpacing", text->lineSpacing},
                 {"enabled", text->enabled}};
  j["mask"] = node.isMask();
  j["showMaskGraphic"] = node.showMaskGraphic();
  j["acceptsPointer"] = node.acceptsPointer();
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : node.components()) {
    const ComponentType* type = registry.TypeOf(*c);
    components.push_back({{"type", type ? type->name : std::string("<unregistered>")},
                          {"enabled", c->enabled()},
                          {"fields", registry.DescribeFields(*c)}});
  }
  j["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : node.children()) children.push_back(DumpNodeTree(*child, registry));
  j["children"] = std::move(children);
  return j;
}

inline nlohmann::json DumpScene(const Scene& scene, const ComponentRegistry& registry) {
  nlohmann::json roots = nlohmann::json::array();
  for (const auto& root : scene.roots) roots.push_back(DumpNodeTree(*root, registry));
  return {{"name", scene.name}, {"roots", std::move(roots)}};
}

}  // namespace trovik::test
